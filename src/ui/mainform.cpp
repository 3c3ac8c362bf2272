/*
 * Builds and runs the main window of the configuration tool, holding one site document. The
 * constructor creates the panel link, speed bar, tab pages, menus and side windows. FormInitialise
 * then ties the document to the window's save dialog, undo history and protocol catalogue, and the
 * first showEvent runs FormShow. Panel transfers run through RunTransfer, which brackets each one
 * in a single undo step that the transfer-end handler closes. Compares and pre-save backups read
 * the panel through a second, temporary transfer control; FinishPanelRead releases it later from
 * the event loop. TransferRunning checks both controls, and it gates editing, undo, closing, drops
 * and recovery writes.
 */
#include "ui/mainform.h"

#include "comms/loadmessages.h"
#include "comms/panelcompare.h"
#include "framework/sigerror.h"
#include "framework/sigstrings.h"
#include "platform/builtinpanel.h"
#include "platform/panelbackups.h"
#include "platform/portrouter.h"
#include "platform/qstringconv.h"
#include "platform/qtsettingsstore.h"
#include "reports/frmprint.h"
#include "site/inifile.h"
#include "site/zylimport.h"
#include "ui/comparehost.h"
#include "ui/dialogs/aboutbox.h"
#include "ui/dialogs/comparewindow.h"
#include "ui/dialogs/devicedialogs.h"
#include "ui/dialogs/statuswindow.h"
#include "ui/mainformhost.h"
#include "ui/pages/cepage.h"
#include "ui/pages/commentspage.h"
#include "ui/pages/eventlogpage.h"
#include "ui/pages/grouppage.h"
#include "ui/pages/languagepage.h"
#include "ui/pages/looppage.h"
#include "ui/pages/loopsummarypage.h"
#include "ui/pages/networkpage.h"
#include "ui/pages/setpage.h"
#include "ui/pages/sitepage.h"
#include "ui/pages/zonepage.h"
#include "ui/portsetting.h"
#include "ui/svgicon.h"
#include "ui/windowplacement.h"
#include "widgets/editorinput.h"
#include "widgets/sigspinedit.h"
#include "widgets/timeofdayedit.h"
#include "widgets/timespinbutton.h"
#include "widgets/widgeterrors.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace krn {

namespace {

// Caption of the code messages that FormShow shows when one of its start-up steps throws.
constexpr const char* kFormShow = "Form Show";
// Least width of the two per-page transfer buttons. ApplyTransferButtons changes their captions
// whenever the page changes.
constexpr int kTransferButtonWidth = 220;
// How often an object that cannot be destroyed yet (one of its functions still runs) is looked at again.
constexpr int kReleaseRetryMs = 50;

// The window's share of the old-file import: its dialogs and its status window. The import runs on a
// trial document first, so the pages are not refilled from it.
class TWindowImportHost final : public IZYLImportHost {
public:
    explicit TWindowImportHost(TMainForm& Form) : fForm(Form) {}

    bool ChooseImportFile(TSigFileChoice& pChoice) override { return fForm.Dialogs().ExecuteOpen(pChoice); }
    void ShowStatus(const std::string& pText) override
    {
        fForm.StatusWindow().SetText(pText);
        fForm.StatusWindow().ShowStatus(false);
        // User input is left queued, so the status text gets painted while the import runs without
        // the engineer acting on the window.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    void CloseStatus() override { fForm.StatusWindow().HideStatus(); }
    bool Confirm(const std::string& pQuestion) override
    {
        return fForm.Dialogs().AskYesNo(TMessageKind::mkConfirmation, pQuestion);
    }
    void ShowError(const std::string& pText) override { fForm.Dialogs().ShowMessage(TMessageKind::mkError, pText); }

private:
    TMainForm& fForm;
};

// The same import repeated into the document once the trial has succeeded: it asks and shows nothing
// (the trial did), and refills the pages.
class TRepeatedImportHost final : public IZYLImportHost {
public:
    TRepeatedImportHost(TMainForm& Form, bool Converted) : fForm(Form), fConverted(Converted) {}

    // The repeat never asks for a file. ImportZYL passes the file the trial used.
    bool ChooseImportFile(TSigFileChoice&) override { return false; }
    void ShowStatus(const std::string&) override {}
    void CloseStatus() override {}
    // Every question gets the trial's answer. The trial reported it in
    // TZYLImportResult::Converted.
    bool Confirm(const std::string&) override { return fConverted; }
    void ShowError(const std::string&) override {}
    void RefreshPages() override
    {
        // The page shown is noted before the reset refills every page, and it is shown again
        // afterwards.
        const int page = fForm.ActivePageIndex();
        fForm.SiteDocumentReset();
        fForm.SetActivePageIndex(page);
    }

private:
    TMainForm& fForm;
    bool fConverted;
};

QToolButton* NewToolButton(const QString& pName, const QString& pHint, const QString& pIcon, QWidget* pParent)
{
    // The hint becomes the tooltip, the status tip and the accessible name, so each icon-only
    // button has a text everywhere.
    auto* button = new QToolButton(pParent);
    button->setObjectName(pName);
    button->setToolTip(pHint);
    button->setStatusTip(pHint);
    button->setAccessibleName(pHint);
    button->setIcon(SvgIcon(pIcon));
    button->setIconSize(QSize(24, 24));
    button->setAutoRaise(true);
    return button;
}

QPushButton* NewPushButton(const QString& pName, const QString& pText, QWidget* pParent)
{
    auto* button = new QPushButton(pText, pParent);
    button->setObjectName(pName);
    return button;
}

} // namespace

// ---- construction (FormCreate) -------------------------------------------------------------------

TMainForm::TMainForm(TMainFormOptions Options, QWidget* pParent) : QMainWindow(pParent), fOptions(std::move(Options))
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QString::fromLatin1(kCaption));
    setWindowIcon(SvgIcon(QStringLiteral(":/icons/krntools.svg")));
    setAcceptDrops(true);
    // Before any control exists: the wheel and the undo keys reach values only as the document allows.
    qApp->installEventFilter(new TFocusedWheelFilter(this));
    // The undo checks test fUndo because it stays null until FormInitialise creates the history.
    // Keys pressed before then do nothing.
    qApp->installEventFilter(new TDocumentUndoKeys(
        this, [this] { EditUndo(); }, [this] { EditRedo(); }, [this] { return fUndo && fUndo->CanUndo(); },
        [this] { return fUndo && fUndo->CanRedo(); }));

    // Dialogs passed in through the options are used but not owned. Otherwise the window owns its
    // own dialogs, and fDialogs points at whichever is in use.
    if (fOptions.Dialogs) {
        fDialogs = fOptions.Dialogs;
    } else {
        fOwnDialogs = std::make_unique<TQtUiDialogs>(this);
        fDialogs = fOwnDialogs.get();
    }
    // The refusals of the editors (a time of day, a duration) are the window's error messages.
    fPreviousWidgetErrors = SetWidgetErrorHandler(
        [this](QWidget*, const std::string& pMessage) { fDialogs->ShowMessage(TMessageKind::mkError, pMessage); });
    // The settings store follows the same rule as the dialogs: it is borrowed from the options or
    // owned here. The registry is built over it.
    ISigSettingsStore* store = fOptions.Settings;
    if (!store) {
        fOwnStore = std::make_unique<TQtSettingsStore>();
        store = fOwnStore.get();
    }
    fRegistry = std::make_unique<TSigRegistry>(*store);
    fSaveDialog.SetUI(fDialogs);

    // Order matters. BuildPages adds the tab widget to the central widget that BuildToolBar
    // creates, and the menus read the registry made above.
    BuildLink();
    BuildToolBar();
    BuildPages();
    BuildMenus();

    fStatus = new TfrmStatus(this);
    fStatus->SetOnCancel([this] { ActiveTransfers().CancelClick(); });
    // The code check is passed as a function, so the print dialog reads FCodeOK at each use
    // instead of its value now.
    fPrint = new TfrmPrint(
        SiteFile(), {}, [this] { return FCodeOK; }, this);
    fCompare = new TfrmCompare(this);
    // Choosing a listed difference brings up its page and its place through ShowDifference.
    fCompare->SetOnShowPlace([this](const TPanelDifference& pDifference) { ShowDifference(pDifference); });
    fAbout = new TAboutBox(this);
    fAbout->SetOnRevealDiagnostics([this] { RevealDiagnostics(); });
    fDeviceDialogs = std::make_unique<TDeviceDialogs>(*this, this);
    fManual = std::make_unique<THelpManual>(fOptions.Help, this);
    fManual->InstallDialogKey(); // F1 in a dialog shows the dialog's topic

    fPortLabel = new QLabel(this);
    fPortLabel->setObjectName(QStringLiteral("lblPort"));
    fPortLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    fPortLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred); // a narrow window cuts it
    fLastTransferLabel = new QLabel(this);
    fLastTransferLabel->setObjectName(QStringLiteral("lblLastTransfer"));
    statusBar()->setObjectName(QStringLiteral("PanelComms"));
    statusBar()->addWidget(fPortLabel, 1);
    statusBar()->addPermanentWidget(fLastTransferLabel);
    // This button is hidden until a save of everything ends completed (see the transfer-end
    // handler in BuildLink). A compare or a new save of everything hides it again.
    fCompareAfterSave = new QPushButton(QStringLiteral("Compare with the panel to check the save"), this);
    fCompareAfterSave->setObjectName(QStringLiteral("btnCompareAfterSave"));
    fCompareAfterSave->setFlat(true);
    fCompareAfterSave->setToolTip(QStringLiteral("Compare with Panel (Shift+F2)"));
    fCompareAfterSave->setVisible(false);
    connect(fCompareAfterSave, &QPushButton::clicked, this, &TMainForm::CompareWithPanel);
    statusBar()->addPermanentWidget(fCompareAfterSave);

    // All the housekeeping timers are created stopped. UpdateHousekeepingTimers starts and stops
    // them as the page, the focus and the window's state change.
    fTimer1 = new QTimer(this);
    fTimer1->setObjectName(QStringLiteral("Timer1"));
    fTimer1->setInterval(1000);
    connect(fTimer1, &QTimer::timeout, this, [this] { fSitePage->ClockTick(); });
    fTimer2 = new QTimer(this);
    fTimer2->setObjectName(QStringLiteral("Timer2"));
    fTimer2->setInterval(100);
    connect(fTimer2, &QTimer::timeout, this, [this] {
        // Until RevealDiagnostics sets the flag, ticks do nothing. Normally the timer is not even
        // running then.
        if (!fDiagnosticsVisible)
            return;
        for (TConfigPage* page : AllPages())
            page->DiagnosticsTick();
    });
    fTimer3 = new QTimer(this);
    fTimer3->setObjectName(QStringLiteral("Timer3"));
    fTimer3->setInterval(100);
    connect(fTimer3, &QTimer::timeout, this, [this] {
        // Only the current page is held to its name lengths. The unused page is a plain QWidget,
        // so the cast fails and nothing happens.
        if (auto* page = qobject_cast<TConfigPage*>(fConfigPages->currentWidget()))
            page->EnforceNameLengths();
    });
    // A name editor opening or closing takes or gives up the keyboard focus: Timer3 follows it.
    fFocusWatch = connect(qApp, &QApplication::focusChanged, this, [this] { UpdateHousekeepingTimers(); });

    fPanelBackupFolder = fOptions.PanelBackupFolder.empty() ? DefaultPanelBackupFolder() : fOptions.PanelBackupFolder;
    std::string recoveryFolder = fOptions.RecoveryFolder;
    // An empty recovery folder in the options falls back to the application's writable data
    // folder.
    if (recoveryFolder.empty())
        recoveryFolder = PathFromQString(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    fRecovery = std::make_unique<TRecoveryFile>(recoveryFolder);
    fRecoveryTimer = new QTimer(this);
    fRecoveryTimer->setObjectName(QStringLiteral("RecoveryTimer"));
    fRecoveryTimer->setInterval(kRecoveryIntervalMs);
    // FormShow starts this timer. WriteRecovery itself skips documents with nothing unsaved and
    // skips any time a transfer runs.
    connect(fRecoveryTimer, &QTimer::timeout, this, &TMainForm::WriteRecovery);

    // The designed client area, widened when the page tabs need more to show in one row.
    const int tabs = fConfigPages->tabBar()->sizeHint().width() + 8;
    // The width is at least 913. Worked example: a tab bar hinting 1000 pixels gives 1008. The
    // height adds the menu bar, the status bar and 33 pixels to the 575-pixel client area.
    resize(std::max(913, tabs), 575 + menuBar()->sizeHint().height() + statusBar()->sizeHint().height() + 33);
    // Runs after the designed size is set, with the placement stored from the last run.
    RestoreWindowPlacement(*this, *fRegistry);
}

