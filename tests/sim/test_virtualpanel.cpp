// The virtual panel on a line: frames in, replies out, in virtual time on the in-memory serial pair. The
// requests are raw frames built by hand; the last tests put the tool's own link on the other end.
#include "sim/virtualpanel.h"

#include "comms/krnpanelcomms.h"
#include "comms/memoryserialpair.h"
#include "comms/virtualtime.h"
#include "framework/sigerror.h"
#include "sim/simtesthelpers.h"

#include <gtest/gtest.h>

namespace krn {
namespace {

using namespace krn::simtest;

// The panel on end B of an in-memory line; the test is the tool on end A.
class VirtualPanelLine : public ::testing::Test {
protected:
    VirtualPanelLine()
    {
        tool().Open("tool");
        panel.SetClock(&time);
        EXPECT_TRUE(panel.Attach(pair.B()));
        timer->PollOnArrival(pair.B());
        panel.SetPollTimer(timer.get());
    }

    TMemorySerialEnd& tool() { return pair.A(); }

    // Sends bytes and returns what the panel has answered 100 ms later.
    std::string Exchange(const std::string& Bytes)
    {
        tool().Send(Bytes);
        time.RunFor(100);
        return tool().ReceiveAll();
    }

    TVirtualTime time;
    TMemorySerialPair pair{&time};
    std::unique_ptr<TVirtualPollTimer> timer = time.CreatePollTimer();
    TVirtualPanel panel{TSystemType::stApolloLoop};
};

TEST_F(VirtualPanelLine, AnswersTheHandshake)
{
    EXPECT_EQ(Hex(Exchange(Bytes({0x01, 0x00, 0x41, 0x00, 0x41}))), "41 00 41");
    ASSERT_EQ(panel.Log().size(), 2u);
    EXPECT_EQ(panel.Log()[0].Kind, TPanelLogKind::plkRequest);
    EXPECT_EQ(Hex(panel.Log()[0].Bytes), "01 00 41 00 41");
    EXPECT_TRUE(panel.Log()[0].ForThisPanel);
    EXPECT_EQ(panel.Log()[1].Kind, TPanelLogKind::plkReply);
    EXPECT_EQ(Hex(panel.Log()[1].Bytes), "41 00 41");
    EXPECT_EQ(panel.AnsweredFrames('A'), 1);
}

TEST_F(VirtualPanelLine, StoresTheZoneNameOfTheExampleAndReadsItBack)
{
    // 01, panel 1, record 46 06 07 48 61 6C 6C 00, checksum.
    const std::string frame = Bytes({0x01, 0x01, 0x46, 0x06, 0x07, 0x48, 0x61, 0x6C, 0x6C, 0x00, 0xD5});
    EXPECT_EQ(frame, Frame(1, 'F', std::string("\x07Hall\0", 6)));
    EXPECT_EQ(Exchange(frame), kAck);
    EXPECT_EQ(panel.Site().ZoneList()->GetZone(7)->Name(), "Hall");
    EXPECT_EQ(Hex(Exchange(Frame(1, 'E', Bytes({7})))), Hex(Packet('E', std::string("Hall\0", 5))));
    EXPECT_EQ(panel.Requests(), (std::vector<std::string>{frame, Frame(1, 'E', Bytes({7}))}));
}

TEST_F(VirtualPanelLine, AnswersOnlyItsOwnNumberAndTheHandshakeOnZero)
{
    panel.SetPanelNumber(3);
    EXPECT_EQ(Exchange(Frame(2, 'G')), "");
    EXPECT_EQ(Exchange(Frame(0, 'G')), "");                       // only the handshake uses 0
    EXPECT_EQ(Exchange(Frame(3, 'X')), Packet('X', Bytes({10}))); // fault lockout of a new site
    EXPECT_EQ(Exchange(Frame(0, 'A')), Packet('A'));
    EXPECT_EQ(panel.AnsweredFrames(), 2u);
    EXPECT_THROW(panel.SetPanelNumber(256), ESigError);
}

TEST_F(VirtualPanelLine, RefusesAWrongChecksumAddressedToIt)
{
    std::string frame = Frame(1, 'G');
    frame.back() = static_cast<char>(frame.back() + 1);
    EXPECT_EQ(Exchange(frame), kNak);
    EXPECT_FALSE(panel.Log()[0].ChecksumOK);
    std::string other = Frame(2, 'G');
    other.back() = static_cast<char>(other.back() + 1);
    EXPECT_EQ(Exchange(other), "");
    EXPECT_EQ(panel.AnsweredFrames(), 0u);
}

TEST_F(VirtualPanelLine, SkipsNoiseAndAssemblesFramesSplitAcrossPolls)
{
    const std::string frame = Frame(1, 'V');
    tool().Send(Bytes({0x06, 0xFF, 0x41}) + frame.substr(0, 3));
    time.RunFor(20);
    EXPECT_EQ(tool().ReceiveAll(), "");
    EXPECT_EQ(Exchange(frame.substr(3)), Packet('V', Bytes({0, 2})));
    ASSERT_FALSE(panel.Log().empty());
    EXPECT_EQ(panel.Log()[0].Kind, TPanelLogKind::plkNoise);
    EXPECT_EQ(Hex(panel.Log()[0].Bytes), "06 FF 41");
}

TEST_F(VirtualPanelLine, DropsAFrameThatStopsHalfWay)
{
    tool().Send(Frame(1, 'E', Bytes({1})).substr(0, 4)); // the length promises one data byte
    time.RunFor(panel.FrameGapMs() + 20);
    // The next frame is read afresh, not as the rest of the stalled one.
    EXPECT_EQ(Exchange(Frame(1, 'e')), Packet('e', Bytes({1})));
    const auto noise = std::find_if(panel.Log().begin(), panel.Log().end(),
                                    [](const TPanelLogEntry& e) { return e.Kind == TPanelLogKind::plkNoise; });
    ASSERT_NE(noise, panel.Log().end());
    EXPECT_EQ(Hex(noise->Bytes), "01 01 45 01");
}

TEST_F(VirtualPanelLine, ScriptedSituations)
{
    panel.ApplyFaultList(ParsePanelFaultList("nolink,looptype=5,loops=1,protocol=vant,handshake=2"));
    EXPECT_EQ(Exchange(Frame(0, 'A')), "");
    EXPECT_EQ(Exchange(Frame(0, 'A')), "");
    EXPECT_EQ(Exchange(Frame(0, 'A')), Packet('A'));
    EXPECT_EQ(Exchange(Frame(1, 'B')), Packet('B', Bytes({0})));
    EXPECT_EQ(Exchange(Frame(1, 'V')), Packet('V', Bytes({5, 1})));
    panel.Memory().SetLoopTypeReply(std::nullopt);
    EXPECT_EQ(Exchange(Frame(1, 'V')), Packet('V', Bytes({4, 1})));
}

TEST_F(VirtualPanelLine, FaultsDamageTheReplyAsTheyShould)
{
    TPanelFaultPlan plan;
    plan.Scripted = {{'V', 1, TPanelFault::pfBadChecksum}, {'V', 2, TPanelFault::pfGarbage},
                     {'V', 3, TPanelFault::pfTruncated},   {'V', 4, TPanelFault::pfNak},
                     {'V', 5, TPanelFault::pfNoReply},     {'F', 1, TPanelFault::pfNoReply},
                     {'F', 2, TPanelFault::pfNak},         {'F', 3, TPanelFault::pfBadChecksum}};
    panel.SetFaultPlan(plan);
    const std::string good = Packet('V', Bytes({0, 2}));

    std::string bad = good;
    bad.back() = static_cast<char>(bad.back() + 1);
    EXPECT_EQ(Hex(Exchange(Frame(1, 'V'))), Hex(bad));

    const std::string garbage = Exchange(Frame(1, 'V'));
    ASSERT_GT(garbage.size(), good.size());
    EXPECT_LE(garbage.size(), good.size() + 8);
    EXPECT_EQ(garbage.substr(garbage.size() - good.size()), good);

    const std::string truncated = Exchange(Frame(1, 'V'));
    EXPECT_LT(truncated.size(), good.size());
    EXPECT_EQ(truncated, good.substr(0, truncated.size()));

    EXPECT_EQ(Exchange(Frame(1, 'V')), kNak);
    EXPECT_EQ(Exchange(Frame(1, 'V')), "");
    EXPECT_EQ(Exchange(Frame(1, 'V')), good);
    EXPECT_EQ(panel.Log().back().Fault, TPanelFault::pfNone);

    // A record that is not heard or is refused is not stored; a damaged acknowledgement is no damage.
    const std::string hall = Frame(1, 'F', std::string("\x07Hall\0", 6));
    EXPECT_EQ(Exchange(hall), "");
    EXPECT_EQ(Exchange(hall), kNak);
    EXPECT_EQ(panel.Site().ZoneList()->GetZone(7)->Name(), "Zone 7");
    EXPECT_EQ(Exchange(hall), kAck);
    EXPECT_EQ(panel.Site().ZoneList()->GetZone(7)->Name(), "Hall");
}

// The replies of a panel to the same 300 requests under a fault plan.
std::vector<TPanelLogEntry> RepliesUnder(const TPanelFaultPlan& Plan)
{
    TVirtualTime time;
    TMemorySerialPair pair{&time};
    pair.A().Open("tool");
    TVirtualPanel panel(TSystemType::stHochikiLoop);
    panel.SetClock(&time);
    panel.Attach(pair.B());
    panel.SetFaultPlan(Plan);
    for (int i = 0; i < 300; ++i) {
        pair.A().Send(Frame(1, "EZMi"[i % 4], Bytes({i % 41})));
        time.RunFor(10);
        panel.Poll();
    }
    std::vector<TPanelLogEntry> replies;
    for (const TPanelLogEntry& e : panel.Log())
        if (e.Kind == TPanelLogKind::plkReply)
            replies.push_back(e);
    return replies;
}

TEST(VirtualPanelFaults, AFixedSeedGivesTheSameFaultsTwice)
{
    TPanelFaultPlan plan = ParsePanelFaultList("seed=1234,noreply=5,nak=5,checksum=5,garbage=5,truncate=5").Plan;
    const std::vector<TPanelLogEntry> first = RepliesUnder(plan);
    const std::vector<TPanelLogEntry> second = RepliesUnder(plan);
    ASSERT_EQ(first.size(), second.size());
    int faults = 0;
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].Fault, second[i].Fault) << i;
        EXPECT_EQ(first[i].Bytes, second[i].Bytes) << i;
        faults += first[i].Fault != TPanelFault::pfNone;
    }
    EXPECT_GT(faults, 40);
    EXPECT_LT(faults, 110);

    plan.Seed = 1235;
    const std::vector<TPanelLogEntry> other = RepliesUnder(plan);
    bool differs = other.size() != first.size();
    for (std::size_t i = 0; !differs && i < first.size(); ++i)
        differs = other[i].Fault != first[i].Fault || other[i].Bytes != first[i].Bytes;
    EXPECT_TRUE(differs);
}

