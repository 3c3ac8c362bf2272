/*
 * Simulates a fire panel's configuration memory behind its serial protocol: a request frame's
 * command byte and data go to Answer, which returns a reply packet, an ACK or a NAK. Most settings
 * live in the owned TSiteFile, so what a save record writes is what a later load request reads
 * back; device names, panel texts, the event history, the clock and the link and loop-type
 * overrides are held beside it. Dispatch checks each command's data length before calling its
 * Reply or Store method, and Answer turns any exception from them into a NAK. MakeReplyPacket
 * frames every reply as command, length, data and an 8-bit sum.
 */
#include "sim/panelmemory.h"

#include "framework/sigdatetime.h"
#include "framework/sigerror.h"
#include "framework/sigstrings.h"
#include "site/devicecatalogue.h"
#include "site/devicenamelist.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace krn {

namespace {

constexpr char kAck = 0x06;
constexpr char kNak = 0x15;
constexpr const char* kFactoryVersion = "09A06";
constexpr int kMaxDeviceNames = 256;
constexpr int kMaxTextField = 254; // characters of a text reply, so that it and its 0x00 fit in 255 bytes
// Data lengths of the zone timer, zone group and zone set replies and of the rule reply; the
// matching store records carry one index byte more.
constexpr int kZoneTimersSize = 19;
constexpr int kZoneGroupsSize = 21;
constexpr int kZoneSetsSize = 20;
constexpr int kRuleReplySize = 11;

std::uint8_t ByteAt(std::string_view d, std::size_t i)
{
    return static_cast<std::uint8_t>(d[i]);
}

// Words are little-endian: bytes 0x34 0x12 give 0x1234 = 4660.
int WordAt(std::string_view d, std::size_t i)
{
    return ByteAt(d, i) + 256 * ByteAt(d, i + 1);
}

void PutByte(std::string& s, int v)
{
    // Only the low 8 bits are kept: 300 goes out as 44.
    s += static_cast<char>(static_cast<unsigned>(v) & 0xFFu);
}

void PutWord(std::string& s, int v)
{
    // Low byte first, as WordAt reads it; only the low 16 bits of v survive.
    PutByte(s, v);
    PutByte(s, static_cast<int>((static_cast<unsigned>(v) >> 8) & 0xFFu));
}

// A text as the panel sends it: its characters and one 0x00 byte.
std::string TextField(const std::string& Text)
{
    // Longer texts are cut to 254 characters, so the field never exceeds 255 bytes and its length
    // fits the packet's one length byte.
    return Text.substr(0, kMaxTextField) + '\0';
}

// Whether a text can be kept in the site document: a line break inside a value would end its line when
// the document is written, and the rest would be read back as lines of their own.
bool FileableText(std::string_view Text)
{
    return Text.find_first_of("\r\n") == std::string_view::npos;
}

// The text of a text field in a record: the bytes before the 0x00 byte, which must be the last one.
std::optional<std::string> RecordText(std::string_view Field)
{
    // The 0x00 must be present and be the only one: "AB\0" gives "AB", while "AB" and "A\0B\0"
    // give nothing.
    if (Field.empty() || Field.back() != '\0' || Field.find('\0') != Field.size() - 1)
        return std::nullopt;
    return std::string(Field.substr(0, Field.size() - 1));
}

// The same for a text that goes into the site document.
std::optional<std::string> SiteRecordText(std::string_view Field)
{
    std::optional<std::string> text = RecordText(Field);
    if (text && !FileableText(*text))
        return std::nullopt;
    return text;
}

TPanelAnswer Packet(char Command, std::string_view Data)
{
    return {TPanelAnswerKind::pakPacket, TPanelMemory::MakeReplyPacket(Command, Data)};
}

TPanelAnswer Ack()
{
    return {TPanelAnswerKind::pakAck, std::string(1, kAck)};
}

TPanelAnswer Nak()
{
    return {TPanelAnswerKind::pakNak, std::string(1, kNak)};
}

bool ValidTime(int Hours, int Minutes)
{
    return Hours >= 0 && Hours <= 23 && Minutes >= 0 && Minutes <= 59;
}

// "hh:mm", each number with two digits.
std::string FormatTime(int Hours, int Minutes)
{
    char text[16];
    // %2.2d pads to two digits with zeros: 7 and 5 give "07:05".
    std::snprintf(text, sizeof text, "%2.2d:%2.2d", Hours, Minutes);
    return text;
}

// Hours and minutes of an "hh:mm" text; a text that is no time of day raises an error.
std::pair<int, int> SplitTime(const std::string& Text)
{
    const std::optional<TSigTime> t = SigParseTime(Trim(Text));
    if (!t)
        throw EConvertError("'" + Text + "' is not a valid time");
    // Taking the count as seconds, "07:45" is 27900, giving 27900 / 3600 = 7 hours and 27900 / 60
    // % 60 = 45 minutes.
    const auto seconds = static_cast<int>(t->count());
    return {seconds / 3600, seconds / 60 % 60};
}

// The letters of the dependency kinds (options 1 and 4).
char DependancyLetter(int Kind)
{
    switch (Kind) {
    case 1:
        return 'A';
    case 2:
        return 'B';
    case 3:
        return 'C';
    case 5:
        return 'I';
    case 6:
        return 'D';
    default:
        return 'N'; // 4, and what the tool itself sends for any other value
    }
}

// The inverse of DependancyLetter for its six letters; any other letter gives no kind, so the
// store refuses the record.
std::optional<int> DependancyKind(char Letter)
{
    switch (Letter) {
    case 'A':
        return 1;
    case 'B':
        return 2;
    case 'C':
        return 3;
    case 'D':
        return 6;
    case 'I':
        return 5;
    case 'N':
        return 4;
    default:
        return std::nullopt;
    }
}

// The slot of a point number on a loop of the protocol; 0 for none. System Sensor numbers its sensors
// 1 to 99 and its modules from 101 (slot 100 is point 101).
int PointSlot(TSystemType Protocol, int Point)
{
    int slot = Point;
    // For System Sensor, point 101 is slot 100 and point 100 has no slot; other protocols use the
    // point number itself.
    if (Protocol == TSystemType::stSysSensorLoop && Point >= 100) {
        if (Point == 100)
            return 0;
        slot = Point - 1;
    }
    // Point 0 or a slot past the protocol's device count gives 0, which callers treat as no such
    // point.
    return slot >= 1 && slot <= NoLoopDevices(Protocol) ? slot : 0;
}

// The zone byte of a point, as the panel holds it: for a device with sub-addresses its shared data
// element 1, otherwise its zone; bit 7 marks a device driven by a sounder group (classes 64 and 80).
int ZoneByte(TSystemType Protocol, const TDeviceType& Device)
{
    const int type = Device.DevType();
    int zoneByte = Has_SubAddresses(Protocol, type) ? Device.GetSharedData(1) : Device.Zone();
    const int deviceClass = Classify_Device(Protocol, type);
    if (deviceClass == kClassSounder || deviceClass == kClassGroupOutput)
        zoneByte |= 0x80;
    return zoneByte & 0xFF;
}

std::string FiveCharacters(std::string Text)
{
    // Pads with spaces or cuts to exactly five characters, so the version reply is always four
    // fields of five bytes.
    Text.resize(5, ' ');
    return Text;
}

bool UsableVersion(const std::string& Text)
{
    // An empty version and kNotAvailable are both unusable; Normalise replaces them with the
    // factory version.
    return !Text.empty() && Text != kNotAvailable;
}

} // namespace

