#pragma once

#include "framework/sigerror.h"

#include <string>
#include <string_view>

namespace krn {

// A value that does not fit its place in a record reached an encoder: the document rules should have
// refused it before the save began. Nothing is cut to make it fit; the record is not sent.
class ERecordError : public ESigError {
public:
    using ESigError::ESigError;
};

// Records of the panel protocol. A record is a string whose characters each carry one byte: the command
// byte, the length byte (the number of data bytes) and the data. The link frames it for the line
// (krnpanelcomms.h). Numbers wider than a byte are 16 bits, low byte first.

// command + chr(length of Data) + Data; data of more than 255 bytes raise ERecordError.
std::string MakeRecord(char Command, std::string_view Data);
// chr(v mod 256) + chr(v div 256 mod 256).
std::string WordToBytes(int Value);
// One byte of a value, modulo 256.
char ByteOf(int Value);
// Packet byte i plus 256 x packet byte i + 1 (each 0 when the packet is shorter).
int BytesToWord(std::string_view Packet, std::size_t i);
// A text field as the panel takes it: the characters followed by one 0x00 byte.
std::string TextField(std::string_view Text);

// The fields of a save record, each checked against its place: one byte (0 to 255), a 16-bit word (0 to
// 65535), a text of at most Max characters (with its 0x00 byte when Terminated). A value that does not
// fit raises ERecordError naming Field ("the name of zone 3").
char FieldByte(int Value, std::string_view Field);
std::string FieldWord(int Value, std::string_view Field);
std::string FieldText(std::string_view Text, int Max, std::string_view Field, bool Terminated = true);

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
