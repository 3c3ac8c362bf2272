// The cause and effect page: rows built from the stored values, edited through their lists, and the
// timer events, the device choice and the diagnostic strip.
#include "site/cecodec.h"
#include "ui/pages/cepage.h"
#include "ui/pagetesting.h"
#include "widgets/widgettesting.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <array>

namespace krn {
namespace {

using testing::TFixtureContext;
using testing::TWindowTest;
using TRuleValues = std::array<int, 6>;

// A page on its own, built as the window builds it, on the fixture's document.
class CEPage : public ::testing::Test {
protected:
    CEPage() : Page(Context)
    {
        Page.CreateC_EPage();
        Page.RefreshPage();
    }

    TC_EArray& Rule(int r) { return *Context.SiteFile().C_ETable()->GetC_ETable(r); }
    TRuleValues Values(int r)
    {
        TRuleValues v{};
        for (int k = 1; k <= 6; ++k)
            v[static_cast<std::size_t>(k - 1)] = Rule(r).GetC_EArray(k);
        return v;
    }
    void SetValues(int r, const TRuleValues& v)
    {
        for (int k = 1; k <= 6; ++k)
            Rule(r).SetC_EArray(k, v[static_cast<std::size_t>(k - 1)]);
    }
    QComboBox* List(const char* pStem, int r)
    {
        auto* list = Page.findChild<QComboBox*>(QString::fromLatin1(pStem) + QString::number(r));
        EXPECT_NE(list, nullptr) << pStem << r;
        return list;
    }
    bool Shown(const char* pStem, int r)
    {
        QWidget* w = Page.findChild<QWidget*>(QString::fromLatin1(pStem) + QString::number(r));
        EXPECT_NE(w, nullptr) << pStem << r;
        return w && w->isVisibleTo(&Page);
    }
    // Chooses an entry as the engineer does (the list's change runs).
    void Choose(const char* pStem, int r, const QString& pText)
    {
        QComboBox* list = List(pStem, r);
        const int index = list->findText(pText);
        ASSERT_GE(index, 0) << pStem << r << " has no " << pText.toStdString();
        list->setCurrentIndex(index);
    }
    // Makes row pTo what row pFrom shows, choosing in the order the row offers its lists.
    void ChooseAsShown(int pFrom, int pTo)
    {
        auto copy = [&](const char* pStem) {
            if (Shown(pStem, pFrom) && List(pStem, pFrom)->currentIndex() >= 0) {
                ASSERT_TRUE(Shown(pStem, pTo)) << pStem;
                List(pStem, pTo)->setCurrentIndex(List(pStem, pFrom)->currentIndex());
            }
        };
        for (const char* stem : {"Loop1", "Device_Selection1CE", "Loop2", "AND_Event1CE", "Device_Selection2CE",
                                 "T_F1CE", "Loop3", "AND_Event2CE", "Device_Selection3CE", "T_F2CE"})
            copy(stem);
    }