// The checksum is the low 8 bits of the sum of every byte before it, command and length included:
// 'A' with no data gives 0x41 0x00 0x41.
std::string TPanelMemory::MakeReplyPacket(char Command, std::string_view Data)
{
    std::string packet(1, Command);
    PutByte(packet, static_cast<int>(Data.size()));
    packet += Data;
    unsigned sum = 0;
    for (const char c : packet)
        sum += static_cast<std::uint8_t>(c);
    PutByte(packet, static_cast<int>(sum));
    return packet;
}

TPanelMemory::TPanelMemory(TSystemType Protocol)
{
    // The site is created and given the protocol first, so SetSite normalises a site that already
    // has it.
    auto site = NewRoot<TSiteFile>();
    site->New();
    site->SetSystemType(Protocol);
    SetSite(std::move(site));
}

TPanelMemory::TPanelMemory(std::unique_ptr<TSiteFile> Site)
{
    SetSite(std::move(Site));
}

void TPanelMemory::SetSite(std::unique_ptr<TSiteFile> Site)
{
    if (!Site)
        throw ESigError("The virtual panel needs a site");
    fSite = std::move(Site);
    // Setting a site replaces any device names with a list of one kNoNameAllocated entry.
    fDeviceNames.assign(1, kNoNameAllocated);
    Normalise();
}

void TPanelMemory::Normalise()
{
    // Each version the panel reports is filled in, so ReplyVersion never sends an empty or
    // unavailable one.
    if (!UsableVersion(fSite->MainVersion()))
        fSite->SetMainVersion(kFactoryVersion);
    if (!UsableVersion(fSite->Loop1()))
        fSite->SetLoop1(kFactoryVersion);
    if (!UsableVersion(fSite->Loop2()))
        fSite->SetLoop2(kFactoryVersion);
    if (!UsableVersion(fSite->FrontPanel()))
        fSite->SetFrontPanel(kFactoryVersion);
    int loops = 0;
    // Reading the count may throw on a damaged value; it is caught so that the count is reset to 2
    // instead of the constructor failing.
    try {
        loops = fSite->NoOfLoops();
    } catch (const ESigError&) {
        loops = 0; // a damaged loop count
    }
    if (loops != 1 && loops != 2)
        fSite->SetNoOfLoops(2);
}

int TPanelMemory::NoOfLoops() const
{
    // Any stored count other than 1 is answered as 2, matching what Normalise keeps.
    return fSite->NoOfLoops() == 1 ? 1 : 2;
}

void TPanelMemory::SetNoOfLoops(int Value)
{
    if (Value != 1 && Value != 2)
        throw ESigError("Illegal number of loops");
    fSite->SetNoOfLoops(Value);
}

void TPanelMemory::SetDeviceNames(std::vector<std::string> Value)
{
    // A list of more than kMaxDeviceNames is refused whole and the current names stay.
    if (static_cast<int>(Value.size()) > kMaxDeviceNames)
        throw ESigError(DeviceNameLimitMessage());
    fDeviceNames = std::move(Value);
}

void TPanelMemory::NameDevicesFromSite()
{
    TDeviceNameList names;
    // Names are rebuilt from both loops together, as the device name list spells them.
    names.Rebuild_List(*fSite->ZYLLoop1(), *fSite->ZYLLoop2());
    fDeviceNames = names.Names();
}

TPanelAnswer TPanelMemory::Answer(char Command, std::string_view Data)
{
    try {
        return Dispatch(Command, Data);
    } catch (const std::exception&) {
        // A value of the memory that cannot be put into a reply (a damaged number or date in the site):
        // the panel refuses the request rather than send something made up.
        return Nak();
    }
}

