/*
 * Checks the panel link's framing and protocol. First, request and reply frames are checked byte
 * by byte. Then the link sits on one end of an in-memory line run in virtual time, and the test
 * plays the panel on the other end. That setup checks the handshake across three line variants,
 * packet assembly, checksum and time-out reporting, plain-text mode, cancelling, a lost line and
 * buffer bounds. Time moves only when the test runs the virtual clock, and each 50 ms step runs
 * one poll, which reads what the panel sent and drives the handshake and the time-outs.
 */
#include "testbytes.h"

#include "comms/krnpanelcomms.h"
#include "comms/memoryserialpair.h"
#include "comms/virtualtime.h"
#include "framework/sigerror.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace krn;
using krn::test::Bytes;
using krn::test::Hex;

TEST(PanelFraming, RequestFramesByteForByte)
{
    struct Case {
        int Panel;
        std::string Record;
        std::string Frame;
    };
    // A request is 01, the panel number, the record and one checksum byte. The checksum is the sum
    // of the panel number and the record bytes modulo 256, without the leading 01. Example: 08 +
    // FF + 02 + FF + FF = 775, and 775 - 3 × 256 = 7.
    const std::vector<Case> cases = {
        {0, Bytes({0x41, 0x00}), "01 00 41 00 41"},                   // the handshake request
        {0, Bytes({0x47, 0x00}), "01 00 47 00 47"},                   // site request "G", panel 0
        {2, Bytes({0x45, 0x01, 0x01}), "01 02 45 01 01 49"},          // zone request "E" 01, panel 2
        {8, Bytes({0xFF, 0x02, 0xFF, 0xFF}), "01 08 FF 02 FF FF 07"}, // the checksum wraps at 256
    };
    for (const Case& c : cases)
        EXPECT_EQ(Hex(FrameRequest(c.Panel, c.Record)), c.Frame);
    // A reply has no 01 or panel number, only the record and its checksum.
    EXPECT_EQ(Hex(FrameReply(Bytes({0x41, 0x00}))), "41 00 41");
    // Panel numbers 256 and -1 both throw.
    EXPECT_THROW(FrameRequest(256, "G"), ESigError);
    EXPECT_THROW(FrameRequest(-1, "G"), ESigError);
}

namespace {

// The link on end A of an in-memory line in virtual time, configured as the desktop tool configures it;
// the test plays the panel on end B.
class PanelLinkTest : public ::testing::Test {
protected:
    PanelLinkTest()
    {
        // Configured first so the line settings and the 4000 ms input time-out are the desktop's.
        // The poll timer and the wait host both come from the virtual clock, so nothing happens
        // until the test runs time.
        ConfigureKRNPanelLink(link);
        link.SetDevice(&pair.A());
        link.SetClock(&time);
        link.SetPollTimer(timer.get());
        link.SetWaitHost(&time);
        // End A's write log records each write with its time and line settings, which the tests
        // read through sent().
        pair.A().SetLogWrites(true);
        panel().Open("panel");
        link.SetOnPacketReceived(
            [this](char cmd, const std::string& p) { log.push_back(std::string("packet:") + cmd + ":" + Hex(p)); });
        link.SetOnInvalidChecksum([this] { log.push_back("checksum"); });
        link.SetOnHandshakeReceived([this] { log.push_back("handshake"); });
        // Time-outs are logged with the virtual time at which they fired.
        link.SetOnTimeOut([this] { log.push_back("timeout@" + std::to_string(time.NowMs())); });
        link.SetOnAck([this] { log.push_back("ack"); });
        link.SetOnNak([this] { log.push_back("nak"); });
    }

    TMemorySerialEnd& panel() { return pair.B(); }
    const std::vector<TMemoryWrite>& sent() { return pair.A().WriteLog(); }

