// Whole transfers against the virtual panel, in virtual time: every section loaded and saved, the
// chains and their continuations, the records as the panel received them, and the failures.
#include "panelsitecompare.h"
#include "testbytes.h"
#include "transfertesting.h"

#include "comms/loadmessages.h"
#include "comms/savemessages.h"
#include "framework/sigerror.h"
#include "framework/sigstrings.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace krn;
using namespace krn::test;

namespace {

using TMessage = TModelTransferHost::TMessage;

// Appends s to an empty string n times, so any n of zero or less gives an empty string; the tests
// use it to spell out runs of one-letter request codes.
std::string Repeat(const std::string& s, int n)
{
    std::string r;
    for (int i = 0; i < n; ++i)
        r += s;
    return r;
}

// The requests of a whole load of a panel with Loops loops of Slots points and Names device names.
std::string LoadAllCommands(int Slots, int Loops, int Names)
{
    // One letter per request, in the order the load sends them. For example, Slots 253, Loops 2
    // and Names 1 gives "A\V", 506 "I", "CC", 80 letters of "EZ", 41 "M", 42 "i", "GKOQXSmo", 16
    // letters of "]a", "ueg" and 16 "s": 717 letters in all. The name requests always number one
    // more than the names.
    return "A\\V" + Repeat("I", Slots * Loops) + Repeat("C", Names + 1) + Repeat("EZ", 40) + Repeat("M", 41) +
           Repeat("i", 42) + "GKOQXSmo" + Repeat("]a", 8) + "ueg" + Repeat("s", 16);
}

// The records of a whole save, after the handshake: link, version, loop type.
std::string SaveAllCommands(int Slots, int Loops, int Names, bool Date, bool Clock)
{
    // The names take Names + 2 "D" records: three names give five, which is the count
    // ThreeNamesGiveFourNameRecordsAndTheEndRecord checks. The leading "[" plus the 40 "F[" pairs
    // make 41 "[" records. Date adds "L" after "H" and Clock adds "U" after "PRY", so both false
    // gives "H" "PRY" "Tnp".
    return "AB\\VW" + Repeat("J", Slots * Loops) + Repeat("D", Names + 2) + "[" + Repeat("F[", 40) + "l" +
           Repeat("N", 40) + Repeat("j", 41) + "H" + (Date ? "L" : "") + "PRY" + (Clock ? "U" : "") + "Tnp" +
           Repeat("^b", 8) + "fvh" + Repeat("t", 16);
}

// The fixture shared by most tests in this file. It adds a way to replace the document with a copy
// of another site file.
class TransferTest : public TransferFixture {
protected:
    // Makes the document a copy of Source.
    void UseDocument(TSiteFile& Source)
    {
        // Clears the document first, so the loaded lines replace its contents instead of adding to
        // them.
        site->New();
        // A fatal assertion inside a void helper ends only this helper, not the calling test, so
        // the caller goes on even if loading failed.
        ASSERT_TRUE(site->LoadFromLines(Source.SaveToLines()));
        // Without this refresh the host's device-name list would still reflect the previous
        // document, and name counts taken from the host would be wrong.
        host.RefreshControls(); // as opening a document does: the name list from the loops
    }
};

} // namespace

// ---- the whole configuration ----------------------------------------------------------------------

struct TWholeCase {
    // The protocol both the panel's site and the expectations use.
    TSystemType Protocol;
    // The number of loops the panel site is built with, and the value the loaded document must
    // report.
    int Loops;
};

// Runs each whole-transfer test once for every TWholeCase listed in the Protocols instantiation.
class WholeTransfer : public TransferTest, public ::testing::WithParamInterface<TWholeCase> {};

TEST_P(WholeTransfer, LoadAllOfAPopulatedPanelGivesItsConfigurationInEverySection)
{
    // Copied once so the case stays the same through the test.
    const TWholeCase c = GetParam();
    UsePanelSite(NewPanelSite(c.Protocol, c.Loops));
    // Distinct version strings, so a swap between the main and loop 2 versions would show in the
    // checks below.
    panel->Memory().SetMainVersion("09A07");
    panel->Memory().SetLoop2Version("08A45");
    // A VANT panel without this fails with "Panel Protocol unavailable", as
    // VANTPanelWithoutTheVANTProtocolOffered shows.
    host.SetVANT_Protocol_Available(true);
    const TSiteFile& expected = panel->Site();

    // Only starts the transfer; RunTransfer then advances virtual time until the transfer ends.
    control.btnLoadAllFromPanelClick();
    ASSERT_TRUE(RunTransfer());
    EXPECT_EQ(outcome, TTransferOutcome::toCompleted);
    EXPECT_EQ(ends, 1);
    // gtest evaluates the streamed text only when the expectation fails, so front() is reached
    // only when Messages() holds an entry.
    EXPECT_TRUE(host.Messages().empty()) << host.Messages().front().Text;
    EXPECT_FALSE(host.StatusVisible());
    EXPECT_EQ(control.DataType(), TDataType::dtNone);

    // Taken from the panel, because the name requests the load sends depend on how many names the
    // panel holds.
    const int names = static_cast<int>(panel->Memory().DeviceNames().size());
    // NoLoopDevices of the panel's site gives the point requests per loop.
    EXPECT_EQ(Commands(), LoadAllCommands(expected.NoLoopDevices(), c.Loops, names));
    EXPECT_EQ(site->SystemType(), c.Protocol);
    EXPECT_EQ(site->NoOfLoops(), c.Loops);
    EXPECT_EQ(site->MainVersion(), "09A07");
    EXPECT_EQ(site->Loop2(), "08A45");
    EXPECT_EQ(host.DeviceNames(), panel->Memory().DeviceNames());
    ExpectSameDevices(*site, expected, true, c.Loops);
    ExpectSameZones(*site, expected);
    ExpectSameSiteSettings(*site, expected);
    ExpectSameNetworkAndRules(*site, expected);
}

// The reverse of the load test: a populated document is saved into a blank panel of the same
// protocol and loop count, and the panel's memory must then match the document.
TEST_P(WholeTransfer, SaveAllOfAPopulatedDocumentLeavesThePanelsMemoryEqualToIt)
{
    const TWholeCase c = GetParam();
    auto source = NewPanelSite(c.Protocol, c.Loops);
    // The document becomes a copy of a populated site, while the panel gets a blank one below.
    UseDocument(*source);
    auto blank = NewRoot<TSiteFile>();
    blank->New();
    blank->SetSystemType(c.Protocol);
    blank->SetNoOfLoops(c.Loops);
    // The blank site is given the protocol and loop count of the case, so the link check and
    // loop-type exchange agree with the document.
    UsePanelSite(std::move(blank), false);
    host.SetVANT_Protocol_Available(true);
    // Both flags are set, so the expected records include "L" and "U" (the true, true arguments
    // below), and the clock value is checked at the end.
    host.SetSendMaintenanceDate(true);
    host.SetSendClock(true);
    // The year and second of this value are what the panel's clock must hold afterwards.
    host.SetCurrentDateTime(TLocalDateTime{2026, 12, 13, 8, 30, 5});
    // Answers the save-everything confirmation; without a Yes the save never starts, as
    // SaveAllNeedsYesAndAcceptableCodes shows.
    host.AddYesNoAnswer(true);

    control.btnSaveAllToPanelClick();
    ASSERT_TRUE(RunTransfer());
    EXPECT_EQ(outcome, TTransferOutcome::toCompleted);
    EXPECT_TRUE(host.Messages().empty()) << host.Messages().front().Text;
    ASSERT_EQ(host.Questions().size(), 1u);
    EXPECT_EQ(host.Questions()[0], (TMessage{TMessageKind::mkConfirmation,
                                             "This will replace ALL data in the Panel. Do you wish to continue?"}));

    // The name count comes from the host, because the names are sent from the host's list.
    const int names = host.DeviceNameCount();
    EXPECT_EQ(Commands(), SaveAllCommands(site->NoLoopDevices(), c.Loops, names, true, true));
    const TSiteFile& stored = panel->Site();
    EXPECT_EQ(panel->Memory().DeviceNames(), host.DeviceNames());
    ExpectSameDevices(*site, stored, false, c.Loops);
    ExpectSameZones(*site, stored);
    ExpectSameSiteSettings(*site, stored);
    ExpectSameNetworkAndRules(*site, stored);
    for (int z = 0; z <= kLastZone; ++z) {
        // Zone 0's non-fire flag is expected to be false in the panel whatever the document holds
        // (the "&& z > 0" term); zones 1 to kLastZone must match the document.
        EXPECT_EQ(stored.ZoneList()->GetZone(z)->NonFire(), site->ZoneList()->GetZone(z)->NonFire() && z > 0) << z;
        EXPECT_EQ(stored.ZoneList()->GetZone(z)->SounderDelay(), site->ZoneList()->GetZone(z)->SounderDelay()) << z;
    }
    EXPECT_EQ(stored.FaultLockout(), site->FaultLockout());
    EXPECT_EQ(stored.RepeaterList()->Segment(), site->RepeaterList()->Segment());
    ASSERT_TRUE(panel->Memory().Clock());
    EXPECT_EQ(panel->Memory().Clock()->Year, 2026);
    EXPECT_EQ(panel->Memory().Clock()->Second, 5);
}

