// Whole trees written and read in the text format.
#include "testtree.h"

#include "framework/memoproperty.h"
#include "framework/sigobjectlist.h"
#include "framework/sigstringarray.h"

#include <gtest/gtest.h>

using namespace krn;
using namespace krn::testing;

namespace {

// Builds in code the tree that WorkedExampleLines() holds as text; SetMax(0) leaves one zone,
// index 0, since Max is the highest index and not the count.
std::unique_ptr<TTestDocument> WorkedExample()
{
    auto doc = NewRoot<TTestDocument>();
    doc->ZoneList->SetMax(0);
    doc->ZoneList->Zone(0)->Name->SetValue("Reception");
    doc->LoopCount->SetValueAsInt(2);
    doc->SystemType->SetValueAsEnum(TTestLoop::stApolloLoop);
    doc->DateEnabled->SetValueAsBool(true);
    return doc;
}

// Formatted texts of the error list, printed when an assertion fails.
std::vector<std::string> ErrorTexts(const TSigFileProperty& doc)
{
    return doc.ErrorList().Assign();
}

// A new root starts dirty, so this also shows that writing the lines clears the dirty flags from
// the root down to the leaves.
TEST(FileFormat, WorkedExampleIsWrittenLineForLine)
{
    auto doc = WorkedExample();
    EXPECT_EQ(doc->SaveToLines(), WorkedExampleLines());
    EXPECT_FALSE(doc->IsDirty());
    EXPECT_FALSE(doc->ZoneList->Zone(0)->Name->IsDirty());
}

TEST(FileFormat, WorkedExampleReadsBackIntoAnEqualTree)
{
    auto doc = NewRoot<TTestDocument>();
    ASSERT_TRUE(doc->LoadFromLines(WorkedExampleLines())) << ::testing::PrintToString(ErrorTexts(*doc));
    EXPECT_EQ(doc->ErrorList().Count(), 0);
    EXPECT_FALSE(doc->IsDirty());
    EXPECT_EQ(doc->ZoneList->Max(), 0);
    EXPECT_EQ(doc->ZoneList->Zone(0)->Name->Value(), "Reception");
    EXPECT_EQ(doc->LoopCount->ValueAsInt(), 2);
    EXPECT_TRUE(doc->DateEnabled->ValueAsBool());
    EXPECT_EQ(doc->SaveToLines(), WorkedExampleLines());
}

TEST(FileFormat, ShortFormatLeavesOutClassTypesOfHeaders)
{
    auto doc = WorkedExample();
    doc->SetShortFormat(true);
    TSigLines expected = WorkedExampleLines();
    expected[0] = "KRNTools";
    expected[1] = "  Zone List";
    expected[3] = "    Item( 0 )";
    EXPECT_EQ(doc->SaveToLines(), expected);
}

// The reader takes headers with or without their class type, so both formats load into the same
// tree.
TEST(FileFormat, HeadersMatchWithOrWithoutClassType)
{
    TSigLines lines = WorkedExampleLines();
    lines[1] = "  Zone List";
    lines[3] = "    Item( 0 )";
    auto doc = NewRoot<TTestDocument>();
    ASSERT_TRUE(doc->LoadFromLines(lines));
    EXPECT_EQ(doc->ZoneList->Zone(0)->Name->Value(), "Reception");
}

TEST(FileFormat, UndeclaredLineInARecordIsReportedAndDropped)
{
    TSigLines lines = WorkedExampleLines();
    // Index 5 lands inside the zone record, before its "End Object", at the record's own indent.
    lines.insert(lines.begin() + 5, "      Colour(2) = Red");
    auto doc = NewRoot<TTestDocument>();
    EXPECT_TRUE(doc->LoadFromLines(lines)) << "a problem inside a nested block does not fail the document";
    // Reported as the sixth line, with the name respaced as "Colour( 2 )"; the line is not kept,
    // so the saved lines equal the worked example.
    EXPECT_EQ(ErrorTexts(*doc), std::vector<std::string>{"Line 6:            Unexpected \"Colour( 2 )\""});
    EXPECT_EQ(doc->SaveToLines(), WorkedExampleLines());

    doc->ClearErrorList();
    // NewInternal resets the tree and the list was cleared, so a single new entry shows the
    // dropped line is reported again on every read.
    ASSERT_TRUE(doc->NewInternal());
    EXPECT_TRUE(doc->LoadFromLines(lines));
    EXPECT_EQ(doc->ErrorList().Count(), 1) << "the same file read again meets the same problem";
}

TEST(FileFormat, UndeclaredLineInAnArrayIsKept)
{
    TSigLines lines = WorkedExampleLines();
    // Index 6 places the line after "End Object" but before "End Array", so it belongs to the
    // array, which keeps it and writes it back in place.
    lines.insert(lines.begin() + 6, "    Colour = Red");
    auto doc = NewRoot<TTestDocument>();
    ASSERT_TRUE(doc->LoadFromLines(lines));
    EXPECT_EQ(doc->ErrorList().Count(), 0);
    EXPECT_EQ(doc->SaveToLines(), lines);
}

TEST(FileFormat, GenericBlocksAreSkippedInRecordsAndKeptInArrays)
{
    const TSigLines lines = WorkedExampleLines();
    const TSigLines blocks = {"  Object Extra( x ) = v", "  End Object", "  Array Values", "    Max = -1",
                              "    Item( 0 ) = a",       "  End Array"};
    TSigLines inRecord = lines;
    // end() - 1 is the root's terminator, so both blocks land in the root record.
    inRecord.insert(inRecord.end() - 1, blocks.begin(), blocks.end());
    auto doc = NewRoot<TTestDocument>();
    EXPECT_FALSE(doc->LoadFromLines(inRecord)) << "an unexpected line at the top level fails the document";
    // One error per block, at its header and without the Object line's value; the lines inside a
    // skipped block raise none, and none of them are saved.
    EXPECT_EQ(ErrorTexts(*doc), (std::vector<std::string>{"Line 11:           Unexpected \"Object Extra( x )\"",
                                                          "Line 13:           Unexpected \"Array Values\""}));
    EXPECT_EQ(doc->SaveToLines(), lines);

    TSigLines inArray = lines;
    // One blank after "//" is dropped and the rest are kept, so "//   indented" gives two leading
    // blanks and "// " gives an empty line.
    const TSigLines memo = {"  Memo Notes", "    // first", "    //   indented", "    // ", "  End Memo"};
    TSigLines indented;
    for (const auto& l : blocks)
        indented.push_back("  " + l);
    for (const auto& l : memo)
        indented.push_back("  " + l);
    inArray.insert(inArray.begin() + 6, indented.begin(), indented.end());
    auto again = NewRoot<TTestDocument>();
    ASSERT_TRUE(again->LoadFromLines(inArray)) << ::testing::PrintToString(ErrorTexts(*again));
    EXPECT_EQ(again->ErrorList().Count(), 0);
    auto* notes = dynamic_cast<TMemoProperty*>(again->ZoneList->Children().FindChild("Notes", "", false));
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->Lines(), (std::vector<std::string>{"first", "  indented", ""}));
    EXPECT_EQ(again->SaveToLines(), inArray);
}

