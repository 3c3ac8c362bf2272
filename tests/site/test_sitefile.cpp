// The site document: its new form per protocol, Clear, the protocol and its tone rule, the firmware
// gates, the network name rule, the output delay limit and the file round trip.
#include "populatedsite.h"
#include "sitetesting.h"

#include "framework/sigerror.h"
#include "framework/sigtextfile.h"
#include "site/pgmdata.h"
#include "site/sitefile.h"
#include "site/tones.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace krn {
namespace {

using namespace krn::testing;
using enum TSystemType;

// Pairs a protocol with the stored fixture file that a new document of that protocol must match.
struct TProtocolFile {
    TSystemType Protocol;
    const char* Fixture;
};

class NewSiteDocument : public ::testing::TestWithParam<TProtocolFile> {};

// The document written after New and a change of protocol, compared with a stored file that was
// checked against the tables of keys and defaults line by line.
TEST_P(NewSiteDocument, IsWrittenByteForByteAsStored)
{
    // Saves into a scratch directory, so the comparison is made against the bytes SaveAs really
    // wrote to disk.
    TScratchDir dir;
    auto site = NewSite(GetParam().Protocol);
    ASSERT_TRUE(site->SaveAs(dir.File("new.krn"))) << site->LastSaveError();
    EXPECT_EQ(FileBytes(dir.File("new.krn")), FileBytes(SiteFixture(GetParam().Fixture)));
    // A successful save clears the dirty flag that New and SetSystemType may have set.
    EXPECT_FALSE(site->IsDirty());
}

TEST_P(NewSiteDocument, OpensWithoutProblemsAndKeepsItsProtocol)
{
    auto site = NewRoot<TSiteFile>();
    // Loading and then saving a fixture must give back its exact bytes. This makes reading and
    // writing inverse for every new document.
    ASSERT_TRUE(site->Load(SiteFixture(GetParam().Fixture).string()));
    // On failure, prints the collected errors so the offending lines can be seen.
    EXPECT_EQ(site->ErrorList().Count(), 0) << ::testing::PrintToString(site->ErrorList().Assign());
    EXPECT_EQ(site->SystemType(), GetParam().Protocol);
    EXPECT_FALSE(site->IsDirty());
    EXPECT_EQ(SigJoinLines(site->SaveToLines()), FileBytes(SiteFixture(GetParam().Fixture)));
}

INSTANTIATE_TEST_SUITE_P(Protocols, NewSiteDocument,
                         ::testing::Values(TProtocolFile{stApolloLoop, "new_apollo.krn"},
                                           TProtocolFile{stHochikiLoop, "new_hochiki.krn"},
                                           TProtocolFile{stSysSensorLoop, "new_syssensor.krn"},
                                           TProtocolFile{stNittanLoop, "new_nittan.krn"},
                                           TProtocolFile{stVANTLoop, "new_vant.krn"}));

TEST(SiteFile, NewDocumentHoldsTheDefaultsOfEverySection)
{
    auto site = NewSite(stApolloLoop);
    EXPECT_EQ(site->PropertyName(), "KRNTools");
    // Counts the properties directly under the document root, not the entries within its sections.
    EXPECT_EQ(site->Count(), 59);
    EXPECT_EQ(site->ZoneList()->Max(), 40);
    EXPECT_EQ(site->ZYLLoop1()->Device()->Max(), 254);
    // Slot 255 of loop 2 exists even though Apollo offers 253 slots. It holds the same device type
    // that Clear restores to a slot below.
    EXPECT_EQ(site->ZYLLoop2()->GetDevice(255)->DevType(), 254);
    EXPECT_EQ(site->NoOfLoops(), 2);
    EXPECT_EQ(site->PanelNumber(), 1);
    EXPECT_EQ(site->MaintenanceDate(), (TSigDate{std::chrono::year(2099), std::chrono::January, std::chrono::day(1)}));
    EXPECT_EQ(site->MainVersion(), "Not Available");
    EXPECT_TRUE(site->ZoneList()->IsSilenceable(kRelay1Set));
    EXPECT_EQ(site->Comments()->LineCount(), 0);
}

// Clear keeps the protocol and applies its tone rule; System Sensor and Nittan keep the tones as the
// section defaults left them.
struct TToneCase {
    // The tone values that Clear must leave for the protocol of the case.
    TSystemType Protocol;
    int Intermittent;
    int Continuous;
};

class ToneRule : public ::testing::TestWithParam<TToneCase> {};

TEST_P(ToneRule, ClearKeepsTheProtocolAndResetsTheTones)
{
    auto site = NewSite(GetParam().Protocol);
    // Sets values different from every protocol's default, so a reset is visible whichever
    // protocol runs.
    site->SetIntermittentTone(5);
    site->SetContinuousTone(6);
    site->SetClientName("Someone");
    site->ZYLLoop1()->GetDevice(3)->SetDevType(20);
    // Clear empties the client name and the loop devices but keeps the protocol chosen before it.
    site->Clear();
    EXPECT_EQ(site->SystemType(), GetParam().Protocol);
    EXPECT_EQ(site->IntermittentTone(), GetParam().Intermittent);
    EXPECT_EQ(site->ContinuousTone(), GetParam().Continuous);
    EXPECT_EQ(site->ClientName(), "");
    EXPECT_EQ(site->ZYLLoop1()->GetDevice(3)->DevType(), 254);
}

TEST_P(ToneRule, WritingTheProtocolSetsTheTonesOfApolloHochikiAndVANTOnly)
{
    auto site = NewSite(stApolloLoop);
    site->SetIntermittentTone(5);
    site->SetContinuousTone(6);
    site->ZYLLoop1()->GetDevice(3)->SetDevType(20);
    site->SetSystemType(GetParam().Protocol);
    // System Sensor and Nittan keep the 5 and 6 set above. The other three protocols take the
    // tones of the case.
    const bool keeps = GetParam().Protocol == stSysSensorLoop || GetParam().Protocol == stNittanLoop;
    EXPECT_EQ(site->IntermittentTone(), keeps ? 5 : GetParam().Intermittent);
    EXPECT_EQ(site->ContinuousTone(), keeps ? 6 : GetParam().Continuous);
    // A change of protocol alone does not clear the loops.
    EXPECT_EQ(site->ZYLLoop1()->GetDevice(3)->DevType(), 20);
}

// Only Hochiki and VANT default the intermittent tone to 1. All the continuous tones default to 0.
INSTANTIATE_TEST_SUITE_P(Protocols, ToneRule,
                         ::testing::Values(TToneCase{stApolloLoop, 0, 0}, TToneCase{stHochikiLoop, 1, 0},
                                           TToneCase{stSysSensorLoop, 0, 0}, TToneCase{stNittanLoop, 0, 0},
                                           TToneCase{stVANTLoop, 1, 0}));

TEST(SiteFile, ToneListsOfTheProtocols)
{
    // Hochiki offers one list for both tones. Nittan offers none, so its list is empty rather than
    // absent.
    EXPECT_EQ(ContinuousToneNames(stHochikiLoop), IntermittentToneNames(stHochikiLoop));
    // Fatal checks guard the indexed reads that follow, so a short list fails cleanly instead of
    // reading past its end.
    ASSERT_EQ(ContinuousToneNames(stHochikiLoop).size(), 7u);
    EXPECT_EQ(ContinuousToneNames(stHochikiLoop)[1], "925Hz Continous");
    EXPECT_EQ(ContinuousToneNames(stHochikiLoop)[6], "670Hz 250ms/845Hz 375ms");
    ASSERT_EQ(ContinuousToneNames(stApolloLoop).size(), 15u);
    EXPECT_EQ(ContinuousToneNames(stApolloLoop)[0], "Tone/Message Pair 1 Primary");
    EXPECT_EQ(IntermittentToneNames(stApolloLoop)[14], "Tone/Message Pair 15 Secondary");
    ASSERT_EQ(IntermittentToneNames(stVANTLoop).size(), 31u);
    EXPECT_EQ(IntermittentToneNames(stVANTLoop)[30], "Tone/Message M31");
    EXPECT_TRUE(ContinuousToneNames(stNittanLoop).empty());
}

TEST(SiteFile, NoLoopDevicesAndMaxCellCountFollowTheProtocol)
{
    // Slots is what NoLoopDevices reports; Cells is the largest cell count of a loop. For Apollo
    // these differ (253 against 126). For the other protocols they are equal.
    const struct {
        TSystemType Protocol;
        int Slots;
        int Cells;
    } cases[] = {{stApolloLoop, 253, 126},
                 {stHochikiLoop, 254, 254},
                 {stSysSensorLoop, 198, 198},
                 {stNittanLoop, 126, 126},
                 {stVANTLoop, 255, 255}};
    // One document is reused. Each SetSystemType must update the document and both loops, which is
    // why loop 2 is checked too.
    auto site = NewSite(stApolloLoop);
    for (const auto& c : cases) {
        site->SetSystemType(c.Protocol);
        EXPECT_EQ(site->NoLoopDevices(), c.Slots);
        EXPECT_EQ(site->ZYLLoop2()->NoLoopDevices(), c.Slots);
        EXPECT_EQ(site->ZYLLoop1()->MaxCellCount(), c.Cells);
    }
}

// The protocol can be set three ways: through the property by ordinal, through the typed setter,
// or by name. Each must refuse a value outside the five protocols, and none may change the
// protocol already held.
TEST(SiteFile, AnOrdinalOutsideTheProtocolsIsRefused)
{
    auto site = NewSite(stHochikiLoop);
    // Looks the protocol up as the generic enum property named "System Type", the form a loaded
    // file goes through.
    auto* systemType = dynamic_cast<TSigEnumProperty*>(site->Children().FindChild("System Type", "", false));
    ASSERT_NE(systemType, nullptr);
    try {
        systemType->SetValueAsInt(5);
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        // The message carries the refused ordinal, here 5.
        EXPECT_STREQ(e.what(), "Illegal value - 5");
    }
    EXPECT_THROW(site->SetSystemType(static_cast<TSystemType>(9)), EConvertError);
    EXPECT_THROW(systemType->SetValue("stFooLoop"), EConvertError);
    EXPECT_EQ(site->SystemType(), stHochikiLoop);
}

// The fixture text with one line replaced.
TSigLines FixtureWith(const std::string& pFrom, const std::string& pTo)
{
    // Replaces every line equal to pFrom, leading spaces included. If no line matches, the fixture
    // comes back unchanged.
    TSigLines lines = SigSplitLines(FileBytes(SiteFixture("new_apollo.krn")));
    for (auto& line : lines)
        if (line == pFrom)
            line = pTo;
    return lines;
}

TEST(SiteFile, AFileNamingNoProtocolIsReportedAtItsLineAndKeepsTheProtocol)
{
    // Only the protocol line differs from the stored Apollo fixture.
    const TSigLines lines = FixtureWith("  System Type = stApolloLoop", "  System Type = stFooLoop");
    // Starts from VANT so that keeping the protocol can be told apart from taking the fixture's
    // Apollo.
    auto site = NewSite(stVANTLoop);
    site->New();
    ASSERT_TRUE(site->LoadFromLines(lines));
    ASSERT_EQ(site->ErrorList().Count(), 1);
    // The expected line is the zero-based index of the bad line within the lines that were loaded.
    const int line =
        static_cast<int>(std::find(lines.begin(), lines.end(), "  System Type = stFooLoop") - lines.begin());
    EXPECT_EQ(site->ErrorList()[0].fErrorLine, line);
    EXPECT_EQ(site->ErrorList()[0].fErrorText, "Illegal Value");
    // The unknown name is reported rather than applied, so the protocol from before the load
    // remains.
    EXPECT_EQ(site->SystemType(), stVANTLoop);
}

TEST(SiteFile, AProtocolNameIsReadIgnoringCaseAndWrittenAsSpelt)
{
    auto site = NewRoot<TSiteFile>();
    site->New();
    // The name in capitals still matches stHochikiLoop and is not reported.
    ASSERT_TRUE(site->LoadFromLines(FixtureWith("  System Type = stApolloLoop", "  System Type = STHOCHIKILOOP")));
    EXPECT_EQ(site->ErrorList().Count(), 0);
    EXPECT_EQ(site->SystemType(), stHochikiLoop);
    const TSigLines saved = site->SaveToLines();
    // The saved line uses the protocol's own spelling, not the spelling that was read.
    EXPECT_NE(std::find(saved.begin(), saved.end(), "  System Type = stHochikiLoop"), saved.end());
}

// A damaged file may shorten a fixed table or leave items of another kind or number in it. Reading
// it reports what it can; the tables answer with an error instead of handing out nothing, and the
// next New builds every table whole again.
TEST(SiteFile, NewRepairsTablesThatADamagedFileChanged)
{
    // Each From must occur exactly, indentation included, in the Apollo fixture. To may hold
    // "\r\n" so that one line can turn into several.
    const struct {
        const char* From;
        const char* To;
    } damages[] = {
        {"      Item( 2 ) = Set 2", "      Itex( 2 ) = Set 2"}, // a foreign line in "Output Set"
        {"    Max = 40", "    Max = 2"},                        // the zone list shortened
        {"      Object Item( 7 )", "      Object Item( 07 )"},  // an item numbered out of order
        {"          Item( 3 ) = 0", "          Object Item( 3 )\r\n          End Object"}, // a record in "Shared Data"
    };
    const TSigLines fresh = SigSplitLines(FileBytes(SiteFixture("new_apollo.krn")));
    for (const auto& d : damages) {
        SCOPED_TRACE(d.To);
        TSigLines lines = fresh;
        const auto at = std::find(lines.begin(), lines.end(), d.From);
        ASSERT_NE(at, lines.end());
        // The first piece overwrites the matched line and the rest are inserted after it. This way
        // "Item( 3 ) = 0" becomes a two-line object record.
        const TSigLines replacement = SigSplitLines(d.To);
        at->assign(replacement.front());
        lines.insert(at + 1, replacement.begin() + 1, replacement.end());

        auto site = NewRoot<TSiteFile>();
        site->New();
        // Whether the load succeeds does not matter here, because the damage may be reported as
        // errors.
        site->LoadFromLines(lines);
        // New must rebuild tables that the damaged load shortened or filled with the wrong items,
        // without throwing on them.
        ASSERT_NO_THROW(site->New());
        // After New, the document must save as the untouched fixture line for line.
        EXPECT_EQ(site->SaveToLines(), fresh);
    }
    // While damaged, a missing item is an error, not nothing.
    auto site = NewRoot<TSiteFile>();
    site->New();
    // A document whose zone list was cut to two entries.
    ASSERT_TRUE(site->LoadFromLines({"File KRNTools", "  Array Zone List", "    Max = 2", "  End Array", "End File"}));
    // Asking for zone 3, beyond that Max, throws instead of returning no zone.
    EXPECT_THROW(site->ZoneList()->GetZone(3), ESigError);
    // The delay-limit scan walks the zones by number, so it meets the missing zone and throws as
    // well.
    EXPECT_THROW(site->ZonesExceedingOutputDelayLimit(kDefaultMaxOutputDelay), ESigError);
}

TEST(SiteFile, MainVersionReadsTheDefaultVersionWhenEmpty)
{
    auto site = NewSite(stApolloLoop);
    // An empty version is read back as "09A06". Any other text, "Not Available" included, is
    // returned as stored.
    site->SetMainVersion("");
    EXPECT_EQ(site->MainVersion(), "09A06");
    site->SetMainVersion("Not Available");
    EXPECT_EQ(site->MainVersion(), "Not Available");
}

// Which site options the firmware offers, by protocol and main version (compared as plain text).
TEST(SiteFile, FirmwareGatesCompareVersionTexts)
{
    // Each row gives the five gates for one protocol and version. Because versions are compared as
    // text, "Not Available" passes the Apollo gates that "09A07" passes, and "08A99" falls below
    // "09A00". The gates are not all the same across protocols for one version: at "08A31",
    // Hochiki offers recalibration time but Apollo does not.
    const struct {
        TSystemType Protocol;
        const char* Version;
        bool BST, RealTime, Verification, PollingLED, ReCal;
    } cases[] = {
        {stApolloLoop, "Not Available", true, true, true, true, true},
        {stApolloLoop, "", true, false, true, true, true}, // read as 09A06
        {stApolloLoop, "09A07", true, true, true, true, true},
        {stApolloLoop, "09A00", true, false, true, true, true},
        {stApolloLoop, "08A99", false, false, true, true, true},
        {stApolloLoop, "08A43", false, false, false, true, true},
        {stApolloLoop, "08A31", false, false, false, false, false},
        {stHochikiLoop, "08A31", false, false, false, false, true},
        {stVANTLoop, "08A00", false, false, false, true, false},
        {stSysSensorLoop, "Not Available", true, true, true, false, false},
    };
    auto site = NewSite(stApolloLoop);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Version);
        // The document is shared across rows, so each row must set both protocol and version
        // before reading the gates.
        site->SetSystemType(c.Protocol);
        site->SetMainVersion(c.Version);
        EXPECT_EQ(site->OffersBST_Adjustment(), c.BST);
        EXPECT_EQ(site->OffersRealTime_Event_Output(), c.RealTime);
        EXPECT_EQ(site->OffersAlarmVerification(), c.Verification);
        EXPECT_EQ(site->OffersDiscovery_Polling_LED(), c.PollingLED);
        EXPECT_EQ(site->OffersReCalTime(), c.ReCal);
    }
}

