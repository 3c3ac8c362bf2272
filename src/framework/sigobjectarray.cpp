/*
 * Keeps an array of properties whose item class is given at run time, each item indexed by its
 * position. Reindex keeps every index text equal to its position after deletions and inserts, and
 * fMax follows Count minus one. SetMax grows or shrinks the array inside one undoable action. Load
 * reads the leading Max and Active Child lines before the block, and Undo and Redo turn the
 * recorded actions back into Delete and UnDelete calls.
 */
#include "framework/sigobjectarray.h"

#include "framework/errorlist.h"
#include "framework/sigerror.h"
#include "framework/sigobjectlist.h"
#include "framework/sigstrings.h"
#include "framework/sigtextformat.h"

namespace krn {

namespace {

// The most items a "Max" line read from a file may ask for.
constexpr int kMaxItemsFromFile = 65536;

} // namespace

tSigObjectArray::tSigObjectArray(const std::string& pPropertyName, const TSigPropertyClass* pArrayClass,
                                 TSigCompoundProperty* pOwner)
    : TSigCompoundProperty(pPropertyName, pOwner), fArrayClass(pArrayClass)
{
    // -1 means no active child, and a Max of -1 means an empty array.
    fActiveChild = -1;
    fMax = -1;
}

tSigObjectArray::tSigObjectArray(const std::string& pPropertyName, const std::string& pIndex,
                                 const TSigPropertyClass* pArrayClass, TSigCompoundProperty* pOwner)
    : TSigCompoundProperty(pPropertyName, pIndex, pOwner), fArrayClass(pArrayClass)
{
    fActiveChild = -1;
    fMax = -1;
}

int tSigObjectArray::IndexOf(const TSigBaseProperty* pObject) const
{
    // The scan is bounded by both Max and Count, so an item beyond either is never found; -1 means
    // not found.
    for (int i = 0; i <= Max() && i < Count(); ++i)
        if (GetItem(i) == pObject)
            return i;
    return -1;
}

TSigBaseProperty* tSigObjectArray::CreateChild(const std::string& pPropertyText, const std::string& pIndexText,
                                               const std::string& pValue, const std::string&, tErrorList*, int, int)
{
    if (!fArrayClass)
        throw ESigError("Attempting to create untyped child");
    // A line without an index gets the one after Max, e.g. Max 2 gives "3".
    const std::string index = pIndexText.empty() ? IntToStr(Max() + 1) : pIndexText;
    // Only "Item" or "<class type> Item" is accepted, ignoring case; any other name returns
    // nullptr to the caller.
    if (!SameText(pPropertyText, "Item") && !SameText(pPropertyText, fArrayClass->ClassType + " Item"))
        return nullptr;
    TSigBaseProperty* item = fArrayClass->Create("Item", index, this);
    item->SetValue(pValue);
    return item;
}

TSigBaseProperty* tSigObjectArray::AppendItem()
{
    if (!fArrayClass)
        throw ESigError("Attempting to create unspecified Child Type");
    // The new index text is the old Count, e.g. "3" with three items, and Max then becomes 3.
    TSigBaseProperty* item = fArrayClass->Create("Item", IntToStr(Count()), this);
    fMax = Count() - 1;
    SetActiveChild(Count() - 1);
    if (fOnAddChild)
        fOnAddChild(item);
    SetIsDirty(true);
    return item;
}

TSigBaseProperty* tSigObjectArray::InsertItem(int AtLoc)
{
    // The item is created with index AtLoc, then Reindex renumbers every item by position; the
    // active child becomes the last position, not AtLoc.
    TSigBaseProperty* item = fArrayClass ? fArrayClass->Create("Item", IntToStr(AtLoc), this) : nullptr;
    if (!item)
        throw ESigError("Unable to create child");
    fMax = Count() - 1;
    SetActiveChild(Count() - 1);
    Reindex();
    if (fOnAddChild)
        fOnAddChild(item);
    return item;
}

TSigBaseProperty* tSigObjectArray::Add(std::unique_ptr<TSigBaseProperty> NewVal)
{
    // Null, untyped, wrong-class or already owned items are rejected, so an item never gains a
    // second owner; Max takes the value returned by Children().Add.
    if (!NewVal || !fArrayClass || !fArrayClass->IsInstance(NewVal.get()) || NewVal->Owner())
        throw ESigError("Invalid Child type");
    TSigBaseProperty* item = NewVal.get();
    item->fOwner = this;
    fMax = Children().Add(std::move(NewVal), TSigFileUndoAction::undoAdd);
    SetIsDirty(true);
    return item;
}

void tSigObjectArray::Reindex()
{
    // Deleting item 1 from items 0..3 turns the old indexes "2" and "3" into "1" and "2".
    for (int i = 0; i < Count(); ++i)
        Children().Items(i)->SetIndex(IntToStr(i));
}

int tSigObjectArray::ActiveChild() const
{
    // A stored active index above Max, e.g. 5 after shrinking to Max 2, reads as no active child.
    return fActiveChild > Max() ? -1 : fActiveChild;
}

bool tSigObjectArray::ActiveChildObjectIs(const TSigBaseProperty* pObject) const
{
    // Without an active item, the array counts as active when its owner has the array itself
    // active.
    if (ActiveChild() < 0)
        return Owner() && Owner()->ActiveChildObjectIs(this);
    return GetItem(ActiveChild()) == pObject;
}

void tSigObjectArray::SetMax(int Value)
{
    const int oldMax = Max();
    if (Value == oldMax)
        return;
    SetChangingMax(true);
    // The undo record carries the old Max, so undoing restores the old size.
    ExecutePrepareUndoableAction(this, TSigFileUndoAction::undoChangeMax, IntToStr(oldMax));
    if (fActiveChild > oldMax)
        SetActiveChild(-1);
    // Items go from the top down, e.g. Max 4 to 1 deletes 4, 3, then 2, so each Delete renumbers
    // only items already kept; growing from 1 to 3 appends items 2 and 3.
    for (int i = Count() - 1; i > Value && i >= 0; --i)
        Delete(i, TSigFileUndoAction::undoDelete2);
    while (Count() <= Value)
        AppendItem();
    SetIsDirty(true);
    ExecuteCompleteUndoableAction(this, TSigFileUndoAction::undoChangeMax, IntToStr(Max()));
    // A pending active child beyond the new size is clamped to the last item.
    if (fPendingActiveChild > Max())
        SetActiveChild(Max());
    SetChangingMax(false);
    // The handler runs only after ChangingMax is cleared and gets the final Count.
    if (fOnCountChange) {
        try {
            fOnCountChange(this, Count());
        } catch (...) {
            // A failing count handler must not stop the size change.
        }
    }
}

void tSigObjectArray::Delete(int pIndex, TSigFileUndoAction pUndoAction)
{
    TSigCompoundProperty::Delete(pIndex, pUndoAction);
    Reindex();
    // Max and the active child follow the shrunk array; emptying it leaves the active child at -1.
    fMax = Count() - 1;
    if (fActiveChild > fMax)
        SetActiveChild(fMax);
    Changed(this, AmUndoing(), AmRedoing());
}

void tSigObjectArray::UnDelete(int pIndex, TSigFileUndoAction pUndoAction)
{
    TSigCompoundProperty::UnDelete(pIndex, pUndoAction);
    Reindex();
    fMax = Count() - 1;
    // A restored item becomes active only when its index is in range.
    if (pIndex >= 0 && pIndex < Count())
        SetActiveChild(pIndex);
}

void tSigObjectArray::Clear()
{
    fActiveChild = -1;
    fPendingActiveChild = -1;
    // While creating, only the active markers are reset and the items stay untouched.
    if (IsCreating())
        return;
    if (fClearRemovesChildren) {
        // SetMax(-1) removes every item as one undoable action; otherwise the items are kept and
        // each is cleared.
        SetMax(-1);
        return;
    }
    for (int i = 0; i <= Max() && i < Count(); ++i)
        Children().Items(i)->Clear();
}

void tSigObjectArray::Save(TSigLines& pSaveFile, bool pShortFormat, int pIndent)
{
    if (!SaveWithFile())
        return;
    pSaveFile.push_back(SigIndent(pIndent) + HeaderLine(pShortFormat));
    SaveOthers(pSaveFile, pIndent);
    // The Max line is written before the children, so Load can size the array before the item
    // lines arrive.
    if (SaveMax())
        pSaveFile.push_back(SigIndent(pIndent + 2) + "Max = " + IntToStr(Max()));
    SaveChildren(pSaveFile, pShortFormat, pIndent);
    pSaveFile.push_back(SigIndent(pIndent) + TerminationString());
    MarkWritten();
}

bool tSigObjectArray::Load(const TSigLines& pFile, int& pLine, bool pAllowUndo, bool pIsDirty, tErrorList* pErrors)
{
    bool maxRead = false;
    bool activeRead = false;
    int activeChild = -1;
    TSigParsedLine parsed;
    // Only the leading lines are scanned, blank names skipped, until the first other name; the
    // scan keeps its own counter, so LoadBlock starts again at pLine with these lines included.
    for (int line = pLine; line < static_cast<int>(pFile.size()); ++line) {
        if (!SigParseLine(pFile[static_cast<std::size_t>(line)], parsed))
            break;
        if (parsed.Name.empty())
            continue;
        if (SameText(parsed.Name, "Max")) {
            maxRead = true;
            // Max counts as read even when it is ignored for lack of SaveMax or an item class.
            if (SaveMax() && fArrayClass) {
                const int n = StrToInt(parsed.Value);
                // A limit check rejects sizes of 65536 and up, e.g. "Max = 70000" raises
                // EConvertError before any item is made.
                if (n >= kMaxItemsFromFile)
                    throw EConvertError("Array size " + parsed.Value + " is too large");
                SetMax(n);
            }
        } else if (SameText(parsed.Name, "Active Child")) {
            activeRead = true;
            activeChild = StrToInt(parsed.Value);
        } else {
            break;
        }
    }
    const bool ok = LoadBlock(pFile, pLine, pAllowUndo, pIsDirty, pErrors);
    if (!maxRead && SaveMax()) {
        if (pErrors)
            pErrors->Add(tErrorSeverity::es_Default, pLine, 0,
                         "Warning - array size not specified. Will be calculated");
        // Without a Max line the size comes from the items read, e.g. items 0..4 give Max 4.
        SetMax(Count() - 1);
    }
    if (activeRead)
        SetActiveChild(activeChild);
    return ok;
}

void tSigObjectArray::Undo(TSigFileUndoAction pUndoAction, const std::string& pUndoString)
{
    using A = TSigFileUndoAction;
    {
        // The guard covers only the switch; AfterUndo runs after it is released.
        TSigDepthGuard guard(this, true, false);
        switch (pUndoAction) {
        case A::undoValue:
            TSigBaseProperty::Undo(pUndoAction, pUndoString);
            break;
        // Undoing an add, insert or undelete deletes the item at the recorded index; Redo restores
        // it there.
        case A::undoAdd:
        case A::undoInsert2:
        case A::undoUndelete2:
            Delete(StrToInt(pUndoString), pUndoAction);
            break;
        case A::undoDelete2:
            UnDelete(StrToInt(pUndoString), pUndoAction);
            break;
        case A::undoChangeActiveChild:
            SetActiveChild(StrToInt(pUndoString));
            break;
        case A::undoMove:
            Children().UnMove(pUndoString);
            break;
        case A::undoSwap2:
            Children().Swap(pUndoString);
            break;
        default:
            break;
        }
    }
    AfterUndo(this, pUndoAction, pUndoString);
}

void tSigObjectArray::Redo(TSigFileUndoAction pUndoAction, const std::string& pUndoString)
{
    using A = TSigFileUndoAction;
    switch (pUndoAction) {
    case A::undoValue:
        TSigBaseProperty::Redo(pUndoAction, pUndoString);
        break;
    case A::undoAdd:
    case A::undoInsert2:
    case A::undoUndelete2: {
        const int index = StrToInt(pUndoString);
        if (index < 0)
            throw ESigError(Translate("Internal error on Redo action"));
        UnDelete(index, pUndoAction);
        break;
    }
    case A::undoDelete2:
        Delete(StrToInt(pUndoString), pUndoAction);
        break;
    case A::undoChangeActiveChild:
        SetActiveChild(StrToInt(pUndoString));
        break;
    case A::undoMove:
        Children().UnMove(pUndoString);
        break;
    case A::undoSwap2:
        Children().Swap(pUndoString);
        break;
    default:
        break;
    }
}

void TSigObjectArrayHidden::ApplyActiveChild(int Value)
{
    tSigObjectArray::ApplyActiveChild(Value);
    // Only an owning object list follows the active child; any other owner is left alone.
    if (auto* list = dynamic_cast<TSigObjectList*>(Owner()))
        list->FollowActiveChild(Value);
}

} // namespace krn
