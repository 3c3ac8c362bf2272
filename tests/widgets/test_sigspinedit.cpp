/*
 * Checks the special-values table and the integer spin edit built on it. Names are matched trimmed
 * and without regard to case, and a malformed entry raises ESigError with a fixed message. The
 * edit takes either a name or an in-range integer from its inner line edit. Unreadable or
 * out-of-range text turns red and keeps the last value, and steps stop at the bounds.
 */
#include "framework/sigerror.h"
#include "widgets/sigspinedit.h"
#include "widgets/specialvalueslist.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace krn {
namespace {

// Builds a table only to run its constructor's checks. Returns the ESigError text, or an empty
// string when construction succeeds.
std::string ErrorOf(const std::vector<std::string>& pEntries)
{
    try {
        tSpecialValuesList list(pEntries);
    } catch (const ESigError& e) {
        return e.what();
    }
    return {};
}

TEST(SpecialValuesList, NamesMatchTrimmedWithoutCaseAndBadEntriesAreRefused)
{
    const tSpecialValuesList list({"Off=0", " Max = 99 "});
    EXPECT_TRUE(list.IsValid("off"));
    EXPECT_TRUE(list.IsValid(" MAX "));
    EXPECT_FALSE(list.IsValid("on"));
    EXPECT_EQ(list.ValueToInt("OFF"), 0);
    EXPECT_EQ(list.IntToValue(99), "Max");
    EXPECT_TRUE(list.IsValid(99));
    EXPECT_THROW(list.IntToValue(5), ESigError);
    EXPECT_THROW(list.ValueToInt("on"), ESigError);

    // An entry with no "=" is refused as a whole string. An entry whose value is no integer names
    // the trimmed value and then the untrimmed entry.
    EXPECT_EQ(ErrorOf({"Off"}), "Invalid String \"Off\" in Special values table");
    EXPECT_EQ(ErrorOf({"Off= x "}), "Invalid Value \"x\" in \"Off= x \" in Special values table");
    EXPECT_EQ(ErrorOf({"Off=0"}), "");
}

TEST(SigSpinEdit, SpecialNamesAreValidAndReadAsTheirValues)
{
    TSigSpinEdit edit;
    edit.SetMinValue(1);
    edit.SetMaxValue(10);
    edit.SetSpecialValues({"Off=0"});
    QLineEdit* text = edit.findChild<QLineEdit*>();
    edit.SetValue(0);
    EXPECT_EQ(text->text(), "Off");
    text->setText("off");
    EXPECT_TRUE(edit.IsValid());
    EXPECT_EQ(edit.Value(), 0);
    text->setText("7");
    EXPECT_EQ(edit.Value(), 7);
}

TEST(SigSpinEdit, InvalidTextIsRedAndKeepsTheLastValue)
{
    TSigSpinEdit edit;
    edit.SetMinValue(1);
    edit.SetMaxValue(8);
    edit.SetValue(3);
    int changes = 0;
    edit.SetOnChange([&] { ++changes; });
    QLineEdit* text = edit.findChild<QLineEdit*>();
    // Against bounds 1 to 8, "9" is above, "0" is below, and "" and "x" are unreadable. None of
    // these fires the change handler, which fires only once "8" is valid.
    for (const char* bad : {"9", "", "x", "0"}) {
        text->setText(bad);
        EXPECT_FALSE(edit.IsValid()) << bad;
        EXPECT_EQ(edit.Value(), 3) << bad;
        EXPECT_EQ(text->palette().color(QPalette::Text), QColor(Qt::red)) << bad;
    }
    EXPECT_EQ(changes, 0);
    text->setText("8");
    EXPECT_TRUE(edit.IsValid());
    EXPECT_EQ(changes, 1);
    EXPECT_NE(text->palette().color(QPalette::Text), QColor(Qt::red));

    TSigSpinEdit unbounded; // both bounds 0: any integer
    unbounded.findChild<QLineEdit*>()->setText("-12345");
    EXPECT_EQ(unbounded.Value(), -12345);
}

TEST(SigSpinEdit, StepsStayWithinTheBounds)
{
    TSigSpinEdit edit;
    edit.SetMinValue(1);
    edit.SetMaxValue(8);
    edit.SetValue(7);
    // From 7 the second step would reach 9, so it stops at 8. A step of -20 from 8 stops at 1
    // rather than wrapping.
    edit.stepBy(1);
    edit.stepBy(1);
    EXPECT_EQ(edit.Value(), 8);
    edit.stepBy(-20);
    EXPECT_EQ(edit.Value(), 1);
}

} // namespace
} // namespace krn