    // Opens the link and answers its first handshake request.
    void Connect()
    {
        ASSERT_TRUE(link.OpenComms());
        // The first request goes out on the first poll. The panel reads its 5 bytes and answers,
        // and one more poll lets the link read the reply.
        ASSERT_TRUE(time.RunUntil([this] { return panel().BytesAvailable() >= 5; }, 1000));
        EXPECT_EQ(Hex(panel().ReceiveAll()), "01 00 41 00 41");
        panel().Send(TPanelComms::HandshakeReply());
        time.RunFor(50);
        ASSERT_TRUE(link.HandshakeReceived());
        // The handshake event comes before the packet event for the reply.
        EXPECT_EQ(log, (std::vector<std::string>{"handshake", "packet:A:41 00 41"}));
        // Clearing both logs leaves each test only what it caused itself.
        log.clear();
        pair.A().ClearWriteLog();
    }

    // The panel sends bytes; exactly one poll follows.
    void Deliver(const std::string& bytes)
    {
        panel().Send(bytes);
        time.RunFor(50);
    }

    TVirtualTime time;
    TMemorySerialPair pair{&time};
    std::unique_ptr<TVirtualPollTimer> timer = time.CreatePollTimer();
    TKRNPanelComms link;
    std::vector<std::string> log;
};

} // namespace

TEST_F(PanelLinkTest, RecordsAreFramedForTheSelectedPanelAndShownAsSent)
{
    std::vector<std::string> shown;
    link.SetOnOutput([&](const std::string& s) { shown.push_back(s); });
    ASSERT_TRUE(link.OpenComms());
    // A handshake request is always framed for panel 0 and sets the panel number to 0. The next
    // record reaches panel 2 only because the number is set again.
    link.SetPanelNumber(5);
    link.SendString(TPanelComms::HandshakeRequest()); // always to panel 0
    EXPECT_EQ(link.PanelNumber(), 0);
    link.SetPanelNumber(2);
    link.SendString(Bytes({0x45, 0x01, 0x01}));
    EXPECT_EQ(Hex(panel().ReceiveAll()), "01 00 41 00 41 01 02 45 01 01 49");
    // OnOutput shows each whole frame in printable form.
    EXPECT_EQ(shown, (std::vector<std::string>{"<SOH><NUL>A<NUL>A", "<SOH><STX>E<SOH><SOH>I"}));
    // A rejected number keeps the previous one.
    EXPECT_THROW(link.SetPanelNumber(256), ESigError);
    EXPECT_EQ(link.PanelNumber(), 2);
}

TEST_F(PanelLinkTest, WithNoReplyEachVariantGetsElevenRequestsThenTheLinkFails)
{
    ASSERT_TRUE(link.OpenComms());
    // With no answer, the link tries three variants (no, space and mark parity, all at 8 bits)
    // eleven times each, then sets CommsFault.
    ASSERT_TRUE(time.RunUntil([this] { return link.CommsFault(); }, 200000));
    ASSERT_EQ(sent().size(), 33u);
    const TParity parities[] = {TParity::ptNONE, TParity::ptSPACE, TParity::ptMARK};
    for (std::size_t i = 0; i < sent().size(); ++i) {
        EXPECT_EQ(Hex(sent()[i].Data), "01 00 41 00 41") << i;
        EXPECT_EQ(sent()[i].Line.Parity, parities[i / 11]) << i;
        EXPECT_EQ(sent()[i].Line.DataBits, 8) << i;
        if (i > 0) {
            // Each request follows the previous one by one input time-out: 20 ticks of 200 ms.
            EXPECT_EQ(sent()[i].TimeMs - sent()[i - 1].TimeMs, 4000u) << i; // one input time-out each
        }
    }
    EXPECT_EQ(sent().front().TimeMs, 50u); // the first tick starts the handshake
    // The failure comes one time-out after the last request: 50 + 32 × 4000 + 4000.
    EXPECT_EQ(time.NowMs(), sent().back().TimeMs + 4000);
    EXPECT_EQ(link.ProtocolType(), TPanelProtocol::ppNone);
    EXPECT_FALSE(link.HandshakeReceived());

    int ticks = 0;
    link.SetOnTick([&] { ++ticks; });
    // Polls every 50 ms go on, giving 60000 / 50 = 1200 ticks, with no further request and no
    // event.
    time.RunFor(60000); // failed: nothing more is sent, the ticks go on for the transfer to see
    EXPECT_EQ(sent().size(), 33u);
    EXPECT_EQ(ticks, 1200);
    EXPECT_TRUE(log.empty());
}

