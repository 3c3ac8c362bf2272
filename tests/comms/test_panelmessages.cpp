// The records of the transfers and the decoding of the panel's replies, byte for byte.
#include "testbytes.h"

#include "comms/loadmessages.h"
#include "comms/savemessages.h"
#include "framework/sigerror.h"
#include "site/devicenamelist.h"

#include <gtest/gtest.h>

#include <functional>

using namespace krn;
using krn::test::Bytes;
using krn::test::Hex;

namespace {

// Each test makes its own root site, so settings one test writes never reach another; New runs
// before SetSystemType so the chosen protocol is the one set last.
std::unique_ptr<TSiteFile> NewSite(TSystemType Protocol = TSystemType::stApolloLoop)
{
    auto site = NewRoot<TSiteFile>();
    site->New();
    site->SetSystemType(Protocol);
    return site;
}

// A reply packet: command, length, data and a checksum the decoders never look at.
std::string Reply(char Command, const std::string& Data)
{
    // MakeRecord gives command, data length and data; the extra zero stands where the checksum
    // goes. For example, Reply('B', {0xFF}) yields 42 01 FF 00, and TReply reads only the first
    // three bytes of it.
    return MakeRecord(Command, Data) + '\0';
}

} // namespace

TEST(PanelRecords, RecordsWordsAndTextFields)
{
    // The record is command, data byte count, then data: 'E' is 0x45 and one data byte 0x01 gives
    // 45 01 01. With empty data only the command and a zero count are left.
    EXPECT_EQ(Hex(MakeRecord('E', Bytes({0x01}))), "45 01 01");
    EXPECT_EQ(Hex(MakeRecord('G', "")), "47 00");
    // Words go low byte first: 999 is 0x03E7, written E7 03.
    EXPECT_EQ(Hex(WordToBytes(999)), "E7 03");
    EXPECT_EQ(Hex(WordToBytes(65535)), "FF FF");
    EXPECT_EQ(Hex(WordToBytes(65536 + 2)), "02 00"); // modulo 256 per byte
    // BytesToWord reads the word at the given offset low byte first: bytes 2 and 3 are 0x34 and
    // 0x12, giving 0x1234.
    EXPECT_EQ(BytesToWord(Bytes({0x5A, 0x02, 0x34, 0x12}), 2), 0x1234);
    EXPECT_EQ(BytesToWord(Bytes({0x5A, 0x02, 0x34}), 2), 0x34); // a byte past the packet reads as 0
    // A text field is its characters followed by a terminating zero byte.
    EXPECT_EQ(Hex(TextField("Hi")), "48 69 00");

    // TReply takes byte 0 as the command, byte 1 as the data count N, and data byte k from packet
    // byte 2 + k; the trailing 0x99 falls outside D.
    const TReply reply(Bytes({0x5A, 0x03, 0x10, 0x20, 0x30, 0x99}));
    EXPECT_EQ(reply.Command(), 'Z');
    EXPECT_EQ(reply.N(), 3);
    EXPECT_EQ(reply.D(2), 0x30);
    EXPECT_EQ(reply.D(3), 0); // the checksum is no data byte
    // Word(1) joins D(1) as low byte and D(2) as high byte: 0x20 + 0x30 * 256 = 0x3020.
    EXPECT_EQ(reply.Word(1), 0x3020);
    // The count says 5 but only one data byte follows, so Text stops at the bytes the packet
    // holds.
    EXPECT_EQ(TReply(Bytes({0x5A, 0x05, 0x10})).Text(), Bytes({0x10})); // a length the packet does not hold
}

TEST(LoadRequests, RequestsOfEverySection)
{
    // A plain request is only the command and a zero length.
    EXPECT_EQ(Hex(Request('\\')), "5C 00");
    // An item request carries the item number as a single data byte.
    EXPECT_EQ(Hex(ItemRequest('E', 1)), "45 01 01");
    EXPECT_EQ(Hex(ItemRequest('i', 0)), "69 01 00");
    // Apollo points go as a word whose low byte is the point and whose high byte is the loop
    // number minus one: loop 2, point 253 gives FD 01.
    EXPECT_EQ(Hex(PointRequest(TSystemType::stApolloLoop, 1, 5)), "49 02 05 00");
    EXPECT_EQ(Hex(PointRequest(TSystemType::stApolloLoop, 2, 253)), "49 02 FD 01");
    // System Sensor: sensors 1 to 99, modules from 101.
    EXPECT_EQ(Hex(PointRequest(TSystemType::stSysSensorLoop, 1, 99)), "49 02 63 00");
    // On System Sensor loops point 100 is sent as 101 (0x65), and loop 2 point 198 as 199 (0xC7)
    // with high byte 01.
    EXPECT_EQ(Hex(PointRequest(TSystemType::stSysSensorLoop, 1, 100)), "49 02 65 00");
    EXPECT_EQ(Hex(PointRequest(TSystemType::stSysSensorLoop, 2, 198)), "49 02 C7 01");
    // With the flag true the word is zero whatever the number and the last byte is 01; with it
    // false the number goes as a word, 258 giving 02 01, and the last byte is 00.
    EXPECT_EQ(Hex(EventRequest(true, 7)), "71 03 00 00 01");
    EXPECT_EQ(Hex(EventRequest(false, 0)), "71 03 00 00 00");
    EXPECT_EQ(Hex(EventRequest(false, 258)), "71 03 02 01 00");
    // 300 is 0x012C, sent as 2C 01.
    EXPECT_EQ(Hex(TextRequest(300)), "77 02 2C 01");
}

