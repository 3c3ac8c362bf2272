// The port of the desktop tool: the choice at start-up, the names it is shown by, the port dialog, and
// what the window tells about the line (the status bar, the contact, a transfer's end) and asks of the
// processor while idle.
#include "comms/transfercontrol.h"
#include "framework/sigregistry.h"
#include "platform/builtinpanel.h"
#include "platform/pseudoterminal.h"
#include "platform/qtpolltimer.h"
#include "sim/virtualpanel.h"
#include "site/sitefile.h"
#include "ui/dialogs/portdialog.h"
#include "ui/dialogs/statuswindow.h"
#include "ui/portsetting.h"
#include "ui/uitesting.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>

namespace krn {
namespace {

// An on-board port: no description, maker or serial, and no USB ids.
TSerialPortEntry OnBoard(const char* pName)
{
    // The fields are the name twice, a path, description, maker, serial and two optional USB ids;
    // "ttyS0" gives the path "/dev/ttyS0".
    return {pName, pName, QStringLiteral("/dev/") + pName, "", "", "", std::nullopt, std::nullopt};
}

// A USB adapter: the two ids are always set, even when the texts are given empty as in the tests
// below, and it is the ids that mark it as USB.
TSerialPortEntry Adapter(const char* pName, const char* pDescription = "FT232R USB UART", const char* pMaker = "FTDI",
                         const char* pSerial = "A50285BI")
{
    return {pName,  pName,   QStringLiteral("/dev/") + pName, pDescription,
            pMaker, pSerial, std::uint16_t{0x0403},           std::uint16_t{0x6001}};
}

TEST(PortSetting, WithNothingStoredTheFirstUsbAdapterIsThePortElseTheSimulatedPanel)
{
    // Each case pairs the ports found with the port the tool should open first.
    const struct {
        std::vector<TSerialPortEntry> Ports;
        const char* Chosen;
    } cases[] = {
        {{}, "sim"},
        {{OnBoard("ttyS0")}, "sim"},
        {{OnBoard("ttyS0"), OnBoard("ttyS1"), OnBoard("ttyS2")}, "sim"},
        {{OnBoard("ttyS0"), Adapter("ttyUSB0")}, "ttyUSB0"},
        {{Adapter("ttyACM0"), OnBoard("ttyS0"), Adapter("ttyUSB0")}, "ttyACM0"},
        {{OnBoard("COM1"), Adapter("COM4")}, "COM4"},
    };
    // Each case gets a fresh empty store, so nothing is stored and the choice depends on the list
    // alone. The first entry with USB ids wins in list order, so ttyACM0 beats the later ttyUSB0;
    // with none, "sim" is chosen.
    for (const auto& c : cases) {
        testing::TMemoryStore store;
        TSigRegistry settings(store);
        EXPECT_EQ(InitialPortName(settings, c.Ports), c.Chosen) << c.Ports.size();
    }
}

TEST(PortSetting, AStoredChoiceWinsAndATypedPortIsStoredLikeTheOthers)
{
    testing::TMemoryStore store;
    TSigRegistry settings(store);
    const std::vector<TSerialPortEntry> ports = {Adapter("ttyUSB0"), OnBoard("ttyS0")};
    // Only the number is stored, with no name: it is read back as "COM3", even though no listed
    // port has that name.
    settings.WriteInteger("Port", 3);
    EXPECT_EQ(InitialPortName(settings, ports), "COM3");
    // A listed port stores its name, and the number read back for ttyS0 here is 2.
    StorePortChoice(settings, "ttyS0", ports);
    EXPECT_EQ(InitialPortName(settings, ports), "ttyS0");
    EXPECT_EQ(settings.ReadInteger("Port"), 2);
    // A path outside the list stores number 0 and is still found again by name.
    StorePortChoice(settings, "/dev/pts/7", ports);
    EXPECT_EQ(InitialPortName(settings, ports), "/dev/pts/7");
    EXPECT_EQ(settings.ReadInteger("Port"), 0);
    // The simulated panel stores its name and number 0 as well.
    StorePortChoice(settings, "sim", ports);
    EXPECT_EQ(settings.ReadString("PortName"), "sim");
    EXPECT_EQ(settings.ReadInteger("Port"), 0);
    // The number is read from the digits after "COM" even when no listed port has that name.
    EXPECT_EQ(PortNumberOf("COM12", ports), 12);
}

TEST(PortSetting, EachPortIsShownWithItsDescription)
{
    // ttyUSB1 has ids but no texts, ttyACM0's maker repeats its description, and COM1 has texts
    // but no ids.
    const std::vector<TSerialPortEntry> ports = {Adapter("ttyUSB0"),
                                                 Adapter("ttyUSB1", "", "", ""),
                                                 Adapter("ttyACM0", "USB Serial", "USB Serial", ""),
                                                 OnBoard("ttyS0"),
                                                 {"COM1", "COM1", "\\\\.\\COM1", "Communications Port",
                                                  "(Standard port types)", "", std::nullopt, std::nullopt}};
    // A full entry shows its maker and serial in brackets; an adapter with no texts becomes "USB
    // serial adapter"; a maker equal to the description is not repeated; a port without ids is
    // on-board. "sim" is listed after the ports.
    const std::vector<TPortChoice> expected = {
        {"ttyUSB0", "ttyUSB0 - FT232R USB UART (FTDI, serial number A50285BI)"},
        {"ttyUSB1", "ttyUSB1 - USB serial adapter"},
        {"ttyACM0", "ttyACM0 - USB Serial"},
        {"ttyS0", "ttyS0 - on-board serial port"},
        {"COM1", "COM1 - Communications Port (on-board)"},
        {"sim", "Simulated panel (built-in)"},
    };
    EXPECT_EQ(PortChoicesFor(ports), expected);
    // A full path is matched to its entry and keeps the path as it was given at the front.
    EXPECT_EQ(PortDisplayName("/dev/ttyUSB0", ports), "/dev/ttyUSB0 - FT232R USB UART (FTDI, serial number A50285BI)");
    // A path matching no entry is shown bare.
    EXPECT_EQ(PortDisplayName("/dev/pts/3", ports), "/dev/pts/3");
    EXPECT_EQ(PortStatusText("ttyS0", ports), "Port: ttyS0 - on-board serial port");
    // The simulated panel's status adds a hint on where to choose a real port.
    EXPECT_EQ(PortStatusText("sim", ports),
              "Port: Simulated panel (built-in), a simulation - choose a real port under Settings, Select Serial Port");
}

// ---- the port dialog ------------------------------------------------------------------------------

class PortDialog : public ::testing::Test {
protected:
    TDlgSelCommPort Dialog;
    // PortChoicesFor appends "sim", so this gives three choices: ttyUSB0 as Port0, ttyS0 as Port1,
    // and the simulated panel.
    std::vector<TPortChoice> Listed = PortChoicesFor({Adapter("ttyUSB0"), OnBoard("ttyS0")});

