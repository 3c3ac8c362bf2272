#include "comms/panelrecords.h"

namespace krn {

char ByteOf(int Value)
{
    return static_cast<char>(static_cast<unsigned>(Value) & 0xFFu);
}

std::string MakeRecord(char Command, std::string_view Data)
{
    std::string record;
    record.reserve(Data.size() + 2);
    record += Command;
    record += ByteOf(static_cast<int>(Data.size()));
    record += Data;
    return record;
}

std::string WordToBytes(int Value)
{
    const auto v = static_cast<unsigned>(Value);
    std::string bytes;
    bytes += static_cast<char>(v & 0xFFu);
    bytes += static_cast<char>((v >> 8) & 0xFFu);
    return bytes;
}

int BytesToWord(std::string_view Packet, std::size_t i)
{
    const auto at = [&](std::size_t k) { return k < Packet.size() ? static_cast<unsigned char>(Packet[k]) : 0; };
    return at(i) + 256 * at(i + 1);
}

std::string TextField(std::string_view Text)
{
    std::string field(Text);
    field += '\0';
    return field;
}

TReply::TReply(std::string_view Packet)
{
    if (!Packet.empty())
        fCommand = Packet[0];
    if (Packet.size() >= 2)
        fN = static_cast<unsigned char>(Packet[1]);
    if (Packet.size() > 2)
        fData = std::string(Packet.substr(2, static_cast<std::size_t>(fN)));
}

int TReply::D(int k) const
{
    if (k < 0 || static_cast<std::size_t>(k) >= fData.size())
        return 0;
    return static_cast<unsigned char>(fData[static_cast<std::size_t>(k)]);
}

} // namespace krn
