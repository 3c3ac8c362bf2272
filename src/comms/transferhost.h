#pragma once

#include "comms/transfertypes.h"
#include "site/siterules.h"
#include "site/systemtype.h"

#include <optional>
#include <string>

namespace krn {

class TSiteFile;
class TPanelTextTable;

// The first line of the message of a save refused by the document rules.
inline constexpr const char* kSaveRefusedText =
    "Nothing was sent to the panel: the document holds values the panel cannot take. Mend them, then save again:";

// What the transfers need of the user interface: the main window implements it with its status window,
// message boxes, pages and fields; TModelTransferHost (modeltransferhost.h) implements it on the site
// document alone for the command line and the tests.
//
// Every call is made on the user-interface thread from inside the transfer control's operations and the
// panel link's events. A modal message box may run events while it is shown (so the link's events, and
// with them the transfer control, may be re-entered during it); the model host answers at once.
class TTransferHost {
public:
    virtual ~TTransferHost() = default;

    // ---- the document and the protocol button catalogue ----------------------------------------------

    // The one site document (the main window's SiteFile).
    virtual TSiteFile& SiteFile() = 0;
    // The catalogue's VANT availability and its maximum total output delay in seconds.
    virtual bool VANT_Protocol_Available() const = 0;
    virtual int Max_OutputDelay() const = 0;
    // What the document rules need beyond the document: the catalogue's VANT availability and the key
    // switch code (the default code unless the host keeps another).
    virtual TSiteRulesContext RulesContext() const
    {
        TSiteRulesContext context;
        context.VANT_Protocol_Available = VANT_Protocol_Available();
        return context;
    }

    // ---- the status window ("Status") ----------------------------------------------------------------

    // Shows the status window; its Cancel button is visible when CancelVisible. While it is shown, its
    // Cancel button calls TTransferControl::CancelClick.
    virtual void ShowStatus(bool CancelVisible) = 0;
    // Hides it; hiding clears its text and resets the progress bar.
    virtual void HideStatus() = 0;
    // Closes it: hides it as HideStatus does, and the main window then refreshes all its pages
    // (RefreshAllPages), as closing the status window does.
    virtual void CloseStatus() = 0;
    virtual void SetStatusText(const std::string& Text) = 0;
    // The progress bar (step 1): its position and its maximum.
    virtual void SetProgressPosition(int Position) = 0;
    virtual void SetProgressMax(int Max) = 0;

    // ---- messages ------------------------------------------------------------------------------------

    // A message box with an OK button (plain, error, warning or information), with the exact text.
    virtual void ShowMessage(TMessageKind Kind, const std::string& Text) = 0;
    // A question with Yes and No buttons (a confirmation, or a warning where the transfers ask so);
    // true for Yes.
    virtual bool AskYesNo(TMessageKind Kind, const std::string& Text) = 0;
    // A warning with Abort and Retry buttons.
    virtual TAbortRetry AskAbortRetry(const std::string& Text) = 0;
    // Before a load into the document: true when it may go ahead (the main window asks while the
    // document has unsaved changes).
    virtual bool ConfirmLoad() = 0;
    virtual void Beep() = 0;
    // A save refused before the port opened, for the values beyond the document rules in the records
    // it would send: an error with kSaveRefusedText and one line per value.
    virtual void ShowRuleViolations(const TSiteRuleList& Violations)
    {
        std::string text = kSaveRefusedText;
        for (const TRuleViolation& v : Violations.Items())
            text += "\n" + v.Text;
        ShowMessage(TMessageKind::mkError, text);
    }

    // ---- the main window -----------------------------------------------------------------------------

    // The active page's index (kPageLoopSummary ... kPageLanguage).
    virtual int ActivePageIndex() const = 0;
    // The panel-number selector, 1 to 8: the panel the records are addressed to.
    virtual int PanelNumber() const = 0;
    // The loop chosen in the loop summary's loop selector: 1, 2, or anything else for no loop.
    virtual int SummaryLoopChoice() const = 0;
    // Writes the main window's NoOfLoops: the site's NoOfLoops, and the "Loop 2" tab and the summary's
    // loop choice follow it.
    virtual void SetNoOfLoops(int Loops) = 0;
    // The refresh operations of the main window.
    virtual void RefreshProtocolControls() = 0;
    virtual void RefreshControls() = 0;
    virtual void RefreshAllPages() = 0;
    virtual void RefreshActivePage() = 0;

    // ---- the device name list (the name choices of the device dialogs) -------------------------------

    virtual int DeviceNameCount() const = 0;
    virtual std::string DeviceName(int i) const = 0;
    virtual void ClearDeviceNames() = 0;
    virtual void AddDeviceName(const std::string& Name) = 0;
    // After a names load: every device of the loops given takes its name (and its sub-names) from the
    // list by the indexes it holds (loadmessages.h ApplyNameIndexes).
    virtual void ApplyNameIndexes(bool Loop1, bool Loop2) = 0;

    // ---- editor values the save records read, and the fields the load replies fill ------------------

    // The access code fields of the site page, as typed ("4132"); a load shows the panel's codes in
    // decimal.
    virtual std::string AccessLevel2Text() const = 0;
    virtual void SetAccessLevel2Text(const std::string& Text) = 0;
    virtual std::string AccessLevel3Text() const = 0;
    virtual void SetAccessLevel3Text(const std::string& Text) = 0;
    // The set page's delay time editor, in seconds.
    virtual int OutputSetDelayTime() const = 0;
    virtual void SetOutputSetDelayTime(int Seconds) = 0;
    // The selection index (-1 for none) of the alert and of the evacuation tone list of the protocol's
    // pair (Int_Tone_Box / Cont_Tone_Box for Hochiki, the Apollo pair for Apollo, the VANT pair for the
    // others); a load sets the same selections on all three pairs.
    virtual int AlertToneIndex(TSystemType Protocol) const = 0;
    virtual int EvacToneIndex(TSystemType Protocol) const = 0;
    virtual void SetToneSelections(int AlertIndex, int EvacIndex) = 0;
    // The quiescent text field of the site page.
    virtual std::string QuiescentText() const = 0;
    // The panel name field of the network page (this panel's own name).
    virtual std::string PanelNameText() const = 0;
    virtual void SetPanelNameText(const std::string& Text) = 0;
    // The two "Send To Panel?" boxes of the site page: beside the maintenance date, and beside the clock
    // (UploadTimeSelect).
    virtual bool SendMaintenanceDate() const = 0;
    virtual bool SendClock() const = 0;
    // The computer's date and time, for the clock record.
    virtual TLocalDateTime CurrentDateTime() const = 0;

    // ---- event log page and language page ------------------------------------------------------------

    // Adds a line at the end of the event log view, which gets the focus with its caret at the end.
    virtual void AppendEventLogLine(const std::string& Line) = 0;
    // The language page's text table and its text start index.
    virtual TPanelTextTable& TextTable() = 0;
    virtual int TextStartIndex() const = 0;

    // ---- the serial port -----------------------------------------------------------------------------

    // The port dialog ("Select Comms Port") with Current preselected: the chosen port's name, or
    // nothing when it was cancelled or found no port.
    virtual std::optional<std::string> ChoosePort(const std::string& Current) = 0;
    // Stores the chosen port (the setting "Port").
    virtual void StorePort(const std::string& Port) = 0;
    // The port as the status texts and messages name it: the link's port name, unless the host has a
    // better name for it (the desktop tool's simulated panel).
    virtual std::string PortInMessages(const std::string& Port) const { return Port; }
};

} // namespace krn