TEST(SiteFile, ANewSiteHasOneFittedPanelAndNoAcceptanceFlags)
{
    auto site = NewSite(stApolloLoop);
    const TRepeaterList& repeaters = *site->RepeaterList();
    EXPECT_EQ(repeaters.PanelName(), "Main Panel");
    EXPECT_EQ(repeaters.Segment(), 1);
    // Panels 1 to 8. Only panel 1 starts fitted as a repeater, and no output is fitted or named.
    for (int p = 1; p <= 8; ++p) {
        EXPECT_EQ(repeaters.GetRepeater(p)->Name(), "Panel " + std::to_string(p));
        EXPECT_EQ(repeaters.GetRepeater(p)->Fitted(), p == 1);
        EXPECT_EQ(repeaters.GetOutput(p)->Name(), "");
        EXPECT_FALSE(repeaters.GetOutput(p)->Fitted());
        const TKRN_Network& n = *site->KRN_Network();
        EXPECT_FALSE(n.GetPAccept_Faults(p) || n.GetPAccept_Alarms(p) || n.GetPAccept_Controls(p) ||
                     n.GetPAccept_Disablements(p) || n.GetPAccept_Occupied(p));
    }
}

TEST(SiteFile, RenamingANetworkedPanelRenamesItsZone)
{
    auto site = NewSite(stApolloLoop);
    // Renaming network panel 3 also renames zone 35. The panel zones follow the 32 ordinary zones,
    // so panel 2 is zone 34 and keeps its default name.
    site->SetNetworkPanelName(3, "Stores");
    EXPECT_EQ(site->RepeaterList()->GetRepeater(3)->Name(), "Stores");
    EXPECT_EQ(site->ZoneList()->GetZone(35)->Name(), "Stores");
    EXPECT_EQ(site->ZoneList()->GetZone(34)->Name(), "Panel 2");
    // The document's own panel number picks which panel zone's name it reports.
    site->SetPanelNumber(3);
    EXPECT_EQ(site->OwnPanelZoneName(), "Stores");
    // Panel 9 has no zone, so the name is empty rather than an error.
    site->SetPanelNumber(9);
    EXPECT_EQ(site->OwnPanelZoneName(), "");
    // The network flag setter and the panel data read the same stored value.
    site->KRN_Network()->SetPAccept_Alarms(4, true);
    EXPECT_TRUE(site->KRN_Network()->GetPanelData(4)->Accept_Alarms());
}