TMainForm::~TMainForm()
{
    // The focus moves while the pages go: nothing of the window is asked any more.
    disconnect(fFocusWatch);
    // Hidden while the document still exists: the focus leaving a page's editor may write to it. A text
    // being typed that an editor refuses then is dropped without a message.
    SetWidgetErrorHandler([](QWidget*, const std::string&) {});
    hide();
    fTimer1->stop();
    fTimer2->stop();
    fTimer3->stop();
    // The transfer control goes before the link it drives is closed, and the link then drops the
    // poll timer, wait host and device it was given in BuildLink.
    fTransfers.reset();
    fPanelComms.CloseComms();
    fPanelComms.SetPollTimer(nullptr);
    fPanelComms.SetWaitHost(nullptr);
    fPanelComms.SetDevice(nullptr);
    // The document is detached only while this window is still its editor.
    if (SiteFile().Editor() == this)
        SiteFile().SetEditor(nullptr);
    // The handler in force before construction is put back.
    SetWidgetErrorHandler(std::move(fPreviousWidgetErrors));
}

void TMainForm::BuildLink()
{
    fPgmData.Initialise();
    fBuiltIn = std::make_unique<TBuiltInPanel>();
    // The router joins the machine's serial device and the built-in panel, which is reached under
    // its own port name.
    fRouter = std::make_unique<TPortRouter>(fSerialDevice, fBuiltIn->ToolEnd(), TBuiltInPanel::kPortName);
    fPollTimer.PollOnReadyRead(fSerialDevice);
    // The poll watches only the serial device for ready-read. Data from the built-in panel wakes
    // it through this callback.
    fBuiltIn->SetOnToolDataArrived([this] { fPollTimer.PollNow(); });
    ConfigureKRNPanelLink(fPanelComms);
    fPanelComms.SetDevice(fRouter.get());
    fPanelComms.SetPollTimer(&fPollTimer);
    fPanelComms.SetWaitHost(&fWaitHost);
    // The port is polled while it has work: a transfer, or the event log page's live log. Otherwise
    // only bytes arriving wake the window.
    fPollTimer.SetIdleWhen([this] { return !TransferRunning() && ActivePageIndex() != kPageViewEventLog; });
    fHost = std::make_unique<TMainFormHost>(*this);
    // The main transfer control talks to the panel through fHost. The compare and backup reads use
    // their own control and host instead.
    fTransfers = std::make_unique<TTransferControl>(fPanelComms, *fHost);
    // A transfer is one undo step: what a load brings is undone in one go.
    fTransfers->SetOnTransferEnd([this](TTransferOutcome pOutcome) {
        // RunTransfer opens the step and sets this flag. The flag makes the step close once, on
        // the first end.
        if (fTransferStepOpen) {
            fTransferStepOpen = false;
            EndUndoStep();
        }
        fLastTransferLabel->setText(ToQString(fTransfers->DoneText(pOutcome)));
        // After a save of everything, checking it is one click away.
        if (fSaveAllRunning && pOutcome == TTransferOutcome::toCompleted)
            fCompareAfterSave->setVisible(true);
        // Cleared at every end, so only the end of the save started by StartSaveAll can show the
        // compare button.
        fSaveAllRunning = false;
    });
}

void TMainForm::BuildToolBar()
{
    // The speed bar: a panel across the top of the window (a tool bar would fold buttons that do not
    // fit into a menu; these must always be in sight).
    auto* bar = new QFrame;
    bar->setObjectName(QStringLiteral("SpeedBar"));
    bar->setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(2);
    // Adds a sunken vertical line to the speed bar, with 2 pixels of space on each side.
    auto separator = [bar, row] {
        auto* line = new QFrame(bar);
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        row->addSpacing(2);
        row->addWidget(line);
        row->addSpacing(2);
    };

    fBtnNew = NewToolButton(QStringLiteral("btnNew"), QStringLiteral("New"), QStringLiteral(":/icons/new.svg"), bar);
    fBtnOpen =
        NewToolButton(QStringLiteral("btnOpen"), QStringLiteral("Open"), QStringLiteral(":/icons/open.svg"), bar);
    fBtnSave =
        NewToolButton(QStringLiteral("btnSave"), QStringLiteral("Save"), QStringLiteral(":/icons/save.svg"), bar);
    // The dirty-change handler set in FormInitialise enables Save while the document has unsaved
    // changes.
    fBtnSave->setEnabled(false);
    fBtnSaveAs = NewToolButton(QStringLiteral("btnSaveAs"), QStringLiteral("Save as"),
                               QStringLiteral(":/icons/saveas.svg"), bar);
    fBtnPrint = NewToolButton(QStringLiteral("btnPrint"), QStringLiteral("Print Setup"),
                              QStringLiteral(":/icons/print.svg"), bar);
    fBtnLoadAll = NewToolButton(QStringLiteral("btnLoadAllFromPanel"), QStringLiteral("Load data from the Fire Panel"),
                                QStringLiteral(":/icons/panel-load.svg"), bar);
    fBtnSaveAll = NewToolButton(QStringLiteral("btnSaveAllToPanel"), QStringLiteral("Save data to the Fire Panel"),
                                QStringLiteral(":/icons/panel-save.svg"), bar);
    for (QToolButton* b : {fBtnNew, fBtnOpen, fBtnSave, fBtnSaveAs})
        row->addWidget(b);
    separator();
    row->addWidget(fBtnPrint);
    separator();
    row->addWidget(fBtnLoadAll);
    row->addWidget(fBtnSaveAll);
    separator();

    auto* panelLabel = new QLabel(QStringLiteral("Panel\nNumber"), bar);
    panelLabel->setObjectName(QStringLiteral("lblPanelNumber"));
    fPanelNumber = new TSigSpinEdit(bar);
    fPanelNumber->setObjectName(QStringLiteral("PanelNumber"));
    fPanelNumber->SetMinValue(1);
    // Panel numbers run from 1 to 8. ShowDocumentNumberAndProtocol clamps the document's number
    // into this range.
    fPanelNumber->SetMaxValue(8);
    fPanelNumber->SetValue(1);
    QFont bold = fPanelNumber->font();
    bold.setPointSize(12);
    bold.setBold(true);
    fPanelNumber->setFont(bold);
    fPanelNumber->setAccessibleName(QStringLiteral("Panel Number"));
    // As the label's buddy, the spin editor takes the focus for the label and is announced with
    // it.
    panelLabel->setBuddy(fPanelNumber);
    row->addWidget(panelLabel);
    row->addWidget(fPanelNumber);
    row->addSpacing(6);

    fBtnLoadFromPanel =
        NewPushButton(QStringLiteral("btnLoadFromPanel"), QStringLiteral("Load Site Config From Panel"), bar);
    fClearLogButton = NewPushButton(QStringLiteral("ClearLogButton"), QStringLiteral("Clear Display"), bar);
    fLoadLogButton = NewPushButton(QStringLiteral("LoadLogButton"), QStringLiteral("Load Log from Disk"), bar);
    fSaveLogButton = NewPushButton(QStringLiteral("SaveLogButton"), QStringLiteral("Save Log to Disk"), bar);
    fBtnSavetoPanel = NewPushButton(QStringLiteral("btnSavetoPanel"), QStringLiteral("Save Site Config To Panel"), bar);
    for (QPushButton* b : {fBtnLoadFromPanel, fBtnSavetoPanel})
        b->setMinimumWidth(kTransferButtonWidth);
    for (QPushButton* b : {fBtnLoadFromPanel, fClearLogButton, fLoadLogButton, fSaveLogButton, fBtnSavetoPanel})
        row->addWidget(b);
    row->addStretch(1);
    // The captions, visibility and enabled state of these buttons are then set for each page by
    // UpdateTransferButtons. The values set here form its first base.
    fTransferButtons.LoadCaption = "Load Site Config From Panel";
    fTransferButtons.SaveCaption = "Save Site Config To Panel";
    fTransferButtons.LogButtonsVisible = false;
    ApplyTransferButtons(fTransferButtons);

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(bar);
    setCentralWidget(central);

    connect(fBtnNew, &QToolButton::clicked, this, &TMainForm::FileNew);
    connect(fBtnOpen, &QToolButton::clicked, this, &TMainForm::FileOpen);
    connect(fBtnSave, &QToolButton::clicked, this, &TMainForm::FileSave);
    connect(fBtnSaveAs, &QToolButton::clicked, this, &TMainForm::FileSaveAs);
    connect(fBtnPrint, &QToolButton::clicked, this, &TMainForm::btnPrintClick);
    connect(fBtnLoadAll, &QToolButton::clicked, this, &TMainForm::LoadAllClick);
    connect(fBtnSaveAll, &QToolButton::clicked, this, &TMainForm::SaveAllClick);
    connect(fBtnLoadFromPanel, &QPushButton::clicked, this, &TMainForm::LoadFromPanelClick);
    connect(fBtnSavetoPanel, &QPushButton::clicked, this, &TMainForm::SaveToPanelClick);
    connect(fClearLogButton, &QPushButton::clicked, this, [this] { fEventLogPage->ClearDisplayClick(); });
    connect(fLoadLogButton, &QPushButton::clicked, this, [this] { fEventLogPage->LoadLogFromDisk(); });
    connect(fSaveLogButton, &QPushButton::clicked, this, [this] { fEventLogPage->SaveLogToDisk(); });
    fPanelNumber->SetOnChange([this] {
        // Programmatic changes are filtered out: ShowDocumentNumberAndProtocol sets fLoading
        // around its own SetValue, and FormShow clears the flag at start-up. Only the engineer's
        // edits reach the document and the link.
        if (!fLoading)
            PanelNumberChange();
    });
    // Text the editor refuses never changes the value, so it is handled when editing ends (see
    // PanelNumberEditingFinished).
    connect(fPanelNumber, &QAbstractSpinBox::editingFinished, this, &TMainForm::PanelNumberEditingFinished);
}