TEST(LoadReplies, ConnectionTimeReplies)
{
    auto site = NewSite();
    // A link reply of 0xFF counts as a link and 0x00 does not.
    EXPECT_TRUE(DecodeLinkReply(TReply(Reply('B', Bytes({0xFF})))));
    EXPECT_FALSE(DecodeLinkReply(TReply(Reply('B', Bytes({0x00})))));

    // The version text is cut into four five-character fields, in the order main, loop 1, loop 2
    // and front panel.
    DecodeVersionReply(TReply(Reply('\\', "09A0708A4509A4410B01")), *site);
    EXPECT_EQ(site->MainVersion(), "09A07");
    EXPECT_EQ(site->Loop1(), "08A45");
    EXPECT_EQ(site->Loop2(), "09A44");
    EXPECT_EQ(site->FrontPanel(), "10B01");

    // The first data byte is the protocol and the second the loop count.
    const TLoopTypeReply two = DecodeLoopTypeReply(TReply(Reply('V', Bytes({1, 1}))));
    EXPECT_EQ(two.Protocol, 1);
    EXPECT_EQ(two.Loops, 1);
    // A reply with only the protocol byte stands for two loops.
    EXPECT_EQ(DecodeLoopTypeReply(TReply(Reply('V', Bytes({4})))).Loops, 2);
    EXPECT_EQ(DecodeLoopTypeReply(TReply(Reply('V', Bytes({5, 2})))).Protocol, 5);
}

TEST(LoadReplies, PointReplyStoresTypeZoneAndSharedData)
{
    auto site = NewSite();
    TZYLLoop& loop = *site->ZYLLoop2();
    // The base sounder flag is set first so the test can show that the decoder clears it.
    TDeviceType& slot = *loop.GetDevice(7);
    slot.SetHasBaseSounder(true);
    // d0-d1 point (ignored), d2 type, d3 zone byte, d3 to d10 shared data.
    DecodePointReply(TReply(Reply('I', Bytes({7, 0, 4, 0xC5, 2, 3, 4, 5, 6, 7, 8}))), loop, 7);
    // The zone byte 0xC5 is 1100 0101 in binary; its low six bits give 5.
    EXPECT_EQ(slot.DevType(), 4);
    EXPECT_EQ(slot.Zone(), 5); // the low six bits
    EXPECT_FALSE(slot.HasBaseSounder());
    // The first decode fills an empty slot, so TypeChanged stays false; only a change from one
    // fitted type to another sets it.
    EXPECT_FALSE(slot.TypeChanged()); // the slot held no device (254)
    const int shared[] = {0xC5, 2, 3, 4, 5, 6, 7, 8};
    for (int k = 1; k <= 8; ++k)
        EXPECT_EQ(slot.GetSharedData(k), shared[k - 1]) << k;

    DecodePointReply(TReply(Reply('I', Bytes({7, 0, 4, 1, 0, 0, 0, 0, 0, 0, 0}))), loop, 7);
    EXPECT_FALSE(slot.TypeChanged()); // same type
    DecodePointReply(TReply(Reply('I', Bytes({7, 0, 9, 1, 0, 0, 0, 0, 0, 0, 0}))), loop, 7);
    EXPECT_TRUE(slot.TypeChanged()); // another fitted type
}

TEST(LoadReplies, NameRepliesEndOnAShortReply)
{
    // A zero byte ends the name and the spaces around it are kept. Without a zero the whole data
    // is the name, and a name that starts with zero or has no data returns nullopt.
    EXPECT_EQ(DecodeNameReply(TReply(Reply('C', std::string(" Hall ", 6) + '\0'))),
              std::optional<std::string>(" Hall "));
    EXPECT_EQ(DecodeNameReply(TReply(Reply('C', "ab"))), std::optional<std::string>("ab"));
    EXPECT_EQ(DecodeNameReply(TReply(Reply('C', std::string(1, '\0')))), std::nullopt);
    EXPECT_EQ(DecodeNameReply(TReply(Reply('C', ""))), std::nullopt);
}

