/*
 * Drives the main window through its widgets to check page switching, the panel number, the file
 * commands and their not-saved prompt, protocol changes, window placement and transfers to and
 * from a panel. Each test calls Start, finds controls by object name, acts on them as a user
 * would, and then checks the document (Site), the window and the recorded dialogs. Answers are set
 * on Dialogs (YesNo, Prompt, Files, Port) before the action that asks for them, and what was asked
 * or shown (Questions, Messages, Prompts) is read afterwards. Transfers run against the built-in
 * simulated panel or a virtual panel on a pseudo-terminal, and WaitForTransfer is called before
 * their results are checked.
 */
#include "framework/sigtextfile.h"
#include "platform/builtinpanel.h"
#include "platform/pseudoterminal.h"
#include "platform/qtpolltimer.h"
#include "reports/frmprint.h"
#include "sim/virtualpanel.h"
#include "site/protocolbuttonsfile.h"
#include "ui/dialogs/aboutbox.h"
#include "ui/dialogs/statuswindow.h"
#include "ui/pages/cepage.h"
#include "ui/pages/commentspage.h"
#include "ui/pages/languagepage.h"
#include "ui/uitesting.h"
#include "ui/windowplacement.h"
#include "widgets/timespinbutton.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QUrl>

#include <fstream>

namespace krn {
namespace {

using testing::TWindowTest;

// A missing button gives an empty string, so a wrong object name fails the comparison instead of
// dereferencing null.
QString TextOf(QAbstractButton* pButton)
{
    return pButton ? pButton->text() : QString();
}

// Helpers over TWindowTest that fetch the page's load and save buttons, the page tabs and the menu
// actions by object name.
class MainWindow : public TWindowTest {
protected:
    QPushButton* LoadButton() { return Find<QPushButton>("btnLoadFromPanel"); }
    QPushButton* SaveButton() { return Find<QPushButton>("btnSavetoPanel"); }
    // Shown on the window once its layouts have run (a hidden page's controls count as shown when they
    // are not hidden themselves).
    bool Shown(QWidget* pWidget)
    {
        QApplication::processEvents();
        return !pWidget->isHidden();
    }
    QTabWidget* Pages() { return Form->ConfigPages(); }
    QAction* Action(const char* pName) { return Find<QAction>(pName); }
};

TEST_F(MainWindow, StartsOnTheSiteConfigPageOfANewDocument)
{
    Start();
    // A new document has no file name and is not marked changed, so Save is off and the title
    // carries no trailing star.
    EXPECT_EQ(Form->windowTitle(), "KRN Programming Tools 6.9 - <No Name>");
    EXPECT_EQ(Form->ActivePageIndex(), kPageSiteConfig);
    // Each page sets its own help context: 60 here, 30 on zone config and 80 on the event log.
    EXPECT_EQ(Form->HelpContext(), 60);
    EXPECT_FALSE(Form->PageShown(kPageLanguage));
    EXPECT_FALSE(Form->PageShown(kPageNotUsedNow));
    EXPECT_TRUE(Form->PageShown(kPageLoop2));
    EXPECT_EQ(Pages()->tabText(Pages()->indexOf(Form->CEPage())), "C && E Config");
    EXPECT_FALSE(Find<QToolButton>("btnSave")->isEnabled());
    EXPECT_EQ(TextOf(LoadButton()), "Load Site Config From Panel 1");
    EXPECT_EQ(TextOf(SaveButton()), "Save Site Config To Panel 1");
    EXPECT_FALSE(Site().IsDirty());
    EXPECT_TRUE(Dialogs.Messages.empty());

    // The first change marks the document and enables Save.
    Site().SetClientName("Riverside Hall");
    EXPECT_TRUE(Find<QToolButton>("btnSave")->isEnabled());
    EXPECT_EQ(Form->windowTitle(), "KRN Programming Tools 6.9 - <No Name> *");
}

TEST_F(MainWindow, PanelNumberRenamesBothButtonsAndAddressesTheLink)
{
    Start();
    Form->SetActivePageIndex(kPageZoneConfig);
    EXPECT_EQ(Form->HelpContext(), 30);
    auto* number = Find<QAbstractSpinBox>("PanelNumber");
    // Setting the editor's text takes effect at once, without Enter: both button captions and the
    // link's panel number change to 4.
    number->findChild<QLineEdit*>()->setText("4");
    EXPECT_EQ(TextOf(LoadButton()), "Load Zone Configuration From Panel 4");
    EXPECT_EQ(TextOf(SaveButton()), "Save Zone Configuration To Panel 4");
    EXPECT_EQ(Site().PanelNumber(), 4);
    EXPECT_EQ(Form->PanelComms().PanelNumber(), 4);
    number->findChild<QLineEdit*>()->setText("9"); // not a panel: nothing follows it
    EXPECT_EQ(Site().PanelNumber(), 4);
    EXPECT_EQ(TextOf(LoadButton()), "Load Zone Configuration From Panel 4");
}

// A number outside 1 to 8 (or none) typed into the panel number is refused on Enter or on leaving the
// field: "Range Error ", and the field shows the panel addressed again, as both buttons say. (Typing
// "12" addresses panel 1 at its first key, as every number typed takes effect at once.)
TEST_F(MainWindow, APanelNumberOutOfRangeReturnsToTheNumberInUse)
{
    // Each case types into the emptied field and ends either with Enter or by moving the focus to
    // the load button; InUse is the number that the field, the document, the link and the caption
    // must hold afterwards.
    const struct {
        const char* Typed;
        bool Enter; // else the focus leaves the field
        int InUse;
    } cases[] = {{"9", true, 4}, {"0", false, 4}, {"", true, 4}, {"12", false, 1}};
    Start(); // the window shows the editors' refusals as its error messages
    Form->SetActivePageIndex(kPageGroupConfig);
    auto* number = Find<QAbstractSpinBox>("PanelNumber");
    auto* edit = number->findChild<QLineEdit*>();
    // The field starts on 4, so each refused number has a known value to return to.
    number->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, "4");
    QTest::keyClick(edit, Qt::Key_Return);
    ASSERT_EQ(Site().PanelNumber(), 4);
    EXPECT_TRUE(Dialogs.Messages.empty());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        Dialogs.Messages.clear();
        number->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, c.Typed);
        if (c.Enter)
            QTest::keyClick(edit, Qt::Key_Return);
        else
            Find<QPushButton>("btnLoadFromPanel")->setFocus();
        // Every case raises exactly one "Range Error " message, including its trailing space.
        EXPECT_EQ(Dialogs.MessageTexts(), std::vector<std::string>{"Range Error "});
        EXPECT_EQ(edit->text(), QString::number(c.InUse));
        EXPECT_EQ(Site().PanelNumber(), c.InUse);
        EXPECT_EQ(Form->PanelComms().PanelNumber(), c.InUse);
        EXPECT_EQ(TextOf(LoadButton()), QStringLiteral("Load Group Config From Panel %1").arg(c.InUse));
    }
}

