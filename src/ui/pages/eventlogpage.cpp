/*
 * Shows panel lines in a read-only fixed-pitch log, and loads or saves that log through the
 * context's file dialogs. While a transfer runs, PanelLine passes history lines straight to
 * AppendLine. For live output it keeps a bounded queue of printable forms, so that the link's
 * second, printable delivery of a line is recognised and dropped. ClearDisplay empties the display
 * and that queue together, so that old forms cannot swallow later lines.
 */
#include "ui/pages/eventlogpage.h"

#include "comms/eventlogfile.h"
#include "comms/printabletext.h"
#include "platform/qstringconv.h"
#include "ui/pagecontext.h"
#include "ui/uidialogs.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QVBoxLayout>

namespace krn {

TEventLogPage::TEventLogPage(TPageContext& pContext, QWidget* pParent) : TConfigPage(pContext, pParent)
{
    fLog = new QPlainTextEdit(this);
    fLog->setObjectName(QStringLiteral("EventLog"));
    fLog->setReadOnly(true);
    fLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    fLog->setAccessibleName(QStringLiteral("Event log"));
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPixelSize(12);
    fLog->setFont(fixed);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(fLog);
}

namespace {

// The second delivery of a live line: its printable form, followed by the name of its line end cut
// short by the link ("<CR", "<ACK", "<NAK"). Bytes received before the line may stand in front.
bool IsPrintableEcho(const std::string& pDelivery, const std::string& pPrintable)
{
    // Only the tail of the delivery is compared. For example, with a printable form "ALARM", both
    // "ALARM<CR" and "xyALARM<CR" match.
    for (const char* end : {"<CR", "<ACK", "<NAK"}) {
        const std::string echo = pPrintable + end;
        if (pDelivery.size() >= echo.size() &&
            pDelivery.compare(pDelivery.size() - echo.size(), echo.size(), echo) == 0)
            return true;
    }
    return false;
}

// A live line without the line ends around it (a panel ending its lines with CR LF starts the next
// one with the LF).
std::string WithoutLineEnds(const std::string& pLine)
{
    // A line made only of CR and LF becomes empty; otherwise both ends are trimmed, so "\nFIRE\r"
    // gives "FIRE".
    const std::size_t first = pLine.find_first_not_of("\r\n");
    if (first == std::string::npos)
        return {};
    return pLine.substr(first, pLine.find_last_not_of("\r\n") - first + 1);
}

// The limit on queued printable forms; past it, the oldest form is dropped.
constexpr std::size_t kMaxEchoes = 64;

} // namespace

void TEventLogPage::PanelLine(const std::string& pLine)
{
    if (Context().TransferRunning()) {
        AppendLine(pLine);
        return;
    }
    // A match also discards every form queued before it, so the queue only holds forms newer than
    // the last echo seen.
    for (auto it = fEchoes.begin(); it != fEchoes.end(); ++it) {
        if (IsPrintableEcho(pLine, *it)) {
            fEchoes.erase(fEchoes.begin(), it + 1);
            return;
        }
    }
    // Not an echo: the line is shown once, and its printable form waits for its own echo.
    fEchoes.push_back(PrintableText(pLine));
    if (fEchoes.size() > kMaxEchoes)
        fEchoes.pop_front();
    AppendLine(WithoutLineEnds(pLine));
}

void TEventLogPage::AppendLine(const std::string& pLine)
{
    for (const std::string& line : EventLogLinesOf(pLine))
        fLog->appendPlainText(ToQString(line));
    // Moving the caret to the end after giving the display focus scrolls the newest line into
    // view.
    fLog->setFocus();
    fLog->moveCursor(QTextCursor::End);
}

void TEventLogPage::ClearDisplay()
{
    fLog->clear();
    fEchoes.clear();
}

void TEventLogPage::ClearDisplayClick()
{
    ClearDisplay();
    Context().ClearLinkText();
}

TSigLines TEventLogPage::Lines() const
{
    TSigLines lines;
    const QString text = fLog->toPlainText();
    if (text.isEmpty())
        return lines;
    for (const QString& line : text.split(u'\n'))
        lines.push_back(FromQString(line));
    return lines;
}

void TEventLogPage::LoadLogFromDisk()
{
    TSigFileChoice choice;
    choice.Title = "Load Event log data";
    choice.Filter = kLogFilter;
    choice.DefaultExt = "*.log";
    if (!Context().Dialogs().ExecuteOpen(choice))
        return;
    TSigLines lines;
    std::string error;
    // A failed load reports its error and leaves the display as it was.
    if (!LoadEventLog(choice.FileName, lines, error)) {
        Context().Dialogs().ShowMessage(TMessageKind::mkError, error);
        return;
    }
    QStringList text;
    for (const std::string& line : lines)
        text << ToQString(line);
    fLog->setPlainText(text.join(u'\n'));
}

void TEventLogPage::SaveLogToDisk()
{
    TSigFileChoice choice;
    choice.Title = "Save Event log data";
    choice.Filter = kLogFilter;
    choice.DefaultExt = "*.log";
    if (!Context().Dialogs().ExecuteSave(choice))
        return;
    // An empty result from SaveEventLog is taken as success; any other text is shown as an error.
    const std::string error = SaveEventLog(choice.FileName, Lines());
    if (!error.empty())
        Context().Dialogs().ShowMessage(TMessageKind::mkError, error);
}

} // namespace krn
