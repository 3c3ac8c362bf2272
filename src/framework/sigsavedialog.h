#pragma once

#include <functional>
#include <string>

namespace krn {

class TSigRegistry;

// The choices of the not-saved prompt.
enum class TSigPromptResult : std::uint8_t { prYes, prNo, prCancel };

// One use of a file chooser: what it starts with and, when confirmed, the chosen file.
struct TSigFileChoice {
    std::string FileName;   // prefilled name; the chosen file when confirmed
    std::string InitialDir; // folder shown first (may be empty)
    std::string Filter;     // "krn files (*.krn)|*.krn"
    std::string DefaultExt; // ".KRN"
    int FilterIndex = 1;
    std::string Title; // the chooser's title; empty for the usual one
};

// The texts of the not-saved prompt.
struct TSigNotSavedTexts {
    std::string Caption;
    std::string Label;
    std::string Yes;
    std::string No;
    std::string Cancel;
};

// What the save dialog needs of the user: the two file choosers and the not-saved prompt. The
// desktop tool shows windows; tests and the command line give scripted answers.
class ISigSaveDialogUI {
public:
    virtual ~ISigSaveDialogUI() = default;
    // True when the user confirmed a file (then pChoice.FileName holds it).
    virtual bool ExecuteSave(TSigFileChoice& pChoice) = 0;
    virtual bool ExecuteOpen(TSigFileChoice& pChoice) = 0;
    virtual TSigPromptResult ShowNotSaved(const TSigNotSavedTexts& pTexts) = 0;
};

// Handlers that read or write a document: pOK starts true and tells the dialog whether the file
// was read or written.
using TSigFileHandler = std::function<void(bool& pOK, const std::string& pFileName)>;

// The logic of the document's save and open dialogs: asks for file names, prompts before unsaved
// changes are lost, and keeps the file history in the settings store.
class TSigSaveDialog {
public:
    static constexpr const char* kDefaultCaption = "File Not Saved";
    static constexpr const char* kDefaultLabel = "The file has not been saved. Save Now?";
    static constexpr const char* kDefaultYes = "&Yes";
    static constexpr const char* kDefaultNo = "&No";
    static constexpr const char* kDefaultCancel = "Cancel";

    explicit TSigSaveDialog(ISigSaveDialogUI* pUI = nullptr) : fUI(pUI) {}

    void SetUI(ISigSaveDialogUI* pUI) { fUI = pUI; }
    bool Dirty() const { return fDirty; }
    void SetDirty(bool Value) { fDirty = Value; }
    TSigRegistry* SigRegistry() const { return fSigRegistry; }
    void SetSigRegistry(TSigRegistry* Value) { fSigRegistry = Value; }
    void SetOnHistoryChange(std::function<void()> f) { fOnHistoryChange = std::move(f); }
    void SetOnSave(TSigFileHandler f) { fOnSave = std::move(f); }
    void SetOnLoad(TSigFileHandler f) { fOnLoad = std::move(f); }

    const std::string& FullFileName() const { return fFullFileName; }
    int FilterIndex() const { return fChoice.FilterIndex; }
    void SetFilterIndex(int Value) { fChoice.FilterIndex = Value; }
    const std::string& Filter() const { return fChoice.Filter; }
    void SetFilter(const std::string& Value) { fChoice.Filter = Value; }
    const std::string& DefaultExt() const { return fChoice.DefaultExt; }
    void SetDefaultExt(const std::string& Value) { fChoice.DefaultExt = Value; }

    // The prompt's texts; an empty text restores the default.
    const TSigNotSavedTexts& NotSavedTexts() const { return fTexts; }
    void SetNotSavedCaption(const std::string& Value) { fTexts.Caption = Value.empty() ? kDefaultCaption : Value; }
    void SetNotSavedLabel(const std::string& Value) { fTexts.Label = Value.empty() ? kDefaultLabel : Value; }
    void Set_Yes(const std::string& Value) { fTexts.Yes = Value.empty() ? kDefaultYes : Value; }
    void Set_No(const std::string& Value) { fTexts.No = Value.empty() ? kDefaultNo : Value; }
    void Set_Cancel(const std::string& Value) { fTexts.Cancel = Value.empty() ? kDefaultCancel : Value; }

    // Writes pFileName (asks for a name when it is empty); on success the name enters the
    // history and the dialog is clean.
    bool Save(const std::string& pFileName);
    // Asks for a name, prefilled with pFileName, then saves.
    bool SaveAs(const std::string& pFileName);
    // Reads pFileName; on success the name enters the history and the dialog is clean.
    bool Load(const std::string& pFileName);
    // The open chooser: true when the user chose a file, which pFileName then holds.
    bool ChooseFileToOpen(std::string& pFileName);
    // The not-saved prompt for the document whose file is pFileName (empty for a document without a
    // file of its own). True when nothing is unsaved or the user chose No, or Yes and the document was
    // saved: to pFileName, or under the name asked for when it has none. Cancel in the prompt, or in
    // the name chooser after Yes, gives false: the command that asked is cancelled. A save that fails
    // asks again. No leaves the changes marked unsaved: the command that asked replaces them, or the
    // document keeps them when it does not go ahead.
    bool SaveIfDirty(const std::string& pFileName);

    void SetHistory(const std::string& pNewVal);
    std::string GetHistory(int i) const;

private:
    void Remember(const std::string& pFileName);
    // The save chooser prefilled with pFileName: true when the user chose a name, which pFileName then
    // holds.
    bool ChooseFileToSave(std::string& pFileName);

    ISigSaveDialogUI* fUI;
    bool fDirty = false;
    TSigRegistry* fSigRegistry = nullptr;
    std::function<void()> fOnHistoryChange;
    TSigFileHandler fOnSave;
    TSigFileHandler fOnLoad;
    std::string fFullFileName;
    TSigFileChoice fChoice;
    TSigNotSavedTexts fTexts{kDefaultCaption, kDefaultLabel, kDefaultYes, kDefaultNo, kDefaultCancel};
};

} // namespace krn
