#pragma once

#include <string>
#include <string_view>

namespace krn {

// Records of the panel protocol. A record is a string whose characters each carry one byte: the command
// byte, the length byte (the number of data bytes) and the data. The link frames it for the line
// (krnpanelcomms.h). Numbers wider than a byte are 16 bits, low byte first.

// command + chr(length of Data) + Data; the length is taken modulo 256.
std::string MakeRecord(char Command, std::string_view Data);
// chr(v mod 256) + chr(v div 256 mod 256).
std::string WordToBytes(int Value);
// One byte of a value, modulo 256.
char ByteOf(int Value);
// Packet byte i plus 256 x packet byte i + 1 (each 0 when the packet is shorter).
int BytesToWord(std::string_view Packet, std::size_t i);
// A text field as the panel takes it: the characters followed by one 0x00 byte.
std::string TextField(std::string_view Text);

// A reply packet as the link delivers it (command, length n, data, checksum), read as the messages
// describe it: d0 is the byte after the length byte. A byte the packet does not hold reads as 0, so a
// short reply never reads past its end.
class TReply {
public:
    explicit TReply(std::string_view Packet);

    char Command() const { return fCommand; }
    // The length byte.
    int N() const { return fN; }
    // Data byte k.
    int D(int k) const;
    // D(k) + 256 x D(k + 1).
    int Word(int k) const { return D(k) + 256 * D(k + 1); }
    // d0 to d(n - 1) as characters (only those the packet holds).
    const std::string& Text() const { return fData; }

private:
    char fCommand = 0;
    int fN = 0;
    std::string fData;
};

} // namespace krn