// Each case checks the exact data length its record needs, or a minimum for those holding a text,
// and refuses anything else; the handlers rely on this and index Data without bounds checks. An
// unknown command byte is refused too.
TPanelAnswer TPanelMemory::Dispatch(char Command, std::string_view Data)
{
    TSiteFile& site = *fSite;
    const std::size_t n = Data.size();
    switch (Command) {
    // Connection-time exchanges.
    case 'A':
        return n == 0 ? Packet('A', {}) : Nak();
    case 'B':
        // 0xFF reports a fitted programming link, 0x00 one not fitted (the nolink item of the
        // fault list).
        return n == 0 ? Packet('B', std::string(1, fLinkFitted ? '\xFF' : '\0')) : Nak();
    case '\\':
        return n == 0 ? ReplyVersion() : Nak();
    case 'V':
        return n == 0 ? ReplyLoopType() : Nak();
    case 'W':
        return n == 1 ? StoreLoopType(Data) : Nak();

    // Loops and device names.
    case 'I':
        return n == 2 ? ReplyPoint(Data) : Nak();
    case 'J':
        return n == 11 ? StorePoint(Data) : Nak();
    case 'C':
        return n == 1 ? ReplyDeviceName(Data) : Nak();
    case 'D':
        return n >= 3 ? StoreDeviceName(Data) : Nak();

    // Zones, groups and sets.
    case 'E':
        return n == 1 ? ReplyZoneName(Data) : Nak();
    case 'F':
        return n >= 2 ? StoreZoneName(Data) : Nak();
    case 'Z':
        return n == 1 ? ReplyZoneTimers(Data) : Nak();
    case '[':
        // A store record is the zone index byte followed by the same bytes the matching reply
        // sends.
        return n == 1 + kZoneTimersSize ? StoreZoneTimers(Data) : Nak();
    case 'k':
        return n == 0 ? ReplyNonFire() : Nak();
    case 'l':
        // One byte per zone, 'T' or 'F', for zones 1 to kLastZone.
        return n == kLastZone ? StoreNonFire(Data) : Nak();
    case 'M':
        return n == 1 ? ReplyZoneGroups(Data) : Nak();
    case 'N':
        return n == 1 + kZoneGroupsSize ? StoreZoneGroups(Data) : Nak();
    case 'i':
        return n == 1 ? ReplyZoneSets(Data) : Nak();
    case 'j':
        return n == 1 + kZoneSetsSize ? StoreZoneSets(Data) : Nak();

    // Site settings.
    case 'G':
        return n == 0 ? Packet('G', TextField(site.MaintenanceString())) : Nak();
    case 'H':
        // H has no fixed length: the whole data must be one text ending in its only 0x00 and
        // holding no line break.
        if (const auto text = SiteRecordText(Data)) {
            site.SetMaintenanceString(*text);
            return Ack();
        }
        return Nak();
    case 'K':
        return n == 0 ? ReplyMaintenanceDate() : Nak();
    case 'L':
        return n == 6 ? StoreMaintenanceDate(Data) : Nak();
    case 'O':
        if (n != 0)
            return Nak();
        {
            std::string data;
            // The code is held as text and sent as a little-endian word; if StrToInt throws on it,
            // Answer replies with a NAK.
            PutWord(data, StrToInt(Trim(site.AL2Code())));
            return Packet('O', data);
        }
    case 'P':
        if (n != 2)
            return Nak();
        // The word is stored as its decimal text: bytes 0x39 0x30 become "12345".
        site.SetAL2Code(IntToStr(WordAt(Data, 0)));
        return Ack();
    case 'Q':
        return n == 0 ? ReplyAccessLevel3() : Nak();
    case 'R':
        return n == 6 ? StoreAccessLevel3(Data) : Nak();
    case 'X':
        return n == 0 ? Packet('X', std::string(1, static_cast<char>(site.FaultLockout() & 0xFF))) : Nak();
    case 'Y':
        if (n != 1)
            return Nak();
        site.SetFaultLockout(ByteAt(Data, 0));
        return Ack();
    case 'U':
        return n == 6 ? StoreClock(Data) : Nak();
    case 'S':
        return n == 0 ? ReplyPhasedSettings() : Nak();
    case 'T':
        return n == 6 ? StorePhasedSettings(Data) : Nak();
    case 'm':
        return n == 0 ? Packet('m', TextField(site.QuiescentString())) : Nak();
    case 'n':
        if (const auto text = SiteRecordText(Data)) {
            site.SetQuiescentString(*text);
            return Ack();
        }
        return Nak();
    case 'o':
        return n == 0 ? ReplyDayNight() : Nak();
    case 'p':
        return n == 10 ? StoreDayNight(Data) : Nak();

    // Network.
    case ']':
        return n == 1 ? ReplyRepeaterName(Data) : Nak();
    case '^':
        return n >= 2 ? StoreRepeaterName(Data) : Nak();
    case 'a':
        return n == 1 ? ReplyRepeaterFitted(Data) : Nak();
    case 'b':
        return n == 2 ? StoreRepeaterFitted(Data) : Nak();
    case 'u':
        return n == 0 ? ReplyNetworkMatrix() : Nak();
    case 'v':
        return n == kNetworkPanelCount ? StoreNetworkMatrix(Data) : Nak();
    case 'e':
        return n == 0 ? Packet('e', std::string(1, static_cast<char>(site.RepeaterList()->Segment() & 0xFF))) : Nak();
    case 'f':
        if (n != 1)
            return Nak();
        site.RepeaterList()->SetSegment(ByteAt(Data, 0));
        return Ack();
    case 'g':
        return n == 0 ? Packet('g', TextField(site.RepeaterList()->PanelName())) : Nak();
    case 'h':
        // The panel name arrives bare, without the 0x00 other text records end with, so a 0x00
        // anywhere is refused; empty data stores an empty name.
        if (Data.find('\0') != std::string_view::npos || !FileableText(Data))
            return Nak();
        site.RepeaterList()->SetPanelName(std::string(Data));
        return Ack();
    case '_':
        return n == 1 ? ReplyOutputName(Data) : Nak();
    case '`':
        return n >= 2 ? StoreOutputName(Data) : Nak();
    case 'c':
        return n == 1 ? ReplyOutputFitted(Data) : Nak();
    case 'd':
        return n == 2 ? StoreOutputFitted(Data) : Nak();

    // Cause and effect.
    case 's':
        return n == 1 ? ReplyRule(Data) : Nak();
    case 't':
        return n == 12 ? StoreRule(Data) : Nak();

    // Event history and display texts.
    case 'q':
        return n == 3 ? ReplyEvent(Data) : Nak();
    case 'w':
        return n == 2 ? ReplyPanelText(Data) : Nak();
    case 'x':
        return n >= 3 ? StorePanelText(Data) : Nak();

    default:
        return Nak();
    }
}

