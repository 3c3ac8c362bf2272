// The network page, and the event log page with the panel's live output and its event history.
#include "comms/eventlogfile.h"
#include "framework/sigtextfile.h"
#include "platform/builtinpanel.h"
#include "ui/pages/eventlogpage.h"
#include "ui/pages/networkpage.h"
#include "ui/pagetesting.h"
#include "widgets/sigspinedit.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace krn {
namespace {

using testing::TFixtureContext;
using testing::TWindowTest;

class NetworkPage : public TWindowTest {
protected:
    QCheckBox* Accept(int pRow, int pPanel)
    {
        return Find<QCheckBox>(("CheckBox" + std::to_string(pRow * 8 + pPanel)).c_str());
    }
};

TEST_F(NetworkPage, ThisPanelsColumnIsDisabledAndNamesFollowTheZones)
{
    Start();
    Find<TSigSpinEdit>("PanelNumber")->SetValue(3);
    Form->SetActivePageIndex(kPageNetworkConfig);
    for (int row = 0; row < 5; ++row)
        for (int p = 1; p <= 8; ++p)
            EXPECT_EQ(Accept(row, p)->isEnabled(), p != 3) << row << "/" << p;

    // Renaming panel n renames zone 32 + n; this panel's own name is that of its zone.
    Find<QLineEdit>("PanelName3")->setText("Gate House");
    Find<QLineEdit>("PanelName5")->setText("Stores");
    EXPECT_EQ(Site().RepeaterList()->GetRepeater(3)->Name(), "Gate House");
    EXPECT_EQ(Site().ZoneList()->GetZone(35)->Name(), "Gate House");
    EXPECT_EQ(Site().ZoneList()->GetZone(37)->Name(), "Stores");
    EXPECT_EQ(Find<QLineEdit>("PanelNameEdit")->text(), "Gate House");
    EXPECT_TRUE(Find<QLineEdit>("PanelNameEdit")->isReadOnly());
    EXPECT_EQ(Find<QLineEdit>("PanelName5")->maxLength(), 14);

    Find<QCheckBox>("RepFitted4")->setChecked(true);
    Accept(0, 2)->setChecked(true); // faults from panel 2
    Accept(1, 4)->setChecked(true); // alarms from panel 4
    Accept(2, 5)->setChecked(true); // controls from panel 5
    Accept(3, 6)->setChecked(true); // disablements from panel 6
    Accept(4, 8)->setChecked(true); // occupied from panel 8
    const TKRN_Network& network = *Site().KRN_Network();
    EXPECT_TRUE(Site().RepeaterList()->GetRepeater(4)->Fitted());
    EXPECT_TRUE(network.GetPAccept_Faults(2));
    EXPECT_TRUE(network.GetPAccept_Alarms(4));
    EXPECT_TRUE(network.GetPAccept_Controls(5));
    EXPECT_TRUE(network.GetPAccept_Disablements(6));
    EXPECT_TRUE(network.GetPAccept_Occupied(8));
    EXPECT_FALSE(network.GetPAccept_Faults(4));

    // Another panel number moves the disabled column.
    Find<TSigSpinEdit>("PanelNumber")->SetValue(6);
    EXPECT_TRUE(Accept(0, 3)->isEnabled());
    EXPECT_FALSE(Accept(4, 6)->isEnabled());
    EXPECT_EQ(Find<QLineEdit>("PanelNameEdit")->text(), "Panel 6");
}

// The link delivers every live line twice, raw and printable: each shows once.
TEST(EventLogPage, EachLiveLineShowsOnce)
{
    TFixtureContext context;
    TEventLogPage page(context);
    for (const char* delivery : {"FIRE ZONE 1", "FIRE ZONE 1<CR", "\nFAULT LOOP 2", "<LF>FAULT LOOP 2<CR", "A", "B",
                                 "A<CR", "B<NAK", "C", "stale bytes<CR>C<CR"})
        page.PanelLine(delivery);
    EXPECT_EQ(page.Lines(), (TSigLines{"FIRE ZONE 1", "FAULT LOOP 2", "A", "B", "C"}));

    // The event history arrives while a transfer runs: every line is one of its events.
    page.ClearDisplayClick();
    EXPECT_EQ(context.LinkTextClears, 1);
    context.TransferRunning_ = true;
    for (const char* line : {"EVENT 1", "EVENT 1<CR", "Two\r\nlines"})
        page.PanelLine(line);
    EXPECT_EQ(page.Lines(), (TSigLines{"EVENT 1", "EVENT 1<CR", "Two", "lines"}));
}

class EventLogInWindow : public TWindowTest {
protected:
    QPlainTextEdit* Log() { return Find<QPlainTextEdit>("EventLog"); }
    bool WaitFor(const std::function<bool()>& pDone)
    {
        QElapsedTimer timer;
        timer.start();
        while (!pDone() && timer.elapsed() < 10000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        return pDone();
    }
};

// The simulated panel prints two lines while the page is shown: they arrive through the real link.
TEST_F(EventLogInWindow, LiveOutputOfThePanelShowsEachLineOnce)
{
    Start();
    Form->SetActivePageIndex(kPageViewEventLog);
    ASSERT_TRUE(Form->PanelComms().IsOpen());
    TSerialDevice* panelEnd = Form->BuiltInPanel().Panel().Device();
    ASSERT_NE(panelEnd, nullptr);
    const std::string text = "FIRE ZONE 1\r\nFAULT LOOP 2\r\n";
    panelEnd->Write(text.data(), text.size());
    ASSERT_TRUE(WaitFor([&] { return Form->EventLogPage()->Lines().size() >= 2; }));
    QApplication::processEvents();
    EXPECT_EQ(Form->EventLogPage()->Lines(), (TSigLines{"FIRE ZONE 1", "FAULT LOOP 2"}));

    // "Clear Display" empties the display and what the link has received.
    Find<QPushButton>("ClearLogButton")->click();
    EXPECT_TRUE(Log()->toPlainText().isEmpty());
    EXPECT_TRUE(Form->PanelComms().ASCIIBuffer().empty());
}

TEST_F(EventLogInWindow, EventHistoryLoadedFromThePanelThenSavedAndLoadedAgain)
{
    Start();
    Form->BuiltInPanel().Panel().Memory().SetEventHistory({"FIRE Zone 1", "FAULT Loop 2", "RESET"});
    Form->SetActivePageIndex(kPageViewEventLog);
    QPushButton* load = Find<QPushButton>("btnLoadFromPanel");
    EXPECT_EQ(load->text(), "Load Event History From Panel 1");
    Dialogs.YesNo = {true}; // clear the events as we go
    load->click();
    ASSERT_TRUE(WaitForTransfer());
    EXPECT_EQ(Dialogs.Questions.front(), "Do you want to clear the events as we go?");
    EXPECT_TRUE(Dialogs.Messages.empty()) << Dialogs.Messages.front().Text;
    EXPECT_EQ(Form->EventLogPage()->Lines(), (TSigLines{"FIRE Zone 1", "FAULT Loop 2", "RESET"}));
    EXPECT_TRUE(Form->BuiltInPanel().Panel().Memory().EventHistory().empty());

    const std::string file = PathOf("events.log");
    Dialogs.Files = {file};
    Find<QPushButton>("SaveLogButton")->click();
    EXPECT_EQ(SigReadFileBytes(file), "FIRE Zone 1\r\nFAULT Loop 2\r\nRESET\r\n");

    Find<QPushButton>("ClearLogButton")->click();
    Dialogs.Files = {file};
    Find<QPushButton>("LoadLogButton")->click();
    EXPECT_EQ(Form->EventLogPage()->Lines(), (TSigLines{"FIRE Zone 1", "FAULT Loop 2", "RESET"}));
    // A new document empties the display (the transfer read the panel's versions into the document: its
    // changes are dropped).
    Dialogs.Prompt = {TSigPromptResult::prNo};
    Form->FileNew();
    EXPECT_TRUE(Log()->toPlainText().isEmpty());
}

} // namespace
} // namespace krn
