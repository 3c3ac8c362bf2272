/*
 * Turns site data into the text of report cells: times, seconds, switches, group and set states,
 * and zone, group and set names, plus the rows and slot order of the loop sections.
 * LoopReportDevice builds the rows of one slot, taking names from the site's zone and group lists
 * through the Report…Name helpers. LoopReportSlots picks and orders the slots that those rows are
 * built for. A zone, group or set number outside its list's range prints as an empty name.
 */
#include "reports/reporttexts.h"

#include "framework/sigstrings.h"
#include "site/devicecatalogue.h"
#include "site/devicenamelist.h"
#include "site/iorouting.h"
#include "site/sitefile.h"

#include <algorithm>

namespace krn {

namespace {

// A sub-address byte (site/iorouting.h) whose six low bits are all set is printed as not used.
constexpr int kSubAddressUnused = 0x3F;

// The highest type code the by-type order lists; a slot whose type lies outside 0 to this is left
// out of that order.
constexpr int kLastTypeCode = 253;

// "Zone z- name", or only the name for zone 0.
std::string ZoneText(const TSiteFile& pSite, int pZone)
{
    // Zone 0 prints its name alone, without a "Zone 0-" prefix.
    if (pZone == 0)
        return ReportZoneName(pSite, 0);
    return "Zone " + IntToStr(pZone) + "- " + ReportZoneName(pSite, pZone);
}

// A sub-address byte that does not have all six unused bits set holds a list position. The route
// kind decides whether that position names a group, a set or, in any other case, a zone. The zone
// gets its "Zone n-" prefix only when the device's own zone is above 0.
std::string SubAddressTarget(const TSiteFile& pSite, const TDeviceType& pDevice, int pByte)
{
    if ((pByte & kSubAddressUnused) == kSubAddressUnused)
        return "Not Used";
    const int number = ListPosition(pByte);
    switch (RouteKindOf(pByte, pDevice.DevType())) {
    case TRouteKind::rkGroup:
        return ReportGroupName(pSite, number);
    case TRouteKind::rkSet:
        return ReportSetName(pSite, number);
    default:
        break;
    }
    const int zone = number;
    const std::string name = ReportZoneName(pSite, zone);
    return pDevice.Zone() > 0 ? "Zone " + IntToStr(zone) + "- " + name : name;
}

std::string PrintedName(const TDeviceNameList* pNames, const std::string& pName)
{
    // A name list, when given, decides the printed name; without one, an empty name prints as
    // kNoNameAllocated.
    if (pNames)
        return pNames->ListedName(pName);
    return pName.empty() ? std::string(kNoNameAllocated) : pName;
}

} // namespace

std::string ReportTime(int pSeconds)
{
    // -1 prints as "-.-". Otherwise the result is minutes and seconds with no padding: 125 gives
    // "2:5".
    if (pSeconds == -1)
        return "-.-";
    return IntToStr(pSeconds / 60) + ":" + IntToStr(pSeconds % 60);
}

std::string ReportSeconds(int pSeconds)
{
    // 65535 prints as "Infinity"; any other value prints as its count, followed by two spaces and
    // "Seconds".
    if (pSeconds == 65535)
        return "Infinity";
    return IntToStr(pSeconds) + "  Seconds";
}

std::string ReportYesNo(bool pValue)
{
    return pValue ? "Y" : "N";
}

std::string ReportSwitch(const std::string& pName, bool pValue)
{
    return pName + (pValue ? ":ENABLED" : ":disabled");
}

std::string GroupCell(int pState)
{
    // A state outside the known group states prints as "?".
    switch (pState) {
    case kGroupOff:
        return " ";
    case kGroupAlert:
        return "-";
    case kGroupEvac:
        return "O";
    default:
        return "?";
    }
}

std::string SetCell(int pState)
{
    // A state outside the known set states prints as "?".
    switch (pState) {
    case kSetNotTriggered:
        return " ";
    case kSetPulsed:
        return "-";
    case kSetContinuous:
        return "O";
    case kSetDelayed:
        return "#";
    default:
        return "?";
    }
}

std::string ZoneRowLabel(int pZone)
{
    // Numbers above kLastPanelZone count again from 1 as panels: kLastPanelZone + 2 gives "Panel
    // 2".
    return pZone > kLastPanelZone ? "Panel " + IntToStr(pZone - kLastPanelZone) : "Zone " + IntToStr(pZone);
}

std::string ReportZoneName(const TSiteFile& pSite, int pZone)
{
    // The range check keeps an out-of-range number from reaching GetZone; such a number gives an
    // empty string.
    return pZone >= 0 && pZone <= kLastZone ? pSite.ZoneList()->GetZone(pZone)->Name() : std::string();
}

std::string ReportGroupName(const TSiteFile& pSite, int pGroup)
{
    return pGroup >= 0 && pGroup <= kLastGroup ? pSite.GroupList()->GetGroup(pGroup)->Value() : std::string();
}

std::string ReportSetName(const TSiteFile& pSite, int pSet)
{
    return pSet >= 0 && pSet <= kRelay2Set ? pSite.GroupList()->GetOutputSet(pSet)->Value() : std::string();
}

TLoopReportDevice LoopReportDevice(const TZYLLoop& pLoop, int pSlot, const TDeviceNameList* pNames)
{
    const TSiteFile& site = *pLoop.Site();
    const TDeviceType& device = *pLoop.GetDevice(pSlot);
    const std::string type = pLoop.ShortDeviceName(device.DevType());
    TLoopReportDevice rows;
    // A slot with sub-addresses gets one row for each sub from 0 to kSubNameCount inclusive. Only
    // row 0 carries the slot number and type, and it uses the device's own name. Sub n reads its
    // target from shared byte 2n+1, so sub 2 reads byte 5.
    if (pLoop.Has_SubAddresses(pSlot)) {
        for (int sub = 0; sub <= kSubNameCount; ++sub) {
            TLoopReportRow row;
            row.Dev = sub == 0 ? IntToStr(pSlot) : std::string();
            row.Sub = IntToStr(sub);
            row.Type = sub == 0 ? type : std::string();
            row.ZoneGroup = SubAddressTarget(site, device, device.GetSharedData(2 * sub + 1));
            row.Name = PrintedName(pNames, sub == 0 ? device.Name() : device.GetSubName(sub));
            rows.push_back(row);
        }
        return rows;
    }
    TLoopReportRow row;
    row.Dev = IntToStr(pSlot);
    row.Type = type;
    if (pLoop.BaseSounderFitted(pSlot))
        row.Type += " + Base Sounder (Group " + IntToStr(pLoop.BaseSounderGroup(pSlot)) + ")";
    // For group and set devices, the device's zone field holds the group or set number.
    if (pLoop.IsGroup(pSlot))
        row.ZoneGroup = ReportGroupName(site, device.Zone());
    else if (pLoop.IsSet(pSlot))
        row.ZoneGroup = ReportSetName(site, device.Zone());
    else
        row.ZoneGroup = ZoneText(site, device.Zone());
    row.Name = PrintedName(pNames, device.Name());
    rows.push_back(row);
    return rows;
}

std::vector<int> LoopReportSlots(const TZYLLoop& pLoop, TLoopOrder pOrder, bool pOnlyFitted)
{
    // The slots with the key that orders them (by number: none), and whether they are printed at all.
    struct TSlot {
        int Key;
        int Slot;
    };
    std::vector<TSlot> slots;
    for (int i = 1; i <= pLoop.MaxCellCount(); ++i) {
        const TDeviceType& device = *pLoop.GetDevice(i);
        // With pOnlyFitted, slots whose type counts as not fitted are dropped before any ordering.
        if (pOnlyFitted && IsNotFitted(device.DevType()))
            continue;
        switch (pOrder) {
        case TLoopOrder::loByNumber:
            slots.push_back({0, i});
            break;
        case TLoopOrder::loByType:
            if (device.DevType() >= 0 && device.DevType() <= kLastTypeCode)
                slots.push_back({device.DevType(), i});
            break;
        case TLoopOrder::loByZone:
            // The by-zone order keeps only zones 1 to kLastPanelZone, so zone 0 and panel zones
            // are left out.
            if (device.Zone() >= 1 && device.Zone() <= kLastPanelZone)
                slots.push_back({device.Zone(), i});
            break;
        }
    }
    // The sort is stable, so slots with equal keys stay in slot order. In the by-number order
    // every key is 0, so the slots stay 1 to MaxCellCount.
    std::stable_sort(slots.begin(), slots.end(), [](const TSlot& a, const TSlot& b) { return a.Key < b.Key; });
    std::vector<int> order;
    order.reserve(slots.size());
    for (const TSlot& s : slots)
        order.push_back(s.Slot);
    return order;
}

} // namespace krn