TEST_F(PanelLinkTest, AnyOtherPacketDuringTheHandshakeIsAFailedAttemptAtOnce)
{
    ASSERT_TRUE(link.OpenComms());
    time.RunFor(50);
    // After the first request, CommsRetries is 10: the ten requests left of eleven.
    ASSERT_EQ(sent().size(), 1u);
    EXPECT_EQ(link.CommsRetries(), 10);
    // A packet other than the handshake reply is still raised as a packet event. It ends the
    // attempt at once, so the next request goes out on the next poll at 100 ms instead of after a
    // time-out.
    Deliver(FrameReply(Bytes({0x47, 0x00}))); // a good packet, but not the handshake reply
    ASSERT_EQ(sent().size(), 2u);
    EXPECT_EQ(sent()[1].TimeMs, 100u);
    EXPECT_EQ(link.CommsRetries(), 9);
    // A bad checksum during the handshake also ends the attempt at once, and the log shows it
    // raises no checksum event.
    Deliver(Bytes({0x41, 0x00, 0x42})); // a bad checksum
    ASSERT_EQ(sent().size(), 3u);
    EXPECT_EQ(link.CommsRetries(), 8);
    EXPECT_FALSE(link.HandshakeReceived());
    EXPECT_EQ(log, (std::vector<std::string>{"packet:G:47 00 47"}));
}

TEST_F(PanelLinkTest, APanelThatOnlyUnderstandsTheOldFramingIsFoundOnTheSecondVariant)
{
    // The panel answers 5 ms after a write sent at space parity, playing a panel that understands
    // only the second variant.
    panel().SetOnDataArrived([this](std::uint64_t) {
        if (sent().back().Line.Parity == TParity::ptSPACE)
            time.At(time.NowMs() + 5, [this] { panel().Send(TPanelComms::HandshakeReply()); });
    });
    ASSERT_TRUE(link.OpenComms());
    ASSERT_TRUE(time.RunUntil([this] { return link.HandshakeReceived(); }, 100000));
    EXPECT_EQ(link.ProtocolType(), TPanelProtocol::ppOld);
    EXPECT_EQ(link.CommsRetries(), TPanelComms::kConnectedRetries);
    EXPECT_EQ(sent().size(), 12u);
    // The first request goes at 50, and eleven time-outs later the first space-parity request goes
    // out. Its answer arrives 5 ms after that request and is read on the poll 50 ms after it.
    EXPECT_EQ(time.NowMs(), 50u + 11 * 4000 + 50);
    // After the handshake, the port stays at the parity of the variant found.
    EXPECT_EQ(link.ComPort1().Parity(), TParity::ptSPACE);
}

TEST_F(PanelLinkTest, AckAndNakOutsideAPacketAreNotStoredInsideTheyAreData)
{
    Connect();
    // An ACK or NAK byte between packets raises its event once and is not kept in RxBuffer.
    Deliver("\x06");
    EXPECT_EQ(link.RxBuffer(), "");
    Deliver("\x15");
    EXPECT_EQ(link.RxBuffer(), "");
    EXPECT_EQ(log, (std::vector<std::string>{"ack", "nak"})); // each once
    log.clear();

    // Inside a packet, the length byte 03 makes 06 and 15 part of the data, and 0x49 + 0x03 + 0x06
    // + 0x15 + 0x01 = 0x68 is the checksum. The packet is raised with its whole frame, and the ack
    // and nak events follow it.
    Deliver(FrameReply(Bytes({0x49, 0x03, 0x06, 0x15, 0x01})));
    EXPECT_EQ(log, (std::vector<std::string>{"packet:I:49 03 06 15 01 68", "ack", "nak"}));
    EXPECT_EQ(link.RxBuffer(), "");
}