// Edit, "Undo" and "Redo" answer Alt+Backspace and Shift+Alt+Backspace as well as the usual keys.
TEST_F(MainWindow, UndoAndRedoAnswerTheirKeys)
{
    Start();
    const QList<QKeySequence> undo{QKeySequence(QStringLiteral("Ctrl+Z")),
                                   QKeySequence(QStringLiteral("Alt+Backspace"))};
    const QList<QKeySequence> redo{QKeySequence(QStringLiteral("Ctrl+Y")), QKeySequence(QStringLiteral("Ctrl+Shift+Z")),
                                   QKeySequence(QStringLiteral("Shift+Alt+Backspace"))};
    // The actions carry the extra keys alongside the usual ones, in exactly this order.
    EXPECT_EQ(Action("EditUndo")->shortcuts(), undo);
    EXPECT_EQ(Action("EditRedo")->shortcuts(), redo);

    Form->SetActivePageIndex(kPageGroupConfig);
    // The click toggles the re-sound setting, and changed holds the value after the click.
    Find<QCheckBox>("chkReSound")->click();
    const bool changed = Site().ReSound_Function();
    Find<QCheckBox>("chkReSound")->setFocus();
    // The keys go to the focused check box and still reach the window's Undo and Redo:
    // Alt+Backspace restores the old value, and Shift+Alt+Backspace brings the click's value back.
    QTest::keyClick(Find<QCheckBox>("chkReSound"), Qt::Key_Backspace, Qt::AltModifier);
    EXPECT_NE(Site().ReSound_Function(), changed);
    QTest::keyClick(Find<QCheckBox>("chkReSound"), Qt::Key_Backspace, Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(Site().ReSound_Function(), changed);
}

// The window opens in the middle of the screen the first time, and where it was left after that.
TEST_F(MainWindow, TheWindowIsCentredAtFirstAndThenKeepsItsPlace)
{
    // CentredOn splits the spare room evenly: (1920 - 1000) / 2 = 460 and (1080 - 700) / 2 = 190.
    // On a screen starting at (100, 30) the offsets are added: 100 + 140 = 240 and 30 + 147 = 177.
    EXPECT_EQ(CentredOn(QRect(0, 0, 1920, 1080), QSize(1000, 700)), QPoint(460, 190));
    EXPECT_EQ(CentredOn(QRect(100, 30, 1280, 994), QSize(1000, 700)), QPoint(240, 177));
    // A window wider than the screen would start at (800 - 1135) / 2, left of the screen's edge,
    // so the result is held at the top-left corner instead.
    EXPECT_EQ(CentredOn(QRect(0, 0, 800, 600), QSize(1135, 700)),
              QPoint(0, 0)); // larger: the title bar stays reachable

    Start();
    // With no stored placement, the first start centres the window on its screen's available area.
    const QRect screen = Form->screen()->availableGeometry();
    EXPECT_EQ(Form->pos(), CentredOn(screen, Form->size()));
    Form->move(screen.left() + 20, screen.top() + 30);
    Form->resize(Form->size() + QSize(40, 30));
    const QRect left = Form->geometry();
    // Closing stores the placement as one setting; the next start reads it and restores the moved
    // and resized geometry.
    ASSERT_TRUE(Form->close());
    ASSERT_EQ(Store.Values.count(kWindowPlacementSetting), 1u);
    Form.reset();
    Start();
    EXPECT_EQ(Form->geometry(), left);
}

TEST_F(MainWindow, EventLogAndCommentsPagesShowTheirOwnButtons)
{
    Start();
    Form->SetActivePageIndex(kPageViewEventLog);
    // The event log page keeps the load button, hides the save button and shows its three log
    // buttons.
    EXPECT_TRUE(Shown(LoadButton()));
    EXPECT_FALSE(Shown(SaveButton()));
    EXPECT_EQ(TextOf(LoadButton()), "Load Event History From Panel 1");
    for (const char* name : {"ClearLogButton", "LoadLogButton", "SaveLogButton"})
        EXPECT_TRUE(Shown(Find<QPushButton>(name))) << name;
    EXPECT_EQ(Form->HelpContext(), 80);

    Form->SetActivePageIndex(kPageComments);
    EXPECT_FALSE(Shown(LoadButton()));
    EXPECT_FALSE(Shown(SaveButton()));
    for (const char* name : {"ClearLogButton", "LoadLogButton", "SaveLogButton"})
        EXPECT_FALSE(Shown(Find<QPushButton>(name))) << name;
    EXPECT_EQ(TextOf(LoadButton()), "Load Event History From Panel 1"); // unchanged

    Form->SetActivePageIndex(kPageCEConfig);
    EXPECT_TRUE(Shown(SaveButton()));
    EXPECT_EQ(TextOf(SaveButton()), "Save Cause && Effect table To Panel 1");
}

TEST_F(MainWindow, OneLoopSiteHidesLoopTwoEverywhere)
{
    Start();
    // With one loop, the Loop 2 page and the loop 2 radio button are hidden, while loading Loop 1
    // from the summary page stays possible.
    Form->SetNoOfLoops(1);
    EXPECT_FALSE(Form->PageShown(kPageLoop2));
    EXPECT_FALSE(Shown(Find<QRadioButton>("radLoop2")));
    Form->SetActivePageIndex(kPageLoopSummary);
    EXPECT_EQ(TextOf(LoadButton()), "Load Loop 1 From Panel 1");
    EXPECT_TRUE(LoadButton()->isEnabled());

    // A document of one loop, opened from a file, shows no "Loop 2" either.
    Form->SetNoOfLoops(2);
    // The window was set back to two loops just before this, so Loop 2 being hidden after the open
    // can only come from the file's own loop count.
    Site().SetNoOfLoops(1);
    const std::string file = PathOf("one-loop.krn");
    Dialogs.Files = {file};
    ASSERT_TRUE(Site().SaveAs(file));
    // The document was just saved, so FileNew asks nothing, and the new document shows Loop 2
    // again.
    Form->FileNew();
    EXPECT_TRUE(Form->PageShown(kPageLoop2));
    ASSERT_TRUE(Form->OpenFile(file));
    EXPECT_FALSE(Form->PageShown(kPageLoop2));
}

TEST_F(MainWindow, ProtocolSwitchDeclinedKeepsTheDocumentAcceptedRenewsItWithoutAPrompt)
{
    Start();
    Site().SetClientName("Riverside Hall");
    // Declining the switch keeps the protocol, the client name and the unsaved mark.
    Dialogs.YesNo = {false};
    Action("changeToHochiki")->trigger();
    ASSERT_EQ(Dialogs.Questions.size(), 1u);
    EXPECT_EQ(Dialogs.Questions[0],
              "You are switching to Hochiki protocol. This will clear your current setup. Do you wish to continue?");
    EXPECT_EQ(Site().SystemType(), TSystemType::stApolloLoop);
    EXPECT_EQ(Site().ClientName(), "Riverside Hall");
    EXPECT_TRUE(Site().IsDirty());

    Dialogs.YesNo = {true};
    Action("changeToHochiki")->trigger();
    // An accepted switch clears the setup without the not-saved prompt, even with changes unsaved.
    // The Hochiki tone list then replaces the Apollo one, and the site config page comes to the
    // front.
    EXPECT_EQ(Dialogs.Prompts, 0);
    EXPECT_EQ(Site().SystemType(), TSystemType::stHochikiLoop);
    EXPECT_EQ(Site().ClientName(), "");
    EXPECT_TRUE(Shown(Find<QComboBox>("Cont_Tone_Box")));
    EXPECT_FALSE(Shown(Find<QComboBox>("Cont_Tone_Box_Apollo")));
    EXPECT_EQ(Form->ActivePageIndex(), kPageSiteConfig);
}

TEST_F(MainWindow, CatalogueWithoutVANTHidesItAndAVANTDocumentFallsBackToApollo)
{
    // A copy of KRN_PROTOCOL_BUTTONS_FILE with VANT turned off is written to the test's directory
    // and passed to Start, so the window reads this copy instead.
    TProtocolButtonsFile catalogue;
    ASSERT_TRUE(catalogue.Load(KRN_PROTOCOL_BUTTONS_FILE));
    catalogue.SetVANT_Protocol_Available(false);
    ASSERT_TRUE(Dir.isValid());
    const std::string path = PathOf("Protocol_Buttons.cfg");
    ASSERT_TRUE(catalogue.SaveAs(path));
    Start(path);
    EXPECT_FALSE(Action("changeToVANT")->isVisible());
    EXPECT_TRUE(Action("changeToApollo")->isVisible());

    // Opening a VANT document reports the protocol as unavailable and leaves a clean Apollo
    // document with no file name, yet OpenFile still returns true.
    ASSERT_TRUE(Form->OpenFile(std::string(KRN_FIXTURES_DIR) + "/site/new_vant.krn"));
    EXPECT_EQ(Dialogs.MessageTexts(), std::vector<std::string>{"Panel Protocol unavailable"});
    EXPECT_EQ(Site().SystemType(), TSystemType::stApolloLoop);
    EXPECT_FALSE(Site().IsDirty());
    EXPECT_TRUE(Site().FileName().empty());
}

TEST_F(MainWindow, NotSavedPromptGuardsNewOpenAndClose)
{
    Start();
    const std::string saved = PathOf("saved.krn");
    Site().SetClientName("Riverside Hall");

    // Cancel at the prompt stops FileNew and leaves the changes in place.
    Dialogs.Prompt = {TSigPromptResult::prCancel};
    Form->FileNew();
    EXPECT_EQ(Dialogs.Prompts, 1);
    EXPECT_EQ(Site().ClientName(), "Riverside Hall");

    Form->close(); // Cancel again: the window stays
    EXPECT_EQ(Dialogs.Prompts, 2);
    EXPECT_TRUE(Form->isVisible());

    // Yes saves to the path given in Files before the new document opens.
    Dialogs.Prompt = {TSigPromptResult::prYes};
    Dialogs.Files = {saved};
    Form->FileNew();
    EXPECT_EQ(Site().ClientName(), "");
    EXPECT_FALSE(Site().IsDirty());
    ASSERT_TRUE(std::filesystem::exists(saved));

    Site().SetClientName("Other");
    // No discards "Other" and FileOpen loads the saved file, which becomes entry 0 of the file
    // history menu.
    Dialogs.Prompt = {TSigPromptResult::prNo};
    Dialogs.Files = {saved};
    Form->FileOpen();
    EXPECT_EQ(Site().ClientName(), "Riverside Hall");
    EXPECT_EQ(Site().FileName(), saved);
    EXPECT_EQ(Form->windowTitle(), "KRN Programming Tools 6.9 - saved.krn");
    QAction* history = Action("FileHistory0");
    EXPECT_TRUE(history->isVisible());
    EXPECT_EQ(history->text(), "&0: saved.krn");
    EXPECT_EQ(Store.Values.count("History 0"), 0u); // written back when the store closes
}

TEST_F(MainWindow, ADroppedDocumentOpensAfterThePrompt)
{
    Start();
    const std::string file = PathOf("dropped.krn");
    Site().SetClientName("Dropped Hall");
    Dialogs.Files = {file};
    Form->FileSaveAs();
    Form->FileNew(); // saved: no prompt
    Site().SetClientName("Unsaved");

    QMimeData data;
    // A local .krn file is accepted on drag enter; the drop raises the not-saved prompt once and,
    // after No, opens the dropped file.
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(file))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Form.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    Dialogs.Prompt = {TSigPromptResult::prNo};
    QApplication::sendEvent(Form.get(), &drop);
    // Runs any work the drop left queued before the checks.
    QApplication::processEvents();
    EXPECT_EQ(Dialogs.Prompts, 1);
    EXPECT_EQ(Site().ClientName(), "Dropped Hall");

    QMimeData other;
    // A file of another kind is refused at drag enter, so Qt delivers no drop for it.
    other.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/notes.txt"))});
    QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &other, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Form.get(), &refused);
    EXPECT_FALSE(refused.isAccepted());
}

