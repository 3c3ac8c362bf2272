/*
 * Fills a site document with varied settings for the page tests, benchmarks and screenshots.
 * PopulatePagesSite first runs PopulateSite, then renames the devices through ShareDeviceNames,
 * then sets the site-wide values, the names, delays, dependancies, groups and sets of zones 1 to
 * kLastZone, the cause and effect table with its timer events, and the network panel names. Most
 * values come from the zone, group, set or rule number by modulo arithmetic, so neighbouring
 * entries differ and every run gives the same site. SetRule writes the six values of one rule.
 */
#pragma once

// A site as an engineer would leave it, for the page tests, the page benchmarks and screenshots: every
// slot of both loops fitted (populatedsite.h), and zones, groups, sets and cause and effect rules with
// values the pages offer.
#include "framework/sigstrings.h"
#include "site/cecodec.h"
#include "site/populatedsite.h"

namespace krn::testing {

// Rule r of the table: action, target, start condition, its parameter, reset condition, its parameter.
inline void SetRule(TSiteFile& pSite, int pRule, std::array<int, 6> pValues)
{
    // Rules and their values are numbered from 1, so value k goes in from pValues[k - 1].
    TC_EArray& rule = *pSite.C_ETable()->GetC_ETable(pRule);
    for (int k = 1; k <= 6; ++k)
        rule.SetC_EArray(k, pValues[static_cast<std::size_t>(k - 1)]);
}

// A panel holds at most 256 different device names: the devices of a populated site share forty.
inline void ShareDeviceNames(TSiteFile& pSite)
{
    for (TZYLLoop* loop : {pSite.ZYLLoop1(), pSite.ZYLLoop2()})
        for (int i = 1; i <= kLoopSlotCount; ++i) {
            TDeviceType* device = loop->GetDevice(i);
            // i % 40 + 1 cycles through forty names: slot 1 gets "Room 2", slot 39 "Room 40", slot
            // 40 "Room 1" and slot 41 "Room 2" again; the sub names are the same on every device.
            device->SetName("Room " + IntToStr(i % 40 + 1));
            for (int k = 1; k <= kSubNameCount; ++k)
                device->SetSubName(k, "Input " + IntToStr(k));
        }
}

inline void PopulatePagesSite(TSiteFile& pSite)
{
    // PopulateSite must run first: ShareDeviceNames overwrites the names it gives.
    PopulateSite(pSite);
    ShareDeviceNames(pSite);
    pSite.SetNoOfLoops(2);
    pSite.SetPanelNumber(2);
    pSite.SetInvestigationPeriod(120);
    pSite.SetInvestigationPeriod1(240);
    const char* const names[] = {"Reception", "Kitchen",  "Plant Room", "Stores",  "Office 1",
                                 "Office 2",  "Workshop", "Canteen",    "Stair A", "Stair B"};
    TZoneList& zones = *pSite.ZoneList();
    for (int z = 1; z <= kLastZone; ++z) {
        TZone& zone = *zones.GetZone(z);
        // Zones past kLastPanelZone are named "Panel n" from 1; the others take the ten names in
        // turn, with the number added from zone 11 on: zone 12 is "Kitchen 12".
        zone.SetName(z > kLastPanelZone ? "Panel " + IntToStr(z - kLastPanelZone)
                                        : std::string(names[(z - 1) % 10]) + (z > 10 ? " " + IntToStr(z) : ""));
        // Each delay uses its own modulus so neighbouring zones differ: zone 7 gets sounder 60,
        // remote 180, relay 1 30 and relay 2 0.
        zone.SetSounderDelay((z % 5) * 30);
        zone.SetRemoteDelay((z % 4) * 60);
        zone.SetRelay1Delay((z % 3) * 30);
        zone.SetRelay2Delay((z % 7) * 30);
        // The multiple of 6 is tested first, so zone 18 gets kDependancyA and only zones like 9 or
        // 27 get the investigation kind.
        const int day = z % 6 == 0 ? kDependancyA : z % 9 == 0 ? kDependancyInvestigation : kDependancyNormal;
        zone.SetDependancy(kDayDependancyKind, day);
        zone.SetDependancy(kDayDetectorReset, 30);
        zone.SetDependancy(kDayAlarmReset, 300);
        zone.SetDependancy(kNightDependancyKind, z % 8 == 0 ? kDependancyB : kDependancyNormal);
        zone.SetDependancy(kNightDetectorReset, 60);
        zone.SetDependancy(kNightAlarmReset, 600);
        for (int g = 1; g <= kLastGroup; ++g)
            zone.SetGroup(g, (z + g) % 5 == 0 ? kGroupAlert : g <= 5 ? kGroupEvac : kGroupOff);
        for (int s = 1; s <= kRelay2Set; ++s)
            zone.SetZoneSet(s, s >= kRelay1Set    ? (z + s) % 3
                               : (z * s) % 7 == 0 ? kSetDelayed
                               : (z + s) % 4 == 0 ? kSetContinuous
                                                  : kSetNotTriggered);
    }
    for (int s = 1; s <= kRelay2Set; ++s)
        zones.SetSilenceable(s, s % 3 == 0);

    // Every rule is cleared first, so rules 9 onward stay empty and only rules 1 to 8 carry
    // values.
    for (int r = 1; r <= kCERuleCount; ++r)
        SetRule(pSite, r, {0, 0, 0, 0, 0, 0});
    SetRule(pSite, 1, {50, 0, 55, 0, 55, 0});
    SetRule(pSite, 2, {40, 0, 55, 1, 55, 1});
    SetRule(pSite, 3, {10, 11, 15, 2, 30 + kCESenseBit, 0});
    // Values such as 2 * 256 + 4 pack two operands into one parameter; the cause and effect page
    // tests read this one under "Event AND" (65) as operand "3" and "Event 5".
    SetRule(pSite, 4, {100, 1, 65, 2 * 256 + 4, 30 + kCESenseBit, 0});
    SetRule(pSite, 5, {80, 3, 80, 1, 80, 2});
    SetRule(pSite, 6, {210, 5, 10 + kCESenseBit, 43, 125, 3 * 256 + 7});
    SetRule(pSite, 7, {60, 0, 20, 0, 25 + kCESenseBit, 0});
    SetRule(pSite, 8, {30, 2, 85, 35, 30 + kCESenseBit, 0});
    const char* const times[] = {"07:30", "08:00", "12:15", "17:45", "18:00", "22:30"};
    // Only rules 1 to 6 get a time; the rest get "00:00".
    for (int t = 1; t <= kCERuleCount; ++t)
        pSite.C_ETable()->SetTime_Event(t, t <= 6 ? times[t - 1] : "00:00");
    for (int p = 1; p <= kNetworkPanelCount; ++p)
        pSite.SetNetworkPanelName(p,
                                  p == 2 ? "Main Building" : "Block " + std::string(1, static_cast<char>('A' + p - 1)));
    pSite.SetMainVersion("09A07");
}

} // namespace krn::testing
