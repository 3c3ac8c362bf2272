// The panel's memory: what each request is answered with and what each record stores, checked against
// the byte layouts of the protocol with packets built by hand.
#include "sim/panelmemory.h"

#include "framework/sigerror.h"
#include "sim/simtesthelpers.h"
#include "site/populatedsite.h"

#include <gtest/gtest.h>

namespace krn {
namespace {

using namespace krn::simtest;

// Requires a packet of at least three bytes. It drops the command and length bytes in front and
// the checksum byte at the end.
std::string Data(const std::string& Packet)
{
    // Command, length, data, checksum: the data bytes.
    return Packet.substr(2, Packet.size() - 3);
}

// Each test starts from a fresh memory for an Apollo loop site, so state set in one test never
// reaches another.
class PanelMemory : public ::testing::Test {
protected:
    TPanelMemory fMemory{TSystemType::stApolloLoop};

    // The kind check is non-fatal, so the bytes are still returned when the answer is not a
    // packet, and the caller's comparison fails too.
    std::string Ask(char Command, const std::string& Data = {})
    {
        const TPanelAnswer a = fMemory.Answer(Command, Data);
        EXPECT_EQ(a.Kind, TPanelAnswerKind::pakPacket) << Command << " " << Hex(Data);
        return a.Bytes;
    }
    // An ACK or NAK must be the single byte kAck or kNak. The kind is returned so the caller
    // decides whether a refusal fails the test.
    TPanelAnswerKind Store(char Command, const std::string& Data)
    {
        const TPanelAnswer a = fMemory.Answer(Command, Data);
        if (a.Kind == TPanelAnswerKind::pakAck) {
            EXPECT_EQ(a.Bytes, kAck);
        } else if (a.Kind == TPanelAnswerKind::pakNak) {
            EXPECT_EQ(a.Bytes, kNak);
        }
        return a.Kind;
    }
    TZone& Zone(int i) { return *fMemory.Site().ZoneList()->GetZone(i); }
};

// Store drops the command byte and the length byte, and the zone byte opens the data. The
// neighbouring zone 6 keeps its default name, which shows the record touched only its own zone.
TEST_F(PanelMemory, TheZoneNameRecordOfTheExampleStoresHallAsZone7)
{
    // Record 46 06 07 48 61 6C 6C 00: "F", length 6, zone 7, "Hall", 0x00.
    const std::string record = Bytes({0x46, 0x06, 0x07, 0x48, 0x61, 0x6C, 0x6C, 0x00});
    EXPECT_EQ(Store(record[0], record.substr(2)), TPanelAnswerKind::pakAck);
    EXPECT_EQ(Zone(7).Name(), "Hall");
    EXPECT_EQ(Zone(6).Name(), "Zone 6");
    // Read back: "E" 07 answers the name and its 0x00 byte.
    EXPECT_EQ(Hex(Ask('E', Bytes({7}))), Hex(Packet('E', std::string("Hall\0", 5))));
}

// Names are indexed by two low-byte-first bytes. The record {0xE7, 0x03} carries index 0x03E7 =
// 999 and ends the download. The empty name at index 3 ends the list as well, so old names 3 and 4
// are dropped rather than kept.
TEST_F(PanelMemory, ThreeDeviceNamesArriveAsFourRecordsAndTheEndRecord)
{
    fMemory.SetDeviceNames({"old 0", "old 1", "old 2", "old 3", "old 4"});
    const std::string records[] = {
        Bytes({0, 0}) + std::string("No name allocated\0", 18),
        Bytes({1, 0}) + std::string("Kitchen\0", 8),
        Bytes({2, 0}) + std::string("Stair \xE9\0", 8),
        Bytes({3, 0}) + std::string("\0", 1),
        Bytes({0xE7, 0x03, 0x00}),
    };
    for (const std::string& r : records)
        EXPECT_EQ(Store('D', r), TPanelAnswerKind::pakAck) << Hex(r);
    EXPECT_EQ(fMemory.DeviceNames(), (std::vector<std::string>{"No name allocated", "Kitchen", "Stair \xE9"}));

    // Read back with "C" i: each name with its 0x00; past the last a lone 0x00 (n = 1 ends the list).
    EXPECT_EQ(Ask('C', Bytes({1})), Packet('C', std::string("Kitchen\0", 8)));
    EXPECT_EQ(Ask('C', Bytes({2})), Packet('C', std::string("Stair \xE9\0", 8)));
    // Index 3 lies past the last stored name and 255 far past it. Both answer the one 0x00 byte
    // that marks the end of the list.
    EXPECT_EQ(Ask('C', Bytes({3})), Packet('C', std::string(1, '\0')));
    EXPECT_EQ(Ask('C', Bytes({255})), Packet('C', std::string(1, '\0')));
}

// Multi-byte values go low byte first: 300 = 0x012C gives 2C 01, 0x1234 gives 34 12 and 65535
// gives FF FF. The two dependency kinds travel as letters. The last byte is 0x06, with the MCP
// flag in bit 1, end delays in bit 2 and the clear detector flag in bit 0. The length byte is 19.
TEST_F(PanelMemory, ZoneReplyHasItsNineteenBytesInOrder)
{
    TZone& z = Zone(12);
    z.SetSounderDelay(300);
    z.SetRelay1Delay(0x1234);
    z.SetRelay2Delay(65535);
    z.SetRemoteDelay(1);
    z.SetDependancy(kDayDependancyKind, kDependancyDwelling);
    z.SetDependancy(kNightDependancyKind, kDependancyInvestigation);
    z.SetDependancy(kDayAlarmReset, 0x0203);
    z.SetDependancy(kDayDetectorReset, 0x0405);
    z.SetDependancy(kNightAlarmReset, 0x0607);
    z.SetDependancy(kNightDetectorReset, 0x0809);
    z.SetDetector(false);
    z.SetMCP(true);
    z.SetEndDelays(true);
    const std::string expected = Packet('Z', Bytes({0x2C, 0x01, 0x34, 0x12, 0xFF, 0xFF, 0x01, 0x00, 'D', 'I', 0x03,
                                                    0x02, 0x05, 0x04, 0x07, 0x06, 0x09, 0x08, 0x06}));
    const std::string reply = Ask('Z', Bytes({12}));
    EXPECT_EQ(Hex(reply), Hex(expected));
    EXPECT_EQ(reply[1], 19);
}

// Byte 8 of the zone data is the day dependency letter, after four two-byte delays. Kinds outside
// 1 to 6, such as 0 and 9, travel as 'N', like kind 4.
TEST_F(PanelMemory, DependencyKindsTravelAsTheirLetters)
{
    const std::pair<int, char> kinds[] = {{1, 'A'}, {2, 'B'}, {3, 'C'}, {4, 'N'},
                                          {5, 'I'}, {6, 'D'}, {0, 'N'}, {9, 'N'}};
    for (const auto& [kind, letter] : kinds) {
        Zone(1).SetDependancy(kDayDependancyKind, kind);
        EXPECT_EQ(Data(Ask('Z', Bytes({1})))[8], letter) << kind;
    }
}

// The sixteen bytes are each group's setting for the zone (g % 3 gives 1, 2, 0, ...). Then come
// the two panel sounder groups (7, 16) and the two tones, each sent plus one: 2 gives 3 and 0
// gives 1. Resound is last, giving 21 bytes.
TEST_F(PanelMemory, GroupReplyHasTheGroupsPanelSoundersTonesAndResound)
{
    TZone& z = Zone(3);
    for (int g = 1; g <= 16; ++g)
        z.SetGroup(g, g % 3);
    TSiteFile& site = fMemory.Site();
    site.SetPanelSounder1_Group(7);
    site.SetPanelSounder2_Group(16);
    site.SetIntermittentTone(2);
    site.SetContinuousTone(0);
    site.SetReSound_Function(true);
    const std::string reply = Ask('M', Bytes({3}));
    EXPECT_EQ(Hex(reply), Hex(Packet('M', Bytes({1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 7, 16, 3, 1, 1}))));
    EXPECT_EQ(reply[1], 21);
}

// The target 0x0102 gives 02 01 and the start parameter 516 = 0x0204 gives 04 02. The reset
// parameter 3 takes two bytes, 03 00, and the time "17:45" is sent minute first: 45, 17.
TEST_F(PanelMemory, RuleReplyHasElevenBytes)
{
    TC_ETable& table = *fMemory.Site().C_ETable();
    TC_EArray& rule = *table.GetC_ETable(9);
    rule.SetC_EArray(kCEAction, 50);
    rule.SetC_EArray(kCEActionTarget, 0x0102);
    rule.SetC_EArray(kCEStartCondition, 153);
    rule.SetC_EArray(kCEStartParameter, 516);
    rule.SetC_EArray(kCEResetCondition, 25);
    rule.SetC_EArray(kCEResetParameter, 3);
    table.SetTime_Event(9, "17:45");
    const std::string reply = Ask('s', Bytes({9}));
    EXPECT_EQ(Hex(reply), Hex(Packet('s', Bytes({50, 0x02, 0x01, 153, 0x04, 0x02, 25, 3, 0, 45, 17}))));
    EXPECT_EQ(reply[1], 11);
}

// The first byte is the protocol's ordinal and the second the loop count. SetLoopTypeReply
// overrides only the first byte, so the count of 2 left by the last loop pass stays. Three loops
// are refused by throwing.
TEST_F(PanelMemory, LoopTypeReplyCarriesTheProtocolOrdinalAndTheLoopCount)
{
    for (const TSystemType p : kAllSystemTypes)
        for (const int loops : {1, 2}) {
            fMemory.SetProtocol(p);
            fMemory.SetNoOfLoops(loops);
            EXPECT_EQ(Ask('V'), Packet('V', Bytes({static_cast<int>(p), loops})));
        }
    fMemory.SetLoopTypeReply(5);
    EXPECT_EQ(Ask('V'), Packet('V', Bytes({5, 2})));
    EXPECT_THROW(fMemory.SetNoOfLoops(3), ESigError);
}

// An 'A' request answers an empty packet: 41 00 and the checksum 41. 'B' answers 0xFF while the
// loop link is fitted and 0x00 once it is cleared.
TEST_F(PanelMemory, ConnectionRepliesLinkAndVersions)
{
    EXPECT_EQ(Ask('A'), Bytes({0x41, 0x00, 0x41}));
    EXPECT_EQ(Ask('B'), Packet('B', Bytes({0xFF})));
    fMemory.SetLinkFitted(false);
    EXPECT_EQ(Ask('B'), Packet('B', Bytes({0x00})));

    // A new site has no versions ("Not Available"): the panel reports its factory version.
    EXPECT_EQ(Ask('\\'), Packet('\\', "09A0609A0609A0609A06"));
    // Each of the four versions fills exactly five bytes. "L1" is padded with spaces, "09B0099" is
    // cut to "09B00", and a set version replaces the factory "09A06" only in its own field.
    fMemory.SetMainVersion("09A07");
    fMemory.SetLoop1Version("L1");
    fMemory.SetLoop2Version("09B0099");
    fMemory.SetFrontPanelVersion("FP001");
    EXPECT_EQ(Ask('\\'), Packet('\\', "09A07L1   09B00FP001"));
}

TEST_F(PanelMemory, SiteRepliesHaveTheirLayouts)
{
    TSiteFile& site = fMemory.Site();
    site.SetMaintenanceString("Call 0123");
    site.SetMaintenanceDate(TSigDate{std::chrono::year(2031), std::chrono::March, std::chrono::day(7)});
    site.SetAL2Code("4132");
    site.SetAL3Code("2314");
    site.SetDiscovery_Polling_LED(true);
    site.SetMCP_Delay(1);
    site.SetDetector_Delay(5);
    site.SetIO_Delay(3);
    site.SetFaultLockout(10);
    site.SetPhasedDelay(65535);
    site.SetInvestigationPeriod(300);
    site.SetInvestigationPeriod1(180);
    site.SetQuiescentString("KRN Fire Panel");
    site.SetNightEnd("06:15");
    site.SetNightBegin("22:30");
    site.SetReCalTime("04:00");
    site.SetDay_Enable_Flags(31);
    site.SetNight_Enable_Flags(96);
    site.SetBST_Adjustment(true);
    site.SetRealTime_Event_Output(false);

    EXPECT_EQ(Ask('G'), Packet('G', std::string("Call 0123\0", 10)));
    // The date goes as the year within the century, then month and day: 2031, March 7 gives 31, 3,
    // 7.
    EXPECT_EQ(Ask('K'), Packet('K', Bytes({31, 3, 7})));
    // The access code goes as a 16-bit number, low byte first: 4132 = 0x1024 gives 24 10.
    EXPECT_EQ(Ask('O'), Packet('O', Bytes({0x24, 0x10})));
    // The code 2314 = 0x090A comes first, then the LED flag. The three delays are each sent minus
    // one: 1, 5 and 3 give 0, 4 and 2.
    EXPECT_EQ(Ask('Q'), Packet('Q', Bytes({0x0A, 0x09, 1, 0, 4, 2})));
    EXPECT_EQ(Ask('X'), Packet('X', Bytes({10})));
    EXPECT_EQ(Ask('S'), Packet('S', Bytes({0xFF, 0xFF, 0x2C, 0x01, 0xB4, 0x00})));
    EXPECT_EQ(Ask('m'), Packet('m', std::string("KRN Fire Panel\0", 15)));
    // The times go minute then hour: 06:15, 22:30, then 04:00. Next come the day and night flags,
    // then BST and the real-time event output as 1 and 0.
    EXPECT_EQ(Ask('o'), Packet('o', Bytes({15, 6, 30, 22, 0, 4, 31, 96, 1, 0})));
}

// Repeaters and outputs are indexed by their number, as the request byte, and the network matrix
// is sent as eight bytes.
TEST_F(PanelMemory, NetworkRepliesHaveTheirLayouts)
{
    TSiteFile& site = fMemory.Site();
    TRepeaterList& r = *site.RepeaterList();
    r.GetRepeater(3)->SetName("Gate");
    r.GetRepeater(3)->SetFitted(true);
    r.GetRepeater(1)->SetFitted(false);
    r.GetOutput(2)->SetName("Lift");
    r.GetOutput(2)->SetFitted(true);
    r.SetSegment(4);
    r.SetPanelName("Main");
    site.KRN_Network()->SetPAccept_Faults(3, true);
    site.KRN_Network()->SetPAccept_Occupied(3, true);
    site.KRN_Network()->SetPAccept_Alarms(8, true);

    EXPECT_EQ(Ask(']', Bytes({3})), Packet(']', std::string("Gate\0", 5)));
    EXPECT_EQ(Ask('a', Bytes({3})), Packet('a', Bytes({0xFF})));
    EXPECT_EQ(Ask('a', Bytes({1})), Packet('a', Bytes({0x00})));
    // Panel 3's faults and occupied flags land in byte 2 and panel 8's alarm flag in byte 7.
    EXPECT_EQ(Ask('u'), Packet('u', Bytes({0, 0, 1 | 2 | 32, 0, 0, 0, 0, 4})));
    EXPECT_EQ(Ask('e'), Packet('e', Bytes({4})));
    EXPECT_EQ(Ask('g'), Packet('g', std::string("Main\0", 5)));
    EXPECT_EQ(Ask('_', Bytes({2})), Packet('_', std::string("Lift\0", 5)));
    EXPECT_EQ(Ask('c', Bytes({2})), Packet('c', Bytes({0xFF})));
}

// The 'I' request's second byte picks the loop counting from 0, so 1 reads ZYLLoop2. The reply
// repeats slot and loop, then the type, the zone byte and shared data 2 to 8. Each slot gets
// distinct shared values, 10 * k plus its last digit, so bytes from another slot would show.
TEST_F(PanelMemory, PointReplyCarriesTypeZoneByteAndSharedData)
{
    TZYLLoop& loop = *fMemory.Site().ZYLLoop2();
    const struct {
        int Slot;
        int Type;
        int Zone;
        int ZoneByte; // what goes in d3
    } cases[] = {
        {5, 20, 17, 17},     // optical detector: its zone
        {6, 4, 9, 0x80 | 9}, // sounder: its zone with bit 7
        {7, 8, 3, 0x21},     // I/O unit, with sub-addresses: shared data element 1
        {253, 31, 40, 40},   // the last point of an Apollo loop
    };
    for (const auto& c : cases) {
        TDeviceType& d = *loop.GetDevice(c.Slot);
        d.SetDevType(c.Type);
        d.SetZone(c.Zone);
        d.SetSharedData(1, 0x21);
        for (int k = 2; k <= 8; ++k)
            d.SetSharedData(k, 10 * k + c.Slot % 10);
        std::string expected = Bytes({c.Slot, 1, c.Type, c.ZoneByte});
        for (int k = 2; k <= 8; ++k)
            expected += static_cast<char>(10 * k + c.Slot % 10);
        EXPECT_EQ(Hex(Ask('I', Bytes({c.Slot, 1}))), Hex(Packet('I', expected))) << c.Slot;
    }
}

// On a System Sensor loop, points 1 to 99 are slots 1 to 99, and points 101 to 199 are the modules
// in slots 100 to 198. Points 100 and 200 have no slot and answer type 254.
TEST_F(PanelMemory, SystemSensorPointsCountModulesFrom101)
{
    fMemory.SetProtocol(TSystemType::stSysSensorLoop);
    TZYLLoop& loop = *fMemory.Site().ZYLLoop1();
    loop.GetDevice(99)->SetDevType(1);
    loop.GetDevice(100)->SetDevType(2);
    loop.GetDevice(198)->SetDevType(3);
    EXPECT_EQ(Data(Ask('I', Bytes({99, 0})))[2], 1);
    EXPECT_EQ(Data(Ask('I', Bytes({101, 0})))[2], 2);                               // module M1 is slot 100
    EXPECT_EQ(Data(Ask('I', Bytes({199, 0})))[2], 3);                               // module M99 is slot 198
    EXPECT_EQ(static_cast<unsigned char>(Data(Ask('I', Bytes({100, 0})))[2]), 254); // no point 100
    EXPECT_EQ(static_cast<unsigned char>(Data(Ask('I', Bytes({200, 0})))[2]), 254);
}

// With one loop, a read of the second loop answers an empty point of type 254 even though the site
// holds a device there. The write is refused, and its loop byte 2 counts from 1, unlike the
// request's.
TEST_F(PanelMemory, ALoopThePanelDoesNotHaveAnswersEmptyPoints)
{
    fMemory.SetNoOfLoops(1);
    fMemory.Site().ZYLLoop2()->GetDevice(1)->SetDevType(20);
    EXPECT_EQ(Ask('I', Bytes({1, 1})), Packet('I', Bytes({1, 1, 254, 0, 0, 0, 0, 0, 0, 0, 0})));
    EXPECT_EQ(Store('J', Bytes({1, 2, 20, 1, 0, 0, 0, 0, 0, 0, 0})), TPanelAnswerKind::pakNak);
}

// An out-of-range item still answers a packet of the normal length, all zeros. For a name that is
// a lone 0x00.
TEST_F(PanelMemory, ItemsPastTheEndOfATableAnswerEmpty)
{
    EXPECT_EQ(Ask('M', Bytes({41})), Packet('M', std::string(21, '\0')));
    EXPECT_EQ(Ask('i', Bytes({41})), Packet('i', std::string(20, '\0')));
    EXPECT_EQ(Ask('Z', Bytes({41})), Packet('Z', std::string(19, '\0')));
    EXPECT_EQ(Ask('E', Bytes({41})), Packet('E', std::string(1, '\0')));
    EXPECT_EQ(Ask('s', Bytes({17})), Packet('s', std::string(11, '\0')));
    EXPECT_EQ(Ask(']', Bytes({9})), Packet(']', std::string(1, '\0')));
}

// A record stored, then the load request of the same item: the reply carries what was stored.
struct TRoundTrip {
    const char* Name;
    char Record;
    std::string RecordData;
    char Request;
    std::string RequestData;
    std::string ReplyData;
};

class PanelMemoryRoundTrip : public PanelMemory, public ::testing::WithParamInterface<TRoundTrip> {};

// The store is asserted so that a refused record does not go on to a misleading comparison of the
// reply.
TEST_P(PanelMemoryRoundTrip, TheLoadReplyCarriesWhatTheRecordStored)
{
    const TRoundTrip& t = GetParam();
    ASSERT_EQ(Store(t.Record, t.RecordData), TPanelAnswerKind::pakAck);
    EXPECT_EQ(Hex(Ask(t.Request, t.RequestData)), Hex(Packet(t.Request, t.ReplyData)));
}

// Adds the terminating 0x00 that every name and text record carries on the wire.
std::string Text(const char* s)
{
    return std::string(s) + '\0';
}

// Each Name must be unique and usable as a test name. A record may carry more than its reply: the
// date sends six bytes and answers three, and the panel name is stored without its 0x00 yet read
// back with it. A panel text is read back padded to 80 bytes.
INSTANTIATE_TEST_SUITE_P(
    Records, PanelMemoryRoundTrip,
    ::testing::Values(
        TRoundTrip{"LoopType", 'W', Bytes({1}), 'V', "", Bytes({1, 2})},
        TRoundTrip{"Point", 'J', Bytes({9, 2, 20, 33, 2, 3, 4, 5, 6, 7, 8}), 'I', Bytes({9, 1}),
                   Bytes({9, 1, 20, 33, 2, 3, 4, 5, 6, 7, 8})},
        TRoundTrip{"SounderPoint", 'J', Bytes({9, 1, 4, 0x85, 2, 3, 4, 5, 6, 7, 8}), 'I', Bytes({9, 0}),
                   Bytes({9, 0, 4, 0x85, 2, 3, 4, 5, 6, 7, 8})},
        TRoundTrip{"ZoneName", 'F', Bytes({40}) + Text("Panel eight"), 'E', Bytes({40}), Text("Panel eight")},
        TRoundTrip{"ZoneTimers", '[', Bytes({0, 1, 2, 3, 4, 5, 6, 7, 8, 'B', 'C', 9, 10, 11, 12, 13, 14, 15, 16, 5}),
                   'Z', Bytes({0}), Bytes({1, 2, 3, 4, 5, 6, 7, 8, 'B', 'C', 9, 10, 11, 12, 13, 14, 15, 16, 5})},
        TRoundTrip{"Groups", 'N', Bytes({5, 2, 2, 1, 1, 0, 0, 2, 2, 1, 1, 0, 0, 2, 2, 1, 1, 3, 4, 2, 6, 0}), 'M',
                   Bytes({5}), Bytes({2, 2, 1, 1, 0, 0, 2, 2, 1, 1, 0, 0, 2, 2, 1, 1, 3, 4, 2, 6, 0})},
        // "j" sends set entries 17 and 18 first; "i" answers 1 to 18 in order.
        TRoundTrip{"Sets", 'j', Bytes({4, 17, 18, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 0x58, 0x02}), 'i',
                   Bytes({4}), Bytes({1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 17, 18, 0x58, 0x02})},
        TRoundTrip{"NonFire", 'l', std::string(20, 'T') + std::string(20, 'F'), 'k', "",
                   std::string(20, 'T') + std::string(20, 'F')},
        TRoundTrip{"MaintenanceString", 'H', Text("Service due"), 'G', "", Text("Service due")},
        TRoundTrip{"MaintenanceDate", 'L', Bytes({24, 2, 29, 0, 0, 0}), 'K', "", Bytes({24, 2, 29})},
        TRoundTrip{"AccessLevel2", 'P', Bytes({0x39, 0x30}), 'O', "", Bytes({0x39, 0x30})},
        TRoundTrip{"AccessLevel3", 'R', Bytes({0x0F, 0x27, 1, 0, 9, 4}), 'Q', "", Bytes({0x0F, 0x27, 1, 0, 9, 4})},
        TRoundTrip{"FaultLockout", 'Y', Bytes({99}), 'X', "", Bytes({99})},
        TRoundTrip{"PhasedSettings", 'T', Bytes({1, 2, 3, 4, 5, 6}), 'S', "", Bytes({1, 2, 3, 4, 5, 6})},
        TRoundTrip{"QuiescentString", 'n', Text("North \xA9"), 'm', "", Text("North \xA9")},
        TRoundTrip{"DayNight", 'p', Bytes({59, 23, 0, 0, 30, 4, 127, 1, 1, 1}), 'o', "",
                   Bytes({59, 23, 0, 0, 30, 4, 127, 1, 1, 1})},
        TRoundTrip{"RepeaterName", '^', Bytes({8}) + Text("Annexe"), ']', Bytes({8}), Text("Annexe")},
        TRoundTrip{"RepeaterFitted", 'b', Bytes({8, 0xFF}), 'a', Bytes({8}), Bytes({0xFF})},
        TRoundTrip{"Segment", 'f', Bytes({7}), 'e', "", Bytes({7})},
        TRoundTrip{"NetworkMatrix", 'v', Bytes({63, 0, 1, 2, 4, 8, 16, 32}), 'u', "",
                   Bytes({63, 0, 1, 2, 4, 8, 16, 32})},
        TRoundTrip{"PanelName", 'h', "Gate house", 'g', "", Text("Gate house")},
        TRoundTrip{"OutputName", '`', Bytes({1}) + Text("Car park"), '_', Bytes({1}), Text("Car park")},
        TRoundTrip{"OutputFitted", 'd', Bytes({1, 0xFF}), 'c', Bytes({1}), Bytes({0xFF})},
        TRoundTrip{"Rule", 't', Bytes({16, 230, 1, 2, 130, 4, 2, 25, 0, 0, 59, 23}), 's', Bytes({16}),
                   Bytes({230, 1, 2, 130, 4, 2, 25, 0, 0, 59, 23})},
        TRoundTrip{"PanelText", 'x', Bytes({0, 0}) + Text("FIRE"), 'w', Bytes({0, 0}),
                   std::string("FIRE") + std::string(76, '\0')}),
    [](const ::testing::TestParamInfo<TRoundTrip>& info) { return std::string(info.param.Name); });

// Byte by byte: zone 7, sounder delay 2C 01 = 300, then dwelling and investigation. The day alarm
// reset 2C 01 = 300 and the detector reset 3C 00 = 60 follow. The last byte 3 sets detector and
// MCP and clears end delays.
TEST_F(PanelMemory, RecordsStoreIntoTheSiteDocument)
{
    TSiteFile& site = fMemory.Site();
    ASSERT_EQ(Store('[', Bytes({7, 0x2C, 1, 0, 0, 0, 0, 0, 0, 'D', 'I', 0x2C, 1, 60, 0, 0x2C, 1, 60, 0, 3})),
              TPanelAnswerKind::pakAck);
    EXPECT_EQ(Zone(7).SounderDelay(), 300);
    EXPECT_EQ(Zone(7).GetDependancy(kDayDependancyKind), kDependancyDwelling);
    EXPECT_EQ(Zone(7).GetDependancy(kNightDependancyKind), kDependancyInvestigation);
    EXPECT_EQ(Zone(7).GetDependancy(kDayAlarmReset), 300);
    EXPECT_EQ(Zone(7).GetDependancy(kDayDetectorReset), 60);
    EXPECT_TRUE(Zone(7).Detector());
    EXPECT_TRUE(Zone(7).MCP());
    EXPECT_FALSE(Zone(7).EndDelays());

    // The record's loop byte 1 is ZYLLoop1. The zone byte 0x83 stores zone 3 without bit 7, while
    // shared data element 1 keeps the whole 0x83.
    ASSERT_EQ(Store('J', Bytes({12, 1, 4, 0x83, 7, 0, 0, 0, 0, 0, 0})), TPanelAnswerKind::pakAck);
    const TDeviceType& d = *site.ZYLLoop1()->GetDevice(12);
    EXPECT_EQ(d.DevType(), 4);
    EXPECT_EQ(d.Zone(), 3);
    EXPECT_EQ(d.GetSharedData(1), 0x83);
    EXPECT_EQ(d.GetSharedData(2), 7);

    ASSERT_EQ(Store('p', Bytes({5, 7, 0, 22, 0, 4, 1, 2, 0, 1})), TPanelAnswerKind::pakAck);
    EXPECT_EQ(site.NightEnd(), "07:05");
    EXPECT_EQ(site.NightBegin(), "22:00");
    EXPECT_EQ(site.ReCalTime(), "04:00");
    EXPECT_FALSE(site.BST_Adjustment());
    EXPECT_TRUE(site.RealTime_Event_Output());

    // The inverse of the 'Q' layout: 0x090E = 2318, LED off, and each delay byte plus one, giving
    // 3, 5 and 1.
    ASSERT_EQ(Store('R', Bytes({0x0E, 0x09, 0, 2, 4, 0})), TPanelAnswerKind::pakAck);
    EXPECT_EQ(site.AL3Code(), "2318");
    EXPECT_FALSE(site.Discovery_Polling_LED());
    EXPECT_EQ(site.MCP_Delay(), 3);
    EXPECT_EQ(site.Detector_Delay(), 5);
    EXPECT_EQ(site.IO_Delay(), 1);

    // The clock year is stored as 2000 plus the byte, so 25 gives 2025.
    ASSERT_EQ(Store('U', Bytes({25, 12, 31, 23, 59, 58})), TPanelAnswerKind::pakAck);
    EXPECT_EQ(fMemory.Clock(), (TPanelClock{2025, 12, 31, 23, 59, 58}));

    // The byte is the protocol's ordinal, the same number the loop type reply carries first.
    ASSERT_EQ(Store('W', Bytes({2})), TPanelAnswerKind::pakAck);
    EXPECT_EQ(site.SystemType(), TSystemType::stSysSensorLoop);
}

struct TRefusal {
    const char* Name;
    char Command;
    std::string Data;
};

class PanelMemoryRefusal : public PanelMemory, public ::testing::WithParamInterface<TRefusal> {};

// Compares the whole saved site document, the device names and the clock before and after. A
// refused record must leave no partial change behind, and the clock must stay unset.
TEST_P(PanelMemoryRefusal, IsRefusedWithNakAndChangesNothing)
{
    const TRefusal& r = GetParam();
    const auto before = fMemory.Site().SaveToLines();
    const auto names = fMemory.DeviceNames();
    EXPECT_EQ(Store(r.Command, r.Data), TPanelAnswerKind::pakNak);
    EXPECT_EQ(fMemory.Site().SaveToLines(), before);
    EXPECT_EQ(fMemory.DeviceNames(), names);
    EXPECT_FALSE(fMemory.Clock());
}

// The cases cover short records, items past a table's end, invalid dates and times, letters
// outside their sets and strings with embedded 0x00 or line breaks. A rule needs all twelve bytes,
// its time included, and a device name index may not leave a gap.
INSTANTIATE_TEST_SUITE_P(
    Records, PanelMemoryRefusal,
    ::testing::Values(
        TRefusal{"UnknownCommand", '!', ""}, TRefusal{"RequestWithData", 'G', Bytes({0})},
        TRefusal{"ShortPoint", 'J', Bytes({1, 1, 20, 1, 0, 0, 0, 0, 0, 0})},
        TRefusal{"PointZero", 'J', Bytes({0, 1, 20, 1, 0, 0, 0, 0, 0, 0, 0})},
        TRefusal{"PointBeyondTheLoop", 'J', Bytes({255, 1, 20, 1, 0, 0, 0, 0, 0, 0, 0})},
        TRefusal{"LoopThree", 'J', Bytes({1, 3, 20, 1, 0, 0, 0, 0, 0, 0, 0})},
        TRefusal{"LoopRequestThree", 'I', Bytes({1, 2})}, TRefusal{"ZoneNameWithoutItsZero", 'F', Bytes({7}) + "Hall"},
        TRefusal{"ZoneNameWithTwoZeros", 'F', Bytes({7}) + std::string("Ha\0l\0", 5)},
        TRefusal{"Zone41", 'F', Bytes({41}) + Text("x")},
        // A line break would end the value's line in the site document and make the rest a line of its own.
        TRefusal{"ZoneNameWithALineBreak", 'F', Bytes({7}) + Text("Hall\r\n  FaultLockout = 99")},
        TRefusal{"QuiescentStringWithACarriageReturn", 'n', Text("North\rWorks")},
        TRefusal{"PanelNameWithALineFeed", 'h', "Gate\nhouse"},
        TRefusal{"OutputNameWithALineFeed", '`', Bytes({1}) + Text("Car\npark")},
        TRefusal{"UnknownDependencyLetter", '[',
                 Bytes({1, 0, 0, 0, 0, 0, 0, 0, 0, 'X', 'N', 0, 0, 0, 0, 0, 0, 0, 0, 0})},
        TRefusal{"NonFireLetter", 'l', std::string(39, 'T') + "Y"},
        TRefusal{"GroupsResound2", 'N', Bytes({1}) + std::string(20, '\0') + Bytes({2})},
        TRefusal{"SetsZone41", 'j', Bytes({41}) + std::string(20, '\0')},
        TRefusal{"February30", 'L', Bytes({24, 2, 30, 0, 0, 0})}, TRefusal{"Month13", 'L', Bytes({24, 13, 1, 0, 0, 0})},
        TRefusal{"ClockSecond60", 'U', Bytes({24, 1, 1, 0, 0, 60})},
        TRefusal{"NightEndHour24", 'p', Bytes({0, 24, 0, 0, 0, 0, 0, 0, 0, 0})},
        TRefusal{"RecalMinute60", 'p', Bytes({0, 0, 0, 0, 60, 0, 0, 0, 0, 0})},
        TRefusal{"RepeaterZero", '^', Bytes({0}) + Text("x")}, TRefusal{"RepeaterFittedOne", 'b', Bytes({1, 1})},
        TRefusal{"OutputNine", 'd', Bytes({9, 0xFF})}, TRefusal{"PanelNameWithZero", 'h', std::string("Gate\0", 5)},
        TRefusal{"Rule17", 't', Bytes({17, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
        TRefusal{"RuleWithoutTimer", 't', Bytes({1, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
        TRefusal{"RuleTime2460", 't', Bytes({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 60, 12})},
        TRefusal{"LoopType5", 'W', Bytes({5})}, TRefusal{"DeviceNameGap", 'D', Bytes({5, 0}) + Text("x")},
        TRefusal{"EventModeTwo", 'q', Bytes({0, 0, 2})}),
    [](const ::testing::TestParamInfo<TRefusal>& info) { return std::string(info.param.Name); });

// A third byte of 1 answers the oldest event and removes it, so repeated reads walk the history.
// Once it is empty the packet has no data.
TEST_F(PanelMemory, EventHistoryReadAndClearedOldestFirst)
{
    fMemory.SetEventHistory({"FIRE Zone 1", "FAULT Loop 2", "RESET"});
    const std::string clear = Bytes({0, 0, 1});
    EXPECT_EQ(Ask('q', clear), Packet('q', "FIRE Zone 1"));
    EXPECT_EQ(Ask('q', clear), Packet('q', "FAULT Loop 2"));
    EXPECT_EQ(Ask('q', clear), Packet('q', "RESET"));
    EXPECT_EQ(Ask('q', clear), Packet('q'));
    EXPECT_TRUE(fMemory.EventHistory().empty());
}

// A third byte of 0 reads without removing. Index 0 and index 1 both name the first event, so the
// tool's sequence 0, 2, 3, 4 visits each event once.
TEST_F(PanelMemory, EventHistoryReadWithoutClearingCountsFromOne)
{
    fMemory.SetEventHistory({"one", "two", "three"});
    // The tool asks for 0, then 2, 3, 4 ...: 0 is the first event as well.
    EXPECT_EQ(Ask('q', Bytes({0, 0, 0})), Packet('q', "one"));
    EXPECT_EQ(Ask('q', Bytes({2, 0, 0})), Packet('q', "two"));
    EXPECT_EQ(Ask('q', Bytes({3, 0, 0})), Packet('q', "three"));
    EXPECT_EQ(Ask('q', Bytes({4, 0, 0})), Packet('q'));
    EXPECT_EQ(fMemory.EventHistory().size(), 3u);
}

// A text is padded with 0x00 to 80 bytes, and an empty stored text answers 80 zero bytes. A row
// past the last answers 80 bytes of 0xFF.
TEST_F(PanelMemory, PanelTextsAreEightyBytesAndErasedPastTheLast)
{
    const std::string full(80, 'W');
    fMemory.SetPanelTexts({"FIRE", full, ""});
    EXPECT_EQ(Ask('w', Bytes({0, 0})), Packet('w', "FIRE" + std::string(76, '\0')));
    EXPECT_EQ(Ask('w', Bytes({1, 0})), Packet('w', full));
    EXPECT_EQ(Ask('w', Bytes({2, 0})), Packet('w', std::string(80, '\0')));
    EXPECT_EQ(Ask('w', Bytes({3, 0})), Packet('w', std::string(80, '\xFF')));

    // A download replaces the table; the empty row after the last one and the end record close it.
    for (const std::string& r : {Bytes({0, 0}) + Text("FEU"), Bytes({1, 0}) + Text("DEFAUT"), Bytes({2, 0}) + Text(""),
                                 Bytes({0xE7, 0x03}) + Text("")})
        EXPECT_EQ(Store('x', r), TPanelAnswerKind::pakAck) << Hex(r);
    // Only rows before the empty row survive, so the table holds the two new texts and nothing of
    // the old three.
    EXPECT_EQ(fMemory.PanelTexts(), (std::vector<std::string>{"FEU", "DEFAUT"}));
}

// Item numbers run to 41, past most tables' ends, and every point 0 to 255 is read on both loops,
// for every protocol. The point loop asserts so that a failure stops at its first point.
TEST(PanelMemoryOfASite, AnswersEveryLoadRequestOfAPopulatedSite)
{
    for (const TSystemType p : kAllSystemTypes) {
        TPanelMemory memory(testing::NewPopulatedSite(p));
        const std::pair<char, std::string> requests[] = {
            {'B', ""}, {'\\', ""}, {'V', ""}, {'G', ""}, {'K', ""}, {'O', ""}, {'Q', ""}, {'X', ""},
            {'S', ""}, {'m', ""},  {'o', ""}, {'u', ""}, {'e', ""}, {'g', ""}, {'k', ""},
        };
        for (const auto& [command, data] : requests)
            EXPECT_EQ(memory.Answer(command, data).Kind, TPanelAnswerKind::pakPacket) << command;
        for (int i = 0; i <= 41; ++i)
            for (const char command : {'E', 'Z', 'M', 'i', ']', 'a', '_', 'c', 's', 'C'})
                EXPECT_EQ(memory.Answer(command, Bytes({i})).Kind, TPanelAnswerKind::pakPacket) << command << i;
        for (int loop = 0; loop <= 1; ++loop)
            for (int point = 0; point <= 255; ++point)
                ASSERT_EQ(memory.Answer('I', Bytes({point, loop})).Kind, TPanelAnswerKind::pakPacket);
    }
}

// The memory takes its versions and its single loop from the populated site, not its factory
// defaults.
TEST(PanelMemoryOfASite, TakesTheVersionsAndLoopCountOfTheSite)
{
    auto site = testing::NewPopulatedSite(TSystemType::stHochikiLoop);
    TPanelMemory memory(std::move(site));
    EXPECT_EQ(memory.Answer('\\', "").Bytes, Packet('\\', "09A0709A0409A0209A03"));
    EXPECT_EQ(memory.Answer('V', "").Bytes, Packet('V', Bytes({1, 1})));
}

// NameDevicesFromSite builds the name list with "No name allocated" at index 0. It writes each
// device's list index into its shared data element 2, which the 'C' request then resolves.
TEST(PanelMemoryOfASite, NamesItsDevicesFromTheSite)
{
    TPanelMemory memory(TSystemType::stApolloLoop);
    TZYLLoop& loop = *memory.Site().ZYLLoop1();
    loop.GetDevice(1)->SetDevType(20);
    loop.GetDevice(1)->SetName("Office");
    loop.GetDevice(2)->SetDevType(20);
    loop.GetDevice(2)->SetName("Store");
    memory.NameDevicesFromSite();
    ASSERT_GE(memory.DeviceNames().size(), 3u);
    EXPECT_EQ(memory.DeviceNames()[0], "No name allocated");
    const int office = loop.GetDevice(1)->GetSharedData(2);
    EXPECT_EQ(memory.DeviceNames()[static_cast<std::size_t>(office)], "Office");
    EXPECT_EQ(memory.Answer('C', Bytes({office})).Bytes, Packet('C', std::string("Office\0", 7)));
}

} // namespace
} // namespace krn