// Four cases; the Hochiki case uses one loop and the others two.
INSTANTIATE_TEST_SUITE_P(Protocols, WholeTransfer,
                         ::testing::Values(TWholeCase{TSystemType::stVANTLoop, 2},
                                           TWholeCase{TSystemType::stApolloLoop, 2},
                                           TWholeCase{TSystemType::stHochikiLoop, 1},
                                           TWholeCase{TSystemType::stSysSensorLoop, 2}));

// ---- the records as the panel received them -------------------------------------------------------

TEST_F(TransferTest, TheSaveExamplesAsThePanelRecordsThem)
{
    // Zone 7 gets a name and zone 9 a day dependency, so one name record and one timer record
    // differ from the defaults.
    site->ZoneList()->GetZone(7)->SetName("Hall");
    site->ZoneList()->GetZone(9)->SetDependancy(kDayDependancyKind, 6);
    // A page-dependent save: the active page selects the zone save.
    host.SetActivePageIndex(kPageZoneConfig);
    control.btnSavetoPanelClick();
    ASSERT_TRUE(RunTransfer());
    EXPECT_EQ(outcome, TTransferOutcome::toCompleted);
    const std::vector<std::string> names = Records('F');
    ASSERT_EQ(names.size(), 40u);
    // The 40 "F" records are zones 1 to 40 in order, so index 6 is zone 7, the zone named above.
    EXPECT_EQ(Hex(names[6]), "46 06 07 48 61 6C 6C 00");
    const std::vector<std::string> timers = Records('[');
    // One more timer record than names, because zone 0's timers go first.
    ASSERT_EQ(timers.size(), 41u);
    // Because timers[0] is zone 0, timers[9] is zone 9, the zone whose dependency was set above.
    EXPECT_EQ(timers[9][11], 'D');
    EXPECT_EQ(panel->Site().ZoneList()->GetZone(7)->Name(), "Hall");
    EXPECT_EQ(panel->Site().ZoneList()->GetZone(9)->GetDependancy(kDayDependancyKind), 6);
    // A zone save: zone 0 timers, name and timers of zones 1 to 40, non-fire, then phased, quiescent
    // and day/night.
    EXPECT_EQ(Commands(), "AB\\[" + Repeat("F[", 40) + "lTnp");
    // The non-fire record waits 5 s for its answer; afterwards silence is 1 s.
    EXPECT_EQ(link.InputTimeOut(), 1000u);
}

TEST_F(TransferTest, ThreeNamesGiveFourNameRecordsAndTheEndRecord)
{
    // The first three points of loop 1 get a device type and a name; the first name is the same
    // text a point without a name shows.
    TZYLLoop& loop = *site->ZYLLoop1();
    for (int i = 1; i <= 3; ++i) {
        loop.GetDevice(i)->SetDevType(1);
        loop.GetDevice(i)->SetName(i == 1 ? "No name allocated" : "Room " + IntToStr(i));
    }
    host.RefreshControls();
    // Checks that the refresh built a three-entry name list from the loop before the names are
    // saved.
    ASSERT_EQ(host.DeviceNameCount(), 3);
    control.SaveDeviceNames();
    ASSERT_TRUE(RunTransfer());
    const std::vector<std::string> records = Records('D');
    // Three names give five "D" records (Names + 2, as in SaveAllCommands): three names, a record
    // past the last, and the end record.
    ASSERT_EQ(records.size(), 5u);
    // The first record is built with the same encoder the code uses, while the later ones are
    // fixed byte strings.
    EXPECT_EQ(Hex(records[0]), Hex(EncodeNameRecord(0, "No name allocated")));
    EXPECT_EQ(Hex(records[2]), "44 09 02 00 52 6F 6F 6D 20 33 00");
    EXPECT_EQ(Hex(records[3]), "44 03 03 00 00");
    EXPECT_EQ(Hex(records[4]), "44 03 E7 03 00");
    EXPECT_EQ(panel->Memory().DeviceNames(), (std::vector<std::string>{"No name allocated", "Room 2", "Room 3"}));
}

TEST_F(TransferTest, SiteSaveWithBothSendToPanelBoxesClear)
{
    // The maintenance date is never enabled here, so with the clock also off neither "L" nor "U"
    // appears among the site records.
    host.SetSendClock(false);
    host.SetActivePageIndex(kPageSiteConfig);
    control.btnSavetoPanelClick();
    ASSERT_TRUE(RunTransfer());
    EXPECT_EQ(Commands(), "AB\\HPRYTnp");
    // The status window must have shown these two texts during the save; std::find over the whole
    // history does not depend on their order.
    EXPECT_NE(std::find(host.StatusHistory().begin(), host.StatusHistory().end(), "Saving Password data"),
              host.StatusHistory().end());
    EXPECT_NE(std::find(host.StatusHistory().begin(), host.StatusHistory().end(), "Saving Quiescent String"),
              host.StatusHistory().end());
}

TEST_F(TransferTest, AMaintenanceDateOutsideTheRecordIsSkipped)
{
    // The send-date flag is set, but a 1999 date cannot be put in the record. The expected letters
    // therefore keep "U" for the clock and have no "L".
    site->SetMaintenanceDate(TSigDate{std::chrono::year(1999), std::chrono::May, std::chrono::day(1)});
    host.SetSendMaintenanceDate(true);
    host.SetSendClock(true);
    control.btnSaveSiteConfigClick();
    ASSERT_TRUE(RunTransfer());
    EXPECT_EQ(Commands(), "AB\\HPRYUTnp");
}

// ---- sections and their continuations -------------------------------------------------------------

struct TSectionCase {
    // Used by the test-name generator of the Pages instantiation; the spaces in it become
    // underscores.
    const char* Name;
    // The page index handed to SaveToPanel or LoadFromPanel, and also set as the active page.
    int Page;
    // Selects SaveToPanel instead of LoadFromPanel.
    bool Save;
    std::string Commands; // after the handshake's "A"
};

class SectionTransfer : public TransferTest, public ::testing::WithParamInterface<TSectionCase> {};

// Each case starts its page's transfer on a fresh fixture and compares every request letter after
// the first with the case's list.
TEST_P(SectionTransfer, RunsItsSectionAndItsContinuations)
{
    const TSectionCase c = GetParam();
    host.SetActivePageIndex(c.Page);
    // Choice 2 is the loop the summary cases load or save, and the point counts below are the same
    // for either loop.
    host.SetSummaryLoopChoice(2);
    host.RefreshControls();
    if (c.Save)
        control.SaveToPanel(c.Page);
    else
        control.LoadFromPanel(c.Page);
    ASSERT_TRUE(RunTransfer());
    EXPECT_EQ(outcome, TTransferOutcome::toCompleted);
    EXPECT_TRUE(host.Messages().empty()) << host.Messages().front().Text;
    // Commands(1) skips the first request, the handshake, which the cases leave out.
    EXPECT_EQ(Commands(1), c.Commands);
    EXPECT_FALSE(host.StatusVisible());
    EXPECT_EQ(control.DataType(), TDataType::dtNone);
}

// A new Apollo panel: 253 points a loop, one device name.
INSTANTIATE_TEST_SUITE_P(Pages, SectionTransfer,
                         ::testing::Values(
                             // Loads: a loop goes on with the names and ends there, also from the loop summary
                             // (the zones and the site settings are not the loop's); the zones go on with the site
                             // settings.
                             TSectionCase{"loop1", kPageLoop1, false, "\\V" + Repeat("I", 253) + "CC"},
                             TSectionCase{"loop2", kPageLoop2, false, "\\V" + Repeat("I", 253) + "CC"},
                             TSectionCase{"summary", kPageLoopSummary, false, "\\V" + Repeat("I", 253) + "CC"},
                             TSectionCase{"zones", kPageZoneConfig, false, "\\" + Repeat("EZ", 40) + "GKOQXSmo"},
                             TSectionCase{"groups", kPageGroupConfig, false, "\\" + Repeat("M", 41) + "GKOQXSmo"},
                             TSectionCase{"sets", kPageSetConfig, false, "\\" + Repeat("i", 42)},
                             TSectionCase{"site", kPageSiteConfig, false, "\\GKOQXSmo"},
                             TSectionCase{"ce", kPageCEConfig, false, "\\" + Repeat("s", 16)},
                             TSectionCase{"network", kPageNetworkConfig, false, "\\" + Repeat("]a", 8) + "ueg"},
                             // Saves: every save checks the link; a loop goes on with the names (from the summary also
                             // with the zones); groups end with phased, quiescent and day/night.
                             TSectionCase{"save loop1", kPageLoop1, true, "B\\VW" + Repeat("J", 253) + "DDD"},
                             TSectionCase{"save summary", kPageLoopSummary, true,
                                          "B\\VW" + Repeat("J", 253) + "DDD[" + Repeat("F[", 40) + "lTnp"},
                             TSectionCase{"save groups", kPageGroupConfig, true, "B\\" + Repeat("N", 40) + "Tnp"},
                             TSectionCase{"save sets", kPageSetConfig, true, "B\\" + Repeat("j", 41)},
                             TSectionCase{"save site", kPageSiteConfig, true, "B\\HPRYUTnp"},
                             TSectionCase{"save ce", kPageCEConfig, true, "B\\" + Repeat("t", 16)},
                             TSectionCase{"save network", kPageNetworkConfig, true, "B\\" + Repeat("^b", 8) + "fvh"}),
                         [](const ::testing::TestParamInfo<TSectionCase>& info) {
                             // gtest test names may hold only letters, digits and underscores, so
                             // each space in the case name becomes an underscore.
                             std::string name = info.param.Name;
                             for (char& ch : name)
                                 if (ch == ' ')
                                     ch = '_';
                             return name;
                         });

