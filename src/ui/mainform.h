#pragma once

#include "comms/krnpanelcomms.h"
#include "comms/panelcompare.h"
#include "comms/transfercontrol.h"
#include "framework/sigfileproperty.h"
#include "framework/sigregistry.h"
#include "framework/sigsavedialog.h"
#include "framework/sigundohistory.h"
#include "help/helpmanual.h"
#include "platform/qtpolltimer.h"
#include "platform/qtserialdevice.h"
#include "platform/qtwaithost.h"
#include "platform/serialportlist.h"
#include "site/devicenamelist.h"
#include "site/pgmdata.h"
#include "site/protocolbuttonsfile.h"
#include "ui/pagecontext.h"
#include "ui/pagetable.h"
#include "ui/recovery.h"
#include "ui/uidialogs.h"
#include "widgets/widgeterrors.h"

#include <QMainWindow>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QTimer;
class QToolButton;

namespace krn {

class TAboutBox;
class TCompareHost;
class TfrmCompare;
class TfrmPrint;
class TBuiltInPanel;
class TCEPage;
class TCommentsPage;
class TConfigPage;
class TDeviceDialogs;
class TEventLogPage;
class TfrmStatus;
class TGroupPage;
class TLanguagePage;
class TLoopPage;
class TLoopSummaryPage;
class TMainFormHost;
class TNetworkPage;
class TPortRouter;
class TSetPage;
class TSigSpinEdit;
class TSitePage;
class TZonePage;
class TQtSettingsStore;

// What the window is built with. Every member may stay empty: the desktop tool then uses Qt's dialogs,
// the per-user settings store, the catalogue beside the program and the machine's serial ports; the
// widget tests put their own in.
struct TMainFormOptions {
    IUiDialogs* Dialogs = nullptr;
    ISigSettingsStore* Settings = nullptr;
    std::string ProtocolButtonsPath;
    std::function<std::vector<TSerialPortEntry>()> SerialPorts;
    // Where the recovery copy of an unsaved document is kept (empty: the user's application data folder).
    std::string RecoveryFolder;
    // The manual shown by F1 and the Help menu (empty members: the installed manual, the user's cache).
    THelpOptions Help;
    // Where the backups of panels are written before a save of everything (empty: "panel backups" in
    // the user's application data folder).
    std::string PanelBackupFolder;
};

// The setting that makes a save of everything read the panel for a backup first (on unless cleared).
inline constexpr const char* kBackupBeforeSaveSetting = "BackupBeforeSave";

// The main window: the tool bar with the document and panel transfer buttons and the panel number,
// the page control with its thirteen pages, the window's menus, the loop protocol, and the transfers
// (the window is their host). It builds the pages and runs start-up, the page change and the refresh
// order; the pages do the editing.
//
// Start-up: construct (FormCreate), FormInitialise (which raises the catalogue's error when there is
// none), then show: the first show runs FormShow.
class TMainForm : public QMainWindow, public ISigDocumentEditor, public TPageContext {
    Q_OBJECT

public:
    static constexpr const char* kCaption = "KRN Programming Tools 6.9";

    explicit TMainForm(TMainFormOptions Options = {}, QWidget* pParent = nullptr);
    ~TMainForm() override;

    // ---- start-up ------------------------------------------------------------------------------------
    void FormInitialise();
    void FormShow();
    bool Shown() const { return fShown; }

    // ---- the document ---------------------------------------------------------------------------------
    TSiteFile& SiteFile() override { return *fPgmData.SiteFile(); }
    TSigSaveDialog& SaveDialog() { return fSaveDialog; }
    TSigRegistry& Registry() { return *fRegistry; }
    // The File menu's commands (what the tool bar's buttons do).
    void FileNew();
    void FileOpen();
    // Opens a named file (the history, the command line): the not-saved prompt first; the problems of
    // a file that cannot be read are shown.
    bool OpenFile(const std::string& pFileName);
    void FileSave();
    void FileSaveAs();
    // "Version 5 or earlier File...".
    void ImportZYL();

    // ---- the window's operations ---------------------------------------------------------------------
    int NoOfLoops() const;
    void SetNoOfLoops(int pLoops);
    bool VANT_Protocol_Available() const override;
    int Max_OutputDelay() const override;
    const TProtocolButtonsFile& ProtocolButtons() const override { return *fProtocolButtonsFile; }
    void RefreshControls();
    void RefreshAllPages() override;
    void RefreshProtocolControls();
    void RefreshActivePage();
    void SiteDocumentReset();
    // Asks, and on Yes renews the document with the new protocol.
    void ChangeProtocolWarning(TSystemType pNewProtocol, const std::string& pProtocolText);
    void ConfigPagesChange();
    void PanelNumberChange();
    // Enter in the panel number, or leaving it: a number outside 1 to 8 is refused with "Range Error "
    // and the editor shows the panel addressed again.
    void PanelNumberEditingFinished();

