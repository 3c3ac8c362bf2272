#pragma once

#include "comms/paneltexttable.h"
#include "comms/transferhost.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace krn {

// A transfer host on the site document alone, for the command line and the tests. The main window's
// fields are the document's values: the access code fields are AL2Code and AL3Code, the set page's
// delay time is DelayTimer, the tone lists' selections are IntermittentTone (alert) and ContinuousTone
// (evacuation) for every protocol's pair, the quiescent text field is QuiescentString and the panel name
// field is the repeater list's PanelName (this panel's own name on the network). The clock's "Send To
// Panel?" box follows CopyTime unless set; the maintenance date's box is clear unless set (the main
// window clears it on every refresh). The device name list is rebuilt from both loops by
// RefreshControls, as the main window rebuilds its name list.
//
// Questions are answered from the answers given in advance, in order, then by the default answers (No,
// Abort). Everything shown is recorded; the virtual members let a front end show it as well.
class TModelTransferHost : public TTransferHost {
public:
    struct TMessage {
        TMessageKind Kind;
        std::string Text;
        bool operator==(const TMessage&) const = default;
    };

    explicit TModelTransferHost(TSiteFile& Site);

    // ---- set-up --------------------------------------------------------------------------------------

    void SetVANT_Protocol_Available(bool Value) { fVANTAvailable = Value; }
    void SetMax_OutputDelay(int Value) { fMaxOutputDelay = Value; }
    void SetActivePageIndex(int Value) { fActivePage = Value; }
    // Writes the site's PanelNumber, as the panel-number selector does.
    void SetPanelNumber(int Value);
    void SetSummaryLoopChoice(int Value) { fSummaryLoop = Value; }
    void SetSendMaintenanceDate(bool Value) { fSendMaintenanceDate = Value; }
    void SetSendClock(std::optional<bool> Value) { fSendClock = Value; }
    void SetCurrentDateTime(std::optional<TLocalDateTime> Value) { fNow = Value; }
    void SetTextStartIndex(int Value) { fTextStartIndex = Value; }
    // Answers to the next questions, in order; and the answers once those are used up.
    void AddYesNoAnswer(bool Yes) { fYesNoAnswers.push_back(Yes); }
    void AddAbortRetryAnswer(TAbortRetry Answer) { fAbortRetryAnswers.push_back(Answer); }
    void SetDefaultYesNo(bool Yes) { fDefaultYesNo = Yes; }
    void SetDefaultAbortRetry(TAbortRetry Answer) { fDefaultAbortRetry = Answer; }
    void SetChosenPort(std::optional<std::string> Port) { fChosenPort = std::move(Port); }

    // ---- what was shown ------------------------------------------------------------------------------

    bool StatusVisible() const { return fStatusVisible; }
    bool CancelVisible() const { return fCancelVisible; }
    const std::string& StatusText() const { return fStatusText; }
    int ProgressPosition() const { return fProgressPosition; }
    int ProgressMax() const { return fProgressMax; }
    // Every status text, in order (repeats included).
    const std::vector<std::string>& StatusHistory() const { return fStatusHistory; }
    // Message boxes and questions, in order (questions with the kind they were asked with).
    const std::vector<TMessage>& Messages() const { return fMessages; }
    const std::vector<TMessage>& Questions() const { return fQuestions; }
    void ClearRecords();
    int Beeps() const { return fBeeps; }
    int RefreshAllPagesCount() const { return fRefreshAllPages; }
    int RefreshControlsCount() const { return fRefreshControls; }
    int RefreshActivePageCount() const { return fRefreshActivePage; }
    int RefreshProtocolControlsCount() const { return fRefreshProtocolControls; }
    const std::vector<std::string>& DeviceNames() const { return fDeviceNames; }
    const std::vector<std::string>& EventLogLines() const { return fEventLog; }
    void ClearEventLog() { fEventLog.clear(); }
    const std::vector<std::string>& StoredPorts() const { return fStoredPorts; }

    // ---- TTransferHost -------------------------------------------------------------------------------

    TSiteFile& SiteFile() override { return fSite; }
    bool VANT_Protocol_Available() const override { return fVANTAvailable; }
    int Max_OutputDelay() const override { return fMaxOutputDelay; }

