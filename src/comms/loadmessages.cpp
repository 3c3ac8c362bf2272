/*
 * Builds read requests as records and decodes each panel reply into the site document or into
 * returned values. Decoders take single data bytes by index with D and 16-bit values with Word.
 * Many check N, the number of data bytes, before reading trailing fields, so a shorter reply
 * leaves those settings unchanged. ApplyNameIndexes runs after the device names are loaded and
 * resolves the name indexes that DecodePointReply stored in each device's SharedData.
 */
#include "comms/loadmessages.h"

#include "framework/sigerror.h"
#include "framework/sigstrings.h"
#include "site/devicenamelist.h"

#include <chrono>
#include <cstdio>

namespace krn {

// ---- requests -------------------------------------------------------------------------------------

std::string Request(char Command)
{
    return MakeRecord(Command, "");
}

std::string ItemRequest(char Command, int i)
{
    // The item number travels as a single data byte.
    return MakeRecord(Command, std::string(1, ByteOf(i)));
}

int PointAddress(TSystemType Protocol, int i)
{
    // Example: counter 100 on a System Sensor loop gives address 101, and counter 99 stays 99;
    // other protocols use the counter unchanged.
    return Protocol == TSystemType::stSysSensorLoop && i >= 100 ? i + 1 : i;
}

std::string PointRequest(TSystemType Protocol, int Loop, int i)
{
    const int point = PointAddress(Protocol, i);
    std::string data;
    data += ByteOf(point);
    // Example: counter 255 on System Sensor loop 2 gives address 256, so p is 0 and L is 1 + 1 =
    // 2.
    data += ByteOf((Loop - 1) + (point >> 8));
    return MakeRecord('I', data);
}

std::string EventRequest(bool Clear, int i)
{
    // In clearing mode the counter i is ignored.
    if (Clear)
        return MakeRecord('q', std::string("\0\0\1", 3));
    // The counter takes two bytes and is followed by a zero byte, so both forms carry three data
    // bytes.
    return MakeRecord('q', WordToBytes(i) + '\0');
}

std::string TextRequest(int i)
{
    return MakeRecord('w', WordToBytes(i));
}

std::string TextBeforeNul(const std::string& Text)
{
    // find gives npos when there is no 0x00 byte, and substr(0, npos) keeps the whole text.
    return Text.substr(0, Text.find('\0'));
}

// ---- connection-time replies ----------------------------------------------------------------------

bool DecodeLinkReply(const TReply& Reply)
{
    return Reply.D(0) == 0xFF;
}

void DecodeVersionReply(const TReply& Reply, TSiteFile& Site)
{
    const auto part = [&](std::size_t k) {
        const std::string& t = Reply.Text();
        // Each version text is a fixed five-character slot at offset 5k. A slot that starts past
        // the end gives "", and a short last slot keeps only the characters present.
        return k * 5 < t.size() ? t.substr(k * 5, 5) : std::string();
    };
    Site.SetMainVersion(part(0));
    Site.SetLoop1(part(1));
    Site.SetLoop2(part(2));
    Site.SetFrontPanel(part(3));
}

TLoopTypeReply DecodeLoopTypeReply(const TReply& Reply)
{
    TLoopTypeReply r;
    r.Protocol = Reply.D(0);
    // A reply shorter than two bytes cannot carry the loop count, so 2 is assumed.
    r.Loops = Reply.N() < 2 ? 2 : Reply.D(1);
    return r;
}

// ---- loop points and names ------------------------------------------------------------------------

void DecodePointReply(const TReply& Reply, TZYLLoop& Loop, int Slot)
{
    TDeviceType* device = Loop.GetDevice(Slot);
    const int type = Reply.D(2);
    // The flag is set only when the previous type differs and is 253 or below; a previous type
    // above 253 never counts as a change.
    device->SetTypeChanged(!(device->DevType() == type || device->DevType() > 253));
    device->SetDevType(type);
    // Only the low six bits of d3 are the zone; the whole of d3 is also stored as SharedData 1
    // below.
    device->SetZone(Reply.D(3) & 0x3F);
    device->SetHasBaseSounder(false);
    for (int k = 1; k <= kSharedDataCount; ++k)
        device->SetSharedData(k, Reply.D(k + 2));
}

std::optional<std::string> DecodeNameReply(const TReply& Reply)
{
    if (Reply.N() < 2)
        return std::nullopt;
    return TextBeforeNul(Reply.Text());
}

// ---- zones, groups, sets --------------------------------------------------------------------------

int DependancyFromCode(int Code)
{
    switch (Code) {
    case 'A':
        return kDependancyA;
    case 'B':
        return kDependancyB;
    case 'C':
        return kDependancyC;
    case 'D':
        return kDependancyDwelling;
    case 'I':
        return kDependancyInvestigation;
    case 'N':
        return kDependancyNormal;
    default:
        // An unknown code gives 0, which DependancyCode turns back into 'N', so unknown codes do
        // not round-trip.
        return 0;
    }
}

char DependancyCode(int Value)
{
    switch (Value) {
    case kDependancyA:
        return 'A';
    case kDependancyB:
        return 'B';
    case kDependancyC:
        return 'C';
    case kDependancyNormal:
        return 'N';
    case kDependancyInvestigation:
        return 'I';
    case kDependancyDwelling:
        return 'D';
    default:
        return 'N';
    }
}

void DecodeZoneNameReply(const TReply& Reply, TZone& Zone)
{
    Zone.SetName(Trim(Reply.Text()));
}

void DecodeZoneSettingsReply(const TReply& Reply, TZone& Zone)
{
    // Layout: four delay words at offsets 0 to 6, the day and night codes at 8 and 9, four reset
    // words at 10 to 16 and the flag byte at 18, which makes 19 data bytes.
    Zone.SetSounderDelay(Reply.Word(0));
    Zone.SetRelay1Delay(Reply.Word(2));
    Zone.SetRelay2Delay(Reply.Word(4));
    Zone.SetRemoteDelay(Reply.Word(6));
    Zone.SetDependancy(kDayDependancyKind, DependancyFromCode(Reply.D(8)));
    Zone.SetDependancy(kNightDependancyKind, DependancyFromCode(Reply.D(9)));
    Zone.SetDependancy(kDayAlarmReset, Reply.Word(10));
    Zone.SetDependancy(kDayDetectorReset, Reply.Word(12));
    Zone.SetDependancy(kNightAlarmReset, Reply.Word(14));
    Zone.SetDependancy(kNightDetectorReset, Reply.Word(16));
    const int flags = Reply.D(18);
    // Bit 0 is the detector flag, bit 1 the MCP flag and bit 2 the end-delays flag.
    Zone.SetDetector((flags & 1) != 0);
    Zone.SetMCP((flags & 2) != 0);
    Zone.SetEndDelays((flags & 4) != 0);
}

TGroupReplyExtras DecodeGroupReply(const TReply& Reply, TSiteFile& Site, int ZoneNumber)
{
    TZone* zone = Site.ZoneList()->GetZone(ZoneNumber);
    for (int g = 1; g <= kLastGroup; ++g)
        zone->SetGroup(g, Reply.D(g - 1));
    Site.SetPanelSounder1_Group(Reply.D(16));
    Site.SetPanelSounder2_Group(Reply.D(17));
    TGroupReplyExtras extras;
    if (Reply.N() > 18) {
        // Tones come back as selection indexes one below the panel's value: d18 = 1 gives
        // AlertTone 0.
        extras.AlertTone = Reply.D(18) - 1;
        extras.EvacTone = Reply.D(19) - 1;
    }
    if (Reply.N() > 19) {
        extras.ReSound = Reply.D(20) == 1;
        // The resound option is both returned and written to the document.
        Site.SetReSound_Function(*extras.ReSound);
    }
    return extras;
}

std::optional<int> DecodeSetReply(const TReply& Reply, TZone& Zone)
{
    for (int s = 1; s <= kRelay2Set; ++s)
        Zone.SetZoneSet(s, Reply.D(s - 1));
    // The delay word at offset 18 is read only when the reply has more than 18 bytes; otherwise
    // nothing is returned.
    if (Reply.N() > 18)
        return Reply.Word(18);
    return std::nullopt;
}

// ---- site -----------------------------------------------------------------------------------------

std::string TimeOfDayText(int Hours, int Minutes)
{
    char text[32];
    // Pads each field to two digits: 9 and 5 give "09:05".
    std::snprintf(text, sizeof text, "%2.2d:%2.2d", Hours, Minutes);
    return text;
}

void DecodeMaintStringReply(const TReply& Reply, TSiteFile& Site)
{
    Site.SetMaintenanceString(Trim(Reply.Text()));
}

void DecodeMaintDateReply(const TReply& Reply, TSiteFile& Site)
{
    // Example: d0 = 24, d1 = 2 and d2 = 30 fail ok(), so the call raises EConvertError quoting
    // "30/02/2024" and the document keeps its previous date.
    const int year = 2000 + Reply.D(0);
    const int month = Reply.D(1);
    const int day = Reply.D(2);
    const TSigDate date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                        std::chrono::day(static_cast<unsigned>(day))};
    if (!date.ok()) {
        char text[32];
        std::snprintf(text, sizeof text, "%2.2d/%2.2d/%4.4d", day, month, year);
        throw EConvertError("'" + std::string(text) + "' is not a valid date");
    }
    Site.SetMaintenanceDate(date);
}

