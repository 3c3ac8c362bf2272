// The site page: its fields, the time steppers, the maintenance date, the access codes with the key
// switch, and the firmware and protocol gates.
#include "framework/sigdatetime.h"
#include "ui/pages/sitepage.h"
#include "ui/pages/sitepagerules.h"
#include "ui/uitesting.h"
#include "widgets/updown.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace krn {
namespace {

using testing::TWindowTest;

TEST(SitePageRules, TimeSteppersWrapAndKeepTheOtherHalf)
{
    // Each case steps the hours or the minutes of a time text by Delta.
    const struct {
        const char* Text;
        bool Hours;
        int Delta;
        const char* Expected;
    } cases[] = {
        {"23:45", true, 1, "00:45"},   {"07:00", false, -1, "07:59"}, {"00:10", true, -1, "23:10"},
        {"12:59", false, 1, "12:00"},  {"09:30", true, 1, "10:30"},   {"ab:30", true, 1, "01:30"},
        {"  :  ", false, -1, "  :59"}, {"5 :07", true, 1, "06:07"},   {"", true, 1, "01:"},
    };
    // 23:45 up an hour wraps to 00:45, and 07:00 down a minute wraps to 07:59 with its hour kept.
    // A half that is not a number counts as 0, so "ab" up an hour gives "01". "5 " reads as 5.
    // Stepping the minutes of "  :  " leaves its blank hour as it was, and an empty text stepped
    // an hour gives "01:" with no minutes.
    for (const auto& c : cases)
        EXPECT_EQ(StepTimeText(c.Text, c.Hours, c.Delta), c.Expected)
            << c.Text << (c.Hours ? " hours " : " minutes ") << c.Delta;
}

TEST(SitePageRules, AccessCodes)
{
    // Only the keypad digits 1 to 4 are accepted, along with backspace, carriage return and escape
    // (27).
    for (char32_t c : {U'1', U'2', U'3', U'4', U'\b', U'\r', char32_t(27)})
        EXPECT_TRUE(AccessCodeKeyAccepted(c)) << static_cast<int>(c);
    // Zero, 5 and above, letters, space and a non-ASCII letter are all refused.
    for (char32_t c : {U'0', U'5', U'9', U'a', U'y', U'z', U' ', U'~', U'\u00e9'})
        EXPECT_FALSE(AccessCodeKeyAccepted(c)) << static_cast<int>(c);
    EXPECT_EQ(CheckAccessCode("1234", "4321"), TAccessCodeCheck::acOK);
    EXPECT_EQ(CheckAccessCode("1234", "1234"), TAccessCodeCheck::acSameCode);
    EXPECT_EQ(CheckAccessCode("123", "4321"), TAccessCodeCheck::acTooShort);
    // Two empty codes are reported as the same rather than as too short, so sameness is decided
    // before length.
    EXPECT_EQ(CheckAccessCode("", ""), TAccessCodeCheck::acSameCode);
    // The second argument is the level being edited; the same-code message names the other level,
    // 2 naming 3 and 3 naming 2.
    EXPECT_EQ(AccessCodeMessage(TAccessCodeCheck::acSameCode, 2),
              "Warning. Cannot have the same code as Access Level 3");
    EXPECT_EQ(AccessCodeMessage(TAccessCodeCheck::acSameCode, 3),
              "Warning. Cannot have the same code as Access Level 2");
    EXPECT_EQ(AccessCodeMessage(TAccessCodeCheck::acTooShort, 2), "Error. Access Level 2 code must have 4 digits");
    EXPECT_EQ(AccessCodeMessage(TAccessCodeCheck::acTooShort, 3), "Error. Access Level 3 code must have 4 digits");
}

TEST(SitePageRules, MaintenanceDates)
{
    using namespace std::chrono;
    // The date is read day first, then month, then year.
    EXPECT_EQ(ReadMaintenanceDate("07/03/2031"), (TSigDate{year(2031), March, day(7)}));
    // Spaces padding a one-digit day or month are accepted.
    EXPECT_EQ(ReadMaintenanceDate("7 /3 /2031"), (TSigDate{year(2031), March, day(7)}));
    // A day past the month's end, month 13, a two-digit year, the empty mask, an empty text and a
    // trailing time are all refused.
    for (const char* invalid : {"31/02/2030", "__/__/____", "12/13/2030", "1/1/30", "", "07/03/2031 10:00"})
        EXPECT_FALSE(ReadMaintenanceDate(invalid)) << invalid;
    // Today's date is written day first, with two-digit day and month.
    EXPECT_EQ(PastDateMessage(TSigDate{year(2025), May, day(4)}),
              "Today's date is 04/05/2025. Please enter a date after this date.");
}

// The gates compare the firmware version with fixed texts in plain character order.
TEST(SitePageRules, FirmwareAndProtocolGates)
{
    // Each case gives the firmware and protocol and the gates expected; LED and ReCal may be
    // nullopt, meaning the gate gives no answer.
    const struct {
        TSystemType Protocol;
        const char* Version;
        bool BST, RealTime, Verification;
        std::optional<bool> LED, ReCal;
    } cases[] = {
        {TSystemType::stApolloLoop, "08A31", false, false, false, std::nullopt, std::nullopt},
        {TSystemType::stApolloLoop, "08A32", false, false, false, true, true},
        {TSystemType::stApolloLoop, "08A44", false, false, true, true, true},
        {TSystemType::stApolloLoop, "09A00", true, false, true, true, true},
        {TSystemType::stApolloLoop, "09A06", true, false, true, true, true},
        {TSystemType::stApolloLoop, "09A07", true, true, true, true, true},
        {TSystemType::stApolloLoop, "Not Available", true, true, true, true, true},
        {TSystemType::stHochikiLoop, "09A03", true, false, true, false, true},
        {TSystemType::stVANTLoop, "08A00", false, false, false, true, false},
        {TSystemType::stNittanLoop, "09A07", true, true, true, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        // A fresh document for each case, so no case inherits another's protocol or version.
        auto site = NewRoot<TSiteFile>();
        site->New();
        site->SetSystemType(c.Protocol);
        site->SetMainVersion(c.Version);
        const TSitePageGates gates = SitePageGates(*site);
        // Labels every failure below with the version and the protocol number.
        SCOPED_TRACE(std::string(c.Version) + " " + std::to_string(static_cast<int>(c.Protocol)));
        EXPECT_EQ(gates.BST_Adjustment, c.BST);
        EXPECT_EQ(gates.RealTime_Event_Output, c.RealTime);
        EXPECT_EQ(gates.AlarmVerification, c.Verification);
        EXPECT_EQ(gates.PollingLED, c.LED);
        EXPECT_EQ(gates.ReCal, c.ReCal);
    }
}

class SitePage : public TWindowTest {
protected:
    // Each test starts the window with the site page showing.
    void SetUp() override
    {
        Start();
        Form->SetActivePageIndex(kPageSiteConfig);
    }
    QLineEdit* Edit(const char* pName) { return Find<QLineEdit>(pName); }
    // Enter and Leave send focus events straight to the widget, running its focus handlers without
    // moving the application's focus.
    void Enter(QWidget* pWidget)
    {
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(pWidget, &in);
    }
    void Leave(QWidget* pWidget)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(pWidget, &out);
    }
};

TEST_F(SitePage, EveryFieldIsWrittenAtOnceWithinItsLimit)
{
    // Each field's edit name, its length limit, and the site getter that holds its text.
    const struct {
        const char* Name;
        int Limit;
        std::string (TSiteFile::*Get)() const;
    } fields[] = {
        {"txtClientName", 35, &TSiteFile::ClientName},
        {"txtClientAdd1", 35, &TSiteFile::ClientAddress1},
        {"txtClientAdd4", 35, &TSiteFile::ClientAddress4},
        {"txtClientAdd5", 11, &TSiteFile::ClientAddress5},
        {"txtPanelLocation", 35, &TSiteFile::PanelLocation},
        {"txtInstallName", 35, &TSiteFile::InstallerName},
        {"txtInstallAdd2", 35, &TSiteFile::InstallerAddress2},
        {"txtInstallAdd5", 11, &TSiteFile::InstallerAddress5},
        {"txtEngineer", 35, &TSiteFile::Engineer},
        {"txtServiceNo", 25, &TSiteFile::EngineerNo},
        {"txtQuiesString", 40, &TSiteFile::QuiescentString},
        {"txtMaintString", 40, &TSiteFile::MaintenanceString},
    };
    for (const auto& f : fields) {
        QLineEdit* edit = Edit(f.Name);
        EXPECT_EQ(edit->maxLength(), f.Limit) << f.Name;
        // The text is five characters longer than "Café " alone and holds a non-ASCII letter.
        const QString text = QStringLiteral("Caf\u00e9 ") + QString::fromLatin1(f.Name);
        edit->setText(text);
        // The document stores é as the single byte 0xE9, and the edit's limit cuts the name:
        // txtClientAdd5 with limit 11 keeps "Café " and "txtCli", 11 characters in all.
        EXPECT_EQ((Site().*f.Get)(), "Caf\xE9 " + std::string(f.Name).substr(0, static_cast<std::size_t>(f.Limit) - 5))
            << f.Name;
    }
    // Each setText wrote to the document straight away, so it is dirty without any further step.
    EXPECT_TRUE(Site().IsDirty());

    // The day and night boxes are the bits of their flags, Monday first.
    Find<QCheckBox>("DayCB1")->setChecked(true);
    Find<QCheckBox>("DayCB7")->setChecked(true);
    Find<QCheckBox>("NightCB3")->setChecked(true);
    // Monday is bit 0 and Sunday bit 6, so days 1 and 7 give 0b1000001 (65); night box 3 is bit 2,
    // giving 4.
    EXPECT_EQ(Site().Day_Enable_Flags(), 0b1000001);
    EXPECT_EQ(Site().Night_Enable_Flags(), 0b0000100);
    Find<QCheckBox>("DayCB1")->setChecked(false);
    EXPECT_EQ(Site().Day_Enable_Flags(), 0b1000000);

    Find<QCheckBox>("BST_AdjustSelect")->setChecked(false);
    Find<QCheckBox>("chkPolling_LED")->setChecked(false);
    Find<QCheckBox>("chkRealTime_Event_Output")->setChecked(true);
    EXPECT_FALSE(Site().BST_Adjustment());
    EXPECT_FALSE(Site().Discovery_Polling_LED());
    EXPECT_TRUE(Site().RealTime_Event_Output());

    // The clock's "Send To Panel?" is the site's CopyTime; the maintenance date's is cleared by every
    // full refresh.
    Find<QCheckBox>("UploadTimeSelect")->setChecked(false);
    EXPECT_FALSE(Site().CopyTime());
    Find<QCheckBox>("SendToPanel")->setChecked(true);
    EXPECT_TRUE(Form->SitePage()->SendMaintenanceDate());
    // A full refresh leaves both send boxes unchecked.
    Form->RefreshControls();
    EXPECT_FALSE(Find<QCheckBox>("SendToPanel")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>("UploadTimeSelect")->isChecked());
}

TEST_F(SitePage, TimeSteppersAcross2345And700)
{
    Site().SetNightEnd("23:45");
    Site().SetNightBegin("07:00");
    Form->SitePage()->RefreshPage();
    // The hour up on 23:45 wraps round to 00:45.
    Find<TUpDown>("UpDown3")->UpButton()->click();
    EXPECT_EQ(Edit("txtNight_End")->text(), "00:45");
    EXPECT_EQ(Site().NightEnd(), "00:45");
    // The minute down on 07:00 wraps to 59 and keeps the hour.
    Find<TUpDown>("UpDown2")->DownButton()->click();
    EXPECT_EQ(Edit("txtNight_Begin")->text(), "07:59");
    EXPECT_EQ(Site().NightBegin(), "07:59");
    Find<TUpDown>("updReCal")->DownButton()->click();
    EXPECT_EQ(Site().ReCalTime(), "03:00");

    // A typed time is stored when it is checked (Enter, leaving the edit).
    Edit("txtReCal")->selectAll();
    QTest::keyClicks(Edit("txtReCal"), "0530");
    // Typing alone is not yet stored; Return checks the time and stores it.
    EXPECT_EQ(Site().ReCalTime(), "03:00");
    QTest::keyClick(Edit("txtReCal"), Qt::Key_Return);
    EXPECT_EQ(Site().ReCalTime(), "05:30");
    EXPECT_TRUE(Dialogs.Messages.empty());
}

// An hour above 23 or a minute above 59 is refused where it is typed, naming the field and the range;
// the edit then shows the time the document holds, which keeps it.
TEST_F(SitePage, ATimeOfDayBeyondTheClockIsRefusedWhereItIsTyped)
{
    Site().SetNightEnd("06:15");
    Form->SitePage()->RefreshPage();
    // The hours 77 and 24 are out of range and so is the minute 88; each typed time is refused the
    // same way.
    for (const char* typed : {"7788", "2400", "2430"}) {
        Dialogs.Messages.clear();
        Edit("txtNight_End")->selectAll();
        QTest::keyClicks(Edit("txtNight_End"), typed);
        QTest::keyClick(Edit("txtNight_End"), Qt::Key_Return);
        // The typed digits are shown with a colon: "7788" is named as "77:88".
        const std::string shown = std::string(typed, 2) + ":" + std::string(typed + 2, 2);
        EXPECT_EQ(Dialogs.MessageTexts(), std::vector<std::string>{"Occupied (Day) begins at: " + shown +
                                                                   " is no time of day, allowed hours 00 to 23, "
                                                                   "minutes 00 to 59"});
        // The edit falls back to the document's time, which is unchanged.
        EXPECT_EQ(Edit("txtNight_End")->text(), "06:15");
        EXPECT_EQ(Site().NightEnd(), "06:15");
    }
    // A document that holds such a time shows it, marked, and keeps it until it is changed.
    Site().SetReCalTime("25:00");
    Form->SitePage()->RefreshPage();
    EXPECT_EQ(Edit("txtReCal")->text(), "25:00");
    EXPECT_EQ(Edit("txtReCal")->palette().color(QPalette::Text), QColor(Qt::red));
    EXPECT_NE(Edit("txtReCal")->toolTip().indexOf("Recalibrate at: 25:00 is no time of day"), -1);
    // A step from 25:00 wraps the hour: 26 mod 24 is 2, giving 02:00, which is a time of day again
    // and shown in black.
    Find<TUpDown>("updReCal")->UpButton()->click();
    EXPECT_EQ(Site().ReCalTime(), "02:00");
    EXPECT_EQ(Edit("txtReCal")->palette().color(QPalette::Text), QColor(Qt::black));
}

TEST_F(SitePage, AccessCodesTakeOnlyTheKeypadDigitsAndMustDifferWithFourDigits)
{
    QLineEdit* level2 = Edit("txtLvl2");
    QLineEdit* level3 = Edit("txtLvl3");
    // A new document's level 2 code.
    EXPECT_EQ(level2->text(), "4132");
    level2->clear();
    // Only the accepted keys are kept, so "5a3z4" leaves "34", stored at once.
    QTest::keyClicks(level2, "5a3z4");
    EXPECT_EQ(level2->text(), "34");
    EXPECT_EQ(Site().AL2Code(), "34");

    // Entering a code edit refuses printing and transfers until an acceptable code is left behind.
    Enter(level2);
    EXPECT_FALSE(Form->CodeOK());
    EXPECT_FALSE(Form->Transfers().CodeOK());
    // Leaving with a two-digit code is an error, and CodeOK stays false.
    Leave(level2);
    EXPECT_EQ(Dialogs.Messages.back().Text, "Error. Access Level 2 code must have 4 digits");
    EXPECT_EQ(Dialogs.Messages.back().Kind, TMessageKind::mkError);
    EXPECT_FALSE(Form->CodeOK());

    // The code now reads "3412", the same as the level 3 code typed next.
    QTest::keyClicks(level2, "12");
    Enter(level3);
    level3->setText("3412");
    Leave(level3);
    EXPECT_EQ(Dialogs.Messages.back().Text, "Warning. Cannot have the same code as Access Level 2");
    EXPECT_FALSE(Form->CodeOK());
    // A different four-digit code restores CodeOK in both places.
    level3->setText("3411");
    Leave(level3);
    EXPECT_TRUE(Form->CodeOK());
    EXPECT_TRUE(Form->Transfers().CodeOK());
    EXPECT_EQ(Site().AL3Code(), "3411");
    // Two messages in all, the error and the warning.
    EXPECT_EQ(Dialogs.Messages.size(), 2u);
}

TEST_F(SitePage, KeySwitchCodeLoadedFromADocumentHidesLevelTwo)
{
    // The document is written, and its root released at the end of the block, before the window
    // opens it.
    const std::string file = PathOf("keyswitch.krn");
    {
        auto site = NewRoot<TSiteFile>();
        site->New();
        site->SetAL2Code("6284");
        ASSERT_TRUE(site->SaveAs(file));
    }
    ASSERT_TRUE(Form->OpenFile(file));
    Form->SetActivePageIndex(kPageSiteConfig);
    QApplication::processEvents();
    // The labels are gathered once; their texts are read again later, so the same label changes
    // its caption.
    const auto caption = Edit("txtLvl2")->parentWidget()->findChildren<QLabel*>();
    EXPECT_TRUE(Edit("txtLvl2")->isHidden());
    EXPECT_TRUE(Find<QCheckBox>("Keyswitch")->isChecked());
    EXPECT_TRUE(
        std::any_of(caption.begin(), caption.end(), [](QLabel* l) { return l->text() == "KeySwitch Operated"; }));
    EXPECT_EQ(Site().AL2Code(), "6284");
    // Loading the key switch code does not mark the document dirty.
    EXPECT_FALSE(Site().IsDirty());

    // Any other code shows the edit again.
    Form->SitePage()->SetAccessLevel2Text("1234");
    EXPECT_FALSE(Edit("txtLvl2")->isHidden());
    EXPECT_FALSE(Find<QCheckBox>("Keyswitch")->isChecked());
    EXPECT_TRUE(
        std::any_of(caption.begin(), caption.end(), [](QLabel* l) { return l->text() == "Access Level 2 Code"; }));

    // The key switch code is a setting.
    Store.Values[kKeySwitchSetting] = "1234";
    Form->SitePage()->RefreshPage();
    EXPECT_TRUE(Edit("txtLvl2")->isHidden());
}

// The date is a tab stop. Passing through it asks nothing; a date typed is checked when the edit is
// left or on Enter, once; Escape takes the typing back.
TEST_F(SitePage, MaintenanceDateIsReachedByTabAndATypedDateIsChecked)
{
    using namespace std::chrono;
    // Fixes today at 15 June 2030 for the date checks; the fix is undone at the end.
    SigSetToday([] { return TSigDate{year(2030), June, day(15)}; });
    QLineEdit* maintenance = Edit("txtMaintString");
    QLineEdit* date = Edit("txtMaintDate");
    // The date shown for a new document.
    EXPECT_EQ(date->text(), "01/01/2099");
    // The window must be active for focus and Tab to move as in use.
    ASSERT_TRUE(Activate());
    maintenance->setFocus(Qt::TabFocusReason);
    QTest::keyClick(maintenance, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), date);
    QTest::keyClick(date, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), date);
    EXPECT_TRUE(Dialogs.Messages.empty());

    // Comes back into the date with Backtab from the widget after it and types digits; the edit's
    // mask adds the slashes.
    auto type = [&](const char* pDigits) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        ASSERT_EQ(QApplication::focusWidget(), date);
        QTest::keyClicks(date, pDigits);
    };
    // Focus changes made by the check are processed before the focus is read.
    auto focusSettled = [] {
        QApplication::processEvents();
        return QApplication::focusWidget();
    };
    type("31022031");
    EXPECT_EQ(date->text(), "31/02/2031");
    QTest::keyClick(date, Qt::Key_Tab);
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Dialogs.Messages[0].Text, "The date that you entered is invalid. Please check and re-enter the date.");
    // An invalid date leaves the document's date as it was, and focus goes back to the date.
    EXPECT_EQ(Site().MaintenanceDate(), (TSigDate{year(2099), January, day(1)}));
    EXPECT_EQ(focusSettled(), date);
    // Escape puts back the document's date, and leaving then asks nothing.
    QTest::keyClick(date, Qt::Key_Escape);
    EXPECT_EQ(date->text(), "01/01/2099");
    QTest::keyClick(date, Qt::Key_Tab);
    EXPECT_NE(focusSettled(), date);
    EXPECT_EQ(Dialogs.Messages.size(), 1u);

    // 14 June is a day before the fixed today, so a warning is given.
    type("14062030");
    QTest::keyClick(date, Qt::Key_Return);
    ASSERT_EQ(Dialogs.Messages.size(), 2u);
    EXPECT_EQ(Dialogs.Messages[1].Text, "Today's date is 15/06/2030. Please enter a date after this date.");
    EXPECT_EQ(Dialogs.Messages[1].Kind, TMessageKind::mkWarning);
    EXPECT_EQ(Site().MaintenanceDate(), (TSigDate{year(2030), June, day(14)})); // stored all the same
    EXPECT_EQ(focusSettled(), date);
    // The past date was warned about once, so leaving now passes without a second warning.
    QTest::keyClick(date, Qt::Key_Tab); // warned once: now it may be left
    EXPECT_NE(focusSettled(), date);
    EXPECT_EQ(Dialogs.Messages.size(), 2u);

    // Today itself is taken without a message.
    type("15062030");
    QTest::keyClick(date, Qt::Key_Tab);
    EXPECT_EQ(Dialogs.Messages.size(), 2u);
    EXPECT_EQ(Site().MaintenanceDate(), (TSigDate{year(2030), June, day(15)}));
    // Clears the fixed today so later tests use the real date.
    SigSetToday(nullptr);
}