// ---------------------------------------------------------------------------------------------------
// Load requests

TPanelAnswer TPanelMemory::ReplyVersion()
{
    const std::string data = FiveCharacters(fSite->MainVersion()) + FiveCharacters(fSite->Loop1()) +
                             FiveCharacters(fSite->Loop2()) + FiveCharacters(fSite->FrontPanel());
    return Packet('\\', data);
}

TPanelAnswer TPanelMemory::ReplyLoopType()
{
    std::string data;
    // A loop type set by the fault list's looptype item replaces the protocol's own number; the
    // second byte is the loop count, 1 or 2.
    PutByte(data, fLoopTypeReply ? *fLoopTypeReply : static_cast<int>(Protocol()));
    PutByte(data, NoOfLoops());
    return Packet('V', data);
}

TPanelAnswer TPanelMemory::ReplyPoint(std::string_view Data)
{
    const int point = ByteAt(Data, 0);
    const int loopIndex = ByteAt(Data, 1);
    // The loop is 0-based here, 0 or 1, while StorePoint takes loop numbers 1 and 2.
    if (loopIndex > 1)
        return Nak();
    const int slot = PointSlot(Protocol(), point);
    // The reply begins by echoing the request's point and loop bytes.
    std::string data(Data);
    // An unknown point, or loop 2 on a one-loop panel, is answered as an empty slot rather than
    // refused.
    if (slot == 0 || loopIndex + 1 > NoOfLoops()) {
        // No such point on this panel: an empty slot.
        PutByte(data, kClassNotFitted);
        data.append(8, '\0');
        return Packet('I', data);
    }
    const TZYLLoop& loop = loopIndex == 0 ? *fSite->ZYLLoop1() : *fSite->ZYLLoop2();
    const TDeviceType& device = *loop.GetDevice(slot);
    PutByte(data, device.DevType());
    PutByte(data, ZoneByte(Protocol(), device));
    // Shared data element 1 has already gone out as the zone byte; elements 2 onward follow in
    // order.
    for (int k = 2; k <= kSharedDataCount; ++k)
        PutByte(data, device.GetSharedData(k));
    return Packet('I', data);
}

TPanelAnswer TPanelMemory::ReplyDeviceName(std::string_view Data)
{
    const std::size_t i = ByteAt(Data, 0);
    // An index past the list gives an empty name, a field of the 0x00 byte alone.
    return Packet('C', TextField(i < fDeviceNames.size() ? fDeviceNames[i] : std::string()));
}

TPanelAnswer TPanelMemory::ReplyZoneName(std::string_view Data)
{
    const int zone = ByteAt(Data, 0);
    return Packet('E', TextField(zone <= kLastZone ? fSite->ZoneList()->GetZone(zone)->Name() : std::string()));
}

TPanelAnswer TPanelMemory::ReplyZoneTimers(std::string_view Data)
{
    const int i = ByteAt(Data, 0);
    // Past the last zone the reply is kZoneTimersSize zero bytes rather than a NAK.
    if (i > kLastZone)
        return Packet('Z', std::string(kZoneTimersSize, '\0'));
    const TZone& zone = *fSite->ZoneList()->GetZone(i);
    std::string data;
    PutWord(data, zone.SounderDelay());
    PutWord(data, zone.Relay1Delay());
    PutWord(data, zone.Relay2Delay());
    PutWord(data, zone.RemoteDelay());
    // Kinds go out as letters; a kind outside the table goes out as 'N'.
    data += DependancyLetter(zone.GetDependancy(kDayDependancyKind));
    data += DependancyLetter(zone.GetDependancy(kNightDependancyKind));
    PutWord(data, zone.GetDependancy(kDayAlarmReset));
    PutWord(data, zone.GetDependancy(kDayDetectorReset));
    PutWord(data, zone.GetDependancy(kNightAlarmReset));
    PutWord(data, zone.GetDependancy(kNightDetectorReset));
    // Bit 0 detector, bit 1 MCP, bit 2 end delays; StoreZoneTimers reads the same bits from byte
    // 19.
    PutByte(data, (zone.Detector() ? 1 : 0) | (zone.MCP() ? 2 : 0) | (zone.EndDelays() ? 4 : 0));
    return Packet('Z', data);
}

TPanelAnswer TPanelMemory::ReplyZoneGroups(std::string_view Data)
{
    const int i = ByteAt(Data, 0);
    if (i > kLastZone)
        return Packet('M', std::string(kZoneGroupsSize, '\0'));
    const TZone& zone = *fSite->ZoneList()->GetZone(i);
    std::string data;
    for (int g = 1; g <= kLastGroup; ++g)
        PutByte(data, zone.GetGroup(g));
    PutByte(data, fSite->PanelSounder1_Group());
    PutByte(data, fSite->PanelSounder2_Group());
    // Tones are held from 0 in the site and sent from 1; StoreZoneGroups takes the 1 off again.
    PutByte(data, fSite->IntermittentTone() + 1);
    PutByte(data, fSite->ContinuousTone() + 1);
    PutByte(data, fSite->ReSound_Function() ? 1 : 0);
    return Packet('M', data);
}