    // The pages by their index (kPageLoopSummary ... kPageLanguage), whether their tab is shown or not.
    int ActivePageIndex() const;
    void SetActivePageIndex(int pIndex);
    // Whether a page has its tab: the Loop 2 page only on a site of two loops; the page that is never
    // shown and the language page never.
    bool PageShown(int pIndex) const;
    int HelpContext() const { return fHelpContext; }
    // The manual: F1 shows the topic of the page shown (of the dialog, in a dialog), Help "Contents" its
    // first page.
    THelpManual& Manual() { return *fManual; }
    int SummaryLoopChoice() const;

    // ---- the transfers --------------------------------------------------------------------------------
    TTransferControl& Transfers() { return *fTransfers; }
    TKRNPanelComms& PanelComms() { return fPanelComms; }
    TBuiltInPanel& BuiltInPanel() { return *fBuiltIn; }
    // The port's poll (it rests while the window has no work for it).
    const TQtPollTimer& PollTimer() const { return fPollTimer; }
    // The port the link opens ("sim" for the simulated panel) and the choice of it.
    const std::string& PortName() const;
    std::vector<TPortChoice> PortChoices() const;
    void StorePort(const std::string& pName);
    // The tool bar's transfer buttons.
    void LoadAllClick();
    void SaveAllClick();
    void LoadFromPanelClick();
    void SaveToPanelClick();
    // The transfer's "Cannot open serial port" message (with the port and the reason, where known), and
    // where another port is chosen.
    std::string PortOpenFailureText(const std::string& pMessage) const;
    // A message of a transfer, as the window shows it (a port that does not open says where another is
    // chosen).
    void ShowTransferMessage(TMessageKind pKind, const std::string& pText);

    // ---- compare with the panel, and the backup before a save of everything ----------------------------
    // The Device menu's "&Compare": loads every section from the panel into a copy and shows what a save
    // of everything would change in the panel, page by page; the document, its dirty mark and its undo
    // history stay as they are.
    void CompareWithPanel();
    TfrmCompare& CompareWindow() { return *fCompare; }
    // Shows a difference's page at its row or cell.
    void ShowDifference(const TPanelDifference& pDifference);
    // The transfer control that runs now (the panel read's while it runs).
    TTransferControl& ActiveTransfers() { return fCompareTransfers ? *fCompareTransfers : *fTransfers; }
    // Settings, "Back Up the Panel Before Saving Everything" (kept in the settings, on by default).
    bool BackupBeforeSave() const;
    void SetBackupBeforeSave(bool pOn);
    const std::string& PanelBackupFolder() const { return fPanelBackupFolder; }
    // The backup written before the last save of everything (empty before the first).
    const std::string& LastBackupPath() const { return fLastBackupPath; }
    // The status bar's offer after a save of everything: "Compare with the panel to check the save".
    QPushButton* CompareAfterSaveButton() const { return fCompareAfterSave; }

    // ---- pages ----------------------------------------------------------------------------------------
    TLoopSummaryPage* LoopSummaryPage() const { return fSummaryPage; }
    TLoopPage* LoopPage(int pLoop) const { return pLoop == 2 ? fLoop2Page : fLoop1Page; }
    TZonePage* ZonePage() const { return fZonePage; }
    TGroupPage* GroupPage() const { return fGroupPage; }
    TSetPage* SetPage() const { return fSetPage; }
    TSitePage* SitePage() const { return fSitePage; }
    TCEPage* CEPage() const { return fCEPage; }
    TNetworkPage* NetworkPage() const { return fNetworkPage; }
    TEventLogPage* EventLogPage() const { return fEventLogPage; }
    TCommentsPage* CommentsPage() const { return fCommentsPage; }
    TLanguagePage* LanguagePage() const { return fLanguagePage; }
    TfrmStatus& StatusWindow() { return *fStatus; }
    TAboutBox& AboutBox() { return *fAbout; }
    QTabWidget* ConfigPages() const { return fConfigPages; }
    // The About box's diagnostic fields.
    void RevealDiagnostics();
    // Shows the print options (the tool bar's "Print Setup" and the File menu's "&Print...") while the
    // access codes are acceptable.
    void btnPrintClick();
    TfrmPrint& PrintOptions() { return *fPrint; }

    // ---- ISigDocumentEditor -------------------------------------------------------------------------
    std::string Caption() const override;
    void SetCaption(const std::string& pCaption) override;

