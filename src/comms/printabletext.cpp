/*
 * Turns raw bytes into readable text for display. Each control byte 0 to 31 becomes its ASCII name
 * in angle brackets, and each byte from 128 up becomes "<#" with two hex digits. Any other byte is
 * kept as it is, so 0xA9 shows as "<#A9>".
 */
#include "comms/printabletext.h"

#include <array>

namespace krn {

namespace {

constexpr std::array<const char*, 32> kControlNames = {
    "<NUL>", "<SOH>", "<STX>", "<ETX>", "<EOT>", "<ENQ>", "<ACK>", "<BEL>", "<BS>",  "<HT>",  "<LF>",
    "<VT>",  "<FF>",  "<CR>",  "<SO>",  "<SI>",  "<DLE>", "<DC1>", "<DC2>", "<DC3>", "<DC4>", "<NAK>",
    "<SYN>", "<ETB>", "<CAN>", "<EM>",  "<SUB>", "<ESC>", "<FS>",  "<GS>",  "<RS>",  "<US>"};

} // namespace

std::string PrintableText(std::string_view s)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string r;
    r.reserve(s.size());
    for (const char ch : s) {
        // Bytes are taken as unsigned first, so high bytes are not negative and can index the
        // tables safely.
        const auto c = static_cast<unsigned char>(ch);
        if (c < 32) {
            r += kControlNames[c];
        } else if (c == 127) {
            r += "<DEL";
        } else if (c >= 128) {
            r += "<#";
            r += kHex[c >> 4];
            r += kHex[c & 15];
            r += '>';
        } else {
            r += ch;
        }
    }
    return r;
}

} // namespace krn