TPanelAnswer TPanelMemory::ReplyZoneSets(std::string_view Data)
{
    const int i = ByteAt(Data, 0);
    if (i > kLastZone)
        return Packet('i', std::string(kZoneSetsSize, '\0'));
    const TZone& zone = *fSite->ZoneList()->GetZone(i);
    std::string data;
    // One byte per set numbered 1 to kRelay2Set, then the site's delay timer as a word.
    for (int s = 1; s <= kRelay2Set; ++s)
        PutByte(data, zone.GetZoneSet(s));
    PutWord(data, fSite->DelayTimer());
    return Packet('i', data);
}

TPanelAnswer TPanelMemory::ReplyMaintenanceDate()
{
    const TSigDate date = fSite->MaintenanceDate();
    std::string data;
    // The year goes out as its offset from 2000 in one byte; StoreMaintenanceDate adds 2000 back.
    PutByte(data, static_cast<int>(date.year()) - 2000);
    PutByte(data, static_cast<int>(static_cast<unsigned>(date.month())));
    PutByte(data, static_cast<int>(static_cast<unsigned>(date.day())));
    return Packet('K', data);
}

TPanelAnswer TPanelMemory::ReplyAccessLevel3()
{
    const TSiteFile& site = *fSite;
    std::string data;
    PutWord(data, StrToInt(Trim(site.AL3Code())));
    PutByte(data, site.Discovery_Polling_LED() ? 1 : 0);
    // Delays are held from 1 in the site and sent from 0; StoreAccessLevel3 adds the 1 back.
    PutByte(data, site.MCP_Delay() - 1);
    PutByte(data, site.Detector_Delay() - 1);
    PutByte(data, site.IO_Delay() - 1);
    return Packet('Q', data);
}

TPanelAnswer TPanelMemory::ReplyPhasedSettings()
{
    std::string data;
    PutWord(data, fSite->PhasedDelay());
    PutWord(data, fSite->InvestigationPeriod());
    PutWord(data, fSite->InvestigationPeriod1());
    return Packet('S', data);
}

TPanelAnswer TPanelMemory::ReplyDayNight()
{
    const TSiteFile& site = *fSite;
    std::string data;
    // Each time goes out minutes first, then hours: "07:30" becomes 30, 7. A time text SplitTime
    // cannot read throws EConvertError.
    for (const std::string& time : {site.NightEnd(), site.NightBegin(), site.ReCalTime()}) {
        const auto [hours, minutes] = SplitTime(time);
        PutByte(data, minutes);
        PutByte(data, hours);
    }
    PutByte(data, site.Day_Enable_Flags());
    PutByte(data, site.Night_Enable_Flags());
    PutByte(data, site.BST_Adjustment() ? 1 : 0);
    PutByte(data, site.RealTime_Event_Output() ? 1 : 0);
    return Packet('o', data);
}

TPanelAnswer TPanelMemory::ReplyRepeaterName(std::string_view Data)
{
    const int p = ByteAt(Data, 0);
    // Panels count from 1; panel 0 or one past kNetworkPanelCount gets an empty name.
    const bool known = p >= 1 && p <= kNetworkPanelCount;
    return Packet(']', TextField(known ? fSite->RepeaterList()->GetRepeater(p)->Name() : std::string()));
}

TPanelAnswer TPanelMemory::ReplyRepeaterFitted(std::string_view Data)
{
    const int p = ByteAt(Data, 0);
    const bool fitted = p >= 1 && p <= kNetworkPanelCount && fSite->RepeaterList()->GetRepeater(p)->Fitted();
    return Packet('a', std::string(1, fitted ? '\xFF' : '\0'));
}

TPanelAnswer TPanelMemory::ReplyNetworkMatrix()
{
    const TRepeaterList& repeaters = *fSite->RepeaterList();
    const TKRN_Network& network = *fSite->KRN_Network();
    std::string data;
    for (int p = 1; p <= kNetworkPanelCount; ++p) {
        const TKRN_PanelData& flags = *network.GetPanelData(p);
        // Bit 0 fitted, bits 1 to 5 the accept flags for faults, alarms, controls, disablements
        // and occupied; StoreNetworkMatrix decodes the same bits.
        PutByte(data, (repeaters.GetRepeater(p)->Fitted() ? 1 : 0) | (flags.Accept_Faults() ? 2 : 0) |
                          (flags.Accept_Alarms() ? 4 : 0) | (flags.Accept_Controls() ? 8 : 0) |
                          (flags.Accept_Disablements() ? 16 : 0) | (flags.Accept_Occupied() ? 32 : 0));
    }
    return Packet('u', data);
}

TPanelAnswer TPanelMemory::ReplyOutputName(std::string_view Data)
{
    const int o = ByteAt(Data, 0);
    const bool known = o >= 1 && o <= kNetworkPanelCount;
    return Packet('_', TextField(known ? fSite->RepeaterList()->GetOutput(o)->Name() : std::string()));
}

TPanelAnswer TPanelMemory::ReplyOutputFitted(std::string_view Data)
{
    const int o = ByteAt(Data, 0);
    const bool fitted = o >= 1 && o <= kNetworkPanelCount && fSite->RepeaterList()->GetOutput(o)->Fitted();
    return Packet('c', std::string(1, fitted ? '\xFF' : '\0'));
}

TPanelAnswer TPanelMemory::ReplyRule(std::string_view Data)
{
    const int r = ByteAt(Data, 0);
    // Rules count from 1; an index outside 1 to kCERuleCount is answered with zero bytes.
    if (r < 1 || r > kCERuleCount)
        return Packet('s', std::string(kRuleReplySize, '\0'));
    const TC_ETable& table = *fSite->C_ETable();
    const TC_EArray& rule = *table.GetC_ETable(r);
    std::string data;
    PutByte(data, rule.GetC_EArray(kCEAction));
    PutWord(data, rule.GetC_EArray(kCEActionTarget));
    PutByte(data, rule.GetC_EArray(kCEStartCondition));
    PutWord(data, rule.GetC_EArray(kCEStartParameter));
    PutByte(data, rule.GetC_EArray(kCEResetCondition));
    PutWord(data, rule.GetC_EArray(kCEResetParameter));
    // The rule's time goes out minutes then hours, as in the day/night reply.
    const auto [hours, minutes] = SplitTime(table.GetTime_Event(r));
    PutByte(data, minutes);
    PutByte(data, hours);
    return Packet('s', data);
}

