/*
 * Stands in for the window so a page can be built without it: the context owns its own new
 * document, loads the installed button catalogue, keeps settings in memory and answers dialogs
 * from a script. The window operations either do nothing or are counted or recorded in public
 * fields that tests set and read, such as the loops ChooseDevice was asked for, its answer, link
 * text clears and undo steps. AnswerNextDialog answers a modal dialog from a zero-delay timer that
 * fires inside the dialog's own event loop.
 */
#pragma once

// A page on its own: the context a page sees (a document of its own, the installed catalogue, scripted
// answers, in-memory settings), with the window's operations recorded.
#include "site/devicenamelist.h"
#include "site/protocolbuttonsfile.h"
#include "ui/dialogs/devicedialogs.h"
#include "ui/pagecontext.h"
#include "ui/uitesting.h"

#include <optional>
#include <vector>

namespace krn::testing {

class TFixtureContext : public TPageContext {
public:
    // fRegistry is built on Store, which is declared earlier and so is constructed before it.
    TFixtureContext() : fRegistry(Store)
    {
        fSite = NewRoot<TSiteFile>();
        fSite->New();
        fCatalogue.Load(KRN_PROTOCOL_BUTTONS_FILE);
    }

    TScriptedDialogs Dialogs_;
    TMemoryStore Store;
    int PanelNumber_ = 1;
    bool CodeOK_ = true;
    bool TransferRunning_ = false;
    // ChooseDevice: the loops asked for, and the answer.
    std::vector<int> DeviceChoices;
    // Left empty, ChooseDevice reports a cancelled choice.
    std::optional<int> ChosenDevice;
    int LinkTextClears = 0;

    TSiteFile& SiteFile() override { return *fSite; }
    const TProtocolButtonsFile& ProtocolButtons() const override { return fCatalogue; }
    bool VANT_Protocol_Available() const override { return fCatalogue.VANT_Protocol_Available(); }
    int Max_OutputDelay() const override { return fCatalogue.Max_OutputDelay(); }
    TDeviceNameList& DeviceNames() override { return fNames; }
    // Succeeds without rebuilding anything.
    bool RebuildDeviceNames() override { return true; }
    TDeviceDialogs& DeviceDialogs() override
    {
        // The dialogs are made on first use; fDialogParent is declared before fDeviceDialogs, so
        // it is destroyed after the dialogs that hang on it.
        if (!fDeviceDialogs) {
            fDialogParent = std::make_unique<QWidget>();
            fDeviceDialogs = std::make_unique<TDeviceDialogs>(*this, fDialogParent.get());
        }
        return *fDeviceDialogs;
    }
    IUiDialogs& Dialogs() override { return Dialogs_; }
    TSigRegistry& Settings() override { return fRegistry; }
    int PanelNumber() const override { return PanelNumber_; }
    bool CodeOK() const override { return CodeOK_; }
    void SetCodeOK(bool Value) override { CodeOK_ = Value; }
    bool Loading() const override { return false; }
    bool TransferRunning() const override { return TransferRunning_; }
    bool DiagnosticsVisible() const override { return false; }
    void UpdateTransferButtons() override {}
    void RefreshLoopSummaryPage() override {}
    void RefreshLoopPages() override {}
    void RefreshAllPages() override {}
    std::optional<int> ChooseDevice(int Loop) override
    {
        DeviceChoices.push_back(Loop);
        return ChosenDevice;
    }
    void ClearLinkText() override { ++LinkTextClears; }
    // Only begun steps are counted; EndUndoStep is ignored.
    void BeginUndoStep() override { ++UndoSteps; }
    void EndUndoStep() override {}
    int UndoSteps = 0;

private:
    std::unique_ptr<TSiteFile> fSite;
    TProtocolButtonsFile fCatalogue;
    TDeviceNameList fNames;
    TSigRegistry fRegistry;
    std::unique_ptr<QWidget> fDialogParent;
    std::unique_ptr<TDeviceDialogs> fDeviceDialogs;
};

// Answers the next modal dialog of type T once it runs: pAnswer gets the dialog, which it closes.
template <class T, class F> void AnswerNextDialog(F pAnswer)
{
    // The timer fires once the event loop runs, so this must be called before the code that opens
    // the dialog; pAnswer must close the dialog or the modal loop does not return, and a failed
    // ASSERT leaves only the lambda.
    QTimer::singleShot(0, [pAnswer] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        pAnswer(*dialog);
    });
}

} // namespace krn::testing