TEST_F(SitePage, FirmwareBetween09A00And09A07ShowsDSTButNotRealTimeOutput)
{
    // "09A03" sorts between "09A00" and "09A07", so BST adjustment shows and real-time output is
    // hidden.
    Site().SetMainVersion("09A03");
    Form->SitePage()->RefreshPage();
    EXPECT_EQ(Find<QLabel>("stxtMain")->text(), "09A03");
    EXPECT_FALSE(Find<QCheckBox>("BST_AdjustSelect")->isHidden());
    EXPECT_TRUE(Find<QCheckBox>("chkRealTime_Event_Output")->isHidden());
    // An Apollo panel after 08A31 blinks its polling LED and recalibrates.
    EXPECT_FALSE(Find<QCheckBox>("chkPolling_LED")->isHidden());
    EXPECT_FALSE(Edit("txtReCal")->isHidden());

    Site().SetMainVersion("08A20");
    Form->SitePage()->RefreshPage();
    EXPECT_TRUE(Find<QCheckBox>("BST_AdjustSelect")->isHidden());
    // At 08A20, below 08A32, the LED gate gives no answer, and the page leaves the box as it was.
    EXPECT_FALSE(Find<QCheckBox>("chkPolling_LED")->isHidden()); // as it was

    Site().SetSystemType(TSystemType::stHochikiLoop);
    Form->SitePage()->RefreshPage();
    // For the Hochiki protocol the LED is hidden and recalibration is shown, matching the gates in
    // the rules test.
    EXPECT_TRUE(Find<QCheckBox>("chkPolling_LED")->isHidden());
    EXPECT_FALSE(Edit("txtReCal")->isHidden());
    Site().SetSystemType(TSystemType::stVANTLoop);
    Form->SitePage()->RefreshPage();
    EXPECT_FALSE(Find<QCheckBox>("chkPolling_LED")->isHidden());
    // For VANT it is the other way round: the LED shows, and both the recalibration edit and its
    // stepper are hidden.
    EXPECT_TRUE(Edit("txtReCal")->isHidden());
    EXPECT_TRUE(Find<TUpDown>("updReCal")->isHidden());
}

} // namespace
} // namespace krn