TEST_F(MainWindow, AFileThatCannotBeReadShowsItsProblemsAndLeavesTheWindowUsable)
{
    Start();
    const std::string bad = PathOf("bad.krn");
    // A plain text file, not a site document: OpenFile returns false, and one error message
    // mentions both that the file could not be opened and a wrong file.
    std::ofstream(bad) << "this is not a site document\r\n";
    EXPECT_FALSE(Form->OpenFile(bad));
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Dialogs.Messages[0].Kind, TMessageKind::mkError);
    EXPECT_NE(Dialogs.Messages[0].Text.find("The file could not be opened"), std::string::npos);
    EXPECT_NE(Dialogs.Messages[0].Text.find("wrong file"), std::string::npos);
    // The failed open leaves a clean document, and the page buttons still follow the active page.
    EXPECT_FALSE(Site().IsDirty());
    Form->SetActivePageIndex(kPageZoneConfig);
    EXPECT_EQ(TextOf(LoadButton()), "Load Zone Configuration From Panel 1");
}

TEST_F(MainWindow, TheSimulatedPanelIsThePortWhenNothingElseIs)
{
    Start();
    // With no stored port the window uses "sim", and the port label explains that it is a
    // simulation and where to choose a real port.
    EXPECT_EQ(Form->PortName(), "sim");
    const QString status = Find<QLabel>("lblPort")->text();
    EXPECT_TRUE(status.contains("Simulated panel (built-in)"));
    EXPECT_TRUE(status.contains("a simulation"));
    EXPECT_TRUE(status.contains("Settings, Select Serial Port"));
}

