#pragma once

#include "reports/reportoptions.h"

#include <string>
#include <vector>

namespace krn {

class TDeviceNameList;
class TSiteFile;
class TZYLLoop;

// The texts of the report's cells, in the configuration's Windows-1252 text. Pure functions of the
// model, so that the rules are tested without drawing a page.

// A time in a table: minutes, a colon and seconds, both without leading zeros (65 is "1:5"); -1 is
// "-.-".
std::string ReportTime(int pSeconds);
// A delay of the site page: the number and "  Seconds", or "Infinity" for 65535.
std::string ReportSeconds(int pSeconds);
// "Y" or "N".
std::string ReportYesNo(bool pValue);
// A switch of the site page: its name and ":ENABLED" or ":disabled".
std::string ReportSwitch(const std::string& pName, bool pValue);
// A cell of the group matrix: " " off, "-" pulsed, "O" continuous, "?" any other value.
std::string GroupCell(int pState);
// A cell of the output set matrix: " ", "-", "O", "#" delayed, "?".
std::string SetCell(int pState);
// The row label of zone z: "Zone z", or "Panel z-32" above 32.
std::string ZoneRowLabel(int pZone);

// The names of zone, group and output set n; empty for a number the site has not.
std::string ReportZoneName(const TSiteFile& pSite, int pZone);
std::string ReportGroupName(const TSiteFile& pSite, int pGroup);
std::string ReportSetName(const TSiteFile& pSite, int pSet);

// One row of the loop report.
struct TLoopReportRow {
    std::string Dev;
    std::string Sub;
    std::string Type;
    std::string ZoneGroup;
    std::string Name;

    bool operator==(const TLoopReportRow&) const = default;
};
// The rows of one device: one row, or four (sub-addresses 0 to 3) for a device with sub-addresses.
// A device's rows stay together on a page.
using TLoopReportDevice = std::vector<TLoopReportRow>;

// The rows of a device slot. Names are printed as the device name list of the site spells them; without
// a list (a site with more names than the panel holds) as the devices have them.
TLoopReportDevice LoopReportDevice(const TZYLLoop& pLoop, int pSlot, const TDeviceNameList* pNames);
// The slots the loop report prints, in its order: slots 1 to the loop's cell count by number; for each
// type code 0 to 253 the slots of that type; for each zone 1 to 32 the slots of that zone. With
// pOnlyFitted the slots without a device are left out.
std::vector<int> LoopReportSlots(const TZYLLoop& pLoop, TLoopOrder pOrder, bool pOnlyFitted);

} // namespace krn
