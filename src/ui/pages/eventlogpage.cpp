#include "ui/pages/eventlogpage.h"

#include "comms/eventlogfile.h"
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

void TEventLogPage::AppendLine(const std::string& pLine)
{
    fLog->appendPlainText(ToQString(pLine));
    fLog->setFocus();
    fLog->moveCursor(QTextCursor::End);
}

void TEventLogPage::ClearDisplay()
{
    fLog->clear();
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
    const std::string error = SaveEventLog(choice.FileName, Lines());
    if (!error.empty())
        Context().Dialogs().ShowMessage(TMessageKind::mkError, error);
}

} // namespace krn
