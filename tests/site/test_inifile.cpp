/*
 * Checks TIniFile, built from raw bytes with FromBytes or read from a path, against INI text full
 * of blanks, repeats, quotes, comments and malformed lines. Each test builds a fresh TIniFile and
 * queries it with ReadString, ReadInteger, ReadBool or ReadDate; every read answers the default it
 * is passed whenever the section or key is missing or the value does not parse. The cases fix the
 * look-up rules: names are compared without letter case and surrounding blanks, the first
 * occurrence of a key or section wins, and a matching pair of quotes is stripped. Further tests
 * cover line endings, byte order marks, bytes of any value and a missing file.
 */
#include "site/inifile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <variant>

namespace krn {
namespace {

using namespace std::chrono;

// An INI file written the way the old tools and hand edits leave them: blanks around names and
// values, a repeated key, a repeated section in other letter case, comments and stray lines.
const std::string kIni = "Orphan=before any section\r\n"
                         "; a comment line\r\n"
                         "[Program Configuration]\r\n"
                         "MaxOutputDelay = 450\r\n"
                         "VANT Protocol Available=1\r\n"
                         "\r\n"
                         "[Help File]\r\n"
                         "Filename =KRN2.hlp\r\n"
                         "   [ Site Config ]   trailing text\r\n"
                         " Night Begins=22:30\r\n"
                         "\tClient Name =   Acme Ltd   \r\n"
                         "Empty=\r\n"
                         "Quoted=\"  padded  \"\r\n"
                         "Single='x'\r\n"
                         "Mismatched=\"x'\r\n"
                         "OnlyQuote=\"\r\n"
                         "Client Name=Second\r\n"
                         "NoEquals line\r\n"
                         "Eq=a=b\r\n"
                         ";Commented=1\r\n"
                         "  ;Indented comment=1\r\n"
                         "=no name\r\n"
                         "[Unfinished\r\n"
                         "AfterUnfinished=still Site Config\r\n"
                         "[site config]\r\n"
                         "Engineer Name=in the repeated section\r\n"
                         "[Numbers]\r\n"
                         "Dec=123\r\n"
                         "Neg=-45\r\n"
                         "Plus=+7\r\n"
                         "Hex1=$1F\r\n"
                         "Hex2=0x1f\r\n"
                         "Hex3=0XFF\r\n"
                         "Padded=   42  \r\n"
                         "Bad1=12abc\r\n"
                         "Bad2=\r\n"
                         "Bad3=1.5\r\n"
                         "Bad4=99999999999\r\n"
                         "Bad5=$\r\n"
                         "Bool0=0\r\n"
                         "Bool1=1\r\n"
                         "BoolNeg=-1\r\n"
                         "BoolText=TRUE\r\n"
                         "[Dates]\r\n"
                         "D1=01/02/2024\r\n"
                         "D2=31/12/1999\r\n"
                         "D3=1/2/2024\r\n"
                         "Bad1=31/02/2024\r\n"
                         "Bad2=2024-01-01\r\n"
                         "Bad3=\r\n"
                         "Bad4=12/13/2024\r\n";

// One ReadString look-up; the loop passes "<default>" as the fallback, so a returned default
// cannot be mistaken for an empty value.
struct TStringCase {
    const char* Section;
    const char* Key;
    const char* Expected; // nullptr: the default
};

TEST(IniFile, ReadString)
{
    const TIniFile ini = TIniFile::FromBytes(kIni);
    // Beyond the noted cases: a line splits at its first '=' ("a=b"); quotes are removed only as a
    // matching pair, so mismatched or lone quotes stay; "[Unfinished" lacks its closing bracket
    // and opens no section; comment lines, even indented, are unreachable by either name; "=no
    // name" gives no key reachable as ""; lines before the first section belong to none, not even
    // "".
    const TStringCase cases[] = {
        // Names match ignoring case and surrounding blanks, on both sides.
        {"Program Configuration", "MaxOutputDelay ", "450"},
        {"program configuration", "MAXOUTPUTDELAY", "450"},
        {"Help File", "Filename ", "KRN2.hlp"},
        {"Site Config", " Night Begins", "22:30"},
        {"Site Config", "Night Begins", "22:30"},
        {"  SITE CONFIG ", "client name", "Acme Ltd"}, // first line of a key wins, value trimmed
        {"Site Config", "Empty", ""},                  // present but empty: not the default
        {"Site Config", "Quoted", "  padded  "},       // a pair of quotation marks is removed
        {"Site Config", "Single", "x"},
        {"Site Config", "Mismatched", "\"x'"},
        {"Site Config", "OnlyQuote", "\""},
        {"Site Config", "Eq", "a=b"},
        {"Site Config", "AfterUnfinished", "still Site Config"},
        {"Site Config", "NoEquals line", nullptr},
        {"Site Config", ";Commented", nullptr},
        {"Site Config", "Commented", nullptr},
        {"Site Config", "", nullptr},
        {"Site Config", "Engineer Name", nullptr}, // the repeated section is not read
        {"Unfinished", "AfterUnfinished", nullptr},
        {"", "Orphan", nullptr},
        {"Missing Section", "Dec", nullptr},
        {"Numbers", "Missing", nullptr},
    };
    for (const TStringCase& c : cases) {
        EXPECT_EQ(ini.ReadString(c.Section, c.Key, "<default>"), c.Expected ? c.Expected : "<default>")
            << "[" << c.Section << "] " << c.Key;
    }
}

TEST(IniFile, ReadInteger)
{
    const TIniFile ini = TIniFile::FromBytes(kIni);
    const struct {
        const char* Key;
        int Expected;
    } cases[] = {
        {"Dec", 123},   {"Neg", -45},   {"Plus", 7},       {"Hex1", 31},   {"Hex2", 31},
        {"Hex3", 255},  {"Padded", 42}, {"Bad1", -999},    {"Bad2", -999}, {"Bad3", -999},
        {"Bad4", -999}, {"Bad5", -999}, {"Missing", -999},
    };
    // Decimal with a sign, hexadecimal after "$", "0x" or "0X", and surrounding blanks all parse;
    // trailing letters, empty text, a fraction, a value too large for int (99999999999) and a bare
    // "$" give the default.
    for (const auto& c : cases)
        EXPECT_EQ(ini.ReadInteger("Numbers", c.Key, -999), c.Expected) << c.Key;
    // The key passed with a trailing blank still matches the trimmed name in the file.
    EXPECT_EQ(ini.ReadInteger("Program Configuration", "MaxOutputDelay ", 600), 450);
    EXPECT_EQ(ini.ReadInteger("Program Configuration", "Missing", 600), 600);
}

TEST(IniFile, ReadBool)
{
    const TIniFile ini = TIniFile::FromBytes(kIni);
    // Run with both defaults so that a result which merely equals the default cannot pass by
    // chance.
    for (bool def : {false, true}) {
        SCOPED_TRACE(def ? "default true" : "default false");
        EXPECT_FALSE(ini.ReadBool("Numbers", "Bool0", def));
        EXPECT_TRUE(ini.ReadBool("Numbers", "Bool1", def));
        // Any nonzero integer reads true, including -1 and the hexadecimal 0XFF; text such as
        // "TRUE" is no integer and gives the default.
        EXPECT_TRUE(ini.ReadBool("Numbers", "BoolNeg", def));
        EXPECT_TRUE(ini.ReadBool("Numbers", "Hex3", def));
        EXPECT_EQ(ini.ReadBool("Numbers", "BoolText", def), def); // not an integer
        EXPECT_EQ(ini.ReadBool("Numbers", "Bad2", def), def);
        EXPECT_EQ(ini.ReadBool("Numbers", "Missing", def), def);
    }
    EXPECT_TRUE(ini.ReadBool("Program Configuration", "VANT Protocol Available", false));
}

TEST(IniFile, ReadDate)
{
    const TIniFile ini = TIniFile::FromBytes(kIni);
    // Dates are read day first, then month, then year: "01/02/2024" is 1 February, and one-digit
    // parts are accepted; 31 February, the year-first form, empty text and month 13 give the
    // default.
    const TSigDate def = 2099y / January / 1d;
    const struct {
        const char* Key;
        TSigDate Expected;
    } cases[] = {
        {"D1", 2024y / February / 1d},
        {"D2", 1999y / December / 31d},
        {"D3", 2024y / February / 1d},
        {"Bad1", def},
        {"Bad2", def},
        {"Bad3", def},
        {"Bad4", def},
        {"Missing", def},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ini.ReadDate("Dates", c.Key, def), c.Expected) << c.Key;
}

// The same file in every line ending and encoding: each reads alike.
TEST(IniFile, LineEndingsAndByteOrderMarks)
{
    // Builds UTF-16 bytes behind the byte order mark of the chosen order, writing each code unit
    // high byte first for big-endian and low byte first otherwise: U+0041 becomes 00 41 or 41 00.
    auto utf16 = [](std::u16string_view text, bool bigEndian) {
        std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        for (char16_t u : text) {
            const char hi = static_cast<char>(u >> 8);
            const char lo = static_cast<char>(u & 0xFF);
            bytes += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
        }
        return bytes;
    };
    const std::u16string text16 = u"[Site Config]\r\nClient Name=Caf\u00E9 \u20AC \u0394\r\nEngineer Name=E\r\n";
    // The UTF-8 and UTF-16 inputs must return the same single-byte text as the CR LF row. The LF,
    // CR and mixed rows show that any of the three endings ends a line, that empty lines between
    // are skipped, and that a last line without an ending is still read.
    const struct {
        const char* Name;
        std::string Bytes;
        const char* Client;
    } cases[] = {
        {"CR LF", "[Site Config]\r\nClient Name=Caf\xE9 \x80 ?\r\nEngineer Name=E\r\n", "Caf\xE9 \x80 ?"},
        {"LF", "[Site Config]\nClient Name=Caf\xE9\nEngineer Name=E", "Caf\xE9"},
        {"CR", "[Site Config]\rClient Name=Caf\xE9\rEngineer Name=E\r", "Caf\xE9"},
        {"mixed", "[Site Config]\r\n\r\rClient Name=Caf\xE9\n\r\nEngineer Name=E", "Caf\xE9"},
        {"UTF-8 mark", "\xEF\xBB\xBF[Site Config]\r\nClient Name=Caf\xC3\xA9 \xE2\x82\xAC \xCE\x94\r\nEngineer Name=E",
         "Caf\xE9 \x80 ?"},
        {"UTF-16 LE mark", utf16(text16, false), "Caf\xE9 \x80 ?"},
        {"UTF-16 BE mark", utf16(text16, true), "Caf\xE9 \x80 ?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TIniFile ini = TIniFile::FromBytes(c.Bytes);
        EXPECT_EQ(ini.ReadString("Site Config", "Client Name", "?"), c.Client);
        EXPECT_EQ(ini.ReadString("Site Config", "Engineer Name", "?"), "E");
    }
}

TEST(IniFile, BytesOfAnyValueAreKept)
{
    // sizeof raw - 1 drops only the literal's closing zero, so the embedded zero bytes reach
    // FromBytes; a zero or high byte survives in a value and in a section name.
    const char raw[] = "[S]\x00\r\nK=\xFF\x00x\x01\r\n[\x80\x00]\r\nZ=\x00\r\n";
    const std::string bytes(raw, sizeof raw - 1);
    const TIniFile ini = TIniFile::FromBytes(bytes);
    EXPECT_EQ(ini.ReadString("S", "K", "?"), std::string("\xFF\x00x", 3));
    EXPECT_EQ(ini.ReadString(std::string("\x80\x00", 2), "Z", "?"), "");
    // Empty input has no sections, so any read gives its default; a lone "[" opens no section
    // either.
    EXPECT_EQ(TIniFile::FromBytes("").ReadInteger("S", "K", 5), 5);
    EXPECT_EQ(TIniFile::FromBytes("[").ReadString("[", "", "d"), "d");
}

TEST(IniFile, ReadsAFile)
{
    const auto dir = std::filesystem::temp_directory_path();
    const auto path =
        dir / ("krn_inifile_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".ini");
    {
        // The inner block closes the stream, so the bytes are on disk before TIniFile opens the
        // path; the leading UTF-8 mark must be skipped on reading.
        std::ofstream out(path, std::ios::binary);
        out << "\xEF\xBB\xBF[ZYL Header]\r\nFileType=Prog Tools\r\n";
    }
    const TIniFile ini(path);
    EXPECT_EQ(ini.ReadString("ZYL Header", "FileType", ""), "Prog Tools");
    std::filesystem::remove(path);

    // A missing file reads as empty: every read answers its default.
    const TIniFile missing(dir / "krn_inifile_test_no_such_file.ini");
    EXPECT_EQ(missing.ReadString("ZYL Header", "FileType", "none"), "none");
    EXPECT_EQ(missing.ReadInteger("Loop", "Type", 0), 0);
}

} // namespace
} // namespace krn
