/*
 * Puts the tool's dialog requests on Qt widgets: message boxes, yes/no and abort/retry questions,
 * the port chooser, the save prompts, and open and save file dialogs. Each dialog is modal and
 * parented to fParent. File dialogs take a filter of alternating descriptions and patterns
 * separated by "|". QtFileFilters turns it into Qt name filters, with BothCases adding lower- and
 * upper-case variants of each extension.
 */
#include "ui/uidialogs.h"

#include "platform/applicationtitle.h"
#include "platform/qstringconv.h"
#include "ui/dialogs/notsavedprompt.h"
#include "ui/dialogs/portdialog.h"
#include "ui/dialogs/savechanges.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace krn {

namespace {

QMessageBox::Icon IconOf(TMessageKind Kind)
{
    // mkPlain, and any value not listed, shows no icon.
    switch (Kind) {
    case TMessageKind::mkError:
        return QMessageBox::Critical;
    case TMessageKind::mkWarning:
        return QMessageBox::Warning;
    case TMessageKind::mkInformation:
        return QMessageBox::Information;
    case TMessageKind::mkConfirmation:
        return QMessageBox::Question;
    case TMessageKind::mkPlain:
        break;
    }
    return QMessageBox::NoIcon;
}

QString TitleOf(const std::string& Title)
{
    // An empty title shows the application's title.
    return Title.empty() ? ApplicationTitle() : ToQString(Title);
}

// Extension patterns in both letter cases, so that files written on a system that ignores case are
// listed here too ("*.ZYL" also lists "site.zyl").
QString BothCases(const std::string& pPatterns)
{
    QStringList patterns;
    // Patterns are split on ';' with empty parts dropped and each one trimmed. Example: "*.Zyl"
    // gives "*.Zyl *.zyl *.ZYL", while "*.*" is left alone.
    for (const QString& pattern : ToQString(pPatterns).split(u';', Qt::SkipEmptyParts)) {
        const QString p = pattern.trimmed();
        patterns << p;
        if (p.startsWith(QStringLiteral("*.")) && p != QStringLiteral("*.*")) {
            for (const QString& other : {p.toLower(), p.toUpper()})
                if (!patterns.contains(other))
                    patterns << other;
        }
    }
    // Joined with spaces, the separator Qt expects between patterns inside one name filter.
    return patterns.join(u' ');
}

QStringList NameFilters(const std::string& pFilter)
{
    QStringList filters;
    for (const std::string& f : QtFileFilters(pFilter))
        filters << ToQString(f);
    return filters;
}

// Runs a file dialog for the choice; true when a file was confirmed.
bool RunFileDialog(QWidget* Parent, TSigFileChoice& Choice, QFileDialog::AcceptMode Mode)
{
    QFileDialog dialog(Parent);
    dialog.setObjectName(Mode == QFileDialog::AcceptSave ? QStringLiteral("SaveDialog") : QStringLiteral("OpenDialog"));
    dialog.setAcceptMode(Mode);
    dialog.setOption(QFileDialog::HideNameFilterDetails); // the description as written, without the patterns added
    // Saving accepts any name; opening accepts only an existing file.
    dialog.setFileMode(Mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!Choice.Title.empty())
        dialog.setWindowTitle(ToQString(Choice.Title));
    const QStringList filters = NameFilters(Choice.Filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // FilterIndex is 1-based and clamped: 0 selects the first filter, and 5 with two filters
        // selects the second.
        const int index = std::clamp(Choice.FilterIndex, 1, static_cast<int>(filters.size())) - 1;
        dialog.selectNameFilter(filters[index]);
    }
    QString suffix = QStringFromPath(Choice.DefaultExt);
    // Leading dots and stars are stripped, so ".KRN" and "*.krn" both give the suffix "krn".
    while (suffix.startsWith(u'.') || suffix.startsWith(u'*'))
        suffix.remove(0, 1);
    if (!suffix.isEmpty())
        dialog.setDefaultSuffix(suffix.toLower());
    if (!Choice.InitialDir.empty())
        dialog.setDirectory(QStringFromPath(Choice.InitialDir));
    if (!Choice.FileName.empty()) {
        const QFileInfo info(QStringFromPath(Choice.FileName));
        // A bare name such as "site.krn" has the path "." and leaves the directory alone. The file
        // name's folder is used only when no InitialDir was given.
        if (Choice.InitialDir.empty() && !info.path().isEmpty() && info.path() != QStringLiteral("."))
            dialog.setDirectory(info.absolutePath());
        dialog.selectFile(info.fileName());
    }
    // On cancel, Choice.FileName keeps its previous value.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    Choice.FileName = PathFromQString(dialog.selectedFiles().first());
    return true;
}

} // namespace