    // ---- TPageContext --------------------------------------------------------------------------------
    TDeviceNameList& DeviceNames() override { return fDeviceNames; }
    bool RebuildDeviceNames() override;
    TDeviceDialogs& DeviceDialogs() override { return *fDeviceDialogs; }
    // After the names were loaded from the panel: every device of the loops given takes the names its
    // indexes point at.
    void ApplyNameIndexes(const std::vector<std::string>& pNames, bool pLoop1 = true, bool pLoop2 = true);
    // Before a load from the panel into a document with unsaved changes: asks whether the load may
    // replace them (Yes by default).
    bool ConfirmLoadOverUnsavedChanges();
    IUiDialogs& Dialogs() override { return *fDialogs; }
    TSigRegistry& Settings() override { return *fRegistry; }
    int PanelNumber() const override;
    bool CodeOK() const override { return FCodeOK; }
    void SetCodeOK(bool pValue) override;
    bool Loading() const override { return fLoading; }
    bool TransferRunning() const override;
    bool DiagnosticsVisible() const override { return fDiagnosticsVisible; }
    void UpdateTransferButtons() override;
    void RefreshLoopSummaryPage() override;
    void RefreshLoopPages() override;
    std::optional<int> ChooseDevice(int pLoop) override;
    void ClearLinkText() override;
    void BeginUndoStep() override;
    void EndUndoStep() override;

    // ---- crash recovery ----------------------------------------------------------------------------------
    static constexpr int kRecoveryIntervalMs = 60000;
    TRecoveryFile& Recovery() { return *fRecovery; }
    // Writes the recovery copy when the document has unsaved changes (every minute).
    void WriteRecovery();

