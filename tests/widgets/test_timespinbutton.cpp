/*
 * Checks the duration text conversions and the time spin control. EncodeText turns seconds into
 * text in each format, and DecodeText reads colon fields back into seconds. The control is set up
 * as a zone delay without infinity and as a phased delay with one. Steps wrap at the bounds or
 * pass through the infinity value. Typed text is taken only on Enter or on leaving the control. A
 * refusal reports through the widget error handler and restores the held value, and an error box
 * taking the focus causes no second report.
 */
#include "framework/sigerror.h"
#include "widgets/timespinbutton.h"
#include "widgets/widgettesting.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>

#include <memory>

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
    // A format grows fields the value needs. 3600 in tsbMM_SS gives "1:00:00", and 90 in tsbS
    // gives "1:30". 360000 seconds is 100 hours, so the hour field widens to three digits.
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
    // Fields are read from the right as seconds, minutes and hours, and need no leading zeros.
    // "1:2:3" is 3600 + 120 + 3 = 3723. Surrounding spaces are trimmed, and empty text reads as 0.
    EXPECT_EQ(DecodeText("10:00"), 600);
    EXPECT_EQ(DecodeText("5"), 5);
    EXPECT_EQ(DecodeText("1:30"), 90);
    EXPECT_EQ(DecodeText(" 1:00:00 "), 3600);
    EXPECT_EQ(DecodeText("1:2:3"), 3723);
    EXPECT_EQ(DecodeText(""), 0);
    // Letters, a decimal point and a sign are all refused with the same "Illegal Value" text.
    for (const char* bad : {"ab", "1.5", "-1", "1:x"}) {
        try {
            DecodeText(bad);
            ADD_FAILURE() << bad;
        } catch (const ESigError& e) {
            EXPECT_STREQ(e.what(), "Illegal Value") << bad;
        }
    }
    // Too many digits in a field, or too many hours, also throw; only the type is checked here.
    EXPECT_THROW(DecodeText("99999999999"), ESigError);
    EXPECT_THROW(DecodeText("999999:00:00"), ESigError);
}

// A control set up as one of the tool's uses.
struct TUse {
    const char* Min;
    const char* Max;
    int Increment;
    // The value the control reports when it holds infinity; it is shown as "--".
    int Infinity;
    bool InfinityAllowed;
};
// 0 to 600 seconds in 30-second steps with no infinity. The phased delay runs 30 to 600 seconds,
// and 65535 stands for infinity.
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

// The text the user sees in the control's inner line edit.
QString Shown(TTimeSpinButton& pControl)
{
    return pControl.findChild<QLineEdit*>()->text();
}

TEST(TimeSpinButton, StepsWrapWithoutInfinityAndReachInfinityWhereAllowed)
{
    TTimeSpinButton zone;
    Configure(zone, kZoneDelay, 600);
    // At the maximum of 600, a step up wraps to 0, and a step down from 0 wraps back to 600.
    zone.stepBy(1);
    EXPECT_EQ(zone.Value(), 0);
    EXPECT_EQ(Shown(zone), "00:00");
    zone.stepBy(-1);
    EXPECT_EQ(zone.Value(), 600);
    EXPECT_EQ(Shown(zone), "10:00");

    TTimeSpinButton phased;
    Configure(phased, kPhasedDelay, 30);
    // With infinity allowed, it sits between the maximum and the minimum. A step down from 30
    // reaches infinity, and a step up from infinity returns to 30.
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
    // Setting 65535 counts as one change, while setting the same value again fires nothing. 90
    // seconds then reads as 1 minute and 30 seconds.
    control.SetValue(65535); // the same value: nothing happens
    EXPECT_EQ(changes, 1);
    control.SetValue(90);
    EXPECT_EQ(Shown(control), "01:30");
    EXPECT_EQ(control.Minutes(), 1);
    EXPECT_EQ(control.Seconds(), 30);
    EXPECT_EQ(changes, 2);
}