TEST_F(TransferTest, ASecondLoadSkipsTheHandshakeAndTheVersionRequest)
{
    // The first load opens the port and makes contact, sending the handshake and the version
    // request.
    control.btnLoadSiteConfigClick();
    ASSERT_TRUE(RunTransfer());
    // The number of requests so far, so Commands(first) below shows only the second transfer's
    // requests.
    const std::size_t first = panel->Requests().size();
    EXPECT_EQ(Commands(), "A\\GKOQXSmo");
    control.btnLoadCE_DataClick();
    // The first request goes out at once, within the button's handler.
    EXPECT_EQ(pair.B().BytesAvailable(), FrameRequest(1, ItemRequest('s', 1)).size());
    ASSERT_TRUE(RunTransfer());
    EXPECT_EQ(Commands(first), Repeat("s", 16));
    // The first new request is the framed rules request for item 1, with no handshake before it.
    EXPECT_EQ(panel->Requests()[first], FrameRequest(1, ItemRequest('s', 1)));
    EXPECT_EQ(outcome, TTransferOutcome::toCompleted);
}

TEST_F(TransferTest, ASaveAlwaysPassesTheLinkCheckAlsoOnAConnectedLink)
{
    control.btnLoadSiteConfigClick();
    ASSERT_TRUE(RunTransfer());
    // The request count after the load, so the check below sees only the save's requests.
    const std::size_t first = panel->Requests().size();
    control.btnSaveCE_DataClick();
    ASSERT_TRUE(RunTransfer());
    // The link is fitted: the version is read again, then the rules.
    EXPECT_EQ(Commands(first), "B\\" + Repeat("t", 16));
    EXPECT_TRUE(control.EELinkFitted());
}

// The panel's memory reports one loop, so the load asks only loop 1's 253 points and then the
// single name (two "C"s).
TEST_F(TransferTest, OneLoopPanelInLoadAllAndSaveAll)
{
    panel->Memory().SetNoOfLoops(1);
    control.btnLoadAllFromPanelClick();
    ASSERT_TRUE(RunTransfer());
    EXPECT_EQ(outcome, TTransferOutcome::toCompleted);
    EXPECT_EQ(site->NoOfLoops(), 1);
    EXPECT_EQ(Commands(), LoadAllCommands(253, 1, 1));

    // The start of the save's requests, after the load.
    const std::size_t first = panel->Requests().size();
    host.AddYesNoAnswer(true);
    // Clock off and no maintenance date, so the expected letters have neither "L" nor "U".
    host.SetSendClock(false);
    control.btnSaveAllToPanelClick();
    ASSERT_TRUE(RunTransfer());
    EXPECT_EQ(outcome, TTransferOutcome::toCompleted);
    // From loop 1 straight to the names, then the zones.
    EXPECT_EQ(Commands(first), SaveAllCommands(253, 1, host.DeviceNameCount(), false, false).substr(1));
}

TEST_F(TransferTest, LoadingLoopTwoFromAOneLoopPanelEndsAtTheFirstReply)
{
    // A one-loop panel asked for loop 2.
    panel->Memory().SetNoOfLoops(1);
    control.btnLoadLoop2Click();
    ASSERT_TRUE(RunTransfer());
    EXPECT_EQ(outcome, TTransferOutcome::toCompleted);
    // Exactly one point request goes out and the transfer completes on its reply.
    EXPECT_EQ(Commands(), "A\\VI");
    // The value the loaded point ends with in the document after that single reply.
    EXPECT_EQ(site->ZYLLoop2()->GetDevice(1)->DevType(), 254);
}

TEST_F(TransferTest, SavingLoopTwoToAOneLoopPanelEnds)
{
    // The same one-loop panel, this time for a save of loop 2.
    panel->Memory().SetNoOfLoops(1);
    control.btnSaveLoop2Click();
    ASSERT_TRUE(RunTransfer());
    // The save goes through the link check, the handshake and the version exchange ("B", "\",
    // "V"), sends "W", and then sends no point record.
    EXPECT_EQ(Commands(), "AB\\VW");
    EXPECT_EQ(control.DataType(), TDataType::dtNone);
}

// ---- the connection-time exchanges ----------------------------------------------------------------

TEST_F(TransferTest, ProtocolMismatchOnALoopSave)
{
    // The document says Hochiki while the fixture's panel uses its own protocol, so the version
    // reply shows a mismatch.
    site->SetSystemType(TSystemType::stHochikiLoop);
    control.btnSaveLoop1Click();
    ASSERT_TRUE(RunTransfer());
    EXPECT_EQ(outcome, TTransferOutcome::toFailed);
    EXPECT_EQ(host.Messages(),
              (std::vector<TMessage>{{TMessageKind::mkWarning, "The panel protocol does not match the tools"}}));
    // The save stops right after "V", before the loop-type record or any point is sent.
    EXPECT_EQ(Commands(), "AB\\V");
    EXPECT_FALSE(control.SaveLoopType());
    EXPECT_FALSE(host.StatusVisible());
}

TEST_F(TransferTest, ALoadTakesThePanelsProtocol)
{
    // A Hochiki panel replaces the fixture's panel while the document keeps its own protocol.
    UsePanel(std::make_unique<TVirtualPanel>(TSystemType::stHochikiLoop));
    control.btnLoadLoop1Click();
    ASSERT_TRUE(RunTransfer());
    EXPECT_EQ(site->SystemType(), TSystemType::stHochikiLoop);
    EXPECT_EQ(host.RefreshProtocolControlsCount(), 1);
    // A load takes the panel's protocol: the document now has 254 point requests a loop, one more
    // than the Apollo cases' 253.
    EXPECT_EQ(Commands(), "A\\V" + Repeat("I", 254) + "CC");
}

TEST_F(TransferTest, VANTPanelWithoutTheVANTProtocolOffered)
{
    // A VANT panel, and the host was not told the VANT protocol is available.
    UsePanel(std::make_unique<TVirtualPanel>(TSystemType::stVANTLoop));
    control.btnLoadLoop1Click();
    ASSERT_TRUE(RunTransfer());
    EXPECT_EQ(outcome, TTransferOutcome::toFailed);
    EXPECT_EQ(host.Messages(), (std::vector<TMessage>{{TMessageKind::mkWarning, "Panel Protocol unavailable"}}));
    // The document keeps the protocol it had, because a load that fails here does not take the
    // panel's protocol.
    EXPECT_EQ(site->SystemType(), TSystemType::stApolloLoop);
    EXPECT_EQ(Commands(), "A\\V");
}

TEST_F(TransferTest, LoopTypeFiveCancelsWithInvalidLoopType)
{
    // The panel replies with loop type 5 to the loop-type request.
    panel->Memory().SetLoopTypeReply(5);
    control.btnLoadAllFromPanelClick();
    ASSERT_TRUE(RunTransfer());
    EXPECT_EQ(host.Messages(), (std::vector<TMessage>{{TMessageKind::mkError, "Error: Invalid loop type"}}));
    EXPECT_TRUE(link.Cancel());
    // The load stops after the version request, and link.Cancel() stays set.
    EXPECT_EQ(Commands(), "A\\V");
    time.RunFor(20000); // nothing more: the link's tick does nothing while cancelled
    EXPECT_EQ(Commands(), "A\\V");
}

TEST_F(TransferTest, LinkNotFittedAbort)
{
    // The panel reports the programming link as not fitted, and the scripted answer to the
    // question is Abort.
    panel->Memory().SetLinkFitted(false);
    host.AddAbortRetryAnswer(TAbortRetry::arAbort);
    control.btnSaveCE_DataClick();
    ASSERT_TRUE(RunTransfer());
    EXPECT_EQ(outcome, TTransferOutcome::toCancelled);
    ASSERT_EQ(host.Questions().size(), 1u);
    EXPECT_EQ(host.Questions()[0].Text, "The NVM Program link is not fitted in the Fire panel. Please fit the link and "
                                        "select Retry. Press Abort to exit.");
    EXPECT_TRUE(link.Cancel());
    EXPECT_FALSE(control.EELinkFitted());
    time.RunFor(20000);
    // Only the handshake and one link check were sent; after Abort the 20 s of virtual time send
    // nothing more.
    EXPECT_EQ(Commands(), "AB");
}

namespace {

// A host whose user fits the programming link before answering Retry.
class FittingHost : public TModelTransferHost {
public:
    // Wraps the model host so the link can be fitted between the question being asked and
    // answered.
    FittingHost(TSiteFile& Site, TVirtualPanel& Panel) : TModelTransferHost(Site), fPanel(Panel) {}
    TAbortRetry AskAbortRetry(const std::string& Text) override
    {
        // The base call still records the question, so Questions() counts it.
        TModelTransferHost::AskAbortRetry(Text);
        // The panel holds the link as fitted before Retry reaches the control, so the next link
        // check passes.
        fPanel.Memory().SetLinkFitted(true);
        return TAbortRetry::arRetry;
    }

private:
    // A reference only; the panel must outlive this host.
    TVirtualPanel& fPanel;
};

} // namespace