TEST_F(VirtualPanelLine, PacingDeliversTheReplyAfterTheWireTimes)
{
    panel.SetPacing(TPanelPacing{true, 9600, 5});
    panel.SetPollTimer(timer.get(), 1);
    // "\" is 5 bytes on the line (6 ms at 9600 bit/s), its reply 23 bytes (24 ms), plus 5 ms.
    const std::uint64_t start = time.NowMs();
    tool().Send(Frame(1, '\\'));
    ASSERT_TRUE(time.RunUntil([&] { return tool().BytesAvailable() > 0; }, 1000));
    EXPECT_EQ(time.NowMs() - start, 6u + 5u + 24u);
    EXPECT_EQ(tool().ReceiveAll(), Packet('\\', "09A0609A0609A0609A06"));

    // Two requests at once: the second reply follows the first on the line (V: 6 ms, X: 5 ms).
    tool().Send(Frame(1, 'V') + Frame(1, 'X'));
    const std::uint64_t second = time.NowMs();
    ASSERT_TRUE(time.RunUntil([&] { return tool().BytesAvailable() >= 5; }, 1000));
    EXPECT_EQ(time.NowMs() - second, 6u + 5u + 6u);
    ASSERT_TRUE(time.RunUntil([&] { return tool().BytesAvailable() >= 9; }, 1000));
    EXPECT_EQ(time.NowMs() - second, 6u + 5u + 6u + 5u);
}

