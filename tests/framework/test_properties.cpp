// The value path, dirty rule, change events and the typed leaves.
#include "testtree.h"

#include "framework/memoproperty.h"
#include "framework/sigdatetimeproperty.h"
#include "framework/sigerror.h"

#include <gtest/gtest.h>

using namespace krn;
using namespace krn::testing;

namespace {

// Each test starts from a clean new document with a recorder attached, so every dirty flag, event
// and record seen comes from the test itself.
class ValuePath : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc = NewRoot<TTestDocument>();
        doc->SetIsDirty(false);
        rec.Attach(doc.get());
    }
    std::unique_ptr<TTestDocument> doc;
    TRecorder rec;
};

TEST_F(ValuePath, NewTreeIsDirtyUpToTheRoot)
{
    auto fresh = NewRoot<TTestDocument>();
    // A tree just built counts as changed, from the leaf up to the root.
    EXPECT_TRUE(fresh->IsDirty());
    EXPECT_TRUE(fresh->LoopCount->IsDirty());
    fresh->SetIsDirty(false);
    EXPECT_FALSE(fresh->LoopCount->IsDirty()) << "a cleared compound clears its subtree";
}

TEST_F(ValuePath, ChangeRecordsDirtiesAndRaisesOncePerNode)
{
    std::vector<TSigBaseProperty*> seenAtLeaf;
    doc->LoopCount->SetOnChange([&](TSigBaseProperty* p) { seenAtLeaf.push_back(p); });
    std::vector<std::pair<TSigBaseProperty*, bool>> dirtyFlips;
    doc->SetOnDirtyChange([&](TSigBaseProperty* p, bool s) { dirtyFlips.emplace_back(p, s); });

    doc->LoopCount->SetValueAsInt(2);

    EXPECT_EQ(doc->LoopCount->Value(), "2");
    EXPECT_TRUE(doc->LoopCount->IsDirty());
    EXPECT_TRUE(doc->IsDirty());
    // The dirty event reaches the root's handler once, naming the root.
    ASSERT_EQ(dirtyFlips.size(), 1u);
    EXPECT_EQ(dirtyFlips[0].first, doc.get());
    ASSERT_EQ(seenAtLeaf.size(), 1u);
    ASSERT_EQ(rec.changes.size(), 1u);
    EXPECT_EQ(rec.changes[0], doc->LoopCount);
    // The undo record keeps the leaf's old text "0"; the complete record carries the new text "2".
    ASSERT_EQ(rec.undo.size(), 1u);
    EXPECT_EQ(rec.undo[0].object, doc->LoopCount);
    EXPECT_EQ(rec.undo[0].action, TSigFileUndoAction::undoValue);
    EXPECT_EQ(rec.undo[0].text, "0");
    ASSERT_EQ(rec.prepare.size(), 1u);
    ASSERT_EQ(rec.complete.size(), 1u);
    EXPECT_EQ(rec.complete[0].text, "2");
}

TEST_F(ValuePath, SameValueAgainChangesNothing)
{
    // "0" is already the integer's value, so the call changes nothing: no event, no record, no
    // dirty flag.
    doc->LoopCount->SetValue("0");
    EXPECT_TRUE(rec.changes.empty());
    EXPECT_TRUE(rec.undo.empty());
    EXPECT_FALSE(doc->IsDirty());
}

TEST_F(ValuePath, ComparingWithDeviceTouchesOnlyTheDeviceValue)
{
    // In comparing mode a written value goes to ValueOnDevice only; the file value, the dirty flag
    // and the undo list stay as they were, but the change event is still raised.
    doc->SetLoadingFromDevice(TSigLoadAction::laComparingFromDevice);
    doc->LoopCount->SetValue("5");
    EXPECT_EQ(doc->LoopCount->Value(), "0");
    EXPECT_EQ(doc->LoopCount->ValueOnDevice(), "5");
    EXPECT_FALSE(doc->IsDirty());
    EXPECT_TRUE(rec.undo.empty());
    EXPECT_EQ(rec.changes.size(), 1u);
    EXPECT_FALSE(doc->LoopCount->MatchesDataOnDevice());

    doc->LoopCount->SetEnabled(false);
    EXPECT_FALSE(doc->LoopCount->MatchesDataOnDevice()) << "a disabled integer still takes part";
    // Still comparing, so "TRUE" becomes the device value of a leaf whose file value is "FALSE";
    // disabled, it counts as matching, but after SetValueOnDeviceChecked(vod_TRUE) the same
    // disabled leaf no longer matches.
    doc->DateEnabled->SetValue("TRUE");
    doc->DateEnabled->SetEnabled(false);
    EXPECT_TRUE(doc->DateEnabled->MatchesDataOnDevice()) << "a disabled leaf does not take part";
    doc->DateEnabled->SetValueOnDeviceChecked(TValueOnDeviceChecked::vod_TRUE);
    EXPECT_FALSE(doc->DateEnabled->MatchesDataOnDevice());
}