TEST_F(TransferTest, LinkNotFittedRetryAfterFittingIt)
{
    panel->Memory().SetLinkFitted(false);
    // A second control on the same link uses the fitting host, so its question is answered by the
    // override above.
    FittingHost fitting(*site, *panel);
    TTransferControl other(link, fitting);
    other.btnSaveCE_DataClick();
    // Waits up to 600 s of virtual time for this control's transfer to end.
    ASSERT_TRUE(time.RunUntil([&] { return !other.Running(); }, 600000));
    EXPECT_EQ(fitting.Questions().size(), 1u);
    // "B" appears twice: the check that found no link, and the check after Retry that passes,
    // before the version and the 16 rules.
    EXPECT_EQ(Commands(), "ABB\\" + Repeat("t", 16));
    EXPECT_TRUE(other.EELinkFitted());
}

// ---- progress ------------------------------------------------------------------------------------

namespace {

// A host that keeps every position the progress bar is given.
class ProgressHost : public TModelTransferHost {
public:
    using TModelTransferHost::TModelTransferHost;
    // Every position in the order it was given, so the test can check it starts at 0 and never
    // drops.
    std::vector<int> Positions;
    void SetProgressPosition(int Position) override
    {
        // Calls the base so ProgressMax and the model's own state stay as they would without the
        // recording.
        TModelTransferHost::SetProgressPosition(Position);
        Positions.push_back(Position);
    }
};

} // namespace

// The bar runs once from 0 over the whole of every transfer, whatever sections it chains: it never
// goes back, and a chain of sections brings it near its end.
TEST_F(TransferTest, TheProgressBarRunsOnceOverEachWholeTransfer)
{
    // One transfer to start: Page -1 means load all or save all, and Chain marks those expected to
    // reach 90 % of the scale.
    struct TAction {
        const char* Name;
        int Page; // -1: everything
        bool Save;
        bool Chain;
    };
    // Actions without Chain are only checked for starting at 0 and never going back.
    const TAction actions[] = {
        {"load all", -1, false, true},
        {"save all", -1, true, true},
        {"summary load", kPageLoopSummary, false, true},
        {"summary save", kPageLoopSummary, true, true},
        {"loop 1 load", kPageLoop1, false, true},
        {"loop 2 save", kPageLoop2, true, false},
        {"zones load", kPageZoneConfig, false, true},
        {"zones save", kPageZoneConfig, true, true},
        {"groups load", kPageGroupConfig, false, true},
        {"sets save", kPageSetConfig, true, false},
        {"site load", kPageSiteConfig, false, false},
        {"network save", kPageNetworkConfig, true, false},
        {"rules load", kPageCEConfig, false, false},
    };
    // Runs every action against a one-loop and a two-loop panel memory.
    for (const int loops : {1, 2}) {
        // A fresh two-loop panel site for each loop count; the memory's loop count is then set to
        // the loop count of this pass.
        UsePanelSite(NewPanelSite(TSystemType::stApolloLoop, 2));
        panel->Memory().SetNoOfLoops(loops);
        for (const TAction& a : actions) {
            SCOPED_TRACE(std::string(a.Name) + ", panel of " + std::to_string(loops) + " loops");
            // A fresh recording host and control for each action, so positions from one action
            // never mix with another's.
            ProgressHost recording(*site);
            recording.SetSummaryLoopChoice(1);
            // Load all and save all do not depend on the page, so -1 is mapped to the site page.
            recording.SetActivePageIndex(a.Page < 0 ? kPageSiteConfig : a.Page);
            // Answers the save-everything confirmation; actions that ask nothing leave it unused.
            recording.AddYesNoAnswer(true);
            TTransferControl other(link, recording);
            if (a.Page < 0 && a.Save)
                other.btnSaveAllToPanelClick();
            else if (a.Page < 0)
                other.btnLoadAllFromPanelClick();
            else if (a.Save)
                other.SaveToPanel(a.Page);
            else
                other.LoadFromPanel(a.Page);
            // Up to an hour of virtual time, enough for a whole load or save of two loops.
            ASSERT_TRUE(time.RunUntil([&] { return !other.Running(); }, 3600000));
            EXPECT_TRUE(recording.Messages().empty()) << recording.Messages().front().Text;
            // The bar's maximum is the fixed scale, not a count of records.
            EXPECT_EQ(recording.ProgressMax(), TTransferProgress::kScale);
            ASSERT_FALSE(recording.Positions.empty());
            EXPECT_EQ(recording.Positions.front(), 0);
            // is_sorted also accepts equal neighbours, so a position may repeat but never fall.
            EXPECT_TRUE(std::is_sorted(recording.Positions.begin(), recording.Positions.end()));
            if (a.Chain) {
                // A chain of sections must have reached 90 % of the scale by its last position;
                // for example, with a scale of 1000 that is 900.
                EXPECT_GE(recording.Positions.back(), TTransferProgress::kScale * 9 / 10);
            }
        }
    }
}

// ---- retries and failures -------------------------------------------------------------------------

TEST_F(TransferTest, TenResendsOfOneRecordAreAllowed)
{
    // As the expected letters show, the number counts requests of that letter: the first ten "E"
    // requests get no reply and the eleventh is answered.
    TPanelFaultPlan plan;
    for (int k = 1; k <= 10; ++k)
        plan.Scripted.push_back({'E', k, TPanelFault::pfNoReply});
    panel->SetFaultPlan(plan);
    control.btnLoadZoneConfigClick();
    ASSERT_TRUE(RunTransfer());
    EXPECT_EQ(outcome, TTransferOutcome::toCompleted);
    EXPECT_TRUE(host.Messages().empty());
    // Zone 1's "E" goes out 11 times, its original and ten resends, and the load then carries on
    // normally.
    EXPECT_EQ(Commands(), "A\\" + Repeat("E", 11) + "Z" + Repeat("EZ", 39) + "GKOQXSmo");
}

TEST_F(TransferTest, TheEleventhFailureEndsWithCannotCommunicate)
{
    TPanelFaultPlan plan;
    for (int k = 1; k <= 11; ++k)
        plan.Scripted.push_back({'I', 5 + k, k % 2 ? TPanelFault::pfNoReply : TPanelFault::pfBadChecksum});
    panel->SetFaultPlan(plan);
    control.btnLoadLoop1Click();
    ASSERT_TRUE(RunTransfer());
    EXPECT_EQ(outcome, TTransferOutcome::toFailed);
    EXPECT_EQ(host.Messages(), (std::vector<TMessage>{{TMessageKind::mkError, "Error: cannot communicate with KRN"}}));
    // Five good point requests and 11 attempts at the sixth, 16 in all, then the transfer gives
    // up.
    EXPECT_EQ(Commands(), "A\\V" + Repeat("I", 16));
    const std::vector<std::string> points = Records('I');
    for (std::size_t k = 5; k < points.size(); ++k)
        EXPECT_EQ(points[k], points[5]) << k; // the same record each time
    // The failure closes the link and clears its protocol.
    EXPECT_FALSE(link.IsOpen());
    EXPECT_EQ(link.ProtocolType(), TPanelProtocol::ppNone);
    // The retry count is back to 0 for the next transfer.
    EXPECT_EQ(control.DataRetry(), 0);
    EXPECT_GE(host.RefreshAllPagesCount(), 1);
}

TEST_F(TransferTest, ANakDuringALoadIsIgnoredAndSilenceResendsTheRequest)
{
    TPanelFaultPlan plan;
    // The first "G" request is answered with a NAK.
    plan.Scripted.push_back({'G', 1, TPanelFault::pfNak});
    panel->SetFaultPlan(plan);
    control.btnLoadSiteConfigClick();
    ASSERT_TRUE(RunUntilRequests(2)); // "A", "\"
    ASSERT_TRUE(RunUntilRequests(1)); // "G", refused
    // The virtual time of the refused request, from which the resend delay is measured.
    const std::uint64_t refused = time.NowMs();
    ASSERT_TRUE(RunUntilRequests(1)); // "G" again, after the input time-out
    // The refused load request is resent only after the 4 s input time-out, not at once; the upper
    // bound allows 50 ms for ticks.
    EXPECT_GE(time.NowMs() - refused, 4000u);
    EXPECT_LT(time.NowMs() - refused, 4050u);
    ASSERT_TRUE(RunTransfer());
    EXPECT_EQ(Commands(), "A\\GGKOQXSmo");
    EXPECT_EQ(outcome, TTransferOutcome::toCompleted);
}

TEST_F(TransferTest, ANakDuringASaveResendsAtOnce)
{
    TPanelFaultPlan plan;
    // The third "t" record is refused once with a NAK.
    plan.Scripted.push_back({'t', 3, TPanelFault::pfNak});
    panel->SetFaultPlan(plan);
    control.btnSaveCE_DataClick();
    ASSERT_TRUE(RunTransfer());
    // One extra "t", 17 in all, because the refused record is sent again.
    EXPECT_EQ(Commands(), "AB\\" + Repeat("t", 17));
    const std::vector<std::string> rules = Records('t');
    // The resend repeats the third record instead of moving on.
    EXPECT_EQ(rules[2], rules[3]);
    // The whole save took under a second of virtual time, so the NAK's resend waited for no
    // time-out.
    EXPECT_LT(time.NowMs(), 1000u);
}

