/*
 * Decodes and rewrites the sub-address configuration byte. The readers split out its kind, channel
 * and list position, and the With functions return a changed copy of the byte. Most of them test
 * for 255 before they look at any bit, because 255 also has bit 7 set.
 */
#include "site/iorouting.h"

#include <algorithm>

namespace krn {

namespace {

constexpr int kInputChannelBit = 0x40;
constexpr int kOutputChannelBits = 0x60;
constexpr int kOutputChannelShift = 5;
constexpr int kZoneBits = 0x3F;
constexpr int kSetBits = 0x1F;

bool IsOutput(int pByte)
{
    // 255 has bit 7 set, so it has to be excluded here or it would read as an output.
    return pByte != kRoutingNotUsed && (pByte & kRoutingOutput) != 0;
}

} // namespace

bool RoutesToGroups(int pDevType)
{
    return pDevType == 72 || pDevType == 65;
}

TRouteKind RouteKindOf(int pByte, int pDevType)
{
    if (pByte == kRoutingNotUsed)
        return TRouteKind::rkNotUsed;
    if (IsOutput(pByte))
        return RoutesToGroups(pDevType) ? TRouteKind::rkGroup : TRouteKind::rkSet;
    return TRouteKind::rkZone;
}

TIOType IOTypeOf(TRouteKind pKind)
{
    switch (pKind) {
    case TRouteKind::rkZone:
        return TIOType::ioInput;
    case TRouteKind::rkSet:
    case TRouteKind::rkGroup:
        return TIOType::ioOutput;
    default:
        return TIOType::ioNotUsed;
    }
}

int ChannelPosition(int pByte)
{
    if (pByte == kRoutingNotUsed)
        return 0;
    if (IsOutput(pByte))
        return std::max(((pByte & kOutputChannelBits) >> kOutputChannelShift) - 1, 0);
    return (pByte & kInputChannelBit) != 0 ? 1 : 0;
}

int ListPosition(int pByte)
{
    if (pByte == kRoutingNotUsed)
        return 0;
    // 0xA5 gives set 5, and the input byte 0x45 gives zone 5.
    return IsOutput(pByte) ? pByte & kSetBits : pByte & kZoneBits;
}

int WithType(int pByte, int pDevType, TIOType pType)
{
    const TRouteKind kind = RouteKindOf(pByte, pDevType);
    switch (pType) {
    case TIOType::ioInput:
        return kind == TRouteKind::rkZone ? pByte & ~kRoutingOutput : kRoutingNewInput;
    case TIOType::ioOutput:
        return kind == TRouteKind::rkSet ? pByte | kRoutingOutput : kRoutingNewOutput;
    case TIOType::ioNotUsed:
        break;
    }
    return kRoutingNotUsed;
}

int WithChannel(int pByte, int pPosition)
{
    if (pByte == kRoutingNotUsed)
        return pByte;
    if (IsOutput(pByte))
        return (pByte & ~kOutputChannelBits) | (((pPosition + 1) << kOutputChannelShift) & kOutputChannelBits);
    return pPosition != 0 ? pByte | kInputChannelBit : pByte & ~kInputChannelBit;
}

int WithListPosition(int pByte, int pPosition)
{
    if (pByte == kRoutingNotUsed)
        return pByte;
    if (IsOutput(pByte))
        return (pByte & ~kSetBits) | (pPosition & kSetBits);
    // Positions beyond the field are masked, so zone position 70 stores 70 & 0x3F = 6.
    return (pByte & ~kZoneBits) | (pPosition & kZoneBits);
}

const char* BinaryDigits(int pByte, char (&pBuffer)[9])
{
    for (int bit = 0; bit < 8; ++bit)
        pBuffer[bit] = (pByte & (0x80 >> bit)) != 0 ? '1' : '0';
    pBuffer[8] = '\0';
    return pBuffer;
}

} // namespace krn