    // ---- undo and redo --------------------------------------------------------------------------------
    TSigUndoHistory& UndoHistory() { return *fUndo; }
    void EditUndo();
    void EditRedo();

protected:
    void showEvent(QShowEvent* pEvent) override;
    void hideEvent(QHideEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override; // minimised or restored: the clock follows
    void closeEvent(QCloseEvent* pEvent) override;
    // A *.krn file dropped on the window opens (the not-saved prompt first).
    void dragEnterEvent(QDragEnterEvent* pEvent) override;
    void dropEvent(QDropEvent* pEvent) override;

private:
    void BuildToolBar();
    void BuildPages();
    void BuildMenus();
    void BuildLink();
    void RebuildHistoryMenu();
    void ApplyNoOfLoops(int pLoops);
    // Gives a page its tab, in its place among the pages, or takes the tab away.
    void ShowPage(int pIndex, bool pShown);
    void ApplyTransferButtons(const TTransferButtons& pButtons);
    void ShowLoadProblems(bool pOK);
    // The list of values beyond the document rules of a document opened or imported.
    static std::string RulesOfOpenedDocumentText(const TSiteRuleList& pViolations);
    // Checks the duration or time of day being typed in (as leaving its editor does).
    void CommitTypedText();
    void ShowPortInStatusBar();
    // Runs the window's timers while they have work: the site page's clock while it can be seen, the
    // diagnostic fields once revealed, the name-length check while a name is typed.
    void UpdateHousekeepingTimers();
    void UndoHistoryChanged();
    // The panel number of the document in the selector and the link, the protocol's controls and the
    // pages refreshed, the active page kept.
    void ShowDocumentNumberAndProtocol();
    // What a read of the whole panel into a copy is for.
    enum class TPanelRead : std::uint8_t { prCompare, prBackup };
    // Loads every section of the panel into a copy of the document, keeping the replies (fPanelImage).
    void ReadPanel(TPanelRead pPurpose);
    void FinishPanelRead(std::optional<TTransferOutcome> pOutcome);
    // After the read for the backup: writes it, shows what the save will change and asks; then saves.
    void SaveAfterBackup();
    void StartSaveAll(bool pAsked);
    // At start-up: a recovery copy left by a run that did not end normally is offered.
    void OfferRecovery(const TRecoveryFile::TRecovered& pRecovered);
    // After an undo or a redo: the pages show the document, which is clean again at its saved state.
    void AfterUndoOrRedo();
    std::vector<TSerialPortEntry> MachinePorts() const;
    // Starts a transfer as one undo step (closed when it ends).
    void RunTransfer(const std::function<void()>& pStart);
    // Before a save to the simulated panel: it takes the document's protocol.
    void PrepareBuiltInPanelForSave();
    std::vector<TConfigPage*> AllPages() const;

    TMainFormOptions fOptions;
    std::unique_ptr<TQtUiDialogs> fOwnDialogs;
    IUiDialogs* fDialogs = nullptr;
    std::unique_ptr<TQtSettingsStore> fOwnStore;
    std::unique_ptr<TSigRegistry> fRegistry;
    // The values beyond the document rules of the document just opened, as read (before the refill).
    TSiteRuleList fLoadedRuleViolations;
    // The handler of the editors' refusals before the window took them over.
    TWidgetErrorHandler fPreviousWidgetErrors;
    TPgmData fPgmData;
    TSigSaveDialog fSaveDialog;
    std::unique_ptr<TProtocolButtonsFile> fProtocolButtonsFile;
    std::unique_ptr<TSigUndoHistory> fUndo;
    std::unique_ptr<TRecoveryFile> fRecovery;
    TDeviceNameList fDeviceNames;

    // The panel link: the serial port of the machine or the simulated panel, behind one device.
    TQtSerialDevice fSerialDevice;
    std::unique_ptr<TBuiltInPanel> fBuiltIn;
    std::unique_ptr<TPortRouter> fRouter;
    TQtPollTimer fPollTimer;
    TQtWaitHost fWaitHost;
    TKRNPanelComms fPanelComms;
    std::unique_ptr<TMainFormHost> fHost;
    std::unique_ptr<TTransferControl> fTransfers;
    // A read of the whole panel (a comparison, or the backup before a save), while it runs.
    std::unique_ptr<TSiteFile> fCompareSite;
    std::unique_ptr<TCompareHost> fCompareHost;
    std::unique_ptr<TTransferControl> fCompareTransfers;
    TPanelRead fPanelRead = TPanelRead::prCompare;
    TPanelImage fPanelImage;
    std::string fPanelBackupFolder;
    std::string fLastBackupPath;
    bool fSaveAllRunning = false;

    // Tool bar.
    QToolButton* fBtnNew = nullptr;
    QToolButton* fBtnOpen = nullptr;
    QToolButton* fBtnSave = nullptr;
    QToolButton* fBtnSaveAs = nullptr;
    QToolButton* fBtnPrint = nullptr;
    QToolButton* fBtnLoadAll = nullptr;
    QToolButton* fBtnSaveAll = nullptr;
    TSigSpinEdit* fPanelNumber = nullptr;
    QPushButton* fBtnLoadFromPanel = nullptr;
    QPushButton* fBtnSavetoPanel = nullptr;
    QPushButton* fClearLogButton = nullptr;
    QPushButton* fLoadLogButton = nullptr;
    QPushButton* fSaveLogButton = nullptr;
    TTransferButtons fTransferButtons;

    // Pages.
    QTabWidget* fConfigPages = nullptr;
    TLoopSummaryPage* fSummaryPage = nullptr;
    TLoopPage* fLoop1Page = nullptr;
    TLoopPage* fLoop2Page = nullptr;
    TZonePage* fZonePage = nullptr;
    TGroupPage* fGroupPage = nullptr;
    TSetPage* fSetPage = nullptr;
    TSitePage* fSitePage = nullptr;
    TCEPage* fCEPage = nullptr;
    TNetworkPage* fNetworkPage = nullptr;
    TEventLogPage* fEventLogPage = nullptr;
    TCommentsPage* fCommentsPage = nullptr;
    QWidget* fNotUsedPage = nullptr;
    TLanguagePage* fLanguagePage = nullptr;
    std::array<QWidget*, kPageCount> fPages{};

    // Menus.
    QAction* fFilePrintPreview = nullptr;
    std::array<QAction*, TSigRegistry::kHistorySize> fFileHistory{};
    QAction* fVANTProtocol = nullptr;
    QAction* fEditUndo = nullptr;
    QAction* fEditRedo = nullptr;
    QAction* fHelpContents = nullptr;
    QAction* fHelpTopic = nullptr;

    // Dialogs and the rest.
    TfrmStatus* fStatus = nullptr;
    TAboutBox* fAbout = nullptr;
    TfrmCompare* fCompare = nullptr;
    TfrmPrint* fPrint = nullptr;
    std::unique_ptr<TDeviceDialogs> fDeviceDialogs;
    std::unique_ptr<THelpManual> fManual;
    QLabel* fPortLabel = nullptr;
    QPushButton* fCompareAfterSave = nullptr;
    QAction* fBackupBeforeSave = nullptr;
    QLabel* fLastTransferLabel = nullptr;
    QTimer* fTimer1 = nullptr;
    QTimer* fTimer2 = nullptr;
    QTimer* fTimer3 = nullptr;
    QTimer* fRecoveryTimer = nullptr;
    QMetaObject::Connection fFocusWatch;

    bool FCodeOK = true;
    bool fLoading = true;
    bool fShown = false;
    bool fDiagnosticsVisible = false;
    bool fTransferStepOpen = false;
    int fHelpContext = kDefaultHelpContext;
};

} // namespace krn
