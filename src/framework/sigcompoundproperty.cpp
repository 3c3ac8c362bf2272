/*
 * Implements a property that owns an ordered list of children and tracks which of them is active.
 * Structural edits (delete, undelete, move, swap) go through the child list and then raise the
 * matching events. A change of active child is held as pending while the size is changing or an
 * undo or redo runs, and is applied when that ends. Saving writes a header, extra lines, the
 * children and a terminator. Loading reads the extra lines, hands the rest to the child list, and
 * can skip an unwanted block while counting nested blocks of the same class.
 */
#include "framework/sigcompoundproperty.h"

#include "framework/errorlist.h"
#include "framework/sigerror.h"
#include "framework/sigstrings.h"
#include "framework/sigtextformat.h"

namespace krn {

namespace {

// Holds the changed descendant in a compound while its change is raised.
class TChangedChildScope {
public:
    // Saves the previous value and restores it on exit, so nested changes leave the outer changed
    // child in place.
    TChangedChildScope(TSigBaseProperty*& slot, TSigBaseProperty* value) : fSlot(slot), fSaved(slot) { slot = value; }
    ~TChangedChildScope() { fSlot = fSaved; }
    TChangedChildScope(const TChangedChildScope&) = delete;
    TChangedChildScope& operator=(const TChangedChildScope&) = delete;

private:
    TSigBaseProperty*& fSlot;
    TSigBaseProperty* fSaved;
};

} // namespace

TSigCompoundProperty::TSigCompoundProperty(const std::string& pPropertyName, TSigCompoundProperty* pOwner)
    : TSigBaseProperty(pPropertyName, pOwner), fChildren(this)
{
}

TSigCompoundProperty::TSigCompoundProperty(const std::string& pPropertyName, const std::string& pIndex,
                                           TSigCompoundProperty* pOwner)
    : TSigBaseProperty(pPropertyName, pIndex, pOwner), fChildren(this)
{
}

TSigCompoundProperty::~TSigCompoundProperty() = default;

void TSigCompoundProperty::SetActiveChild(int Value)
{
    // Deferred values are applied later by ApplyPendingActiveChild, through SetChangingMax(false),
    // UndoingEnded or RedoingEnded.
    if (fChangingMax || AmUndoing() || AmRedoing()) {
        fPendingActiveChild = Value;
        return;
    }
    if (Value != ActiveChild())
        ApplyActiveChild(Value);
    fPendingActiveChild = fActiveChild;
}

void TSigCompoundProperty::ApplyActiveChild(int Value)
{
    const int last = Count() - 1;
    // Only the upper end is clamped: with 3 children a value of 7 becomes 2, and with no children
    // any value above -1 becomes -1.
    fActiveChild = Value > last ? last : Value;
    if (fOnActiveChildChange)
        fOnActiveChildChange(this, fActiveChild);
}

void TSigCompoundProperty::ApplyPendingActiveChild()
{
    if (fPendingActiveChild != fActiveChild) {
        ApplyActiveChild(fPendingActiveChild);
        fPendingActiveChild = fActiveChild;
    }
}

bool TSigCompoundProperty::ChangeActiveChild(TSigBaseProperty* NewVal)
{
    // A null child clears the selection (-1); a child not in the list leaves it unchanged and
    // returns false.
    const int index = NewVal ? fChildren.IndexOf(NewVal) : -1;
    if (NewVal && index < 0)
        return false;
    SetActiveChild(index);
    return true;
}

bool TSigCompoundProperty::ActiveChildObjectIs(const TSigBaseProperty* pObject) const
{
    const int active = ActiveChild();
    return active >= 0 && GetEntry(active) == pObject;
}

void TSigCompoundProperty::SetChangingMax(bool Value)
{
    fChangingMax = Value;
    if (!Value) {
        // The size event goes out before the pending active child is applied, so handlers see the
        // new size first.
        RaiseMaxChange();
        ApplyPendingActiveChild();
    }
}

void TSigCompoundProperty::RaiseMaxChange()
{
    if (!fOnMaxChange)
        return;
    try {
        fOnMaxChange(this, Max());
    } catch (...) {
        // A failing size-change handler must not stop the size change.
    }
}

void TSigCompoundProperty::UndoingEnded()
{
    // Called on the root when the outermost undo ends, so selections deferred during the undo take
    // effect once.
    ApplyPendingActiveChild();
    fChildren.CompleteUndoing();
}

void TSigCompoundProperty::RedoingEnded()
{
    ApplyPendingActiveChild();
    fChildren.CompleteRedoing();
}

void TSigCompoundProperty::Delete(int pIndex, TSigFileUndoAction pUndoAction)
{
    TSigBaseProperty* child = fChildren.Items(pIndex);
    // An index with no child does nothing at all, not even an event.
    if (!child)
        return;
    // The handlers run before the removal, while the child still exists at pIndex.
    if (fOnRemoveChild)
        fOnRemoveChild(child);
    if (fOnDelete)
        fOnDelete(pIndex, child);
    fChildren.Delete(pIndex, pUndoAction);
    SetIsDirty(true);
}

void TSigCompoundProperty::UnDelete(int pIndex, TSigFileUndoAction pUndoAction)
{
    const int before = Count();
    fChildren.UnDelete(pIndex, pUndoAction);
    // The handler runs only when a child actually came back, at the index clamped to 0..old count;
    // e.g. with 4 children a pIndex of 9 gives 4.
    if (Count() > before && fOnUnDelete) {
        const int at = pIndex < 0 ? 0 : (pIndex > before ? before : pIndex);
        fOnUnDelete(at, fChildren.Items(at));
    }
}

int TSigCompoundProperty::Remove(TSigBaseProperty* pObject, TSigFileUndoAction pUndoAction)
{
    const int index = fChildren.IndexOf(pObject);
    // Returns the index the child had, or -1 when it is not a child.
    if (index >= 0)
        Delete(index, pUndoAction);
    return index;
}

void TSigCompoundProperty::Move(int pFrom, int pTo)
{
    fChildren.Move(pFrom, pTo);
    RaiseMoveChild(pFrom, pTo);
}

void TSigCompoundProperty::RaiseMoveChild(int pFrom, int pTo)
{
    if (fOnMoveChild)
        fOnMoveChild(pFrom, pTo);
}

void TSigCompoundProperty::Swap(int pFrom, int pTo)
{
    // -2 means no restore, since -1 is a valid "no active child". If child 1 is active, Swap(1, 3)
    // drops the selection during the swap and then selects 3, where the same child now is.
    int restore = -2;
    if (fActiveChild == pFrom) {
        ApplyActiveChild(-1);
        restore = pTo;
    } else if (fActiveChild == pTo) {
        ApplyActiveChild(-1);
        restore = pFrom;
    }
    fChildren.Swap(pFrom, pTo);
    RaiseSwapChild(pFrom, pTo);
    if (restore != -2)
        ApplyActiveChild(restore);
}

void TSigCompoundProperty::RaiseSwapChild(int pFrom, int pTo)
{
    if (fOnSwapChild)
        fOnSwapChild(pFrom, pTo);
}

void TSigCompoundProperty::ClearUndoList(bool SendMessage)
{
    fChildren.ClearUndoList(SendMessage);
}

TSigBaseProperty* TSigCompoundProperty::CreateChild(const std::string&, const std::string&, const std::string&,
                                                    const std::string&, tErrorList*, int, int)
{
    return nullptr;
}

void TSigCompoundProperty::Clear()
{
    fActiveChild = -1;
    fPendingActiveChild = -1;
    // During construction the children are not cleared here; each one runs its own
    // AfterConstruction.
    if (!IsCreating())
        for (int i = 0; i < Count(); ++i)
            fChildren.Items(i)->Clear();
    TSigBaseProperty::Clear();
}

void TSigCompoundProperty::SetIsDirty(bool Value)
{
    TSigBaseProperty::SetIsDirty(Value);
    if (!Value)
        fChildren.SetIsDirty(false);
}

void TSigCompoundProperty::SetEnabled(bool Value)
{
    // Only a real change cascades, and it overwrites every child's own enabled state.
    if (Value == Enabled())
        return;
    TSigBaseProperty::SetEnabled(Value);
    for (int i = 0; i < Count(); ++i)
        fChildren.Items(i)->SetEnabled(Value);
}

void TSigCompoundProperty::Assign(const TSigBaseProperty* pFrom, bool AllowUndo)
{
    TSigBaseProperty::Assign(pFrom, AllowUndo);
    const auto* from = pFrom ? pFrom->AsCompound() : nullptr;
    if (!from)
        return;
    for (int i = 0; i < Count(); ++i) {
        TSigBaseProperty* child = fChildren.Items(i);
        for (int j = 0; j < from->Count(); ++j) {
            const TSigBaseProperty* partner = from->Children().Items(j);
            // Children are paired by name, ignoring case, with the first match; a child with no
            // partner keeps its value.
            if (SameText(partner->PropertyName(), child->PropertyName())) {
                child->Assign(partner, AllowUndo);
                break;
            }
        }
    }
}

bool TSigCompoundProperty::MatchesDataOnDevice() const
{
    bool takesPart = false;
    switch (ValueOnDeviceChecked()) {
    case TValueOnDeviceChecked::vod_SameAsEnabled:
        takesPart = Enabled();
        break;
    case TValueOnDeviceChecked::vod_FALSE:
        break;
    case TValueOnDeviceChecked::vod_TRUE:
        takesPart = true;
        break;
    }
    const bool own = TSigBaseProperty::MatchesDataOnDevice();
    // If the compound takes no part, own is true by the same rule; if its own value differs, the
    // children are not checked.
    if (!takesPart || !own)
        return own;
    for (int i = 0; i < Count(); ++i)
        if (!fChildren.Items(i)->MatchesDataOnDevice())
            return false;
    return true;
}

void TSigCompoundProperty::Changed(TSigBaseProperty* pChangedObject, bool undoing, bool redoing)
{
    TChangedChildScope scope(fChangedChild, pChangedObject);
    TSigBaseProperty::Changed(pChangedObject, undoing, redoing);
}

std::string TSigCompoundProperty::HeaderLine(bool pShortFormat) const
{
    std::string line;
    // E.g. class type "Group", name "Main", index "2", value "x" gives "Group Main( 2 ) = x"; the
    // short format omits "Group ".
    if (!pShortFormat)
        line = ClassType() + " ";
    line += PropertyName();
    if (Indexed())
        line += "( " + Index() + " )";
    const std::string value = Value();
    if (!value.empty())
        line += " = " + value;
    return SigOneLine(std::move(line));
}

void TSigCompoundProperty::SaveOthers(TSigLines& pSaveFile, int pIndent)
{
    // The active child is written only when enabled by fSaveActiveChild and something is selected.
    if (fSaveActiveChild && ActiveChild() != -1)
        pSaveFile.push_back(SigIndent(pIndent + 2) + "Active Child = " + IntToStr(ActiveChild()));
}

void TSigCompoundProperty::SaveChildren(TSigLines& pSaveFile, bool pShortFormat, int pIndent)
{
    fChildren.Save(pSaveFile, pShortFormat, pIndent + 2);
}

void TSigCompoundProperty::Save(TSigLines& pSaveFile, bool pShortFormat, int pIndent)
{
    // A compound not saved with the file writes nothing, children included.
    if (!SaveWithFile())
        return;
    pSaveFile.push_back(SigIndent(pIndent) + HeaderLine(pShortFormat));
    SaveOthers(pSaveFile, pIndent);
    SaveChildren(pSaveFile, pShortFormat, pIndent);
    pSaveFile.push_back(SigIndent(pIndent) + TerminationString());
    MarkWritten();
}

void TSigCompoundProperty::FinishOwnLine(const TSigLines& pFile, int pLine, bool pAllowUndo, bool pIsDirty)
{
    DoLoadLine(pLine, static_cast<int>(pFile.size()));
    // A load that allows no undo also discards the child list's undo history.
    if (!pAllowUndo)
        ClearUndoList(false);
    SetIsDirty(pIsDirty);
}

bool TSigCompoundProperty::LoadBlock(const TSigLines& pFile, int& pLine, bool pAllowUndo, bool pIsDirty,
                                     tErrorList* pErrors)
{
    const int lineCount = static_cast<int>(pFile.size());
    int activeChild = ActiveChild();
    TSigParsedLine parsed;
    while (pLine < lineCount) {
        // Reads the leading lines: names that come out empty are skipped, "Active Child" is kept
        // for later, "Max" is ignored. It stops at the first other line or a line that fails to
        // parse.
        if (!SigParseLine(pFile[static_cast<std::size_t>(pLine)], parsed))
            break;
        if (parsed.Name.empty()) {
            ++pLine;
        } else if (SameText(parsed.Name, "Active Child")) {
            activeChild = StrToInt(parsed.Value);
            ++pLine;
        } else if (SameText(parsed.Name, "Max")) {
            ++pLine;
        } else {
            break;
        }
    }
    if (pLine >= lineCount) {
        // The error is reported at the line count because no line is left to point at.
        if (pErrors)
            pErrors->Add(tErrorSeverity::es_Error, lineCount, Translate("Unexpected end of file"));
        return false;
    }
    FinishOwnLine(pFile, pLine, pAllowUndo, pIsDirty);
    if (!fChildren.Load(pFile, pLine, pAllowUndo, pIsDirty, pErrors))
        return false;
    // Applied only after the children exist, so the index can refer to a loaded child; a too-large
    // value is clamped.
    SetActiveChild(activeChild);
    // Repeated because loading a child can mark this owner dirty through propagation.
    SetIsDirty(pIsDirty);
    return true;
}

bool TSigCompoundProperty::Load(const TSigLines& pFile, int& pLine, bool pAllowUndo, bool pIsDirty, tErrorList* pErrors)
{
    return LoadBlock(pFile, pLine, pAllowUndo, pIsDirty, pErrors);
}

void TSigCompoundProperty::AbortLoad(const TSigLines& pFile, int& pLine, tErrorList* pErrors)
{
    const int lineCount = static_cast<int>(pFile.size());
    const std::string terminator = TerminationString();
    // A nested block of the same class has its own terminator, so the depth counts them; e.g.
    // "Group A" inside "Group B" needs two "End Group" lines.
    const std::string nested = ClassType() + " ";
    int level = 0;
    TSigParsedLine parsed;
    while (pLine < lineCount) {
        const bool accepted = SigParseLine(pFile[static_cast<std::size_t>(pLine)], parsed);
        // The line is consumed even when it fails to parse, so the skip always moves forward.
        ++pLine;
        if (!accepted)
            continue;
        if (SameText(parsed.Name, terminator)) {
            if (level == 0)
                return;
            --level;
        } else if (StartsText(nested, parsed.Name)) {
            ++level;
        }
    }
    if (pErrors)
        pErrors->Add(tErrorSeverity::es_Error, lineCount, Translate("Unexpected end of file"));
}

void TSigCompoundProperty::ListIfDirty(std::vector<std::string>& pStrings, int pIndent) const
{
    TSigBaseProperty::ListIfDirty(pStrings, pIndent);
    fChildren.ListIfDirty(pStrings, pIndent + 2);
}

void TSigCompoundProperty::MakeMeActive(TSigBaseProperty* pCaller)
{
    // Activates the owner chain first, then selects the caller among entries 0 to the smaller of
    // Max() and Count()-1.
    if (Owner())
        Owner()->MakeMeActive(this);
    for (int i = 0; i <= Max() && i < Count(); ++i) {
        if (GetEntry(i) == pCaller) {
            SetActiveChild(i);
            return;
        }
    }
}

void TSigCompoundProperty::Undo(TSigFileUndoAction pUndoAction, const std::string& pUndoString)
{
    using A = TSigFileUndoAction;
    // The raised depth defers active child changes and makes value steps record redo instead of
    // undo for the whole dispatch.
    TSigDepthGuard guard(this, true, false);
    switch (pUndoAction) {
    case A::undoValue:
        TSigBaseProperty::Undo(pUndoAction, pUndoString);
        break;
    case A::undoClear:
    case A::undoUnClear:
    case A::undoAdd:
    case A::undoInsert2:
    case A::undoMove:
    case A::undoSwap2:
        fChildren.Undo(pUndoAction, pUndoString);
        break;
    case A::undoDelete2:
        // The record for a delete holds the index, so undoing it restores the child at that
        // position and undoing an undelete deletes it again.
        UnDelete(StrToInt(pUndoString), pUndoAction);
        break;
    case A::undoUndelete2:
        Delete(StrToInt(pUndoString), pUndoAction);
        break;
    case A::undoChangeActiveChild:
        SetActiveChild(StrToInt(pUndoString));
        break;
    default:
        break;
    }
}

void TSigCompoundProperty::Redo(TSigFileUndoAction pUndoAction, const std::string& pUndoString)
{
    using A = TSigFileUndoAction;
    switch (pUndoAction) {
    case A::undoValue:
        TSigBaseProperty::Redo(pUndoAction, pUndoString);
        break;
    case A::undoClear:
    case A::undoUnClear:
    case A::undoAdd:
    case A::undoInsert2:
    case A::undoMove:
    case A::undoSwap2:
        fChildren.Redo(pUndoAction, pUndoString);
        break;
    case A::undoDelete2:
        // Redo replays the original step: a delete deletes again and an undelete restores again.
        Delete(StrToInt(pUndoString), pUndoAction);
        break;
    case A::undoUndelete2:
        UnDelete(StrToInt(pUndoString), pUndoAction);
        break;
    case A::undoChangeActiveChild:
        SetActiveChild(StrToInt(pUndoString));
        break;
    default:
        break;
    }
}

} // namespace krn
