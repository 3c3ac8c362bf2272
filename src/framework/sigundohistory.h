#pragma once

#include "framework/sigbaseproperty.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace krn {

// The keeper of a document's undo and redo histories (the consumer of its undo records). A step
// holds every record between a prepare and its complete (a record outside any bracket is a step of
// its own). Undoing a step replays its records in reverse order and gathers the redo records they
// emit into one redo step; redoing is the mirror image. A new edit empties the redo history; an
// undoClearUndoList record empties both.
class TSigUndoHistory {
public:
    // Installs the history on the root of a tree (its undo, redo, prepare and complete handlers).
    explicit TSigUndoHistory(TSigBaseProperty* pRoot);
    ~TSigUndoHistory();
    TSigUndoHistory(const TSigUndoHistory&) = delete;
    TSigUndoHistory& operator=(const TSigUndoHistory&) = delete;

    bool CanUndo() const { return !fUndo.empty(); }
    bool CanRedo() const { return !fRedo.empty(); }
    int UndoCount() const { return static_cast<int>(fUndo.size()); }
    int RedoCount() const { return static_cast<int>(fRedo.size()); }
    void Undo();
    void Redo();
    void Clear();

    // Everything recorded between BeginStep and the matching EndStep is one step (steps nest; the
    // outermost bracket decides).
    void BeginStep();
    void EndStep() { OnComplete(TSigFileUndoAction::undoValue); }

    // Edits made between BeginDerivedEdits and EndDerivedEdits are not recorded: values the program
    // computes again from others whenever it needs them (a list's indexes), whose records would only
    // empty the redo history.
    void BeginDerivedEdits() { ++fDerivedDepth; }
    void EndDerivedEdits() { fDerivedDepth = fDerivedDepth > 0 ? fDerivedDepth - 1 : 0; }

    // With merging on, an edit of the same value as the step before (and nothing else) joins that step,
    // so typing a name or stepping a time is undone in one go. A step made with BeginStep, the saved
    // state and an undone step are never merged into.
    void SetMergeRepeatedEdits(bool Value) { fMergeRepeatedEdits = Value; }

    // Remembers the present state as the saved one; AtSavedState tells whether undo and redo have
    // brought the document back to it.
    void MarkSaved();
    bool AtSavedState() const;

    // Raised whenever the histories change (to enable the Undo and Redo commands).
    void SetOnChange(std::function<void()> f) { fOnChange = std::move(f); }

private:
    struct TRecord {
        TSigBaseProperty* Object;
        TSigFileUndoAction Action;
        std::string Text;
    };
    struct TStep {
        std::uint64_t Id = 0;
        std::vector<TRecord> Records;
        bool Explicit = false; // made with BeginStep
    };
    enum class TMode : std::uint8_t { Editing, Undoing, Redoing };

    void OnPrepare(TSigFileUndoAction pAction);
    void OnComplete(TSigFileUndoAction pAction);
    void OnUndoRecord(TSigBaseProperty* pObject, TSigFileUndoAction pAction, const std::string& pText);
    void OnRedoRecord(TSigBaseProperty* pObject, TSigFileUndoAction pAction, const std::string& pText);
    void Replay(std::vector<TStep>& pFrom, std::vector<TStep>& pTo, TMode pMode);
    void Changed();
    // Whether the step just completed (one value edit) may join the last step of the history.
    bool JoinsLastStep(const TStep& pStep) const;

    TSigBaseProperty* fRoot;
    std::vector<TStep> fUndo;
    std::vector<TStep> fRedo;
    TStep fOpen; // the step being gathered while a bracket is open
    int fBracketDepth = 0;
    TStep fGathered; // records emitted while a step is replayed
    TMode fMode = TMode::Editing;
    std::uint64_t fNextId = 1;
    std::uint64_t fSavedId = 0;
    bool fMergeRepeatedEdits = false;
    int fDerivedDepth = 0;
    bool fMergeBarrier = false; // set by undo and redo: the next edit starts a step of its own
    std::function<void()> fOnChange;
};

} // namespace krn