TEST_F(PanelLinkTest, APacketIsCompleteWhenItsLengthIsReached)
{
    Connect();
    // Bytes are gathered until the length byte says the packet is complete: command, length, that
    // many data bytes, then the checksum.
    Deliver("G");
    EXPECT_EQ(link.RxBuffer(), "G");
    Deliver(std::string(1, '\0'));
    // After the NUL length byte, DataLength reads 0.
    EXPECT_EQ(link.DataLength(), 0);
    EXPECT_TRUE(log.empty());
    Deliver("G"); // a zero-length packet is complete after 3 bytes
    EXPECT_EQ(log, (std::vector<std::string>{"packet:G:47 00 47"}));
    EXPECT_EQ(link.RxBuffer(), "");

    log.clear();
    // Length 0x14 means 20 data bytes, so the frame is 23 bytes. Delivered as 10 and then 13 bytes
    // over two polls, it still gives one packet.
    const std::string reply = FrameReply("\\" + std::string(1, '\x14') + "09A0601A0002A0003B00");
    Deliver(reply.substr(0, 10));
    Deliver(reply.substr(10));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "packet:\\:" + Hex(reply));
}

TEST_F(PanelLinkTest, ABadChecksumAfterTheHandshakeIsReportedAndNoPacketRaised)
{
    Connect();
    // The checksum of 47 00 is 47, so 48 raises the checksum event, empties RxBuffer and causes no
    // resend.
    Deliver(Bytes({0x47, 0x00, 0x48}));
    EXPECT_EQ(log, (std::vector<std::string>{"checksum"}));
    EXPECT_EQ(link.RxBuffer(), "");
    EXPECT_TRUE(sent().empty()); // the link does not retry on its own after the handshake
}

TEST_F(PanelLinkTest, SilenceAfterAPacketIsTimedLikeSilenceAfterASend)
{
    Connect(); // the handshake reply was read at 100
    // Silence is timed from the last packet read as well as from a send. The reply read at 100
    // fires the time-out at 100 + 4000, and only once.
    EXPECT_TRUE(link.EnableTimeOut());
    time.RunFor(20000);
    EXPECT_EQ(log, (std::vector<std::string>{"timeout@4100"}));
    EXPECT_TRUE(sent().empty());

    log.clear();
    link.SendString(Bytes({0x47, 0x00}));
    // at is the time of the send. The answer is read at at + 3050, after 3000 ms and one poll,
    // which restarts the count, so the time-out fires at at + 3050 + 4000.
    const std::uint64_t at = time.NowMs();
    time.RunFor(3000);
    Deliver(FrameReply(Bytes({0x47, 0x01, 0x05})));
    time.RunFor(20000);
    EXPECT_EQ(log, (std::vector<std::string>{"packet:G:47 01 05 4D", "timeout@" + std::to_string(at + 3050 + 4000)}));
}

TEST_F(PanelLinkTest, PlainTextModeDeliversEachLineTwice)
{
    Connect();
    // In plain-text mode, each line goes to OnInput twice: first the raw text with its CR, then
    // its printable form.
    link.SetIsASCIIOnly(true); // as the event-log page switches it: plain text, emptied text buffers
    link.ClearASCIIBuffer();
    link.ComPort1().ClearBuffer(); // the handshake reply is still in the port's received text
    std::vector<std::string> input;
    link.SetOnInput([&](const std::string& s) { input.push_back(s); });
    Deliver("AB");
    EXPECT_EQ(link.ASCIIBuffer(), "AB");
    Deliver("C\r");
    EXPECT_EQ(input, (std::vector<std::string>{"ABC\r", "ABC<CR>"}));
    EXPECT_EQ(link.ASCIIBuffer(), "");
    EXPECT_EQ(link.Text(), "");
    EXPECT_EQ(link.RxBuffer(), ""); // no packet assembly in plain-text mode
    EXPECT_TRUE(log.empty());

    input.clear();
    // Bytes that would frame a packet stay plain text here. No packet is raised, and Text keeps
    // them, NUL included, until ClearASCIIBuffer empties it.
    Deliver(std::string("G\0G", 3));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(link.Text(), std::string("G\0G", 3));
    link.ClearASCIIBuffer();
    EXPECT_EQ(link.Text(), "");
}