TEST(LoadReplies, ZoneRepliesAndDependencyCodes)
{
    auto site = NewSite();
    TZone& zone = *site->ZoneList()->GetZone(12);
    // Leading spaces and the terminating zero are dropped from the zone name.
    DecodeZoneNameReply(TReply(Reply('E', std::string("  Hall\0", 7))), zone);
    EXPECT_EQ(zone.Name(), "Hall");

    // The data is laid out as four delay words, two letter codes for dependency options 1 and 4,
    // four words for options 3, 2, 6 and 5, and a flag byte.
    std::string data = WordToBytes(30) + WordToBytes(40) + WordToBytes(50) + WordToBytes(60);
    // 'X' is no known code, so option 4 decodes to 0.
    data += "DX"; // option 1 "D" (6), option 4 no letter at all
    data += WordToBytes(300) + WordToBytes(20) + WordToBytes(600) + WordToBytes(45);
    // Flag byte 0x05 sets Detector and EndDelays and leaves MCP clear, as the checks below show.
    data += static_cast<char>(0x05);
    DecodeZoneSettingsReply(TReply(Reply('Z', data)), zone);
    EXPECT_EQ(zone.SounderDelay(), 30);
    EXPECT_EQ(zone.Relay1Delay(), 40);
    EXPECT_EQ(zone.Relay2Delay(), 50);
    EXPECT_EQ(zone.RemoteDelay(), 60);
    EXPECT_EQ(zone.GetDependancy(1), 6);
    EXPECT_EQ(zone.GetDependancy(4), 0);
    EXPECT_EQ(zone.GetDependancy(3), 300);
    EXPECT_EQ(zone.GetDependancy(2), 20);
    EXPECT_EQ(zone.GetDependancy(6), 600);
    EXPECT_EQ(zone.GetDependancy(5), 45);
    EXPECT_TRUE(zone.Detector());
    EXPECT_FALSE(zone.MCP());
    EXPECT_TRUE(zone.EndDelays());

    // The encoder writes the same timers back, with the letters for the codes (0 is sent as "N").
    EXPECT_EQ(Hex(EncodeZoneTimersRecord(zone, 12)),
              "5B 14 0C 1E 00 28 00 32 00 3C 00 44 4E 2C 01 14 00 58 02 2D 00 05");

    // 'Z' decodes to 0 and 'N' to 4. Encoding 0, or a value such as 7 that has no letter, also
    // gives 'N', so only non-zero values are checked in both directions.
    const std::pair<char, int> codes[] = {{'A', 1}, {'B', 2}, {'C', 3}, {'D', 6}, {'I', 5}, {'N', 4}, {'Z', 0}};
    for (const auto& [letter, value] : codes) {
        EXPECT_EQ(DependancyFromCode(letter), value) << letter;
        if (value != 0) {
            EXPECT_EQ(DependancyCode(value), letter) << value;
        }
    }
    EXPECT_EQ(DependancyCode(0), 'N');
    EXPECT_EQ(DependancyCode(7), 'N');
}

TEST(LoadReplies, GroupAndSetRepliesWithAndWithoutTheirOptionalBytes)
{
    auto site = NewSite();
    // Sixteen group bytes, one per group with value g % 3, followed by the groups of panel
    // sounders 1 and 2.
    std::string groups;
    for (int g = 1; g <= 16; ++g)
        groups += static_cast<char>(g % 3);
    groups += Bytes({7, 9});

    // n = 18: the tone selections and the resound option are not in the reply.
    site->SetReSound_Function(true);
    // With only 18 data bytes the decoder reports no tone and no resound and leaves the site's
    // resound setting at true.
    TGroupReplyExtras extras = DecodeGroupReply(TReply(Reply('M', groups)), *site, 5);
    EXPECT_FALSE(extras.AlertTone);
    EXPECT_FALSE(extras.ReSound);
    EXPECT_TRUE(site->ReSound_Function());
    for (int g = 1; g <= 16; ++g)
        EXPECT_EQ(site->ZoneList()->GetZone(5)->GetGroup(g), g % 3) << g;
    EXPECT_EQ(site->PanelSounder1_Group(), 7);
    EXPECT_EQ(site->PanelSounder2_Group(), 9);

    // Three extra bytes give the tones and resound: a stored 3 decodes as alert tone 2 and a
    // stored 1 as evac tone 0, one less than the byte. Resound 0 is also written to the site.
    extras = DecodeGroupReply(TReply(Reply('M', groups + Bytes({3, 1, 0}))), *site, 5);
    EXPECT_EQ(extras.AlertTone, 2);
    EXPECT_EQ(extras.EvacTone, 0);
    EXPECT_EQ(extras.ReSound, false);
    EXPECT_FALSE(site->ReSound_Function());

    std::string sets;
    for (int s = 1; s <= 18; ++s)
        sets += static_cast<char>(s % 4);
    TZone& zone = *site->ZoneList()->GetZone(0);
    // Eighteen set bytes alone give nullopt; an extra word is returned, here 450.
    EXPECT_EQ(DecodeSetReply(TReply(Reply('i', sets)), zone), std::nullopt);
    EXPECT_EQ(DecodeSetReply(TReply(Reply('i', sets + WordToBytes(450))), zone), 450);
    for (int s = 1; s <= 18; ++s)
        EXPECT_EQ(zone.GetZoneSet(s), s % 4) << s;
}