std::vector<std::string> QtFileFilters(const std::string& pFilter)
{
    std::vector<std::string> result;
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    // Splitting on '|' with "<=" keeps a trailing empty part; an empty filter gives one empty part
    // and so no filters.
    while (start <= pFilter.size()) {
        const auto bar = pFilter.find('|', start);
        parts.push_back(pFilter.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    // Parts are taken in description/pattern pairs, and an unpaired last part is dropped. Example:
    // "Sites|*.zyl|All|*.*" gives "Sites (*.zyl *.ZYL)" and "All (*.*)".
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2)
        result.push_back(parts[i] + " (" + FromQString(BothCases(parts[i + 1])) + ")");
    return result;
}

void TQtUiDialogs::ShowMessage(TMessageKind Kind, const std::string& Text, const std::string& Title)
{
    QMessageBox box(IconOf(Kind), TitleOf(Title), ToQString(Text), QMessageBox::Ok, fParent);
    box.exec();
}

bool TQtUiDialogs::AskYesNo(TMessageKind Kind, const std::string& Text)
{
    QMessageBox box(IconOf(Kind), TitleOf({}), ToQString(Text), QMessageBox::Yes | QMessageBox::No, fParent);
    // Yes is the default button, so Enter confirms.
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

TAbortRetry TQtUiDialogs::AskAbortRetry(const std::string& Text)
{
    QMessageBox box(QMessageBox::Warning, TitleOf({}), ToQString(Text), QMessageBox::Abort | QMessageBox::Retry,
                    fParent);
    box.setDefaultButton(QMessageBox::Retry);
    // Any result other than Retry, including closing the box, counts as abort.
    return box.exec() == QMessageBox::Retry ? TAbortRetry::arRetry : TAbortRetry::arAbort;
}

void TQtUiDialogs::Beep()
{
    QApplication::beep();
}

std::optional<std::string> TQtUiDialogs::ChoosePort(const std::function<std::vector<TPortChoice>()>& ListPorts,
                                                    const std::string& Current)
{
    TDlgSelCommPort dialog(fParent);
    // The lister lets the dialog refresh its list; the first list is filled now with Current
    // passed along for selection.
    dialog.SetPortLister(ListPorts);
    dialog.SetPorts(ListPorts(), Current);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const std::string chosen = dialog.ChosenPort();
    // An empty choice is treated like a cancel.
    if (chosen.empty())
        return std::nullopt;
    return chosen;
}

bool TQtUiDialogs::AskSaveChanges(const TSaveQuestion& Question)
{
    TfrmSaveChanges dialog(Question, fParent);
    // True only when the dialog was accepted.
    return dialog.exec() == QDialog::Accepted;
}

bool TQtUiDialogs::ExecuteSave(TSigFileChoice& pChoice)
{
    return RunFileDialog(fParent, pChoice, QFileDialog::AcceptSave);
}

bool TQtUiDialogs::ExecuteOpen(TSigFileChoice& pChoice)
{
    return RunFileDialog(fParent, pChoice, QFileDialog::AcceptOpen);
}

TSigPromptResult TQtUiDialogs::ShowNotSaved(const TSigNotSavedTexts& pTexts)
{
    TFormFileNotSaved prompt(fParent);
    prompt.SetTexts(pTexts);
    // The prompt's own answer is returned unchanged.
    return prompt.Ask();
}

} // namespace krn
