#pragma once

#include "framework/errorlist.h"
#include "framework/sigcompoundproperty.h"
#include "framework/sigtextformat.h"

namespace krn {

class TSigSaveDialog;

// What a document needs of the window that shows it: the caption.
class ISigDocumentEditor {
public:
    virtual ~ISigDocumentEditor() = default;
    virtual std::string Caption() const = 0;
    virtual void SetCaption(const std::string& pCaption) = 0;
};

class TSigFileProperty;
// Raised before a document is written (OnSave) and after it was read (OnLoad); pOK may be cleared.
using TSigDocumentEvent = std::function<void(TSigFileProperty* Sender, bool& pOK, const std::string& pFileName)>;
using TSigDocumentNotify = std::function<void(TSigFileProperty* Sender)>;

// The root of a property tree bound to a file: a document. It files itself as a "File" block,
// reads itself back with its header checked, keeps the problems of its last read, is created,
// opened and saved through its save dialog (when it has one) and titles the window that shows it.
class TSigFileProperty : public TSigCompoundProperty {
public:
    static constexpr const char* kClassType = "File";

    explicit TSigFileProperty(const std::string& pPropertyName, TSigCompoundProperty* pOwner = nullptr);
    TSigFileProperty(const std::string& pPropertyName, const std::string& pIndex, TSigCompoundProperty* pOwner);
    ~TSigFileProperty() override;

    using TSigCompoundProperty::Load;
    using TSigCompoundProperty::Save;

    // The file; empty for a new document.
    const std::string& FileName() const { return fFileName; }
    void SetFileName(const std::string& Value) { fFileName = Value; }

    // Renews the document: SaveIfDirty first (false when the user cancels), then Renew.
    bool New() { return NewInternal(); }
    bool NewInternal();
    // Cleared, OnNew, unnamed, undo list cleared, clean; nobody is asked.
    void Renew();
    // Opens a file (with an empty name, the one the open chooser gives): SaveIfDirty first, then
    // through the save dialog when there is one, else directly. The result tells whether the file was
    // read without failing; the problems are in the error list. A document that can make an empty
    // document of its kind (NewEmptyDocument) stays as it was, dirty mark and undo history included,
    // when the prompt or the chooser is cancelled or the file cannot be read.
    virtual bool Load(const std::string& pFileName, int pIndex = 1);
    // Saves to FileName (the dialog asks for a name when it is empty).
    virtual bool Save(bool pShortFormat = false);
    // Saves under another name (the dialog asks, prefilled with pFileName or FileName).
    virtual bool SaveAs(const std::string& pFileName, bool pShortFormat = false);
    // True when the document is clean, or was saved, or the user chose not to save it.
    bool SaveIfDirty(bool pShortFormat = false);
    // The reason the last save failed ("" after a successful one).
    const std::string& LastSaveError() const { return fLastSaveError; }

    // An empty document of this kind, on which a file is tried before it replaces this one's content;
    // nothing (the default) reads a file straight into this document.
    virtual std::unique_ptr<TSigFileProperty> NewEmptyDocument() const { return nullptr; }

    // The reader and the writer, installed as the save dialog's handlers.
    void ReadDocument(bool& pOK, const std::string& pFileName);
    void WriteDocument(bool& pOK, const std::string& pFileName);

    // The document as lines: the tree written at indentation 0, the header carrying SaveVersion.
    // Marks the tree clean.
    TSigLines SaveToLines();
    // The same lines, leaving every dirty mark (and so the caption and the save dialog) as it is: a copy
    // of the document, not a save of it.
    TSigLines CopyToLines();
    // Reads a whole document from its lines into the present tree (which should be new): header
    // checks, LoadVersion, then the body with undo records off and every property clean. Problems
    // go to the error list; the result tells whether the document was read without failing.
    bool LoadFromLines(const TSigLines& pLines);

    bool ShortFormat() const { return fShortFormat; }
    void SetShortFormat(bool Value) { fShortFormat = Value; }
    // The version read from the file header, and the one written into it.
    TSigFileVer LoadVersion() const { return fLoadVersion; }
    void SetLoadVersion(TSigFileVer Value) { fLoadVersion = Value; }
    TSigFileVer SaveVersion() const { return fSaveVersion; }
    void SetSaveVersion(TSigFileVer Value) { fSaveVersion = Value; }

    // The problems met by the last read.
    tErrorList& ErrorList() { return fErrorList; }
    const tErrorList& ErrorList() const { return fErrorList; }
    void ClearErrorList();
    void AddError(int pRow, int pCol, const std::string& pErrorText, const TSigBaseProperty* pObject);
    void AddError(tErrorSeverity pSeverity, int pRow, int pCol, const std::string& pErrorText,
                  const TSigBaseProperty* pObject);

    // The save dialog (not owned). Setting it installs the reader and writer as its handlers.
    TSigSaveDialog* SaveDialog() const { return fSigSaveDialog; }
    void SetSaveDialog(TSigSaveDialog* Value);
    // The window whose caption shows the document (not owned); its present caption becomes the
    // base caption.
    ISigDocumentEditor* Editor() const { return fEdit; }
    void SetEditor(ISigDocumentEditor* Value);
    const std::string& BaseCaption() const { return fBaseCaption; }
    void SetBaseCaption(const std::string& Value);
    // The file name without folder, or "<No Name>" for a document without a file.
    std::string DisplayName() const;
    // BaseCaption + " - " + DisplayName, then " *" when dirty.
    std::string CaptionText() const;
    void RefreshCaption();
    // Asked before the window closes: whether unsaved changes may be left.
    bool CloseQuery();

    void SetOnSave(TSigDocumentEvent f) { fOnSave = std::move(f); }
    void SetOnLoad(TSigDocumentEvent f) { fOnLoad = std::move(f); }
    void SetOnNew(TSigDocumentNotify f) { fOnNew = std::move(f); }
    void SetOnClearErrorList(TSigDocumentNotify f) { fOnClearErrorList = std::move(f); }

    // While a device load is in progress the document answers laLoadingFromDevice.
    TSigLoadAction LoadingFromDevice() const override;
    void ChangeDevLoadingCount(int pDelta) { fDevLoadingCount += pDelta; }

    std::string ClassType() const override { return kClassType; }
    std::string Translate(const std::string& pVal) const override { return pVal; }
    void Clear() override;
    // The dirty state is copied into the save dialog and shown in the caption.
    void SetIsDirty(bool Value) override;

protected:
    // The block header, with the version where the index would stand.
    std::string HeaderLine(bool pShortFormat) const override;

private:
    bool ReadLines(const TSigLines& pLines);
    void ClearUndoListWithRecord();

    std::string fFileName;
    TSigDocumentEvent fOnSave;
    TSigDocumentEvent fOnLoad;
    TSigDocumentNotify fOnNew;
    TSigDocumentNotify fOnClearErrorList;
    TSigSaveDialog* fSigSaveDialog = nullptr;
    tErrorList fErrorList;
    bool fShortFormat = false;
    ISigDocumentEditor* fEdit = nullptr;
    std::string fBaseCaption;
    int fDevLoadingCount = 0;
    TSigFileVer fLoadVersion;
    TSigFileVer fSaveVersion;
    std::string fLastSaveError;
};

} // namespace krn