TPanelAnswer TPanelMemory::ReplyNonFire()
{
    std::string data;
    for (int z = 1; z <= kLastZone; ++z)
        data += fSite->ZoneList()->GetZone(z)->NonFire() ? 'T' : 'F';
    return Packet('k', data);
}

TPanelAnswer TPanelMemory::ReplyEvent(std::string_view Data)
{
    // The request is an index word and a mode byte: mode 1 takes the oldest event off the history,
    // mode 0 reads one by number, any other mode is refused.
    const int index = WordAt(Data, 0);
    const std::uint8_t mode = ByteAt(Data, 2);
    std::string text;
    if (mode == 1) {
        // Read and clear the oldest event.
        if (!fEventHistory.empty()) {
            text = fEventHistory.front();
            fEventHistory.erase(fEventHistory.begin());
        }
    } else if (mode == 0) {
        // Read without clearing: events count from 1; the first request of a load asks for 0, which is
        // the first event too, and the load then goes on with 2, 3, 4 ...
        const std::size_t number = static_cast<std::size_t>(std::max(index, 1));
        if (number <= fEventHistory.size())
            text = fEventHistory[number - 1];
    } else {
        return Nak();
    }
    // With no event the packet has no data; an event is cut to 255 bytes so its length fits the
    // length byte.
    return Packet('q', text.substr(0, 255));
}

TPanelAnswer TPanelMemory::ReplyPanelText(std::string_view Data)
{
    const std::size_t index = static_cast<std::size_t>(WordAt(Data, 0));
    if (index >= fPanelTexts.size())
        return Packet('w', std::string(kPanelTextSize, '\xFF')); // erased memory past the last text
    // Each text is cut or padded with zeros to exactly kPanelTextSize bytes.
    std::string data = fPanelTexts[index].substr(0, kPanelTextSize);
    data.resize(kPanelTextSize, '\0');
    return Packet('w', data);
}

// ---------------------------------------------------------------------------------------------------
// Save records

TPanelAnswer TPanelMemory::StoreLoopType(std::string_view Data)
{
    const int type = ByteAt(Data, 0);
    // A type number above stVANTLoop is refused; the protocol is set only when it changes.
    if (type > static_cast<int>(TSystemType::stVANTLoop))
        return Nak();
    if (static_cast<TSystemType>(type) != Protocol())
        SetProtocol(static_cast<TSystemType>(type));
    return Ack();
}

TPanelAnswer TPanelMemory::StorePoint(std::string_view Data)
{
    const int point = ByteAt(Data, 0);
    const int loopNumber = ByteAt(Data, 1);
    const int slot = PointSlot(Protocol(), point);
    if (slot == 0 || loopNumber < 1 || loopNumber > NoOfLoops())
        return Nak();
    TZYLLoop& loop = loopNumber == 1 ? *fSite->ZYLLoop1() : *fSite->ZYLLoop2();
    TDeviceType& device = *loop.GetDevice(slot);
    // The zone byte is kept twice: its low six bits as the zone, and the whole byte, bit 7
    // included, as shared data element 1.
    const int zoneByte = ByteAt(Data, 3);
    device.SetDevType(ByteAt(Data, 2));
    device.SetZone(zoneByte & 0x3F);
    device.SetSharedData(1, zoneByte);
    // Shared data element k is at byte k + 2, so element 2 is at byte 4, after point, loop, type
    // and zone byte.
    for (int k = 2; k <= kSharedDataCount; ++k)
        device.SetSharedData(k, ByteAt(Data, static_cast<std::size_t>(k + 2)));
    return Ack();
}

TPanelAnswer TPanelMemory::StoreDeviceName(std::string_view Data)
{
    const int index = WordAt(Data, 0);
    const std::optional<std::string> name = RecordText(Data.substr(2));
    if (!name)
        return Nak();
    // kEndRecordIndex marks the end of a download and changes nothing.
    if (index == kEndRecordIndex)
        return Ack();
    if (index == 0)
        fDeviceNames.clear(); // a new list begins
    const auto size = static_cast<int>(fDeviceNames.size());
    if (name->empty()) {
        // The empty name after the last one ends the list.
        if (index > size)
            return Nak();
        // With 5 names, an empty name at index 3 cuts the list to 3 names; at index 6 it is
        // refused.
        fDeviceNames.resize(static_cast<std::size_t>(index));
        return Ack();
    }
    // Names must arrive in order: an index equal to the size appends, a smaller one overwrites, a
    // gap is refused, and the list never holds more than kMaxDeviceNames.
    if (index > size || index >= kMaxDeviceNames)
        return Nak();
    if (index == size)
        fDeviceNames.push_back(*name);
    else
        fDeviceNames[static_cast<std::size_t>(index)] = *name;
    return Ack();
}

TPanelAnswer TPanelMemory::StoreZoneName(std::string_view Data)
{
    const int zone = ByteAt(Data, 0);
    const std::optional<std::string> name = SiteRecordText(Data.substr(1));
    if (zone > kLastZone || !name)
        return Nak();
    fSite->ZoneList()->GetZone(zone)->SetName(*name);
    return Ack();
}