TEST_F(PanelLinkTest, TheRawChunkComesFirst)
{
    Connect();
    // OnReceiveData gets each chunk as it is read, before the packet it completes is raised.
    link.SetOnReceiveData([this](const char* p, std::size_t n) { log.push_back("chunk:" + Hex(std::string(p, n))); });
    Deliver(FrameReply(Bytes({0x47, 0x00})));
    EXPECT_EQ(log, (std::vector<std::string>{"chunk:47 00 47", "packet:G:47 00 47"}));
}

TEST_F(PanelLinkTest, CancelStopsTheTick)
{
    int ticks = 0;
    link.SetOnTick([&] { ++ticks; });
    // While Cancel is set, polls do nothing: no tick and no request. Once it is cleared, the next
    // poll ticks and sends the first request, and ProtocolType reads ppNew during that first
    // variant's attempt.
    link.SetCancel(true);
    ASSERT_TRUE(link.OpenComms());
    time.RunFor(1000);
    EXPECT_EQ(ticks, 0);
    EXPECT_TRUE(sent().empty());
    link.SetCancel(false);
    time.RunFor(50);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(sent().size(), 1u);
    EXPECT_EQ(link.ProtocolType(), TPanelProtocol::ppNew);
}

TEST_F(PanelLinkTest, ALostLineEndsTheContactAndIsReportedOnce)
{
    Connect();
    // The length byte asks for two data bytes but only one follows, so part of a packet is left in
    // RxBuffer.
    panel().Send(Bytes({0x47, 0x02, 0x01})); // part of a packet
    time.RunFor(50);
    int lost = 0;
    link.SetOnLineLost([&] { ++lost; });
    // Over 10 s, OnLineLost fires once. The port closes, the contact state and the partial packet
    // are cleared, and CommsFault stays false, which tells a lost line apart from a panel that
    // does not answer.
    pair.A().MakeUnavailable({TSerialFault::sfNoDevice, ""});
    time.RunFor(10000);
    EXPECT_EQ(lost, 1);
    EXPECT_FALSE(link.IsOpen());
    EXPECT_EQ(link.LastErrorText(), "The serial port COM1 was lost: the device was removed.");
    EXPECT_EQ(link.ProtocolType(), TPanelProtocol::ppNone);
    EXPECT_FALSE(link.HandshakeReceived());
    EXPECT_FALSE(link.CommsFault());
    EXPECT_EQ(link.RxBuffer(), "");

    // Back again: the next open makes contact afresh.
    pair.A().MakeAvailable();
    // Once the device is back, opening again starts with a new handshake request.
    ASSERT_TRUE(link.OpenComms());
    ASSERT_TRUE(time.RunUntil([this] { return panel().BytesAvailable() >= 5; }, 1000));
    EXPECT_EQ(Hex(panel().ReceiveAll()), "01 00 41 00 41");
}

// The handshake reopens the port for the next line variant; a port that will not open again is a lost
// line, not a handshake that waits for ever on a closed port.
TEST_F(PanelLinkTest, AHandshakeThatCannotReopenThePortReportsTheLineLost)
{
    int lost = 0;
    link.SetOnLineLost([&] { ++lost; });
    ASSERT_TRUE(link.OpenComms());
    time.RunFor(50); // the first request without parity
    // With the accepted name changed, the reopen for the next variant fails. After the eleven
    // requests without parity, the line is reported lost once, the link closes and nothing more is
    // sent.
    pair.A().SetAcceptedName("another port");
    time.RunFor(11 * 4000);
    EXPECT_EQ(lost, 1);
    EXPECT_FALSE(link.IsOpen());
    EXPECT_EQ(link.LastErrorText(), "The serial port COM1 was lost: it can no longer be used.");
    EXPECT_EQ(link.ProtocolType(), TPanelProtocol::ppNone);
    EXPECT_FALSE(link.CommsFault());
    time.RunFor(100000);
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(sent().size(), 11u); // the eleven requests without parity, and nothing after
}