void TMainForm::BuildPages()
{
    fConfigPages = new QTabWidget(this);
    fConfigPages->setObjectName(QStringLiteral("ConfigPages"));
    fConfigPages->setAccessibleName(QStringLiteral("Configuration pages"));
    fConfigPages->setDocumentMode(false);
    fConfigPages->setUsesScrollButtons(true);
    centralWidget()->layout()->addWidget(fConfigPages);

    fSummaryPage = new TLoopSummaryPage(*this);
    fLoop1Page = new TLoopPage(*this, 1);
    fLoop2Page = new TLoopPage(*this, 2);
    fZonePage = new TZonePage(*this);
    fGroupPage = new TGroupPage(*this);
    fSetPage = new TSetPage(*this);
    fSitePage = new TSitePage(*this);
    fCEPage = new TCEPage(*this);
    fNetworkPage = new TNetworkPage(*this);
    fEventLogPage = new TEventLogPage(*this);
    fCommentsPage = new TCommentsPage(*this);
    fNotUsedPage = new QWidget;
    fLanguagePage = new TLanguagePage(*this);
    // The kPage constants and PageTable index into this list, so the list order must match them.
    // The unused page is a plain widget and is the only entry missing from AllPages.
    fPages = {fSummaryPage, fLoop1Page,   fLoop2Page,    fZonePage,     fGroupPage,   fSetPage,     fSitePage,
              fCEPage,      fNetworkPage, fEventLogPage, fCommentsPage, fNotUsedPage, fLanguagePage};
    // A page whose tab is not shown has no tab at all: a hidden tab would still be announced to a
    // screen reader. The page stays a (hidden) child of the window.
    for (const TPageInfo& info : PageTable()) {
        // info.Index picks the widget, so the table's order does not matter here, only its
        // indexes.
        QWidget* page = fPages[static_cast<std::size_t>(info.Index)];
        page->setObjectName(QString::fromLatin1(info.ObjectName));
        page->setParent(this);
        page->hide();
        // The language page and the unused page get no tab here. FormShow hides the language
        // page's tab again.
        if (info.Index != kPageNotUsedNow && info.Index != kPageLanguage)
            ShowPage(info.Index, true);
    }
    // Text uploads and downloads go through RunTransfer, so each is one undo step and is refused
    // while another transfer runs.
    fLanguagePage->SetOnUploadTexts([this] { RunTransfer([this] { fTransfers->ReadFlashBtnClick(); }); });
    fLanguagePage->SetOnDownloadTexts([this] { RunTransfer([this] { fTransfers->WriteStringsClick(); }); });
    connect(fConfigPages, &QTabWidget::currentChanged, this, [this] {
        // Like the panel number, tab changes are ignored while fLoading is set.
        if (!fLoading)
            ConfigPagesChange();
    });
}

void TMainForm::BuildMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));

    // The document's File menu.
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("FileMenu"));
    // An empty key sequence leaves the action without a shortcut.
    auto add = [this](QMenu* menu, const QString& name, const QString& text, const QKeySequence& keys, auto slot) {
        QAction* action = menu->addAction(text);
        action->setObjectName(name);
        if (!keys.isEmpty())
            action->setShortcut(keys);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    add(file, QStringLiteral("FileNew"), QStringLiteral("&New"), QKeySequence(QStringLiteral("Ctrl+N")),
        &TMainForm::FileNew);
    add(file, QStringLiteral("FileLoad"), QStringLiteral("&Open"), QKeySequence(QStringLiteral("Ctrl+O")),
        &TMainForm::FileOpen);
    add(file, QStringLiteral("FileSave"), QStringLiteral("&Save"), QKeySequence(QStringLiteral("Ctrl+S")),
        &TMainForm::FileSave);
    add(file, QStringLiteral("FileSaveAs"), QStringLiteral("Save &As"), QKeySequence(), &TMainForm::FileSaveAs);
    file->addSeparator();
    add(file, QStringLiteral("FilePrint"), QStringLiteral("&Print..."), QKeySequence(QStringLiteral("Ctrl+P")),
        &TMainForm::btnPrintClick);
    // The window sets no print-preview handler: the entry stays invisible.
    fFilePrintPreview = file->addAction(QStringLiteral("P&rint Preview"));
    fFilePrintPreview->setObjectName(QStringLiteral("FilePrintPreview"));
    fFilePrintPreview->setVisible(false);
    QAction* printerSetup = file->addAction(QStringLiteral("P&rinter Setup..."));
    printerSetup->setObjectName(QStringLiteral("FilePrinterSetup"));
    connect(printerSetup, &QAction::triggered, this, [this] { fPrint->btnPropertiesClick(); });
    file->addSeparator();
    // Exit goes through close(), so the checks in closeEvent apply to it too.
    add(file, QStringLiteral("FileExit"), QStringLiteral("E&xit"), QKeySequence(QStringLiteral("Alt+F4")),
        &QWidget::close);
    file->addSeparator();
    // The history entries have a fixed count and stay hidden until RebuildHistoryMenu gives them a
    // name. The click reads the name at that moment, and an empty name opens nothing.
    for (int i = 0; i < TSigRegistry::kHistorySize; ++i) {
        QAction* entry = file->addAction(QString());
        entry->setObjectName(QStringLiteral("FileHistory%1").arg(i));
        entry->setVisible(false);
        connect(entry, &QAction::triggered, this, [this, i] {
            const std::string name = fSaveDialog.GetHistory(i);
            if (!name.empty())
                OpenFile(name);
        });
        fFileHistory[static_cast<std::size_t>(i)] = entry;
    }

    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("EditMenu"));
    fEditUndo = edit->addAction(QStringLiteral("&Undo"));
    fEditUndo->setObjectName(QStringLiteral("EditUndo"));
    // The usual keys first (the menu shows the first), then the Alt+Backspace pair of older tools.
    fEditUndo->setShortcuts({QKeySequence(QStringLiteral("Ctrl+Z")), QKeySequence(QStringLiteral("Alt+Backspace"))});
    fEditUndo->setEnabled(false);
    connect(fEditUndo, &QAction::triggered, this, &TMainForm::EditUndo);
    fEditRedo = edit->addAction(QStringLiteral("&Redo"));
    fEditRedo->setObjectName(QStringLiteral("EditRedo"));
    // Redo has three key choices. The menu shows Ctrl+Y, the first of them.
    fEditRedo->setShortcuts({QKeySequence(QStringLiteral("Ctrl+Y")), QKeySequence(QStringLiteral("Ctrl+Shift+Z")),
                             QKeySequence(QStringLiteral("Shift+Alt+Backspace"))});
    fEditRedo->setEnabled(false);
    connect(fEditRedo, &QAction::triggered, this, &TMainForm::EditRedo);

    QMenu* device = bar->addMenu(QStringLiteral("&Device"));
    device->setObjectName(QStringLiteral("DeviceMenu"));
    QAction* compare = device->addAction(QStringLiteral("&Compare with Panel..."));
    compare->setObjectName(QStringLiteral("DeviceCompare"));
    compare->setShortcut(QKeySequence(QStringLiteral("Shift+F2")));
    compare->setStatusTip(
        QStringLiteral("Load every section from the panel and list where it differs from the document"));
    connect(compare, &QAction::triggered, this, &TMainForm::CompareWithPanel);

    QMenu* import = bar->addMenu(QStringLiteral("&Import"));
    import->setObjectName(QStringLiteral("ImportMenu"));
    add(import, QStringLiteral("ImportZYLFile"), QStringLiteral("Version 5 or earlier File..."), QKeySequence(),
        &TMainForm::ImportZYL);

    QMenu* settings = bar->addMenu(QStringLiteral("&Settings"));
    settings->setObjectName(QStringLiteral("SettingsMenu"));
    QAction* port = settings->addAction(QStringLiteral("Select Serial &Port"));
    port->setObjectName(QStringLiteral("SelectCommPort1"));
    connect(port, &QAction::triggered, this, [this] {
        // The status bar shows the port chosen in the dialog at once.
        fTransfers->SelectCommPort1Click();
        ShowPortInStatusBar();
    });
    settings->addSeparator();
    fVANTProtocol = settings->addAction(QStringLiteral("&VANT Protocol"));
    fVANTProtocol->setObjectName(QStringLiteral("changeToVANT"));
    // Each protocol entry asks first and then clears the document. FormInitialise hides this entry
    // unless the catalogue offers VANT.
    connect(fVANTProtocol, &QAction::triggered, this,
            [this] { ChangeProtocolWarning(TSystemType::stVANTLoop, "VANT"); });
    QAction* apollo = settings->addAction(QStringLiteral("&Apollo Protocol"));
    apollo->setObjectName(QStringLiteral("changeToApollo"));
    connect(apollo, &QAction::triggered, this, [this] { ChangeProtocolWarning(TSystemType::stApolloLoop, "Apollo"); });
    QAction* hochiki = settings->addAction(QStringLiteral("Hochiki Protocol"));
    hochiki->setObjectName(QStringLiteral("changeToHochiki"));
    connect(hochiki, &QAction::triggered, this,
            [this] { ChangeProtocolWarning(TSystemType::stHochikiLoop, "Hochiki"); });
    settings->addSeparator();
    fBackupBeforeSave = settings->addAction(QStringLiteral("&Back Up the Panel Before Saving Everything"));
    fBackupBeforeSave->setObjectName(QStringLiteral("BackupBeforeSave"));
    fBackupBeforeSave->setCheckable(true);
    // With nothing stored, backing up before a save of everything is on.
    fBackupBeforeSave->setChecked(fRegistry->ReadBoolean(kBackupBeforeSaveSetting, true));
    fBackupBeforeSave->setStatusTip(QStringLiteral("Before a save of everything, read the whole panel into a backup "
                                                   "document and show what the save will change"));
    // Each toggle is stored by SetBackupBeforeSave.
    connect(fBackupBeforeSave, &QAction::toggled, this, &TMainForm::SetBackupBeforeSave);
    settings->addSeparator();
    QAction* disconnect = settings->addAction(QStringLiteral("&Disconnect"));
    disconnect->setObjectName(QStringLiteral("Disconnect1"));
    disconnect->setShortcut(QKeySequence(QStringLiteral("Ctrl+D")));
    connect(disconnect, &QAction::triggered, this, [this] { fTransfers->Disconnect1Click(); });

    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("HelpMenu"));
    fHelpContents = help->addAction(QStringLiteral("&Contents"));
    fHelpContents->setObjectName(QStringLiteral("HelpContents"));
    fHelpContents->setStatusTip(QStringLiteral("Display the help contents screen"));
    connect(fHelpContents, &QAction::triggered, this, [this] { fManual->ShowContents(this); });
    fHelpTopic = help->addAction(QStringLiteral("&Help on This Page"));
    fHelpTopic->setObjectName(QStringLiteral("HelpTopic"));
    fHelpTopic->setShortcut(QKeySequence(Qt::Key_F1));
    fHelpTopic->setStatusTip(QStringLiteral("Display the help topic of the page shown"));
    // ConfigPagesChange sets fHelpContext for each page, so F1 shows the topic of the page in
    // view.
    connect(fHelpTopic, &QAction::triggered, this, [this] { fManual->ShowContext(fHelpContext, this); });
    help->addSeparator();
    QAction* about = help->addAction(QStringLiteral("&About..."));
    about->setObjectName(QStringLiteral("HelpAbout"));
    about->setStatusTip(QStringLiteral("Show program information"));
    connect(about, &QAction::triggered, this, [this] {
        fAbout->SetVersionText(QString::fromLatin1(TAboutBox::kVersionText));
        fAbout->exec();
    });

    // The next and the previous page from anywhere in the window, not only from inside the pages.
    for (const bool next : {true, false}) {
        auto* step = new QAction(next ? QStringLiteral("Next Page") : QStringLiteral("Previous Page"), this);
        step->setObjectName(next ? QStringLiteral("NextPage") : QStringLiteral("PreviousPage"));
        step->setShortcuts(
            next ? QList<QKeySequence>{QKeySequence::NextChild, QKeySequence(Qt::CTRL | Qt::Key_PageDown)}
                 : QList<QKeySequence>{QKeySequence::PreviousChild, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
                                       QKeySequence(Qt::CTRL | Qt::Key_PageUp)});
        // Works from anywhere in the window, not only from the tab bar.
        step->setShortcutContext(Qt::WindowShortcut);
        addAction(step);
        connect(step, &QAction::triggered, this, [this, next] {
            const int count = fConfigPages->count();
            // Adding count - 1 steps back with wrap-around. Worked example: with 11 tabs and the
            // first current, Previous gives (0 + 10) % 11 = 10, the last tab.
            fConfigPages->setCurrentIndex((fConfigPages->currentIndex() + (next ? 1 : count - 1)) % count);
        });
    }
}

