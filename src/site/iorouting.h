#pragma once

#include <cstdint>

namespace krn {

// The configuration byte of a sub-address of an input/output unit, zone monitor or sounder controller
// (SharedData 1, 3, 5 and 7 of the device):
// - 255: the sub-address is not used;
// - bit 7 clear: an input to a zone: bits 0 to 5 the zone (0 is "Use in Special C&E"), bit 6 the
//   channel (0 "Channel 1", 1 "Channel 2");
// - bit 7 set: an output to an output set, or for device types 72 and 65 to a sounder group: bits 0
//   to 4 the set or group (0 is "Use in Special C&E"), bits 5 and 6 the channel 1 to 3 (0 reads as
//   "Channel 1").
inline constexpr int kRoutingNotUsed = 255;
inline constexpr int kRoutingOutput = 0x80;
// The byte of a sub-address newly switched to output: channel 1, "Use in Special C&E".
inline constexpr int kRoutingNewOutput = 160;
inline constexpr int kRoutingNewInput = 0;

// The three choices of a row's type list, in list order.
enum class TIOType : std::uint8_t { ioInput, ioOutput, ioNotUsed };

// Where a sub-address routes to.
enum class TRouteKind : std::uint8_t { rkNotUsed, rkZone, rkSet, rkGroup };

// Whether the outputs of a device type drive sounder groups rather than output sets.
bool RoutesToGroups(int pDevType);
TRouteKind RouteKindOf(int pByte, int pDevType);
TIOType IOTypeOf(TRouteKind pKind);

// The positions the row's channel and zone/set lists show for a byte.
int ChannelPosition(int pByte);
int ListPosition(int pByte);

// The byte after a change of the row's type, channel or list position. A new type "Input" keeps a
// zone routing and otherwise starts at 0; "Output" keeps a set routing and otherwise starts at 160;
// "Not Used" is 255. A channel or list position changes only its own bits.
int WithType(int pByte, int pDevType, TIOType pType);
int WithChannel(int pByte, int pPosition);
int WithListPosition(int pByte, int pPosition);

// The byte as eight digits 0 or 1, most significant first (the dialog's diagnostic fields).
const char* BinaryDigits(int pByte, char (&pBuffer)[9]);

} // namespace krn
