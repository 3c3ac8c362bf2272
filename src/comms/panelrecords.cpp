/*
 * Builds the records the panel protocol sends and reads the replies it returns. Encoders pass each
 * value through FieldByte, FieldWord or FieldText, which throw ERecordError through DoesNotFit
 * rather than cut a value that is too wide. MakeRecord then puts the command and length byte in
 * front of the data. TReply reads a reply packet so that no access goes past its end.
 */
#include "comms/panelrecords.h"

namespace krn {

char ByteOf(int Value)
{
    // The cast to unsigned before the mask takes negative values modulo 256 too: ByteOf(-1) gives
    // 0xFF and ByteOf(300) gives 0x2C.
    return static_cast<char>(static_cast<unsigned>(Value) & 0xFFu);
}

namespace {

[[noreturn]] void DoesNotFit(std::string_view Field, const std::string& Detail)
{
    throw ERecordError("Internal error: " + std::string(Field) + " does not fit its place in the record (" + Detail +
                       "). Nothing was cut, and the record was not sent.");
}

} // namespace

std::string MakeRecord(char Command, std::string_view Data)
{
    // The length travels in one byte, so 256 data bytes or more cannot be framed and are refused
    // instead of wrapping.
    if (Data.size() > 255)
        DoesNotFit(std::string("the data of the \"") + Command + "\" record",
                   std::to_string(Data.size()) + " bytes, at most 255");
    std::string record;
    record.reserve(Data.size() + 2);
    record += Command;
    record += ByteOf(static_cast<int>(Data.size()));
    record += Data;
    return record;
}

std::string WordToBytes(int Value)
{
    // Low byte first. WordToBytes(300) gives 0x2C then 0x01, since 300 = 44 + 1 x 256; values
    // above 65535 lose their high bits here, which FieldWord guards against.
    const auto v = static_cast<unsigned>(Value);
    std::string bytes;
    bytes += static_cast<char>(v & 0xFFu);
    bytes += static_cast<char>((v >> 8) & 0xFFu);
    return bytes;
}

int BytesToWord(std::string_view Packet, std::size_t i)
{
    // Bytes past the end read as 0, so BytesToWord on a packet holding only byte i gives that byte
    // alone.
    const auto at = [&](std::size_t k) { return k < Packet.size() ? static_cast<unsigned char>(Packet[k]) : 0; };
    return at(i) + 256 * at(i + 1);
}

std::string TextField(std::string_view Text)
{
    std::string field(Text);
    field += '\0';
    return field;
}

char FieldByte(int Value, std::string_view Field)
{
    if (Value < 0 || Value > 255)
        DoesNotFit(Field, std::to_string(Value) + ", a byte holds 0 to 255");
    return static_cast<char>(Value);
}

std::string FieldWord(int Value, std::string_view Field)
{
    if (Value < 0 || Value > 65535)
        DoesNotFit(Field, std::to_string(Value) + ", a word holds 0 to 65535");
    return WordToBytes(Value);
}

std::string FieldText(std::string_view Text, int Max, std::string_view Field, bool Terminated)
{
    if (Text.size() > static_cast<std::size_t>(Max))
        DoesNotFit(Field, std::to_string(Text.size()) + " characters, at most " + std::to_string(Max));
    return Terminated ? TextField(Text) : std::string(Text);
}

TReply::TReply(std::string_view Packet)
{
    if (!Packet.empty())
        fCommand = Packet[0];
    if (Packet.size() >= 2)
        fN = static_cast<unsigned char>(Packet[1]);
    // substr takes at most fN bytes, which leaves out the trailing checksum. A packet cut short
    // yields only the data bytes it holds.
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