// ---- start-up ------------------------------------------------------------------------------------

void TMainForm::FormInitialise()
{
    // Must run after the constructor, since it uses the save dialog, the menus and the window's
    // dialogs built there.
    TSiteFile& site = SiteFile();
    // The document's dialog and editor: caption, not-saved prompt, file history.
    fSaveDialog.SetFilter("krn files (*.krn)|*.krn");
    fSaveDialog.SetDefaultExt(".KRN");
    fSaveDialog.SetSigRegistry(fRegistry.get());
    // Opening or saving a file makes the current state the one undo returns to. A document with
    // nothing unsaved needs no recovery copy.
    fSaveDialog.SetOnHistoryChange([this] {
        // A file was saved or opened: this is the state undo comes back to.
        if (fUndo)
            fUndo->MarkSaved();
        if (!SiteFile().IsDirty())
            fRecovery->Remove();
        RebuildHistoryMenu();
    });
    site.SetSaveDialog(&fSaveDialog);
    site.SetEditor(this);
    // The Save button follows the document's dirty flag both ways.
    site.SetOnDirtyChange([this](TSigBaseProperty*, bool pDirty) { fBtnSave->setEnabled(pDirty); });
    // The undo history exists only from here on. The undo keys and transfers check for it or run
    // later.
    fUndo = std::make_unique<TSigUndoHistory>(&site);
    fUndo->SetMergeRepeatedEdits(true);
    fUndo->SetOnChange([this] { UndoHistoryChanged(); });
    fPgmData.SetMAX_CE_EVENTS(16);
    site.SetOnNew([this](TSigFileProperty*) {
        // A new document has nothing to recover. The pages are then refilled for it.
        fRecovery->Remove();
        SiteDocumentReset();
    });
    site.SetOnLoad([this](TSigFileProperty*, bool&, const std::string&) {
        // The rules are read before the pages are refilled: the cause and effect refill stores the codes
        // it shows, and the engineer is told what the document held.
        // A protocol the catalogue does not offer is refused by the open itself ("Panel Protocol
        // unavailable").
        TSiteRulesContext context = RulesContext();
        // VANT counts as available for the rule check. An unavailable protocol is refused later by
        // RefreshProtocolControls, as the comment above says.
        context.VANT_Protocol_Available = true;
        fLoadedRuleViolations = CheckSiteRules(SiteFile(), context);
        SiteDocumentReset();
    });
    // A document starts with two loops, so the Loop 2 tab is shown.
    SetNoOfLoops(2);
    RebuildHistoryMenu();

    // The protocol button catalogue: without it the program cannot start.
    fProtocolButtonsFile = std::make_unique<TProtocolButtonsFile>();
    if (fOptions.ProtocolButtonsPath.empty()) {
        // Without a path, the installed catalogue is loaded. A given path that fails to load
        // throws, which stops the start-up.
        fProtocolButtonsFile->LoadInstalled();
    } else if (!fProtocolButtonsFile->Load(fOptions.ProtocolButtonsPath)) {
        throw ESigError(TProtocolButtonsFile::kMissingMessage);
    }
    fVANTProtocol->setVisible(fProtocolButtonsFile->VANT_Protocol_Available());
    fManual->SetCatalogueHelpFile(fProtocolButtonsFile->HelpFile());
    // The setup steps above may have marked the document dirty. The window starts clean.
    site.SetIsDirty(false);
}

void TMainForm::FormShow()
{
    // Set first, so the showEvent call does not run FormShow again.
    fShown = true;
    setWindowTitle(QString::fromLatin1(kCaption));
    ShowPage(kPageLanguage, false);

    // The port of the last run, and the panel addressed.
    const std::vector<TSerialPortEntry> ports = MachinePorts();
    const int number = fRegistry->ReadInteger(kPortNumberSetting, 1);
    // The stored port number is used only when it is 1 or more. The default is 1.
    if (number >= 1)
        fPanelComms.SetPort(number);
    fPanelComms.SetPortName(InitialPortName(*fRegistry, ports));
    fPanelComms.SetPanelNumber(fPanelNumber->Value());
    ShowPortInStatusBar();

    // A copy left by a run that ended without closing the window (the start renews the document, which
    // removes the file: it is offered once the window is ready).
    const std::optional<TRecoveryFile::TRecovered> recovered = fRecovery->Read();

    // A step that throws shows its code and lets the start go on. Only std::exception is caught.
    auto guarded = [this](const char* pCode, const std::function<void()>& pStep) {
        try {
            pStep();
        } catch (const std::exception&) {
            fDialogs->ShowMessage(TMessageKind::mkPlain, pCode, kFormShow);
        }
    };
    guarded("Err 023", [this] { fZonePage->CreateZonePage(); });
    guarded("Err 024", [this] { fCEPage->CreateC_EPage(); });
    guarded("Err 003", [this] { fSummaryPage->SelectFirstGroup(); });
    // Cleared before the new document is made, so later tab and panel number changes reach the
    // document.
    fLoading = false;
    SiteFile().New();
    SetCodeOK(true);
    guarded("Err 008", [this] {
        // Signals are blocked, so the page change is handled once, by the explicit
        // ConfigPagesChange call.
        const QSignalBlocker block(fConfigPages);
        fConfigPages->setCurrentWidget(fSitePage);
        ConfigPagesChange();
    });
    UpdateHousekeepingTimers();
    fRecoveryTimer->start();
    if (recovered)
        OfferRecovery(*recovered);
}

