#pragma once

#include <string>
#include <vector>

namespace krn {

class TSiteFile;

// One value in which a panel differs from the document.
struct TSiteDifference {
    int Page = 0;        // the main window page that shows it (0 loop summary ... 8 network)
    std::string Section; // "Loop 1", "Zones", "Groups", "Sets", "Cause and effect", "Network", "Site"
    std::string Item;    // "Device 12: Device Type", "Zone 5: Name", "Rule 3: Element 2"
    std::string DocumentValue;
    std::string PanelValue;

    bool operator==(const TSiteDifference&) const = default;
};

// Compares a document with what a panel holds. pPanel is a copy of pDocument (read from its text) into
// which a load from the panel has been run: the values the load changed are those the panel holds
// differently. Each of them is recorded in pDocument as its value on the device (the framework's
// comparison mode), which changes neither its values, nor its dirty mark, nor its undo history. Values
// that describe the tool's own view of a device (a type changed since the last load, a base sounder
// seen) and the panel's firmware version texts are not compared. The differences come in the order of
// the document, grouped by page.
std::vector<TSiteDifference> CompareWithPanel(TSiteFile& pDocument, const TSiteFile& pPanel);

} // namespace krn