TEST(LoadReplies, SiteReplies)
{
    auto site = NewSite();
    // The maintenance text loses its surrounding spaces and its terminating zero.
    DecodeMaintStringReply(TReply(Reply('G', std::string(" Call us \0", 10))), *site);
    EXPECT_EQ(site->MaintenanceString(), "Call us");

    // The bytes are year minus 2000, month and day: {31, 3, 7} gives 7 March 2031.
    DecodeMaintDateReply(TReply(Reply('K', Bytes({31, 3, 7}))), *site);
    EXPECT_EQ(SigFormatDate(site->MaintenanceDate()), "07/03/2031");
    // February 30 throws EConvertError, and the stored date stays as the earlier valid one.
    EXPECT_THROW(DecodeMaintDateReply(TReply(Reply('K', Bytes({31, 2, 30}))), *site), EConvertError);
    EXPECT_EQ(SigFormatDate(site->MaintenanceDate()), "07/03/2031");

    EXPECT_EQ(DecodeAccessLevel2Reply(TReply(Reply('O', WordToBytes(4132)))), 4132);
    site->SetMCP_Delay(9);
    // The data is the code word, a polling LED byte and three delay bytes. With n = 3 only the LED
    // is read and MCP_Delay keeps 9.
    EXPECT_EQ(DecodeAccessLevel3Reply(TReply(Reply('Q', WordToBytes(2314) + Bytes({0}))), *site), 2314);
    EXPECT_FALSE(site->Discovery_Polling_LED());
    EXPECT_EQ(site->MCP_Delay(), 9); // n = 3: no delays
    // Each delay is stored one higher than its byte: 2, 4 and 0 give 3, 5 and 1.
    DecodeAccessLevel3Reply(TReply(Reply('Q', WordToBytes(2314) + Bytes({1, 2, 4, 0}))), *site);
    EXPECT_TRUE(site->Discovery_Polling_LED());
    EXPECT_EQ(site->MCP_Delay(), 3);
    EXPECT_EQ(site->Detector_Delay(), 5);
    EXPECT_EQ(site->IO_Delay(), 1);

    // Three words, in the order phased delay, investigation period, investigation period 1; 65535
    // shows the full word range is kept.
    DecodePhasedReply(TReply(Reply('S', WordToBytes(65535) + WordToBytes(300) + WordToBytes(180))), *site);
    EXPECT_EQ(site->PhasedDelay(), 65535);
    EXPECT_EQ(site->InvestigationPeriod(), 300);
    EXPECT_EQ(site->InvestigationPeriod1(), 180);

    // Trailing spaces and the zero are dropped from the quiescent text.
    DecodeQuiescentReply(TReply(Reply('m', std::string("KRN  \0", 6))), *site);
    EXPECT_EQ(site->QuiescentString(), "KRN");

    // n = 6 leaves the flags and the two options as they are.
    site->SetDay_Enable_Flags(3);
    site->SetBST_Adjustment(true);
    site->SetRealTime_Event_Output(true);
    // Each time is two bytes, minute then hour: {15, 6} gives 06:15. The enable flags and the two
    // options follow only when the reply is long enough.
    DecodeDayNightReply(TReply(Reply('o', Bytes({15, 6, 30, 22, 5, 4}))), *site);
    EXPECT_EQ(site->NightEnd(), "06:15");
    EXPECT_EQ(site->NightBegin(), "22:30");
    EXPECT_EQ(site->ReCalTime(), "04:05");
    EXPECT_EQ(site->Day_Enable_Flags(), 3);
    EXPECT_TRUE(site->BST_Adjustment());
    EXPECT_TRUE(site->RealTime_Event_Output());
    // Ten bytes also set day flags 31, night flags 96, and clear BST and real-time output.
    DecodeDayNightReply(TReply(Reply('o', Bytes({0, 7, 0, 23, 0, 3, 31, 96, 0, 0}))), *site);
    EXPECT_EQ(site->Day_Enable_Flags(), 31);
    EXPECT_EQ(site->Night_Enable_Flags(), 96);
    EXPECT_FALSE(site->BST_Adjustment());
    EXPECT_FALSE(site->RealTime_Event_Output());
}