// With investigation periods of 300 and 180 seconds and a limit of 600, an "Investigation" zone may
// delay its outputs by 120 seconds at most.
TEST(SiteFile, OutputDelayLimitCountsOnlyInvestigationZones)
{
    // The worked numbers: 600 − 300 − 180 = 120. So a delay of 120 passes and 121 exceeds, for
    // zone 7 in either the day or the night kind.
    auto site = NewSite(stApolloLoop);
    const struct {
        int DayKind, NightKind, Delay;
        bool Exceeds;
    } cases[] = {
        {kDependancyInvestigation, kDependancyNormal, 120, false},
        {kDependancyInvestigation, kDependancyNormal, 121, true},
        {kDependancyNormal, kDependancyInvestigation, 121, true},
        {kDependancyNormal, kDependancyNormal, 5000, false},
        {kDependancyA, kDependancyDwelling, 5000, false},
    };
    // One zone takes every row; each row sets both kinds, so no earlier row carries over.
    TZone* zone = site->ZoneList()->GetZone(7);
    for (const auto& c : cases) {
        zone->SetDependancy(kDayDependancyKind, c.DayKind);
        zone->SetDependancy(kNightDependancyKind, c.NightKind);
        EXPECT_EQ(site->ExceedsOutputDelayLimit(7, c.Delay, kDefaultMaxOutputDelay), c.Exceeds) << c.Delay;
    }
    // 600 seconds is shown as "10 Minutes".
    EXPECT_EQ(OutputDelayLimitText(600), "10 Minutes");
}

