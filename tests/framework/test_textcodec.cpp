/*
 * Checks the text conversions between Windows-1252 bytes and Unicode, UTF-8 and UTF-16, the choice
 * of encoding from a leading byte-order mark, and the splitting of decoded text into lines. Each
 * test runs fixed inputs through one function and compares the result, and a character the code
 * page lacks, or a malformed sequence, comes out as "?".
 */
#include "framework/sigtextcodec.h"
#include "framework/sigtextfile.h"

#include <gtest/gtest.h>

#include <string>

namespace krn {
namespace {

// Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D map to the same number as code points, while 0x80, 0x8A,
// 0x92 and 0x9F map to code points above 0xFF.
TEST(TextCodec, Cp1252CodePoints)
{
    const struct {
        unsigned char Byte;
        char32_t CodePoint;
    } cases[] = {
        {0x00, 0x0000}, {'A', 'A'},     {0x7F, 0x007F}, {0x80, 0x20AC}, {0x81, 0x0081},
        {0x8A, 0x0160}, {0x8D, 0x008D}, {0x8F, 0x008F}, {0x90, 0x0090}, {0x92, 0x2019},
        {0x9D, 0x009D}, {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xE9, 0x00E9}, {0xFF, 0x00FF},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SigCp1252ToUnicode(c.Byte), c.CodePoint) << int(c.Byte);
        EXPECT_EQ(SigUnicodeToCp1252(c.CodePoint), c.Byte) << int(c.Byte);
    }
    // Every byte converts to Unicode and back.
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(SigUnicodeToCp1252(SigCp1252ToUnicode(static_cast<unsigned char>(b))), b) << b;
    // 0x0080 and 0x009F have no byte, since bytes 0x80 and 0x9F stand for other code points;
    // 0x0100 and the larger code points listed have none either.
    for (char32_t c :
         {char32_t(0x0100), char32_t(0x0394), char32_t(0x0080), char32_t(0x009F), char32_t(0xFFFD), char32_t(0x1F600)})
        EXPECT_FALSE(SigUnicodeToCp1252(c).has_value()) << static_cast<unsigned>(c);
}

TEST(TextCodec, Utf8RoundTripOfEveryByte)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    // All 256 bytes go to UTF-8 and come back unchanged; in the sample below, one byte becomes two
    // UTF-8 bytes and another becomes three.
    const std::string utf8 = SigCp1252ToUtf8(all);
    EXPECT_EQ(SigUtf8ToCp1252(utf8), all);
    EXPECT_EQ(SigCp1252ToUtf8("Caf\xE9 \x80"), "Caf\xC3\xA9 \xE2\x82\xAC");
}

TEST(TextCodec, Utf8ToCp1252)
{
    const struct {
        const char* Utf8;
        const char* Cp1252;
    } cases[] = {
        {"plain", "plain"},
        {"\xC3\xA9t\xC3\xA9", "\xE9t\xE9"},
        {"\xE2\x82\xAC", "\x80"},
        {"\xCE\x94", "?"},           // not in the code page
        {"\xF0\x9F\x98\x80!", "?!"}, // beyond the basic plane
        {"\xC3", "?"},               // cut short at the end
        {"\xE2\x82x", "?x"},         // cut short before another character
        {"\xC0\xAF", "??"},          // overlong lead, then a lone continuation byte
        {"\xE0\x80\xAF", "?"},       // overlong three-byte form
        {"\xED\xA0\x80", "?"},       // a surrogate
        {"\xF4\x90\x80\x80", "?"},   // above U+10FFFF
        {"\xF8\x88\x80\x80\x80", "?????"},
        {"\x80\xBF", "??"},
    };
    // Overlong forms, surrogates, values above U+10FFFF and cut-off sequences give one "?" each,
    // but 0xC0 and 0xF8 start no sequence, so each of their bytes, and each following continuation
    // byte, gives its own "?".
    for (const auto& c : cases)
        EXPECT_EQ(SigUtf8ToCp1252(c.Utf8), c.Cp1252) << c.Utf8;
}

TEST(TextCodec, Utf16ToCp1252)
{
    // The flag selects big-endian order: the same two characters with their bytes swapped give the
    // same result.
    EXPECT_EQ(SigUtf16ToCp1252(std::string("A\0\xE9\0\xAC\x20", 6), false), "A\xE9\x80");
    EXPECT_EQ(SigUtf16ToCp1252(std::string("\0A\0\xE9\x20\xAC", 6), true), "A\xE9\x80");
    // A trailing odd byte, a surrogate pair and a lone surrogate each give one "?", and the
    // character after a lone surrogate is kept.
    EXPECT_EQ(SigUtf16ToCp1252(std::string("A\0B", 3), false), "A?");            // odd last byte
    EXPECT_EQ(SigUtf16ToCp1252(std::string("\x3D\xD8\x00\xDE", 4), false), "?"); // a pair
    EXPECT_EQ(SigUtf16ToCp1252(std::string("\x3D\xD8"
                                           "A\0",
                                           4),
                               false),
              "?A"); // lone high
    EXPECT_EQ(SigUtf16ToCp1252(std::string("\x00\xDE"
                                           "A\0",
                                           4),
                               false),
              "?A"); // lone low
    EXPECT_EQ(SigUtf16ToCp1252(std::string("\x94\x03", 2), false), "?");
}

TEST(TextCodec, ByteOrderMarks)
{
    const struct {
        std::string Bytes;
        TSigTextEncoding Encoding;
        std::string Text;
    } cases[] = {
        {"", TSigTextEncoding::teWindows1252, ""},
        {"abc\xE9", TSigTextEncoding::teWindows1252, "abc\xE9"},
        {"\xEF\xBB", TSigTextEncoding::teWindows1252, "\xEF\xBB"},
        {"\xEF\xBB\xBF", TSigTextEncoding::teUtf8, ""},
        {"\xEF\xBB\xBF"
         "a\xC3\xA9",
         TSigTextEncoding::teUtf8, "a\xE9"},
        {"\xEF\xBB\xBF\xEF\xBB\xBF", TSigTextEncoding::teUtf8, "?"}, // a second mark is a character
        {std::string("\xFF\xFE"
                     "a\0",
                     4),
         TSigTextEncoding::teUtf16LE, "a"},
        {std::string("\xFE\xFF\0a", 4), TSigTextEncoding::teUtf16BE, "a"},
        {"\xFF", TSigTextEncoding::teWindows1252, "\xFF"},
    };
    // Only the three full marks switch the encoding, and each is removed from the text; two of the
    // three UTF-8 mark bytes, or a lone 0xFF, are read as Windows-1252.
    for (const auto& c : cases) {
        EXPECT_EQ(SigDetectEncoding(c.Bytes), c.Encoding) << c.Bytes;
        EXPECT_EQ(SigDecodeTextBytes(c.Bytes), c.Text) << c.Bytes;
    }
}

TEST(TextCodec, SplitLines)
{
    const struct {
        const char* Text;
        TSigLines Lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"\r\n\r\n", {"", ""}},
        {"a\tb \r\n c", {"a\tb ", " c"}},
    };
    // CR, LF and CRLF each end a line, but CR CR LF counts as two breaks and so does LF CR; a
    // break at the very end adds no empty line, and tabs and blanks stay.
    for (const auto& c : cases)
        EXPECT_EQ(SigSplitLines(c.Text), c.Lines) << c.Text;
}

} // namespace
} // namespace krn
