#pragma once

#include "comms/panelrecords.h"
#include "site/sitefile.h"

#include <optional>
#include <string>
#include <vector>

namespace krn {

// The requests the transfers send to read from the panel and the decoders of its replies. A request is
// a record (panelrecords.h); a decoder takes the reply packet and writes the site document, or hands back
// what the main window shows in its own fields. The order in which they are used is the transfer
// control's (transfercontrol.h).

// ---- requests -------------------------------------------------------------------------------------

// A request without data: "B", "\", "V", "G", "K", "O", "Q", "X", "S", "m", "o", "u", "e", "g".
std::string Request(char Command);
// A request for item i (one byte): "C", "E", "Z", "M", "i", "]", "a", "_", "c", "s".
std::string ItemRequest(char Command, int i);

// The panel's address of loop point counter i: on a System Sensor loop the counters from 100 up are the
// modules, addressed from 101 (sensors 1 to 99, modules 101 on).
int PointAddress(TSystemType Protocol, int i);
// "I" p, L: p the low byte of the point's address, L = (loop - 1) + its high byte.
std::string PointRequest(TSystemType Protocol, int Loop, int i);
// "q" 00 00 01 when the events are cleared as they are read, else "q" with the 16-bit counter and 00.
std::string EventRequest(bool Clear, int i);
// "w" with the 16-bit text index.
std::string TextRequest(int i);

// ---- connection-time replies ----------------------------------------------------------------------

// "B": whether the programming link is fitted (d0 = 0xFF).
bool DecodeLinkReply(const TReply& Reply);
// "\": the four five-character version texts into MainVersion, Loop1, Loop2 and FrontPanel.
void DecodeVersionReply(const TReply& Reply, TSiteFile& Site);

// "V": d0 the loop protocol (a TSystemType ordinal, unchecked), d1 the number of loops (2 when the
// reply is shorter than two bytes).
struct TLoopTypeReply {
    int Protocol = 0;
    int Loops = 2;
};
TLoopTypeReply DecodeLoopTypeReply(const TReply& Reply);

// ---- configuration replies ------------------------------------------------------------------------

// "I": slot i of the loop. TypeChanged is set when the slot held another fitted type; the zone is the
// low six bits of d3; the base sounder flag is cleared; SharedData 1 to 8 are d3 to d10.
void DecodePointReply(const TReply& Reply, TZYLLoop& Loop, int Slot);
// The characters of a text field up to its 0x00 byte (all of them when there is none).
std::string TextBeforeNul(const std::string& Text);

// "C": the name (its characters up to the 0x00 byte that ends the field, blanks kept), or nothing when
// the reply ends the list (n below 2).
std::optional<std::string> DecodeNameReply(const TReply& Reply);

// The dependency option codes of the zone records: "A" 1, "B" 2, "C" 3, "D" 6, "I" 5, "N" 4.
int DependancyFromCode(int Code);
char DependancyCode(int Value); // any value but 1 to 6 is "N"

// "E": the zone's name, trimmed.
void DecodeZoneNameReply(const TReply& Reply, TZone& Zone);
// "Z": the zone's delays, dependency options and flags.
void DecodeZoneSettingsReply(const TReply& Reply, TZone& Zone);

// "M": the zone's sounder groups and the panel sounders' groups into the document; the tone selections
// and the resound option, when the reply carries them, are handed back (the tones live in the main
// window's tone lists; the resound option is also written to the document).
struct TGroupReplyExtras {
    std::optional<int> AlertTone; // selection index (d18 - 1)
    std::optional<int> EvacTone;  // selection index (d19 - 1)
    std::optional<bool> ReSound;  // d20 = 1
};
TGroupReplyExtras DecodeGroupReply(const TReply& Reply, TSiteFile& Site, int ZoneNumber);
// "i": set entries 1 to 18 of the zone; the output set delay time (seconds) when the reply carries it.
std::optional<int> DecodeSetReply(const TReply& Reply, TZone& Zone);

// Site replies. "K" raises EConvertError for a date that does not exist.
void DecodeMaintStringReply(const TReply& Reply, TSiteFile& Site);
void DecodeMaintDateReply(const TReply& Reply, TSiteFile& Site);
// "O": the access level 2 code (the 16-bit value).
int DecodeAccessLevel2Reply(const TReply& Reply);
// "Q": the access level 3 code is handed back; the polling LED option and the three alarm verification
// delays, when the reply carries them, go to the document.
int DecodeAccessLevel3Reply(const TReply& Reply, TSiteFile& Site);
void DecodePhasedReply(const TReply& Reply, TSiteFile& Site);
void DecodeQuiescentReply(const TReply& Reply, TSiteFile& Site);
void DecodeDayNightReply(const TReply& Reply, TSiteFile& Site);
// Hours and minutes as the site holds times of day: "%2.2d:%2.2d".
std::string TimeOfDayText(int Hours, int Minutes);

// Network replies.
void DecodeRepeaterNameReply(const TReply& Reply, TSiteFile& Site, int Panel);
void DecodeRepeaterFittedReply(const TReply& Reply, TSiteFile& Site, int Panel);
void DecodeNetworkMatrixReply(const TReply& Reply, TSiteFile& Site);
// "g": this panel's name, trimmed.
std::string DecodePanelNameReply(const TReply& Reply);
// "_": the zonal output's name, up to its 0x00 byte (not trimmed).
void DecodeOutputNameReply(const TReply& Reply, TSiteFile& Site, int Output);
void DecodeOutputFittedReply(const TReply& Reply, TSiteFile& Site, int Output);

// "s": rule i of the cause and effect table and, for i up to 16, timer event i. A reply with fewer than
// 10 data bytes raises ESigError with kInvalidCEReply.
inline constexpr const char* kInvalidCEReply = "Error: Invalid cause and effect data";
void DecodeCERuleReply(const TReply& Reply, TC_ETable& Table, int Rule);

// "k": the non-fire flag of zone k + 1 from data byte k ("T" is non-fire), for the zones there are.
void DecodeNonFireReply(const TReply& Reply, TZoneList& Zones);

// "w": a panel text. The text is the leading bytes of d0 to d79 whose codes lie between 10 and 127; More
// is true when the byte that ended it is 0x00 (or lies past the reply) or when the text fills all 80
// bytes, false when another byte ended it (the end of the texts).
struct TTextReply {
    std::string Text;
    bool More = true;
};
TTextReply DecodeTextReply(const TReply& Reply);

// After the device names have been loaded: each device's name becomes the list entry at its SharedData
// element 2 and, for devices with sub-addresses, its sub-names 1 to 3 the entries at elements 4, 6 and 8
// ("No name allocated" for devices without sub-addresses), for the slots in use on the loop (or on both
// loops). An index the list does not hold gives "No name allocated".
void ApplyNameIndexes(TZYLLoop& Loop, const std::vector<std::string>& Names);
void ApplyNameIndexes(TZYLLoop& Loop1, TZYLLoop& Loop2, const std::vector<std::string>& Names);

} // namespace krn