TEST(LoadReplies, NetworkCauseAndEffectAndNonFireReplies)
{
    auto site = NewSite();
    DecodeRepeaterNameReply(TReply(Reply(']', std::string("Gate\0", 5))), *site, 3);
    EXPECT_EQ(site->RepeaterList()->GetRepeater(3)->Name(), "Gate");
    DecodeRepeaterFittedReply(TReply(Reply('a', Bytes({0xFF}))), *site, 3);
    EXPECT_TRUE(site->RepeaterList()->GetRepeater(3)->Fitted());
    // There is one byte for each of repeaters 1 to 8. 0x3F marks repeater 1 as fitted and
    // accepting occupied, 0x00 leaves repeater 2 unfitted, and 0x20 alone sets occupied for
    // repeater 8 without fitted.
    DecodeNetworkMatrixReply(TReply(Reply('u', Bytes({0x3F, 0x00, 0x05, 0, 0, 0, 0, 0x20}))), *site);
    EXPECT_TRUE(site->RepeaterList()->GetRepeater(1)->Fitted());
    EXPECT_TRUE(site->KRN_Network()->GetPAccept_Occupied(1));
    EXPECT_FALSE(site->RepeaterList()->GetRepeater(2)->Fitted());
    EXPECT_TRUE(site->KRN_Network()->GetPAccept_Alarms(3));
    EXPECT_FALSE(site->KRN_Network()->GetPAccept_Faults(3));
    EXPECT_FALSE(site->RepeaterList()->GetRepeater(8)->Fitted());
    EXPECT_TRUE(site->KRN_Network()->GetPAccept_Occupied(8));
    // The encoder returns the same eight bytes under command 0x76.
    EXPECT_EQ(Hex(EncodeNetworkMatrixRecord(*site)), "76 08 3F 00 05 00 00 00 00 20");
    EXPECT_EQ(DecodePanelNameReply(TReply(Reply('g', std::string(" Main \0", 7)))), "Main");

    TC_ETable& table = *site->C_ETable();
    // The rule data is 3, the word 0x1234, 7, the word 0x0010, 2 and the word 0x00FF, then minute
    // 45 and hour 13. C&E array entries 1, 2 and 6 take 3, 0x1234 and 0xFF.
    const std::string rule = Bytes({3, 0x34, 0x12, 7, 0x10, 0x00, 2, 0xFF, 0x00, 45, 13});
    DecodeCERuleReply(TReply(Reply('s', rule)), table, 16);
    EXPECT_EQ(table.GetC_ETable(16)->GetC_EArray(1), 3);
    EXPECT_EQ(table.GetC_ETable(16)->GetC_EArray(2), 0x1234);
    EXPECT_EQ(table.GetC_ETable(16)->GetC_EArray(6), 0xFF);
    EXPECT_EQ(table.GetTime_Event(16), "13:45");
    // The encoder puts rule number 16 (0x10) before the same eleven bytes.
    EXPECT_EQ(Hex(EncodeCERuleRecord(table, 16)), "74 0C 10 03 34 12 07 10 00 02 FF 00 2D 0D");
    // A nine-byte rule, without its time bytes, throws ESigError.
    EXPECT_THROW(DecodeCERuleReply(TReply(Reply('s', rule.substr(0, 9))), table, 1), ESigError);

    // Each character stands for one zone from zone 1, 'T' for non-fire. Zone 40 takes the 40th
    // character, and zone 0 is never set.
    DecodeNonFireReply(TReply(Reply('k', std::string("TFT") + std::string(40, 'T'))), *site->ZoneList());
    EXPECT_TRUE(site->ZoneList()->GetZone(1)->NonFire());
    EXPECT_FALSE(site->ZoneList()->GetZone(2)->NonFire());
    EXPECT_TRUE(site->ZoneList()->GetZone(40)->NonFire());
    EXPECT_FALSE(site->ZoneList()->GetZone(0)->NonFire());
}

TEST(LoadReplies, PanelTextReplies)
{
    struct Case {
        std::string Data;
        std::string Text;
        bool More;
    };
    // The text ends at a zero byte or after 80 bytes. A leading 0xFF means no text and no more,
    // and a byte such as 0x05 ends both the text and the list.
    const std::vector<Case> cases = {
        {std::string("Fire\0xx", 7), "Fire", true},
        {"Fault", "Fault", true},                                 // the reply ends before 80 bytes: as if by 0x00
        {std::string(80, 'A') + "B", std::string(80, 'A'), true}, // all 80 bytes
        {"\xFFStop", "", false},                                  // the end of the texts
        {"Ab\x05", "Ab", false},
        {"\n\x7F", "\n\x7F", true}, // 10 and 127 belong to a text
    };
    for (const Case& c : cases) {
        const TTextReply r = DecodeTextReply(TReply(Reply('w', c.Data)));
        EXPECT_EQ(r.Text, c.Text) << Hex(c.Data);
        EXPECT_EQ(r.More, c.More) << Hex(c.Data);
    }
}

