/*
 * Builds the texts of one loop summary row from a loop's device, plus the loop type text of the
 * summary header. SummaryRowTexts fills the columns in order and returns early for an unsupported
 * type or a type of 253 and above, so the columns after that point stay empty. The zone column
 * shows group, output set or zone text, depending on how the loop classes the device. The name
 * column comes from SummaryDeviceName, which prefers the device name list's spelling when that
 * entry matches the device's own name.
 */
#include "ui/pages/loopsummaryrows.h"

#include "framework/sigstrings.h"
#include "site/devicecatalogue.h"
#include "site/devicenamelist.h"
#include "site/grouplist.h"
#include "site/sitefile.h"
#include "site/zone.h"
#include "site/zonelist.h"
#include "site/zylloop.h"
#include "ui/loop/loopcells.h"

#include <cstdio>

namespace krn {

namespace {

// Devices with sub-addresses below this type are configured in the I/O configuration dialog.
constexpr int kIOConfigTypeLimit = 240;

// Two upper-case hex digits of the low byte only; 300 masks to 44 and gives "2C".
std::string HexByte(int pValue)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02X", pValue & 0xFF);
    return text;
}

// With no site or an out-of-range zone the text is empty. Zone 0 shows its bare name; zone 3 named
// "Stores" shows "Zone 3- Stores".
std::string ZoneText(const TSiteFile* pSite, int pZone)
{
    if (!pSite || pZone < 0 || pZone > kLastZone)
        return {};
    const std::string name = pSite->ZoneList()->GetZone(pZone)->Name();
    return pZone > 0 ? "Zone " + IntToStr(pZone) + "- " + name : name;
}

// Empty text with no site or a group outside 0..kLastGroup.
std::string GroupText(const TSiteFile* pSite, int pGroup)
{
    if (!pSite || pGroup < 0 || pGroup > kLastGroup)
        return {};
    return pSite->GroupList()->GetGroup(pGroup)->Value();
}

// Empty text with no site or a set outside 0..kRelay2Set.
std::string SetText(const TSiteFile* pSite, int pSet)
{
    if (!pSite || pSet < 0 || pSet > kRelay2Set)
        return {};
    return pSite->GroupList()->GetOutputSet(pSet)->Value();
}

} // namespace

// An empty own name becomes kNoNameAllocated before the comparison. The list entry at shared data
// 2 is used only when that index is in range and SameText matches it to the own name after
// trailing spaces are trimmed from both. The entry is returned untrimmed.
std::string SummaryDeviceName(const TDeviceType& pDevice, const TDeviceNameList& pNames)
{
    const std::string own = pDevice.Name().empty() ? std::string(kNoNameAllocated) : pDevice.Name();
    const int index = pDevice.GetSharedData(2);
    if (index >= 0 && index < pNames.Count() && SameText(TrimRight(pNames.Name(index)), TrimRight(own)))
        return pNames.Name(index);
    return own;
}

TSummaryRowTexts SummaryRowTexts(const TZYLLoop& pLoop, int pLoopNumber, int pIndex, const TDeviceNameList& pNames,
                                 bool pShowNameIndex)
{
    TSummaryRowTexts row;
    const TDeviceType& device = *pLoop.GetDevice(pIndex);
    const TSystemType protocol = pLoop.SystemType();
    const int type = device.DevType();
    const bool subAddresses = pLoop.Has_SubAddresses(pIndex);
    row[scLoop] = IntToStr(pLoopNumber);
    row[scDev] = TLoopCells(protocol).NumberText(pIndex) + (subAddresses ? "+" : "");
    const std::string shortName = pLoop.ShortDeviceName(type);
    // An unsupported type shows its short name and its code; type 0x2C gives "<name> (0x2C)". All
    // later columns stay empty.
    if (shortName == kUnsupportedTypeName) {
        row[scType] = shortName + " (0x" + HexByte(type) + ")";
        return row;
    }
    row[scType] = shortName + (device.TypeChanged() ? " -Changed" : "");
    // From this type up, only the loop, device and type columns are filled.
    if (type >= 253)
        return row;

    const TSiteFile* site = pLoop.Site();
    // The sub-address test comes first, so a device below the limit shows the I/O prompt even if
    // it is also a group or a set.
    if (subAddresses && type < kIOConfigTypeLimit)
        row[scZone] = "Click for I/O Configuration.";
    else if (pLoop.IsGroup(pIndex))
        row[scZone] = GroupText(site, device.Zone());
    else if (pLoop.IsSet(pIndex))
        row[scZone] = SetText(site, device.Zone());
    else
        row[scZone] = ZoneText(site, device.Zone());
    row[scName] = SummaryDeviceName(device, pNames);
    if (pShowNameIndex)
        row[scNameIndex] = IntToStr(device.GetSharedData(2));
    // A base sounder fitted in group 2 shows "Group 2".
    row[scBaseSounder] = pLoop.BaseSounderFitted(pIndex) ? "Group " + IntToStr(pLoop.BaseSounderGroup(pIndex)) : "no";
    return row;
}

std::string SummaryLoopTypeText(TSystemType pProtocol, int pLoops)
{
    const char* text = "";
    // A protocol not listed leaves the prefix empty, so only "2 Loop" is shown for a two-loop
    // site.
    switch (pProtocol) {
    case TSystemType::stApolloLoop:
        text = "Loop Type=  Apollo ";
        break;
    case TSystemType::stHochikiLoop:
        text = "Loop Type= Hochiki ";
        break;
    case TSystemType::stSysSensorLoop:
        text = "Loop Type=  System Sensor ";
        break;
    case TSystemType::stNittanLoop:
        text = "Loop Type= Nittan ";
        break;
    case TSystemType::stVANTLoop:
        text = "Loop Type=  VANT ";
        break;
    }
    return text + IntToStr(pLoops) + " Loop";
}

} // namespace krn
