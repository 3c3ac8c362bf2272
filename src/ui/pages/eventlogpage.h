#pragma once

#include "framework/sigtypes.h"
#include "ui/pages/configpage.h"

#include <string>

class QPlainTextEdit;

namespace krn {

// The "View Event Log" page: the read-only display EventLog of the lines the panel sends (its event
// history, and its live output while the page is shown), kept in "*.log" files by the tool bar's
// "Clear Display", "Load Log from Disk" and "Save Log to Disk".
class TEventLogPage : public TConfigPage {
    Q_OBJECT

public:
    static constexpr const char* kLogFilter = "Event Log Files|*.log|All Files|*.*";

    explicit TEventLogPage(TPageContext& pContext, QWidget* pParent = nullptr);

    // Adds a line at the end; the display gets the focus with its caret at the end.
    void AppendLine(const std::string& pLine);
    void ClearDisplay();
    TSigLines Lines() const;
    // The tool bar's buttons: ask for a file and load or save the lines.
    void LoadLogFromDisk();
    void SaveLogToDisk();

    void DocumentReset() override { ClearDisplay(); }

private:
    QPlainTextEdit* fLog;
};

} // namespace krn
