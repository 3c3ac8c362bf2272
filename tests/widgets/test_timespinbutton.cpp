#include "framework/sigerror.h"
#include "widgets/timespinbutton.h"
#include "widgets/widgettesting.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace krn {
namespace {

using F = tTimeSpinButtonFormat;

struct TEncodeCase {
    F Format;
    int Value;
    const char* Text;
};

TEST(TimeText, EncodesEachRangeInEachFormat)
{
    const TEncodeCase cases[] = {
        {F::tsbMM_SS, 600, "10:00"},
        {F::tsbMM_SS, 45, "00:45"},
        {F::tsbMM_SS, 3600, "1:00:00"},
        {F::tsbMM_SS, 360000, "100:00:00"},
        {F::tsbS, 5, "5"},
        {F::tsbSS, 5, "05"},
        {F::tsbM_SS, 5, "0:05"},
        {F::tsbH_MM_SS, 5, "0:00:05"},
        {F::tsbHH_MM_SS, 5, "00:00:05"},
        {F::tsbS, 90, "1:30"},
        {F::tsbH_MM_SS, 90, "0:01:30"},
        {F::tsbHH_MM_SS, 90, "00:01:30"},
        {F::tsbHH_MM_SS, 3723, "01:02:03"},
        {F::tsbHH_MM_SS, 360000, "100:00:00"},
    };
    for (const TEncodeCase& c : cases)
        EXPECT_EQ(EncodeText(c.Format, c.Value), c.Text) << c.Value;
}

TEST(TimeText, DecodesFieldsAndRefusesOtherCharacters)
{
    EXPECT_EQ(DecodeText("10:00"), 600);
    EXPECT_EQ(DecodeText("5"), 5);
    EXPECT_EQ(DecodeText("1:30"), 90);
    EXPECT_EQ(DecodeText(" 1:00:00 "), 3600);
    EXPECT_EQ(DecodeText("1:2:3"), 3723);
    EXPECT_EQ(DecodeText(""), 0);
    for (const char* bad : {"ab", "1.5", "-1", "1:x"}) {
        try {
            DecodeText(bad);
            ADD_FAILURE() << bad;
        } catch (const ESigError& e) {
            EXPECT_STREQ(e.what(), "Illegal Value") << bad;
        }
    }
    EXPECT_THROW(DecodeText("99999999999"), ESigError);
    EXPECT_THROW(DecodeText("999999:00:00"), ESigError);
}

// A control set up as one of the tool's uses.
struct TUse {
    const char* Min;
    const char* Max;
    int Increment;
    int Infinity;
    bool InfinityAllowed;
};
constexpr TUse kZoneDelay{"00:00", "10:00", 30, -1, false};
constexpr TUse kPhasedDelay{"00:30", "10:00", 30, 65535, true};

void Configure(TTimeSpinButton& pControl, const TUse& pUse, int pValue)
{
    pControl.SetMinValue(pUse.Min);
    pControl.SetMaxValue(pUse.Max);
    pControl.SetIncrement(pUse.Increment);
    pControl.SetInfinity(pUse.Infinity);
    pControl.SetIsInfinityAllowed(pUse.InfinityAllowed);
    pControl.SetValue(pValue);
}

QString Shown(TTimeSpinButton& pControl)
{
    return pControl.findChild<QLineEdit*>()->text();
}

TEST(TimeSpinButton, StepsWrapWithoutInfinityAndReachInfinityWhereAllowed)
{
    TTimeSpinButton zone;
    Configure(zone, kZoneDelay, 600);
    zone.stepBy(1);
    EXPECT_EQ(zone.Value(), 0);
    EXPECT_EQ(Shown(zone), "00:00");
    zone.stepBy(-1);
    EXPECT_EQ(zone.Value(), 600);
    EXPECT_EQ(Shown(zone), "10:00");

    TTimeSpinButton phased;
    Configure(phased, kPhasedDelay, 30);
    phased.stepBy(-1);
    EXPECT_TRUE(phased.IsInfinity());
    EXPECT_EQ(phased.Value(), 65535);
    EXPECT_EQ(Shown(phased), "--");
    phased.stepBy(1);
    EXPECT_EQ(phased.Value(), 30);
    phased.SetValue(600);
    phased.stepBy(1);
    EXPECT_EQ(phased.Value(), 65535);
    phased.stepBy(-1);
    EXPECT_EQ(phased.Value(), 600);
}

TEST(TimeSpinButton, SettingTheInfinityValueShowsInfinityAndChangesAreReported)
{
    TTimeSpinButton control;
    Configure(control, kPhasedDelay, 300);
    int changes = 0;
    control.SetOnChange([&] { ++changes; });
    control.SetValue(65535);
    EXPECT_TRUE(control.IsInfinity());
    EXPECT_EQ(Shown(control), "--");
    EXPECT_EQ(changes, 1);
    control.SetValue(65535); // the same value: nothing happens
    EXPECT_EQ(changes, 1);
    control.SetValue(90);
    EXPECT_EQ(Shown(control), "01:30");
    EXPECT_EQ(control.Minutes(), 1);
    EXPECT_EQ(control.Seconds(), 30);
    EXPECT_EQ(changes, 2);
}

TEST(TimeSpinButton, EnterChecksTheTypedTextAndKeepsTheValueOnAnError)
{
    testing::TRecordedWidgetErrors errors;
    TTimeSpinButton control;
    Configure(control, kZoneDelay, 120);
    QLineEdit* edit = control.findChild<QLineEdit*>();

    edit->setText("1:2:3"); // 3723 seconds, above "10:00"
    QTest::keyClick(&control, Qt::Key_Return);
    ASSERT_EQ(errors.Messages, std::vector<std::string>{"Range Error "});
    EXPECT_EQ(control.Value(), 120);
    EXPECT_EQ(edit->text(), "1:2:3");

    errors.Messages.clear();
    edit->setText("ab"); // as pasted: raises nothing until it is checked
    EXPECT_TRUE(errors.Messages.empty());
    QTest::keyClick(&control, Qt::Key_Return);
    EXPECT_EQ(errors.Messages, std::vector<std::string>{"Illegal Value"});
    EXPECT_EQ(control.Value(), 120);

    errors.Messages.clear();
    edit->setText("7:30");
    EXPECT_EQ(control.Value(), 450); // taken while typed
    QTest::keyClick(&control, Qt::Key_Return);
    EXPECT_TRUE(errors.Messages.empty());
    EXPECT_EQ(edit->text(), "07:30");
}

TEST(TimeSpinButton, TypingKeepsOnlyDurationCharacters)
{
    TTimeSpinButton control;
    Configure(control, kZoneDelay, 0);
    QLineEdit* edit = control.findChild<QLineEdit*>();
    edit->selectAll();
    QTest::keyClicks(&control, "2x:y3z0");
    EXPECT_EQ(edit->text(), "2:30");
    EXPECT_EQ(control.Value(), 150);
}

// Where infinity is not allowed, "--" is no value, and a duration above the bounds is not taken while
// it is typed: the owner would otherwise store -1, or a delay the panel refuses.
TEST(TimeSpinButton, TypedInfinityOrOutOfRangeTextNeverReachesTheOwner)
{
    testing::TRecordedWidgetErrors errors;
    TTimeSpinButton control;
    Configure(control, kZoneDelay, 90);
    std::vector<int> stored;
    control.SetOnChange([&] { stored.push_back(control.Value()); });
    QLineEdit* edit = control.findChild<QLineEdit*>();
    edit->setText("--");
    edit->setText("25:00");
    EXPECT_TRUE(stored.empty());
    EXPECT_EQ(control.Value(), 90);
    EXPECT_FALSE(control.IsInfinity());

    edit->setText("--");
    QTest::keyClick(&control, Qt::Key_Return);
    EXPECT_EQ(edit->text(), "01:30");
    EXPECT_TRUE(errors.Messages.empty());
}

TEST(TimeSpinButton, InfinityTextTypedWhereAllowedIsTaken)
{
    TTimeSpinButton control;
    Configure(control, kPhasedDelay, 90);
    control.findChild<QLineEdit*>()->setText("--");
    EXPECT_TRUE(control.IsInfinity());
    EXPECT_EQ(control.Value(), 65535);
}

} // namespace
} // namespace krn