TEST(SiteFile, EveryZoneOverTheLimitIsListedBeforeASave)
{
    auto site = NewSite(stApolloLoop);
    // Zones 3, 17 and 40 are night Investigation with a sounder delay of 121 and are listed. Zone
    // 22 is day Investigation with 120 and is not. Its remote delay of 600 alone does not put it
    // on the list.
    for (int z : {3, 17, 40, 22}) {
        TZone* zone = site->ZoneList()->GetZone(z);
        zone->SetDependancy(z == 22 ? kDayDependancyKind : kNightDependancyKind, kDependancyInvestigation);
        zone->SetSounderDelay(z == 22 ? 120 : 121);
        zone->SetRemoteDelay(600);
    }
    // 600 would exceed the limit, but zone 5 is Normal and so is not counted.
    site->ZoneList()->GetZone(5)->SetSounderDelay(600); // a Normal zone
    // The list comes in zone order, not the order in which the zones were changed.
    EXPECT_EQ(site->ZonesExceedingOutputDelayLimit(kDefaultMaxOutputDelay), (std::vector<int>{3, 17, 40}));
    // With a limit of 900 the allowance is 900 − 480 = 420, so a delay of 121 passes.
    EXPECT_TRUE(site->ZonesExceedingOutputDelayLimit(900).empty());
    EXPECT_TRUE(NewSite(stApolloLoop)->ZonesExceedingOutputDelayLimit(kDefaultMaxOutputDelay).empty());
}

