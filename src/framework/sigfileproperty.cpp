/*
 * Makes a compound property the root of a document kept in a text file. ReadLines checks the
 * header line against the class type and name, records the file version, then hands the remaining
 * lines to the compound reader. ReadDocument first tries the lines on a new empty document, so a
 * file that fails leaves this one as it was. WriteDocument renders the tree to lines and writes
 * them through SigWriteFileAtomic, marking the document clean only when the write succeeds. With a
 * save dialog attached, Load, Save, SaveAs and SaveIfDirty go through it and it calls back into
 * ReadDocument and WriteDocument; an attached editor's caption follows the file name and the dirty
 * flag.
 */
#include "framework/sigfileproperty.h"

#include "framework/sigerror.h"
#include "framework/sigsavedialog.h"
#include "framework/sigstrings.h"
#include "framework/sigtextfile.h"

namespace krn {

namespace {

// Holds the loading-from-file mode for the lifetime of the scope.
class TLoadingFromFileScope {
public:
    // The destructor brings back the earlier flag, so the flag is restored on every exit,
    // including Load's return from inside the scope when no file is chosen; copying is deleted so
    // the restore runs once.
    explicit TLoadingFromFileScope(TSigBaseProperty* p) : fP(p), fWas(p->LoadingFromFile())
    {
        fP->SetLoadingFromFile(true);
    }
    ~TLoadingFromFileScope() { fP->SetLoadingFromFile(fWas); }
    TLoadingFromFileScope(const TLoadingFromFileScope&) = delete;
    TLoadingFromFileScope& operator=(const TLoadingFromFileScope&) = delete;

private:
    TSigBaseProperty* fP;
    bool fWas;
};

// Forgets the lines the values of a tree were read from.
void ForgetLoadLines(TSigBaseProperty& pProperty)
{
    // -1 marks no line; the walk covers the whole tree so that no value keeps a line from an
    // earlier read.
    pProperty.SetLoadLine(-1);
    if (TSigCompoundProperty* compound = pProperty.AsCompound())
        for (int i = 0; i < compound->Count(); ++i)
            ForgetLoadLines(*compound->Children().Items(i));
}

// Whether a line holds bytes no text editor writes: control characters other than the tab (a damaged
// or binary file).
bool HoldsBinaryData(const std::string& pLine)
{
    for (const char c : pLine) {
        const auto code = static_cast<unsigned char>(c);
        // Tabs pass; codes below 32 and 127 count as binary, while bytes of 128 and above pass.
        if ((code < 32 && c != '\t') || code == 127)
            return true;
    }
    return false;
}

std::string NameWithoutFolder(const std::string& pPath)
{
    // Either separator counts: "dir\sub/plan.txt" gives "plan.txt".
    const auto sep = pPath.find_last_of("/\\");
    return sep == std::string::npos ? pPath : pPath.substr(sep + 1);
}

} // namespace

TSigFileProperty::TSigFileProperty(const std::string& pPropertyName, TSigCompoundProperty* pOwner)
    : TSigCompoundProperty(pPropertyName, pOwner)
{
}

TSigFileProperty::TSigFileProperty(const std::string& pPropertyName, const std::string& pIndex,
                                   TSigCompoundProperty* pOwner)
    : TSigCompoundProperty(pPropertyName, pIndex, pOwner)
{
}

TSigFileProperty::~TSigFileProperty() = default;

TSigLoadAction TSigFileProperty::LoadingFromDevice() const
{
    // A device load in progress on this document overrides the mode inherited from the base.
    if (fDevLoadingCount > 0)
        return TSigLoadAction::laLoadingFromDevice;
    return TSigCompoundProperty::LoadingFromDevice();
}

void TSigFileProperty::Clear()
{
    TSigCompoundProperty::Clear();
    // A cleared document reads as if loaded in the version it saves.
    fLoadVersion = fSaveVersion;
}

void TSigFileProperty::SetIsDirty(bool Value)
{
    TSigCompoundProperty::SetIsDirty(Value);
    // Passes IsDirty() as the base left it, not Value.
    if (fSigSaveDialog)
        fSigSaveDialog->SetDirty(IsDirty());
    RefreshCaption();
}

void TSigFileProperty::ClearUndoListWithRecord()
{
    ClearUndoList(true);
}

bool TSigFileProperty::NewInternal()
{
    if (!SaveIfDirty(fShortFormat))
        return false;
    Renew();
    return true;
}

void TSigFileProperty::Renew()
{
    // The OnNew handler runs after Clear and before the undo list is cleared and the dirty flag
    // dropped, so what it sets is neither undoable nor unsaved.
    Clear();
    if (fOnNew)
        fOnNew(this);
    fFileName.clear();
    ClearUndoListWithRecord();
    SetIsDirty(false);
}

void TSigFileProperty::ReadDocument(bool& pOK, const std::string& pFileName)
{
    pOK = false;
    ClearErrorList();
    // An unreadable file becomes an empty line list, which ReadLines reports as "Empty File".
    const TSigLines lines = SigReadTextLines(pFileName).value_or(TSigLines());
    // A file that cannot be read leaves the document as it was: it is tried on an empty document of the
    // same kind first, whose problems are the ones reported.
    if (std::unique_ptr<TSigFileProperty> trial = NewEmptyDocument()) {
        // When NewEmptyDocument returns null the trial is skipped and the file is read into this
        // document directly; problems are copied without their object, since those objects belong
        // to the trial.
        if (!trial->LoadFromLines(lines)) {
            const tErrorList& problems = trial->ErrorList();
            for (int i = 0; i < problems.Count(); ++i)
                fErrorList.Add(problems[i].fSeverity, problems[i].fErrorLine, problems[i].fErrorPos,
                               problems[i].fErrorText, nullptr);
            return;
        }
    }
    // The loading scope starts after Renew, so only the read itself runs in loading mode.
    Renew();
    TLoadingFromFileScope loading(this);
    pOK = ReadLines(lines);
    // The file name is taken, and OnLoad called, only on success.
    if (pOK) {
        fFileName = pFileName;
        if (fOnLoad)
            fOnLoad(this, pOK, fFileName);
    }
    SetIsDirty(false);
}

bool TSigFileProperty::Load(const std::string& pFileName, int pIndex)
{
    ClearErrorList();
    // The unsaved changes come first: Cancel there, or no file chosen, leaves the document as it is.
    if (!SaveIfDirty(fShortFormat))
        return false;
    bool ok = false;
    {
        TLoadingFromFileScope loading(this);
        if (fSigSaveDialog) {
            fSigSaveDialog->SetFilterIndex(pIndex);
            std::string name = pFileName;
            // An empty name asks the dialog; when no file is chosen the scope restores the loading
            // flag on the way out.
            if (name.empty() && !fSigSaveDialog->ChooseFileToOpen(name))
                return false;
            ok = fSigSaveDialog->Load(name);
        } else {
            ReadDocument(ok, pFileName);
        }
    }
    // A failed load keeps the undo list and the dirty flag as the read left them.
    if (ok) {
        ClearUndoListWithRecord();
        SetIsDirty(false);
    }
    return ok;
}

void TSigFileProperty::WriteDocument(bool& pOK, const std::string& pFileName)
{
    // Kept so the name can go back when the write fails.
    const std::string previousName = fFileName;
    if (!pFileName.empty())
        fFileName = pFileName;
    fLastSaveError.clear();
    // The handler sees the new name already in place.
    if (fOnSave)
        fOnSave(this, pOK, fFileName);
    // Clean only once the file holds it.
    const TSigLines lines = CopyToLines();
    // An unnamed document is not written and stays dirty; Save and SaveAs report false through
    // their empty-name check.
    if (fFileName.empty())
        return;
    // An empty result means the write succeeded; anything else is the message.
    fLastSaveError = SigWriteFileAtomic(fFileName, SigJoinLines(lines));
    if (!fLastSaveError.empty()) {
        // The file on disk is unchanged: the document keeps its unsaved changes, and its own name (it was
        // not written under the new one).
        pOK = false;
        fFileName = previousName;
        RefreshCaption();
        return;
    }
    SetIsDirty(false);
}

bool TSigFileProperty::Save(bool pShortFormat)
{
    fShortFormat = pShortFormat;
    if (fSigSaveDialog) {
        fSigSaveDialog->SetFilterIndex(1);
        return fSigSaveDialog->Save(fFileName);
    }
    bool ok = true;
    WriteDocument(ok, fFileName);
    // Success needs all three: the handler's pOK, no write error and a file name.
    return ok && fLastSaveError.empty() && !fFileName.empty();
}

bool TSigFileProperty::SaveAs(const std::string& pFileName, bool pShortFormat)
{
    fShortFormat = pShortFormat;
    if (fSigSaveDialog) {
        fSigSaveDialog->SetFilterIndex(1);
        // An empty pFileName saves under the current name.
        return fSigSaveDialog->SaveAs(pFileName.empty() ? fFileName : pFileName);
    }
    bool ok = true;
    WriteDocument(ok, pFileName);
    return ok && fLastSaveError.empty() && !fFileName.empty();
}

bool TSigFileProperty::SaveIfDirty(bool pShortFormat)
{
    if (!IsDirty())
        return true;
    if (fSigSaveDialog)
        return fSigSaveDialog->SaveIfDirty(fFileName);
    // Without a dialog nobody can be asked: an unnamed document is given up, a named one is saved.
    if (fFileName.empty())
        return true;
    return Save(pShortFormat);
}

void TSigFileProperty::SetSaveDialog(TSigSaveDialog* Value)
{
    fSigSaveDialog = Value;
    if (!fSigSaveDialog)
        return;
    // The callbacks hold this, so the dialog must not call them once this document is gone.
    fSigSaveDialog->SetOnSave([this](bool& pOK, const std::string& pFileName) { WriteDocument(pOK, pFileName); });
    fSigSaveDialog->SetOnLoad([this](bool& pOK, const std::string& pFileName) { ReadDocument(pOK, pFileName); });
    fSigSaveDialog->SetDirty(IsDirty());
}

void TSigFileProperty::SetEditor(ISigDocumentEditor* Value)
{
    fEdit = Value;
    // The editor's current caption becomes the base the file name is appended to.
    if (fEdit)
        fBaseCaption = fEdit->Caption();
    RefreshCaption();
}

void TSigFileProperty::SetBaseCaption(const std::string& Value)
{
    fBaseCaption = Value;
    RefreshCaption();
}

std::string TSigFileProperty::DisplayName() const
{
    return fFileName.empty() ? "<" + TranslateValue("No Name") + ">" : NameWithoutFolder(fFileName);
}

std::string TSigFileProperty::CaptionText() const
{
    // Base "Site", file "x/plan.sig" and unsaved changes give "Site - plan.sig *".
    std::string caption = fBaseCaption + " - " + DisplayName();
    if (IsDirty())
        caption += " *";
    return caption;
}

void TSigFileProperty::RefreshCaption()
{
    if (fEdit)
        fEdit->SetCaption(CaptionText());
}

bool TSigFileProperty::CloseQuery()
{
    return SaveIfDirty(fShortFormat);
}

void TSigFileProperty::ClearErrorList()
{
    fErrorList.Clear();
    // Listeners hear of the clear after the list is already empty.
    if (fOnClearErrorList)
        fOnClearErrorList(this);
}

void TSigFileProperty::AddError(int pRow, int pCol, const std::string& pErrorText, const TSigBaseProperty* pObject)
{
    fErrorList.Add(pRow, pCol, pErrorText, pObject);
}

void TSigFileProperty::AddError(tErrorSeverity pSeverity, int pRow, int pCol, const std::string& pErrorText,
                                const TSigBaseProperty* pObject)
{
    fErrorList.Add(pSeverity, pRow, pCol, pErrorText, pObject);
}

std::string TSigFileProperty::HeaderLine(bool pShortFormat) const
{
    std::string line = TSigCompoundProperty::HeaderLine(pShortFormat);
    // With a value, the version goes before the value and the three characters ahead of it: a
    // 20-character line with value "abc" gets it at 20 - 3 - 3 = 14; without one it goes at the
    // end.
    if (!Indexed() && !fSaveVersion.IsZero()) {
        const std::string value = Value();
        const std::size_t nameEnd = value.empty() ? line.size() : line.size() - value.size() - 3;
        line.insert(nameEnd, "( " + fSaveVersion.AsText() + " )");
    }
    return line;
}

TSigLines TSigFileProperty::SaveToLines()
{
    TSigLines lines;
    // Indent 0 and the format stored by the last Save or SaveAs.
    TSigCompoundProperty::Save(lines, fShortFormat, 0);
    return lines;
}

TSigLines TSigFileProperty::CopyToLines()
{
    // The guard object lives for the whole rendering.
    const TSigCopyWriting copy;
    return SaveToLines();
}

bool TSigFileProperty::LoadFromLines(const TSigLines& pLines)
{
    TLoadingFromFileScope loading(this);
    const bool ok = ReadLines(pLines);
    SetIsDirty(false);
    return ok;
}

bool TSigFileProperty::ReadLines(const TSigLines& pLines)
{
    // An empty list changes nothing in the document.
    if (pLines.empty()) {
        AddError(0, 0, "Empty File", nullptr);
        return false;
    }
    ForgetLoadLines(*this);
    for (std::size_t i = 0; i < pLines.size(); ++i)
        if (HoldsBinaryData(pLines[i]))
            AddError(tErrorSeverity::es_Warning, static_cast<int>(i), 0,
                     "The line holds control characters (binary data), which no text of the document may hold",
                     nullptr);
    // The version stays zero when the header does not parse.
    fLoadVersion = TSigFileVer();
    TSigParsedLine header;
    if (!SigParseLine(pLines[0], header)) {
        AddError(0, 0, "Syntax Error", nullptr);
    } else {
        const std::string prefix = ClassType() + " ";
        // An unnamed document takes its name from a header of the form "<ClassType> <name>".
        if (PropertyName().empty() && StartsText(prefix, header.Name)) {
            RenameTo(header.Name.substr(prefix.size()));
        } else if (!SameText(header.Name, prefix + PropertyName())) {
            // A header holding just the name is accepted as the short format with a warning; any
            // other header stops the read as the wrong file.
            if (!SameText(header.Name, PropertyName())) {
                AddError(0, 0, "Error - wrong file", nullptr);
                SetIsDirty(false);
                return false;
            }
            AddError(0, 0, "Warning - Short format. May not be backwards compatible", nullptr);
        }
        fLoadVersion = TSigFileVer::FromText(header.Index);
    }
    // Reading starts below the header; Load moves line on by reference, so the error below reports
    // where the read stopped.
    int line = 1;
    try {
        return TSigCompoundProperty::Load(pLines, line, false, false, &fErrorList);
    } catch (const ESigError& e) {
        // A number that does not convert, or an item that cannot be made, stops the read here.
        AddError(tErrorSeverity::es_Error, line, 0, e.what(), nullptr);
        return false;
    }
}

} // namespace krn
