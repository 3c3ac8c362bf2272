/*
 * Carries out a document's save and open commands: Save and Load call the handlers set in the
 * header, when set, and on success put the name into the history and clear the dirty flag.
 * Choosers and the not-saved prompt go through fUI, and fChoice carries the last folder, name and
 * filter index from one chooser to the next. A save without a name goes through SaveAs, which asks
 * for one and calls Save again.
 */
#include "framework/sigsavedialog.h"

#include "framework/sigregistry.h"

namespace krn {

namespace {

// The folder part of a path ("" when there is none); both separators are understood.
std::string FolderOf(const std::string& pPath)
{
    const auto sep = pPath.find_last_of("/\\");
    return sep == std::string::npos ? std::string() : pPath.substr(0, sep);
}

std::string NameOf(const std::string& pPath)
{
    const auto sep = pPath.find_last_of("/\\");
    return sep == std::string::npos ? pPath : pPath.substr(sep + 1);
}

} // namespace

// Keeps the full name and splits it for the next chooser; a bare name leaves InitialDir at the
// folder last shown. Example: C:\docs\a.krn sets InitialDir to C:\docs and FileName to a.krn.
void TSigSaveDialog::Remember(const std::string& pFileName)
{
    fFullFileName = pFileName;
    fChoice.FileName = NameOf(pFileName);
    const std::string folder = FolderOf(pFileName);
    if (!folder.empty())
        fChoice.InitialDir = folder;
}

bool TSigSaveDialog::Save(const std::string& pFileName)
{
    // This cannot recurse endlessly: ChooseFileToSave only succeeds with a non-empty name, so the
    // inner Save takes the writing path.
    if (pFileName.empty())
        return SaveAs(pFileName);
    // With no handler set, ok stays true and the call counts as a success.
    bool ok = true;
    if (fOnSave)
        fOnSave(ok, pFileName);
    if (ok) {
        SetHistory(pFileName);
        fDirty = false;
    }
    return ok;
}

bool TSigSaveDialog::ChooseFileToSave(std::string& pFileName)
{
    // The prefill runs before the UI test, so fFullFileName follows pFileName even when no UI is
    // set.
    Remember(pFileName);
    if (!fUI)
        return false;
    // The chooser works on a copy, so a cancelled choice leaves fChoice unchanged; only the filter
    // index and the chosen file are kept.
    TSigFileChoice choice = fChoice;
    if (!fUI->ExecuteSave(choice) || choice.FileName.empty())
        return false;
    fChoice.FilterIndex = choice.FilterIndex;
    Remember(choice.FileName);
    pFileName = choice.FileName;
    return true;
}

bool TSigSaveDialog::SaveAs(const std::string& pFileName)
{
    std::string name = pFileName;
    return ChooseFileToSave(name) && Save(name);
}

bool TSigSaveDialog::Load(const std::string& pFileName)
{
    bool ok = true;
    if (fOnLoad)
        fOnLoad(ok, pFileName);
    if (ok) {
        SetHistory(pFileName);
        fDirty = false;
    }
    // Unlike Save, the name is remembered even when reading fails.
    Remember(pFileName);
    return ok;
}

bool TSigSaveDialog::ChooseFileToOpen(std::string& pFileName)
{
    if (!fUI)
        return false;
    TSigFileChoice choice = fChoice;
    if (!fUI->ExecuteOpen(choice) || choice.FileName.empty())
        return false;
    fChoice.FilterIndex = choice.FilterIndex;
    pFileName = choice.FileName;
    return true;
}

bool TSigSaveDialog::SaveIfDirty(const std::string& pFileName)
{
    if (!fDirty)
        return true;
    if (!fUI)
        return false;
    // The loop repeats only after Yes followed by a failed save.
    for (;;) {
        switch (fUI->ShowNotSaved(fTexts)) {
        case TSigPromptResult::prCancel:
            return false;
        case TSigPromptResult::prNo:
            return true;
        case TSigPromptResult::prYes: {
            // A document without a file of its own is never written over another's file: a name is
            // asked for, and cancelling that cancels the command.
            std::string name = pFileName;
            if (name.empty() && !ChooseFileToSave(name))
                return false;
            if (Save(name))
                return true;
            break; // the save failed: ask again
        }
        }
    }
}

void TSigSaveDialog::SetHistory(const std::string& pNewVal)
{
    if (!fSigRegistry)
        return;
    fSigRegistry->SetHistory(pNewVal);
    if (fOnHistoryChange)
        fOnHistoryChange();
}

std::string TSigSaveDialog::GetHistory(int i) const
{
    return fSigRegistry ? fSigRegistry->GetHistory(i) : std::string();
}

} // namespace krn
