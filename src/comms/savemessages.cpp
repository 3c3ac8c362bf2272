/*
 * Encodes the configuration records sent to the panel. Each function gathers values from the site
 * objects or from its arguments and checks each one against its field width through FieldByte,
 * FieldWord or FieldText, with a field name so that a failure names the setting. It then passes
 * the data to MakeRecord, which puts the command letter and a counted length in front.
 * RecordWithLength is the path for the few records whose length byte is set by hand. Times of day
 * are checked with ReadTimeOfDay before SplitTimeOfDay turns them into minute and hour bytes. The
 * functions keep no state, so the order the panel sees is set entirely by the caller.
 */
#include "comms/savemessages.h"

#include "comms/loadmessages.h"
#include "framework/sigerror.h"
#include "framework/sigstrings.h"
#include "site/siterules.h"

namespace krn {

namespace {

// A record whose length byte is written out as given rather than counted.
std::string RecordWithLength(char Command, int Length, const std::string& Data)
{
    // Layout is command byte, length byte, then the data unchanged; the length is never checked
    // against Data's size.
    std::string record;
    record += Command;
    record += ByteOf(Length);
    record += Data;
    return record;
}

// Command, length = name length + 2, the item number, the name (at most Max characters) and 0x00.
std::string NumberedNameRecord(char Command, int i, const std::string& Name, int Max, const std::string& Field)
{
    // The length counts the number byte and the closing 0x00 together with the name: a
    // four-character name gives 6. The name's own size is used, not its size after FieldText, so a
    // name over Max characters fails in FieldText rather than being cut.
    return RecordWithLength(Command, static_cast<int>(Name.size()) + 2,
                            std::string(1, FieldByte(i, Field)) + FieldText(Name, Max, Field));
}

// "zone 3", "panel 2" (zones 33 to 40).
std::string ZoneWords(int i)
{
    // A number above kLastPanelZone is named as a panel by its offset past that constant, so one
    // above it reads "panel 1"; all others read as zones with their own number.
    return i > kLastPanelZone ? "panel " + IntToStr(i - kLastPanelZone) : "zone " + IntToStr(i);
}

} // namespace

std::string EncodeLoopTypeRecord(TSystemType Protocol)
{
    // The protocol's enumerator ordinal is the single data byte, taken through ByteOf without a
    // named range check.
    return MakeRecord('W', std::string(1, ByteOf(static_cast<int>(Protocol))));
}

std::string EncodePointRecord(const TZYLLoop& Loop, int LoopNumber, int i)
{
    // The zone byte comes from SharedData 1 when the slot has sub-addresses, so the
    // per-sub-address zone wins over the device's own Zone.
    const TDeviceType* device = Loop.GetDevice(i);
    const std::string point = "point " + IntToStr(i) + " of loop " + IntToStr(LoopNumber);
    int zone = Loop.Has_SubAddresses(i) ? device->GetSharedData(1) : device->Zone();
    const int kind = Loop.Classify_Device(i);
    // Bit 7 flags these two device classes on top of the zone: zone 5 becomes 0x85.
    if (kind == 80 || kind == 64)
        zone |= 0x80;
    std::string data;
    data += FieldByte(PointAddress(Loop.SystemType(), i), "the address of " + point);
    data += FieldByte(LoopNumber, "the loop of " + point);
    data += FieldByte(device->DevType(), "the device type of " + point);
    data += FieldByte(zone, "the zone of " + point);
    // SharedData 1 is left out here because it may already have gone into the zone byte; settings
    // 2 up to kSharedDataCount follow in order.
    for (int k = 2; k <= kSharedDataCount; ++k)
        data += FieldByte(device->GetSharedData(k), "setting " + IntToStr(k) + " of " + point);
    return MakeRecord('J', data);
}

std::string EncodeNameRecord(int i, const std::string& Name)
{
    const std::string field = "device name " + IntToStr(i);
    // The index goes as a 16-bit word, so 999 fits, which NameEndRecord relies on.
    return MakeRecord('D', FieldWord(i, field) + FieldText(Name, kDeviceNameLength, field));
}

std::string NameEndRecord()
{
    // Built through the same encoder, so it has the same layout as a real name record: index 999
    // and only the terminating byte of an empty name.
    return EncodeNameRecord(999, "");
}

std::string EncodeZoneNameRecord(int i, const std::string& Name)
{
    return NumberedNameRecord('F', i, Name, kZoneNameLength, "the name of " + ZoneWords(i));
}

std::string EncodeZoneTimersRecord(const TZone& Zone, int i)
{
    // Every field name ends in " of zone n" or " of panel n", so an out-of-range value reports
    // which zone it came from.
    const std::string of = " of " + ZoneWords(i);
    std::string data;
    data += FieldByte(i, "the number" + of);
    data += FieldWord(Zone.SounderDelay(), "the sounder delay" + of);
    data += FieldWord(Zone.Relay1Delay(), "the relay 1 delay" + of);
    data += FieldWord(Zone.Relay2Delay(), "the relay 2 delay" + of);
    data += FieldWord(Zone.RemoteDelay(), "the outputs delay" + of);
    data += DependancyCode(Zone.GetDependancy(kDayDependancyKind));
    data += DependancyCode(Zone.GetDependancy(kNightDependancyKind));
    data += FieldWord(Zone.GetDependancy(kDayAlarmReset), "the day alarm reset time" + of);
    data += FieldWord(Zone.GetDependancy(kDayDetectorReset), "the day detector reset time" + of);
    data += FieldWord(Zone.GetDependancy(kNightAlarmReset), "the night alarm reset time" + of);
    data += FieldWord(Zone.GetDependancy(kNightDetectorReset), "the night detector reset time" + of);
    // Three option bits in one byte: a detector zone with end delays sends 1 | 4 = 5.
    data += ByteOf((Zone.Detector() ? 1 : 0) | (Zone.MCP() ? 2 : 0) | (Zone.EndDelays() ? 4 : 0));
    return MakeRecord('[', data);
}

std::string EncodeNonFireRecord(const TZoneList& Zones)
{
    std::string data;
    // One character per zone from 1 to kLastZone, in zone order; the panel reads position, not a
    // zone number.
    for (int z = 1; z <= kLastZone; ++z)
        data += Zones.GetZone(z)->NonFire() ? 'T' : 'F';
    return MakeRecord('l', data);
}

std::string EncodeGroupRecord(const TSiteFile& Site, int i, int AlertToneIndex, int EvacToneIndex)
{
    const TZone* zone = Site.ZoneList()->GetZone(i);
    const std::string of = " of " + ZoneWords(i);
    std::string data;
    data += FieldByte(i, "the number" + of);
    for (int g = 1; g <= kLastGroup; ++g)
        data += FieldByte(zone->GetGroup(g), "sounder group " + IntToStr(g) + of);
    data += FieldByte(Site.PanelSounder1_Group(), "the group of panel sounder 1");
    data += FieldByte(Site.PanelSounder2_Group(), "the group of panel sounder 2");
    // The tone selections are zero-based indices in the caller and one-based on the panel: index 0
    // goes as 1.
    data += FieldByte(AlertToneIndex + 1, "the alert tone");
    data += FieldByte(EvacToneIndex + 1, "the evacuation tone");
    // The resound option is a plain 0 or 1 byte and needs no range check.
    data += ByteOf(Site.ReSound_Function() ? 1 : 0);
    return MakeRecord('N', data);
}

std::string EncodeSetRecord(const TZone& Zone, int i, int DelayTime)
{
    const std::string of = " of " + ZoneWords(i);
    std::string data;
    data += FieldByte(i, "the number" + of);
    // The two panel relay sets go first, before the numbered output sets 1 to kLastOutputSet.
    data += FieldByte(Zone.GetZoneSet(kRelay1Set), "panel relay 1" + of);
    data += FieldByte(Zone.GetZoneSet(kRelay2Set), "panel relay 2" + of);
    for (int s = 1; s <= kLastOutputSet; ++s)
        data += FieldByte(Zone.GetZoneSet(s), "output set " + IntToStr(s) + of);
    // DelayTime comes from the caller, not from the zone, so every zone's record carries the same
    // value.
    data += FieldWord(DelayTime, "the output set delay time");
    return MakeRecord('j', data);
}

// ---- site -----------------------------------------------------------------------------------------

std::string EncodeMaintStringRecord(const std::string& Text)
{
    // FieldText limits the text to kPanelStringLength and raises ERecordError on a longer one
    // instead of cutting it.
    return MakeRecord('H', FieldText(Text, kPanelStringLength, "the maintenance string"));
}

std::optional<std::string> EncodeMaintDateRecord(const TSigDate& Date)
{
    // The year goes as an offset from 2000 in one byte, so only offsets 0 to 255 can be encoded.
    const int year = static_cast<int>(Date.year()) - 2000;
    // Out-of-range years return nothing rather than throwing, so the caller chooses whether to
    // skip the record.
    if (year < 0 || year > 255)
        return std::nullopt;
    std::string data;
    data += ByteOf(year);
    data += ByteOf(static_cast<int>(static_cast<unsigned>(Date.month())));
    data += ByteOf(static_cast<int>(static_cast<unsigned>(Date.day())));
    // Three zero bytes fill the record after day, month and year offset.
    data += std::string(3, '\0');
    return MakeRecord('L', data);
}

std::string EncodeAccessLevel2Record(int Code)
{
    return MakeRecord('P', FieldWord(Code, "the Access Level 2 code"));
}

std::string EncodeAccessLevel3Record(int Code, const TSiteFile& Site)
{
    std::string data = FieldWord(Code, "the Access Level 3 code");
    data += ByteOf(Site.Discovery_Polling_LED() ? 1 : 0);
    // The three verification counts are stored one higher than the panel wants: a delay of 1 goes
    // as 0, and a delay of 0 gives -1, which FieldByte rejects.
    data += FieldByte(Site.MCP_Delay() - 1, "the alarm verification count of manual call points");
    data += FieldByte(Site.Detector_Delay() - 1, "the alarm verification count of detectors");
    data += FieldByte(Site.IO_Delay() - 1, "the alarm verification count of interface units");
    return MakeRecord('R', data);
}

std::string EncodeFaultLockoutRecord(const TSiteFile& Site)
{
    // The record is a single byte, so the lockout time must fit 0 to 255 or ERecordError is
    // raised.
    return MakeRecord('Y', std::string(1, FieldByte(Site.FaultLockout(), "the fault lockout time")));
}

std::string EncodeClockRecord(const TLocalDateTime& Now)
{
    std::string data;
    // Six bytes in order: year minus 2000, month, day, hour, minute, second. They go through
    // ByteOf without named range checks.
    for (const int v : {Now.Year - 2000, Now.Month, Now.Day, Now.Hour, Now.Minute, Now.Second})
        data += ByteOf(v);
    return MakeRecord('U', data);
}

std::string EncodePhasedRecord(const TSiteFile& Site)
{
    // Three 16-bit words in this fixed order: phased delay, the input delay (InvestigationPeriod),
    // then the investigation period (InvestigationPeriod1).
    return MakeRecord('T', FieldWord(Site.PhasedDelay(), "the phased delay") +
                               FieldWord(Site.InvestigationPeriod(), "the input delay") +
                               FieldWord(Site.InvestigationPeriod1(), "the investigation period"));
}

std::string EncodeQuiescentRecord(const std::string& Text)
{
    return MakeRecord('n', FieldText(Text, kPanelStringLength, "the normal string"));
}

void SplitTimeOfDay(const std::string& Text, int& Hours, int& Minutes)
{
    // Splits at the first colon only. With no colon the whole text is taken as hours and the
    // minutes part is empty.
    const std::size_t colon = Text.find(':');
    Hours = StrToInt(Text.substr(0, colon));
    Minutes = StrToInt(colon == std::string::npos ? std::string() : Text.substr(colon + 1));
}

std::string EncodeDayNightRecord(const TSiteFile& Site)
{
    std::string data;
    // NightEnd comes first because the end of night is when the occupied (day) mode begins; the
    // order is NightEnd, NightBegin, ReCalTime.
    for (const auto& [time, field] : {std::pair{Site.NightEnd(), "the time the occupied (day) mode begins"},
                                      {Site.NightBegin(), "the time the unoccupied (night) mode begins"},
                                      {Site.ReCalTime(), "the recalibration time"}}) {
        // Checked first because SplitTimeOfDay only converts numbers and checks no range; a bad
        // time stops the whole record before anything is added.
        if (!ReadTimeOfDay(time))
            throw ERecordError("Internal error: " + std::string(field) + ", " + time +
                               ", is no time of day. Nothing was cut, and the record was not sent.");
        int hours = 0;
        int minutes = 0;
        SplitTimeOfDay(time, hours, minutes);
        // Minutes go before hours: "07:30" gives bytes 30 and 7.
        data += ByteOf(minutes);
        data += ByteOf(hours);
    }
    data += FieldByte(Site.Day_Enable_Flags(), "the days of the occupied (day) mode");
    data += FieldByte(Site.Night_Enable_Flags(), "the days of the unoccupied (night) mode");
    // Each of the two options becomes a plain 0 or 1 byte.
    data += ByteOf(Site.BST_Adjustment() ? 1 : 0);
    data += ByteOf(Site.RealTime_Event_Output() ? 1 : 0);
    return MakeRecord('p', data);
}

// ---- network --------------------------------------------------------------------------------------

std::string EncodeRepeaterNameRecord(int i, const std::string& Name)
{
    // Same layout as the zone name record: the length is written out, then the panel number, the
    // name and 0x00.
    return NumberedNameRecord('^', i, Name, kNetworkNameLength, "the name of network panel " + IntToStr(i));
}

std::string EncodeRepeaterFittedRecord(int i, bool Fitted)
{
    // The fitted flag is a full byte of 0xFF or 0x00, not 1 or 0.
    return MakeRecord('b', std::string(1, ByteOf(i)) + ByteOf(Fitted ? 0xFF : 0x00));
}

std::string EncodeSegmentRecord(int Segment)
{
    // The length byte is fixed at 1, matching the single segment byte.
    return RecordWithLength('f', 1, std::string(1, FieldByte(Segment, "the network segment")));
}

std::string EncodeNetworkMatrixRecord(const TSiteFile& Site)
{
    const TKRN_Network& network = *Site.KRN_Network();
    std::string data;
    // One byte per network panel, from 1 to kNetworkPanelCount.
    for (int p = 1; p <= kNetworkPanelCount; ++p) {
        int b = 0;
        // Bit 0 is whether the panel is fitted and bits 1 to 5 are what this panel accepts from
        // it: a fitted panel whose alarms are accepted gives 0x05.
        if (Site.RepeaterList()->GetRepeater(p)->Fitted())
            b |= 0x01;
        if (network.GetPAccept_Faults(p))
            b |= 0x02;
        if (network.GetPAccept_Alarms(p))
            b |= 0x04;
        if (network.GetPAccept_Controls(p))
            b |= 0x08;
        if (network.GetPAccept_Disablements(p))
            b |= 0x10;
        if (network.GetPAccept_Occupied(p))
            b |= 0x20;
        data += ByteOf(b);
    }
    return MakeRecord('v', data);
}

std::string EncodePanelNameRecord(const std::string& Name)
{
    // The length is the name's own size and FieldText is told to add no 0x00, so length and data
    // agree for a name within kNetworkNameLength.
    return RecordWithLength('h', static_cast<int>(Name.size()),
                            FieldText(Name, kNetworkNameLength, "this panel's name", false));
}

std::string EncodeOutputNameRecord(int i, const std::string& Name)
{
    // Uses the same numbered-name layout as repeater names, limited to kNetworkNameLength.
    return NumberedNameRecord('`', i, Name, kNetworkNameLength, "the name of zonal output " + IntToStr(i));
}

std::string EncodeOutputFittedRecord(int i, bool Fitted)
{
    // Same layout as EncodeRepeaterFittedRecord: output number, then 0xFF or 0x00.
    return MakeRecord('d', std::string(1, ByteOf(i)) + ByteOf(Fitted ? 0xFF : 0x00));
}

// ---- cause and effect -----------------------------------------------------------------------------

std::string EncodeCERuleRecord(const TC_ETable& Table, int i)
{
    // The six elements go in a fixed order with alternating widths of one byte and one word; a
    // word element over 65535 or a byte element over 255 raises ERecordError.
    const TC_EArray* rule = Table.GetC_ETable(i);
    const std::string of = " of cause and effect event " + IntToStr(i);
    std::string data;
    data += FieldByte(i, "the number" + of);
    data += FieldByte(rule->GetC_EArray(kCEAction), "the action" + of);
    data += FieldWord(rule->GetC_EArray(kCEActionTarget), "the action target" + of);
    data += FieldByte(rule->GetC_EArray(kCEStartCondition), "the start condition" + of);
    data += FieldWord(rule->GetC_EArray(kCEStartParameter), "the start parameter" + of);
    data += FieldByte(rule->GetC_EArray(kCEResetCondition), "the reset condition" + of);
    data += FieldWord(rule->GetC_EArray(kCEResetParameter), "the reset parameter" + of);
    // Only rules up to kCERuleCount have a timer event; later rules end after the reset parameter.
    if (i <= kCERuleCount) {
        const std::string time = Table.GetTime_Event(i);
        // The timer time is checked before SplitTimeOfDay, so a bad time raises ERecordError with
        // the rule's number.
        if (!ReadTimeOfDay(time))
            throw ERecordError("Internal error: the time of timer event T" + IntToStr(i) + ", " + time +
                               ", is no time of day. Nothing was cut, and the record was not sent.");
        int hours = 0;
        int minutes = 0;
        SplitTimeOfDay(time, hours, minutes);
        data += ByteOf(minutes);
        data += ByteOf(hours);
    }
    return MakeRecord('t', data);
}

// ---- panel texts ----------------------------------------------------------------------------------

std::string EncodeTextRecord(int i, const std::string& Text)
{
    // The longest text the record holds: its index and the 0x00 byte take three of 255 bytes.
    const std::string field = "panel text " + IntToStr(i);
    // The index is a 16-bit word, so the end index 999 fits.
    return MakeRecord('x', FieldWord(i, field) + FieldText(Text, 252, field));
}

std::string TextEndRecord()
{
    // Uses the same encoder with index 999 and an empty text, so the end record has the normal
    // text-record layout.
    return EncodeTextRecord(999, "");
}

} // namespace krn