TEST_F(MainWindow, AStoredPortThatIsGoneIsNamedWhenATransferStarts)
{
    // A stored name of a port the machine lacks is kept at start-up; the failure only shows when a
    // transfer opens the port.
    Store.Values["PortName"] = "ttyUSB7";
    Start();
    EXPECT_EQ(Form->PortName(), "ttyUSB7");
    QTest::mouseClick(Find<QToolButton>("btnLoadAllFromPanel"), Qt::LeftButton);
    ASSERT_TRUE(WaitForTransfer());
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Dialogs.Messages[0].Kind, TMessageKind::mkError);
    const std::string& text = Dialogs.Messages[0].Text;
    EXPECT_EQ(text.rfind("Cannot open serial port", 0), 0u);
    EXPECT_NE(text.find("ttyUSB7"), std::string::npos);
    EXPECT_NE(text.find("there is no such device"), std::string::npos);
    EXPECT_NE(text.find("This machine has no port of that name"), std::string::npos);
    // The status window has closed again after the failed start.
    EXPECT_FALSE(Form->StatusWindow().isVisible());

    // Choosing the simulated panel stores it.
    Dialogs.Port = "sim";
    // Choosing the simulated panel writes two settings: the name "sim" and the port index "0".
    Action("SelectCommPort1")->trigger();
    EXPECT_EQ(Form->PortName(), "sim");
    EXPECT_EQ(Store.Values["PortName"], "sim");
    EXPECT_EQ(Store.Values["Port"], "0");
}