TEST_F(ValuePath, PropertyNotSavedWithFileNeverDirties)
{
    // With SaveWithFile off, a change dirties neither the leaf nor the root, and Save writes no
    // line for the property.
    doc->LoopCount->SetSaveWithFile(false);
    doc->LoopCount->SetValue("7");
    EXPECT_FALSE(doc->LoopCount->IsDirty());
    EXPECT_FALSE(doc->IsDirty());
    TSigLines lines;
    doc->Save(lines, false, 0);
    for (const auto& l : lines)
        EXPECT_EQ(l.find("Loop Count"), std::string::npos);
}

TEST_F(ValuePath, ChangesWhileLoadingOrConstructingAreNotRecorded)
{
    // While the file loads, the change event is still raised, but neither an undo nor a prepare
    // record is made.
    doc->SetLoadingFromFile(true);
    doc->LoopCount->SetValue("3");
    doc->SetLoadingFromFile(false);
    EXPECT_TRUE(rec.undo.empty());
    EXPECT_TRUE(rec.prepare.empty());
    EXPECT_EQ(rec.changes.size(), 1u);
}

TEST_F(ValuePath, VisibilityNeedsAnOwnerOrAHandler)
{
    // Without an OnGetVisible handler the root is hidden, and so is every leaf under it, whatever
    // its own flag says.
    EXPECT_FALSE(doc->Visible());
    doc->LoopCount->SetVisible(true);
    EXPECT_FALSE(doc->LoopCount->Visible()) << "the root without handler hides everything";
    doc->SetOnGetVisible([](const TSigBaseProperty*) { return true; });
    EXPECT_TRUE(doc->LoopCount->Visible());
}

TEST_F(ValuePath, IsMeMatchesNameClassTypeAndIndex)
{
    // Names compare without regard to case, and a leading class type is optional but must be the
    // right one; the index must match: empty for the array, "0" for its item.
    EXPECT_TRUE(doc->ZoneList->IsMe("zone list", ""));
    EXPECT_TRUE(doc->ZoneList->IsMe("Array Zone List", ""));
    EXPECT_FALSE(doc->ZoneList->IsMe("Object Zone List", ""));
    EXPECT_FALSE(doc->ZoneList->IsMe("Zone List", "0"));
    doc->ZoneList->SetMax(0);
    EXPECT_TRUE(doc->ZoneList->Zone(0)->IsMe("Object Item", "0"));
    EXPECT_FALSE(doc->ZoneList->Zone(0)->IsMe("Item", ""));
}

TEST(TypedLeaves, BooleanReadsOnlyExactTrue)
{
    auto doc = NewRoot<TTestDocument>();
    EXPECT_EQ(doc->DateEnabled->Value(), "FALSE");
    // Only the exact upper-case "TRUE" reads as true; the lower-case text is stored but reads as
    // false.
    doc->DateEnabled->SetValue("true");
    EXPECT_FALSE(doc->DateEnabled->ValueAsBool());
    doc->DateEnabled->SetValueAsBool(true);
    EXPECT_EQ(doc->DateEnabled->Value(), "TRUE");
}

TEST(TypedLeaves, IntegerConversionsAndComment)
{
    auto doc = NewRoot<TTestDocument>();
    TSigIntegerProperty* n = doc->LoopCount;
    EXPECT_EQ(n->Value(), "0");
    n->SetValue("");
    EXPECT_EQ(n->ValueAsInt(), 0);
    // A leading "$" marks hexadecimal, so "$1F" gives 1 * 16 + 15 = 31.
    n->SetValue("$1F");
    EXPECT_EQ(n->ValueAsInt(), 31);
    EXPECT_EQ(n->Comment(), "31") << "a display text that differs is written as the comment";
    n->SetValue("12");
    EXPECT_EQ(n->Comment(), "");
    // A text that is no number is stored as it is and fails only when read as an integer.
    n->SetValue("x1");
    EXPECT_THROW(n->ValueAsInt(), EConvertError);
    EXPECT_EQ(n->Comment(), "") << "a text that is no number still saves";
    n->SetMaxVal(10);
    n->SetValueAsInt(99);
    EXPECT_EQ(n->ValueAsInt(), 99) << "limits bound an editor only";
}