TEST(TimeSpinButton, EnterChecksTheTypedTextAndShowsTheValueHeldAfterARefusal)
{
    testing::TRecordedWidgetErrors errors;
    TTimeSpinButton control;
    control.setAccessibleName("Zone 3 outputs delay");
    Configure(control, kZoneDelay, 120);
    std::vector<int> stored;
    control.SetOnChange([&] { stored.push_back(control.Value()); });
    QLineEdit* edit = control.findChild<QLineEdit*>();

    struct TCase {
        const char* Typed;
        const char* Message;
    };
    // Each case is refused against 0 to 600 in steps of 30. "1:2:3" is 3723 seconds, "1:15" is 75
    // seconds and off the step, and "--" is refused because infinity is not allowed. Unreadable
    // text gets "Illegal Value" and is quoted.
    for (const TCase& c : {
             TCase{"99:99", "Range Error - Zone 3 outputs delay: 99:99, allowed 00:00 to 10:00 in steps of 00:30"},
             TCase{"1:2:3", "Range Error - Zone 3 outputs delay: 1:2:3, allowed 00:00 to 10:00 in steps of 00:30"},
             TCase{"1:15", "Range Error - Zone 3 outputs delay: 1:15, allowed 00:00 to 10:00 in steps of 00:30"},
             TCase{"--", "Range Error - Zone 3 outputs delay: --, allowed 00:00 to 10:00 in steps of 00:30"},
             TCase{"ab", "Illegal Value - Zone 3 outputs delay: \"ab\", allowed 00:00 to 10:00 in steps of 00:30"},
         }) {
        errors.Messages.clear();
        edit->selectAll();
        QTest::keyClicks(edit, c.Typed); // as typed: nothing is taken, nothing is said
        // Typing filters letters, so "ab" never reaches the edit as typed and is left out of the
        // silence check. setText then places every text exactly as written.
        if (std::string(c.Typed) != "ab") {
            EXPECT_TRUE(errors.Messages.empty()) << c.Typed;
        }
        edit->setText(c.Typed);
        QTest::keyClick(&control, Qt::Key_Return);
        EXPECT_EQ(errors.Messages, std::vector<std::string>{c.Message});
        EXPECT_EQ(control.Value(), 120) << c.Typed;
        // The held 120 seconds is shown again as "02:00" after each refusal.
        EXPECT_EQ(edit->text(), "02:00") << c.Typed; // the value its owner holds
    }
    EXPECT_TRUE(stored.empty());

    errors.Messages.clear();
    // "7:30" is 450 seconds. It is held only after Enter and is then shown as "07:30".
    edit->setText("7:30");
    EXPECT_EQ(control.Value(), 120); // not taken while typed
    QTest::keyClick(&control, Qt::Key_Return);
    EXPECT_TRUE(errors.Messages.empty());
    EXPECT_EQ(edit->text(), "07:30");
    EXPECT_EQ(stored, std::vector<int>{450});
    QTest::keyClick(&control, Qt::Key_Return); // nothing new: nothing stored
    EXPECT_EQ(stored, std::vector<int>{450});
}

// The error box of a refusal takes the focus: that is no leaving of the control, so the box is shown
// once.
TEST(TimeSpinButton, EnterOnABadTimeShowsOneErrorBox)
{
    auto* control = new TTimeSpinButton;
    const std::unique_ptr<QWidget> owner(control);
    Configure(*control, kZoneDelay, 60);
    std::vector<std::string> messages;
    // Mimics a modal box: the focus leaves for another window, which the control must not treat as
    // leaving.
    const TWidgetErrorHandler previous = SetWidgetErrorHandler([&](QWidget*, const std::string& m) {
        messages.push_back(m);
        // As the box does: the focus leaves for another window.
        QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(control, &out);
    });
    control->findChild<QLineEdit*>()->setText("99:99");
    QTest::keyClick(control, Qt::Key_Return);
    EXPECT_EQ(messages.size(), 1u);
    // Leaving for another control checks the text once more: it is the value held by now.
    QFocusEvent tab(QEvent::FocusOut, Qt::TabFocusReason);
    // By now the text was restored to the held 60 seconds, so the second check finds nothing to
    // report.
    QApplication::sendEvent(control, &tab);
    EXPECT_EQ(messages.size(), 1u);
    // Puts back the earlier handler so later tests see it.
    SetWidgetErrorHandler(previous);
}

TEST(TimeSpinButton, TypingKeepsOnlyDurationCharacters)
{
    TTimeSpinButton control;
    Configure(control, kZoneDelay, 0);
    QLineEdit* edit = control.findChild<QLineEdit*>();
    edit->selectAll();
    // The letters are dropped, leaving "2:30", which Enter takes as 150 seconds.
    QTest::keyClicks(&control, "2x:y3z0");
    EXPECT_EQ(edit->text(), "2:30");
    QTest::keyClick(&control, Qt::Key_Return);
    EXPECT_EQ(control.Value(), 150);
}

TEST(TimeSpinButton, InfinityTextIsTakenWhereAllowed)
{
    TTimeSpinButton control;
    Configure(control, kPhasedDelay, 90);
    // Setting "--" alone holds nothing. Enter takes it, since this use allows infinity.
    control.findChild<QLineEdit*>()->setText("--");
    EXPECT_FALSE(control.IsInfinity());
    QTest::keyClick(&control, Qt::Key_Return);
    EXPECT_TRUE(control.IsInfinity());
    EXPECT_EQ(control.Value(), 65535);
}

} // namespace
} // namespace krn
