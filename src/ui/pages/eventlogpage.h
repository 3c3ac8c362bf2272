#pragma once

#include "framework/sigtypes.h"
#include "ui/pages/configpage.h"

#include <deque>
#include <string>

class QPlainTextEdit;

namespace krn {

// The "View Event Log" page: the read-only display EventLog of the lines the panel sends (its event
// history, and its live output while the page is shown), kept in "*.log" files by the tool bar's
// "Clear Display", "Load Log from Disk" and "Save Log to Disk".
//
// The panel link delivers each live line twice: as received (without its line end) and then in
// printable form ("FIRE ZONE 1<CR", control characters named). The display shows each line once, as
// received: a delivery that is the printable form of a line just shown is dropped.
class TEventLogPage : public TConfigPage {
    Q_OBJECT

public:
    static constexpr const char* kLogFilter = "Event Log Files|*.log|All Files|*.*";

    explicit TEventLogPage(TPageContext& pContext, QWidget* pParent = nullptr);

    // A line from the panel link: a line of the event history while a transfer runs, otherwise a line
    // of the panel's live output.
    void PanelLine(const std::string& pLine);
    // Adds a text at the end, as one line or (when it holds line ends) as several; the display gets the
    // focus with its caret at the end.
    void AppendLine(const std::string& pLine);
    void ClearDisplay();
    // "Clear Display": the display and the text the link has received.
    void ClearDisplayClick();
    TSigLines Lines() const;
    // The tool bar's buttons: ask for a file and load or save the lines.
    void LoadLogFromDisk();
    void SaveLogToDisk();

    void DocumentReset() override { ClearDisplay(); }

private:
    QPlainTextEdit* fLog;
    // The printable forms of the live lines shown whose second delivery has not arrived yet.
    std::deque<std::string> fEchoes;
};

} // namespace krn