int DecodeAccessLevel2Reply(const TReply& Reply)
{
    return Reply.Word(0);
}

int DecodeAccessLevel3Reply(const TReply& Reply, TSiteFile& Site)
{
    if (Reply.N() > 2)
        Site.SetDiscovery_Polling_LED(Reply.D(2) == 1);
    if (Reply.N() > 5) {
        Site.SetMCP_Delay(Reply.D(3) + 1);
        Site.SetDetector_Delay(Reply.D(4) + 1);
        Site.SetIO_Delay(Reply.D(5) + 1);
    }
    // The code is the first word and is read whatever the reply's length.
    return Reply.Word(0);
}

void DecodePhasedReply(const TReply& Reply, TSiteFile& Site)
{
    Site.SetPhasedDelay(Reply.Word(0));
    Site.SetInvestigationPeriod(Reply.Word(2));
    Site.SetInvestigationPeriod1(Reply.Word(4));
}

void DecodeQuiescentReply(const TReply& Reply, TSiteFile& Site)
{
    Site.SetQuiescentString(Trim(Reply.Text()));
}

void DecodeDayNightReply(const TReply& Reply, TSiteFile& Site)
{
    // Each time is stored minutes first: d0 = 30 and d1 = 7 give NightEnd "07:30".
    Site.SetNightEnd(TimeOfDayText(Reply.D(1), Reply.D(0)));
    Site.SetNightBegin(TimeOfDayText(Reply.D(3), Reply.D(2)));
    Site.SetReCalTime(TimeOfDayText(Reply.D(5), Reply.D(4)));
    if (Reply.N() > 6) {
        Site.SetDay_Enable_Flags(Reply.D(6));
        Site.SetNight_Enable_Flags(Reply.D(7));
    }
    if (Reply.N() > 8)
        Site.SetBST_Adjustment(Reply.D(8) == 1);
    if (Reply.N() > 9)
        Site.SetRealTime_Event_Output(Reply.D(9) == 1);
}

