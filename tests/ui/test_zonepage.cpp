// The zone page: its rows, the delay limit with its prompt, and the dependency dialog.
#include "ui/dialogs/delaytimeprompt.h"
#include "ui/dialogs/dependancydialog.h"
#include "ui/pages/zonepage.h"
#include "ui/pages/zonepagerules.h"
#include "ui/pagetesting.h"
#include "widgets/timespinbutton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace krn {
namespace {

using testing::AnswerNextDialog;
using testing::TWindowTest;

TEST(ZonePageRules, DependencyCaptionAndEditorsOfEachOption)
{
    EXPECT_EQ(DependancyCaption(kDependancyNormal, kDependancyNormal).Text, "Normal, Click to change...");
    EXPECT_TRUE(DependancyCaption(kDependancyNormal, kDependancyNormal).Normal);
    for (const auto& [day, night] :
         {std::pair{kDependancyA, kDependancyNormal}, std::pair{kDependancyNormal, kDependancyB},
          std::pair{kDependancyInvestigation, kDependancyInvestigation}, std::pair{0, 0}}) {
        EXPECT_EQ(DependancyCaption(day, night).Text, "Click for dependency options......");
        EXPECT_FALSE(DependancyCaption(day, night).Normal);
    }

    const TDependancyEditors a = DependancyEditorsFor(0);
    EXPECT_TRUE(a.DetectorResetUsed && a.AlarmResetUsed);
    EXPECT_EQ(a.DetectorResetMax, 60);
    EXPECT_EQ(a.AlarmResetMin, 0);
    const TDependancyEditors b = DependancyEditorsFor(1);
    EXPECT_FALSE(b.DetectorResetUsed);
    EXPECT_TRUE(b.AlarmResetUsed);
    EXPECT_EQ(b.DetectorResetMax, 240);
    EXPECT_EQ(b.AlarmResetMin, 300);
    for (int option = 2; option < kDependancyOptionCount; ++option) {
        const TDependancyEditors none = DependancyEditorsFor(option);
        EXPECT_FALSE(none.DetectorResetUsed || none.AlarmResetUsed) << option;
        EXPECT_FALSE(none.DetectorResetMax || none.AlarmResetMin) << option;
    }
}

class ZonePage : public TWindowTest {
protected:
    void SetUp() override
    {
        Start();
        Form->SetActivePageIndex(kPageZoneConfig);
    }
    TZone& Zone(int z) { return *Site().ZoneList()->GetZone(z); }
    TTimeSpinButton* Spin(const QString& pName) { return Find<TTimeSpinButton>(pName.toLatin1().constData()); }
    static bool Red(QWidget* pWidget) { return pWidget->palette().color(QPalette::Text) == QColor(Qt::red); }
};

TEST_F(ZonePage, FortyRowsWithTheirControlsAndEditsReachingTheDocumentAtOnce)
{
    for (int row = 1; row <= 40; ++row) {
        for (const char* stem : {"txtZPZone", "spnZPSounder", "spnZPRelay1", "spnZPRelay2", "spnZPOutput"})
            EXPECT_NE(Form->findChild<QWidget*>(QString::fromLatin1(stem) + QString::number(row)), nullptr)
                << stem << row;
        // The networked panels have no dependency options and start their delays on every alarm.
        for (const char* stem : {"txtZPDependancy", "chkZPDetector", "chkZPMCP", "chkZPEndDelays"})
            EXPECT_EQ(Form->findChild<QWidget*>(QString::fromLatin1(stem) + QString::number(row)) != nullptr, row <= 32)
                << stem << row;
    }
    EXPECT_EQ(Find<QLineEdit>("txtZPZone33")->text(), "Panel 1");
    EXPECT_EQ(Find<QLineEdit>("txtZPZone33")->maxLength(), 14);
    EXPECT_EQ(Spin("spnZPRelay111")->MaxSeconds(), 600);
    EXPECT_EQ(Spin("spnZPRelay111")->Increment(), 30);
    EXPECT_FALSE(Site().IsDirty());

    Find<QLineEdit>("txtZPZone5")->setText("Boiler House");
    Spin("spnZPSounder5")->SetValue(90);
    Spin("spnZPRelay15")->SetValue(120);
    Spin("spnZPRelay25")->SetValue(150);
    Spin("spnZPOutput40")->SetValue(60);
    Find<QCheckBox>("chkZPDetector5")->setChecked(false);
    Find<QCheckBox>("chkZPMCP5")->setChecked(true);
    Find<QCheckBox>("chkZPEndDelays5")->setChecked(true);
    EXPECT_EQ(Zone(5).Name(), "Boiler House");
    EXPECT_EQ(Zone(5).SounderDelay(), 90);
    EXPECT_EQ(Zone(5).Relay1Delay(), 120);
    EXPECT_EQ(Zone(5).Relay2Delay(), 150);
    EXPECT_EQ(Zone(40).RemoteDelay(), 60);
    EXPECT_FALSE(Zone(5).Detector());
    EXPECT_TRUE(Zone(5).MCP());
    EXPECT_TRUE(Zone(5).EndDelays());
    EXPECT_TRUE(Site().IsDirty());
    EXPECT_TRUE(Find<QToolButton>("btnSave")->isEnabled());

    // The input delay and the investigation period are the site's.
    Spin("spnInvestigation")->SetValue(240);
    Spin("spnInvestigation1")->SetValue(420);
    EXPECT_EQ(Site().InvestigationPeriod(), 240);
    EXPECT_EQ(Site().InvestigationPeriod1(), 420);
}

TEST_F(ZonePage, RefillShowsTheZonesAndTheDependencyEditByItsOptions)
{
    Zone(3).SetName("Plant");
    Zone(3).SetRelay2Delay(330);
    Zone(4).SetDependancy(kNightDependancyKind, kDependancyDwelling);
    Zone(6).SetMCP(true);
    Form->ZonePage()->RefreshPage();
    EXPECT_EQ(Find<QLineEdit>("txtZPZone3")->text(), "Plant");
    EXPECT_EQ(Spin("spnZPRelay23")->Value(), 330);
    EXPECT_TRUE(Find<QCheckBox>("chkZPMCP6")->isChecked());
    auto* normal = Find<QLineEdit>("txtZPDependancy3");
    auto* other = Find<QLineEdit>("txtZPDependancy4");
    EXPECT_EQ(normal->text(), "Normal, Click to change...");
    EXPECT_EQ(normal->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(other->text(), "Click for dependency options......");
    EXPECT_EQ(other->palette().color(QPalette::Base), QColor(Qt::yellow));

    // A name changed elsewhere shows when the page is entered.
    Form->SetActivePageIndex(kPageSiteConfig);
    Zone(7).SetName("Loading Bay");
    Form->SetActivePageIndex(kPageZoneConfig);
    EXPECT_EQ(Find<QLineEdit>("txtZPZone7")->text(), "Loading Bay");
}

// An "Investigation" zone whose output delay takes the total over the catalogue's limit: the editor is
// red and the prompt explains the limit, until "Do Not show this message again" is ticked, for the rest
// of the run: the next run warns again.
TEST_F(ZonePage, DelayOverTheLimitIsMarkedAndWarnedUntilTheWarningIsSilencedForTheRun)
{
    ASSERT_EQ(Form->Max_OutputDelay(), 600);
    Site().SetInvestigationPeriod(120);
    Site().SetInvestigationPeriod1(240);
    Zone(1).SetDependancy(kDayDependancyKind, kDependancyInvestigation);
    Form->ZonePage()->RefreshPage();
    EXPECT_EQ(Dialogs.Beeps, 0); // 360 + 0 is within 600

    // 360 + 240 is the limit itself.
    Spin("spnZPSounder1")->SetValue(240);
    EXPECT_FALSE(Red(Spin("spnZPSounder1")));
    EXPECT_EQ(Dialogs.Beeps, 0);

    // 360 + 270 is over it: red, and the prompt, which is answered with its box ticked.
    bool shown = false;
    AnswerNextDialog<TfrmDelay_Time_Prompt>([&](TfrmDelay_Time_Prompt& pPrompt) {
        shown = true;
        EXPECT_EQ(pPrompt.findChild<QLabel*>("lblPrompt")->text(), "Total output delay cannot exceed");
        EXPECT_EQ(pPrompt.findChild<QLabel*>("lblLimit")->text(), "10 Minutes");
        pPrompt.findChild<QCheckBox*>("chkDoNotShow")->setChecked(true);
        pPrompt.accept();
    });
    Spin("spnZPSounder1")->SetValue(270);
    EXPECT_TRUE(shown);
    EXPECT_EQ(Zone(1).SounderDelay(), 270);
    EXPECT_TRUE(Red(Spin("spnZPSounder1")));
    EXPECT_EQ(Dialogs.Beeps, 1);
    EXPECT_EQ(Store.Values.count("DelayTimePromptHidden"), 0u); // nothing kept beyond the run

    // Silenced: still red, no more prompts.
    Spin("spnZPOutput1")->SetValue(300);
    EXPECT_TRUE(Red(Spin("spnZPOutput1")));
    Form->ZonePage()->RefreshPage();
    EXPECT_TRUE(Red(Spin("spnZPSounder1")));
    EXPECT_EQ(Dialogs.Beeps, 1);

    // A zone without "Investigation" is never over the limit; the relays do not count.
    Spin("spnZPSounder2")->SetValue(600);
    Spin("spnZPRelay11")->SetValue(600);
    EXPECT_FALSE(Red(Spin("spnZPSounder2")));
    EXPECT_FALSE(Red(Spin("spnZPRelay11")));
    Spin("spnZPSounder1")->SetValue(0);
    EXPECT_FALSE(Red(Spin("spnZPSounder1")));

    // The next run warns again, whatever an older version of the tool left in the settings.
    Store.Values["DelayTimePromptHidden"] = "1";
    Form->SiteFile().SetIsDirty(false);
    Form.reset();
    SetUp();
    Site().SetInvestigationPeriod(120);
    Site().SetInvestigationPeriod1(240);
    Zone(1).SetDependancy(kDayDependancyKind, kDependancyInvestigation);
    shown = false;
    AnswerNextDialog<TfrmDelay_Time_Prompt>([&](TfrmDelay_Time_Prompt& pPrompt) {
        shown = true;
        EXPECT_FALSE(pPrompt.DoNotShowAgain());
        pPrompt.accept();
    });
    Spin("spnZPSounder1")->SetValue(270);
    EXPECT_TRUE(shown);
}

// "99:99" typed into a zone's outputs delay: refused with its range and step, the field shows the
// document's value again, and the document never had an intermediate value ("99" on the way).
TEST_F(ZonePage, ADelayBeyondItsRangeIsRefusedAndTheFieldShowsTheDocumentsValue)
{
    Zone(3).SetRemoteDelay(120);
    Form->ZonePage()->RefreshPage();
    Site().SetIsDirty(false);
    TTimeSpinButton* output = Spin("spnZPOutput3");
    QLineEdit* edit = output->findChild<QLineEdit*>();
    edit->selectAll();
    QTest::keyClicks(output, "99:99");
    EXPECT_EQ(Zone(3).RemoteDelay(), 120);
    QTest::keyClick(output, Qt::Key_Return);
    EXPECT_EQ(Dialogs.MessageTexts(), std::vector<std::string>{"Range Error - Zone 3 outputs delay: 99:99, allowed "
                                                               "00:00 to 10:00 in steps of 00:30"});
    EXPECT_EQ(edit->text(), "02:00");
    EXPECT_EQ(Zone(3).RemoteDelay(), 120);
    EXPECT_FALSE(Site().IsDirty());

    Dialogs.Messages.clear();
    edit->selectAll();
    QTest::keyClicks(output, "4:30");
    QTest::keyClick(output, Qt::Key_Return);
    EXPECT_TRUE(Dialogs.Messages.empty());
    EXPECT_EQ(Zone(3).RemoteDelay(), 270);
}

// A document edited elsewhere: its values are shown as they are, marked, and kept until the engineer
// changes them.
TEST_F(ZonePage, ValuesBeyondTheRulesAreShownMarkedAndKept)
{
    Zone(3).SetName(std::string(120, 'x'));
    Zone(4).SetSounderDelay(99999);
    Form->ZonePage()->RefreshPage();
    QLineEdit* name = Find<QLineEdit>("txtZPZone3");
    EXPECT_EQ(name->text().size(), 120);
    EXPECT_TRUE(Red(name));
    EXPECT_EQ(name->toolTip(), "Zone 3 name: 120 characters, at most 14");
    EXPECT_EQ(Zone(3).Name(), std::string(120, 'x'));
    EXPECT_TRUE(Red(Spin("spnZPSounder4")));
    EXPECT_EQ(Spin("spnZPSounder4")->findChild<QLineEdit*>()->text(), "27:46:39");
    EXPECT_EQ(Zone(4).SounderDelay(), 99999);

    // Brought down to what the edit takes: no longer marked, and it takes no more characters.
    name->setText("Boiler House");
    EXPECT_EQ(Zone(3).Name(), "Boiler House");
    EXPECT_FALSE(Red(name));
    name->end(false);
    QTest::keyClicks(name, "s and more");
    EXPECT_EQ(Zone(3).Name(), "Boiler Houses ");
}

TEST_F(ZonePage, RefillWithManyZonesOverTheLimitPromptsOnce)
{
    Site().SetInvestigationPeriod(300);
    Site().SetInvestigationPeriod1(600);
    for (int z : {2, 9, 30})
        Zone(z).SetDependancy(kNightDependancyKind, kDependancyInvestigation);
    int prompts = 0;
    AnswerNextDialog<TfrmDelay_Time_Prompt>([&](TfrmDelay_Time_Prompt& pPrompt) {
        ++prompts;
        pPrompt.accept();
    });
    Form->ZonePage()->RefreshPage();
    EXPECT_EQ(prompts, 1);
    for (int z : {2, 9, 30})
        EXPECT_TRUE(Red(Spin(QStringLiteral("spnZPSounder%1").arg(z))) &&
                    Red(Spin(QStringLiteral("spnZPOutput%1").arg(z))))
            << z;
    EXPECT_FALSE(Red(Spin("spnZPSounder3")));
}

// A stored 65535 is infinity to the input delay and to the four reset editors of the dependency
// dialog: they show "--" and give the value back unchanged.
TEST_F(ZonePage, AStored65535ShowsAsInfinity)
{
    Site().SetInvestigationPeriod(65535);
    Form->ZonePage()->RefreshPage();
    EXPECT_EQ(Spin("spnInvestigation")->text(), "--");
    EXPECT_EQ(Spin("spnInvestigation")->Value(), 65535);
    EXPECT_EQ(Site().InvestigationPeriod(), 65535);

    for (int k : {kDayDetectorReset, kDayAlarmReset, kNightDetectorReset, kNightAlarmReset})
        Zone(3).SetDependancy(k, 65535);
    Zone(3).SetDependancy(kDayDependancyKind, kDependancyC);
    Zone(3).SetDependancy(kNightDependancyKind, kDependancyC);
    bool shown = false;
    AnswerNextDialog<TfrmDependancy>([&](TfrmDependancy& pDialog) {
        shown = true;
        for (const char* name : {"spnZPDetReset1", "spnAlarmReset1", "spnZPDetReset2", "spnAlarmReset2"}) {
            auto* editor = pDialog.findChild<TTimeSpinButton*>(name);
            EXPECT_EQ(editor->text(), "--") << name;
            EXPECT_EQ(editor->Value(), 65535) << name;
        }
        pDialog.AcceptClick();
    });
    QTest::mouseClick(Find<QLineEdit>("txtZPDependancy3"), Qt::LeftButton);
    ASSERT_TRUE(shown);
    for (int k : {kDayDetectorReset, kDayAlarmReset, kNightDetectorReset, kNightAlarmReset})
        EXPECT_EQ(Zone(3).GetDependancy(k), 65535) << k;
}

TEST_F(ZonePage, DependencyDialogStoresTheOptionsAndHoldsTheResetTimesToTheirRules)
{
    Zone(3).SetDependancy(kDayDetectorReset, 120);
    Zone(3).SetDependancy(kNightAlarmReset, 200);
    bool shown = false;
    AnswerNextDialog<TfrmDependancy>([&](TfrmDependancy& pDialog) {
        shown = true;
        EXPECT_EQ(pDialog.windowTitle(), "Dependency Options");
        EXPECT_EQ(pDialog.findChild<QLabel*>("lblZone")->text(), "Zone 3");
        EXPECT_EQ(pDialog.findChild<QLabel*>("lblZone")->property("tag").toInt(), 3);
        auto* day = pDialog.findChild<QComboBox*>("comZPDependancy1");
        auto* night = pDialog.findChild<QComboBox*>("comZPDependancy2");
        EXPECT_EQ(day->currentText(), "Normal");
        auto* dayDetector = pDialog.findChild<TTimeSpinButton*>("spnZPDetReset1");
        auto* nightAlarm = pDialog.findChild<TTimeSpinButton*>("spnAlarmReset2");
        EXPECT_TRUE(dayDetector->isHidden()); // "Normal" uses no reset time
        EXPECT_FALSE(pDialog.findChild<QLabel*>("lblDetNA1")->isHidden());
        day->setCurrentIndex(0); // "A": both times, the detector's at most 1:00
        EXPECT_FALSE(dayDetector->isHidden());
        EXPECT_FALSE(pDialog.findChild<TTimeSpinButton*>("spnAlarmReset1")->isHidden());
        EXPECT_EQ(dayDetector->Value(), 60);
        EXPECT_EQ(dayDetector->MaxSeconds(), 60);
        night->setCurrentIndex(1); // "B": the alarm time only, at least 5:00
        EXPECT_TRUE(pDialog.findChild<TTimeSpinButton*>("spnZPDetReset2")->isHidden());
        EXPECT_FALSE(pDialog.findChild<QLabel*>("lblDetNA2")->isHidden());
        EXPECT_EQ(nightAlarm->Value(), 300);
        EXPECT_EQ(nightAlarm->MinSeconds(), 300);
        nightAlarm->SetValue(450);
        pDialog.AcceptClick();
    });
    QTest::mouseClick(Find<QLineEdit>("txtZPDependancy3"), Qt::LeftButton);
    ASSERT_TRUE(shown);
    EXPECT_EQ(Zone(3).GetDependancy(kDayDependancyKind), kDependancyA);
    EXPECT_EQ(Zone(3).GetDependancy(kDayDetectorReset), 60);
    EXPECT_EQ(Zone(3).GetDependancy(kDayAlarmReset), 300);
    EXPECT_EQ(Zone(3).GetDependancy(kNightDependancyKind), kDependancyB);
    EXPECT_EQ(Zone(3).GetDependancy(kNightAlarmReset), 450);
    EXPECT_EQ(Find<QLineEdit>("txtZPDependancy3")->text(), "Click for dependency options......");
    EXPECT_TRUE(Site().IsDirty());
}

// Cancel stores nothing, not even the reset times the rules of a newly chosen option would correct.
TEST_F(ZonePage, DependencyDialogCancelledLeavesTheZoneAsItWas)
{
    Zone(8).SetDependancy(kDayDependancyKind, kDependancyB);
    Zone(8).SetDependancy(kDayAlarmReset, 100);
    Zone(8).SetDependancy(kDayDetectorReset, 200);
    Site().SetIsDirty(false);
    bool shown = false;
    AnswerNextDialog<TfrmDependancy>([&](TfrmDependancy& pDialog) {
        shown = true;
        EXPECT_EQ(pDialog.findChild<TTimeSpinButton*>("spnAlarmReset1")->Value(), 300);
        pDialog.findChild<QComboBox*>("comZPDependancy1")->setCurrentIndex(0);
        pDialog.findChild<QPushButton*>("btnCancel")->click();
    });
    Form->ZonePage()->DependancyClick(8);
    EXPECT_TRUE(shown);
    EXPECT_EQ(Zone(8).GetDependancy(kDayDependancyKind), kDependancyB);
    EXPECT_EQ(Zone(8).GetDependancy(kDayAlarmReset), 100);
    EXPECT_EQ(Zone(8).GetDependancy(kDayDetectorReset), 200);
    EXPECT_FALSE(Site().IsDirty());
}

} // namespace
} // namespace krn