// The tool's own link (not its transfers) on the other end: the handshake, also when the panel only
// answers after the link has moved on to the old line variant.
class VirtualPanelWithLink : public VirtualPanelLine {
protected:
    VirtualPanelWithLink()
    {
        tool().Close();
        ConfigureKRNPanelLink(link);
        link.SetDevice(&pair.A());
        link.SetClock(&time);
        link.SetPollTimer(linkTimer.get());
        link.SetWaitHost(&time);
        linkTimer->PollOnArrival(pair.A());
        link.SetOnPacketReceived([this](char, const std::string& p) { packets.push_back(p); });
    }

    std::unique_ptr<TVirtualPollTimer> linkTimer = time.CreatePollTimer();
    TKRNPanelComms link;
    std::vector<std::string> packets;
};

TEST_F(VirtualPanelWithLink, TheLinkConnectsAndGetsReplies)
{
    ASSERT_TRUE(link.OpenComms());
    ASSERT_TRUE(time.RunUntil([&] { return link.HandshakeReceived(); }, 1000));
    EXPECT_EQ(link.ProtocolType(), TPanelProtocol::ppNew);
    link.SetPanelNumber(1);
    link.SendString(Bytes({'V', 0}));
    ASSERT_TRUE(time.RunUntil([&] { return packets.size() == 2; }, 1000));
    EXPECT_EQ(packets[1], Packet('V', Bytes({0, 2})));
}

TEST_F(VirtualPanelWithLink, TheLinkMovesOnToTheOldVariantWhenThePanelIsSilent)
{
    panel.SetIgnoredHandshakes(11); // one attempt and ten retries without parity
    ASSERT_TRUE(link.OpenComms());
    ASSERT_TRUE(time.RunUntil([&] { return link.HandshakeReceived(); }, 60000));
    EXPECT_EQ(link.ProtocolType(), TPanelProtocol::ppOld);
    EXPECT_EQ(panel.AnsweredFrames('A'), 1);
}

} // namespace
} // namespace krn