// Every value of a fully populated site survives save, open and save unchanged.
TEST(SiteFile, FullyPopulatedSiteSurvivesSaveOpenSaveByteForByte)
{
    // Runs VANT and Hochiki, each with a fresh scratch directory.
    for (TSystemType protocol : {stVANTLoop, stHochikiLoop}) {
        TScratchDir dir;
        auto site = NewPopulatedSite(protocol);
        ASSERT_TRUE(site->SaveAs(dir.File("first.krn"))) << site->LastSaveError();

        auto reopened = NewRoot<TSiteFile>();
        ASSERT_TRUE(reopened->Load(dir.File("first.krn")));
        EXPECT_EQ(reopened->ErrorList().Count(), 0) << ::testing::PrintToString(reopened->ErrorList().Assign());
        EXPECT_FALSE(reopened->IsDirty());
        EXPECT_EQ(reopened->SystemType(), protocol);
        // A name holding a byte above 127 must come back unchanged from the file.
        EXPECT_EQ(reopened->ZYLLoop2()->GetDevice(14)->Name(), "L2 device 14 Caf\xE9");
        EXPECT_EQ(reopened->Comments()->Lines(), site->Comments()->Lines());
        ASSERT_TRUE(reopened->SaveAs(dir.File("second.krn"))) << reopened->LastSaveError();

        const std::string first = FileBytes(dir.File("first.krn"));
        EXPECT_EQ(FileBytes(dir.File("second.krn")), first);
        // Shows the populated document really departs from the defaults, so the byte comparison
        // above is not trivial.
        EXPECT_NE(first, FileBytes(SiteFixture("new_vant.krn")));
    }
}

// The program data holds no document until Initialise. A second Initialise keeps the same document
// object rather than making a new one.
TEST(PgmData, OwnsTheOneSiteDocument)
{
    TPgmData data;
    EXPECT_EQ(data.SiteFile(), nullptr);
    data.Initialise();
    TSiteFile* site = data.SiteFile();
    ASSERT_NE(site, nullptr);
    data.Initialise();
    EXPECT_EQ(data.SiteFile(), site);
    EXPECT_EQ(site->PropertyName(), "KRNTools");
    // The program data's event limit is fixed at 16.
    EXPECT_EQ(data.MAX_CE_EVENTS(), 16);
}

} // namespace
} // namespace krn
