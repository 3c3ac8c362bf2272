#pragma once

#include "comms/panelrecords.h"
#include "comms/transfertypes.h"
#include "site/sitefile.h"

#include <optional>
#include <string>

namespace krn {

// The records the transfers send to write the configuration into the panel, encoded from the site
// document or from values the main window holds in its own fields (given as arguments). The panel
// answers each with ACK or NAK; the order of the records is the transfer control's (transfercontrol.h).
// Every value must fit its place in the record (panelrecords.h FieldByte, FieldWord, FieldText): one
// that does not raises ERecordError, and nothing is cut or wrapped.

// "W", the loop protocol's ordinal.
std::string EncodeLoopTypeRecord(TSystemType Protocol);

// "J": point (i, or i + 1 from 100 on a System Sensor loop), loop 1 or 2, device type, the zone byte
// (SharedData 1 for a slot with sub-addresses, else Zone; bit 7 set for the device classes 80 and 64)
// and SharedData 2 to 8.
std::string EncodePointRecord(const TZYLLoop& Loop, int LoopNumber, int i);

// "D": the 16-bit index and the name as a text field; NameEndRecord is index 999 with an empty name.
std::string EncodeNameRecord(int i, const std::string& Name);
std::string NameEndRecord();

// "F" (length written out: name length + 2): the zone number, its name and 0x00.
std::string EncodeZoneNameRecord(int i, const std::string& Name);
// "[": zone number, the four delays, the day and night dependency codes, options 3, 2, 6, 5 and the
// flags (bit 0 detectors, bit 1 call points, bit 2 end delays).
std::string EncodeZoneTimersRecord(const TZone& Zone, int i);
// "l": one byte per zone 1 to 40, "T" for a non-fire zone, "F" otherwise.
std::string EncodeNonFireRecord(const TZoneList& Zones);
// "N": zone number, groups 1 to 16, the panel sounders' groups, the alert and evacuation tone selections
// + 1 and the resound option.
std::string EncodeGroupRecord(const TSiteFile& Site, int i, int AlertToneIndex, int EvacToneIndex);
// "j": zone number, set entries 17 and 18, set entries 1 to 16 and the output set delay time.
std::string EncodeSetRecord(const TZone& Zone, int i, int DelayTime);

// Site records.
std::string EncodeMaintStringRecord(const std::string& Text); // "H"
// "L": year - 2000, month, day and three 0x00 bytes; nothing when the year lies outside 2000 to 2255.
std::optional<std::string> EncodeMaintDateRecord(const TSigDate& Date);
std::string EncodeAccessLevel2Record(int Code);                        // "P"
std::string EncodeAccessLevel3Record(int Code, const TSiteFile& Site); // "R"
std::string EncodeFaultLockoutRecord(const TSiteFile& Site);           // "Y"
std::string EncodeClockRecord(const TLocalDateTime& Now);              // "U"
std::string EncodePhasedRecord(const TSiteFile& Site);                 // "T"
std::string EncodeQuiescentRecord(const std::string& Text);            // "n"
// "p": the night end, night begin and recalibration times as minutes and hours, the day and night
// flags, the daylight-saving and real-time-output options. A time that is no "hh:mm" of 00:00 to 23:59
// raises ERecordError.
std::string EncodeDayNightRecord(const TSiteFile& Site);
// Hours and minutes of a time of day held as "hh:mm"; a part that is no number raises EConvertError.
void SplitTimeOfDay(const std::string& Text, int& Hours, int& Minutes);

// Network records.
std::string EncodeRepeaterNameRecord(int i, const std::string& Name); // "^" (length written out)
std::string EncodeRepeaterFittedRecord(int i, bool Fitted);           // "b"
std::string EncodeSegmentRecord(int Segment);                         // "f" (length written out)
std::string EncodeNetworkMatrixRecord(const TSiteFile& Site);         // "v"
std::string EncodePanelNameRecord(const std::string& Name);           // "h": no 0x00 byte
std::string EncodeOutputNameRecord(int i, const std::string& Name);   // "`" (length written out)
std::string EncodeOutputFittedRecord(int i, bool Fitted);             // "d"

// "t": rule number, elements 1 to 6 (widths 1, 2, 1, 2, 1, 2) and, for rules up to 16, the minutes and
// hours of the rule's timer event (a time that is no time of day raises ERecordError).
std::string EncodeCERuleRecord(const TC_ETable& Table, int i);

// "x": the 16-bit text index and the text as a text field; TextEndRecord is index 999 with an empty
// text.
std::string EncodeTextRecord(int i, const std::string& Text);
std::string TextEndRecord();

} // namespace krn