TPanelAnswer TPanelMemory::StoreZoneTimers(std::string_view Data)
{
    const int i = ByteAt(Data, 0);
    // Layout: zone index, delay words at 1, 3, 5 and 7, day and night letters at 9 and 10, reset
    // words from 11, flags at 19; everything is checked before the zone is changed.
    const std::optional<int> dayKind = DependancyKind(Data[9]);
    const std::optional<int> nightKind = DependancyKind(Data[10]);
    if (i > kLastZone || !dayKind || !nightKind)
        return Nak();
    TZone& zone = *fSite->ZoneList()->GetZone(i);
    zone.SetSounderDelay(WordAt(Data, 1));
    zone.SetRelay1Delay(WordAt(Data, 3));
    zone.SetRelay2Delay(WordAt(Data, 5));
    zone.SetRemoteDelay(WordAt(Data, 7));
    zone.SetDependancy(kDayDependancyKind, *dayKind);
    zone.SetDependancy(kNightDependancyKind, *nightKind);
    zone.SetDependancy(kDayAlarmReset, WordAt(Data, 11));
    zone.SetDependancy(kDayDetectorReset, WordAt(Data, 13));
    zone.SetDependancy(kNightAlarmReset, WordAt(Data, 15));
    zone.SetDependancy(kNightDetectorReset, WordAt(Data, 17));
    const std::uint8_t flags = ByteAt(Data, 19);
    zone.SetDetector((flags & 1) != 0);
    zone.SetMCP((flags & 2) != 0);
    zone.SetEndDelays((flags & 4) != 0);
    return Ack();
}

TPanelAnswer TPanelMemory::StoreNonFire(std::string_view Data)
{
    // Every byte must be 'T' or 'F'; Dispatch has already made the length kLastZone.
    if (Data.find_first_not_of("TF") != std::string_view::npos)
        return Nak();
    for (int z = 1; z <= kLastZone; ++z)
        fSite->ZoneList()->GetZone(z)->SetNonFire(Data[static_cast<std::size_t>(z - 1)] == 'T');
    return Ack();
}

TPanelAnswer TPanelMemory::StoreZoneGroups(std::string_view Data)
{
    const int i = ByteAt(Data, 0);
    const std::uint8_t resound = ByteAt(Data, 21);
    // Only the zone index and the resound byte are checked; every group byte is stored as it
    // comes.
    if (i > kLastZone || resound > 1)
        return Nak();
    TZone& zone = *fSite->ZoneList()->GetZone(i);
    for (int g = 1; g <= kLastGroup; ++g)
        zone.SetGroup(g, ByteAt(Data, static_cast<std::size_t>(g)));
    fSite->SetPanelSounder1_Group(ByteAt(Data, 17));
    fSite->SetPanelSounder2_Group(ByteAt(Data, 18));
    fSite->SetIntermittentTone(ByteAt(Data, 19) - 1);
    fSite->SetContinuousTone(ByteAt(Data, 20) - 1);
    fSite->SetReSound_Function(resound == 1);
    return Ack();
}

TPanelAnswer TPanelMemory::StoreZoneSets(std::string_view Data)
{
    const int i = ByteAt(Data, 0);
    if (i > kLastZone)
        return Nak();
    TZone& zone = *fSite->ZoneList()->GetZone(i);
    zone.SetZoneSet(kRelay1Set, ByteAt(Data, 1));
    zone.SetZoneSet(kRelay2Set, ByteAt(Data, 2));
    for (int s = 1; s <= kLastOutputSet; ++s)
        zone.SetZoneSet(s, ByteAt(Data, static_cast<std::size_t>(s + 2)));
    // Bytes 19 and 20 carry the delay timer word, after the relay and output set bytes.
    fSite->SetDelayTimer(WordAt(Data, 19));
    return Ack();
}

TPanelAnswer TPanelMemory::StoreMaintenanceDate(std::string_view Data)
{
    const std::chrono::year_month_day date{std::chrono::year(2000 + ByteAt(Data, 0)),
                                           std::chrono::month(ByteAt(Data, 1)), std::chrono::day(ByteAt(Data, 2))};
    // The date is checked before it is stored, so a day that does not exist in its month is
    // refused.
    if (!date.ok())
        return Nak();
    fSite->SetMaintenanceDate(date);
    return Ack();
}

TPanelAnswer TPanelMemory::StoreAccessLevel3(std::string_view Data)
{
    TSiteFile& site = *fSite;
    // Stored without a range check; the code word becomes its decimal text and the delays, sent
    // from 0, are kept from 1.
    site.SetAL3Code(IntToStr(WordAt(Data, 0)));
    site.SetDiscovery_Polling_LED(ByteAt(Data, 2) == 1);
    site.SetMCP_Delay(ByteAt(Data, 3) + 1);
    site.SetDetector_Delay(ByteAt(Data, 4) + 1);
    site.SetIO_Delay(ByteAt(Data, 5) + 1);
    return Ack();
}

TPanelAnswer TPanelMemory::StoreClock(std::string_view Data)
{
    TPanelClock clock{2000 + ByteAt(Data, 0), ByteAt(Data, 1), ByteAt(Data, 2),
                      ByteAt(Data, 3),        ByteAt(Data, 4), ByteAt(Data, 5)};
    const std::chrono::year_month_day date{std::chrono::year(clock.Year),
                                           std::chrono::month(static_cast<unsigned>(clock.Month)),
                                           std::chrono::day(static_cast<unsigned>(clock.Day))};
    // Only a real date with hours to 23, minutes to 59 and seconds to 59 replaces the clock, which
    // is held here and not in the site.
    if (!date.ok() || !ValidTime(clock.Hour, clock.Minute) || clock.Second > 59)
        return Nak();
    fClock = clock;
    return Ack();
}

TPanelAnswer TPanelMemory::StorePhasedSettings(std::string_view Data)
{
    fSite->SetPhasedDelay(WordAt(Data, 0));
    fSite->SetInvestigationPeriod(WordAt(Data, 2));
    fSite->SetInvestigationPeriod1(WordAt(Data, 4));
    return Ack();
}