TEST_F(TransferTest, CancelDuringALoad)
{
    control.btnLoadZoneConfigClick();
    // Ten requests into the zone load.
    ASSERT_TRUE(RunUntilRequests(10));
    // Yes to the cancel confirmation.
    host.AddYesNoAnswer(true);
    control.CancelClick();
    // The outcome is already set when CancelClick returns, before any more time runs.
    EXPECT_EQ(outcome, TTransferOutcome::toCancelled);
    EXPECT_EQ(host.Questions().back(),
              (TMessage{TMessageKind::mkConfirmation, " Are you sure that you want to cancel the current operation?"}));
    EXPECT_EQ(host.Messages(),
              (std::vector<TMessage>{{TMessageKind::mkWarning, "The current function has been aborted by the user."}}));
    EXPECT_FALSE(host.StatusVisible());
    const std::size_t sent = panel->Requests().size();
    // 30 s of virtual time, past any time-out or reply still in progress.
    time.RunFor(30000);
    EXPECT_EQ(panel->Requests().size(), sent); // the reply under way only closes the status window
    EXPECT_EQ(control.DataType(), TDataType::dtNone);
    // The end was reported only once.
    EXPECT_EQ(ends, 1);

    // The next transfer clears the cancel.
    control.btnLoadCE_DataClick();
    ASSERT_TRUE(RunTransfer());
    EXPECT_EQ(outcome, TTransferOutcome::toCompleted);
    EXPECT_FALSE(link.Cancel());
}

// A host whose yes/no questions run the test's function while they are open, as a modal question runs
// the event loop (here: virtual time).
class TQuestionHost : public TModelTransferHost {
public:
    using TModelTransferHost::TModelTransferHost;
    // Runs once, in place of the scripted answer, and is cleared before it runs, so a question
    // asked from inside it gets the scripted answer instead of running it again.
    std::function<bool()> WhileAsked;
    bool AskYesNo(TMessageKind Kind, const std::string& Text) override
    {
        // Called first so the question is always recorded and the scripted answer used up, even
        // when WhileAsked decides the answer.
        const bool scripted = TModelTransferHost::AskYesNo(Kind, Text);
        if (!WhileAsked)
            return scripted;
        const auto run = WhileAsked;
        WhileAsked = nullptr;
        return run();
    }
};

// The same fixture with TQuestionHost as its host, so a test can act while the cancel question is
// open.
class CancelQuestion : public TransferFixtureOf<TQuestionHost> {};

// While the question is open the transfer stands still: no reply is read, no request sent or re-sent,
// however long it is open, and a second Cancel asks nothing. No goes on where it stood (the load is the
// one an uninterrupted load sends); Yes ends it, and nothing more is sent.
TEST_F(CancelQuestion, PausesTheTransferNoGoesOnYesEnds)
{
    // Load all, so there is a long transfer to pause.
    control.btnLoadAllFromPanelClick();
    ASSERT_TRUE(RunUntilRequests(40));
    std::size_t before = 0;
    std::size_t during = 0;
    // Runs while the cancel question is open: 60 s of virtual time pass, a second Cancel is
    // pressed, and the answer is No.
    host.WhileAsked = [&] {
        before = panel->Requests().size();
        time.RunFor(60000);
        control.CancelClick();
        during = panel->Requests().size();
        return false;
    };
    control.CancelClick();
    // No request was sent while the question was open, despite the 60 s and the second Cancel.
    EXPECT_EQ(during, before);
    // The second Cancel asked no second question.
    EXPECT_EQ(host.Questions().size(), 1u);
    EXPECT_TRUE(control.Running());
    ASSERT_TRUE(RunTransfer());
    EXPECT_EQ(outcome, TTransferOutcome::toCompleted);
    EXPECT_TRUE(host.Messages().empty()) << host.Messages().front().Text;
    // After No, the load goes on where it stood and sends exactly the requests of an uninterrupted
    // load of 253 points a loop with one name.
    EXPECT_EQ(Commands(), LoadAllCommands(253, 2, 1)) << "nothing was asked twice";

    control.btnLoadZoneConfigClick();
    ASSERT_TRUE(RunUntilRequests(10));
    // This time the answer is Yes, after the same 60 s wait.
    host.WhileAsked = [&] {
        before = panel->Requests().size();
        time.RunFor(60000);
        during = panel->Requests().size();
        return true;
    };
    control.CancelClick();
    EXPECT_EQ(during, before);
    EXPECT_EQ(outcome, TTransferOutcome::toCancelled);
    time.RunFor(30000);
    // No request after Yes, even with 30 s more.
    EXPECT_EQ(panel->Requests().size(), before);
    EXPECT_EQ(host.Messages(),
              (std::vector<TMessage>{{TMessageKind::mkWarning, "The current function has been aborted by the user."}}));
}

// A transfer that comes to its end while its question is open (the line is lost) ends once the question
// has been answered, whatever the answer, and is not aborted a second time.
TEST_F(CancelQuestion, ATransferThatEndsWhileTheQuestionIsOpenEndsAfterTheAnswer)
{
    // Once with No and once with Yes; each pass resets the records and the end count, so both
    // passes start alike.
    for (const bool yes : {false, true}) {
        host.ClearRecords();
        ends = 0;
        control.btnLoadZoneConfigClick();
        ASSERT_TRUE(RunUntilRequests(10));
        int endsWhileOpen = -1;
        host.WhileAsked = [&] {
            // The line is lost while the question is open; the control must not end the transfer
            // until the question has been answered.
            link.ComPort1().ReportLineLost();
            time.RunFor(1000);
            // The end count while the question is still open, expected to be 0.
            endsWhileOpen = ends;
            return yes;
        };
        control.CancelClick();
        EXPECT_EQ(endsWhileOpen, 0) << yes;
        EXPECT_EQ(ends, 1) << yes;
        EXPECT_EQ(outcome, TTransferOutcome::toFailed) << yes;
        // Exactly one message, an error, whatever the answer: the user's Yes does not add the
        // "aborted by the user" warning.
        ASSERT_EQ(host.Messages().size(), 1u) << yes;
        EXPECT_EQ(host.Messages()[0].Kind, TMessageKind::mkError) << yes;
        EXPECT_FALSE(control.Running());
        // The control is neither running nor in use after either answer.
        EXPECT_FALSE(control.InUse());
    }
}

// A panel that answers the handshake (addressed to every panel) but not as the panel number asked: the
// first record meets silence twice while the handshake sent in between is answered, and the transfer
// says so within seconds instead of ten silent attempts and "Error: cannot communicate with KRN". Also
// when contact was made earlier with another panel number.
TEST_F(TransferTest, APanelThatAnswersButNotAsThePanelNumberAsked)
{
    // First on a new contact, then after a completed transfer to panel number 1.
    for (const bool connected : {false, true}) {
        SCOPED_TRACE(connected ? "on a link connected before" : "on a new contact");
        UsePanel(std::make_unique<TVirtualPanel>(TSystemType::stApolloLoop));
        // Each pass starts with the port closed.
        link.CloseComms();
        host.ClearRecords();
        if (connected) {
            // Contact is made first as panel 1, so the link already has a handshake when panel 3
            // is asked.
            host.SetPanelNumber(1);
            control.btnLoadCE_DataClick();
            ASSERT_TRUE(RunTransfer());
            ASSERT_EQ(outcome, TTransferOutcome::toCompleted);
            ASSERT_TRUE(link.HandshakeReceived());
        }
        // Panel number 3, which this virtual panel does not answer as.
        host.SetPanelNumber(3);
        // Clears the panel's log so Commands() holds only the failing transfer's requests.
        panel->ClearLog();
        const std::uint64_t start = time.NowMs();
        control.btnLoadZoneConfigClick();
        ASSERT_TRUE(RunTransfer());
        EXPECT_EQ(outcome, TTransferOutcome::toFailed);
        EXPECT_EQ(host.Messages(), (std::vector<TMessage>{{TMessageKind::mkError, WrongPanelText(3, "panel")}}));
        EXPECT_EQ(WrongPanelText(3, "panel"), "A panel answers on panel, but not as panel 3. Please check the panel "
                                              "number: it must be the number the panel is set to.");
        // The wrong-number error comes within 10 s of virtual time instead of after ten silent
        // attempts.
        EXPECT_LT(time.NowMs() - start, 10000u);
        // Only the handshakes reach this panel: two when contact was made earlier, three on a new
        // contact.
        EXPECT_EQ(Commands(), connected ? "AA" : "AAA"); // the records to panel 3 are not this panel's
        EXPECT_FALSE(link.IsOpen());
        EXPECT_FALSE(host.StatusVisible());
    }
}