TEST(SaveRecords, TheExamples)
{
    // Zone 7 named Hall.
    EXPECT_EQ(Hex(EncodeZoneNameRecord(7, "Hall")), "46 06 07 48 61 6C 6C 00");
    // The names, the empty one past the last and the end record.
    EXPECT_EQ(Hex(EncodeNameRecord(2, "Hall")), "44 07 02 00 48 61 6C 6C 00");
    EXPECT_EQ(Hex(EncodeNameRecord(3, "")), "44 03 03 00 00");
    EXPECT_EQ(Hex(NameEndRecord()), "44 03 E7 03 00");
    EXPECT_EQ(Hex(EncodeLoopTypeRecord(TSystemType::stVANTLoop)), "57 01 04");

    auto site = NewSite();
    TZone& zone = *site->ZoneList()->GetZone(9);
    zone.SetDependancy(1, 6);
    // Two header bytes, the zone byte and four delay words place dependency option 1's letter at
    // byte 2 + 9.
    EXPECT_EQ(EncodeZoneTimersRecord(zone, 9)[2 + 9], 'D');
}

TEST(SaveRecords, PointRecordsOfEveryKind)
{
    auto site = NewSite(TSystemType::stApolloLoop);
    TZYLLoop& loop = *site->ZYLLoop1();
    // Find a slot type with sub-addresses and a sounder (class 80) in the catalogue of the protocol.
    int subType = -1;
    int sounderType = -1;
    // Device types 0 to 253 are tried on slot 1 until one with sub-addresses and one of class 80
    // are both found.
    for (int t = 0; t < 254 && (subType < 0 || sounderType < 0); ++t) {
        loop.GetDevice(1)->SetDevType(t);
        if (subType < 0 && loop.Has_SubAddresses(1))
            subType = t;
        if (sounderType < 0 && loop.Classify_Device(1) == 80)
            sounderType = t;
    }
    ASSERT_GE(subType, 0);
    ASSERT_GE(sounderType, 0);

    TDeviceType& d = *loop.GetDevice(20);
    d.SetDevType(sounderType);
    d.SetZone(12);
    for (int k = 1; k <= 8; ++k)
        d.SetSharedData(k, k * 16 + 1);
    d.SetTypeChanged(true);
    const std::string sounder = EncodePointRecord(loop, 1, 20);
    // Command 0x4A with 11 bytes: point 20 (0x14), loop 1, type, then 0x8C, which is zone 12
    // (0x0C) plus 0x80.
    EXPECT_EQ(Hex(sounder.substr(0, 6)), "4A 0B 14 01 " + Hex(std::string(1, static_cast<char>(sounderType))) + " 8C");
    // The remaining bytes are shared data 2 to 8, each k * 16 + 1.
    EXPECT_EQ(Hex(sounder.substr(6)), "21 31 41 51 61 71 81");

    d.SetDevType(subType);
    const std::string io = EncodePointRecord(loop, 2, 20);
    // Byte 3 is the loop number. For a sub-address type byte 5 carries shared data 1 (0x11) in
    // place of the zone, so the top bit is masked off before comparing.
    EXPECT_EQ(static_cast<unsigned char>(io[3]), 2u);
    EXPECT_EQ(static_cast<unsigned char>(io[5]) & 0x7F, 0x11); // SharedData 1, not the zone

    auto sensor = NewSite(TSystemType::stSysSensorLoop);
    // System Sensor points up to 99 keep their number, and 100 is sent as 101, as in the requests.
    EXPECT_EQ(static_cast<unsigned char>(EncodePointRecord(*sensor->ZYLLoop1(), 1, 99)[2]), 99u);
    EXPECT_EQ(static_cast<unsigned char>(EncodePointRecord(*sensor->ZYLLoop1(), 1, 100)[2]), 101u);
}

TEST(SaveRecords, ZoneGroupSetAndNonFireRecords)
{
    auto site = NewSite();
    TZoneList& zones = *site->ZoneList();
    zones.GetZone(2)->SetNonFire(true);
    zones.GetZone(40)->SetNonFire(true);
    const std::string nonFire = EncodeNonFireRecord(zones);
    // Command 'l', a count of 40 (0x28), then one 'T' or 'F' for each of zones 1 to 40: 42 bytes
    // in all.
    EXPECT_EQ(nonFire.size(), 42u);
    EXPECT_EQ(nonFire.substr(0, 5), std::string("l\x28") + "FTF");
    EXPECT_EQ(nonFire.back(), 'T');

    site->SetPanelSounder1_Group(7);
    site->SetPanelSounder2_Group(9);
    site->SetReSound_Function(true);
    TZone& zone = *zones.GetZone(33);
    for (int g = 1; g <= 16; ++g)
        zone.SetGroup(g, g % 3);
    // Command 'N' with 22 bytes: zone 33 (0x21), 16 groups, the sounder groups 07 and 09, then
    // alert tone 4 and evac tone 0, each sent one higher, and resound 01.
    EXPECT_EQ(Hex(EncodeGroupRecord(*site, 33, 4, 0)),
              "4E 16 21 01 02 00 01 02 00 01 02 00 01 02 00 01 02 00 01 07 09 05 01 01");
    // Tones of -1 are sent as 00. substr(57) skips 19 bytes of three hex characters each, starting
    // at the sounder groups.
    EXPECT_EQ(Hex(EncodeGroupRecord(*site, 33, -1, -1)).substr(57), "07 09 00 00 01");

    for (int s = 1; s <= 18; ++s)
        zone.SetZoneSet(s, s % 4);
    // Command 'j' with 21 bytes: zone 33, 18 set bytes, and 65535 as FF FF.
    EXPECT_EQ(Hex(EncodeSetRecord(zone, 33, 65535)),
              "6A 15 21 01 02 01 02 03 00 01 02 03 00 01 02 03 00 01 02 03 00 FF FF");
}

