// The time of day editor: a time is taken when it is checked, a text that is no time of day is refused
// with the field and the range, and the edit then shows the time it holds.
#include "widgets/timeofdayedit.h"
#include "widgets/widgettesting.h"

#include <QApplication>
#include <QFocusEvent>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>

namespace krn {
namespace {

TEST(TimeOfDayEdit, RefusesAHourAbove23OrAMinuteAbove59WhereItIsTyped)
{
    testing::TRecordedWidgetErrors errors;
    TTimeOfDayEdit edit;
    edit.setAccessibleName("Occupied (Day) begins at");
    edit.SetTime("06:15");
    std::vector<std::string> taken;
    edit.SetOnChange([&] { taken.push_back(edit.Time()); });

    for (const char* typed : {"77:88", "24:00", "12:60", "25:61"}) {
        errors.Messages.clear();
        edit.selectAll();
        QTest::keyClicks(&edit, QString::fromLatin1(typed).remove(u':'));
        EXPECT_EQ(edit.text().toStdString(), typed); // shown as typed until it is checked
        QTest::keyClick(&edit, Qt::Key_Return);
        EXPECT_EQ(errors.Messages, std::vector<std::string>{"Occupied (Day) begins at: " + std::string(typed) +
                                                            " is no time of day, allowed hours 00 to 23, minutes "
                                                            "00 to 59"});
        EXPECT_EQ(edit.text(), "06:15") << typed;
        EXPECT_EQ(edit.Time(), "06:15");
    }
    EXPECT_TRUE(taken.empty());

    errors.Messages.clear();
    edit.selectAll();
    QTest::keyClicks(&edit, "2359");
    QTest::keyClick(&edit, Qt::Key_Enter);
    EXPECT_TRUE(errors.Messages.empty());
    EXPECT_EQ(taken, std::vector<std::string>{"23:59"});
}

void Leave(QWidget* pEditor)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(pEditor, &out);
}

TEST(TimeOfDayEdit, LeavingChecksOnceAndAnotherWindowIsNoLeaving)
{
    auto* edit = new TTimeOfDayEdit;
    const std::unique_ptr<QWidget> owner(edit);
    edit->setAccessibleName("T1");
    edit->SetTime("00:00");
    std::vector<std::string> messages;
    const TWidgetErrorHandler previous = SetWidgetErrorHandler([&](QWidget*, const std::string& m) {
        messages.push_back(m);
        QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(edit, &out);
    });
    edit->setText("25:61");
    QTest::keyClick(edit, Qt::Key_Return);
    Leave(edit);
    EXPECT_EQ(messages.size(), 1u);

    edit->setText("13:05");
    Leave(edit); // leaving takes a good time
    EXPECT_EQ(edit->Time(), "13:05");
    SetWidgetErrorHandler(previous);
}

TEST(TimeOfDayEdit, ATimeFilledInIsShownAsItIsAndTakenTimesRaiseTheChange)
{
    TTimeOfDayEdit edit;
    int changes = 0;
    edit.SetOnChange([&] { ++changes; });
    edit.SetTime("77:88"); // the document's value, shown until it is changed
    EXPECT_EQ(edit.text(), "77:88");
    EXPECT_EQ(changes, 0);
    QTest::keyClick(&edit, Qt::Key_Return); // unchanged: nothing to check, nothing said
    EXPECT_EQ(edit.Time(), "77:88");
    edit.TakeTime("08:00");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(edit.text(), "08:00");
}

} // namespace
} // namespace krn