// A panel that falls silent after the handshake: not even the handshake sent again is answered, so the
// panel number is not blamed and the record's attempts go on to "Error: cannot communicate with KRN".
TEST_F(TransferTest, ALineThatFallsSilentAfterTheHandshakeIsNoWrongPanelNumber)
{
    TPanelFaultPlan plan;
    // The first "\" request, the one after the handshake, gets no reply.
    plan.Scripted.push_back({'\\', 1, TPanelFault::pfNoReply});
    panel->SetFaultPlan(plan);
    control.btnLoadCE_DataClick();
    ASSERT_TRUE(RunUntilRequests(1)); // the handshake
    // From here the panel ignores every handshake and answers nothing, so neither the record nor
    // any new handshake gets an answer.
    panel->SetIgnoredHandshakes(1000);
    plan.NoReplyPercent = 100;
    panel->SetFaultPlan(plan);
    ASSERT_TRUE(RunTransfer());
    EXPECT_EQ(outcome, TTransferOutcome::toFailed);
    EXPECT_EQ(host.Messages(), (std::vector<TMessage>{{TMessageKind::mkError, "Error: cannot communicate with KRN"}}));
}

TEST_F(TransferTest, NoAnswerToTheHandshakeOnAnyVariant)
{
    // The panel ignores 1000 handshakes, more than the transfer ever sends.
    panel->SetIgnoredHandshakes(1000);
    control.btnLoadSiteConfigClick();
    ASSERT_TRUE(RunTransfer());
    EXPECT_EQ(outcome, TTransferOutcome::toFailed);
    EXPECT_EQ(host.Messages(), (std::vector<TMessage>{{TMessageKind::mkError,
                                                       "An error occurred opening the connection to the KRN. Please "
                                                       "check that the panel is connected to panel, that panel is "
                                                       "the correct port, and that nothing else is using panel."}}));
    // The failure to connect beeps once, along with the message.
    EXPECT_EQ(host.Beeps(), 1);
    EXPECT_FALSE(link.IsOpen());
    EXPECT_FALSE(host.StatusVisible());
}

TEST_F(TransferTest, APortThatCannotBeOpened)
{
    // The port accepts only the name "another", so opening it under the host's port name fails.
    pair.A().SetAcceptedName("another");
    control.btnLoadSiteConfigClick();
    // The failure happens inside the button's handler: no virtual time runs and the control is not
    // running.
    EXPECT_FALSE(control.Running());
    EXPECT_EQ(outcome, TTransferOutcome::toFailed);
    EXPECT_EQ(host.Messages(), (std::vector<TMessage>{{TMessageKind::mkError, "Cannot open serial port"}}));
    // The link records the fault.
    EXPECT_TRUE(link.CommsFault());
    EXPECT_EQ(control.DataType(), TDataType::dtNone);
}

// ---- a lost serial line ----------------------------------------------------------------------------

TEST_F(TransferTest, ALineLostDuringASaveEndsItAtOnceWithOneMessageAndTheNextTransferReopensThePort)
{
    control.btnSaveCE_DataClick();
    ASSERT_TRUE(RunUntilRequests(6)); // "A", "B", "\", rules 1 to 3
    // The adapter is gone after the sixth request, with the no-device reason.
    pair.A().MakeUnavailable({TSerialFault::sfNoDevice, ""});
    const std::uint64_t lostAt = time.NowMs();
    ASSERT_TRUE(RunTransfer());
    // The save ends within a second of the loss, not after a reply time-out.
    EXPECT_LT(time.NowMs() - lostAt, 1000u);
    EXPECT_EQ(outcome, TTransferOutcome::toFailed);
    EXPECT_EQ(host.Messages(), (std::vector<TMessage>{{TMessageKind::mkError,
                                                       "The serial port panel was lost: the device was removed."}}));
    EXPECT_FALSE(host.StatusVisible());
    EXPECT_EQ(control.DataType(), TDataType::dtNone);
    EXPECT_FALSE(link.IsOpen());
    EXPECT_FALSE(toolTimer->Active()); // nothing polls the dead line
    // The request count at the failure, to show that nothing more is sent.
    const std::size_t sent = panel->Requests().size();
    // Two minutes more bring no second message and no second end.
    time.RunFor(120000);
    EXPECT_EQ(host.Messages().size(), 1u);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(panel->Requests().size(), sent);

    // While the adapter is away a transfer cannot open the port, and says why.
    control.btnSaveCE_DataClick();
    // The failed open reports both the open error and the port's own reason, joined by a newline.
    EXPECT_EQ(host.Messages().back(),
              (TMessage{TMessageKind::mkError, "Cannot open serial port\nThe serial port panel cannot be opened: "
                                               "there is no such device."}));
    // A transfer that cannot open the port still counts as one end.
    EXPECT_EQ(ends, 2);

    // Plugged in again: the next transfer opens the port, makes contact afresh and completes.
    pair.A().MakeAvailable();
    host.ClearRecords();
    control.btnSaveCE_DataClick();
    ASSERT_TRUE(RunTransfer());
    EXPECT_EQ(outcome, TTransferOutcome::toCompleted);
    EXPECT_TRUE(host.Messages().empty());
    // The handshake is sent again because the lost line ended the contact.
    EXPECT_EQ(Commands(sent), "AB\\" + Repeat("t", 16));
}

TEST_F(TransferTest, ALineLostDuringALoadKeepsWhatWasLoaded)
{
    auto panelSite = NewRoot<TSiteFile>();
    panelSite->New();
    // Every panel zone gets a distinct name, so any zone loaded from the panel shows it.
    for (int z = 1; z <= kLastPanelZone; ++z)
        panelSite->ZoneList()->GetZone(z)->SetName("Panel zone " + IntToStr(z));
    UsePanelSite(std::move(panelSite));
    // Zone 20's name before the load; the load never gets that far.
    const std::string untouched = site->ZoneList()->GetZone(20)->Name();
    control.btnLoadZoneConfigClick();
    ASSERT_TRUE(RunUntilRequests(2 + 2 * 5)); // "A", "\", the name and settings of zones 1 to 5
    // Hung-up is the reason here, and the message names it.
    pair.A().MakeUnavailable({TSerialFault::sfHungUp, ""});
    ASSERT_TRUE(RunTransfer());
    EXPECT_EQ(outcome, TTransferOutcome::toFailed);
    EXPECT_EQ(host.Messages(), (std::vector<TMessage>{
                                   {TMessageKind::mkError, "The serial port panel was lost: the line was hung up."}}));
    // Zones 1 to 5, answered before the loss, keep the names loaded from the panel.
    for (int z = 1; z <= 5; ++z)
        EXPECT_EQ(site->ZoneList()->GetZone(z)->Name(), "Panel zone " + IntToStr(z));
    EXPECT_EQ(site->ZoneList()->GetZone(20)->Name(), untouched);
}

TEST_F(TransferTest, ALineLostBetweenTransfersOnlyEndsTheContact)
{
    control.btnLoadSiteConfigClick();
    ASSERT_TRUE(RunTransfer());
    const std::size_t first = panel->Requests().size();
    // The adapter goes away with no transfer running.
    pair.A().MakeUnavailable({TSerialFault::sfNoDevice, ""});
    time.RunFor(60000);
    EXPECT_FALSE(link.IsOpen());
    EXPECT_FALSE(link.HandshakeReceived());
    // A loss between transfers ends the contact but shows no message and adds no end.
    EXPECT_TRUE(host.Messages().empty());
    EXPECT_EQ(ends, 1);

    pair.A().MakeAvailable();
    control.btnLoadCE_DataClick();
    ASSERT_TRUE(RunTransfer());
    EXPECT_EQ(outcome, TTransferOutcome::toCompleted);
    // The next load starts with a handshake, since the contact was ended.
    EXPECT_EQ(Commands(first), "A\\" + Repeat("s", 16));
}

// ---- preconditions --------------------------------------------------------------------------------

TEST_F(TransferTest, DelayCheckStopsAZoneSaveAndTheSaveAllWithOneMessagePerZone)
{
    // Zones 4 and 35 get the same night investigation dependency and sounder delay, so the check
    // fails for each of them.
    for (const int z : {4, 35}) {
        site->ZoneList()->GetZone(z)->SetDependancy(kNightDependancyKind, kDependancyInvestigation);
        site->ZoneList()->GetZone(z)->SetSounderDelay(210);
    }
    // Both investigation periods are set, for the output delay check against the limit below.
    site->SetInvestigationPeriod(300);
    site->SetInvestigationPeriod1(180);
    host.SetMax_OutputDelay(600);
    // One error per failing zone, each with the same text.
    const std::vector<TMessage> twice(2, TMessage{TMessageKind::mkError, kOutputDelayLimitError});

    // The zone save is refused before it starts, with both messages.
    control.SaveToPanel(kPageZoneConfig);
    EXPECT_FALSE(control.Running());
    EXPECT_EQ(host.Messages(), twice);

    host.ClearRecords();
    // Yes to the save-everything confirmation, so the refusal below comes from the delay check.
    host.AddYesNoAnswer(true);
    control.btnSaveAllToPanelClick();
    EXPECT_FALSE(control.Running());
    EXPECT_EQ(host.Messages(), twice);
    // Neither save sent anything, not even the handshake.
    EXPECT_TRUE(panel->Requests().empty());

    host.ClearRecords();
    // With the limit raised to 700 the same zone save starts.
    host.SetMax_OutputDelay(700);
    control.SaveToPanel(kPageZoneConfig);
    EXPECT_TRUE(control.Running());
}