    PortDialog()
    {
        // The lister returns whatever Listed holds when it is called, so a test can change Listed
        // before pressing Refresh.
        Dialog.SetPortLister([this] { return Listed; });
    }
    // Finds a child by objectName, and reports the missing name as a failure.
    template <class T> T* Find(const char* pName) const
    {
        T* w = Dialog.findChild<T*>(QString::fromLatin1(pName));
        EXPECT_NE(w, nullptr) << pName;
        return w;
    }
    QLineEdit* Other() { return Find<QLineEdit>("edtOtherPort"); }
    QPushButton* OK() { return Find<QPushButton>("OKBtn"); }
};

TEST_F(PortDialog, ThePortInUseIsPreselectedAListedOneByItsEntryAnotherAsTypedPort)
{
    // The port in use matches the second entry, so the second radio button, Port1, is checked.
    Dialog.SetPorts(Listed, "ttyS0");
    EXPECT_TRUE(Find<QRadioButton>("Port1")->isChecked());
    EXPECT_EQ(Find<QRadioButton>("Port1")->text(), "ttyS0 - on-board serial port");
    EXPECT_EQ(Dialog.ChosenPort(), "ttyS0");
    // The no-ports label stays hidden while real ports are listed.
    EXPECT_TRUE(Find<QLabel>("lblNoPorts")->isHidden());

    // A pseudo-terminal in use, or an adapter unplugged: shown as the typed port, so OK keeps it.
    Dialog.SetPorts(Listed, "/dev/pts/4");
    // A port in use that is not listed checks the other-port button and fills the edit, so OK
    // keeps it.
    EXPECT_TRUE(Find<QRadioButton>("rbOtherPort")->isChecked());
    EXPECT_EQ(Other()->text(), "/dev/pts/4");
    EXPECT_EQ(Dialog.ChosenPort(), "/dev/pts/4");

    // With no ports found, only the simulated panel is listed, as Port0.
    Dialog.SetPorts(PortChoicesFor({}), "sim");
    EXPECT_TRUE(Find<QRadioButton>("Port0")->isChecked());
    EXPECT_FALSE(Find<QLabel>("lblNoPorts")->isHidden()); // "No Ports available!" on this machine
}

TEST_F(PortDialog, TypingChoosesTheTypedPortAndAnEmptyOneCannotBeAccepted)
{
    Dialog.SetPorts(Listed, "ttyUSB0");
    Dialog.show();
    // Typing in the edit selects the other-port button; ChosenPort trims "  /dev/pts/9 " to
    // "/dev/pts/9".
    QTest::keyClicks(Other(), "  /dev/pts/9 ");
    EXPECT_TRUE(Find<QRadioButton>("rbOtherPort")->isChecked());
    EXPECT_EQ(Dialog.ChosenPort(), "/dev/pts/9");
    EXPECT_TRUE(OK()->isEnabled());
    Other()->clear();
    // An empty typed port turns OK off.
    EXPECT_FALSE(OK()->isEnabled());
    // Return cannot accept while OK is off, so the dialog stays shown.
    QTest::keyClick(&Dialog, Qt::Key_Return);
    EXPECT_TRUE(Dialog.isVisible());
    // Choosing a listed port turns OK on again, whatever the edit holds.
    Find<QRadioButton>("Port0")->click();
    EXPECT_TRUE(OK()->isEnabled());
    EXPECT_EQ(Dialog.ChosenPort(), "ttyUSB0");
}

TEST_F(PortDialog, RefreshListsThePortsAgainKeepingTheChoice)
{
    // ttyUSB7 is not listed yet, so it is taken as a typed port.
    Dialog.SetPorts(Listed, "ttyUSB7");
    ASSERT_EQ(Dialog.ChosenPort(), "ttyUSB7");
    Listed = PortChoicesFor({Adapter("ttyUSB7"), OnBoard("ttyS0")}); // the adapter plugged in
    QTest::mouseClick(Find<QPushButton>("btnRefresh"), Qt::LeftButton);
    // After the refresh the kept name matches the first entry, so that entry's button is checked
    // instead of the typed one.
    EXPECT_TRUE(Find<QRadioButton>("Port0")->isChecked());
    EXPECT_EQ(Find<QRadioButton>("Port0")->text(), "ttyUSB7 - FT232R USB UART (FTDI, serial number A50285BI)");
    EXPECT_EQ(Dialog.ChosenPort(), "ttyUSB7");
    EXPECT_EQ(Dialog.findChildren<QRadioButton*>().size(), 4); // two ports, the simulated panel, another
    Listed = PortChoicesFor({OnBoard("ttyS0")});               // and out again
    QTest::mouseClick(Find<QPushButton>("btnRefresh"), Qt::LeftButton);
    // Once it is gone again the choice is kept, and falls back to the typed port.
    EXPECT_EQ(Dialog.ChosenPort(), "ttyUSB7");
    EXPECT_TRUE(Find<QRadioButton>("rbOtherPort")->isChecked());
}

TEST_F(PortDialog, TheTitleHasRoomToBeRead)
{
    Dialog.SetPorts(Listed, "ttyS0");
    Dialog.show();
    EXPECT_EQ(Dialog.windowTitle(), "Select Comms Port");
    // The dialog is at least three times as wide as its title text in pixels.
    EXPECT_GE(Dialog.width(), 3 * Dialog.fontMetrics().horizontalAdvance(Dialog.windowTitle()));
}

// ---- the window ---------------------------------------------------------------------------------------

class PortWindow : public testing::TWindowTest {
protected:
    // The label that tells how the last transfer ended.
    QLabel* LastTransfer() { return Find<QLabel>("lblLastTransfer"); }
    void Click(const char* pButton) { QTest::mouseClick(Find<QToolButton>(pButton), Qt::LeftButton); }
};

// The virtual panel's pseudo-terminal typed in the port dialog: the port is used, stored and named, and a
// load from it succeeds.
TEST_F(PortWindow, APseudoTerminalTypedInThePortDialogIsUsedAndStored)
{
    // A real pseudo-terminal pair: the virtual panel serves one end and the tool is pointed at the
    // other.
    TPseudoTerminal terminal;
    ASSERT_TRUE(terminal.Create()) << terminal.ErrorText();
    TVirtualPanel panel;
    // Zone 7 is named so that the load below can be seen to have come from this panel.
    panel.Site().ZoneList()->GetZone(7)->SetName("Boiler room");
    TQtPollTimer panelTimer;
    // The panel's own timer polls whenever the terminal has data ready.
    panelTimer.PollOnReadyRead(terminal);
    ASSERT_TRUE(panel.Attach(terminal));
    panel.SetPollTimer(&panelTimer);
    // The slave end's path is what the user types into the port dialog.
    const std::string path = terminal.SlavePath();
    Start();
    // Nothing is stored yet, so the tool starts on the simulated panel.
    ASSERT_EQ(Form->PortName(), "sim");

    std::string preselected;
    // Stands in for the user: records what the dialog preselected, types the path, and presses OK.
    Dialogs.OnPortDialog = [&](QDialog& pDialog) {
        preselected = static_cast<TDlgSelCommPort&>(pDialog).ChosenPort();
        QTest::keyClicks(pDialog.findChild<QLineEdit*>("edtOtherPort"), QString::fromStdString(path));
        QTest::mouseClick(pDialog.findChild<QPushButton*>("OKBtn"), Qt::LeftButton);
    };
    Find<QAction>("SelectCommPort1")->trigger();
    EXPECT_EQ(preselected, "sim");
    EXPECT_EQ(Form->PortName(), path);
    EXPECT_EQ(Store.Values["PortName"], path);
    // A typed path stores number 0, as StorePortChoice does.
    EXPECT_EQ(Store.Values["Port"], "0");
    // The path is in no list, so it is shown bare.
    EXPECT_EQ(Find<QLabel>("lblPort")->text().toStdString(), "Port: " + path);

    Click("btnLoadAllFromPanel");
    ASSERT_TRUE(WaitForTransfer());
    // front() is read only when the expectation fails, which is when Messages is not empty.
    EXPECT_TRUE(Dialogs.Messages.empty()) << Dialogs.Messages.front().Text;
    EXPECT_EQ(Site().ZoneList()->GetZone(7)->Name(), "Boiler room");
    // rfind at position 0 returning 0 means the text begins with this phrase.
    EXPECT_EQ(LastTransfer()->text().toStdString().rfind("Loaded everything from panel 1 on " + path + " in ", 0), 0u)
        << LastTransfer()->text().toStdString();

    // The dialog offers the port in use again, as typed.
    Dialogs.OnPortDialog = [&](QDialog& pDialog) {
        preselected = static_cast<TDlgSelCommPort&>(pDialog).ChosenPort();
        // Rejecting the dialog leaves the port as it was.
        pDialog.reject();
    };
    Find<QAction>("SelectCommPort1")->trigger();
    EXPECT_EQ(preselected, path);
    EXPECT_EQ(Form->PortName(), path);
    // panelTimer was declared after panel and is destroyed first, so the panel lets go of it
    // before the test ends.
    panel.SetPollTimer(nullptr);
    panel.Detach();
}

// After a transfer the status bar says what was done, on which port and in how long; the status
// window's bar runs once over the whole load.
TEST_F(PortWindow, AfterATransferTheStatusBarSaysWhatWasDoneAndTheBarRanOnce)
{
    Start();
    // The simulated panel's status text carries the hint to choose a real port.
    EXPECT_NE(Find<QLabel>("lblPort")->text().indexOf("a simulation - choose a real port"), -1);
    auto* bar = Form->StatusWindow().findChild<QProgressBar*>("Progress");
    ASSERT_NE(bar, nullptr);
    std::vector<int> values;
    // Records every value the status window's progress bar takes during the load.
    QObject::connect(bar, &QProgressBar::valueChanged, bar, [&](int v) { values.push_back(v); });
    Click("btnLoadAllFromPanel");
    ASSERT_TRUE(WaitForTransfer());
    ASSERT_TRUE(Dialogs.Messages.empty()) << Dialogs.Messages.front().Text;
    const QString done = LastTransfer()->text();
    EXPECT_TRUE(done.startsWith("Loaded everything from panel 1 on the simulated panel in ")) << done.toStdString();
    EXPECT_TRUE(done.endsWith(" s")) << done.toStdString();
    EXPECT_EQ(bar->maximum(), TTransferProgress::kScale);
    ASSERT_GE(values.size(), 3u);
    // The last recorded value is the reset, which would break the ordering check.
    values.pop_back(); // hiding the window resets the bar
    // Once the reset is dropped the values only rise, so the bar ran once rather than restarting
    // for each part of the load.
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    // It ends at nine tenths of the scale or more, in integer division.
    EXPECT_GE(values.back(), TTransferProgress::kScale * 9 / 10);
}

// The simulated panel is panel 1: addressed as panel 2 it answers the handshake but nothing else, and
// the load ends within seconds saying so.
TEST_F(PortWindow, APanelNumberNoPanelAnswersToIsNamedInTheFailure)
{
    Start();
    // The spin box is set through its line edit, as typing would.
    Find<QAbstractSpinBox>("PanelNumber")->findChild<QLineEdit*>()->setText("2");
    // A queued Yes answers the question the load asks about the changed panel number.
    Dialogs.YesNo.push_back(true); // the panel number is the document's: the load asks over the change
    Click("btnLoadAllFromPanel");
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(WaitForTransfer());
    // The failure must end the load within 15 seconds.
    EXPECT_LT(clock.elapsed(), 15000);
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Dialogs.Messages[0].Kind, TMessageKind::mkError);
    // The error is WrongPanelText followed by a line naming where the panel is chosen.
    EXPECT_EQ(Dialogs.Messages[0].Text, WrongPanelText(2, "the simulated panel") +
                                            "\nThe panel addressed is chosen in the tool bar's Panel Number.");
    EXPECT_TRUE(
        LastTransfer()->text().startsWith("Loading everything from panel 2 on the simulated panel failed after "))
        << LastTransfer()->text().toStdString();
}

// Idle, nothing wakes the window more than once a second: the port's poll rests between transfers
// (the port stays open), the clock runs only while the site page shows it, and the diagnostic and
// name-length timers only while they have work.
TEST_F(PortWindow, AnIdleWindowRunsOnlyTheTimersThatHaveWork)
{
    Start();
    // Looks up a timer by its objectName.
    auto timer = [this](const char* pName) { return Form->findChild<QTimer*>(QString::fromLatin1(pName)); };
    // At start the site page shows, so its clock runs while Timer2 and Timer3 are idle.
    EXPECT_TRUE(timer("Timer1")->isActive()); // the site page's clock is shown
    EXPECT_FALSE(timer("Timer2")->isActive());
    EXPECT_FALSE(timer("Timer3")->isActive());
    // Leaving the site page stops the clock.
    Form->SetActivePageIndex(kPageZoneConfig);
    EXPECT_FALSE(timer("Timer1")->isActive());

    Click("btnLoadAllFromPanel");
    // The port polls while a transfer runs.
    EXPECT_TRUE(Form->PollTimer().Ticking());
    ASSERT_TRUE(WaitForTransfer());
    // Lets the handlers that end the transfer run before its state is read.
    QApplication::processEvents();
    // Between transfers the port stays open and its poll stays set up, but does not tick.
    EXPECT_TRUE(Form->PanelComms().IsOpen());
    EXPECT_TRUE(Form->PollTimer().Active());
    EXPECT_FALSE(Form->PollTimer().Ticking());

    // The event log page polls the port for the live log, and leaving it stops that again.
    Form->SetActivePageIndex(kPageViewEventLog); // the live log polls
    EXPECT_TRUE(Form->PollTimer().Ticking());
    Form->SetActivePageIndex(kPageSiteConfig);
    EXPECT_FALSE(Form->PollTimer().Ticking());
    EXPECT_TRUE(timer("Timer1")->isActive());
    // The window state change arrives as an event, so it is processed before the clock is checked.
    Form->showMinimized();
    QApplication::processEvents();
    EXPECT_FALSE(timer("Timer1")->isActive());
    Form->showNormal();
    QApplication::processEvents();
    EXPECT_TRUE(timer("Timer1")->isActive());

    // The diagnostics give Timer2 work, so it starts.
    Form->RevealDiagnostics();
    EXPECT_TRUE(timer("Timer2")->isActive());
}

} // namespace
} // namespace krn
