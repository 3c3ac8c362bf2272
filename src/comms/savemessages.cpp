#include "comms/savemessages.h"

#include "comms/loadmessages.h"
#include "framework/sigerror.h"
#include "framework/sigstrings.h"

namespace krn {

namespace {

// A record whose length byte is written out as given rather than counted.
std::string RecordWithLength(char Command, int Length, const std::string& Data)
{
    std::string record;
    record += Command;
    record += ByteOf(Length);
    record += Data;
    return record;
}

// Command, length = name length + 2, the item number, the name and 0x00.
std::string NumberedNameRecord(char Command, int i, const std::string& Name)
{
    return RecordWithLength(Command, static_cast<int>(Name.size()) + 2, std::string(1, ByteOf(i)) + TextField(Name));
}

} // namespace

std::string EncodeLoopTypeRecord(TSystemType Protocol)
{
    return MakeRecord('W', std::string(1, ByteOf(static_cast<int>(Protocol))));
}

std::string EncodePointRecord(const TZYLLoop& Loop, int LoopNumber, int i)
{
    const TDeviceType* device = Loop.GetDevice(i);
    int zone = Loop.Has_SubAddresses(i) ? device->GetSharedData(1) : device->Zone();
    const int kind = Loop.Classify_Device(i);
    if (kind == 80 || kind == 64)
        zone |= 0x80;
    std::string data;
    data += ByteOf(PointAddress(Loop.SystemType(), i));
    data += ByteOf(LoopNumber);
    data += ByteOf(device->DevType());
    data += ByteOf(zone);
    for (int k = 2; k <= kSharedDataCount; ++k)
        data += ByteOf(device->GetSharedData(k));
    return MakeRecord('J', data);
}

std::string EncodeNameRecord(int i, const std::string& Name)
{
    return MakeRecord('D', WordToBytes(i) + TextField(Name));
}

std::string NameEndRecord()
{
    return EncodeNameRecord(999, "");
}

std::string EncodeZoneNameRecord(int i, const std::string& Name)
{
    return NumberedNameRecord('F', i, Name);
}

std::string EncodeZoneTimersRecord(const TZone& Zone, int i)
{
    std::string data;
    data += ByteOf(i);
    data += WordToBytes(Zone.SounderDelay());
    data += WordToBytes(Zone.Relay1Delay());
    data += WordToBytes(Zone.Relay2Delay());
    data += WordToBytes(Zone.RemoteDelay());
    data += DependancyCode(Zone.GetDependancy(kDayDependancyKind));
    data += DependancyCode(Zone.GetDependancy(kNightDependancyKind));
    data += WordToBytes(Zone.GetDependancy(kDayAlarmReset));
    data += WordToBytes(Zone.GetDependancy(kDayDetectorReset));
    data += WordToBytes(Zone.GetDependancy(kNightAlarmReset));
    data += WordToBytes(Zone.GetDependancy(kNightDetectorReset));
    data += ByteOf((Zone.Detector() ? 1 : 0) | (Zone.MCP() ? 2 : 0) | (Zone.EndDelays() ? 4 : 0));
    return MakeRecord('[', data);
}

std::string EncodeNonFireRecord(const TZoneList& Zones)
{
    std::string data;
    for (int z = 1; z <= kLastZone; ++z)
        data += Zones.GetZone(z)->NonFire() ? 'T' : 'F';
    return MakeRecord('l', data);
}

std::string EncodeGroupRecord(const TSiteFile& Site, int i, int AlertToneIndex, int EvacToneIndex)
{
    const TZone* zone = Site.ZoneList()->GetZone(i);
    std::string data;
    data += ByteOf(i);
    for (int g = 1; g <= kLastGroup; ++g)
        data += ByteOf(zone->GetGroup(g));
    data += ByteOf(Site.PanelSounder1_Group());
    data += ByteOf(Site.PanelSounder2_Group());
    data += ByteOf(AlertToneIndex + 1);
    data += ByteOf(EvacToneIndex + 1);
    data += ByteOf(Site.ReSound_Function() ? 1 : 0);
    return MakeRecord('N', data);
}

std::string EncodeSetRecord(const TZone& Zone, int i, int DelayTime)
{
    std::string data;
    data += ByteOf(i);
    data += ByteOf(Zone.GetZoneSet(kRelay1Set));
    data += ByteOf(Zone.GetZoneSet(kRelay2Set));
    for (int s = 1; s <= kLastOutputSet; ++s)
        data += ByteOf(Zone.GetZoneSet(s));
    data += WordToBytes(DelayTime);
    return MakeRecord('j', data);
}

// ---- site -----------------------------------------------------------------------------------------

std::string EncodeMaintStringRecord(const std::string& Text)
{
    return MakeRecord('H', TextField(Text));
}

std::optional<std::string> EncodeMaintDateRecord(const TSigDate& Date)
{
    const int year = static_cast<int>(Date.year()) - 2000;
    if (year < 0 || year > 255)
        return std::nullopt;
    std::string data;
    data += ByteOf(year);
    data += ByteOf(static_cast<int>(static_cast<unsigned>(Date.month())));
    data += ByteOf(static_cast<int>(static_cast<unsigned>(Date.day())));
    data += std::string(3, '\0');
    return MakeRecord('L', data);
}

std::string EncodeAccessLevel2Record(int Code)
{
    return MakeRecord('P', WordToBytes(Code));
}

std::string EncodeAccessLevel3Record(int Code, const TSiteFile& Site)
{
    std::string data = WordToBytes(Code);
    data += ByteOf(Site.Discovery_Polling_LED() ? 1 : 0);
    data += ByteOf(Site.MCP_Delay() - 1);
    data += ByteOf(Site.Detector_Delay() - 1);
    data += ByteOf(Site.IO_Delay() - 1);
    return MakeRecord('R', data);
}

std::string EncodeFaultLockoutRecord(const TSiteFile& Site)
{
    return MakeRecord('Y', std::string(1, ByteOf(Site.FaultLockout())));
}

std::string EncodeClockRecord(const TLocalDateTime& Now)
{
    std::string data;
    for (const int v : {Now.Year - 2000, Now.Month, Now.Day, Now.Hour, Now.Minute, Now.Second})
        data += ByteOf(v);
    return MakeRecord('U', data);
}

std::string EncodePhasedRecord(const TSiteFile& Site)
{
    return MakeRecord('T', WordToBytes(Site.PhasedDelay()) + WordToBytes(Site.InvestigationPeriod()) +
                               WordToBytes(Site.InvestigationPeriod1()));
}

std::string EncodeQuiescentRecord(const std::string& Text)
{
    return MakeRecord('n', TextField(Text));
}

void SplitTimeOfDay(const std::string& Text, int& Hours, int& Minutes)
{
    const std::size_t colon = Text.find(':');
    Hours = StrToInt(Text.substr(0, colon));
    Minutes = StrToInt(colon == std::string::npos ? std::string() : Text.substr(colon + 1));
}

std::string EncodeDayNightRecord(const TSiteFile& Site)
{
    std::string data;
    for (const std::string& time : {Site.NightEnd(), Site.NightBegin(), Site.ReCalTime()}) {
        int hours = 0;
        int minutes = 0;
        SplitTimeOfDay(time, hours, minutes);
        data += ByteOf(minutes);
        data += ByteOf(hours);
    }
    data += ByteOf(Site.Day_Enable_Flags());
    data += ByteOf(Site.Night_Enable_Flags());
    data += ByteOf(Site.BST_Adjustment() ? 1 : 0);
    data += ByteOf(Site.RealTime_Event_Output() ? 1 : 0);
    return MakeRecord('p', data);
}

// ---- network --------------------------------------------------------------------------------------

std::string EncodeRepeaterNameRecord(int i, const std::string& Name)
{
    return NumberedNameRecord('^', i, Name);
}

std::string EncodeRepeaterFittedRecord(int i, bool Fitted)
{
    return MakeRecord('b', std::string(1, ByteOf(i)) + ByteOf(Fitted ? 0xFF : 0x00));
}

std::string EncodeSegmentRecord(int Segment)
{
    return RecordWithLength('f', 1, std::string(1, ByteOf(Segment)));
}

std::string EncodeNetworkMatrixRecord(const TSiteFile& Site)
{
    const TKRN_Network& network = *Site.KRN_Network();
    std::string data;
    for (int p = 1; p <= kNetworkPanelCount; ++p) {
        int b = 0;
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
    return RecordWithLength('h', static_cast<int>(Name.size()), Name);
}

std::string EncodeOutputNameRecord(int i, const std::string& Name)
{
    return NumberedNameRecord('`', i, Name);
}

std::string EncodeOutputFittedRecord(int i, bool Fitted)
{
    return MakeRecord('d', std::string(1, ByteOf(i)) + ByteOf(Fitted ? 0xFF : 0x00));
}

// ---- cause and effect -----------------------------------------------------------------------------

std::string EncodeCERuleRecord(const TC_ETable& Table, int i)
{
    const TC_EArray* rule = Table.GetC_ETable(i);
    std::string data;
    data += ByteOf(i);
    data += ByteOf(rule->GetC_EArray(kCEAction));
    data += WordToBytes(rule->GetC_EArray(kCEActionTarget));
    data += ByteOf(rule->GetC_EArray(kCEStartCondition));
    data += WordToBytes(rule->GetC_EArray(kCEStartParameter));
    data += ByteOf(rule->GetC_EArray(kCEResetCondition));
    data += WordToBytes(rule->GetC_EArray(kCEResetParameter));
    if (i <= kCERuleCount) {
        int hours = 0;
        int minutes = 0;
        SplitTimeOfDay(Table.GetTime_Event(i), hours, minutes);
        data += ByteOf(minutes);
        data += ByteOf(hours);
    }
    return MakeRecord('t', data);
}

// ---- panel texts ----------------------------------------------------------------------------------

std::string EncodeTextRecord(int i, const std::string& Text)
{
    return MakeRecord('x', WordToBytes(i) + TextField(Text));
}

std::string TextEndRecord()
{
    return EncodeTextRecord(999, "");
}

} // namespace krn