TEST(FileFormat, FileEndingBeforeItsTerminatorKeepsWhatWasRead)
{
    TSigLines lines = WorkedExampleLines();
    lines.resize(8); // up to "Loop Count = 2"
    auto doc = NewRoot<TTestDocument>();
    EXPECT_FALSE(doc->LoadFromLines(lines));
    EXPECT_EQ(doc->ZoneList->Zone(0)->Name->Value(), "Reception");
    EXPECT_EQ(doc->LoopCount->ValueAsInt(), 2);
    ASSERT_GE(doc->ErrorList().Count(), 1);
    EXPECT_EQ(doc->ErrorList()[0].fErrorText, "Unexpected end of file");
    EXPECT_EQ(doc->ErrorList()[0].fErrorLine, 8);
    EXPECT_EQ(doc->ErrorList()[0].fSeverity, tErrorSeverity::es_Error);
}

TEST(FileFormat, SyntaxErrorFailsTheBlockButReadingGoesOn)
{
    TSigLines lines = WorkedExampleLines();
    lines[7] = "  Loop Count( = 2";
    auto doc = NewRoot<TTestDocument>();
    // The unclosed parenthesis makes the line unreadable: one "Syntax error" and a failed read,
    // but reading continues.
    EXPECT_FALSE(doc->LoadFromLines(lines));
    EXPECT_EQ(ErrorTexts(*doc), std::vector<std::string>{"Line 7:            Syntax error"});
    EXPECT_TRUE(doc->DateEnabled->ValueAsBool()) << "lines after the bad one are still read";
}