// ---- network --------------------------------------------------------------------------------------

void DecodeRepeaterNameReply(const TReply& Reply, TSiteFile& Site, int Panel)
{
    Site.RepeaterList()->GetRepeater(Panel)->SetName(Trim(Reply.Text()));
}

void DecodeRepeaterFittedReply(const TReply& Reply, TSiteFile& Site, int Panel)
{
    Site.RepeaterList()->GetRepeater(Panel)->SetFitted(Reply.D(0) == 0xFF);
}

void DecodeNetworkMatrixReply(const TReply& Reply, TSiteFile& Site)
{
    TKRN_Network& network = *Site.KRN_Network();
    for (int p = 1; p <= kNetworkPanelCount; ++p) {
        // Panel p comes from byte p - 1: bit 0 is fitted, and bits 1 to 5 are accept faults,
        // alarms, controls, disablements and occupied.
        const int b = Reply.D(p - 1);
        Site.RepeaterList()->GetRepeater(p)->SetFitted((b & 0x01) != 0);
        network.SetPAccept_Faults(p, (b & 0x02) != 0);
        network.SetPAccept_Alarms(p, (b & 0x04) != 0);
        network.SetPAccept_Controls(p, (b & 0x08) != 0);
        network.SetPAccept_Disablements(p, (b & 0x10) != 0);
        network.SetPAccept_Occupied(p, (b & 0x20) != 0);
    }
}