TEST(SaveRecords, SiteRecords)
{
    auto site = NewSite();
    EXPECT_EQ(Hex(EncodeMaintStringRecord("Hi")), "48 03 48 69 00");
    using namespace std::chrono;
    // Year minus 2000 (0x1F), month and day, then three zero bytes. The encoder returns an empty
    // result for years outside 2000 to 2255.
    EXPECT_EQ(Hex(*EncodeMaintDateRecord(TSigDate{year(2031), March, day(7)})), "4C 06 1F 03 07 00 00 00");
    EXPECT_TRUE(EncodeMaintDateRecord(TSigDate{year(2255), December, day(31)}));
    EXPECT_FALSE(EncodeMaintDateRecord(TSigDate{year(1999), December, day(31)}));
    EXPECT_FALSE(EncodeMaintDateRecord(TSigDate{year(2256), January, day(1)}));
    EXPECT_EQ(Hex(EncodeAccessLevel2Record(4132)), "50 02 24 10");

    site->SetDiscovery_Polling_LED(true);
    site->SetMCP_Delay(3);
    site->SetDetector_Delay(12);
    site->SetIO_Delay(1);
    // The code 2314 is 0x090A, then LED 01, then each delay one lower: 3, 12 and 1 give 02, 0B and
    // 00.
    EXPECT_EQ(Hex(EncodeAccessLevel3Record(2314, *site)), "52 06 0A 09 01 02 0B 00");
    site->SetFaultLockout(20);
    EXPECT_EQ(Hex(EncodeFaultLockoutRecord(*site)), "59 01 14");
    // Year 2024 goes as 24 (0x18), then month, day, hour, minute and second.
    EXPECT_EQ(Hex(EncodeClockRecord({2024, 2, 29, 23, 59, 58})), "55 06 18 02 1D 17 3B 3A");
    site->SetPhasedDelay(120);
    site->SetInvestigationPeriod(150);
    site->SetInvestigationPeriod1(240);
    EXPECT_EQ(Hex(EncodePhasedRecord(*site)), "54 06 78 00 96 00 F0 00");
    EXPECT_EQ(Hex(EncodeQuiescentRecord("")), "6E 01 00");

    site->SetNightEnd("06:15");
    site->SetNightBegin("22:30");
    site->SetReCalTime("03:45");
    site->SetDay_Enable_Flags(31);
    site->SetNight_Enable_Flags(96);
    site->SetBST_Adjustment(false);
    site->SetRealTime_Event_Output(true);
    // Each time goes minute then hour, then day flags 1F, night flags 60, BST 00 and real-time
    // output 01.
    EXPECT_EQ(Hex(EncodeDayNightRecord(*site)), "70 0A 0F 06 1E 16 2D 03 1F 60 00 01");
    // A time without a colon, hour 24 or minute 60 makes the encoder throw ERecordError.
    for (const char* time : {"4h", "24:00", "12:60"}) {
        site->SetReCalTime(time);
        EXPECT_THROW(EncodeDayNightRecord(*site), ERecordError) << time;
    }
}