    void ShowStatus(bool CancelVisible) override;
    void HideStatus() override;
    void CloseStatus() override;
    void SetStatusText(const std::string& Text) override;
    void SetProgressPosition(int Position) override { fProgressPosition = Position; }
    void SetProgressMax(int Max) override { fProgressMax = Max; }

    void ShowMessage(TMessageKind Kind, const std::string& Text) override;
    bool AskYesNo(TMessageKind Kind, const std::string& Text) override;
    TAbortRetry AskAbortRetry(const std::string& Text) override;
    // A load goes ahead: the model has nobody to ask.
    bool ConfirmLoad() override { return true; }
    void Beep() override { ++fBeeps; }

    int ActivePageIndex() const override { return fActivePage; }
    int PanelNumber() const override;
    int SummaryLoopChoice() const override { return fSummaryLoop; }
    void SetNoOfLoops(int Loops) override;
    void RefreshProtocolControls() override { ++fRefreshProtocolControls; }
    // Rebuilds the device name list from both loops (which writes the name indexes into the devices).
    void RefreshControls() override;
    void RefreshAllPages() override { ++fRefreshAllPages; }
    void RefreshActivePage() override { ++fRefreshActivePage; }

    int DeviceNameCount() const override { return static_cast<int>(fDeviceNames.size()); }
    std::string DeviceName(int i) const override;
    void ClearDeviceNames() override { fDeviceNames.clear(); }
    void AddDeviceName(const std::string& Name) override { fDeviceNames.push_back(Name); }
    void ApplyNameIndexes(bool Loop1, bool Loop2) override;

    std::string AccessLevel2Text() const override;
    void SetAccessLevel2Text(const std::string& Text) override;
    std::string AccessLevel3Text() const override;
    void SetAccessLevel3Text(const std::string& Text) override;
    int OutputSetDelayTime() const override;
    void SetOutputSetDelayTime(int Seconds) override;
    int AlertToneIndex(TSystemType Protocol) const override;
    int EvacToneIndex(TSystemType Protocol) const override;
    void SetToneSelections(int AlertIndex, int EvacIndex) override;
    std::string QuiescentText() const override;
    std::string PanelNameText() const override;
    void SetPanelNameText(const std::string& Text) override;
    bool SendMaintenanceDate() const override { return fSendMaintenanceDate; }
    bool SendClock() const override;
    TLocalDateTime CurrentDateTime() const override;

    void AppendEventLogLine(const std::string& Line) override { fEventLog.push_back(Line); }
    TPanelTextTable& TextTable() override { return fTextTable; }
    int TextStartIndex() const override { return fTextStartIndex; }

    std::optional<std::string> ChoosePort(const std::string& Current) override;
    void StorePort(const std::string& Port) override { fStoredPorts.push_back(Port); }

private:
    TSiteFile& fSite;
    bool fVANTAvailable = false;
    int fMaxOutputDelay = 600;
    int fActivePage = kPageSiteConfig;
    int fSummaryLoop = 1;
    bool fSendMaintenanceDate = false;
    std::optional<bool> fSendClock;
    std::optional<TLocalDateTime> fNow;
    int fTextStartIndex = 0;
    std::deque<bool> fYesNoAnswers;
    std::deque<TAbortRetry> fAbortRetryAnswers;
    bool fDefaultYesNo = false;
    TAbortRetry fDefaultAbortRetry = TAbortRetry::arAbort;
    std::optional<std::string> fChosenPort;

    bool fStatusVisible = false;
    bool fCancelVisible = false;
    std::string fStatusText;
    int fProgressPosition = 0;
    int fProgressMax = 100;
    std::vector<std::string> fStatusHistory;
    std::vector<TMessage> fMessages;
    std::vector<TMessage> fQuestions;
    int fBeeps = 0;
    int fRefreshAllPages = 0;
    int fRefreshControls = 0;
    int fRefreshActivePage = 0;
    int fRefreshProtocolControls = 0;
    std::vector<std::string> fDeviceNames;
    std::vector<std::string> fEventLog;
    TPanelTextTable fTextTable;
    std::vector<std::string> fStoredPorts;
};

} // namespace krn