std::string DecodePanelNameReply(const TReply& Reply)
{
    return Trim(Reply.Text());
}

void DecodeOutputNameReply(const TReply& Reply, TSiteFile& Site, int Output)
{
    // Output names keep their blanks, unlike the trimmed repeater names.
    Site.RepeaterList()->GetOutput(Output)->SetName(TextBeforeNul(Reply.Text()));
}

void DecodeOutputFittedReply(const TReply& Reply, TSiteFile& Site, int Output)
{
    Site.RepeaterList()->GetOutput(Output)->SetFitted(Reply.D(0) == 0xFF);
}

// ---- cause and effect, non-fire -------------------------------------------------------------------

void DecodeCERuleReply(const TReply& Reply, TC_ETable& Table, int Rule)
{
    // The check comes before any field is written, so a short reply leaves the rule as it was.
    if (Reply.N() < 10)
        throw ESigError(kInvalidCEReply);
    TC_EArray* rule = Table.GetC_ETable(Rule);
    rule->SetC_EArray(kCEAction, Reply.D(0));
    // Layout: action d0, target word d1-d2, start condition d3, its parameter d4-d5, reset
    // condition d6, its parameter d7-d8, timer minutes d9 and hours d10.
    rule->SetC_EArray(kCEActionTarget, Reply.Word(1));
    rule->SetC_EArray(kCEStartCondition, Reply.D(3));
    rule->SetC_EArray(kCEStartParameter, Reply.Word(4));
    rule->SetC_EArray(kCEResetCondition, Reply.D(6));
    rule->SetC_EArray(kCEResetParameter, Reply.Word(7));
    // Only rules up to kCERuleCount have a timer event.
    if (Rule <= kCERuleCount)
        Table.SetTime_Event(Rule, TimeOfDayText(Reply.D(10), Reply.D(9)));
}

void DecodeNonFireReply(const TReply& Reply, TZoneList& Zones)
{
    const std::string& flags = Reply.Text();
    // Byte k sets zone k + 1. Bytes beyond kLastZone are ignored, and zones beyond the reply's
    // length keep their flag.
    for (std::size_t k = 0; k < flags.size() && static_cast<int>(k) < kLastZone; ++k)
        Zones.GetZone(static_cast<int>(k) + 1)->SetNonFire(flags[k] == 'T');
}

// ---- panel texts ----------------------------------------------------------------------------------

TTextReply DecodeTextReply(const TReply& Reply)
{
    constexpr int kTextBytes = 80;
    TTextReply r;
    int k = 0;
    for (; k < kTextBytes; ++k) {
        const int c = Reply.D(k); // past the reply: 0x00
        // Example: "AB" followed by 0x00 gives Text "AB" with More true; "AB" followed by 0xFF
        // gives More false.
        if (c < 10 || c > 127)
            break;
        r.Text += static_cast<char>(c);
    }
    // When all 80 bytes are text, More is true without looking at a further byte.
    r.More = k == kTextBytes || Reply.D(k) == 0;
    return r;
}

// ---- device names ---------------------------------------------------------------------------------

namespace {

std::string NameAt(const std::vector<std::string>& Names, int i)
{
    // A negative or out-of-range index gives kNoNameAllocated instead of failing.
    if (i < 0 || static_cast<std::size_t>(i) >= Names.size())
        return kNoNameAllocated;
    return Names[static_cast<std::size_t>(i)];
}

} // namespace

void ApplyNameIndexes(TZYLLoop& Loop, const std::vector<std::string>& Names)
{
    // Only slots 1 to NoLoopDevices are updated; any further slots keep their names.
    const int slots = Loop.NoLoopDevices();
    for (int i = 1; i <= slots; ++i) {
        TDeviceType* device = Loop.GetDevice(i);
        device->SetName(NameAt(Names, device->GetSharedData(2)));
        const bool sub = Loop.Has_SubAddresses(i);
        for (int k = 1; k <= kSubNameCount; ++k)
            device->SetSubName(k, sub ? NameAt(Names, device->GetSharedData(2 * k + 2)) : kNoNameAllocated);
    }
}

void ApplyNameIndexes(TZYLLoop& Loop1, TZYLLoop& Loop2, const std::vector<std::string>& Names)
{
    ApplyNameIndexes(Loop1, Names);
    ApplyNameIndexes(Loop2, Names);
}

} // namespace krn
