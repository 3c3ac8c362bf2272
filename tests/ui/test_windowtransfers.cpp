#include "platform/builtinpanel.h"
#include "sim/virtualpanel.h"
#include "ui/dialogs/comparewindow.h"
#include "ui/dialogs/statuswindow.h"
#include "ui/pages/loopsummarypage.h"
#include "ui/uitesting.h"

#include <QAction>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace krn {
namespace {

constexpr const char* kCancelQuestion = " Are you sure that you want to cancel the current operation?";
constexpr const char* kAborted = "The current function has been aborted by the user.";

// The window's transfers against the simulated panel, started from its tool bar.
class WindowTransfers : public testing::TWindowTest {
protected:
    TVirtualPanel& Panel() { return Form->BuiltInPanel().Panel(); }
    TSiteFile& PanelSite() { return Panel().Site(); }
    QPushButton* CancelButton() { return Form->StatusWindow().findChild<QPushButton*>("btnCancel"); }
    // Runs the event loop until Done or a minute has passed.
    bool WaitFor(const std::function<bool()>& pDone)
    {
        QElapsedTimer timer;
        timer.start();
        while (!pDone() && timer.elapsed() < 60000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        return pDone();
    }
};

// A load over unsaved changes asks first, Yes by default; No sends nothing and changes nothing.
TEST_F(WindowTransfers, ALoadOverUnsavedChangesAsksFirst)
{
    Start();
    PanelSite().ZoneList()->GetZone(5)->SetName("Kitchen");
    for (const char* button : {"btnLoadAllFromPanel", "btnLoadFromPanel"}) {
        SCOPED_TRACE(button);
        Form->SetActivePageIndex(kPageZoneConfig);
        Site().ZoneList()->GetZone(5)->SetName("Canteen");
        const std::size_t sent = Panel().Requests().size();
        Dialogs.Questions.clear();
        Dialogs.YesNo = {false};
        QTest::mouseClick(Find<QAbstractButton>(button), Qt::LeftButton);
        ASSERT_TRUE(WaitForTransfer());
        EXPECT_EQ(
            Dialogs.Questions,
            std::vector<std::string>{"Loading replaces the unsaved changes of <No Name>. Do you wish to continue?"});
        EXPECT_EQ(Panel().Requests().size(), sent);
        EXPECT_EQ(Site().ZoneList()->GetZone(5)->Name(), "Canteen");
        EXPECT_TRUE(Site().IsDirty());

        Dialogs.YesNo = {true};
        QTest::mouseClick(Find<QAbstractButton>(button), Qt::LeftButton);
        ASSERT_TRUE(WaitForTransfer());
        EXPECT_EQ(Site().ZoneList()->GetZone(5)->Name(), "Kitchen");
        EXPECT_TRUE(Dialogs.Messages.empty()) << Dialogs.Messages.front().Text;
        Site().SetIsDirty(false);
    }
    // A clean document is loaded without a question.
    Dialogs.Questions.clear();
    QTest::mouseClick(Find<QAbstractButton>("btnLoadFromPanel"), Qt::LeftButton);
    ASSERT_TRUE(WaitForTransfer());
    EXPECT_TRUE(Dialogs.Questions.empty());
}

// "Load Loop 1 From Panel 1" on the Loop Summary brings the loop's devices and names, and leaves the zone
// names (and the rest the loop does not own) as they are.
TEST_F(WindowTransfers, ALoopLoadOnTheLoopSummaryKeepsTheZoneNames)
{
    Start();
    PanelSite().ZYLLoop1()->GetDevice(4)->SetDevType(1);
    Site().ZoneList()->GetZone(1)->SetName("Ground floor");
    Site().SetQuiescentString("Riverside Hall");
    Site().SetIsDirty(false);
    Form->SetActivePageIndex(kPageLoopSummary);
    ASSERT_EQ(Find<QPushButton>("btnLoadFromPanel")->text(), "Load Loop 1 From Panel 1");
    QTest::mouseClick(Find<QPushButton>("btnLoadFromPanel"), Qt::LeftButton);
    ASSERT_TRUE(WaitForTransfer());
    EXPECT_TRUE(Dialogs.Messages.empty()) << Dialogs.Messages.front().Text;
    EXPECT_EQ(Site().ZYLLoop1()->GetDevice(4)->DevType(), 1);
    EXPECT_EQ(Site().ZoneList()->GetZone(1)->Name(), "Ground floor");
    EXPECT_EQ(Find<QTableWidget>("sgrdZone")->item(1, 1)->text(), "Ground floor");
    EXPECT_EQ(Site().QuiescentString(), "Riverside Hall");
    EXPECT_EQ(Panel().AnsweredFrames('E'), 0) << "no zone was asked for";
}

// "Load data from the Fire Panel" pressed on the View Event Log page runs to its end as on any page.
TEST_F(WindowTransfers, ALoadStartedOnTheEventLogPageRuns)
{
    Start();
    PanelSite().ZoneList()->GetZone(5)->SetName("Kitchen");
    Form->SetActivePageIndex(kPageViewEventLog);
    QTest::mouseClick(Find<QToolButton>("btnLoadAllFromPanel"), Qt::LeftButton);
    ASSERT_TRUE(WaitForTransfer());
    EXPECT_TRUE(Dialogs.Messages.empty()) << Dialogs.Messages.front().Text;
    EXPECT_EQ(Site().ZoneList()->GetZone(5)->Name(), "Kitchen");
    EXPECT_TRUE(Form->PanelComms().IsASCIIOnly()) << "the page's live output is back";
}

// The cancel question pauses the transfer: nothing is sent to the panel while it is open, a second
// Cancel asks nothing, No goes on to the end, Yes ends it; a cancelled load of one section is one step.
TEST_F(WindowTransfers, TheCancelQuestionPausesTheTransfer)
{
    Start();
    Panel().SetPacing({true, 9600, 5}); // as a real panel answers: the question comes in the middle of the zones
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        const std::string lastZone = yes ? "Last zone (Yes)" : "Last zone (No)";
        PanelSite().ZoneList()->GetZone(40)->SetName(lastZone);
        Site().SetIsDirty(false);
        Form->UndoHistory().Clear();
        const std::string before = FileText();
        Dialogs.Messages.clear();
        Dialogs.Questions.clear();
        Form->SetActivePageIndex(kPageZoneConfig);
        QTest::mouseClick(Find<QPushButton>("btnLoadFromPanel"), Qt::LeftButton);
        const int answered = Panel().AnsweredFrames('E');
        ASSERT_TRUE(WaitFor([&] { return Panel().AnsweredFrames('E') >= answered + 3; }));
        std::size_t open = 0;
        std::size_t during = 0;
        Dialogs.WhileAsked = [&](const std::string&) {
            open = Panel().Requests().size();
            QTest::qWait(1500);
            QTest::mouseClick(CancelButton(), Qt::LeftButton);
            during = Panel().Requests().size();
        };
        Dialogs.YesNo = {yes};
        QTest::mouseClick(CancelButton(), Qt::LeftButton);
        EXPECT_EQ(Dialogs.Questions, std::vector<std::string>{kCancelQuestion});
        EXPECT_EQ(during, open) << "nothing was sent while the question was open";
        ASSERT_TRUE(WaitForTransfer());
        QTest::qWait(500); // a reply on its way after Yes
        if (yes) {
            EXPECT_EQ(Dialogs.MessageTexts(), std::vector<std::string>{kAborted});
            EXPECT_EQ(Panel().Requests().size(), open);
            EXPECT_NE(Site().ZoneList()->GetZone(40)->Name(), lastZone);
        } else {
            EXPECT_TRUE(Dialogs.Messages.empty()) << Dialogs.Messages.front().Text;
            EXPECT_EQ(Site().ZoneList()->GetZone(40)->Name(), lastZone);
        }
        EXPECT_EQ(Form->UndoHistory().UndoCount(), 1) << "the load is one step";
        Form->EditUndo();
        EXPECT_EQ(FileText(), before);
        EXPECT_FALSE(Form->StatusWindow().isVisible());
    }
}

// A comparison whose transfer ends while its own cancel question is open (the line is lost then) ends
// cleanly once the question has been answered, No or Yes: nothing of it is used after it has gone (the
// sanitizer build checks), the window works on. A comparison that cannot open its port ends once.
TEST_F(WindowTransfers, ACompareThatEndsWhileItsCancelQuestionIsOpenEndsAfterTheAnswer)
{
    Start();
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        Dialogs.Messages.clear();
        Dialogs.Questions.clear();
        Find<QAction>("DeviceCompare")->trigger();
        const int answered = Panel().AnsweredFrames('I');
        ASSERT_TRUE(WaitFor([&] { return Panel().AnsweredFrames('I') >= answered + 3; }));
        bool runningAfterEnd = true;
        Dialogs.WhileAsked = [&](const std::string&) {
            Form->PanelComms().ComPort1().ReportLineLost();
            QTest::qWait(300); // the end's deferred work may run in the question's event loop
            runningAfterEnd = Form->TransferRunning();
        };
        Dialogs.YesNo = {yes};
        QTest::mouseClick(CancelButton(), Qt::LeftButton);
        EXPECT_TRUE(runningAfterEnd) << "the comparison stays until its question is answered";
        ASSERT_TRUE(WaitForTransfer());
        EXPECT_EQ(Dialogs.Questions, std::vector<std::string>{kCancelQuestion});
        ASSERT_EQ(Dialogs.Messages.size(), 1u);
        EXPECT_EQ(Dialogs.Messages[0].Kind, TMessageKind::mkError);
        EXPECT_FALSE(Form->CompareWindow().isVisible());
        EXPECT_FALSE(Form->StatusWindow().isVisible());
    }
    // The window's own transfers work on.
    Dialogs.Messages.clear();
    Form->SetActivePageIndex(kPageSiteConfig);
    QTest::mouseClick(Find<QPushButton>("btnLoadFromPanel"), Qt::LeftButton);
    ASSERT_TRUE(WaitForTransfer());
    EXPECT_TRUE(Dialogs.Messages.empty()) << Dialogs.Messages.front().Text;

    Store.Values["PortName"] = "ttyUSB7";
    Dialogs.Port = "ttyUSB7";
    Find<QAction>("SelectCommPort1")->trigger();
    Find<QAction>("DeviceCompare")->trigger();
    ASSERT_TRUE(WaitForTransfer());
    QTest::qWait(200);
    EXPECT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_FALSE(Form->TransferRunning());
}

} // namespace
} // namespace krn
