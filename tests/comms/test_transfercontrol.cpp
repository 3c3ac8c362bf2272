// The transfer control against a scripted peer: the test plays the panel byte by byte where the virtual
// panel would always answer well, to check how the control takes stray, damaged and unexpected bytes.
#include "testbytes.h"
#include "transfertesting.h"

#include "comms/loadmessages.h"
#include "comms/savemessages.h"
#include "framework/sigerror.h"
#include "framework/sigstrings.h"

#include <gtest/gtest.h>

using namespace krn;
using namespace krn::test;

namespace {

using TMessage = TModelTransferHost::TMessage;

class ScriptedPeer : public TransferFixture {
protected:
    ScriptedPeer()
    {
        panel->SetPollTimer(nullptr);
        panel->Detach();
    }

    TMemorySerialEnd& peer() { return pair.B(); }

    // What the tool has sent since the last call, after Ms of virtual time.
    std::string Sent(std::uint64_t Ms = 1)
    {
        time.RunFor(Ms);
        return Hex(peer().ReceiveAll());
    }
    // The frame the tool sends for Record to panel 1.
    static std::string Frame(const std::string& Record) { return Hex(FrameRequest(1, Record)); }
    static std::string HandshakeFrame() { return Hex(FrameRequest(0, TPanelComms::HandshakeRequest())); }
    void Answer(const std::string& Bytes, std::uint64_t Ms = 1)
    {
        peer().Send(Bytes);
        time.RunFor(Ms);
    }
    void AnswerPacket(char Command, const std::string& Data) { Answer(FrameReply(MakeRecord(Command, Data))); }

    // Makes contact and answers the version request; the transfer then sends its first record.
    void Contact(bool CheckLink)
    {
        ASSERT_EQ(Sent(50), HandshakeFrame());
        Answer(TPanelComms::HandshakeReply());
        if (CheckLink) {
            ASSERT_EQ(Sent(), Frame(Request('B')));
            AnswerPacket('B', Bytes({0xFF}));
        }
        ASSERT_EQ(Sent(), Frame(Request('\\')));
        AnswerPacket('\\', "09A0609A0609A0609A06");
    }
};

} // namespace

TEST_F(ScriptedPeer, AckAndNakBytesInsideAReplyAreNoAnswers)
{
    control.btnSaveCE_DataClick();
    ASSERT_EQ(Sent(50), HandshakeFrame());
    Answer(TPanelComms::HandshakeReply());
    ASSERT_EQ(Sent(), Frame(Request('B')));
    AnswerPacket('B', Bytes({0xFF}));
    ASSERT_EQ(Sent(), Frame(Request('\\')));
    // A version reply that holds an ACK and a NAK byte: the first rule follows, once.
    AnswerPacket('\\', "09A\x06\x15"
                       "09A0609A0609A06");
    EXPECT_EQ(Sent(), Frame(EncodeCERuleRecord(*site->C_ETable(), 1)));
    EXPECT_EQ(Sent(3000), ""); // until the input time-out
    EXPECT_EQ(site->MainVersion(), "09A\x06\x15");
}

TEST_F(ScriptedPeer, OnlyTheFirstAnswerOfAChunkCounts)
{
    control.btnSaveCE_DataClick();
    Contact(true);
    ASSERT_EQ(Sent(), Frame(EncodeCERuleRecord(*site->C_ETable(), 1)));
    Answer("\x06\x06");
    EXPECT_EQ(Sent(), Frame(EncodeCERuleRecord(*site->C_ETable(), 2)));
    EXPECT_EQ(Sent(), "");
    Answer("\x15\x06");
    EXPECT_EQ(Sent(), Frame(EncodeCERuleRecord(*site->C_ETable(), 2))); // the NAK came first
    EXPECT_EQ(control.DataRetry(), 1);
}

TEST_F(ScriptedPeer, AReplyThatAnswersNoRequestIsIgnored)
{
    control.btnLoadZoneConfigClick();
    Contact(false);
    ASSERT_EQ(Sent(), Frame(ItemRequest('E', 1)));
    AnswerPacket('Z', std::string(19, '\x01')); // not the reply to "E"
    EXPECT_EQ(Sent(), "");
    EXPECT_EQ(site->ZoneList()->GetZone(1)->SounderDelay(), 0);
    AnswerPacket('E', std::string("Hall\0", 5));
    EXPECT_EQ(Sent(), Frame(ItemRequest('Z', 1)));
    EXPECT_EQ(site->ZoneList()->GetZone(1)->Name(), "Hall");
}

