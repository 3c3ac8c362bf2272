#pragma once

#include "comms/modeltransferhost.h"

#include <iosfwd>
#include <string>

namespace krn::cli {

// The command line's user interface of a transfer: the status window becomes lines (or a bar on a
// terminal) on standard error, message boxes are printed, and questions with Yes and No are answered
// as the command line's option (pYesOption, e.g. "--yes") says; the Abort/Retry question is answered
// Abort.
class TConsoleHost : public TModelTransferHost {
public:
    TConsoleHost(TSiteFile& Site, std::ostream& Err, bool Bar, bool Yes, std::string YesOption);
    ~TConsoleHost() override;

    // An error message was shown.
    bool ErrorShown() const { return fErrorShown; }

    void HideStatus() override;
    void SetStatusText(const std::string& Text) override;
    void SetProgressPosition(int Position) override;
    void SetProgressMax(int Max) override;
    void ShowMessage(TMessageKind Kind, const std::string& Text) override;
    bool AskYesNo(TMessageKind Kind, const std::string& Text) override;
    TAbortRetry AskAbortRetry(const std::string& Text) override;

private:
    void DrawBar();
    void EndBar();

    std::ostream& fErr;
    bool fBar;
    bool fYes;
    std::string fYesOption;
    bool fBarShown = false;
    bool fErrorShown = false;
    std::string fLastKind;
};

} // namespace krn::cli
