#pragma once

#include "site/siterules.h"
#include "ui/pages/sitepagerules.h"

#include <optional>
#include <string>

namespace krn {

class IUiDialogs;
class TDeviceDialogs;
class TDeviceNameList;
class TProtocolButtonsFile;
class TSigRegistry;
class TSiteFile;

// What a page of the main window may reach: the document, the catalogue, the user's answers, the
// per-user settings and the few window operations a page asks for. The main window implements it;
// page tests implement it with a fixture.
class TPageContext {
public:
    virtual ~TPageContext() = default;

    // ---- the document and the installation ----------------------------------------------------------
    virtual TSiteFile& SiteFile() = 0;
    virtual const TProtocolButtonsFile& ProtocolButtons() const = 0;
    // The catalogue's VANT availability and its maximum total output delay, in seconds.
    virtual bool VANT_Protocol_Available() const = 0;
    virtual int Max_OutputDelay() const = 0;
    // What the document rules need beyond the document: the catalogue's VANT availability and the key
    // switch code of the settings.
    virtual TSiteRulesContext RulesContext()
    {
        TSiteRulesContext context;
        context.VANT_Protocol_Available = VANT_Protocol_Available();
        context.KeySwitchCode = KeySwitchCode(Settings());
        return context;
    }
    // The values of the document beyond the rules, of the records given (the pages mark them).
    TSiteRuleList CheckRules(unsigned pSections = rsEverything)
    {
        return CheckSiteRules(SiteFile(), RulesContext(), pSections);
    }
    // The device name list shared by every device (the device name dialog's).
    virtual TDeviceNameList& DeviceNames() = 0;
    // Rebuilds it from both loops (which writes the name indexes into the devices); a 257th name is
    // refused with its message, and the answer is false then (the list and the indexes are unchanged).
    virtual bool RebuildDeviceNames() = 0;
    // The device dialogs (device and I/O configuration, device names, device choice).
    virtual TDeviceDialogs& DeviceDialogs() = 0;

    // ---- the user -----------------------------------------------------------------------------------
    virtual IUiDialogs& Dialogs() = 0;
    // The per-user settings store (organisation "Vesk", application "KRNTools").
    virtual TSigRegistry& Settings() = 0;

    // ---- the window ---------------------------------------------------------------------------------
    // The panel-number selector, 1 to 8.
    virtual int PanelNumber() const = 0;
    // The access codes of the site page are acceptable; printing and transfers are refused while not.
    virtual bool CodeOK() const = 0;
    virtual void SetCodeOK(bool Value) = 0;
    // The window is still being built: refreshes that depend on the whole window are skipped.
    virtual bool Loading() const = 0;
    // A transfer to or from the panel is running.
    virtual bool TransferRunning() const = 0;
    // The diagnostic fields revealed from the About box are shown.
    virtual bool DiagnosticsVisible() const = 0;
    // The captions and states of the two transfer buttons follow the page and the loop chosen.
    virtual void UpdateTransferButtons() = 0;
    // Refills the loop summary, the loop views, or every page.
    virtual void RefreshLoopSummaryPage() = 0;
    virtual void RefreshLoopPages() = 0;
    virtual void RefreshAllPages() = 0;
    // The device choice dialog for loop 1 or 2: the chosen device index, or nothing.
    virtual std::optional<int> ChooseDevice(int Loop) = 0;
    // Empties the text the panel link has received in plain-text mode (the event log's "Clear Display").
    virtual void ClearLinkText() = 0;

    // ---- undo ---------------------------------------------------------------------------------------
    // The edits made between the two calls are undone in one step (see TUndoStep).
    virtual void BeginUndoStep() = 0;
    virtual void EndUndoStep() = 0;
};

// Makes every edit of the document during its life one undo step: a device placed, a dialog accepted.
class TUndoStep {
public:
    explicit TUndoStep(TPageContext& pContext) : fContext(pContext) { fContext.BeginUndoStep(); }
    ~TUndoStep() { fContext.EndUndoStep(); }
    TUndoStep(const TUndoStep&) = delete;
    TUndoStep& operator=(const TUndoStep&) = delete;

private:
    TPageContext& fContext;
};

} // namespace krn