TPanelAnswer TPanelMemory::StoreDayNight(std::string_view Data)
{
    // Time t is minutes at byte 2t and hours at byte 2t + 1; all three are checked before anything
    // is stored, so a bad record leaves the site unchanged.
    for (std::size_t t = 0; t < 3; ++t)
        if (!ValidTime(ByteAt(Data, 2 * t + 1), ByteAt(Data, 2 * t)))
            return Nak();
    if (ByteAt(Data, 8) > 1 || ByteAt(Data, 9) > 1)
        return Nak();
    TSiteFile& site = *fSite;
    // Same order as ReplyDayNight: night end, night begin, recalibration time.
    site.SetNightEnd(FormatTime(ByteAt(Data, 1), ByteAt(Data, 0)));
    site.SetNightBegin(FormatTime(ByteAt(Data, 3), ByteAt(Data, 2)));
    site.SetReCalTime(FormatTime(ByteAt(Data, 5), ByteAt(Data, 4)));
    site.SetDay_Enable_Flags(ByteAt(Data, 6));
    site.SetNight_Enable_Flags(ByteAt(Data, 7));
    site.SetBST_Adjustment(ByteAt(Data, 8) == 1);
    site.SetRealTime_Event_Output(ByteAt(Data, 9) == 1);
    return Ack();
}

TPanelAnswer TPanelMemory::StoreRepeaterName(std::string_view Data)
{
    const int p = ByteAt(Data, 0);
    const std::optional<std::string> name = SiteRecordText(Data.substr(1));
    if (p < 1 || p > kNetworkPanelCount || !name)
        return Nak();
    fSite->RepeaterList()->GetRepeater(p)->SetName(*name);
    return Ack();
}

TPanelAnswer TPanelMemory::StoreRepeaterFitted(std::string_view Data)
{
    const int p = ByteAt(Data, 0);
    const std::uint8_t fitted = ByteAt(Data, 1);
    // The fitted byte must be exactly 0xFF or 0x00; any other value is refused.
    if (p < 1 || p > kNetworkPanelCount || (fitted != 0xFF && fitted != 0))
        return Nak();
    fSite->RepeaterList()->GetRepeater(p)->SetFitted(fitted == 0xFF);
    return Ack();
}

TPanelAnswer TPanelMemory::StoreNetworkMatrix(std::string_view Data)
{
    TRepeaterList& repeaters = *fSite->RepeaterList();
    TKRN_Network& network = *fSite->KRN_Network();
    for (int p = 1; p <= kNetworkPanelCount; ++p) {
        const std::uint8_t bits = ByteAt(Data, static_cast<std::size_t>(p - 1));
        TKRN_PanelData& flags = *network.GetPanelData(p);
        repeaters.GetRepeater(p)->SetFitted((bits & 1) != 0);
        flags.SetAccept_Faults((bits & 2) != 0);
        flags.SetAccept_Alarms((bits & 4) != 0);
        flags.SetAccept_Controls((bits & 8) != 0);
        flags.SetAccept_Disablements((bits & 16) != 0);
        flags.SetAccept_Occupied((bits & 32) != 0);
    }
    return Ack();
}

TPanelAnswer TPanelMemory::StoreOutputName(std::string_view Data)
{
    const int o = ByteAt(Data, 0);
    const std::optional<std::string> name = SiteRecordText(Data.substr(1));
    if (o < 1 || o > kNetworkPanelCount || !name)
        return Nak();
    fSite->RepeaterList()->GetOutput(o)->SetName(*name);
    return Ack();
}

TPanelAnswer TPanelMemory::StoreOutputFitted(std::string_view Data)
{
    const int o = ByteAt(Data, 0);
    const std::uint8_t fitted = ByteAt(Data, 1);
    if (o < 1 || o > kNetworkPanelCount || (fitted != 0xFF && fitted != 0))
        return Nak();
    fSite->RepeaterList()->GetOutput(o)->SetFitted(fitted == 0xFF);
    return Ack();
}

TPanelAnswer TPanelMemory::StoreRule(std::string_view Data)
{
    const int r = ByteAt(Data, 0);
    const int minutes = ByteAt(Data, 10);
    const int hours = ByteAt(Data, 11);
    // Minutes are at byte 10 and hours at 11; the rule is written only after the index and the
    // time pass.
    if (r < 1 || r > kCERuleCount || !ValidTime(hours, minutes))
        return Nak();
    TC_ETable& table = *fSite->C_ETable();
    TC_EArray& rule = *table.GetC_ETable(r);
    rule.SetC_EArray(kCEAction, ByteAt(Data, 1));
    rule.SetC_EArray(kCEActionTarget, WordAt(Data, 2));
    rule.SetC_EArray(kCEStartCondition, ByteAt(Data, 4));
    rule.SetC_EArray(kCEStartParameter, WordAt(Data, 5));
    rule.SetC_EArray(kCEResetCondition, ByteAt(Data, 7));
    rule.SetC_EArray(kCEResetParameter, WordAt(Data, 8));
    table.SetTime_Event(r, FormatTime(hours, minutes));
    return Ack();
}

TPanelAnswer TPanelMemory::StorePanelText(std::string_view Data)
{
    const int index = WordAt(Data, 0);
    const std::optional<std::string> text = RecordText(Data.substr(2));
    if (!text)
        return Nak();
    if (index == kEndRecordIndex) {
        // The end of a download: the empty row the tool sends after the last one is no text.
        while (!fPanelTexts.empty() && fPanelTexts.back().empty())
            fPanelTexts.pop_back();
        return Ack();
    }
    if (index == 0)
        fPanelTexts.clear(); // a new table begins
    const auto size = static_cast<int>(fPanelTexts.size());
    // Texts, like device names, must come in order without gaps: an index past the size is
    // refused.
    if (index > size)
        return Nak();
    if (index == size)
        fPanelTexts.push_back(*text);
    else
        fPanelTexts[static_cast<std::size_t>(index)] = *text;
    return Ack();
}

} // namespace krn