void TMainForm::OfferRecovery(const TRecoveryFile::TRecovered& pRecovered)
{
    const std::string name = pRecovered.FileName.empty() ? "<No Name>" : pRecovered.FileName;
    const std::string question = "The last run of KRN Programming Tools ended while a document had changes that "
                                 "were not saved:\n\n" +
                                 name + "\n\nRestore it? No discards the changes.";
    // Answering No discards the copy for good.
    if (!fDialogs->AskYesNo(TMessageKind::mkConfirmation, question)) {
        fRecovery->Remove();
        return;
    }
    TSiteFile& site = SiteFile();
    site.ClearErrorList();
    const bool ok = site.LoadFromLines(pRecovered.Lines);
    if (!ok) {
        // A copy that cannot be read is reported as a failed open. The window goes back to a new
        // document, and the copy is removed.
        ShowLoadProblems(false);
        site.New();
        fRecovery->Remove();
        return;
    }
    // The restored document is the one it was: its file's name, and changes still to be saved.
    site.SetFileName(pRecovered.FileName);
    SiteDocumentReset();
    // The undo history starts at the restored document, so undo cannot step back to the empty one.
    fUndo->Clear();
    // Marked dirty, so the restored changes are still offered for saving. Writing the copy right
    // away keeps it after another crash.
    site.SetIsDirty(true);
    site.RefreshCaption();
    WriteRecovery();
}

void TMainForm::WriteRecovery()
{
    TSiteFile& site = SiteFile();
    // Nothing is written for a document without unsaved changes, or while a transfer runs.
    if (!site.IsDirty() || TransferRunning())
        return;
    const TSigLines lines = site.CopyToLines();
    const std::string error = fRecovery->Write(lines, site.FileName());
    if (!error.empty())
        statusBar()->showMessage(QStringLiteral("The recovery copy could not be written: ") + ToQString(error), 10000);
}

void TMainForm::hideEvent(QHideEvent* pEvent)
{
    QMainWindow::hideEvent(pEvent);
    // Hiding the window stops its timers. Showing or restoring it starts them again.
    UpdateHousekeepingTimers();
}

void TMainForm::changeEvent(QEvent* pEvent)
{
    QMainWindow::changeEvent(pEvent);
    if (pEvent->type() == QEvent::WindowStateChange)
        UpdateHousekeepingTimers();
}

void TMainForm::showEvent(QShowEvent* pEvent)
{
    QMainWindow::showEvent(pEvent);
    UpdateHousekeepingTimers();
    // Only the first show runs the start-up.
    if (!fShown)
        FormShow();
}

void TMainForm::closeEvent(QCloseEvent* pEvent)
{
    // Closing is refused without a message while a transfer or panel read runs.
    if (TransferRunning()) {
        pEvent->ignore();
        return;
    }
    // CloseQuery may ask about unsaved changes. A refusal keeps the window open.
    if (!SiteFile().CloseQuery()) {
        pEvent->ignore();
        return;
    }
    fRecovery->Remove(); // a normal exit: nothing to recover
    // Stored only on an accepted close, so the next run reopens where this one was.
    StoreWindowPlacement(*this, *fRegistry);
    pEvent->accept();
}

namespace {

// The document file among dropped data: one local file named *.krn.
std::optional<std::string> DroppedDocument(const QMimeData* pData)
{
    // Exactly one URL is taken. Several dropped files are refused as a whole.
    if (!pData || !pData->hasUrls() || pData->urls().size() != 1)
        return std::nullopt;
    const QUrl url = pData->urls().first();
    // The extension match ignores case, so SITE.KRN is accepted too.
    if (!url.isLocalFile() || !url.toLocalFile().endsWith(QStringLiteral(".krn"), Qt::CaseInsensitive))
        return std::nullopt;
    return PathFromQString(url.toLocalFile());
}

} // namespace

void TMainForm::dragEnterEvent(QDragEnterEvent* pEvent)
{
    // A drag is accepted only when the drop could be opened now.
    if (!TransferRunning() && DroppedDocument(pEvent->mimeData()))
        pEvent->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* pEvent)
{
    const std::optional<std::string> file = DroppedDocument(pEvent->mimeData());
    // Checked again at the drop, since a transfer may have started during the drag.
    if (!file || TransferRunning())
        return;
    pEvent->acceptProposedAction();
    // Opened once the drop is over: the prompt and any message are modal.
    QTimer::singleShot(0, this, [this, name = *file] { OpenFile(name); });
}

// ---- the document ----------------------------------------------------------------------------------

std::string TMainForm::Caption() const
{
    return FromQString(windowTitle());
}

void TMainForm::SetCaption(const std::string& pCaption)
{
    setWindowTitle(ToQString(pCaption));
}

void TMainForm::FileNew()
{
    SiteFile().New();
}

void TMainForm::FileOpen()
{
    // An empty name leaves the choice of file, and any prompt, to Load.
    OpenFile(std::string());
}

bool TMainForm::OpenFile(const std::string& pFileName)
{
    const bool ok = SiteFile().Load(pFileName);
    // Problems are shown after a successful open (ShowLoadProblems returns when there are none) or
    // after a failure that left errors. A failure without errors was a cancel.
    if (ok || SiteFile().ErrorList().Count())
        ShowLoadProblems(ok);
    return ok; // cancelled (the prompt or the chooser): nothing to show
}

std::string TMainForm::RulesOfOpenedDocumentText(const TSiteRuleList& pViolations)
{
    return "The document holds values beyond what the editors allow. They are kept until you change them on "
           "the page named, which marks them; no save to the panel sends them:\n\n" +
           RuleViolationLines(pViolations);
}

void TMainForm::ShowLoadProblems(bool pOK)
{
    const tErrorList& errors = SiteFile().ErrorList();
    // The rule violations are reported only after a successful open. They are taken out here, so a
    // later call does not list them again.
    const TSiteRuleList violations = pOK ? std::move(fLoadedRuleViolations) : TSiteRuleList();
    fLoadedRuleViolations = TSiteRuleList();
    if (pOK && errors.Count() == 0 && violations.Empty())
        return;
    // At most 20 errors are listed. Worked example: 25 errors give 20 lines and then "… and 5
    // more".
    constexpr int kShown = 20;
    std::string text;
    if (!pOK || errors.Count() > 0) {
        text = pOK ? "The file was opened with these problems (a line that could not be read was left out):\n\n"
                   : "The file could not be opened:\n\n";
        for (int i = 0; i < errors.Count() && i < kShown; ++i)
            text += errors[i].DetailedErrorText() + "\n";
        if (errors.Count() > kShown)
            text += "… and " + IntToStr(errors.Count() - kShown) + " more\n";
    }
    if (!violations.Empty())
        text += std::string(text.empty() ? "" : "\n") + RulesOfOpenedDocumentText(violations);
    fDialogs->ShowMessage(pOK ? TMessageKind::mkWarning : TMessageKind::mkError, text);
}

void TMainForm::CommitTypedText()
{
    // Durations and times of day are taken when they are checked (Enter, leaving the editor): the one
    // being typed in is checked first, so that what the engineer sees is what is saved or sent.
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (auto* time = qobject_cast<TTimeOfDayEdit*>(w)) {
            time->CheckTypedText();
            return;
        }
        if (auto* duration = qobject_cast<TTimeSpinButton*>(w)) {
            duration->CheckTypedText();
            return;
        }
    }
}

void TMainForm::FileSave()
{
    CommitTypedText();
    TSiteFile& site = SiteFile();
    // A failure with no error text shows no message.
    if (!site.Save() && !site.LastSaveError().empty())
        fDialogs->ShowMessage(TMessageKind::mkError, site.LastSaveError());
}

void TMainForm::FileSaveAs()
{
    CommitTypedText();
    TSiteFile& site = SiteFile();
    // The document's own name is passed as the starting name.
    if (!site.SaveAs(site.FileName()) && !site.LastSaveError().empty())
        fDialogs->ShowMessage(TMessageKind::mkError, site.LastSaveError());
}

void TMainForm::ImportZYL()
{
    TSiteFile& site = SiteFile();
    // The unsaved changes, then the file: Cancel in either leaves the document as it is.
    if (!site.SaveIfDirty())
        return;
    TSigFileChoice choice;
    choice.Filter = kZYLImportFilter;
    // A cancelled chooser, or no file chosen, leaves the document as it is.
    if (!fDialogs->ExecuteOpen(choice) || choice.FileName.empty())
        return;
    const TIniFile ini(choice.FileName);

    // The file is imported into an empty site first (the status window, the conversion question and the
    // problems are shown then, once): one that cannot be imported leaves the document as it was.
    const std::unique_ptr<TSigFileProperty> trialDocument = site.NewEmptyDocument();
    // NewEmptyDocument gives a document of the site's own kind, so the cast matches.
    auto& trial = static_cast<TSiteFile&>(*trialDocument);
    TWindowImportHost host(*this);
    TDeviceNameList trialNames;
    // The trial's device names are a local list and are discarded afterwards.
    const TZYLImportResult result = TZYLImport(trial, host, &trialNames).ImportIni(ini, choice.FileName);
    // Any outcome other than imported ends here. The real document was not touched.
    if (result.Outcome != TZYLImportOutcome::ioImported)
        return;

    // Then into the document, renewed, as one undo step, with the answer already given.
    site.Renew();
    TRepeatedImportHost again(*this, result.Converted);
    {
        // The whole repeated import is one undo step, closed when this scope ends.
        const TUndoStep step(*this);
        TZYLImport(site, again, &fDeviceNames).ImportIni(ini, choice.FileName);
    }
    fSummaryPage->ClearEnableChanges();
    // The name list is rebuilt from the imported loops.
    RebuildDeviceNames();
    // An old file may hold values the editors do not allow: they are kept, and listed.
    if (const TSiteRuleList violations = CheckRules(); !violations.Empty())
        fDialogs->ShowMessage(TMessageKind::mkWarning, RulesOfOpenedDocumentText(violations));
}

