// The hexadecimal helpers of the text functions.
#include "framework/sigstrings.h"

#include <gtest/gtest.h>

#include <string>

namespace krn {
namespace {

TEST(SigStrings, HexDigitValueOfEveryByte)
{
    // Each of the 256 byte values is checked: the ten digits and a to f in either case give 0 to
    // 15, and all others give -1.
    for (int c = 0; c < 256; ++c) {
        int expected = -1;
        if (c >= '0' && c <= '9')
            expected = c - '0';
        else if (c >= 'a' && c <= 'f')
            expected = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            expected = c - 'A' + 10;
        EXPECT_EQ(HexDigitValue(static_cast<char>(c)), expected) << c;
    }
}

TEST(SigStrings, HexBytes)
{
    // Two upper-case digits per byte, one blank between bytes and none at the end; a zero byte is
    // written like any other.
    EXPECT_EQ(HexBytes(""), "");
    EXPECT_EQ(HexBytes(std::string("\0", 1)), "00");
    EXPECT_EQ(HexBytes(std::string("\x01\x00\x41\x7F\x80\xFF", 6)), "01 00 41 7F 80 FF");
}

} // namespace
} // namespace krn
