#include "e2etesthelpers.h"

#include "comms/krnpanelcomms.h"
#include "platform/pseudoterminal.h"
#include "platform/qtpolltimer.h"
#include "platform/qtserialdevice.h"
#include "platform/qtwaithost.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace krn;
using krn::test::RunEventsUntil;

namespace {

// A scripted panel on the master side of a pseudo-terminal: it answers the handshake request with the
// handshake reply, a "G" request with a site packet and a "W" record with ACK, and keeps every request
// frame it received.
class ScriptedPanel {
public:
    explicit ScriptedPanel(TPseudoTerminal& Line) : fLine(Line)
    {
        fLine.SetOnReadyRead([this] { Receive(); });
    }

    std::vector<std::string> Requests;

private:
    void Receive()
    {
        char buf[256];
        for (std::int64_t n; (n = fLine.Read(buf, sizeof buf)) > 0;)
            fPending.append(buf, static_cast<std::size_t>(n));
        // A request frame: 0x01, panel, command, length n, n data bytes, checksum.
        while (fPending.size() >= 5 && fPending.size() >= 5u + static_cast<unsigned char>(fPending[3])) {
            const std::size_t size = 5u + static_cast<unsigned char>(fPending[3]);
            const std::string frame = fPending.substr(0, size);
            fPending.erase(0, size);
            Requests.push_back(frame);
            Answer(frame);
        }
    }

    void Answer(const std::string& frame)
    {
        std::string reply;
        switch (frame[2]) {
        case 'A':
            reply = TPanelComms::HandshakeReply();
            break;
        case 'G':
            reply = FrameReply(std::string("G\x03", 2) + "abc");
            break;
        case 'W':
            reply = "\x06";
            break;
        default:
            return;
        }
        fLine.Write(reply.data(), reply.size());
    }

    TPseudoTerminal& fLine;
    std::string fPending;
};

} // namespace

// The link, as the desktop tool builds it, over QSerialPort on the slave side of a pseudo-terminal.
TEST(PanelLinkEndToEnd, HandshakeThenARequestAndASaveRecordThroughQSerialPort)
{
    TPseudoTerminal line;
    ASSERT_TRUE(line.Create()) << line.ErrorText();
    ASSERT_TRUE(line.Open(""));
    ScriptedPanel panel(line);

    TQtSerialDevice device;
    TQtPollTimer poll;
    poll.PollOnReadyRead(device);
    TQtWaitHost waitHost;
    TKRNPanelComms link;
    ConfigureKRNPanelLink(link);
    link.SetDevice(&device);
    link.SetPollTimer(&poll);
    link.SetWaitHost(&waitHost);
    link.SetPortName(line.SlavePath());

    std::vector<std::string> events;
    link.SetOnHandshakeReceived([&] { events.push_back("handshake"); });
    link.SetOnPacketReceived(
        [&](char cmd, const std::string& packet) { events.push_back(std::string("packet:") + cmd + ":" + packet); });
    link.SetOnAck([&] { events.push_back("ack"); });
    link.SetOnInvalidChecksum([&] { events.push_back("checksum"); });
    link.SetOnTimeOut([&] { events.push_back("timeout"); });

    ASSERT_TRUE(link.OpenComms()) << device.LastErrorText().toStdString();
    ASSERT_TRUE(RunEventsUntil([&] { return link.HandshakeReceived(); }));
    EXPECT_EQ(link.ProtocolType(), TPanelProtocol::ppNew);
    ASSERT_EQ(panel.Requests.size(), 1u);
    EXPECT_EQ(panel.Requests[0], std::string("\x01\x00\x41\x00\x41", 5));

    link.SetPanelNumber(3);
    link.SendString(std::string("G\0", 2));
    ASSERT_TRUE(RunEventsUntil([&] { return events.size() >= 3; }));
    EXPECT_EQ(panel.Requests.back(), std::string("\x01\x03\x47\x00\x4A", 5));

    link.SendString(std::string("W\x01\x02", 3));
    ASSERT_TRUE(RunEventsUntil([&] { return events.size() >= 4; }));
    EXPECT_EQ(panel.Requests.back(), std::string("\x01\x03W\x01\x02", 5) + static_cast<char>(3 + 'W' + 1 + 2));

    const std::string site = std::string("G\x03", 2) + "abc";
    EXPECT_EQ(events, (std::vector<std::string>{"handshake", "packet:A:" + TPanelComms::HandshakeReply(),
                                                "packet:G:" + FrameReply(site), "ack"}));
    link.CloseComms();
    EXPECT_FALSE(device.IsOpen());
}

// The panel's end of the line goes away while the link is connected: the link closes the port, reports the
// loss once with the port's name, and nothing watches the dead line any more.
TEST(PanelLinkEndToEnd, ALineWhosePanelEndGoesAwayIsClosedAndReportedOnce)
{
    auto line = std::make_unique<TPseudoTerminal>();
    ASSERT_TRUE(line->Create()) << line->ErrorText();
    ASSERT_TRUE(line->Open(""));
    auto panel = std::make_unique<ScriptedPanel>(*line);
    const std::string path = line->SlavePath();

    TQtSerialDevice device;
    TQtPollTimer poll;
    poll.PollOnReadyRead(device);
    TQtWaitHost waitHost;
    TKRNPanelComms link;
    ConfigureKRNPanelLink(link);
    link.SetDevice(&device);
    link.SetPollTimer(&poll);
    link.SetWaitHost(&waitHost);
    link.SetPortName(path);
    int lost = 0;
    link.SetOnLineLost([&] { ++lost; });
    ASSERT_TRUE(link.OpenComms());
    ASSERT_TRUE(RunEventsUntil([&] { return link.HandshakeReceived(); }));

    panel.reset();
    line.reset();
    ASSERT_TRUE(RunEventsUntil([&] { return lost > 0; }));
    EXPECT_FALSE(link.IsOpen());
    EXPECT_FALSE(device.IsOpen());
    EXPECT_FALSE(poll.Active());
    EXPECT_FALSE(link.HandshakeReceived());
    EXPECT_EQ(link.LastErrorText().rfind("The serial port " + path + " was lost: ", 0), 0u) << link.LastErrorText();

    int errors = 0;
    QObject::connect(&device.SerialPort(), &QSerialPort::errorOccurred, [&] { ++errors; });
    RunEventsUntil([] { return false; }, 300); // events run for a while: nothing happens on the closed line
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(errors, 0);
}
