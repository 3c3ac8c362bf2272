// The line syntax of the property text format: parsing, acceptance, versions, error texts.
#include "framework/errorlist.h"
#include "framework/sigtextformat.h"

#include <gtest/gtest.h>

using namespace krn;

namespace {

// In the rows, op 1 goes with "=", 3 with ">", 4 with "<", 5 with both ">=" and "=>", 6 with "=<",
// 7 with "><" and 0 with none; 2 appears only on rows that are not accepted.
struct LineCase {
    const char* line;
    const char* name;
    const char* index;
    int op; // operator code before acceptance
    const char* value;
    const char* comment;
    bool accepted;
};

// Name, index, operator, value, comment and acceptance of single lines.
const LineCase kLineCases[] = {
    {"Name = Value", "Name", "", 1, "Value", "", true},
    {"Name =", "Name", "", 1, "", "", true},
    {"Name", "Name", "", 0, "", "", true},
    {"Item( 3 ) = A", "Item", "3", 1, "A", "", true},
    {"Item (3)=A", "Item", "3", 1, "A", "", true},
    {"Name = a // b", "Name", "", 1, "a", "b", true},
    {"Name = a//b", "Name", "", 1, "a", "b", true},
    {"Name = a //  b ", "Name", "", 1, "a", " b", true},
    {"Name = http://host/x", "Name", "", 1, "http:", "host/x", true},
    {"  Name  =   a   b  ", "Name", "", 1, "a   b", "", true},
    {"\tName = a\tb\t", "Name", "", 1, "a\tb", "", true},
    {"Na\tme = v", "Na\tme", "", 1, "v", "", true},
    {"Zone  List = v", "Zone  List", "", 1, "v", "", true},
    {"a\ab = c", "a\ab", "", 1, "c", "", true},
    {"", "", "", 0, "", "", true},
    {"   ", "", "", 0, "", "", true},
    {"// only a comment", "", "", 0, "", "only a comment", true},
    {"Name == 5", "Name", "", 1, "= 5", "", true},
    {"Name = a <> b", "Name", "", 1, "a <> b", "", true},
    {"Name(", "Name", "", 2, "", "", false},
    {"Name(   ", "Name", "", 2, "", "", false},
    {"Name( 3", "Name", "3", 0, "", "", true},
    {"Name(a=b) = c", "Name", "a=b", 1, "c", "", true},
    {"Name(a=b = c", "Name", "a", 2, "", "", false},
    {"Name(a<b) = c", "Name", "a", 2, "", "", false},
    {"Name((1)) = x", "Name", "(1)", 1, "x", "", true},
    {"Name(1/2) = 3", "Name", "1/2", 1, "3", "", true},
    {"Name(1)/x = 3", "Name", "1", 2, "", "", false},
    {"Name(1) x = 3", "Name", "1 x", 1, "3", "", true},
    {"Name(1) // c", "Name", "1", 0, "", "c", true},
    {"Item(1) > 3", "Item", "1", 3, "3", "", false},
    {"Item(1) => 3", "Item", "1", 5, "3", "", false},
    // A comparison without index stands for a name without value.
    {"a > b", "a > b", "", 3, "", "", true},
    {"a>b", "a>b", "", 3, "", "", true},
    {"a >= b // c", "a >= b", "", 5, "", "c", true},
    {"a=>b // c", "a >= b", "", 5, "", "c", true},
    {"a <b // c", "a < b", "", 4, "", "c", true},
    {"a =< 5", "a =< 5", "", 6, "", "", true},
    {"a >< 5", "a >< 5", "", 7, "", "", true},
    {"a <", "a <", "", 4, "", "", true},
    {"a >", "a >", "", 3, "", "", true},
};

class LineParser : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineParser, SplitsAndAccepts)
{
    const LineCase& c = GetParam();
    TSigParsedLine p;
    const bool accepted = SigParseLine(c.line, p);
    EXPECT_EQ(accepted, c.accepted);
    EXPECT_EQ(static_cast<int>(p.Operator), c.op);
    EXPECT_EQ(p.Name, c.name);
    EXPECT_EQ(p.Index, c.index);
    // Value and Comment are compared only for accepted lines, since the rows leave them empty for
    // the refused ones.
    if (c.accepted) {
        EXPECT_EQ(p.Value, c.value);
        EXPECT_EQ(p.Comment, c.comment);
    }
}

// One test runs per table row.
INSTANTIATE_TEST_SUITE_P(Lines, LineParser, ::testing::ValuesIn(kLineCases));

TEST(FileVersion, TextForms)
{
    // A default version writes as an empty text, and FromText treats a missing part as 0; the
    // minor number is written as it stands, so 10 gives "2.10".
    EXPECT_EQ(TSigFileVer{}.AsText(), "");
    EXPECT_EQ((TSigFileVer{2, 10}.AsText()), "2.10");
    EXPECT_EQ(TSigFileVer::FromText(""), (TSigFileVer{0, 0}));
    EXPECT_EQ(TSigFileVer::FromText(" 3 "), (TSigFileVer{3, 0}));
    EXPECT_EQ(TSigFileVer::FromText(".7"), (TSigFileVer{0, 7}));
    EXPECT_EQ(TSigFileVer::FromText("4."), (TSigFileVer{4, 0}));
    EXPECT_EQ(TSigFileVer::FromText("1.2.3"), (TSigFileVer{1, 0})) << "the part after the first dot is no number";
    // Versions order by major number first, then by minor.
    EXPECT_LT((TSigFileVer{1, 9}), (TSigFileVer{2, 0}));
    EXPECT_LT((TSigFileVer{2, 1}), (TSigFileVer{2, 3}));
}

TEST(ErrorList, DetailedTextAlignsToEighteenCharacters)
{
    tErrorList list;
    list.Add(0, "Empty File");
    list.Add(tErrorSeverity::es_Error, 12, "Unexpected end of file");
    list.Add(tErrorSeverity::es_Warning, 3, 7, "odd");
    list.Add(tErrorSeverity::es_Hint, 0, 5, "hint");
    list.Add(123456, 1234567, "long");
    const auto texts = list.Assign();
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts[0], "Empty File");
    EXPECT_EQ(texts[1], "Error - Line 12:   Unexpected end of file");
    EXPECT_EQ(texts[2], "Warning - Line 3, 7:odd");
    EXPECT_EQ(texts[3], "Hint - 5:" + std::string(10, ' ') + "hint");
    EXPECT_EQ(texts[4], "Line 123456, 1234567:long");
    // Entries added without a severity count as default, here "Empty File" and "long".
    EXPECT_EQ(list.ErrorCount(), 1);
    EXPECT_EQ(list.WarningCount(), 1);
    EXPECT_EQ(list.HintCount(), 1);
    EXPECT_EQ(list.DefaultCount(), 2);

    // Only the warning and the hint go, leaving 3 of the 5 entries.
    list.ClearWarningsAndHints();
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.WarningCount() + list.HintCount(), 0);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.ErrorCount() + list.DefaultCount(), 0);
}

} // namespace
