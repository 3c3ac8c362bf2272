#pragma once

#include "comms/modeltransferhost.h"

namespace krn {

class TMainForm;

// The host of the load of everything that "Compare with Panel" and the backup before a save of
// everything run: the load fills a copy of the document (the model host's document), while the status
// window (with a line that says what the load is for), the messages and the questions are the main
// window's.
class TCompareHost final : public TModelTransferHost {
public:
    TCompareHost(TMainForm& Form, TSiteFile& Copy, std::string Purpose);

    void ShowStatus(bool CancelVisible) override;
    void HideStatus() override;
    void CloseStatus() override;
    void SetStatusText(const std::string& Text) override;
    void SetProgressPosition(int Position) override;
    void SetProgressMax(int Max) override;
    void ShowMessage(TMessageKind Kind, const std::string& Text) override;
    bool AskYesNo(TMessageKind Kind, const std::string& Text) override;
    TAbortRetry AskAbortRetry(const std::string& Text) override;
    void Beep() override;
    int PanelNumber() const override;
    std::string PortInMessages(const std::string& Port) const override;
    // The window's page: the event log page's live output returns after the comparison as after a load.
    int ActivePageIndex() const override;

private:
    TMainForm& fForm;
    std::string fPurpose;
};

} // namespace krn
