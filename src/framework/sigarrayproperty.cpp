/*
 * Holds a list of children named "Item" whose indexes are kept equal to their positions. fMax is
 * reset to Count()-1 after each add, insert, delete and undelete. Reindex renumbers the items
 * after changes that can move them. Load reads the leading "Max" and "Active Child" lines before
 * handing the block to the compound loader, and ReadMax bounds the size a file may ask for.
 */
#include "framework/sigarrayproperty.h"

#include "framework/sigerror.h"
#include "framework/sigstrings.h"
#include "framework/sigtextformat.h"

namespace krn {

TSigArrayProperty::TSigArrayProperty(const std::string& pPropertyName, TSigCompoundProperty* pOwner)
    : TSigCompoundProperty(pPropertyName, pOwner)
{
    fActiveChild = -1;
    fMax = -1;
    // The active child of an array is not written when saving.
    SetSaveActiveChild(false);
}

TSigArrayProperty::TSigArrayProperty(const std::string& pPropertyName, const std::string& pIndex,
                                     TSigCompoundProperty* pOwner)
    : TSigCompoundProperty(pPropertyName, pIndex, pOwner)
{
    fActiveChild = -1;
    fMax = -1;
    SetSaveActiveChild(false);
}

int TSigArrayProperty::ReadMax(const std::string& pValue)
{
    const int n = StrToInt(pValue);
    // The limit is checked before any item is made: "65535" yields 65536 items, while "65536"
    // throws EConvertError.
    if (n >= kMaxItemsFromFile)
        throw EConvertError("Array size " + pValue + " is too large");
    return n;
}

TSigBaseProperty* TSigArrayProperty::AddNewChild()
{
    // The new item's index is the old count: with three items it is named "3".
    TSigBaseProperty* item = CreateChild("Item", IntToStr(Count()), std::string(), std::string(), nullptr, 0, 0);
    if (!item)
        throw ESigError("Unable to create child");
    fMax = Count() - 1;
    SetActiveChild(Count() - 1);
    if (fOnAddChild)
        fOnAddChild(item);
    return item;
}

TSigBaseProperty* TSigArrayProperty::InsertNewChild(int AtLoc)
{
    // The item is created with AtLoc as its index. Reindex then renumbers every item by list
    // position, which also clears the active child set just before.
    TSigBaseProperty* item = CreateChild("Item", IntToStr(AtLoc), std::string(), std::string(), nullptr, 0, 0);
    if (!item)
        throw ESigError("Unable to create child");
    fMax = Count() - 1;
    SetActiveChild(Count() - 1);
    Reindex();
    if (fOnAddChild)
        fOnAddChild(item);
    return item;
}

void TSigArrayProperty::Reindex()
{
    // After a removal the names close up: deleting item 1 of 0, 1, 2 renames item 2 to 1.
    for (int i = 0; i < Count(); ++i)
        Children().Items(i)->SetIndex(IntToStr(i));
    SetActiveChild(-1);
}

void TSigArrayProperty::SetMax(int Value)
{
    if (Value == fMax)
        return;
    // Deletion runs top down, so lower positions stay valid while each Delete reindexes. With 5
    // items, SetMax(2) deletes 4 then 3, and SetMax(-1) deletes them all.
    for (int i = Count() - 1; i > Value && i >= 0; --i)
        Delete(i, TSigFileUndoAction::undoDelete2);
    // With 2 items, SetMax(4) adds three items, numbered 2, 3 and 4.
    while (Count() <= Value)
        AddNewChild();
    fMax = Value;
    // An active child above the new maximum is pulled down to it.
    if (ActiveChild() > Value)
        SetActiveChild(Value);
    SetIsDirty(true);
}

void TSigArrayProperty::Delete(int pIndex, TSigFileUndoAction pUndoAction)
{
    TSigCompoundProperty::Delete(pIndex, pUndoAction);
    Reindex();
    fMax = Count() - 1;
}

void TSigArrayProperty::UnDelete(int pIndex, TSigFileUndoAction pUndoAction)
{
    TSigCompoundProperty::UnDelete(pIndex, pUndoAction);
    fMax = Count() - 1;
    // The restored item becomes active when its position is in range.
    if (pIndex >= 0 && pIndex < Count())
        SetActiveChild(pIndex);
}

void TSigArrayProperty::Clear()
{
    fActiveChild = -1;
    fPendingActiveChild = -1;
    // While the array is being created, only the active-child fields are reset.
    if (IsCreating())
        return;
    // Clear either removes every item or empties each item while keeping the count, depending on
    // fClearRemovesChildren.
    if (fClearRemovesChildren) {
        SetMax(-1);
        return;
    }
    for (int i = 0; i <= Max() && i < Count(); ++i)
        Children().Items(i)->Clear();
}

void TSigArrayProperty::Save(TSigLines& pSaveFile, bool pShortFormat, int pIndent)
{
    if (!SaveWithFile())
        return;
    pSaveFile.push_back(SigIndent(pIndent) + HeaderLine(pShortFormat));
    SaveOthers(pSaveFile, pIndent);
    // "Max" is written before the children, so Load meets it in the leading lines it scans.
    pSaveFile.push_back(SigIndent(pIndent + 2) + "Max = " + IntToStr(Max()));
    SaveChildren(pSaveFile, pShortFormat, pIndent);
    pSaveFile.push_back(SigIndent(pIndent) + TerminationString());
    MarkWritten();
}

bool TSigArrayProperty::Load(const TSigLines& pFile, int& pLine, bool pAllowUndo, bool pIsDirty, tErrorList* pErrors)
{
    int activeChild = -1;
    TSigParsedLine parsed;
    // The scan uses its own counter, so LoadBlock still starts at pLine.
    for (int line = pLine; line < static_cast<int>(pFile.size()); ++line) {
        if (!SigParseLine(pFile[static_cast<std::size_t>(line)], parsed))
            break;
        // Items are created up front, up to the size read, before the block is loaded.
        if (SameText(parsed.Name, "Max"))
            SetMax(ReadMax(parsed.Value));
        else if (SameText(parsed.Name, "Active Child"))
            activeChild = StrToInt(parsed.Value);
        else
            break;
    }
    const bool ok = LoadBlock(pFile, pLine, pAllowUndo, pIsDirty, pErrors);
    // The active child is applied after the block loads, and is -1 when no "Active Child" line was
    // read.
    SetActiveChild(activeChild);
    return ok;
}

void TSigArrayProperty::Undo(TSigFileUndoAction pUndoAction, const std::string& pUndoString)
{
    TSigCompoundProperty::Undo(pUndoAction, pUndoString);
    // Structural undo steps can move items, so they are renumbered; value and active-child steps
    // move none.
    if (pUndoAction != TSigFileUndoAction::undoValue && pUndoAction != TSigFileUndoAction::undoChangeActiveChild)
        Reindex();
}

void TSigArrayProperty::Redo(TSigFileUndoAction pUndoAction, const std::string& pUndoString)
{
    TSigCompoundProperty::Redo(pUndoAction, pUndoString);
    if (pUndoAction != TSigFileUndoAction::undoValue && pUndoAction != TSigFileUndoAction::undoChangeActiveChild)
        Reindex();
}

} // namespace krn
