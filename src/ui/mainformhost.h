#pragma once

#include "comms/transferhost.h"

#include <string>
#include <vector>

namespace krn {

class TMainForm;

// The main window as the transfers see it: its status window, its message boxes, its pages' fields
// and its refresh operations.
class TMainFormHost final : public TTransferHost {
public:
    explicit TMainFormHost(TMainForm& Form) : fForm(Form) {}

    TSiteFile& SiteFile() override;
    bool VANT_Protocol_Available() const override;
    int Max_OutputDelay() const override;
    TSiteRulesContext RulesContext() const override;

    void ShowStatus(bool CancelVisible) override;
    void HideStatus() override;
    void CloseStatus() override;
    void SetStatusText(const std::string& Text) override;
    void SetProgressPosition(int Position) override;
    void SetProgressMax(int Max) override;

    void ShowMessage(TMessageKind Kind, const std::string& Text) override;
    bool AskYesNo(TMessageKind Kind, const std::string& Text) override;
    TAbortRetry AskAbortRetry(const std::string& Text) override;
    // While the document has unsaved changes: "Loading replaces the unsaved changes of <name>. Do you wish
    // to continue?", Yes by default.
    bool ConfirmLoad() override;
    void Beep() override;
    void ShowRuleViolations(const TSiteRuleList& Violations) override;

    int ActivePageIndex() const override;
    int PanelNumber() const override;
    int SummaryLoopChoice() const override;
    void SetNoOfLoops(int Loops) override;
    void RefreshProtocolControls() override;
    void RefreshControls() override;
    void RefreshAllPages() override;
    void RefreshActivePage() override;

    int DeviceNameCount() const override { return static_cast<int>(fNames.size()); }
    std::string DeviceName(int i) const override;
    void ClearDeviceNames() override { fNames.clear(); }
    void AddDeviceName(const std::string& Name) override { fNames.push_back(Name); }
    void ApplyNameIndexes(bool Loop1, bool Loop2) override;
    // The list the names save sends: the device name list as the window last built it.
    void SetDeviceNames(std::vector<std::string> Names) { fNames = std::move(Names); }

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
    bool SendMaintenanceDate() const override;
    bool SendClock() const override;
    TLocalDateTime CurrentDateTime() const override;

    void AppendEventLogLine(const std::string& Line) override;
    TPanelTextTable& TextTable() override;
    int TextStartIndex() const override;

    std::optional<std::string> ChoosePort(const std::string& Current) override;
    void StorePort(const std::string& Port) override;
    std::string PortInMessages(const std::string& Port) const override;

private:
    TMainForm& fForm;
    std::vector<std::string> fNames;
};

} // namespace krn