TEST(TypedLeaves, EnumerationTextsAndErrors)
{
    auto doc = NewRoot<TTestDocument>();
    TSigEnum<TTestLoop>* e = doc->SystemType;
    EXPECT_EQ(e->Value(), "stApolloLoop");
    EXPECT_EQ(e->MinVal(), 0);
    EXPECT_EQ(e->MaxVal(), 2);
    e->SetValueAsEnum(TTestLoop::stHochikiLoop);
    EXPECT_EQ(e->Value(), "stHochikiLoop");
    // Enumeration names match without regard to case, and an unknown name is stored but reads as
    // -1.
    e->SetValue("STAPOLLOLOOP");
    EXPECT_EQ(e->ValueAsEnum(), TTestLoop::stApolloLoop);
    e->SetValue("nonsense");
    EXPECT_EQ(e->ValueAsInt(), -1);

    EXPECT_EQ(e->IntToValueText(0), "stApolloLoop") << "no underscore: shown unchanged";
    // Value 2 shows as "Two Words", and ValueTextToInt matches that text without regard to case;
    // numbers outside 0 to 2 come back as their digits.
    EXPECT_EQ(e->IntToValueText(2), "Two Words");
    EXPECT_EQ(e->IntToValueText(-3), "-3");
    EXPECT_EQ(e->IntToValueText(9), "9");
    EXPECT_EQ(e->ValueTextToInt("two words"), 2);
    try {
        // An unknown display text throws "Illegal Value", while writing 3, one above MaxVal,
        // throws "Illegal value - 3".
        e->ValueTextToInt("three");
        FAIL();
    } catch (const EConvertError& x) {
        EXPECT_STREQ(x.what(), "Illegal Value");
    }
    try {
        e->SetValueAsInt(3);
        FAIL();
    } catch (const EConvertError& x) {
        EXPECT_STREQ(x.what(), "Illegal value - 3");
    }

    // With value 1 hidden, the list shows values 0 and 2 as items 0 and 1; item 2 does not exist,
    // so the lookup throws with the property's name in the text.
    e->SetVisible(1, false);
    EXPECT_EQ(e->MapValueToItem(1), 0) << "a hidden value maps to the nearest visible value below";
    EXPECT_EQ(e->MapValueToItem(2), 1);
    EXPECT_EQ(e->MapValueToItem(-1), -1);
    EXPECT_EQ(e->MapItemToValue(1), 2);
    try {
        e->MapItemToValue(2);
        FAIL();
    } catch (const ESigError& x) {
        EXPECT_STREQ(x.what(), "Index out of bounds for System Type");
    }
    EXPECT_EQ(e->AssignItemList(), (std::vector<std::string>{"stApolloLoop", "Two Words"}));

    // Once the range is just 0 to 0, a write of 2 is dropped without an exception.
    e->SetValueAsInt(0);
    e->SetMaxVal(0);
    e->SetValueAsInt(2);
    EXPECT_EQ(e->ValueAsInt(), 0) << "a single-valued range ignores writes";
}

TEST(TypedLeaves, DateAndTimeUseFixedForms)
{
    // The injected clock gives the new property its default and is removed right after, so no
    // other test sees it.
    SigSetToday([] { return TSigDate{std::chrono::year(2026), std::chrono::month(3), std::chrono::day(4)}; });
    auto doc = NewRoot<TTestDocument>();
    auto* d = NewProperty<TSigDateTimeProperty>("Maintenance Date", doc.get());
    SigSetToday(nullptr);
    // The default is written day first, each part in two digits, with a four-digit year.
    EXPECT_EQ(d->Value(), "04/03/2026");
    // A two-digit year and a trailing time are accepted, and the first number is read as the day.
    d->SetValue("1/2/26 10:30");
    EXPECT_EQ(d->ValueAsDate(), (TSigDate{std::chrono::year(2026), std::chrono::month(2), std::chrono::day(1)}));
    // 7 h 5 min 9 s, 25509 seconds, is written as "07:05:09" and read back as the same count.
    d->SetValueAsTime(std::chrono::seconds(7 * 3600 + 5 * 60 + 9));
    EXPECT_EQ(d->Value(), "07:05:09");
    EXPECT_EQ(d->ValueAsTime().count(), 7 * 3600 + 5 * 60 + 9);
    // An impossible day, dashes, an empty text, a bare time and trailing characters all fail as
    // dates.
    for (const char* bad : {"31/02/2026", "12-01-2026", "", "24:00", "1/1/2026x"}) {
        d->SetValue(bad);
        EXPECT_THROW(d->ValueAsDate(), EConvertError) << bad;
    }
    d->SetValue("25:00:00");
    EXPECT_THROW(d->ValueAsTime(), EConvertError);
}

TEST(TypedLeaves, MemoLinesAndTexts)
{
    auto doc = NewRoot<TTestDocument>();
    auto* memo = NewProperty<TMemoProperty>("Comments", doc.get());
    std::vector<std::string> out;
    memo->AddTo(out);
    EXPECT_TRUE(out.empty()) << "an empty memo adds nothing, not even the empty line";
    // CRLF and bare LF both end a line, and blanks inside a line are kept.
    memo->SetText("one\r\n  two \nthree");
    EXPECT_EQ(memo->Lines(), (std::vector<std::string>{"one", "  two ", "three"}));
    EXPECT_EQ(memo->Text(), "one\r\n  two \r\nthree\r\n");
    // AddTo trims each line, indents it by two blanks and closes with one empty line.
    memo->AddTo(out);
    EXPECT_EQ(out, (std::vector<std::string>{"  one", "  two", "  three", ""}));
}

} // namespace