void TMainForm::RebuildHistoryMenu()
{
    for (int i = 0; i < TSigRegistry::kHistorySize; ++i) {
        QAction* entry = fFileHistory[static_cast<std::size_t>(i)];
        const std::string name = fSaveDialog.GetHistory(i);
        entry->setVisible(!name.empty());
        if (!name.empty()) {
            QString shown = QFileInfo(QStringFromPath(name)).fileName();
            // Ampersands in the file name are doubled so they are shown and are not taken as
            // mnemonics. Worked example: R&D.krn is shown as "&0: R&&D.krn", which reads "0:
            // R&D.krn" with 0 as its key.
            shown.replace(u'&', QStringLiteral("&&"));
            entry->setText(QStringLiteral("&%1: %2").arg(i).arg(shown));
            entry->setStatusTip(QStringFromPath(name));
        }
    }
}

// ---- refreshing ----------------------------------------------------------------------------------

std::vector<TConfigPage*> TMainForm::AllPages() const
{
    // These are the twelve TConfigPage pages. The unused plain widget is left out.
    return {fSummaryPage, fLoop1Page, fLoop2Page,   fZonePage,     fGroupPage,    fSetPage,
            fSitePage,    fCEPage,    fNetworkPage, fEventLogPage, fCommentsPage, fLanguagePage};
}

int TMainForm::NoOfLoops() const
{
    return fPgmData.SiteFile()->NoOfLoops();
}

void TMainForm::SetNoOfLoops(int pLoops)
{
    SiteFile().SetNoOfLoops(pLoops);
    ApplyNoOfLoops(pLoops);
}

void TMainForm::ApplyNoOfLoops(int pLoops)
{
    // The Loop 2 tab is shown only for two or more loops.
    ShowPage(kPageLoop2, pLoops >= 2);
    fSummaryPage->SetLoopCount(pLoops);
}

bool TMainForm::VANT_Protocol_Available() const
{
    // This is false until FormInitialise has loaded the catalogue.
    return fProtocolButtonsFile && fProtocolButtonsFile->VANT_Protocol_Available();
}

int TMainForm::Max_OutputDelay() const
{
    return fProtocolButtonsFile ? fProtocolButtonsFile->Max_OutputDelay() : kDefaultMaxOutputDelay;
}

void TMainForm::SiteDocumentReset()
{
    // The summary cursor is reset before the pages are refilled. The panel number and protocol
    // controls follow them.
    fSummaryPage->ResetCursor();
    for (TConfigPage* page : AllPages())
        page->DocumentReset();
    ShowDocumentNumberAndProtocol();
}

void TMainForm::ShowDocumentNumberAndProtocol()
{
    const TSiteFile& site = SiteFile();
    const int page = ActivePageIndex();
    {
        const bool loading = fLoading;
        fLoading = true; // the number is the document's: nothing to store back
        // The document's number is clamped for showing. Worked example: 0 shows 1 and 12 shows 8.
        // The link then takes the shown value.
        fPanelNumber->SetValue(std::clamp(site.PanelNumber(), 1, 8));
        fLoading = loading;
    }
    fPanelComms.SetPanelNumber(fPanelNumber->Value());
    RefreshProtocolControls();
    // The page is shown again if it still has a tab. A refresh that removes the Loop 2 tab leaves
    // the tab widget's own choice.
    SetActivePageIndex(page);
    UpdateTransferButtons();
}

void TMainForm::RefreshProtocolControls()
{
    TSiteFile& site = SiteFile();
    const int page = ActivePageIndex();
    const TSystemType protocol = site.SystemType();
    // Apollo and Hochiki are always accepted. Any other protocol is accepted only when the
    // catalogue offers VANT.
    const bool supported =
        protocol == TSystemType::stApolloLoop || protocol == TSystemType::stHochikiLoop || VANT_Protocol_Available();
    if (!supported) {
        fDialogs->ShowMessage(TMessageKind::mkWarning, "Panel Protocol unavailable");
        site.SetSystemType(TSystemType::stApolloLoop);
        site.SetIsDirty(false);
        // Worked trace: New's OnNew handler runs SiteDocumentReset, which comes back here with
        // Apollo now accepted. The rest of this call is skipped because that pass has already done
        // it.
        site.New(); // resets the window again, for Apollo
        return;
    }
    for (TConfigPage* p : AllPages())
        p->ProtocolChanged();
    fDeviceDialogs->ProtocolChanged(protocol);
    RefreshControls();
    SetActivePageIndex(page);
}

void TMainForm::RefreshControls()
{
    TSiteFile& site = SiteFile();
    // A document of one loop shows no "Loop 2" (the document's number of loops decides, also for a
    // document opened from a file).
    ApplyNoOfLoops(site.NoOfLoops());
    // The set page's delay time and the group page's tones are taken from the document in this
    // refresh.
    fSetPage->SetDelayTime(site.DelayTimer());
    fCommentsPage->RefreshPage();
    RefreshAllPages();
    fGroupPage->SetTonesAndReSoundFromSite();
    fSitePage->ClearMaintenanceSend();
    RebuildDeviceNames();
}

void TMainForm::RefreshAllPages()
{
    // The cause and effect limit is set again before the pages are refilled.
    fPgmData.SetMAX_CE_EVENTS(16);
    const int page = ActivePageIndex();
    for (TConfigPage* p : {static_cast<TConfigPage*>(fSummaryPage), static_cast<TConfigPage*>(fZonePage),
                           static_cast<TConfigPage*>(fGroupPage), static_cast<TConfigPage*>(fSetPage),
                           static_cast<TConfigPage*>(fSitePage), static_cast<TConfigPage*>(fNetworkPage),
                           static_cast<TConfigPage*>(fLoop1Page), static_cast<TConfigPage*>(fLoop2Page)})
        p->RefreshPage();
    // The page is restored after the loop and summary refreshes, before the CE and language pages
    // refill.
    SetActivePageIndex(page);
    fCEPage->RefreshPage();
    fLanguagePage->RefreshPage();
}

void TMainForm::RefreshActivePage()
{
    switch (ActivePageIndex()) {
    case kPageLoopSummary:
        fSummaryPage->RefreshPage();
        break;
    case kPageLoop1:
        fLoop1Page->RefreshPage();
        break;
    case kPageLoop2:
        fLoop2Page->RefreshPage();
        break;
    case kPageZoneConfig:
        fZonePage->RefreshPage();
        break;
    case kPageGroupConfig:
        fGroupPage->RefreshPage();
        break;
    case kPageSetConfig:
        fSetPage->RefreshPage();
        break;
    case kPageSiteConfig:
        fSitePage->RefreshPage();
        break;
    case kPageNetworkConfig:
        fNetworkPage->RefreshPage();
        break;
    default:
        break;
    }
    // Pages without a case here (the event log, comments and language pages) only get the CE
    // refresh, which runs whichever page is shown.
    fCEPage->RefreshPage();
}

void TMainForm::RefreshLoopSummaryPage()
{
    fSummaryPage->RefreshPage();
}

void TMainForm::RefreshLoopPages()
{
    fLoop1Page->RefreshPage();
    fLoop2Page->RefreshPage();
}

bool TMainForm::RebuildDeviceNames()
{
    TSiteFile& site = SiteFile();
    // The name indexes the rebuild writes into the devices follow from the names: no undo step of their own.
    if (fUndo)
        fUndo->BeginDerivedEdits();
    // The previous list is kept, so a failed rebuild leaves the list the device indexes point
    // into.
    const TDeviceNameList before = fDeviceNames;
    bool listed = true;
    try {
        fDeviceNames.Rebuild_List(*site.ZYLLoop1(), *site.ZYLLoop2());
    } catch (const ESigError& e) {
        // The devices are unchanged; so is the list the indexes point into.
        fDeviceNames = before;
        fDialogs->ShowMessage(TMessageKind::mkError, e.what());
        listed = false;
    }
    if (fUndo)
        fUndo->EndDerivedEdits();
    // The host gets the list either way: the rebuilt one, or on failure the restored one.
    fHost->SetDeviceNames(fDeviceNames.Names());
    return listed;
}

void TMainForm::ApplyNameIndexes(const std::vector<std::string>& pNames, bool pLoop1, bool pLoop2)
{
    TSiteFile& site = SiteFile();
    // The krn:: qualifier calls the free function of the same name, not this member.
    if (pLoop1)
        krn::ApplyNameIndexes(*site.ZYLLoop1(), pNames);
    if (pLoop2)
        krn::ApplyNameIndexes(*site.ZYLLoop2(), pNames);
}

bool TMainForm::ConfirmLoadOverUnsavedChanges()
{
    TSiteFile& site = SiteFile();
    // A document without unsaved changes is loaded over without asking.
    if (!site.IsDirty())
        return true;
    return fDialogs->AskYesNo(TMessageKind::mkConfirmation, "Loading replaces the unsaved changes of " +
                                                                site.DisplayName() + ". Do you wish to continue?");
}

void TMainForm::ChangeProtocolWarning(TSystemType pNewProtocol, const std::string& pProtocolText)
{
    const std::string question = "You are switching to " + pProtocolText + " protocol. This will clear your current " +
                                 std::string("setup. Do you wish to continue?");
    if (!fDialogs->AskYesNo(TMessageKind::mkConfirmation, question))
        return;
    TSiteFile& site = SiteFile();
    fSummaryPage->ResetCursor();
    site.SetIsDirty(false);
    site.New();
    // The new protocol is set on the renewed document, and RefreshProtocolControls then makes the
    // window follow it.
    site.SetSystemType(pNewProtocol);
    RefreshProtocolControls();
}

// ---- pages ---------------------------------------------------------------------------------------

int TMainForm::ActivePageIndex() const
{
    const auto page = std::find(fPages.begin(), fPages.end(), fConfigPages->currentWidget());
    // The result indexes fPages, not tab positions: with Loop 2 hidden, the zone page is at tab 2
    // but still at its own index. It is -1 when no page is current.
    return page == fPages.end() ? -1 : static_cast<int>(page - fPages.begin());
}

void TMainForm::SetActivePageIndex(int pIndex)
{
    // Hidden pages and -1 are ignored. The current page is not set again, so no needless
    // currentChanged fires.
    if (PageShown(pIndex) && pIndex != ActivePageIndex())
        fConfigPages->setCurrentWidget(fPages[static_cast<std::size_t>(pIndex)]);
}