// A value the rules refuse never reaches an encoder; should one do so, the encoder refuses it whole:
// nothing is cut or wrapped to fit its place.
TEST(SaveRecords, AFieldBeyondItsPlaceIsAnInternalErrorAndNothingIsCut)
{
    auto site = NewRoot<TSiteFile>();
    site->New();
    TZone& zone = *site->ZoneList()->GetZone(3);
    // Each lambda must throw ERecordError with the given text; if it returns, ADD_FAILURE reports
    // the missing error.
    const std::vector<std::pair<std::function<std::string()>, std::string>> cases = {
        {[] { return EncodeZoneNameRecord(3, std::string(120, 'x')); },
         "Internal error: the name of zone 3 does not fit its place in the record (120 characters, at most 14). "
         "Nothing was cut, and the record was not sent."},
        {[&] {
             zone.SetSounderDelay(99999);
             return EncodeZoneTimersRecord(zone, 3);
         },
         "Internal error: the sounder delay of zone 3 does not fit its place in the record (99999, a word holds 0 "
         "to 65535). Nothing was cut, and the record was not sent."},
        {[&] {
             // MCP_Delay 0 is sent one lower, as -1, which lies outside a byte's range.
             site->SetMCP_Delay(0);
             return EncodeAccessLevel3Record(2314, *site);
         },
         "Internal error: the alarm verification count of manual call points does not fit its place in the record "
         "(-1, a byte holds 0 to 255). Nothing was cut, and the record was not sent."},
        {[] { return EncodeNameRecord(7, std::string(25, 'n')); },
         "Internal error: device name 7 does not fit its place in the record (25 characters, at most 24). Nothing "
         "was cut, and the record was not sent."},
        {[] { return MakeRecord('x', std::string(256, 'a')); },
         "Internal error: the data of the \"x\" record does not fit its place in the record (256 bytes, at most "
         "255). Nothing was cut, and the record was not sent."},
    };
    for (const auto& [encode, message] : cases) {
        try {
            encode();
            ADD_FAILURE() << message;
        } catch (const ERecordError& e) {
            EXPECT_EQ(e.what(), message);
        }
    }
}

TEST(SaveRecords, NetworkRecordsAndTexts)
{
    // Repeater name: command 0x5E, repeater 3, "Gate" and a zero. Fitted is sent as FF and not
    // fitted as 00.
    EXPECT_EQ(Hex(EncodeRepeaterNameRecord(3, "Gate")), "5E 06 03 47 61 74 65 00");
    EXPECT_EQ(Hex(EncodeRepeaterFittedRecord(3, true)), "62 02 03 FF");
    EXPECT_EQ(Hex(EncodeRepeaterFittedRecord(4, false)), "62 02 04 00");
    EXPECT_EQ(Hex(EncodeSegmentRecord(3)), "66 01 03");
    // The panel name carries no terminating zero, unlike the other names.
    EXPECT_EQ(Hex(EncodePanelNameRecord("Main")), "68 04 4D 61 69 6E");
    EXPECT_EQ(Hex(EncodeOutputNameRecord(2, "Out")), "60 05 02 4F 75 74 00");
    EXPECT_EQ(Hex(EncodeOutputFittedRecord(2, true)), "64 02 02 FF");
    // Text records give the number as a word before the zero-terminated text, and the end record
    // uses 999 like the name records.
    EXPECT_EQ(Hex(EncodeTextRecord(1, "Fire")), "78 07 01 00 46 69 72 65 00");
    EXPECT_EQ(Hex(TextEndRecord()), "78 03 E7 03 00");
}

TEST(DeviceNames, ApplyNameIndexesNamesDevicesAndSubAddresses)
{
    auto site = NewSite(TSystemType::stApolloLoop);
    TZYLLoop& loop = *site->ZYLLoop1();
    int subType = -1;
    // Types are tried on slot 2 until one with sub-addresses is found.
    for (int t = 0; t < 254 && subType < 0; ++t) {
        loop.GetDevice(2)->SetDevType(t);
        if (loop.Has_SubAddresses(2))
            subType = t;
    }
    ASSERT_GE(subType, 0);
    // Device 1 takes its name from the index in shared data 2, and its sub-name is set to
    // kNoNameAllocated.
    loop.GetDevice(1)->SetDevType(1);
    loop.GetDevice(1)->SetSharedData(2, 2);
    loop.GetDevice(1)->SetSubName(1, "kept?");
    TDeviceType& io = *loop.GetDevice(2);
    // On the sub-address device, shared data 2 indexes the device name and 4, 6 and 8 index
    // sub-names 1 to 3. Index 0, and index 9, which lies past the list, both give
    // kNoNameAllocated.
    io.SetSharedData(2, 1);
    io.SetSharedData(4, 2);
    io.SetSharedData(6, 0);
    io.SetSharedData(8, 9); // no such name
    ApplyNameIndexes(loop, *site->ZYLLoop2(), {"No name allocated", "Boiler", "Hall"});
    EXPECT_EQ(loop.GetDevice(1)->Name(), "Hall");
    EXPECT_EQ(loop.GetDevice(1)->GetSubName(1), kNoNameAllocated);
    EXPECT_EQ(io.Name(), "Boiler");
    EXPECT_EQ(io.GetSubName(1), "Hall");
    EXPECT_EQ(io.GetSubName(2), kNoNameAllocated);
    EXPECT_EQ(io.GetSubName(3), kNoNameAllocated);
    // Loop 2 had no indexes set, so its devices end up with kNoNameAllocated.
    EXPECT_EQ(site->ZYLLoop2()->GetDevice(5)->Name(), kNoNameAllocated);
}