// A serial line that vanishes in the middle of a load (an adapter pulled out): the transfer ends at
// once with one message naming the port, and what was loaded stays.
TEST_F(MainWindow, ALostLineEndsTheTransferAtOnceAndSaysWhy)
{
    // A pseudo-terminal with a virtual panel on its other end gives the window a real serial line,
    // which can be taken away in the middle of a load.
    auto terminal = std::make_unique<TPseudoTerminal>();
    ASSERT_TRUE(terminal->Create()) << terminal->ErrorText();
    TVirtualPanel panel;
    TQtPollTimer panelTimer;
    panelTimer.PollOnReadyRead(*terminal);
    ASSERT_TRUE(panel.Attach(*terminal));
    panel.SetPollTimer(&panelTimer);
    panel.SetPacing({true, 9600, 5}); // a whole load takes about twenty seconds
    const std::string port = terminal->SlavePath();
    Store.Values["PortName"] = port;
    Start();

    QTest::mouseClick(Find<QToolButton>("btnLoadAllFromPanel"), Qt::LeftButton);
    QElapsedTimer clock;
    clock.start();
    // Waits at most 20 seconds until the panel has answered five 'I' frames, so the load is under
    // way when the line goes.
    while (panel.AnsweredFrames('I') < 5 && clock.elapsed() < 20000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_GE(panel.AnsweredFrames('I'), 5);
    // The panel's polling is stopped and the panel detached before the terminal is destroyed.
    panel.SetPollTimer(nullptr);
    panel.Detach();
    terminal.reset(); // the line is gone
    clock.restart();
    ASSERT_TRUE(WaitForTransfer());
    // The transfer must end within 3 seconds of the loss, with one error naming the lost port, the
    // status window closed and the link shut.
    EXPECT_LT(clock.elapsed(), 3000);
    ASSERT_EQ(Dialogs.Messages.size(), 1u) << Dialogs.Messages.back().Text;
    EXPECT_EQ(Dialogs.Messages[0].Kind, TMessageKind::mkError);
    EXPECT_NE(Dialogs.Messages[0].Text.find("The serial port " + port + " was lost"), std::string::npos)
        << Dialogs.Messages[0].Text;
    EXPECT_FALSE(Form->StatusWindow().isVisible());
    EXPECT_FALSE(Form->PanelComms().IsOpen());
}

TEST_F(MainWindow, LoadAllFromTheSimulatedPanelFillsThePagesThenSaveAllWritesItBack)
{
    Start();
    // The built-in panel's own document: values set here are what the simulated panel sends back
    // on a load.
    TSiteFile& panel = Form->BuiltInPanel().Panel().Site();
    panel.SetQuiescentString("ACME Depot");
    panel.ZoneList()->GetZone(5)->SetName("Kitchen");

    QTest::mouseClick(Find<QToolButton>("btnLoadAllFromPanel"), Qt::LeftButton);
    // The status window shows while the load runs and closes when it ends, and the load leaves the
    // document marked changed.
    EXPECT_TRUE(Form->StatusWindow().isVisible());
    ASSERT_TRUE(WaitForTransfer());
    EXPECT_TRUE(Dialogs.Messages.empty()) << Dialogs.Messages[0].Text;
    EXPECT_FALSE(Form->StatusWindow().isVisible());
    EXPECT_EQ(Site().ZoneList()->GetZone(5)->Name(), "Kitchen");
    EXPECT_EQ(Find<QLineEdit>("txtQuiesString")->text(), "ACME Depot");
    EXPECT_TRUE(Site().IsDirty());
    EXPECT_TRUE(Find<QToolButton>("btnSave")->isEnabled());

    Find<QLineEdit>("txtQuiesString")->setText("ACME Depot North");
    Dialogs.YesNo = {true}; // the changes the save makes: the one edit since the load
    QTest::mouseClick(Find<QToolButton>("btnSaveAllToPanel"), Qt::LeftButton);
    ASSERT_TRUE(WaitForTransfer());
    QApplication::processEvents(); // the read for the backup ends; the question, then the save
    ASSERT_TRUE(WaitForTransfer());
    // The question sums up the one changed text on Site Config before anything is written.
    EXPECT_EQ(Dialogs.Questions.front(), "Saving changes 1 item: Site Config (1 text).");
    EXPECT_TRUE(Dialogs.Messages.empty()) << Dialogs.Messages[0].Text;
    EXPECT_EQ(panel.QuiescentString(), "ACME Depot North");
    // Only the edited quiescent string changes on the panel; the zone name loaded earlier stays.
    EXPECT_EQ(panel.ZoneList()->GetZone(5)->Name(), "Kitchen");
}

// A document edited elsewhere: opening it lists what is beyond the rules and where to mend it; a save
// to the panel shows the list in a box and sends nothing.
TEST_F(MainWindow, ValuesBeyondTheRulesAreListedOnOpenAndStopEverySaveThatWouldSendThem)
{
    Start();
    // A document built apart from the window, holding three values the editors would refuse: a
    // 120-character zone name, device type 250 and cause and effect action code 55.
    auto site = NewRoot<TSiteFile>();
    site->New();
    site->ZoneList()->GetZone(3)->SetName(std::string(120, 'x'));
    site->ZYLLoop1()->GetDevice(12)->SetDevType(250);
    site->C_ETable()->GetC_ETable(3)->SetC_EArray(kCEAction, 55);
    const std::string file = PathOf("edited.krn");
    ASSERT_TRUE(site->SaveAs(file));

    ASSERT_TRUE(Form->OpenFile(file));
    // The open succeeds with one warning, which lists each value with its page and place.
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Dialogs.Messages[0].Kind, TMessageKind::mkWarning);
    const std::string& list = Dialogs.Messages[0].Text;
    for (const char* line : {"\nLoop 1 - Loop 1, address 12: device type 250 is not an Apollo device\n",
                             "\nZone Config - Zone 3 name: 120 characters, at most 14\n",
                             "\nC & E Config - Event 3 action: code 55 is no action code (the page shows it as "
                             "\"Sounder Evac\")\n"})
        EXPECT_NE(list.find(line), std::string::npos) << list;
    // Kept until changed; the cause and effect page stores the action it shows.
    EXPECT_EQ(Site().ZoneList()->GetZone(3)->Name(), std::string(120, 'x'));
    EXPECT_EQ(Site().ZYLLoop1()->GetDevice(12)->DevType(), 250);
    // Action code 55 comes back as 50, the code of the Sounder Evac that the page showed, while
    // the name and the type stay as they were read.
    EXPECT_EQ(Site().C_ETable()->GetC_ETable(3)->GetC_EArray(kCEAction), 50);

    Dialogs.Messages.clear();
    TSiteFile& panel = Form->BuiltInPanel().Panel().Site();
    const std::string before = panel.ZoneList()->GetZone(3)->Name();
    Dialogs.YesNo = {true};
    // Save All checks first: no transfer starts, one error names the zone name, no question is
    // asked and the panel's zone name is unchanged.
    QTest::mouseClick(Find<QToolButton>("btnSaveAllToPanel"), Qt::LeftButton);
    EXPECT_FALSE(Form->TransferRunning());
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Dialogs.Messages[0].Kind, TMessageKind::mkError);
    EXPECT_EQ(Dialogs.Messages[0].Text.rfind("Nothing was sent to the panel", 0), 0u) << Dialogs.Messages[0].Text;
    EXPECT_NE(Dialogs.Messages[0].Text.find("Zone Config - Zone 3 name: 120 characters, at most 14"),
              std::string::npos);
    EXPECT_TRUE(Dialogs.Questions.empty());
    EXPECT_EQ(panel.ZoneList()->GetZone(3)->Name(), before);

    // The site's section sends neither value: it goes.
    Dialogs.Messages.clear();
    Form->SetActivePageIndex(kPageSiteConfig);
    QTest::mouseClick(SaveButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitForTransfer());
    EXPECT_TRUE(Dialogs.Messages.empty()) << Dialogs.Messages.front().Text;
}