bool TMainForm::PageShown(int pIndex) const
{
    // A page counts as shown only while it has a tab.
    return pIndex >= 0 && pIndex < kPageCount && fConfigPages->indexOf(fPages[static_cast<std::size_t>(pIndex)]) >= 0;
}

void TMainForm::ShowPage(int pIndex, bool pShown)
{
    if (PageShown(pIndex) == pShown)
        return;
    QWidget* page = fPages[static_cast<std::size_t>(pIndex)];
    if (!pShown) {
        fConfigPages->removeTab(fConfigPages->indexOf(page));
        return;
    }
    // The tab goes after the tabs of the pages before it.
    int position = 0;
    for (int i = 0; i < pIndex; ++i)
        position += PageShown(i) ? 1 : 0;
    fConfigPages->insertTab(position, page, QString::fromLatin1(PageTable()[static_cast<std::size_t>(pIndex)].Caption));
}

int TMainForm::SummaryLoopChoice() const
{
    return fSummaryPage->LoopChoice();
}

int TMainForm::PanelNumber() const
{
    return fPanelNumber->Value();
}

void TMainForm::ConfigPagesChange()
{
    const int page = ActivePageIndex();
    fSummaryPage->ClearEnableChanges();
    fSummaryPage->ResetCursor();
    fHelpContext = kDefaultHelpContext;
    // Leaving a page ends the link's plain text mode.
    fTransfers->LeavePlainTextMode();

    // The help topic comes from the page table, or the default when the page has none.
    for (const TPageInfo& info : PageTable())
        if (info.Index == page && info.HelpContext > 0)
            fHelpContext = info.HelpContext;
    switch (page) {
    case kPageLoopSummary:
        fSummaryPage->RefreshPage();
        fSummaryPage->ClearEnableChanges();
        break;
    case kPageLoop1:
        fLoop1Page->PageEntered();
        break;
    case kPageLoop2:
        fLoop2Page->PageEntered();
        break;
    case kPageZoneConfig:
        fZonePage->PageEntered();
        break;
    case kPageSiteConfig:
        fSitePage->RefreshPage();
        break;
    case kPageCEConfig:
        fCEPage->RefreshPage();
        break;
    case kPageViewEventLog:
        fTransfers->ShowEventLogPage();
        break;
    default:
        break;
    }
    UpdateTransferButtons();
    // While the document has unsaved changes, the page entered is refilled from it.
    if (SiteFile().IsDirty())
        RefreshActivePage();
    UpdateHousekeepingTimers();
    // The poll's idle test depends on the event log page, so it is checked again after each page
    // change.
    fPollTimer.Reconsider();
}

void TMainForm::UpdateHousekeepingTimers()
{
    // Nothing runs before FormShow. The first show calls this again.
    if (!fShown)
        return;
    const bool onScreen = isVisible() && !isMinimized();
    // Timer1: the clock of the site page, while it can be seen.
    if (onScreen && ActivePageIndex() == kPageSiteConfig) {
        if (!fTimer1->isActive()) {
            // Ticked once at the start, so the clock is right before the first second passes.
            fSitePage->ClockTick();
            fTimer1->start();
        }
    } else {
        fTimer1->stop();
    }
    // Timer2: the diagnostic fields, once revealed.
    if (!onScreen || !fDiagnosticsVisible)
        fTimer2->stop();
    else if (!fTimer2->isActive())
        fTimer2->start();
    // Timer3: a name being typed on the page.
    auto* page = qobject_cast<TConfigPage*>(fConfigPages->currentWidget());
    if (onScreen && page && page->NameBeingTyped()) {
        if (!fTimer3->isActive())
            fTimer3->start();
    } else if (fTimer3->isActive()) {
        // When the typing stops, the last text is held to its length once more.
        fTimer3->stop();
        if (page)
            page->EnforceNameLengths(); // what was typed last is held to its length too
    }
}

void TMainForm::UpdateTransferButtons()
{
    // The buttons in force are passed as the base that TransferButtonsFor works from.
    ApplyTransferButtons(TransferButtonsFor(ActivePageIndex(), PanelNumber(), SummaryLoopChoice(),
                                            SiteFile().NoOfLoops(), fTransferButtons));
}

void TMainForm::ApplyTransferButtons(const TTransferButtons& pButtons)
{
    fTransferButtons = pButtons;
    fBtnLoadFromPanel->setText(ToQString(pButtons.LoadCaption));
    fBtnSavetoPanel->setText(ToQString(pButtons.SaveCaption));
    // Accessible names undo the doubled ampersand of the captions. Worked example: "Load && Save"
    // is read as "Load & Save".
    fBtnLoadFromPanel->setAccessibleName(
        ToQString(pButtons.LoadCaption).replace(QStringLiteral("&&"), QStringLiteral("&")));
    fBtnSavetoPanel->setAccessibleName(
        ToQString(pButtons.SaveCaption).replace(QStringLiteral("&&"), QStringLiteral("&")));
    fBtnLoadFromPanel->setEnabled(pButtons.LoadEnabled);
    fBtnSavetoPanel->setEnabled(pButtons.SaveEnabled);
    fBtnLoadFromPanel->setVisible(pButtons.LoadVisible);
    fBtnSavetoPanel->setVisible(pButtons.SaveVisible);
    for (QPushButton* b : {fClearLogButton, fLoadLogButton, fSaveLogButton})
        b->setVisible(pButtons.LogButtonsVisible);
}

void TMainForm::PanelNumberChange()
{
    const int number = fPanelNumber->Value();
    SiteFile().SetPanelNumber(number);
    fPanelComms.SetPanelNumber(number);
    // The page handling runs again, so the transfer buttons follow the new panel.
    ConfigPagesChange();
}

void TMainForm::PanelNumberEditingFinished()
{
    // A number outside 1 to 8 (or no number) never reached the document: the editor shows the panel
    // addressed again, and says why.
    if (fPanelNumber->IsValid())
        return;
    // Setting the value to itself puts back the last valid number in place of the refused text.
    fPanelNumber->SetValue(fPanelNumber->Value());
    ShowWidgetError(fPanelNumber, kRangeError);
}

void TMainForm::SetCodeOK(bool pValue)
{
    FCodeOK = pValue;
    // The transfer control keeps its own copy of the code state. ReadPanel passes FCodeOK to the
    // compare control.
    fTransfers->SetCodeOK(pValue);
}

bool TMainForm::TransferRunning() const
{
    // This also counts a compare or backup read, from ReadPanel until FinishPanelRead resets its
    // control.
    return (fTransfers && fTransfers->Running()) || fCompareTransfers;
}

void TMainForm::CompareWithPanel()
{
    fCompareAfterSave->setVisible(false);
    ReadPanel(TPanelRead::prCompare);
}

void TMainForm::ReadPanel(TPanelRead pPurpose)
{
    if (TransferRunning())
        return;
    fPanelRead = pPurpose;
    // The image collects every reply of the read through OnReply. It starts empty for each read.
    fPanelImage = TPanelImage();
    // The copy the load fills: a new document of the document's protocol and panel. Only what the panel
    // sends comes into it, so that as a backup it holds what the panel held.
    fCompareSite = NewRoot<TSiteFile>();
    fCompareSite->New();
    fCompareSite->SetSystemType(SiteFile().SystemType());
    fCompareSite->SetPanelNumber(PanelNumber());
    fCompareHost = std::make_unique<TCompareHost>(*this, *fCompareSite,
                                                  pPurpose == TPanelRead::prBackup
                                                      ? "Reading the whole panel for a backup before the save"
                                                      : "Reading the whole panel to compare it with the document");
    fCompareTransfers = std::make_unique<TTransferControl>(fPanelComms, *fCompareHost);
    fCompareTransfers->SetCodeOK(FCodeOK);
    fCompareTransfers->SetOnReply(
        [this](const std::string& pRequest, const std::string& pPacket) { fPanelImage.AddReply(pRequest, pPacket); });
    // Set when the end handler runs during the start call itself.
    bool ended = false;
    fCompareTransfers->SetOnTransferEnd([this, &ended](TTransferOutcome pOutcome) {
        ended = true;
        // The control that raises this is destroyed afterwards, from the event loop.
        QTimer::singleShot(0, this, [this, pOutcome] { FinishPanelRead(pOutcome); });
    });
    fCompareTransfers->btnLoadAllFromPanelClick();
    // From here on the end handler outlives this function: it may no longer note the end here.
    fCompareTransfers->SetOnTransferEnd([this](TTransferOutcome pOutcome) {
        QTimer::singleShot(0, this, [this, pOutcome] { FinishPanelRead(pOutcome); });
    });
    if (!fCompareTransfers->Running() && !ended)
        FinishPanelRead(std::nullopt); // it did not start
    fPollTimer.Reconsider();
}

void TMainForm::FinishPanelRead(std::optional<TTransferOutcome> pOutcome)
{
    // A second call after the control is gone does nothing.
    if (!fCompareTransfers)
        return;
    // The comparison's control, host and copy go only once none of the control's functions runs any
    // more: one may still be below this, under a question or message box whose event loop runs this.
    if (fCompareTransfers->InUse()) {
        // Retried every 50 ms until the control is free.
        QTimer::singleShot(kReleaseRetryMs, this, [this, pOutcome] { FinishPanelRead(pOutcome); });
        return;
    }
    fCompareTransfers.reset();
    // The main control takes the link back from the comparison control.
    fTransfers->AttachToLink();
    const auto& shown = fCompareHost->Messages();
    // An error message during the read counts as a failure even when the transfer completed.
    const bool failed = std::any_of(shown.begin(), shown.end(), [](const TModelTransferHost::TMessage& m) {
        return m.Kind == TMessageKind::mkError;
    });
    const bool read = pOutcome == TTransferOutcome::toCompleted && !failed;
    try {
        if (read && fPanelRead == TPanelRead::prCompare) {
            fCompare->SetDifferences(krn::CompareWithPanel(SiteFile(), *fHost, fPanelImage), PanelNumber());
            fCompare->show();
            fCompare->raise();
        } else if (read) {
            SaveAfterBackup();
        } else if (fPanelRead == TPanelRead::prBackup && pOutcome != TTransferOutcome::toCancelled) {
            fDialogs->ShowMessage(TMessageKind::mkError,
                                  "The panel could not be read for its backup: nothing was saved.\n"
                                  "(Settings, \"Back Up the Panel Before Saving Everything\" saves without one.)");
        }
    } catch (const ESigError& e) {
        fDialogs->ShowMessage(TMessageKind::mkError, std::string(e.what()) + "\nNothing was saved to the panel.");
    }
    // The host and the copy are released on every path, including after an ESigError.
    fCompareHost.reset();
    fCompareSite.reset();
}