// The save of everything and each section's save check the records they would send before the port
// opens: a value beyond the rules stops them with its list, and the panel hears nothing.
TEST_F(TransferTest, AValueBeyondTheRulesStopsEverySaveThatWouldSendItBeforeThePortOpens)
{
    // A name of 120 characters against a limit of 14.
    site->ZoneList()->GetZone(3)->SetName(std::string(120, 'x'));
    // A time whose hour and minute are both out of range.
    site->SetNightEnd("77:88");
    // One message lists both faults, after the refusal text.
    const std::vector<TMessage> both{
        {TMessageKind::mkError, std::string(kSaveRefusedText) +
                                    "\nZone 3 name: 120 characters, at most 14"
                                    "\nOccupied (Day) begins at: 77:88 is no time of day, allowed hours 00 "
                                    "to 23, minutes 00 to 59"}};
    host.AddYesNoAnswer(true);
    control.btnSaveAllToPanelClick();
    EXPECT_FALSE(control.Running());
    EXPECT_EQ(host.Messages(), both);
    // The refusal comes before the confirmation, so the user is not asked first.
    EXPECT_TRUE(host.Questions().empty()); // nothing is asked that cannot be done

    host.ClearRecords();
    control.SaveToPanel(kPageZoneConfig); // the zones and their phased, normal string and day/night records
    EXPECT_FALSE(control.Running());
    EXPECT_EQ(host.Messages(), both);

    host.ClearRecords();
    // The output sets save sends no zone name or timer record and no site or "p" record, so
    // neither fault stops it.
    control.SaveToPanel(kPageSetConfig); // sends neither
    EXPECT_TRUE(control.Running());
    ASSERT_TRUE(RunTransfer());
    EXPECT_EQ(outcome, TTransferOutcome::toCompleted);
    // find_first_of checks that none of the letters F, [, H or p appears among the requests.
    EXPECT_EQ(Commands().find_first_of("F[Hp"), std::string::npos) << Commands();
}

TEST_F(TransferTest, ARefusedSaveSendsNoRecordAtAll)
{
    // Rule 3's action is set to 55, a value the rules check refuses.
    site->C_ETable()->GetC_ETable(3)->SetC_EArray(kCEAction, 55);
    control.btnSaveCE_DataClick();
    EXPECT_FALSE(control.Running());
    time.RunFor(20000);
    EXPECT_TRUE(panel->Requests().empty()); // not even the handshake: the port never opened
    // Exactly one message, the refusal.
    EXPECT_EQ(host.Messages().size(), 1u);
}

// A record the panel refuses is named, and a save of everything that stops there says what the panel
// now holds.
TEST_F(TransferTest, ASaveOfEverythingThatStopsPartWaySaysWhatWasAndWasNotWritten)
{
    // A one-loop populated document, so the save-everything message names loop 2 as written as
    // well.
    UseDocument(*NewPanelSite(TSystemType::stApolloLoop, 1));
    TPanelFaultPlan plan;
    for (int k = 0; k <= 10; ++k)
        plan.Scripted.push_back({'N', 5 + k, TPanelFault::pfNak});
    panel->SetFaultPlan(plan);
    host.AddYesNoAnswer(true);
    control.btnSaveAllToPanelClick();
    ASSERT_TRUE(RunTransfer());
    EXPECT_EQ(outcome, TTransferOutcome::toFailed);
    EXPECT_EQ(
        host.Messages(),
        (std::vector<TMessage>{
            {TMessageKind::mkError,
             "Error: the panel refused the sounder groups of zone 5.\n"
             "Loop 1, loop 2, the device names and the zones were written, the sounder groups in part (stopped at "
             "the sounder groups of zone 5); the output sets, the site settings, the network and the cause "
             "and effect rules were not: the panel holds a mix of old and new settings. Save everything "
             "again."}}));
}

TEST_F(TransferTest, ARecordWithoutAnswerIsNamedAfterTheLineMessage)
{
    // The 2nd to the 12th "t" records get no reply, so the second rule is never answered.
    TPanelFaultPlan plan;
    for (int k = 0; k <= 10; ++k)
        plan.Scripted.push_back({'t', 2 + k, TPanelFault::pfNoReply});
    panel->SetFaultPlan(plan);
    control.btnSaveCE_DataClick();
    ASSERT_TRUE(RunTransfer());
    // The line error, followed by the record that went unanswered.
    EXPECT_EQ(host.Messages(),
              (std::vector<TMessage>{{TMessageKind::mkError, "Error: cannot communicate with KRN\nThe panel did not "
                                                             "answer cause and effect event 2."}}));
}

TEST_F(TransferTest, SaveAllNeedsYesAndAcceptableCodes)
{
    // No Yes answer was scripted, so the host answers No and nothing starts.
    control.btnSaveAllToPanelClick(); // the default answer is No
    EXPECT_FALSE(control.Running());
    // Codes not acceptable: save all, load all, and the site load and save are refused.
    control.SetCodeOK(false);
    host.AddYesNoAnswer(true);
    control.btnSaveAllToPanelClick();
    EXPECT_FALSE(control.Running());
    control.btnLoadAllFromPanelClick();
    control.LoadFromPanel(kPageSiteConfig);
    control.SaveToPanel(kPageSiteConfig);
    // Checked once after the three calls, none of which started, since no time ran between them.
    EXPECT_FALSE(control.Running());
    control.LoadFromPanel(kPageZoneConfig); // other sections do not ask for the codes
    // The zone load starts although the codes are not acceptable.
    EXPECT_TRUE(control.Running());
}

// ---- event history, live log and panel texts ------------------------------------------------------

TEST_F(TransferTest, ThreeEventsLoadedWithClearingSendFourRequests)
{
    // Three events in the panel's history.
    panel->Memory().SetEventHistory({"FIRE Zone 1", "FAULT Loop 2", "RESET"});
    host.SetActivePageIndex(kPageViewEventLog);
    // Showing the event log page puts the link in plain-text mode for the live output.
    control.ShowEventLogPage();
    EXPECT_TRUE(link.IsASCIIOnly());
    host.AddYesNoAnswer(true);
    // The clearing question comes first; Yes sets the clearing mode and leaves plain-text mode for
    // the transfer.
    control.btnLoadFromPanelClick();
    EXPECT_EQ(host.Questions().back(),
              (TMessage{TMessageKind::mkWarning, "Do you want to clear the events as we go?"}));
    EXPECT_EQ(control.Event_Clear(), kEventClearYes);
    EXPECT_FALSE(link.IsASCIIOnly());
    ASSERT_TRUE(RunTransfer());
    EXPECT_EQ(outcome, TTransferOutcome::toCompleted);
    const std::size_t first = 2; // "A", "\"
    EXPECT_EQ(Commands().substr(0, first), "A\\");
    const std::vector<std::string> requests = Records('q');
    // Four requests for three events, all the same bytes, since each read clears the event read
    // before it.
    ASSERT_EQ(requests.size(), 4u);
    for (const std::string& r : requests)
        EXPECT_EQ(Hex(r), "71 03 00 00 01");
    EXPECT_EQ(Commands(first), "qqqq");
    EXPECT_EQ(host.EventLogLines(), (std::vector<std::string>{"FIRE Zone 1", "FAULT Loop 2", "RESET"}));
    // The panel's history is empty after a load with clearing.
    EXPECT_TRUE(panel->Memory().EventHistory().empty());
    EXPECT_TRUE(link.IsASCIIOnly()); // back to plain text
    // The last status line counts the fourth request.
    EXPECT_EQ(host.StatusHistory().back(), "Loading event #4");

    panel->Memory().SetEventHistory({"one", "two"});
    host.ClearEventLog();
    // No to clearing.
    host.AddYesNoAnswer(false);
    control.btnLoadFromPanelClick();
    ASSERT_TRUE(RunTransfer());
    const std::vector<std::string> kept = Records('q');
    // Records spans the whole log, so the four earlier requests come first and this load's three
    // follow from index 4.
    ASSERT_EQ(kept.size(), 7u);
    EXPECT_EQ(Hex(kept[4]), "71 03 00 00 00");
    EXPECT_EQ(Hex(kept[5]), "71 03 02 00 00");
    EXPECT_EQ(Hex(kept[6]), "71 03 03 00 00");
    // Without clearing the history is not emptied, and the log shows both events.
    EXPECT_EQ(host.EventLogLines(), (std::vector<std::string>{"one", "two"}));
}

TEST_F(TransferTest, LiveEventLinesReachTheLogOnlyOnItsPageAndWithoutATransfer)
{
    control.ShowEventLogPage();
    host.SetActivePageIndex(kPageViewEventLog);
    // One live line ending in a carriage return, with no transfer running.
    pair.B().Send("12:00 FIRE\r");
    time.RunFor(100);
    // Each line arrives raw and in printable form, each without its last character.
    EXPECT_EQ(host.EventLogLines(), (std::vector<std::string>{"12:00 FIRE", "12:00 FIRE<CR"}));

    host.SetActivePageIndex(kPageSiteConfig);
    // On another page the live line is not added.
    pair.B().Send("12:01 FAULT\r");
    time.RunFor(100);
    EXPECT_EQ(host.EventLogLines().size(), 2u);
}