TEST_F(ScriptedPeer, ADamagedReplyIsAskedForAgainAtOnceStrayBytesWaitForSilence)
{
    control.btnLoadZoneConfigClick();
    Contact(false);
    ASSERT_EQ(Sent(), Frame(ItemRequest('E', 1)));
    // The reply with a wrong checksum: sent again at once.
    Answer(MakeRecord('E', std::string("Hall\0", 5)) + '\x00');
    EXPECT_EQ(Sent(), Frame(ItemRequest('E', 1)));
    EXPECT_EQ(control.DataRetry(), 1);
    // Stray bytes read as a packet of another command: nothing until the line has been quiet for the
    // input time-out.
    Answer(Bytes({0x33, 0x01, 0x00, 0x99}));
    EXPECT_EQ(Sent(3900), "");
    EXPECT_EQ(Sent(200), Frame(ItemRequest('E', 1)));
    EXPECT_EQ(control.DataRetry(), 2);
    // A reply cut short: the part is dropped after the time-out, so the next reply is read whole.
    Answer(Bytes({0x45, 0x05, 0x48}));
    EXPECT_EQ(Sent(4100), Frame(ItemRequest('E', 1)));
    AnswerPacket('E', std::string("Hall\0", 5));
    EXPECT_EQ(Sent(), Frame(ItemRequest('Z', 1)));
    EXPECT_EQ(control.DataRetry(), 0);
}

TEST_F(ScriptedPeer, TheNamesLoadStopsAfter256Names)
{
    control.LoadDeviceNames();
    Contact(false);
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(Sent(), Frame(ItemRequest('C', i))) << i;
        AnswerPacket('C', "N" + IntToStr(i) + '\0');
    }
    EXPECT_EQ(Sent(), "");
    EXPECT_FALSE(control.Running());
    EXPECT_EQ(outcome, TTransferOutcome::toCompleted);
    EXPECT_EQ(host.StatusHistory().back(), "Loading Device Name 256");
}

TEST_F(ScriptedPeer, TheNamesEndOnAShortReplyAndTheDevicesTakeTheirNames)
{
    site->ZYLLoop1()->GetDevice(3)->SetDevType(1);
    site->ZYLLoop1()->GetDevice(3)->SetSharedData(2, 1);
    control.LoadDeviceNames();
    Contact(false);
    ASSERT_EQ(Sent(), Frame(ItemRequest('C', 0)));
    AnswerPacket('C', std::string("No name allocated\0", 18));
    ASSERT_EQ(Sent(), Frame(ItemRequest('C', 1)));
    AnswerPacket('C', std::string(" Boiler room \0", 14));
    ASSERT_EQ(Sent(), Frame(ItemRequest('C', 2)));
    AnswerPacket('C', std::string(1, '\0'));
    EXPECT_FALSE(control.Running());
    EXPECT_EQ(site->ZYLLoop1()->GetDevice(3)->Name(), " Boiler room ");
    EXPECT_EQ(host.StatusHistory()[host.StatusHistory().size() - 1], "Loading Device Name 3");
}

TEST_F(ScriptedPeer, AnImpossibleMaintenanceDateIsReportedAndTheLoadGoesOn)
{
    control.btnLoadSiteConfigClick();
    Contact(false);
    ASSERT_EQ(Sent(), Frame(Request('G')));
    AnswerPacket('G', std::string("Service\0", 8));
    ASSERT_EQ(Sent(), Frame(Request('K')));
    AnswerPacket('K', Bytes({24, 2, 30}));
    EXPECT_EQ(Sent(), Frame(Request('O')));
    EXPECT_EQ(host.Messages(), (std::vector<TMessage>{{TMessageKind::mkError, "'30/02/2024' is not a valid date"}}));
    const std::pair<char, std::string> rest[] = {{'O', WordToBytes(1234)},
                                                 {'Q', WordToBytes(4321)},
                                                 {'X', Bytes({10})},
                                                 {'S', WordToBytes(60) + WordToBytes(120) + WordToBytes(180)},
                                                 {'m', std::string("Quiet\0", 6)}};
    const char next[] = {'Q', 'X', 'S', 'm', 'o'};
    for (std::size_t k = 0; k < 5; ++k) {
        AnswerPacket(rest[k].first, rest[k].second);
        ASSERT_EQ(Sent(), Frame(Request(next[k]))) << k;
    }
    AnswerPacket('o', Bytes({0, 7, 0, 23, 0, 3}));
    EXPECT_FALSE(control.Running());
    EXPECT_EQ(site->AL2Code(), "1234");
    EXPECT_EQ(site->AL3Code(), "4321");
    EXPECT_EQ(site->QuiescentString(), "Quiet");
    EXPECT_EQ(site->NightBegin(), "23:00");
    EXPECT_EQ(host.StatusText(), "");
}