    TFixtureContext Context;
    TCEPage Page;
};

// Stored rules are shown by the refill; choosing the same entries on an empty row stores the same values.
TEST_F(CEPage, RowsBuiltFromStoredValuesAndChosenThroughTheListsGiveTheSameValues)
{
    const TRuleValues rules[] = {
        {50, 0, 55, 0, 55, 0},                       // the new site's rule 1
        {10, 11, 15, 2, 30 + 128, 0},                // a device of loop 1 until "Panel Reset" is true
        {100, 1, 65, 2 * 256 + 4, 125, 3 * 256 + 7}, // "Event AND" and "Zone AND"
        {60, 0, 20 + 128, 0, 25, 0},                 // no target; "= FALSE" start
        {220, 15, 80, 15, 80, 3},                    // "Timer event Tn"
        {90, 18, 85, 39, 55 + 128, 1},               // "Relay 3" of "Output Disable"; "Panel 8"
        {230, 16, 60, 9, 115, 2},
        {20, 252, 10 + 128, 0, 5, 197},                                     // the last devices of the loops
        {65 * 0 + 120, 0, 65 + 128, 2 * 256 + 4, 125 + 128, 31 * 256 + 31}, // AND conditions with the sense bit
    };
    Context.SiteFile().SetSystemType(TSystemType::stApolloLoop);
    for (const TRuleValues& stored : rules) {
        SCOPED_TRACE(::testing::PrintToString(stored));
        SetValues(1, stored);
        SetValues(9, {0, 0, 0, 0, 0, 0});
        Page.RefreshPage();
        EXPECT_EQ(Values(1), stored); // the refill wrote nothing
        ChooseAsShown(1, 9);
        EXPECT_EQ(Values(9), stored);
    }
}

TEST_F(CEPage, RefillShowsTheStoredRule)
{
    SetValues(3, {100, 1, 65 + 128, 2 * 256 + 4, 30 + 128, 0});
    Page.RefreshPage();
    EXPECT_EQ(List("Loop1", 3)->currentText(), "Trig Output Set");
    EXPECT_EQ(List("Device_Selection1CE", 3)->currentText(), "Set 2");
    EXPECT_EQ(List("Loop2", 3)->currentText(), "Event AND");
    // An AND condition stored with its sense bit keeps its first operand.
    EXPECT_TRUE(Shown("lblAND1CE", 3));
    EXPECT_EQ(List("AND_Event1CE", 3)->currentText(), "3");
    EXPECT_EQ(List("Device_Selection2CE", 3)->currentText(), "Event 5");
    EXPECT_EQ(List("T_F1CE", 3)->currentText(), "= FALSE");
    EXPECT_EQ(List("Loop3", 3)->currentText(), "Panel Reset");
    EXPECT_FALSE(Shown("Device_Selection3CE", 3));
    EXPECT_EQ(List("T_F2CE", 3)->currentText(), "= TRUE");
    // ... and keeps it when the second operand changes.
    Choose("Device_Selection2CE", 3, "Event 9");
    EXPECT_EQ(Rule(3).GetC_EArray(4), 2 * 256 + 8);
    EXPECT_EQ(Rule(3).GetC_EArray(3), 65 + 128);

    // Empty rows show only their action list.
    EXPECT_EQ(List("Loop1", 12)->currentText(), "No Event Here");
    for (const char* stem : {"Device_Selection1CE", "Loop2", "Device_Selection2CE", "T_F1CE", "Loop3", "T_F2CE"})
        EXPECT_FALSE(Shown(stem, 12)) << stem;
}

TEST_F(CEPage, ChoosingEntriesWritesTheRowAtOnce)
{
    TSiteFile& site = Context.SiteFile();
    site.SetIsDirty(false);
    // "Silence Panel" has no target: the condition list follows at once.
    Choose("Loop1", 5, "Silence Panel");
    EXPECT_EQ(Rule(5).GetC_EArray(1), 60);
    EXPECT_FALSE(Shown("Device_Selection1CE", 5));
    EXPECT_TRUE(Shown("Loop2", 5));
    EXPECT_TRUE(site.IsDirty());

    // "Any Zone in Fire" stores 20 and 0 and shows the reset list; "= FALSE" sets the sense bit.
    Rule(5).SetC_EArray(4, 7);
    Choose("Loop2", 5, "Any Zone in Fire");
    EXPECT_EQ(Rule(5).GetC_EArray(3), 20);
    EXPECT_EQ(Rule(5).GetC_EArray(4), 0);
    EXPECT_TRUE(Shown("T_F1CE", 5));
    EXPECT_TRUE(Shown("Loop3", 5));
    EXPECT_FALSE(Shown("Device_Selection2CE", 5));
    Choose("T_F1CE", 5, "= FALSE");
    EXPECT_EQ(Rule(5).GetC_EArray(3), 148);
    Choose("T_F1CE", 5, "= TRUE");
    EXPECT_EQ(Rule(5).GetC_EArray(3), 20);

    // "Event AND" with the first operand "3" and the fifth event: 65 and 2 × 256 + 4.
    Choose("Loop2", 5, "Event AND");
    EXPECT_EQ(Rule(5).GetC_EArray(3), 65);
    EXPECT_TRUE(Shown("AND_Event1CE", 5));
    EXPECT_FALSE(Shown("Device_Selection2CE", 5));
    Choose("AND_Event1CE", 5, "3");
    EXPECT_TRUE(Shown("Device_Selection2CE", 5));
    Choose("Device_Selection2CE", 5, "Event 5");
    EXPECT_EQ(Rule(5).GetC_EArray(4), 516);

    // A reset "Panel Reset" with "= TRUE" stores 30 + 128; without parameter its value is 0.
    Rule(5).SetC_EArray(6, 9);
    Choose("Loop3", 5, "Panel Reset");
    Choose("T_F2CE", 5, "= TRUE");
    EXPECT_EQ(Rule(5).GetC_EArray(5), 158);
    EXPECT_EQ(Rule(5).GetC_EArray(6), 0);

    // A condition other than AND takes the list back to its full width and hides the AND entry.
    Choose("Loop2", 5, "Panel Input");
    EXPECT_FALSE(Shown("AND_Event1CE", 5));
    EXPECT_FALSE(Shown("lblAND1CE", 5));
    EXPECT_TRUE(Shown("Device_Selection2CE", 5));
    EXPECT_EQ(List("Device_Selection2CE", 5)->count(), 2);

    // "No Event Here" on a filled row clears its six values and hides the rest of it.
    Choose("Loop1", 5, "No Event Here");
    EXPECT_EQ(Values(5), (TRuleValues{0, 0, 0, 0, 0, 0}));
    for (const char* stem : {"Device_Selection1CE", "Loop2", "T_F1CE", "Loop3", "T_F2CE"})
        EXPECT_FALSE(Shown(stem, 5)) << stem;
}

// A stored action code that is no multiple of 10 is shown as the action of code div 10 and rewritten
// as that action's code, and a condition code likewise: what is shown is what is stored and sent. What
// the lists cannot show is kept, and the event's number carries what is wrong with it.
TEST_F(CEPage, RefillStoresTheCodesItShows)
{
    SetValues(4, {55, 300, 57, 900, 255, 4});
    Context.SiteFile().SetIsDirty(false);
    Page.RefreshPage();
    EXPECT_EQ(List("Loop1", 4)->currentText(), "Sounder Evac");
    EXPECT_EQ(List("Device_Selection1CE", 4)->currentIndex(), -1);
    EXPECT_EQ(List("Loop2", 4)->currentText(), "Other event Triggered");
    EXPECT_EQ(Values(4), (TRuleValues{50, 300, 60, 900, 255, 4}));
    EXPECT_TRUE(Context.SiteFile().IsDirty());
    QLabel* number = nullptr;
    for (QLabel* label : Page.findChild<QWidget*>("CERows")->findChildren<QLabel*>())
        if (label->text() == "4")
            number = label;
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_NE(number->toolTip().indexOf("Event 4 Sounder Evac target: entry 301, allowed 1 to 17"), -1)
        << number->toolTip().toStdString();
    Choose("Loop1", 4, "Sounder Alert");
    EXPECT_EQ(Rule(4).GetC_EArray(1), 40);
}

TEST_F(CEPage, DeviceListsTakeTheDeviceChosenInTheLoopPicture)
{
    const int devices = Context.SiteFile().NoLoopDevices();
    SetValues(2, {20, 0, 5 + 128, 0, 10, 0});
    Page.RefreshPage();
    EXPECT_EQ(List("Device_Selection1CE", 2)->count(), devices);

    Context.ChosenDevice = 42;
    Page.ChooseDeviceFor(2, 1);
    Page.ChooseDeviceFor(2, 2); // a device condition chosen "= FALSE" is one of loop 1 still
    Page.ChooseDeviceFor(2, 3);
    EXPECT_EQ(Context.DeviceChoices, (std::vector<int>{2, 1, 2}));
    EXPECT_EQ(List("Device_Selection1CE", 2)->currentText(), "42");
    EXPECT_EQ(Values(2), (TRuleValues{20, 41, 5 + 128, 41, 10, 41}));

    // Cancelled, or a list of something else than devices: nothing changes.
    Context.ChosenDevice.reset();
    Page.ChooseDeviceFor(2, 1);
    EXPECT_EQ(Rule(2).GetC_EArray(2), 41);
    Context.DeviceChoices.clear();
    SetValues(3, {40, 1, 15, 0, 0, 0});
    Page.RefreshPage();
    Page.ChooseDeviceFor(3, 1);
    Page.ChooseDeviceFor(3, 2);
    EXPECT_TRUE(Context.DeviceChoices.empty());
}

TEST_F(CEPage, TimerEventsAndTheDiagnosticStrip)
{
    TC_ETable& table = *Context.SiteFile().C_ETable();
    table.SetTime_Event(4, "06:45");
    Page.RefreshPage();
    auto* t4 = Page.findChild<QLineEdit*>("T4");
    ASSERT_NE(t4, nullptr);
    EXPECT_EQ(t4->text(), "06:45");
    auto* t16 = Page.findChild<QLineEdit*>("T16");
    ASSERT_NE(t16, nullptr);
    testing::TRecordedWidgetErrors errors;
    t16->setText("25:61");
    QTest::keyClick(t16, Qt::Key_Return);
    EXPECT_EQ(errors.Messages, std::vector<std::string>{"Timer event T16: 25:61 is no time of day, allowed hours 00 "
                                                        "to 23, minutes 00 to 59"});
    EXPECT_EQ(t16->text(), "00:00");
    t16->setText("23:59");
    EXPECT_EQ(table.GetTime_Event(16), "00:00"); // taken when checked
    QTest::keyClick(t16, Qt::Key_Return);
    EXPECT_EQ(table.GetTime_Event(16), "23:59");

    auto* strip = Page.findChild<QWidget*>("CEDiagnostics");
    EXPECT_TRUE(strip->isHidden());
    Page.SetDiagnosticsVisible(true);
    EXPECT_FALSE(strip->isHidden());
    Page.findChild<QComboBox*>("cboDiagnosticRow")->setCurrentIndex(1);
    Page.DiagnosticsTick();
    for (int k = 1; k <= 6; ++k)
        EXPECT_EQ(Page.findChild<QLineEdit*>(QStringLiteral("edtDiagnostic%1").arg(k))->text().toInt(),
                  Rule(2).GetC_EArray(k))
            << k;
    EXPECT_EQ(CEBuildErrorText(3, 5), "Err 024/3.5");
}

// In the window: the rows exist once it is shown, and the page is refilled when entered.
class CEPageInWindow : public TWindowTest {};

TEST_F(CEPageInWindow, SixteenRowsAndTheirTimerEdits)
{
    Start();
    for (int r = 1; r <= 16; ++r) {
        for (const char* stem : {"Loop1", "Device_Selection1CE", "Loop2", "AND_Event1CE", "Device_Selection2CE",
                                 "T_F1CE", "Loop3", "AND_Event2CE", "Device_Selection3CE", "T_F2CE"})
            EXPECT_NE(Form->findChild<QComboBox*>(QString::fromLatin1(stem) + QString::number(r)), nullptr)
                << stem << r;
        EXPECT_NE(Form->findChild<QLabel*>(QStringLiteral("lblAND2CE%1").arg(r)), nullptr) << r;
        EXPECT_NE(Form->findChild<QLineEdit*>(QStringLiteral("T%1").arg(r)), nullptr) << r;
    }
    EXPECT_TRUE(Dialogs.Messages.empty());
    Site().C_ETable()->GetC_ETable(6)->SetC_EArray(1, 130);
    Form->SetActivePageIndex(kPageCEConfig);
    EXPECT_EQ(Find<QComboBox>("Loop16")->currentText(), "Mute the Panel");
}

} // namespace
} // namespace krn