// A duration typed and not yet checked is checked before a save: what the field shows is what is saved.
TEST_F(MainWindow, ASaveChecksTheDurationBeingTyped)
{
    Start();
    Form->SetActivePageIndex(kPageZoneConfig);
    // The field for zone 2's relay delay gets "3:00" typed without Enter or a change of focus, so
    // the zone still holds 0.
    auto* delay = Find<TTimeSpinButton>("spnZPRelay12");
    // The window is made active so that setFocus gives the field the keyboard focus.
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    delay->setFocus();
    delay->findChild<QLineEdit*>()->setText("3:00");
    EXPECT_EQ(Site().ZoneList()->GetZone(2)->Relay1Delay(), 0);
    Dialogs.Files = {PathOf("typed.krn")};
    // FileSave takes the field's value first, so 3:00 becomes 180 seconds in the document before
    // the file is written.
    Form->FileSave();
    EXPECT_EQ(Site().ZoneList()->GetZone(2)->Relay1Delay(), 180);
}

TEST_F(MainWindow, EveryPagesTransferButtonsWorkAgainstTheSimulatedPanel)
{
    Start();
    TSiteFile& panel = Form->BuiltInPanel().Panel().Site();
    // A value of each page's section: Mark(site, n) writes the n-th of its kind, Read reads it.
    using TMark = std::function<void(TSiteFile&, int)>;
    using TRead = std::function<std::string(TSiteFile&)>;
    // Picks loop 1 or loop 2 of a document.
    const auto loopOf = [](TSiteFile& pSite, int pLoop) { return pLoop == 1 ? pSite.ZYLLoop1() : pSite.ZYLLoop2(); };
    // Marks a device with type 20, its defaults and then zone 10 + n, so the panel's mark (n = 1,
    // zone 11) differs from the document's (n = 2, zone 12).
    const auto markDevice = [&](int pLoop, int pSlot) -> TMark {
        return [=](TSiteFile& pSite, int n) {
            TZYLLoop& loop = *loopOf(pSite, pLoop);
            loop.GetDevice(pSlot)->SetDevType(20);
            loop.SetDefaults(pSlot);
            loop.GetDevice(pSlot)->SetZone(10 + n);
        };
    };
    // Reads type and zone as text, so values from both documents can be compared and printed.
    const auto readDevice = [&](int pLoop, int pSlot) -> TRead {
        return [=](TSiteFile& pSite) {
            const TDeviceType& d = *loopOf(pSite, pLoop)->GetDevice(pSlot);
            return IntToStr(d.DevType()) + " in zone " + IntToStr(d.Zone());
        };
    };
    // Mark is called with n = 1 on the panel and n = 2 on the document, so each load and each save
    // must move a value for its check to pass.
    const struct {
        int Page;
        TMark Mark;
        TRead Read;
    } sections[] = {
        {kPageLoopSummary, markDevice(1, 3), readDevice(1, 3)}, // the summary shows loop 1
        {kPageLoop1, markDevice(1, 4), readDevice(1, 4)},
        {kPageLoop2, markDevice(2, 5), readDevice(2, 5)},
        {kPageZoneConfig,
         [](TSiteFile& pSite, int n) {
             pSite.ZoneList()->GetZone(5)->SetName("Kitchen " + IntToStr(n));
             pSite.ZoneList()->GetZone(5)->SetSounderDelay(30 * n);
         },
         [](TSiteFile& pSite) {
             const TZone& zone = *pSite.ZoneList()->GetZone(5);
             return zone.Name() + " " + IntToStr(zone.SounderDelay());
         }},
        {kPageGroupConfig,
         [](TSiteFile& pSite, int n) { pSite.ZoneList()->GetZone(7)->SetGroup(12, n == 1 ? kGroupAlert : kGroupEvac); },
         [](TSiteFile& pSite) { return IntToStr(pSite.ZoneList()->GetZone(7)->GetGroup(12)); }},
        {kPageSetConfig,
         [](TSiteFile& pSite, int n) {
             pSite.ZoneList()->GetZone(8)->SetZoneSet(5, n == 1 ? kSetPulsed : kSetDelayed);
         },
         [](TSiteFile& pSite) { return IntToStr(pSite.ZoneList()->GetZone(8)->GetZoneSet(5)); }},
        {kPageSiteConfig, [](TSiteFile& pSite, int n) { pSite.SetQuiescentString("ACME Depot " + IntToStr(n)); },
         [](TSiteFile& pSite) { return pSite.QuiescentString(); }},
        {kPageCEConfig, [](TSiteFile& pSite, int n) { pSite.C_ETable()->SetTime_Event(2, n == 1 ? "07:45" : "08:15"); },
         [](TSiteFile& pSite) { return pSite.C_ETable()->GetTime_Event(2); }},
        {kPageNetworkConfig,
         [](TSiteFile& pSite, int n) { pSite.RepeaterList()->GetRepeater(2)->SetName("Annex " + IntToStr(n)); },
         [](TSiteFile& pSite) { return pSite.RepeaterList()->GetRepeater(2)->Name(); }},
    };
    // Each section is loaded with its own page's load button and then saved with that page's save
    // button, both against the built-in panel.
    for (const auto& section : sections) {
        Form->SetActivePageIndex(section.Page);
        // The load brings the panel's value into the document.
        section.Mark(panel, 1);
        ASSERT_NE(section.Read(Site()), section.Read(panel)) << section.Page;
        Site().SetIsDirty(false); // a load over unsaved changes would ask first
        QTest::mouseClick(LoadButton(), Qt::LeftButton);
        ASSERT_TRUE(WaitForTransfer()) << section.Page;
        EXPECT_EQ(section.Read(Site()), section.Read(panel)) << section.Page;
        // The save brings the document's into the panel (the page shows the document's value: the
        // quiescent string is sent from its field).
        section.Mark(Site(), 2);
        Form->RefreshAllPages();
        ASSERT_NE(section.Read(Site()), section.Read(panel)) << section.Page;
        // Each save must leave the panel equal to the document and raise no message.
        QTest::mouseClick(SaveButton(), Qt::LeftButton);
        ASSERT_TRUE(WaitForTransfer()) << section.Page;
        EXPECT_EQ(section.Read(panel), section.Read(Site())) << section.Page;
        EXPECT_TRUE(Dialogs.Messages.empty()) << section.Page << ": " << Dialogs.Messages.front().Text;
        Dialogs.Messages.clear();
    }
    // No step asks anything, because the dirty mark is cleared before each load.
    EXPECT_TRUE(Dialogs.Questions.empty());
}

