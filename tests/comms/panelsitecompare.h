/*
 * Gives gtest checks that two sites agree on the values a transfer carries: devices, zones with
 * their zone-wide values, site settings, and network panels with cause and effect rules. Each
 * helper walks the same index range over both sites. The loop and zone checks tag each failure
 * with where it arose, as "loop 2 point 17 shared 3". Per-item checks in the device and zone
 * helpers use ASSERT, so the first mismatch ends that helper. The zone-wide, settings and network
 * checks use EXPECT and report every mismatch.
 */
#pragma once

// The comparison of two sites on the values the transfers carry.
#include "comms/panelsite.h"

#include <gtest/gtest.h>

namespace krn::test {

// The devices the transfers carry: type, zone and shared data of the slots in use on the loops there
// are; with Names, also the names the device name list gives back.
inline void ExpectSameDevices(const TSiteFile& A, const TSiteFile& B, bool Names, int Loops)
{
    // Only the first Loops loops are compared, with l picking loop 1 or loop 2. With Loops 1, the
    // second loops may differ freely.
    for (int l = 1; l <= Loops; ++l) {
        const TZYLLoop& la = l == 1 ? *A.ZYLLoop1() : *A.ZYLLoop2();
        const TZYLLoop& lb = l == 1 ? *B.ZYLLoop1() : *B.ZYLLoop2();
        // The slot count comes from A alone, so B is read over the same range whatever its own
        // count.
        for (int i = 1; i <= A.NoLoopDevices(); ++i) {
            const TDeviceType& a = *la.GetDevice(i);
            const TDeviceType& b = *lb.GetDevice(i);
            const std::string where = "loop " + IntToStr(l) + " point " + IntToStr(i);
            // A fatal failure here returns from this helper only. The caller goes on unless it
            // checks for fatal failures.
            ASSERT_EQ(a.DevType(), b.DevType()) << where;
            ASSERT_EQ(a.Zone(), b.Zone()) << where;
            for (int k = 1; k <= kSharedDataCount; ++k)
                ASSERT_EQ(a.GetSharedData(k), b.GetSharedData(k)) << where << " shared " << k;
            if (!Names)
                continue;
            ASSERT_EQ(a.Name(), b.Name()) << where;
            // Sub-names count only where A's loop has sub-addresses at slot i. B's loop is not
            // asked.
            if (la.Has_SubAddresses(i)) {
                for (int k = 1; k <= kSubNameCount; ++k)
                    ASSERT_EQ(a.GetSubName(k), b.GetSubName(k)) << where << " sub-name " << k;
            }
        }
    }
}

// Zones 1 to 40 (names, delays, dependencies, flags), groups 1 to 40, sets 0 to 40 and the zone-wide
// values that come with them.
inline void ExpectSameZones(const TSiteFile& A, const TSiteFile& B)
{
    for (int z = 0; z <= kLastZone; ++z) {
        const TZone& a = *A.ZoneList()->GetZone(z);
        const TZone& b = *B.ZoneList()->GetZone(z);
        const std::string where = "zone " + IntToStr(z);
        // Zone 0 is compared only on its sets, since the continue below skips every other field
        // for it.
        for (int s = 1; s <= kRelay2Set; ++s)
            ASSERT_EQ(a.GetZoneSet(s), b.GetZoneSet(s)) << where << " set " << s;
        if (z == 0)
            continue;
        ASSERT_EQ(a.Name(), b.Name()) << where;
        ASSERT_EQ(a.SounderDelay(), b.SounderDelay()) << where;
        ASSERT_EQ(a.Relay1Delay(), b.Relay1Delay()) << where;
        ASSERT_EQ(a.Relay2Delay(), b.Relay2Delay()) << where;
        ASSERT_EQ(a.RemoteDelay(), b.RemoteDelay()) << where;
        // Dependency slots 1 to 6 are compared by position.
        for (int k = 1; k <= 6; ++k)
            ASSERT_EQ(a.GetDependancy(k), b.GetDependancy(k)) << where << " dependency " << k;
        ASSERT_EQ(a.Detector(), b.Detector()) << where;
        ASSERT_EQ(a.MCP(), b.MCP()) << where;
        ASSERT_EQ(a.EndDelays(), b.EndDelays()) << where;
        for (int g = 1; g <= kLastGroup; ++g)
            ASSERT_EQ(a.GetGroup(g), b.GetGroup(g)) << where << " group " << g;
    }
    // From here EXPECT is used, so each mismatched zone-wide value is reported, not only the
    // first.
    EXPECT_EQ(A.PanelSounder1_Group(), B.PanelSounder1_Group());
    EXPECT_EQ(A.PanelSounder2_Group(), B.PanelSounder2_Group());
    EXPECT_EQ(A.IntermittentTone(), B.IntermittentTone());
    EXPECT_EQ(A.ContinuousTone(), B.ContinuousTone());
    EXPECT_EQ(A.ReSound_Function(), B.ReSound_Function());
    EXPECT_EQ(A.DelayTimer(), B.DelayTimer());
}

// The site settings both directions carry.
inline void ExpectSameSiteSettings(const TSiteFile& A, const TSiteFile& B)
{
    EXPECT_EQ(A.MaintenanceString(), B.MaintenanceString());
    // Dates are compared as SigFormatDate text, so only what that text holds counts.
    EXPECT_EQ(SigFormatDate(A.MaintenanceDate()), SigFormatDate(B.MaintenanceDate()));
    EXPECT_EQ(A.AL2Code(), B.AL2Code());
    EXPECT_EQ(A.AL3Code(), B.AL3Code());
    EXPECT_EQ(A.Discovery_Polling_LED(), B.Discovery_Polling_LED());
    EXPECT_EQ(A.MCP_Delay(), B.MCP_Delay());
    EXPECT_EQ(A.Detector_Delay(), B.Detector_Delay());
    EXPECT_EQ(A.IO_Delay(), B.IO_Delay());
    EXPECT_EQ(A.PhasedDelay(), B.PhasedDelay());
    EXPECT_EQ(A.InvestigationPeriod(), B.InvestigationPeriod());
    EXPECT_EQ(A.InvestigationPeriod1(), B.InvestigationPeriod1());
    EXPECT_EQ(A.QuiescentString(), B.QuiescentString());
    EXPECT_EQ(A.NightEnd(), B.NightEnd());
    EXPECT_EQ(A.NightBegin(), B.NightBegin());
    EXPECT_EQ(A.ReCalTime(), B.ReCalTime());
    EXPECT_EQ(A.Day_Enable_Flags(), B.Day_Enable_Flags());
    EXPECT_EQ(A.Night_Enable_Flags(), B.Night_Enable_Flags());
    EXPECT_EQ(A.BST_Adjustment(), B.BST_Adjustment());
    EXPECT_EQ(A.RealTime_Event_Output(), B.RealTime_Event_Output());
}

// Network panels, the network flags, this panel's name, the cause and effect rules and timer events.
inline void ExpectSameNetworkAndRules(const TSiteFile& A, const TSiteFile& B)
{
    for (int p = 1; p <= kNetworkPanelCount; ++p) {
        // These failures carry only the panel number p.
        EXPECT_EQ(A.RepeaterList()->GetRepeater(p)->Name(), B.RepeaterList()->GetRepeater(p)->Name()) << p;
        EXPECT_EQ(A.RepeaterList()->GetRepeater(p)->Fitted(), B.RepeaterList()->GetRepeater(p)->Fitted()) << p;
        EXPECT_EQ(A.KRN_Network()->GetPAccept_Faults(p), B.KRN_Network()->GetPAccept_Faults(p)) << p;
        EXPECT_EQ(A.KRN_Network()->GetPAccept_Alarms(p), B.KRN_Network()->GetPAccept_Alarms(p)) << p;
        EXPECT_EQ(A.KRN_Network()->GetPAccept_Controls(p), B.KRN_Network()->GetPAccept_Controls(p)) << p;
        EXPECT_EQ(A.KRN_Network()->GetPAccept_Disablements(p), B.KRN_Network()->GetPAccept_Disablements(p)) << p;
        EXPECT_EQ(A.KRN_Network()->GetPAccept_Occupied(p), B.KRN_Network()->GetPAccept_Occupied(p)) << p;
    }
    EXPECT_EQ(A.RepeaterList()->PanelName(), B.RepeaterList()->PanelName());
    for (int r = 1; r <= kCERuleCount; ++r) {
        // Each rule is compared on elements 1 to 6, and then on the timer event under the same
        // index r.
        for (int k = 1; k <= 6; ++k)
            EXPECT_EQ(A.C_ETable()->GetC_ETable(r)->GetC_EArray(k), B.C_ETable()->GetC_ETable(r)->GetC_EArray(k))
                << "rule " << r << " element " << k;
        EXPECT_EQ(A.C_ETable()->GetTime_Event(r), B.C_ETable()->GetTime_Event(r)) << r;
    }
}

} // namespace krn::test
