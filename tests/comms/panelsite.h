#pragma once

// A fully populated site whose every value a panel can hold and the editors allow (siterules.h): the
// populated site of the site tests, with device settings, zone bytes, delays, dependency times, output
// set states, cause and effect rules and codes brought within the rules. Shared by the transfer tests,
// the rules tests and the benchmarks.
#include "site/populatedsite.h"

#include "framework/sigstrings.h"
#include "site/cecodec.h"
#include "site/devicenamelist.h"
#include "site/sitefile.h"

#include <memory>
#include <string>

namespace krn::test {

// Settings of a device of slot i within the rules, different from slot to slot.
inline void BringDeviceWithinRules(TZYLLoop& Loop, int i)
{
    const TSystemType protocol = Loop.SystemType();
    TDeviceType& d = *Loop.GetDevice(i);
    const int kind = Loop.Classify_Device(i);
    // The zone byte the panel holds is the zone (or, with sub-addresses, SharedData 1), bit 7 marking
    // the sounder-driven classes; SharedData 1 is that byte.
    const int mark = kind == 80 || kind == 64 ? 0x80 : 0;
    if (Loop.Has_SubAddresses(i)) {
        // Sub-address 0 an input (or, sounder-driven, an output), 1 an output, 2 not used, 3 an input.
        const int first = mark ? 0x80 | (i % 17) | ((i % 4) << 5) : (i % 33) | ((i % 2) << 6);
        d.SetSharedData(1, first);
        d.SetSharedData(3, 0x80 | ((i + 5) % 17) | (((i + 1) % 4) << 5));
        d.SetSharedData(5, 255);
        d.SetSharedData(7, (i + 9) % 33);
        d.SetZone(first & 0x3F);
        return;
    }
    d.SetZone(IsGroupClass(kind) ? i % 17 : i % 33);
    d.SetSharedData(1, d.Zone() | mark);
    if (HasDetectorParameters(kind)) {
        const TParameterRange range = SensitivityRange(protocol, d.DevType());
        d.SetSharedData(3, range.Min + i % (range.Max - range.Min + 1));
        d.SetSharedData(4, range.Min + (i + 1) % (range.Max - range.Min + 1));
    } else if (kind == 80) {
        if (const std::optional<TParameterRange> range = VolumeRange(protocol)) {
            d.SetSharedData(3, range->Min + i % (range->Max - range->Min + 1));
            d.SetSharedData(4, range->Min + (i + 1) % (range->Max - range->Min + 1));
        }
    }
}

// Rule r of a table within the rules: every action, condition and list used somewhere.
inline void BringRuleWithinRules(TC_EArray& Rule, int r, int Devices)
{
    const int action = r % (kCEActionCount - 1) + 1;
    Rule.SetC_EArray(1, action * 10);
    const std::vector<std::string> targets = CEActionTargetList(action, Devices);
    Rule.SetC_EArray(2, targets.empty() ? 0 : (r * 7) % static_cast<int>(targets.size()));
    for (const int element : {3, 5}) {
        const int position = (r * 3 + element) % kCEConditionCount;
        const int code = (position + 1) * 5 | (r % 2 == 0 ? 0 : 128);
        Rule.SetC_EArray(element, code);
        const std::vector<std::string> parameters = CEConditionParameterList(position, Devices);
        const std::vector<std::string> operands = CEConditionAndList(position);
        int parameter = parameters.empty() ? 0 : (r * 5) % static_cast<int>(parameters.size());
        if (!operands.empty())
            parameter += 256 * ((r + 2) % static_cast<int>(operands.size()));
        Rule.SetC_EArray(element + 1, parameter);
    }
}

inline std::unique_ptr<TSiteFile> NewPanelSite(TSystemType Protocol, int Loops = 2)
{
    std::unique_ptr<TSiteFile> site = krn::testing::NewPopulatedSite(Protocol);
    site->SetNoOfLoops(Loops);
    site->SetPanelNumber(1);
    for (const int l : {1, 2}) {
        TZYLLoop& loop = l == 1 ? *site->ZYLLoop1() : *site->ZYLLoop2();
        for (int i = 1; i <= kLoopSlotCount; ++i) {
            TDeviceType& d = *loop.GetDevice(i);
            // A panel has no devices beyond the slots of its protocol, nor on a loop it lacks; base
            // sounders are fitted below, and no device sits where none can.
            if (i > site->NoLoopDevices() || l > Loops || !IsSlotInUse(Protocol, i) || IsBaseSounderSlot(Protocol, i)) {
                d.Clear();
                continue;
            }
            // At most 256 distinct names over both loops; blanks inside, none at the ends.
            d.SetName("Point " + IntToStr(i % 60) + (l == 2 ? " west" : " east") + (i % 7 == 0 ? " Caf\xE9" : ""));
            for (int k = 1; k <= kSubNameCount; ++k)
                d.SetSubName(k, "Input " + IntToStr(k) + "/" + IntToStr(i % 20));
            d.SetTypeChanged(false);
            d.SetHasBaseSounder(false);
            BringDeviceWithinRules(loop, i);
        }
        if (l > Loops || !HasBaseSounderSlots(Protocol))
            continue;
        for (int i = 1; i <= kLoopSlotCount; ++i)
            if (i % 3 == 0 && BaseSounderSlot(Protocol, i) != 0 && !IsNotFitted(loop.GetDevice(i)->DevType()) &&
                loop.BS_Allowed(i)) {
                loop.SetBaseSounder(i, i % 16 + 1);
                TDeviceType& sounder = *loop.GetDevice(BaseSounderSlot(Protocol, i));
                sounder.SetSharedData(1, sounder.Zone() | 0x80);
            }
    }
    const bool pulsedSets = Protocol == TSystemType::stHochikiLoop || Protocol == TSystemType::stVANTLoop;
    for (int z = 0; z <= kLastZone; ++z) {
        TZone& zone = *site->ZoneList()->GetZone(z);
        zone.SetRemoteDelay(z * 30 % 630);
        zone.SetSounderDelay(z * 60 % 630);
        zone.SetRelay1Delay(z * 90 % 630);
        zone.SetRelay2Delay(z * 120 % 630);
        zone.SetDependancy(kDayDependancyKind, z % 6 + 1);
        zone.SetDependancy(kNightDependancyKind, (z + 3) % 6 + 1);
        zone.SetDependancy(kDayDetectorReset, z % 7 * 10);
        zone.SetDependancy(kNightDetectorReset, (z + 2) % 7 * 10);
        zone.SetDependancy(kDayAlarmReset, 300 + z % 50 * 30);
        zone.SetDependancy(kNightAlarmReset, 300 + (z + 11) % 50 * 30);
        for (int s = 1; s <= kLastOutputSet && z > 0 && !pulsedSets; ++s)
            if (zone.GetZoneSet(s) == kSetPulsed)
                zone.SetZoneSet(s, kSetContinuous);
        // No zone over the output delay limit: none uses investigation with a long delay.
        if (zone.UsesInvestigation())
            zone.SetSounderDelay(30);
    }
    for (int r = 1; r <= kCERuleCount; ++r)
        BringRuleWithinRules(*site->C_ETable()->GetC_ETable(r), r, site->NoLoopDevices());
    site->SetAL3Code("2143");
    TDeviceNameList names;
    names.Rebuild_List(*site->ZYLLoop1(), *site->ZYLLoop2());
    return site;
}

} // namespace krn::test
