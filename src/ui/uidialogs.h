#pragma once

#include "comms/panelcompare.h"
#include "comms/transfertypes.h"
#include "framework/sigsavedialog.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace krn {

// One entry of the port dialog: the name the link opens ("ttyUSB0", "COM3", or kBuiltInPort) and the
// text the list shows.
struct TPortChoice {
    std::string Name;
    std::string Text;
    bool operator==(const TPortChoice&) const = default;
};

// The question before a save of everything: the backup written, the changes counted per page
// ("Saving changes 37 items: ..."), the warning that the panel may belong to another site (empty when
// not), and the changes themselves.
struct TSaveQuestion {
    std::string BackupPath;
    std::string Changes;
    std::string Warning;
    std::vector<TPanelDifference> Differences;
    int PanelNumber = 1;
};

// Everything the main window asks of the user in a modal window: message boxes, the file choosers and
// the not-saved prompt of the document, the import file chooser and the port dialog. The desktop tool
// shows Qt windows (TQtUiDialogs); widget tests script the answers.
class IUiDialogs : public ISigSaveDialogUI {
public:
    // A message with an OK button; an empty title takes the application's name.
    virtual void ShowMessage(TMessageKind Kind, const std::string& Text, const std::string& Title = {}) = 0;
    // A question with Yes and No; true for Yes.
    virtual bool AskYesNo(TMessageKind Kind, const std::string& Text) = 0;
    // A warning with Abort and Retry.
    virtual TAbortRetry AskAbortRetry(const std::string& Text) = 0;
    virtual void Beep() = 0;
    // The port dialog, listing what ListPorts gives (again on Refresh), with Current preselected: the
    // chosen or typed port's name, or nothing when cancelled.
    virtual std::optional<std::string> ChoosePort(const std::function<std::vector<TPortChoice>()>& ListPorts,
                                                  const std::string& Current) = 0;
    // The question before a save of everything overwrites the panel; true to save.
    virtual bool AskSaveChanges(const TSaveQuestion& Question) = 0;
};

// The Qt windows of IUiDialogs, parented to the main window.
class TQtUiDialogs : public IUiDialogs {
public:
    explicit TQtUiDialogs(QWidget* pParent) : fParent(pParent) {}

    void ShowMessage(TMessageKind Kind, const std::string& Text, const std::string& Title = {}) override;
    bool AskYesNo(TMessageKind Kind, const std::string& Text) override;
    TAbortRetry AskAbortRetry(const std::string& Text) override;
    void Beep() override;
    std::optional<std::string> ChoosePort(const std::function<std::vector<TPortChoice>()>& ListPorts,
                                          const std::string& Current) override;
    bool AskSaveChanges(const TSaveQuestion& Question) override;

    bool ExecuteSave(TSigFileChoice& pChoice) override;
    bool ExecuteOpen(TSigFileChoice& pChoice) override;
    TSigPromptResult ShowNotSaved(const TSigNotSavedTexts& pTexts) override;

private:
    QWidget* fParent;
};

// A filter of the form "krn files (*.krn)|*.krn|All Files|*.*" as Qt's file dialogs take it
// ("krn files (*.krn) (*.krn);;All Files (*.*)"), the description kept as written.
std::vector<std::string> QtFileFilters(const std::string& pFilter);

} // namespace krn