TEST_F(MainWindow, CancelInTheStatusWindowAbortsTheTransfer)
{
    Start();
    // Cancel is clicked while the load-all transfer is still running, as the visible status window
    // shows.
    QTest::mouseClick(Find<QToolButton>("btnLoadAllFromPanel"), Qt::LeftButton);
    ASSERT_TRUE(Form->StatusWindow().isVisible());
    Dialogs.YesNo = {true};
    QTest::mouseClick(Form->StatusWindow().findChild<QPushButton*>("btnCancel"), Qt::LeftButton);
    ASSERT_TRUE(WaitForTransfer());
    // The cancel asks once; Yes aborts the transfer with one message and closes the status window.
    EXPECT_EQ(Dialogs.Questions,
              std::vector<std::string>{" Are you sure that you want to cancel the current operation?"});
    EXPECT_EQ(Dialogs.MessageTexts(), std::vector<std::string>{"The current function has been aborted by the user."});
    EXPECT_FALSE(Form->StatusWindow().isVisible());
}

TEST_F(MainWindow, ImportAsksFirstAndTakesThePanelNumberFromTheFileName)
{
    Start();
    const std::string zyl = std::string(KRN_FIXTURES_DIR) + "/zyl/KRN_Site_Panel3.ZYL";
    Site().SetClientName("Riverside Hall");
    // Import asks about the unsaved changes first, and Cancel keeps the document.
    Dialogs.Prompt = {TSigPromptResult::prCancel};
    Action("ImportZYLFile")->trigger();
    EXPECT_EQ(Site().ClientName(), "Riverside Hall");

    // No discards the changes and the ZYL file is read; the 3 at the end of "Panel3" in its name
    // becomes the panel number and appears in the button captions.
    Dialogs.Prompt = {TSigPromptResult::prNo};
    Dialogs.Files = {zyl};
    Action("ImportZYLFile")->trigger();
    EXPECT_EQ(Dialogs.Prompts, 2);
    EXPECT_EQ(Site().PanelNumber(), 3);
    EXPECT_EQ(TextOf(LoadButton()), "Load Site Config From Panel 3");
    EXPECT_FALSE(Form->StatusWindow().isVisible());
    // The old file holds values the editors do not allow: they are listed with their pages.
    ASSERT_FALSE(Dialogs.Messages.empty());
    EXPECT_NE(Dialogs.Messages.back().Text.find("\nLoop 2 - Loop 2, address 1 zone: 33, allowed 0 to 32\n"),
              std::string::npos)
        << Dialogs.Messages.back().Text;
}