void TMainForm::SaveAfterBackup()
{
    // Replies the copy could not take in are added to it, so the backup holds them too.
    ApplyUndecodedReplies(fPanelImage, *fCompareSite);
    fLastBackupPath =
        WritePanelBackup(*fCompareSite, fPanelBackupFolder, fHost->CurrentDateTime(), PortName(), PanelNumber());
    // This is what the save would send, for the loops the panel reported.
    const TPanelImage document = ImageOfSave(SiteFile(), *fHost, fPanelImage.Loops());
    TSaveQuestion question;
    question.Differences = ComparePanelImages(document, fPanelImage, SiteFile());
    question.PanelNumber = PanelNumber();
    question.BackupPath = fLastBackupPath;
    if (question.Differences.empty()) {
        fDialogs->ShowMessage(TMessageKind::mkInformation,
                              "Panel " + IntToStr(question.PanelNumber) +
                                  " holds the document already: nothing was written.\nWhat it holds is kept in "
                                  "the backup " +
                                  fLastBackupPath);
        // With no differences, nothing is written and the engineer is told where the backup is.
        return;
    }
    question.Changes = "Saving changes " + ChangeCountText(question.Differences) + ".";
    question.Warning = AnotherSiteWarning(document, fPanelImage).value_or(std::string());
    if (fDialogs->AskSaveChanges(question))
        StartSaveAll(true);
}

void TMainForm::StartSaveAll(bool pAsked)
{
    PrepareBuiltInPanelForSave();
    RunTransfer([this, pAsked] {
        // Set before the start, so an end raised during the start is seen as a save of everything.
        // Afterwards the flag stays only if the save is still running.
        fSaveAllRunning = true;
        if (pAsked)
            fTransfers->SaveAllToPanel();
        else
            fTransfers->btnSaveAllToPanelClick();
        fSaveAllRunning = fTransfers->Running();
    });
}

bool TMainForm::BackupBeforeSave() const
{
    return fBackupBeforeSave->isChecked();
}

void TMainForm::SetBackupBeforeSave(bool pOn)
{
    if (fBackupBeforeSave->isChecked() != pOn)
        fBackupBeforeSave->setChecked(pOn); // comes back here through the action's toggled signal
    else
        fRegistry->WriteBoolean(kBackupBeforeSaveSetting, pOn);
}

void TMainForm::ShowDifference(const TPanelDifference& pDifference)
{
    SetActivePageIndex(pDifference.Page);
    if (auto* page = qobject_cast<TConfigPage*>(fConfigPages->widget(pDifference.Page)))
        page->ShowPlace(pDifference.Row, pDifference.Column);
    // Brings the main window forward from the compare window.
    activateWindow();
}

void TMainForm::RevealDiagnostics()
{
    fDiagnosticsVisible = true;
    for (TConfigPage* page : AllPages())
        page->SetDiagnosticsVisible(true);
    fDeviceDialogs->SetDiagnosticsVisible(true);
    // Timer2 starts now that the diagnostics are shown.
    UpdateHousekeepingTimers();
}

void TMainForm::btnPrintClick()
{
    fConfigPages->setFocus();
    // Printing needs the code check to have passed. Otherwise the button does nothing.
    if (!FCodeOK)
        return;
    fPrint->SetLogLines(fEventLogPage->Lines());
    fPrint->exec();
}

void TMainForm::BeginUndoStep()
{
    fUndo->BeginStep();
}

void TMainForm::EndUndoStep()
{
    fUndo->EndStep();
}

void TMainForm::UndoHistoryChanged()
{
    fEditUndo->setEnabled(fUndo->CanUndo());
    fEditRedo->setEnabled(fUndo->CanRedo());
}

void TMainForm::EditUndo()
{
    // Undo and redo are refused during a transfer, which is one open step.
    if (!fUndo->CanUndo() || TransferRunning())
        return;
    fUndo->Undo();
    AfterUndoOrRedo();
}

void TMainForm::EditRedo()
{
    if (!fUndo->CanRedo() || TransferRunning())
        return;
    fUndo->Redo();
    AfterUndoOrRedo();
}

void TMainForm::AfterUndoOrRedo()
{
    // The protocol and the panel number may have come back too.
    ShowDocumentNumberAndProtocol();
    // Stepping back to the saved state clears the dirty flag. Any other state sets it.
    SiteFile().SetIsDirty(!fUndo->AtSavedState());
}

std::optional<int> TMainForm::ChooseDevice(int pLoop)
{
    TSiteFile& site = SiteFile();
    // Loop 2 picks the second loop. Any other number picks the first.
    return fDeviceDialogs->ChooseDevice(pLoop == 2 ? *site.ZYLLoop2() : *site.ZYLLoop1());
}

void TMainForm::ClearLinkText()
{
    fPanelComms.ClearASCIIBuffer();
    fPanelComms.ComPort1().ClearBuffer();
}

// ---- the transfers -------------------------------------------------------------------------------

std::vector<TSerialPortEntry> TMainForm::MachinePorts() const
{
    // The options may supply the port list. Otherwise the machine's ports are listed.
    return fOptions.SerialPorts ? fOptions.SerialPorts() : AvailableSerialPorts();
}

const std::string& TMainForm::PortName() const
{
    return fPanelComms.PortName();
}

std::vector<TPortChoice> TMainForm::PortChoices() const
{
    return PortChoicesFor(MachinePorts());
}

void TMainForm::StorePort(const std::string& pName)
{
    StorePortChoice(*fRegistry, pName, MachinePorts());
    const int number = PortNumberOf(pName, MachinePorts());
    // A name without a port number leaves the link's number as it was.
    if (number >= 1)
        fPanelComms.SetPort(number);
    ShowPortInStatusBar();
}

void TMainForm::ShowPortInStatusBar()
{
    const QString text = ToQString(PortStatusText(PortName(), MachinePorts()));
    fPortLabel->setText(text);
    fPortLabel->setToolTip(text);
}

std::string TMainForm::PortOpenFailureText(const std::string& pMessage) const
{
    const std::string& name = PortName();
    std::string text = pMessage;
    // Only a one-line message gets the port line. A longer message is taken as already explaining.
    if (text.find('\n') == std::string::npos)
        text += "\nThe port " + PortDisplayName(name, MachinePorts()) + " could not be opened.";
    const std::vector<TSerialPortEntry> ports = MachinePorts();
    // The built-in panel counts as listed. Ports match by device name or by system location.
    const bool listed =
        name == TBuiltInPanel::kPortName || std::any_of(ports.begin(), ports.end(), [&](const TSerialPortEntry& p) {
            return p.DeviceName == name || PathFromQString(p.SystemLocation) == name;
        });
    if (!listed)
        text += "\nThis machine has no port of that name: choose a port under Settings, Select Serial Port.";
    return text;
}

void TMainForm::ShowTransferMessage(TMessageKind pKind, const std::string& pText)
{
    static const std::string kCannotOpen = "Cannot open serial port";
    const std::string port = PortNameInMessages(PortName());
    // "Cannot open" messages are matched by their start. The others must equal the texts built for
    // the current port and panel number.
    if (pText.compare(0, kCannotOpen.size(), kCannotOpen) == 0)
        fDialogs->ShowMessage(pKind, PortOpenFailureText(pText));
    else if (pText == ConnectionErrorText(port))
        fDialogs->ShowMessage(pKind, pText + "\nAnother port is chosen under Settings, Select Serial Port.");
    else if (pText == WrongPanelText(fPanelComms.PanelNumber(), port))
        fDialogs->ShowMessage(pKind, pText + "\nThe panel addressed is chosen in the tool bar's Panel Number.");
    else
        fDialogs->ShowMessage(pKind, pText);
}

void TMainForm::PrepareBuiltInPanelForSave()
{
    // The simulated panel is configured for whatever is saved to it: it takes the document's protocol.
    if (PortName() == TBuiltInPanel::kPortName)
        fBuiltIn->Panel().Memory().SetProtocol(SiteFile().SystemType());
}

void TMainForm::RunTransfer(const std::function<void()>& pStart)
{
    if (TransferRunning())
        return;
    // The text being typed is taken first, so the transfer sends what is shown.
    CommitTypedText();
    BeginUndoStep();
    fTransferStepOpen = true;
    pStart();
    // The step stays open only while the transfer runs. The end handler in BuildLink closes it.
    if (!TransferRunning() && fTransferStepOpen) {
        // Refused before it started (a question answered No, a delay over the limit).
        fTransferStepOpen = false;
        EndUndoStep();
    }
    // A transfer on a port left open by the last one: the poll runs again.
    fPollTimer.Reconsider();
}

void TMainForm::LoadAllClick()
{
    RunTransfer([this] { fTransfers->btnLoadAllFromPanelClick(); });
}

void TMainForm::SaveAllClick()
{
    if (TransferRunning())
        return;
    fCompareAfterSave->setVisible(false);
    // With backups off, the save starts at once with its own question.
    if (!BackupBeforeSave()) {
        StartSaveAll(false);
        return;
    }
    // What would stop the save stops it before the panel is read: the values, the access codes.
    if (!fTransfers->SaveAllAllowed() || !FCodeOK)
        return;
    ReadPanel(TPanelRead::prBackup);
}

void TMainForm::LoadFromPanelClick()
{
    RunTransfer([this] { fTransfers->btnLoadFromPanelClick(); });
}

void TMainForm::SaveToPanelClick()
{
    // The built-in panel takes the document's protocol before the save starts.
    PrepareBuiltInPanelForSave();
    RunTransfer([this] { fTransfers->btnSavetoPanelClick(); });
}

} // namespace krn