TEST_F(PanelLinkTest, ReceivedBuffersStayBounded)
{
    Connect();
    std::string noise;
    // 37 is odd, so (i * 37 + 11) % 256 runs through all 256 byte values in every 256 steps. The
    // noise holds each byte value 16 times.
    for (int i = 0; i < 4096; ++i)
        noise += static_cast<char>((i * 37 + 11) % 256);
    for (int i = 0; i < 40; ++i) {
        Deliver(noise);
        // After every 4096-byte delivery, RxBuffer holds at most 258 bytes.
        ASSERT_LE(link.RxBuffer().size(), 258u);
    }
    link.SetIsASCIIOnly(true);
    const std::string line(4096, 'x');
    // Lines with no CR are fed in plain-text mode, and each buffer must stay within its limit.
    for (int i = 0; i < 40; ++i) {
        Deliver(line);
        ASSERT_LE(link.ASCIIBuffer().size(), TPanelComms::kMaxLineText);
        ASSERT_LE(link.Text().size(), TPanelComms::kMaxLineText);
        ASSERT_LE(link.ComPort1().ReceivedText().size(), TSigComPort::kMaxReceivedText);
    }
}

// The base link's own framing, by variant: the old framings send the first byte and the rest at
// different parities, with 50 ms waits around each change during which polls go on.
TEST(PanelCommsFraming, EachVariantFramesTheRecord)
{
    // Writes lists each write's bytes with its parity, and Duration is the virtual time the send
    // took.
    struct Case {
        TPanelProtocol Variant;
        std::vector<std::pair<std::string, TParity>> Writes;
        std::uint64_t Duration;
    };
    // No variant sends nothing. The new variant sends 01, the record and its checksum, with no
    // panel byte on the base link. The old variants send the command byte at one parity and the
    // rest at the other.
    const std::vector<Case> cases = {
        {TPanelProtocol::ppNone, {}, 0},
        {TPanelProtocol::ppNew, {{"01 47 00 47", TParity::ptNONE}}, 0},
        {TPanelProtocol::ppOld, {{"47", TParity::ptSPACE}, {"00 47", TParity::ptMARK}}, 100},
        {TPanelProtocol::ppOldInverted, {{"47", TParity::ptMARK}, {"00 47", TParity::ptSPACE}}, 100},
    };
    // Each case uses a fresh clock, line and base link, opened at 8 bits with no parity.
    for (const Case& c : cases) {
        TVirtualTime time;
        TMemorySerialPair pair(&time);
        auto timer = time.CreatePollTimer();
        TPanelComms link;
        link.SetDevice(&pair.A());
        link.SetClock(&time);
        link.SetPollTimer(timer.get());
        link.SetWaitHost(&time);
        link.SetDataBits(TDataBits::db8BITS);
        link.SetParity(TParity::ptNONE);
        pair.A().SetLogWrites(true);
        ASSERT_TRUE(link.OpenComms());
        // The variant is set directly, with no handshake.
        link.SetProtocolType(c.Variant);
        int ticks = 0;
        link.SetOnTick([&] { ++ticks; });
        // Purges are counted from here, so those from opening are left out.
        const int purges = pair.A().OutputPurges();

        // Time moves only inside the send, so the clock afterwards gives how long it took.
        link.SendString(Bytes({0x47, 0x00}));

        std::vector<std::pair<std::string, TParity>> writes;
        for (const TMemoryWrite& w : pair.A().WriteLog())
            writes.emplace_back(Hex(w.Data), w.Line.Parity);
        EXPECT_EQ(writes, c.Writes) << static_cast<int>(c.Variant);
        EXPECT_EQ(time.NowMs(), c.Duration);
        // The two 50 ms waits make 100 ms, during which two polls ran, and output is purged twice.
        EXPECT_EQ(ticks, static_cast<int>(c.Duration / 50)); // polls ran during the waits
        EXPECT_EQ(pair.A().OutputPurges() - purges, c.Duration ? 2 : 0);
    }
}