TEST_F(MainWindow, AboutBoxShowsTheVersionAndRevealsTheDiagnostics)
{
    Start();
    TAboutBox& about = Form->AboutBox();
    // Queued before the trigger, so it runs from an event loop after the about box has been
    // opened: it checks the version text, reveals the diagnostics and accepts the box.
    QTimer::singleShot(0, &about, [&] {
        EXPECT_EQ(about.VersionText(), "Version :6.9 (Build 1 13/08/19)");
        about.RevealDiagnostics();
        about.accept();
    });
    Action("HelpAbout")->trigger();
    // Revealing the diagnostics in the about box carries over to the main window.
    EXPECT_TRUE(Form->DiagnosticsVisible());
}

TEST_F(MainWindow, PrintingWaitsForAcceptableAccessCodes)
{
    Start();
    TfrmPrint& options = Form->PrintOptions();
    bool shown = false;
    QTimer::singleShot(0, &options, [&] {
        shown = options.isVisible();
        options.reject();
    });
    // With the access codes not acceptable, the print button opens no options box, so the queued
    // check finds it hidden.
    Form->SetCodeOK(false);
    QTest::mouseClick(Find<QToolButton>("btnPrint"), Qt::LeftButton);
    EXPECT_FALSE(shown);
    // Runs the first queued check now; left pending, it would fire during the second click and
    // reject that box.
    QApplication::processEvents();

    // With acceptable codes the box is open when the check runs.
    Form->SetCodeOK(true);
    QTimer::singleShot(0, &options, [&] {
        shown = options.isVisible();
        options.reject();
    });
    QTest::mouseClick(Find<QToolButton>("btnPrint"), Qt::LeftButton);
    EXPECT_TRUE(shown);
}

TEST_F(MainWindow, CommentsEditsReachTheDocumentAtOnce)
{
    Start();
    Form->SetActivePageIndex(kPageComments);
    auto* editor = Find<QTextEdit>("memComments");
    // Each edit reaches the document at once, split at line breaks; Line(1) is the second line, so
    // lines count from 0.
    editor->setPlainText("Keys with the caretaker\nPanel behind the door");
    ASSERT_EQ(Site().Comments()->LineCount(), 2);
    EXPECT_EQ(Site().Comments()->Line(1), "Panel behind the door");
    EXPECT_TRUE(Site().IsDirty());
    Form->FileNew(); // answered No below
    Dialogs.Prompt = {TSigPromptResult::prNo};
    Form->FileNew();
    // After the new document the editor is empty.
    EXPECT_TRUE(editor->toPlainText().isEmpty());
}

// Screen readers name every field as the engineer sees it: an input without text of its own has its
// caption as buddy or an accessible name, and an icon-only button its hint.
TEST_F(MainWindow, EveryControlHasAName)
{
    Start();
    // Diagnostics are revealed first, so the controls they show are checked as well.
    Form->RevealDiagnostics();
    std::vector<std::string> unnamed;
    for (QWidget* w : Form->findChildren<QWidget*>()) {
        const bool input = qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
                           qobject_cast<QComboBox*>(w) || qobject_cast<QTextEdit*>(w) ||
                           qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QAbstractButton*>(w);
        // Editors inside spin boxes and combo boxes are skipped because their parent carries the
        // name, and so are Qt's internal widgets and widgets without an object name.
        if (!input || qobject_cast<QAbstractSpinBox*>(w->parentWidget()) || qobject_cast<QComboBox*>(w->parentWidget()))
            continue;
        if (w->objectName().startsWith("qt_") || w->objectName().isEmpty())
            continue;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        // A control counts as named when Qt's accessibility interface gives it a name that is not
        // blank.
        if (!a || a->text(QAccessible::Name).trimmed().isEmpty())
            unnamed.push_back(w->objectName().toStdString());
    }
    EXPECT_TRUE(unnamed.empty()) << ::testing::PrintToString(unnamed);
    EXPECT_EQ(Find<QToolButton>("btnLoadAllFromPanel")->accessibleName(), "Load data from the Fire Panel");
}

TEST_F(MainWindow, LanguagePageIssuesSerialNumbersFromTheFile)
{
    Start();
    const QString old = QDir::currentPath();
    // IncSerialNo reads Serial.txt from the current directory, so the test moves into its own
    // directory and back afterwards.
    ASSERT_TRUE(QDir::setCurrent(Dir.path()));
    // The line ends in the last serial number, 65538, after a space; the page is expected to show
    // the next one.
    std::ofstream("Serial.txt") << "01/02/2025 65538\r\n";
    TLanguagePage* page = Form->LanguagePage();
    page->IncSerialNo();
    QDir::setCurrent(old);
    EXPECT_EQ(Find<QLineEdit>("txtSerialNumber")->text(), "65539");
    // 65539 is 0x00010003, so the four byte fields from SerialNo3 down to SerialNo0 read 0, 1, 0
    // and 3.
    const char* bytes[] = {"SerialNo3", "SerialNo2", "SerialNo1", "SerialNo0"};
    const char* expected[] = {"0", "1", "0", "3"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Find<QAbstractSpinBox>(bytes[i])->findChild<QLineEdit*>()->text(), expected[i]) << bytes[i];
    EXPECT_TRUE(Dialogs.Messages.empty());
    std::ifstream in((Dir.path() + "/Serial.txt").toStdString());
    std::string first, second;
    // The new number is read from the second line; getline keeps the carriage return of the CRLF
    // ending, hence the trailing \r.
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_EQ(second.substr(second.find(' ')), " 65539\r");
}

} // namespace
} // namespace krn
