// Zones, sounder groups and output sets.
#include "site/sitefile.h"

#include "framework/sigerror.h"

#include <gtest/gtest.h>

namespace krn {
namespace {

// Builds a root site document and renews it with New, so every zone, group and output set holds
// its defaults; each test gets a document of its own.
std::unique_ptr<TSiteFile> NewSite()
{
    auto site = NewRoot<TSiteFile>();
    site->New();
    return site;
}

// A zone's name comes from its number: zone 0 is the special C&E entry, 1 to 32 are "Zone n", and
// 33 to 40 are "Panel n-32" (40 gives "Panel 8"). Zone 41 throws, so the list ends at 40.
TEST(Zones, AreNamedAfterTheirNumber)
{
    auto site = NewSite();
    const TZoneList& zones = *site->ZoneList();
    EXPECT_EQ(zones.GetZone(0)->Name(), "Use in Special C&E");
    EXPECT_EQ(zones.GetZone(1)->Name(), "Zone 1");
    EXPECT_EQ(zones.GetZone(32)->Name(), "Zone 32");
    EXPECT_EQ(zones.GetZone(33)->Name(), "Panel 1");
    EXPECT_EQ(zones.GetZone(40)->Name(), "Panel 8");
    EXPECT_EQ(zones.GetZone(40)->ZoneNumber(), 40);
    EXPECT_THROW(zones.GetZone(41), ESigError);
}

// Clear resets the zone in place: the pointer taken before Clear still reads valid defaults after
// it. The defaults are evac for groups 1 to 5 and off for 6 to 16. Sets 17 and 18 are continuous
// and all the others are not triggered.
TEST(Zones, ClearGivesTheDefaultsInEveryZone)
{
    auto site = NewSite();
    TZone* zone = site->ZoneList()->GetZone(12);
    zone->SetName("Boiler");
    zone->SetMCP(true);
    zone->SetDetector(false);
    zone->SetSounderDelay(90);
    zone->SetGroup(7, 1);
    zone->SetZoneSet(18, 3);
    zone->SetDependancy(1, 5);
    site->Clear();
    EXPECT_EQ(zone->Name(), "Zone 12");
    EXPECT_FALSE(zone->MCP());
    EXPECT_TRUE(zone->Detector());
    EXPECT_FALSE(zone->NonFire());
    EXPECT_FALSE(zone->EndDelays());
    EXPECT_EQ(zone->SounderDelay() + zone->RemoteDelay() + zone->Relay1Delay() + zone->Relay2Delay(), 0);
    for (int g = 1; g <= 16; ++g)
        EXPECT_EQ(zone->GetGroup(g), g <= 5 ? kGroupEvac : kGroupOff) << g;
    for (int s = 0; s <= 40; ++s)
        EXPECT_EQ(zone->GetZoneSet(s), s == 17 || s == 18 ? kSetContinuous : kSetNotTriggered) << s;
    // Index 0 is 0. Indexes 1 to 3 and 4 to 6 repeat the same kind, detector reset and alarm reset
    // (4, 60, 300), once for day and once for night.
    const int dependencies[] = {0, 4, 60, 300, 4, 60, 300};
    for (int k = 0; k <= 6; ++k)
        EXPECT_EQ(zone->GetDependancy(k), dependencies[k]) << k;
}

TEST(Zones, GroupStateIsReadAsAByte)
{
    auto site = NewSite();
    // 258 is 256 + 2, so only the low byte survives and the group reads back as 2.
    site->ZoneList()->GetZone(1)->SetGroup(3, 258);
    EXPECT_EQ(site->ZoneList()->GetZone(1)->GetGroup(3), 2);
}

// Zone 0's set row says which sets and relays are silenceable: exactly those holding 1.
TEST(Zones, SilenceableSetsAreZoneZerosSetRow)
{
    auto site = NewSite();
    TZoneList& zones = *site->ZoneList();
    EXPECT_TRUE(zones.IsSilenceable(17));
    // Set 18 holds 2 in zone 0's row, not 1, so it is not silenceable even though it is non-zero.
    EXPECT_FALSE(zones.IsSilenceable(18));
    EXPECT_EQ(zones.GetZone(0)->GetZoneSet(18), 2);
    EXPECT_FALSE(zones.IsSilenceable(4));
    // SetSilenceable writes 1 or 0 into zone 0's set row, as the next two checks show.
    zones.SetSilenceable(4, true);
    zones.SetSilenceable(17, false);
    EXPECT_EQ(zones.GetZone(0)->GetZoneSet(4), 1);
    EXPECT_EQ(zones.GetZone(0)->GetZoneSet(17), 0);
}

// Bulk setters touch only zones 1 to 40, groups 1 to 16 and sets 1 to 18. Group 0 and set 19 stay
// 0, and zone 0 keeps its defaults.
TEST(Zones, BulkActionsLeaveZoneZeroAndUnusedElementsAlone)
{
    auto site = NewSite();
    TZoneList& zones = *site->ZoneList();
    zones.SetAllGroups(kGroupAlert);
    zones.SetAllZoneSets(kSetDelayed);
    for (int z = 1; z <= 40; ++z) {
        for (int g = 1; g <= 16; ++g)
            EXPECT_EQ(zones.GetZone(z)->GetGroup(g), kGroupAlert);
        for (int s = 1; s <= 18; ++s)
            EXPECT_EQ(zones.GetZone(z)->GetZoneSet(s), kSetDelayed);
        EXPECT_EQ(zones.GetZone(z)->GetGroup(0), 0);
        EXPECT_EQ(zones.GetZone(z)->GetZoneSet(19), 0);
    }
    EXPECT_EQ(zones.GetZone(0)->GetGroup(1), kGroupEvac);
    EXPECT_EQ(zones.GetZone(0)->GetZoneSet(17), 1);
    EXPECT_EQ(zones.GetZone(0)->GetZoneSet(5), 0);
}

// Kind "A" allows a detector reset of 60 seconds at most, kind "B" needs an alarm reset of 300
// seconds at least; the other kinds use neither time. Day and night are corrected alike.
TEST(Zones, DependencyTimeRulesCorrectTheStoredTimes)
{
    // Each case gives a kind, the stored detector and alarm reset times, and the times expected
    // after the rules. For example, kind A with a detector reset of 90 becomes 60, and kind B with
    // an alarm reset of 200 becomes 300.
    const struct {
        int Kind, DetectorReset, AlarmReset, WantDetector, WantAlarm;
    } cases[] = {
        {kDependancyA, 90, 100, 60, 100},
        {kDependancyA, 40, 100, 40, 100},
        {kDependancyB, 90, 200, 90, 300},
        {kDependancyB, 90, 400, 90, 400},
        {kDependancyC, 90, 100, 90, 100},
        {kDependancyNormal, 90, 10, 90, 10},
        {kDependancyInvestigation, 61, 299, 61, 299},
    };
    auto site = NewSite();
    TZone* zone = site->ZoneList()->GetZone(2);
    for (const auto& c : cases) {
        // Each case runs once for the day half and once for the night half. The other half holds
        // kind A with 30 and 30, and it must stay 30 to show the rules change only one half's
        // times.
        for (const bool night : {false, true}) {
            const int base = night ? kNightDependancyKind : kDayDependancyKind;
            const int other = night ? kDayDependancyKind : kNightDependancyKind;
            zone->SetDependancy(base, c.Kind);
            zone->SetDependancy(base + 1, c.DetectorReset);
            zone->SetDependancy(base + 2, c.AlarmReset);
            zone->SetDependancy(other, kDependancyA);
            zone->SetDependancy(other + 1, 30);
            zone->SetDependancy(other + 2, 30);
            zone->ApplyDependancyTimeRules();
            EXPECT_EQ(zone->GetDependancy(base + 1), c.WantDetector) << c.Kind << " night " << night;
            EXPECT_EQ(zone->GetDependancy(base + 2), c.WantAlarm) << c.Kind << " night " << night;
            EXPECT_EQ(zone->GetDependancy(other + 1), 30);
            EXPECT_EQ(zone->GetDependancy(other + 2), 30);
        }
    }
}

TEST(Groups, AreNamedAfterTheirNumber)
{
    auto site = NewSite();
    const TGroupList& groups = *site->GroupList();
    // There are 16 groups and 18 output sets, and element 0 of each list is the special C&E entry.
    EXPECT_EQ(groups.GroupArray()->Max(), 16);
    EXPECT_EQ(groups.OutputSetArray()->Max(), 18);
    EXPECT_EQ(groups.GetGroup(0)->Value(), "Use in Special C&E");
    EXPECT_EQ(groups.GetGroup(16)->Value(), "Group 16");
    EXPECT_EQ(groups.GetOutputSet(0)->Value(), "Use in Special C&E");
    EXPECT_EQ(groups.GetOutputSet(18)->Value(), "Set 18");
}

TEST(Groups, SetNamesOfOlderDocumentsAreFilledIn)
{
    auto site = NewSite();
    TGroupList& groups = *site->GroupList();
    groups.GetOutputSet(3)->SetValue("Doors");
    groups.EnsureOutputSetNames();
    EXPECT_EQ(groups.GetOutputSet(3)->Value(), "Doors");

    // Shrinking the output-set array to 0 drops "Doors". EnsureOutputSetNames then restores Max 18
    // and fills every empty or missing name with its default, so set 3 becomes "Set 3".
    groups.OutputSetArray()->SetMax(0);
    groups.GetOutputSet(0)->SetValue("");
    groups.EnsureOutputSetNames();
    EXPECT_EQ(groups.OutputSetArray()->Max(), 18);
    EXPECT_EQ(groups.GetOutputSet(0)->Value(), "Use in Special C&E");
    EXPECT_EQ(groups.GetOutputSet(3)->Value(), "Set 3");
}

} // namespace
} // namespace krn
