// The rules of what the editors allow: one table of documents that break one rule each.
#include "site/siterules.h"

#include "comms/panelsite.h"
#include "site/cetable.h"
#include "site/sitefile.h"

#include <gtest/gtest.h>

#include <functional>

namespace krn {
namespace {

// Keeps the violation texts in list order, so a comparison checks both their content and their
// order.
std::vector<std::string> Texts(const TSiteRuleList& pList)
{
    std::vector<std::string> texts;
    for (const TRuleViolation& v : pList.Items())
        texts.push_back(v.Text);
    return texts;
}

TEST(SiteRules, APopulatedSiteOfEveryProtocolAndANewOneKeepThem)
{
    // A populated panel site must break no rule, with one loop and with two, for every protocol. A
    // document just made by New and switched to that protocol must break none either. The empty
    // second argument is the same in each call.
    for (const TSystemType protocol : kAllSystemTypes) {
        for (const int loops : {1, 2}) {
            const auto site = test::NewPanelSite(protocol, loops);
            EXPECT_EQ(Texts(CheckSiteRules(*site, {})), std::vector<std::string>{})
                << ProtocolDisplayName(protocol) << ", " << loops << " loops";
        }
        auto site = NewRoot<TSiteFile>();
        site->New();
        site->SetSystemType(protocol);
        EXPECT_EQ(Texts(CheckSiteRules(*site, {})), std::vector<std::string>{}) << ProtocolDisplayName(protocol);
    }
}

// One broken rule. Change breaks exactly that rule in a new document. Text is the one message
// expected. Page and Sections are where the violation must be reported.
struct TRuleCase {
    const char* What;
    TSystemType Protocol;
    std::function<void(TSiteFile&)> Change;
    std::string Text;
    int Page;
    unsigned Sections;
};

// Zones are numbered as in the zone list; panel zones follow zone 32, so zone 34 is panel 2.
TZone& Zone(TSiteFile& s, int z)
{
    return *s.ZoneList()->GetZone(z);
}

// Always reaches loop 1. The loop 2 checks go through ZYLLoop2 directly.
TDeviceType& Device(TSiteFile& s, int pSlot)
{
    return *s.ZYLLoop1()->GetDevice(pSlot);
}

// Sets the raw text of a value, as an editor outside the tool may have written it.
void SetText(TSigBaseProperty& p, const std::string& pText)
{
    // Writes raw text through the generic property, so values a typed setter could not hold
    // (words, bad dates) reach the rules.
    p.SetValue(pText);
}

const std::vector<TRuleCase>& Cases()
{
    using S = TSystemType;
    // Built once on first use and shared by every later call.
    static const std::vector<TRuleCase> cases = {
        {"zone name", S::stApolloLoop, [](TSiteFile& s) { Zone(s, 3).SetName(std::string(120, 'x')); },
         "Zone 3 name: 120 characters, at most 14", 3, rsZones},
        {"panel zone name", S::stApolloLoop, [](TSiteFile& s) { Zone(s, 34).SetName("Tab\there"); },
         "Panel 2 name: holds the control character 9, which no editor takes", 3, rsZones},
        {"zone delay", S::stApolloLoop, [](TSiteFile& s) { Zone(s, 3).SetSounderDelay(99999); },
         "Zone 3 sounder delay: 27:46:39, allowed 00:00 to 10:00 in steps of 00:30", 3, rsZones},
        {"zone delay step", S::stApolloLoop, [](TSiteFile& s) { Zone(s, 12).SetRemoteDelay(99); },
         "Zone 12 outputs delay: 01:39, allowed 00:00 to 10:00 in steps of 00:30", 3, rsZones},
        {"zone delay not a number", S::stApolloLoop,
         [](TSiteFile& s) { SetText(*Zone(s, 1).Children().FindChild("Relay 2 Delay", "", false), "ten"); },
         "Zone 1 relay 2 delay: \"ten\" is not a number", 3, rsZones},
        {"dependency kind", S::stApolloLoop, [](TSiteFile& s) { Zone(s, 5).SetDependancy(kNightDependancyKind, 9); },
         "Zone 5 night dependency option: 9, allowed 1 to 6 (A, B, C, Normal, Investigation, Dwelling)", 3, rsZones},
        {"dependency A detector reset", S::stApolloLoop,
         [](TSiteFile& s) {
             // The detector reset range applies under dependency A, so the kind is set before the
             // time. 90 seconds shows as 01:30, beyond 01:00.
             Zone(s, 6).SetDependancy(kDayDependancyKind, kDependancyA);
             Zone(s, 6).SetDependancy(kDayDetectorReset, 90);
         },
         "Zone 6 day detector reset time: 01:30, allowed 00:00 to 01:00 in steps of 00:10", 3, rsZones},
        {"dependency B alarm reset", S::stApolloLoop,
         [](TSiteFile& s) {
             // The alarm reset range of dependency B starts at 05:00, so 60 seconds is too short.
             Zone(s, 7).SetDependancy(kNightDependancyKind, kDependancyB);
             Zone(s, 7).SetDependancy(kNightAlarmReset, 60);
         },
         "Zone 7 night alarm reset time: 01:00, allowed 05:00 to 30:00 in steps of 00:30", 3, rsZones},
        {"zone option", S::stApolloLoop,
         [](TSiteFile& s) { SetText(*Zone(s, 2).Children().FindChild("NonFire", "", false), "maybe"); },
         "Zone 2 non-fire zone: \"maybe\" is neither TRUE nor FALSE", 3, rsZones},
        {"group state", S::stApolloLoop, [](TSiteFile& s) { Zone(s, 4).SetGroup(9, 3); },
         "Zone 4, sounder group 9: 3, allowed 0 (Off), 1 (Alert) or 2 (Evac)", 4, rsGroups},
        {"pulsed set on Apollo", S::stApolloLoop, [](TSiteFile& s) { Zone(s, 8).SetZoneSet(2, kSetPulsed); },
         "Zone 8, output set 2: Pulsed, which Apollo loops offer only for the panel relays", 5, rsSets},
        {"set state", S::stHochikiLoop, [](TSiteFile& s) { Zone(s, 40).SetZoneSet(18, 4); },
         "Panel 8, panel relay 2: 4, allowed 0 (Not Triggered), 1 (Pulsed), 2 (Continuous) or 3 (Delayed)", 5, rsSets},
        {"missing group", S::stApolloLoop, [](TSiteFile& s) { Zone(s, 9).GroupsArray()->SetMax(5); },
         "Zone 9, sounder group 6: missing from the document", 4, rsGroups},
        {"device type", S::stApolloLoop, [](TSiteFile& s) { Device(s, 12).SetDevType(250); },
         "Loop 1, address 12: device type 250 is not an Apollo device", 1, rsLoop1},
        {"device type beyond a byte", S::stHochikiLoop, [](TSiteFile& s) { Device(s, 12).SetDevType(300); },
         "Loop 1, address 12 device type: 300, allowed 0 to 255", 1, rsLoop1},
        {"unused slot", S::stApolloLoop, [](TSiteFile& s) { Device(s, 127).SetDevType(20); },
         "Loop 1, slot 127: no device can be fitted there (device type 20)", 1, rsLoop1},
        {"base sounder slot", S::stHochikiLoop, [](TSiteFile& s) { Device(s, 130).SetDevType(136); },
         "Loop 1, base sounder of address 3: device type 136 is not the Hochiki base sounder (94)", 1, rsLoop1},
        {"detector zone", S::stApolloLoop,
         [](TSiteFile& s) {
             // The slot is given a device type and its defaults first, so that only the zone
             // breaks a rule. 35 lies beyond the 32 ordinary zones.
             Device(s, 5).SetDevType(20);
             s.ZYLLoop1()->SetDefaults(5);
             Device(s, 5).SetZone(35);
         },
         "Loop 1, address 5 zone: 35, allowed 0 to 32", 1, rsLoop1},
        {"sensitivity", S::stApolloLoop,
         [](TSiteFile& s) {
             // Same set-up. Shared data item 4 is reported as the night sensitivity, and 130 is
             // above its 125 limit.
             Device(s, 5).SetDevType(20);
             s.ZYLLoop1()->SetDefaults(5);
             Device(s, 5).SetSharedData(4, 130);
         },
         "Loop 1, address 5 night sensitivity: 130, allowed 75 to 125", 1, rsLoop1},
        {"volume", S::stHochikiLoop,
         [](TSiteFile& s) {
             // The Hochiki base sounder type named in the base sounder case. Its day volume sits
             // in shared data item 3 and must be at least 5.
             Device(s, 9).SetDevType(94);
             s.ZYLLoop1()->SetDefaults(9);
             Device(s, 9).SetSharedData(3, 2);
         },
         "Loop 1, address 9 day volume: 2, allowed 5 to 14", 1, rsLoop1},
        {"sub-address routing", S::stVANTLoop,
         [](TSiteFile& s) {
             // On VANT, shared data item 3 of this device type is the input zone of its first
             // sub-address.
             Device(s, 20).SetDevType(8);
             s.ZYLLoop1()->SetDefaults(20);
             Device(s, 20).SetSharedData(3, 40);
         },
         "Loop 1, address 20 sub-address 1 input zone: 40, allowed 0 to 32", 1, rsLoop1},
        {"device name", S::stApolloLoop, [](TSiteFile& s) { Device(s, 30).SetName(std::string(25, 'n')); },
         "Loop 1, address 30 name: 25 characters, at most 24", 1, rsNames},
        {"device names beyond the panel's list", S::stApolloLoop,
         [](TSiteFile& s) {
             // Gives every slot of both loops its own name. This goes far past the 256 names the
             // panel can hold. The violation is reported on page 0.
             for (int i = 1; i <= 255; ++i) {
                 s.ZYLLoop1()->GetDevice(i)->SetName("A" + IntToStr(i));
                 s.ZYLLoop2()->GetDevice(i)->SetName("B" + IntToStr(i));
             }
         },
         "Device names: 511 different names, at most 256", 0, rsNames},
        {"time of day", S::stApolloLoop, [](TSiteFile& s) { s.SetNightEnd("77:88"); },
         "Occupied (Day) begins at: 77:88 is no time of day, allowed hours 00 to 23, minutes 00 to 59", 6, rsDayNight},
        {"midnight is 00:00", S::stApolloLoop, [](TSiteFile& s) { s.SetReCalTime("24:00"); },
         "Recalibrate at: 24:00 is no time of day, allowed hours 00 to 23, minutes 00 to 59", 6, rsDayNight},
        {"timer event", S::stApolloLoop, [](TSiteFile& s) { s.C_ETable()->SetTime_Event(1, "25:61"); },
         "Timer event T1: 25:61 is no time of day, allowed hours 00 to 23, minutes 00 to 59", 7, rsCE},
        {"normal string", S::stApolloLoop, [](TSiteFile& s) { s.SetQuiescentString(std::string(41, 'q')); },
         "Normal String: 41 characters, at most 40", 6, rsQuiescent},
        {"client name (not sent)", S::stApolloLoop, [](TSiteFile& s) { s.SetClientName(std::string(36, 'c')); },
         "Clients Name: 36 characters, at most 35", 6, rsDocument},
        {"access code", S::stApolloLoop, [](TSiteFile& s) { s.SetAL3Code("5678"); },
         "Access Level 3 Code: \"5678\", allowed 4 digits 1 to 4", 6, rsSite},
        {"same access codes", S::stApolloLoop, [](TSiteFile& s) { s.SetAL2Code(s.AL3Code()); },
         "Access Level 2 Code: the same code as Access Level 3", 6, rsSite},
        {"phased delay", S::stApolloLoop, [](TSiteFile& s) { s.SetPhasedDelay(20); },
         "Phased Delay: 00:20, allowed 00:30 to 10:00 in steps of 00:30, or -- for none", 4, rsPhased},
        {"input delay", S::stApolloLoop, [](TSiteFile& s) { s.SetInvestigationPeriod(330); },
         "Input Delay: 05:30, allowed 00:00 to 05:00 in steps of 00:30", 3, rsPhased},
        {"set delay time", S::stApolloLoop, [](TSiteFile& s) { s.SetDelayTimer(0); },
         "Delay Time: 00:00, allowed 00:30 to 10:00 in steps of 00:30, or -- for none", 5, rsSets},
        {"panel sounder", S::stApolloLoop, [](TSiteFile& s) { s.SetPanelSounder2_Group(17); },
         "Panel Sounder 2 group: 17, allowed 1 to 16", 4, rsGroups},
        {"verification count", S::stApolloLoop, [](TSiteFile& s) { s.SetMCP_Delay(0); },
         "Alarm verification count of Manual Callpoints: 0, allowed 1 to 15", 0, rsSite},
        {"tone", S::stHochikiLoop, [](TSiteFile& s) { s.SetContinuousTone(7); },
         "Evac Tone: entry 8, allowed 1 to 7 of the Hochiki list", 4, rsGroups},
        {"panel number", S::stApolloLoop, [](TSiteFile& s) { s.SetPanelNumber(9); }, "Panel number: 9, allowed 1 to 8",
         kRulePageMainWindow, rsAddress},
        {"maintenance date", S::stApolloLoop, [](TSiteFile& s) { SetText(*s.MaintenanceDateProperty(), "31/02/2030"); },
         "Maintenance Date: \"31/02/2030\" is not a date", 6, rsSite},
        {"action code", S::stApolloLoop, [](TSiteFile& s) { s.C_ETable()->GetC_ETable(3)->SetC_EArray(1, 55); },
         "Event 3 action: code 55 is no action code (the page shows it as \"Sounder Evac\")", 7, rsCE},
        {"action beyond the list", S::stApolloLoop,
         [](TSiteFile& s) { s.C_ETable()->GetC_ETable(3)->SetC_EArray(1, 240); },
         "Event 3 action: code 240 is no action code", 7, rsCE},
        {"action target", S::stApolloLoop,
         [](TSiteFile& s) {
             // Action 100 targets an output set. The target is stored from 0 and shown from 1, so
             // the stored 16 appears as entry 17.
             TC_EArray& rule = *s.C_ETable()->GetC_ETable(4);
             rule.SetC_EArray(1, 100); // "Trig Output Set": "Set 1" to "Set 16"
             rule.SetC_EArray(2, 16);
         },
         "Event 4 Trig Output Set target: entry 17, allowed 1 to 16", 7, rsCE},
        {"condition code", S::stApolloLoop,
         [](TSiteFile& s) { s.C_ETable()->GetC_ETable(1)->SetC_EArray(3, 57 | 128); },
         "Event 1 occurs when: code 57 is no condition code (the page shows it as \"Other event Triggered\")", 7, rsCE},
        {"condition parameter", S::stApolloLoop,
         [](TSiteFile& s) { s.C_ETable()->GetC_ETable(1)->SetC_EArray(6, 2); }, // "Panel Input": 2 inputs
         "Event 1 resets when Panel Input parameter: entry 3, allowed 1 to 2", 7, rsCE},
        {"condition without parameter", S::stApolloLoop,
         [](TSiteFile& s) {
             // Condition 20 takes no parameter, so any value other than 0 is reported.
             TC_EArray& rule = *s.C_ETable()->GetC_ETable(2);
             rule.SetC_EArray(3, 20); // "Any Zone in Fire"
             rule.SetC_EArray(4, 7);
         },
         "Event 2 occurs when Any Zone in Fire parameter: 7, allowed none (0)", 7, rsCE},
        {"AND operand", S::stApolloLoop,
         [](TSiteFile& s) {
             // The AND parameter packs two operands: 16 * 256 + 3 = 4099. The high byte 16 is
             // shown from 1 as 17 and lies beyond event 16. The low byte 3 is in range.
             TC_EArray& rule = *s.C_ETable()->GetC_ETable(2);
             rule.SetC_EArray(5, 65 | 128); // "Event AND": events 1 to 16
             rule.SetC_EArray(6, 16 * 256 + 3);
         },
         "Event 2 resets when Event AND first operand: 17, allowed 1 to 16", 7, rsCE},
        {"network name", S::stApolloLoop,
         [](TSiteFile& s) { s.RepeaterList()->GetRepeater(3)->SetName(std::string(15, 'p')); },
         "Network panel 3 name: 15 characters, at most 14", 8, rsNetwork},
        {"network flag", S::stApolloLoop,
         [](TSiteFile& s) {
             // "yes" is stored as raw text, where the flag takes only TRUE or FALSE.
             SetText(*s.KRN_Network()->GetPanelData(2)->Children().FindChild("Accept_Alarms", "", false), "yes");
         },
         "This panel accepts alarms from panel 2: \"yes\" is neither TRUE nor FALSE", 8, rsNetwork},
    };
    return cases;
}

TEST(SiteRules, EachValueBeyondWhatTheEditorsAllowIsToldInTheEngineersWords)
{
    // Each case gets a new document with its protocol set before the change. This way the rule
    // under test is the only one broken.
    for (const TRuleCase& c : Cases()) {
        SCOPED_TRACE(c.What);
        auto site = NewRoot<TSiteFile>();
        site->New();
        site->SetSystemType(c.Protocol);
        c.Change(*site);
        const TSiteRuleList list = CheckSiteRules(*site, {});
        // Exactly one violation is expected, so a change that also broke a second rule fails here.
        ASSERT_EQ(Texts(list), std::vector<std::string>{c.Text});
        const TRuleViolation& v = list.Items().front();
        EXPECT_EQ(v.Page, c.Page);
        EXPECT_EQ(v.Sections, c.Sections);
        // Looking the violation up by its property must return the same entry in the list.
        EXPECT_EQ(list.For(v.Property), &v);
        // A save that sends other records is not held up by it.
        EXPECT_TRUE(CheckSiteRules(*site, {}, rsAllRecords & ~c.Sections & ~rsNames).Empty());
    }
}

TEST(SiteRules, TheKeySwitchAndTheCatalogueDecideWithTheDocument)
{
    auto site = NewRoot<TSiteFile>();
    site->New();
    // "6284" breaks no rule with the empty second argument, but the same document is refused with
    // {true, "1111"}.
    site->SetAL2Code("6284");
    EXPECT_TRUE(CheckSiteRules(*site, {}).Empty());
    EXPECT_EQ(Texts(CheckSiteRules(*site, {true, "1111"})),
              std::vector<std::string>{"Access Level 2 Code: \"6284\", allowed 4 digits 1 to 4"});
    // The same second argument can also decide the protocol. VANT is refused here.
    site->SetSystemType(TSystemType::stVANTLoop);
    EXPECT_EQ(Texts(CheckSiteRules(*site, {false, "6284"})),
              std::vector<std::string>{"Loop protocol: VANT, which this installation does not offer"});
}

TEST(SiteRules, LoopTwoPointsCountOnlyOnATwoLoopPanelButItsNamesAlways)
{
    auto site = NewRoot<TSiteFile>();
    site->New();
    // Device type 250 on loop 2 and a 30-character name give two violations while the panel has
    // two loops.
    site->ZYLLoop2()->GetDevice(4)->SetDevType(250);
    site->ZYLLoop2()->GetDevice(5)->SetName(std::string(30, 'z'));
    EXPECT_EQ(CheckSiteRules(*site, {}).Count(), 2u);
    // With one loop the device type is no longer reported, but the name still is.
    site->SetNoOfLoops(1);
    EXPECT_EQ(Texts(CheckSiteRules(*site, {})),
              std::vector<std::string>{"Loop 2, address 5 name: 30 characters, at most 24"});
}

TEST(SiteRules, AValueReadFromADocumentKnowsItsLine)
{
    auto site = NewRoot<TSiteFile>();
    site->New();
    // Twenty characters against the zone name limit of 14.
    site->ZoneList()->GetZone(3)->SetName(std::string(20, 'n'));
    TSigLines lines = site->SaveToLines();
    auto read = NewRoot<TSiteFile>();
    ASSERT_TRUE(read->LoadFromLines(lines));
    const TSiteRuleList list = CheckSiteRules(*read, {});
    ASSERT_EQ(list.Count(), 1u);
    // For a document that was loaded, Line is the zero-based index into the lines it was read
    // from.
    const int line = list.Items().front().Line();
    ASSERT_GE(line, 0);
    EXPECT_EQ(TrimView(lines[static_cast<std::size_t>(line)]), "Name = " + std::string(20, 'n'));
    // A value not read from a document knows no line.
    EXPECT_EQ(CheckSiteRules(*site, {}).Items().front().Line(), -1);
}

TEST(SiteRules, DurationsAndTimesOfDay)
{
    // 65535 is allowed as a phased delay but not as a zone delay. The detector reset allows 40 but
    // not 45, because its step is 10.
    EXPECT_TRUE(DurationAllowed(kPhasedDelayRule, 65535));
    EXPECT_FALSE(DurationAllowed(kZoneDelayRule, 65535));
    EXPECT_TRUE(DurationAllowed(kDetectorResetRule, 40));
    EXPECT_FALSE(DurationAllowed(kDetectorResetRule, 45));
    EXPECT_EQ(DurationRangeText(kDetectorResetRule), "00:00 to 01:00 in steps of 00:10");
    // A time of day must be exactly two digits, a colon and two digits. "4:00", spaces, an empty
    // text and a dot are all refused. 23:59 gives 23 * 60 + 59 = 1439.
    for (const auto& [text, minutes] : std::vector<std::pair<std::string, std::optional<int>>>{{"00:00", 0},
                                                                                               {"23:59", 1439},
                                                                                               {"04:00", 240},
                                                                                               {"24:00", {}},
                                                                                               {"12:60", {}},
                                                                                               {"4:00", {}},
                                                                                               {"1 :3 ", {}},
                                                                                               {"", {}},
                                                                                               {"12.30", {}}}) {
        EXPECT_EQ(ReadTimeOfDay(text), minutes) << text;
        if (minutes) {
            // Every accepted text comes back unchanged from its minutes.
            EXPECT_EQ(TimeOfDayText(*minutes), text);
        }
    }
}

TEST(SiteRules, TheRefillStoresTheCodesItShows)
{
    struct TCase {
        std::vector<int> Stored;
        std::vector<int> Normalised;
    };
    // Each row lists the six stored codes before and after. In the first row, action 55 becomes
    // 50, the start 57|128 becomes 60|128 keeping its 128 bit, and 12 becomes 15. Codes that show
    // as nothing are kept, and a rule that shows as "No Event Here" is zeroed.
    for (const TCase& c : std::vector<TCase>{
             {{55, 3, 57 | 128, 0, 12, 1}, {50, 3, 60 | 128, 0, 15, 1}}, // action, start and reset shown
             {{50, 0, 55, 0, 55 | 128, 1}, {50, 0, 55, 0, 55 | 128, 1}}, // already as shown
             {{245, 0, 0, 0, 127, 0}, {245, 0, 0, 0, 127, 0}},           // shown as nothing: kept
             {{5, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}},                   // shown as "No Event Here"
         }) {
        auto site = NewRoot<TSiteFile>();
        site->New();
        TC_EArray& rule = *site->C_ETable()->GetC_ETable(5);
        for (int k = 1; k <= 6; ++k)
            rule.SetC_EArray(k, c.Stored[static_cast<std::size_t>(k - 1)]);
        // NormaliseCERule reports true only when it changed at least one of the six codes.
        EXPECT_EQ(NormaliseCERule(rule), c.Stored != c.Normalised);
        for (int k = 1; k <= 6; ++k)
            EXPECT_EQ(rule.GetC_EArray(k), c.Normalised[static_cast<std::size_t>(k - 1)]) << k;
    }
}

} // namespace
} // namespace krn
