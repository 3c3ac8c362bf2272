#pragma once

#include "comms/panelimage.h"

#include <optional>
#include <string>
#include <vector>

namespace krn {

class TSiteFile;
class TTransferHost;

// One thing a save of everything would change in the panel, in the words and places of the pages that
// show it.
struct TPanelDifference {
    int Page = 0;              // the main window's page (kPageLoop1 ... kPageNetworkConfig)
    std::string Place;         // "Loop 1, address 5", "Zone 3", "Cause and effect rule 4", "Panel 2"
    std::string Item;          // "device", "name", "zone", "routed to", "sounders delay", "rule"
    std::string DocumentValue; // what the save would write
    std::string PanelValue;    // what the panel holds
    // Where on the page: the loop address (cell) of a device, the zone of a zone, group or set row, the
    // rule, the network panel; 0 for none. Column: the group (group page) or set (set page, 17 and 18
    // the relays) of a cell, the timer event of the cause and effect page; 0 for none.
    int Row = 0;
    int Column = 0;
    // What the change counts as in a summary: "device", "name", "delay", "dependency", "setting",
    // "text", "code", "rule" or "timer event".
    std::string Kind;

    bool operator==(const TPanelDifference&) const = default;
};

// The differences between what a save of everything would write (Document, see ImageOfSave) and what
// the panel holds (Panel, the replies of a load of everything), record by record, in the order of the
// pages. Site is the document the save comes from (its protocol and device count name the values).
//
// What the panel keeps is compared byte for byte, texts as the load reads them (a zone name, the
// maintenance and normal strings, network and panel names without the blanks around them; device names
// as they are). A device that one side lacks, or that is of another type, is one difference; an address
// that is empty on both sides is no difference whatever its stored bytes. A device name is compared as
// the name each side's name list gives it; the name list itself only where no device shows why it
// differs. A loop protocol other than the document's is one difference and the loops are not compared;
// devices on a second loop that the panel lacks are one difference. Values a save writes once into
// every zone's record (the panel sounders' groups, the tones, the resound option, the set delay time)
// are one difference each. The panel's clock, the zone 0 timers and the non-fire flags are not compared:
// no load reads them.
std::vector<TPanelDifference> ComparePanelImages(const TPanelImage& Document, const TPanelImage& Panel,
                                                 const TSiteFile& Site);
// ComparePanelImages of the image of a save of Site (with Host's values) to a panel like Panel.
std::vector<TPanelDifference> CompareWithPanel(const TSiteFile& Site, const TTransferHost& Host,
                                               const TPanelImage& Panel);

// The caption of a main window page as its tab shows it ("Loop 1", "Zone Config", "C & E Config").
std::string PageName(int PageIndex);

// The count of changes per page: "37 items: Loop 1 (4 devices), Zone Config (3 names, 2 delays),
// C & E Config (1 rule)". A device counts once however many of its values differ.
std::string ChangeCountText(const std::vector<TPanelDifference>& Differences);

// When the panel's site details say it belongs to another site than the document's: its normal (display)
// text is not the new panel's and differs from the document's, and most of the zone names it holds
// (those not left at "Zone n") differ from the document's, the warning that says so; nothing otherwise.
std::optional<std::string> AnotherSiteWarning(const TPanelImage& Document, const TPanelImage& Panel);

} // namespace krn
