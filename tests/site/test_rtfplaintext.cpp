// The plain text of rich-text comments files.
#include "site/rtfplaintext.h"

#include <gtest/gtest.h>

using namespace krn;

namespace {

// One parameterised case. The name labels the test and is printed on failure. The rtf body is
// wrapped in the document header and closing brace by the test. The text holds the exact bytes the
// conversion must return.
struct RtfCase {
    const char* name;
    // Holds only what follows the header, so no case repeats "{\rtf1 " and each reads as a
    // complete document.
    std::string rtf; // the body, inside "{\rtf1 " and "}"
    std::string text;
};

// Lets gtest print a failing parameter by its case name instead of dumping the struct's bytes.
std::ostream& operator<<(std::ostream& os, const RtfCase& c)
{
    return os << c.name;
}

class RtfText : public ::testing::TestWithParam<RtfCase> {};

// Every body gets the same header at the very first byte. Rich text is recognised only there, as
// the plain-text test below shows. This way every case here is read as rich text rather than
// passed through.
TEST_P(RtfText, BodyGivesItsPlainText)
{
    EXPECT_EQ(RtfToPlainText("{\\rtf1 " + GetParam().rtf + "}"), GetParam().text);
}

// The name generator uses each case name as the test name. Names must therefore stay unique and
// made of letters and digits only, or gtest rejects the suite.
INSTANTIATE_TEST_SUITE_P(
    Cases, RtfText,
    ::testing::Values(
        RtfCase{"Paragraphs", R"(One\par Two\line Three\par)", "One\r\nTwo\r\nThree\r\n"},
        RtfCase{"SourceLineEndsAreNoText", "One\r\nTwo\nThree", "OneTwoThree"},
        RtfCase{"BackslashBeforeLineEndIsAParagraph", "One\\\r\nTwo\\\nThree", "One\r\nTwo\r\nThree"},
        RtfCase{"OneBlankDelimitsAControlWord", R"(\b Bold\b0  plain\fs20\i x)", "Bold plainx"},
        RtfCase{"NegativeParameters", R"(\li-360\fi-200 text)", "text"},
        RtfCase{"TabsAndCells", R"(a\tab b\cell c\row)", "a\tb\tc\r\n"},
        RtfCase{"Symbols", R"(\{x\}\\ a\~b\_c\-d)",
                "{x}\\ a\xA0"
                "b-cd"},
        RtfCase{"Quotes", R"(\lquote a\rquote  \ldblquote b\rdblquote\emdash\endash\bullet)",
                "\x91"
                "a\x92 \x93"
                "b\x94\x97\x96\x95"},
        RtfCase{"HexBytes", R"(caf\'e9 \'80\'9F)", "caf\xE9 \x80\x9F"},
        RtfCase{"BrokenHexGivesNothing", R"(a\'zzb\'4)", "azzb4"},
        RtfCase{"ControlCharactersAreDropped",
                "a\\'00\\'0d\\'09b\x01"
                "c",
                "a\tbc"},
        RtfCase{"UnicodeSkipsOneFallback", R"(\u8364?\u233 e!)", "\x80\xE9!"},
        RtfCase{"UnicodeFallbackAsHex", R"(\u8364\'80x)", "\x80x"},
        RtfCase{"UnicodeNegative", R"(\u-3938?x\u-4?y)", "?x?y"},
        RtfCase{"UnicodeOutsideTheCodePage", R"(\u1046?\u20013?)", "??"},
        RtfCase{"UnicodeSurrogatePairIsOneCharacter", R"(\u-10179?\u-8704?!)", "?!"},
        RtfCase{"UnicodeHugeParameter", R"(\u99999999999999999999?x)", "?x"},
        RtfCase{"UcSetsTheFallbackLength", R"(\uc2\u8364\'80\'80x\uc0\u233 y)", "\x80x\xE9y"},
        RtfCase{"UcIsScopedToItsGroup", R"({\uc0\u233}\u233?z)", "\xE9\xE9z"},
        RtfCase{"GroupBraceEndsTheFallback", R"(\uc3\u233{x})", "\xE9x"},
        RtfCase{"ControlWordCountsAsOneFallback", R"(\u233\par x)", "\xE9x"},
        RtfCase{"TablesAreSkipped",
                R"({\fonttbl{\f0\fswiss Arial;}{\f1 Courier;}}{\colortbl;\red255\green0\blue0;})"
                R"({\stylesheet{\s0 Normal;}}{\info{\title T}{\author A}}Text)",
                "Text"},
        RtfCase{"OptionalDestinationsAreSkipped", R"({\*\generator Riched20 10.0;}{\*\unknown x{y}}a)", "a"},
        RtfCase{"PicturesAreSkipped", R"(a{\pict\wmetafile8\picw10 0123456789abcdef}b)", "ab"},
        RtfCase{"BinaryDataIsNotRead", R"(a{\pict\bin4 }{\}}b)", "ab"},
        RtfCase{"BinaryLongerThanTheFile", R"(a{\pict\bin999 xyz)", "a"},
        RtfCase{"FieldsShowTheirResult", R"({\field{\*\fldinst HYPERLINK "x"}{\fldrslt link}} end)", "link end"},
        RtfCase{"ListNumbersAreSkipped", R"({\pntext\f1\'B7\tab}{\*\pn\pnlvlblt}Item\par)", "Item\r\n"},
        RtfCase{"FormattingGroupsKeepTheirText", R"(a{\b b{\i c}}d)", "abcd"},
        RtfCase{"WindowsTextIsKept", "\xE9\x80", "\xE9\x80"}),
    [](const ::testing::TestParamInfo<RtfCase>& info) { return std::string(info.param.name); });

TEST(RtfDocument, WordPadDocument)
{
    // The trailing "\r\n \r\n" lies outside the outermost group, so it must not appear in the
    // result.
    const std::string rtf =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang2057{\\fonttbl{\\f0\\fnil\\fcharset0 "
        "Calibri;}}\r\n"
        "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n"
        "\\pard\\sa200\\sl276\\slmult1\\f0\\fs22\\lang9 Panel fitted by J. Smith\\par\r\n"
        "Zone 3 \\endash  plant room \\u8211?\\par\r\n"
        "\\par\r\n"
        "}\r\n"
        " \r\n";
    // Each \par becomes "\r\n". The final "\par" before the closing brace gives the empty last
    // line.
    EXPECT_EQ(RtfToPlainText(rtf), "Panel fitted by J. Smith\r\nZone 3 \x96 plant room \x96\r\n\r\n");
}

TEST(RtfDocument, TextEndsWhereTheDocumentCloses)
{
    // Reading stops at the brace that closes the outermost group. The "b" and the later group
    // "{c}" are ignored.
    EXPECT_EQ(RtfToPlainText("{\\rtf1 a}b{c}"), "a");
    // Running out of input inside open groups is not an error. The text collected so far is
    // returned.
    EXPECT_EQ(RtfToPlainText("{\\rtf1 a{\\b b"), "ab") << "an unclosed document gives what was read";
    // A backslash as the very last byte starts no control word and adds nothing.
    EXPECT_EQ(RtfToPlainText("{\\rtf1 a\\"), "a");
    // Holds 100000 groups open at once, then expects the text inside ("b") and after them ("c") to
    // be kept. Depth must be tracked without a limit that small input can reach.
    EXPECT_EQ(RtfToPlainText("{\\rtf1 a" + std::string(100000, '{') + "b" + std::string(100000, '}') + "c}x"), "abc")
        << "deep nesting";
}

// Input that does not start with "{\rtf" at its first byte is taken as plain text.
TEST(RtfDocument, OtherFilesAreReadAsPlainText)
{
    // Plain text passes through unchanged, line ends included.
    EXPECT_EQ(RtfToPlainText("Line one\r\nLine two"), "Line one\r\nLine two");
    // The UTF-8 byte order mark is removed. The two-byte UTF-8 sequence comes back as one single
    // byte.
    EXPECT_EQ(RtfToPlainText("\xEF\xBB\xBF"
                             "caf\xC3\xA9"),
              "caf\xE9")
        << "UTF-8 with its mark";
    // One leading space is enough to stop the input being read as rich text.
    EXPECT_EQ(RtfToPlainText(" {\\rtf1 x}"), " {\\rtf1 x}") << "rich text starts at the first byte";
    // Empty input gives empty output rather than an error.
    EXPECT_EQ(RtfToPlainText(""), "");
}

} // namespace