TEST_F(ScriptedPeer, AShortCauseAndEffectReplyStopsTheTransfer)
{
    control.btnLoadCE_DataClick();
    Contact(false);
    ASSERT_EQ(Sent(), Frame(ItemRequest('s', 1)));
    AnswerPacket('s', Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(Sent(10000), "");
    EXPECT_FALSE(control.Running());
    EXPECT_EQ(outcome, TTransferOutcome::toFailed);
    EXPECT_EQ(host.Messages(), (std::vector<TMessage>{{TMessageKind::mkError, kInvalidCEReply}}));
    EXPECT_EQ(control.DataType(), TDataType::dtNone);
}

TEST_F(TransferFixture, AnAccessCodeThatIsNoNumberStopsTheSiteSaveBeforeThePortOpens)
{
    site->SetAL2Code("12a4");
    control.btnSaveSiteConfigClick();
    EXPECT_FALSE(control.Running());
    EXPECT_EQ(host.Messages(), (std::vector<TModelTransferHost::TMessage>{
                                   {TMessageKind::mkError, std::string(kSaveRefusedText) +
                                                               "\nAccess Level 2 Code: \"12a4\", allowed 4 digits 1 "
                                                               "to 4"}}));
    time.RunFor(20000);
    EXPECT_TRUE(panel->Requests().empty());
}

// While contact is made the status says which panel, on which port, and how far the attempts are; the
// bar waits at 0. The last line variant gets the attempts of one turn of the bar the handshake used to
// animate (130 polls of 50 ms: two attempts at the 4 s input time-out), 24 in all.
TEST_F(TransferFixture, ContactCountsItsAttemptsAndGivesTheLastVariantTwo)
{
    panel->SetIgnoredHandshakes(1000);
    link.SetPortName("ttyS0");
    control.btnLoadSiteConfigClick();
    EXPECT_EQ(control.ContactTries(), 24);
    EXPECT_EQ(host.StatusText(), "Establishing communications with the KRN (panel 1 on ttyS0)");
    EXPECT_EQ(host.ProgressMax(), TTransferProgress::kScale);
    time.RunFor(3 * 4000 + 100);
    EXPECT_EQ(host.StatusText(), "No answer yet from panel 1 on ttyS0: try 4 of 24");
    EXPECT_EQ(host.ProgressPosition(), 0);
    ASSERT_TRUE(RunTransfer());
    EXPECT_EQ(Commands(), std::string(24, 'A'));
    EXPECT_EQ(host.StatusHistory().back(), "No answer yet from panel 1 on ttyS0: try 24 of 24");
    // 2 x 11 attempts of 4 s, two more, and the waits of the old framing.
    EXPECT_GE(time.NowMs(), 96000u);
    EXPECT_LE(time.NowMs(), 96000u + 3000);
    EXPECT_EQ(host.Messages(), (std::vector<TMessage>{{TMessageKind::mkError, ConnectionErrorText("ttyS0")}}));
    EXPECT_EQ(host.Beeps(), 1);
}

TEST_F(TransferFixture, PortSelectionDisconnectAndAStalledOutput)
{
    control.btnLoadSiteConfigClick();
    ASSERT_TRUE(RunTransfer());
    ASSERT_TRUE(link.IsOpen());

    host.SetChosenPort(std::nullopt); // cancelled: the port reopens, contact kept
    control.SelectCommPort1Click();
    EXPECT_TRUE(link.IsOpen());
    EXPECT_TRUE(link.HandshakeReceived());
    EXPECT_TRUE(host.StoredPorts().empty());

    host.SetChosenPort("ttyUSB1");
    pair.A().SetAcceptedName("ttyUSB1");
    control.SelectCommPort1Click();
    EXPECT_EQ(link.PortName(), "ttyUSB1");
    EXPECT_EQ(host.StoredPorts(), std::vector<std::string>{"ttyUSB1"});
    EXPECT_TRUE(link.IsOpen());
    EXPECT_FALSE(link.HandshakeReceived()); // another line: contact afresh

    control.Disconnect1Click();
    EXPECT_FALSE(link.IsOpen());
    EXPECT_EQ(host.Messages().back(), (TModelTransferHost::TMessage{TMessageKind::mkPlain, "Disconnected"}));

    link.OpenComms();
    link.SetOutputTimeout(100);
    pair.A().SetTransmitHeld(true);
    link.SetHandshakeReceived(true);
    link.SetProtocolType(TPanelProtocol::ppNew);
    link.SendString(std::string(1500, 'x'));
    link.SendString(std::string(1500, 'x'));
    EXPECT_EQ(host.Messages().back(), (TModelTransferHost::TMessage{TMessageKind::mkPlain, "Timed out"}));
}

TEST_F(TransferFixture, TheLoopSummaryTransfersTheLoopChosenThere)
{
    host.SetActivePageIndex(kPageLoopSummary);
    host.SetSummaryLoopChoice(0);
    control.btnLoadFromPanelClick();
    control.btnSavetoPanelClick();
    EXPECT_FALSE(control.Running());
    host.SetSummaryLoopChoice(1);
    control.btnLoadFromPanelClick();
    EXPECT_TRUE(control.Running());
    EXPECT_EQ(control.DataType(), TDataType::dtLoadLoop1);
    EXPECT_TRUE(control.LoadLoopType());
    EXPECT_FALSE(control.CheckNVM());
}