TEST(FileFormat, BadNumbersInSizeLinesStopTheRead)
{
    // A count that is no number and one far too large each fail the read with exactly one error.
    for (const char* max : {"    Max = x", "    Max = 99999999"}) {
        TSigLines lines = WorkedExampleLines();
        lines[2] = max;
        auto doc = NewRoot<TTestDocument>();
        EXPECT_FALSE(doc->LoadFromLines(lines)) << max;
        ASSERT_EQ(doc->ErrorList().Count(), 1) << max;
        EXPECT_EQ(doc->ErrorList()[0].fSeverity, tErrorSeverity::es_Error);
    }
}

TEST(FileFormat, LineBreaksInValuesCannotAddLines)
{
    auto doc = WorkedExample();
    // Each CR and each LF is written as one blank: "\r\n" plus the two blanks after it give the
    // four blanks in the saved Name line, and no line break reaches the file.
    doc->ZoneList->Zone(0)->Name->SetValue("Reception\r\n  Loop Count = 9\nEnd Object");
    auto* memo = NewProperty<TMemoProperty>("Notes", doc.get());
    memo->AssignFrom({"a\rb"});
    const TSigLines lines = doc->SaveToLines();
    EXPECT_EQ(lines[4], "      Name = Reception    Loop Count = 9 End Object");
    // The memo is the last child, so its content line is third from the end, before "End Memo" and
    // the root's terminator.
    EXPECT_EQ(lines[lines.size() - 3], "    // a b");
    auto back = NewRoot<TTestDocument>();
    NewProperty<TMemoProperty>("Notes", back.get());
    ASSERT_TRUE(back->LoadFromLines(lines));
    EXPECT_EQ(back->ErrorList().Count(), 0);
    // The injected "Loop Count = 9" is read back as part of the name, so LoopCount stays 2.
    EXPECT_EQ(back->LoopCount->ValueAsInt(), 2);
}

TEST(FileFormat, MemoLinesRoundTrip)
{
    auto doc = NewRoot<TTestDocument>();
    auto* memo = NewProperty<TMemoProperty>("Comments", doc.get());
    memo->SetText("first\r\n   \r\n  keep leading\r\nuse // inside");
    const TSigLines lines = doc->SaveToLines();
    // The memo takes the last six lines before the root's terminator; a line of three blanks
    // becomes "//" and four blanks, and a "//" inside the text is not taken for a comment.
    EXPECT_EQ(std::vector<std::string>(lines.end() - 7, lines.end() - 1),
              (std::vector<std::string>{"  Memo Comments", "    // first", "    //    ", "    //   keep leading",
                                        "    // use // inside", "  End Memo"}));
    auto back = NewRoot<TTestDocument>();
    auto* memoBack = NewProperty<TMemoProperty>("Comments", back.get());
    ASSERT_TRUE(back->LoadFromLines(lines));
    EXPECT_EQ(memoBack->Lines(), (std::vector<std::string>{"first", "", "  keep leading", "use // inside"}))
        << "blank lines come back empty, leading blanks stay";
}

} // namespace
