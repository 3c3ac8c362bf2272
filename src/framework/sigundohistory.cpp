/*
 * Collects a property tree's undo and redo records into steps and plays them back. The constructor
 * hooks four handlers on the root. Prepare and complete calls bracket a step through
 * fBracketDepth, and each record goes into the open step, into a one-record step, or, during a
 * replay, into fGathered. Replay takes the last step off one stack, runs its records backwards,
 * and pushes what they emitted onto the other stack under the same Id, so that MarkSaved and
 * AtSavedState can compare Ids. The root must outlive the history, because the destructor clears
 * the handlers on it.
 */
#include "framework/sigundohistory.h"

namespace krn {

TSigUndoHistory::TSigUndoHistory(TSigBaseProperty* pRoot) : fRoot(pRoot)
{
    fRoot->SetOnPrepareUndoableAction(
        [this](TSigBaseProperty*, TSigFileUndoAction a, const std::string&) { OnPrepare(a); });
    fRoot->SetOnCompleteUndoableAction(
        [this](TSigBaseProperty*, TSigFileUndoAction a, const std::string&) { OnComplete(a); });
    fRoot->SetOnUndoableAction(
        [this](TSigBaseProperty* o, TSigFileUndoAction a, const std::string& t) { OnUndoRecord(o, a, t); });
    fRoot->SetOnRedoableAction(
        [this](TSigBaseProperty* o, TSigFileUndoAction a, const std::string& t) { OnRedoRecord(o, a, t); });
}

TSigUndoHistory::~TSigUndoHistory()
{
    fRoot->SetOnPrepareUndoableAction(nullptr);
    fRoot->SetOnCompleteUndoableAction(nullptr);
    fRoot->SetOnUndoableAction(nullptr);
    fRoot->SetOnRedoableAction(nullptr);
}

void TSigUndoHistory::Changed()
{
    if (fOnChange)
        fOnChange();
}

void TSigUndoHistory::OnPrepare(TSigFileUndoAction)
{
    // Prepares that arrive during a replay are ignored, so the brackets of replayed edits open no
    // step.
    if (fMode != TMode::Editing)
        return;
    if (fBracketDepth++ == 0)
        fOpen = TStep{};
}

void TSigUndoHistory::BeginStep()
{
    // Read before OnPrepare raises the depth, so a BeginStep nested inside another bracket does
    // not mark the step as explicit.
    const bool outermost = fMode == TMode::Editing && fBracketDepth == 0;
    OnPrepare(TSigFileUndoAction::undoValue);
    if (outermost)
        fOpen.Explicit = true;
}

bool TSigUndoHistory::JoinsLastStep(const TStep& pStep) const
{
    // Typing "ab" into a name emits two undoValue records on the same object. The second is
    // dropped, so the last step keeps the text from before "a", and one undo restores it.
    if (!fMergeRepeatedEdits || fMergeBarrier || pStep.Explicit || fUndo.empty() || pStep.Records.size() != 1)
        return false;
    const TStep& last = fUndo.back();
    if (last.Explicit || last.Id == fSavedId || last.Records.size() != 1)
        return false;
    const TRecord& a = last.Records.front();
    const TRecord& b = pStep.Records.front();
    return a.Object == b.Object && a.Action == TSigFileUndoAction::undoValue && b.Action == a.Action;
}

void TSigUndoHistory::OnComplete(TSigFileUndoAction)
{
    // A complete without a matching prepare is ignored, so the depth never goes below zero.
    if (fMode != TMode::Editing || fBracketDepth == 0)
        return;
    if (--fBracketDepth > 0)
        return;
    if (fOpen.Records.empty())
        return;
    if (JoinsLastStep(fOpen)) {
        // The last step keeps the value from before the first of the edits: undoing it goes back there.
        fOpen = TStep{};
        return;
    }
    fMergeBarrier = false;
    fOpen.Id = fNextId++;
    fUndo.push_back(std::move(fOpen));
    fOpen = TStep{};
    Changed();
}

void TSigUndoHistory::OnUndoRecord(TSigBaseProperty* pObject, TSigFileUndoAction pAction, const std::string& pText)
{
    // Honoured in every mode, even during a replay.
    if (pAction == TSigFileUndoAction::undoClearUndoList) {
        Clear();
        return;
    }
    if (fMode == TMode::Redoing) {
        fGathered.Records.push_back({pObject, pAction, pText});
        return;
    }
    if (fMode == TMode::Undoing)
        return; // replays emit redo records, never undo records
    if (fDerivedDepth > 0)
        return;
    // Any recorded edit empties the redo history, including one that then merges into the last
    // step.
    if (!fRedo.empty()) {
        fRedo.clear();
        Changed();
    }
    if (fBracketDepth > 0) {
        fOpen.Records.push_back({pObject, pAction, pText});
        return;
    }
    TStep step;
    step.Records.push_back({pObject, pAction, pText});
    if (JoinsLastStep(step))
        return;
    fMergeBarrier = false;
    step.Id = fNextId++;
    fUndo.push_back(std::move(step));
    Changed();
}

void TSigUndoHistory::OnRedoRecord(TSigBaseProperty* pObject, TSigFileUndoAction pAction, const std::string& pText)
{
    if (fMode == TMode::Undoing)
        fGathered.Records.push_back({pObject, pAction, pText});
}

void TSigUndoHistory::Replay(std::vector<TStep>& pFrom, std::vector<TStep>& pTo, TMode pMode)
{
    if (pFrom.empty())
        return;
    // The step is removed before it is replayed. If a record throws, both histories are cleared,
    // so no half-replayed step remains.
    TStep step = std::move(pFrom.back());
    pFrom.pop_back();
    fGathered = TStep{};
    fGathered.Id = step.Id;
    fMode = pMode;
    try {
        for (auto it = step.Records.rbegin(); it != step.Records.rend(); ++it) {
            if (pMode == TMode::Undoing)
                it->Object->Undo(it->Action, it->Text);
            else
                it->Object->Redo(it->Action, it->Text);
        }
    } catch (...) {
        fMode = TMode::Editing;
        Clear();
        throw;
    }
    fMode = TMode::Editing;
    fMergeBarrier = true;
    if (pMode == TMode::Undoing)
        fRoot->OnCompleteUndo();
    else
        fRoot->OnCompleteRedo();
    // The gathered step keeps the replayed Id, so undoing and then redoing a saved step makes
    // AtSavedState true again.
    pTo.push_back(std::move(fGathered));
    fGathered = TStep{};
    Changed();
}

void TSigUndoHistory::Undo()
{
    Replay(fUndo, fRedo, TMode::Undoing);
}

void TSigUndoHistory::Redo()
{
    Replay(fRedo, fUndo, TMode::Redoing);
}

void TSigUndoHistory::Clear()
{
    fUndo.clear();
    fRedo.clear();
    fOpen = TStep{};
    fBracketDepth = 0;
    fSavedId = 0; // a renewed or opened document is at its saved state
    Changed();
}

void TSigUndoHistory::MarkSaved()
{
    // Ids start at 1, so 0 stands only for an empty history.
    fSavedId = fUndo.empty() ? 0 : fUndo.back().Id;
}

bool TSigUndoHistory::AtSavedState() const
{
    return (fUndo.empty() ? 0 : fUndo.back().Id) == fSavedId;
}

} // namespace krn