// "Load data from the Fire Panel" pressed while the event log page is shown: the transfer runs as on any
// other page, and the page's live output comes back afterwards.
TEST_F(TransferTest, ATransferStartedOnTheEventLogPageRunsAndTheLiveOutputComesBack)
{
    host.SetActivePageIndex(kPageViewEventLog);
    control.ShowEventLogPage();
    ASSERT_TRUE(link.IsASCIIOnly());
    control.btnLoadAllFromPanelClick();
    // A 600 s limit of virtual time for the load of everything.
    ASSERT_TRUE(RunTransfer(600000));
    EXPECT_EQ(outcome, TTransferOutcome::toCompleted);
    EXPECT_EQ(Commands(), LoadAllCommands(253, 2, 1));
    // After the transfer the link is back in plain-text mode.
    EXPECT_TRUE(link.IsASCIIOnly());
    pair.B().Send("12:00 FIRE\r");
    time.RunFor(100);
    // Live output reaches the log again.
    EXPECT_EQ(host.EventLogLines().front(), "12:00 FIRE");
}

// A loop load brings that loop's devices and their names, nothing else: the other loop keeps its names
// (its devices point into the document's name list, not the panel's), and from the loop summary the zones
// and site settings stay as they are.
TEST_F(TransferTest, ALoopLoadChangesNothingTheLoopDoesNotOwn)
{
    auto panelSite = NewRoot<TSiteFile>();
    panelSite->New();
    // The panel's loop 1 has one named point, at point 3.
    panelSite->ZYLLoop1()->GetDevice(3)->SetDevType(1);
    panelSite->ZYLLoop1()->GetDevice(3)->SetName("Panel east");
    UsePanelSite(std::move(panelSite));
    site->ZoneList()->GetZone(1)->SetName("Ground floor");
    site->SetQuiescentString("Riverside Hall");
    // Loop 2 of the document has two named points, whose names must survive the load of loop 1.
    for (const int i : {1, 2}) {
        site->ZYLLoop2()->GetDevice(i)->SetDevType(1);
        site->ZYLLoop2()->GetDevice(i)->SetName(i == 1 ? "Boiler house" : "Gate");
    }
    host.RefreshControls(); // the document's name list and indexes
    host.SetActivePageIndex(kPageLoopSummary);
    // The summary's loop choice is loop 1.
    host.SetSummaryLoopChoice(1);
    control.btnLoadFromPanelClick();
    ASSERT_TRUE(RunTransfer());
    EXPECT_EQ(outcome, TTransferOutcome::toCompleted);
    EXPECT_EQ(site->ZYLLoop1()->GetDevice(3)->Name(), "Panel east");
    EXPECT_EQ(site->ZYLLoop2()->GetDevice(1)->Name(), "Boiler house");
    EXPECT_EQ(site->ZYLLoop2()->GetDevice(2)->Name(), "Gate");
    EXPECT_EQ(site->ZoneList()->GetZone(1)->Name(), "Ground floor");
    EXPECT_EQ(site->QuiescentString(), "Riverside Hall");
}

TEST_F(TransferTest, PanelTextsUploadAndDownload)
{
    panel->Memory().SetPanelTexts({"Fire", "Fault", std::string(80, 'X')});
    // A stale row that the upload must replace.
    host.TextTable().SetRows({{"stale", "stale"}});
    control.ReadFlashBtnClick();
    ASSERT_TRUE(RunTransfer());
    EXPECT_EQ(outcome, TTransferOutcome::toCompleted);
    const TPanelTextTable& table = host.TextTable();
    // Three rows, one for each of the panel's texts, with none of the stale row.
    ASSERT_EQ(table.RowCount(), 3);
    EXPECT_EQ(table.Row(0).Original, "Fire");
    EXPECT_EQ(table.Row(2).Translated, std::string(80, 'X'));
    const std::vector<std::string> reads = Records('w');
    // Four reads for three texts: the fourth reads one row past the last.
    ASSERT_EQ(reads.size(), 4u);
    EXPECT_EQ(Hex(reads[0]), "77 02 00 00");
    EXPECT_EQ(Hex(reads[3]), "77 02 03 00");

    host.TextTable().SetTranslated(0, "Feu");
    // The literal is split because a hex escape takes every hex digit after it, and "f" and "a"
    // are hex digits; "\xE9faut" in one piece would not be one byte followed by "faut".
    host.TextTable().SetTranslated(1, "D\xE9"
                                      "faut");
    control.WriteStringsClick();
    ASSERT_TRUE(RunTransfer());
    EXPECT_EQ(outcome, TTransferOutcome::toCompleted);
    const std::vector<std::string> writes = Records('x');
    // Five writes for three rows: the rows, a record for the row past the last, and an end record.
    ASSERT_EQ(writes.size(), 5u);
    EXPECT_EQ(Hex(writes[0]), Hex(EncodeTextRecord(0, "Feu")));
    EXPECT_EQ(Hex(writes[3]), "78 03 03 00 00"); // the row past the last
    EXPECT_EQ(Hex(writes[4]), "78 03 E7 03 00");
    EXPECT_EQ(panel->Memory().PanelTexts()[1], "D\xE9"
                                               "faut");
}

TEST_F(TransferTest, ATextUploadWhoseSecondReplyIsNoTextKeepsOneRow)
{
    // A first transfer makes contact, so the upload below sends no handshake.
    control.btnLoadSiteConfigClick();
    ASSERT_TRUE(RunTransfer());
    // A scripted peer in place of the panel: the first text, then a reply that starts with 0xFF.
    panel->SetPollTimer(nullptr);
    panel->Detach();
    control.ReadFlashBtnClick();
    time.RunFor(10);
    // Discards the request already sent, so the next read shows only the following request.
    pair.B().ReceiveAll();
    // The length 5 keeps the terminating NUL in the reply.
    pair.B().Send(FrameReply(MakeRecord('w', std::string("Fire\0", 5))));
    time.RunFor(10);
    // The first reply made the control ask for text 1.
    EXPECT_EQ(Hex(pair.B().ReceiveAll()), Hex(FrameRequest(1, TextRequest(1))));
    pair.B().Send(FrameReply(MakeRecord('w', "\xFF")));
    // A reply starting with 0xFF ends the upload within 100 ms of virtual time.
    ASSERT_TRUE(RunTransfer(100));
    ASSERT_EQ(host.TextTable().RowCount(), 1);
    EXPECT_EQ(host.TextTable().Row(0).Original, "Fire");
}

// ---- a line that loses or damages one frame in twenty ---------------------------------------------

class FaultyLine : public TransferTest, public ::testing::WithParamInterface<std::uint64_t> {
protected:
    // The percentages add up to 5, one frame in twenty, spread over silence, NAK, bad checksum,
    // garbage and truncation; Seed makes each run the same.
    static TPanelFaultPlan Plan(std::uint64_t Seed)
    {
        TPanelFaultPlan plan;
        plan.Seed = Seed;
        plan.NoReplyPercent = 1.5;
        plan.NakPercent = 1;
        plan.BadChecksumPercent = 1;
        plan.GarbagePercent = 1;
        plan.TruncatedPercent = 0.5;
        return plan;
    }
};

TEST_P(FaultyLine, LoadAllAndSaveAllCompleteWithIdenticalData)
{
    UsePanelSite(NewPanelSite(TSystemType::stVANTLoop, 2));
    host.SetVANT_Protocol_Available(true);
    // Faults come from the seed of this run.
    panel->SetFaultPlan(Plan(GetParam()));
    control.btnLoadAllFromPanelClick();
    ASSERT_TRUE(RunTransfer());
    EXPECT_EQ(outcome, TTransferOutcome::toCompleted);
    EXPECT_TRUE(host.Messages().empty()) << host.Messages().front().Text;
    const std::size_t loadRequests = panel->Requests().size();
    // More requests than the fault-free list for 255 points a loop, which the faults add.
    EXPECT_GT(loadRequests, LoadAllCommands(255, 2, static_cast<int>(panel->Memory().DeviceNames().size())).size());
    ExpectSameDevices(*site, panel->Site(), true, 2);
    ExpectSameZones(*site, panel->Site());
    ExpectSameSiteSettings(*site, panel->Site());
    ExpectSameNetworkAndRules(*site, panel->Site());

    // The document just loaded goes into a blank panel over the same line.
    auto blank = NewRoot<TSiteFile>();
    blank->New();
    blank->SetSystemType(TSystemType::stVANTLoop);
    // A blank VANT panel in place of the loaded one.
    UsePanelSite(std::move(blank), false);
    // A different seed for the save, so the save does not meet the load's faults again.
    panel->SetFaultPlan(Plan(GetParam() + 1000));
    link.SetHandshakeReceived(false); // another panel: contact afresh
    host.SetSendMaintenanceDate(true);
    // Yes to the save-everything confirmation.
    host.AddYesNoAnswer(true);
    control.btnSaveAllToPanelClick();
    ASSERT_TRUE(RunTransfer());
    EXPECT_EQ(outcome, TTransferOutcome::toCompleted);
    EXPECT_TRUE(host.Messages().empty()) << host.Messages().front().Text;
    EXPECT_EQ(panel->Memory().DeviceNames(), host.DeviceNames());
    ExpectSameDevices(*site, panel->Site(), false, 2);
    ExpectSameZones(*site, panel->Site());
    ExpectSameSiteSettings(*site, panel->Site());
    ExpectSameNetworkAndRules(*site, panel->Site());
}

// Five seeds, each running the load and the save on its own fault sequence.
INSTANTIATE_TEST_SUITE_P(Seeds, FaultyLine, ::testing::Values(1u, 2u, 3u, 4u, 5u));
