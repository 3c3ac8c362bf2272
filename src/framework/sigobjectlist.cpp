/*
 * Keeps a list of same-class objects by handing every item operation to a hidden object array
 * created as the list's child, and returns empty results when no array exists. The constructors
 * given an item class build that array. The others leave it null and only turn on saving of Max,
 * so such a list is a generic block whose contents Load skips. SetMax and FollowActiveChild keep
 * the active position within Max and notify listeners. Load reads the leading Max and array-header
 * lines, then hands the rest of the block to LoadBlock.
 */
#include "framework/sigobjectlist.h"

#include "framework/errorlist.h"
#include "framework/sigerror.h"
#include "framework/sigstrings.h"
#include "framework/sigtextformat.h"

namespace krn {

TSigObjectList::TSigObjectList(const std::string& pPropertyName, const TSigPropertyClass* pArrayClass,
                               TSigCompoundProperty* pOwner)
    : TSigCompoundProperty(pPropertyName, pOwner)
{
    // Without an index, the array is created with clear-removes-children turned on.
    CreateHiddenArray(pArrayClass, true);
}

TSigObjectList::TSigObjectList(const std::string& pPropertyName, const std::string& pIndex,
                               const TSigPropertyClass* pArrayClass, TSigCompoundProperty* pOwner)
    : TSigCompoundProperty(pPropertyName, pIndex, pOwner)
{
    // An indexed list creates its array with clear-removes-children turned off.
    CreateHiddenArray(pArrayClass, false);
}

TSigObjectList::TSigObjectList(const std::string& pPropertyName, TSigCompoundProperty* pOwner)
    : TSigCompoundProperty(pPropertyName, pOwner)
{
    // No item class: fChildArray stays null, so SetSaveMax reaches only the base and Load skips
    // the block.
    SetSaveMax(true);
}

TSigObjectList::TSigObjectList(const std::string& pPropertyName, const std::string& pIndex,
                               TSigCompoundProperty* pOwner)
    : TSigCompoundProperty(pPropertyName, pIndex, pOwner)
{
    SetSaveMax(true);
}

void TSigObjectList::CreateHiddenArray(const TSigPropertyClass* pArrayClass, bool pClearRemovesChildren)
{
    // The array takes the list's own name and this list as owner.
    fChildArray = NewProperty<TSigObjectArrayHidden>(PropertyName(), pArrayClass, this);
    fChildArray->SetClearRemovesChildren(pClearRemovesChildren);
}

TSigBaseProperty* TSigObjectList::AddNewChild()
{
    // Each item operation forwards to the hidden array; without one it returns nullptr or does
    // nothing.
    return fChildArray ? fChildArray->AppendItem() : nullptr;
}

TSigBaseProperty* TSigObjectList::InsertNewChild(int AtLoc)
{
    return fChildArray ? fChildArray->InsertItem(AtLoc) : nullptr;
}

void TSigObjectList::Delete(int pIndex)
{
    // The array's deletion is given undoDelete2 as its undo action.
    if (fChildArray)
        fChildArray->Delete(pIndex, TSigFileUndoAction::undoDelete2);
}

void TSigObjectList::MoveChild(int pFrom, int pTo)
{
    if (fChildArray)
        fChildArray->Move(pFrom, pTo);
}

void TSigObjectList::SwapChild(int pFrom, int pTo)
{
    if (fChildArray)
        fChildArray->Swap(pFrom, pTo);
}

void TSigObjectList::SetMax(int Value)
{
    // Without an array, Max stays -1 and neither the listener nor the active child changes.
    if (!fChildArray)
        return;
    fChildArray->SetMax(Value);
    if (fOnMaxChange)
        fOnMaxChange(this, Value);
    // Max is read back from the array after the change; an active child beyond it is pulled back
    // to it.
    if (fActiveChild > Max())
        FollowActiveChild(Max());
}

void TSigObjectList::SetSaveMax(bool Value)
{
    TSigCompoundProperty::SetSaveMax(Value);
    if (fChildArray)
        fChildArray->SetSaveMax(Value);
}

void TSigObjectList::FollowActiveChild(int Value)
{
    // Clamped only from above: Value 9 with Max 5 gives 5, while -1 passes through unchanged.
    fActiveChild = Value > Max() ? Max() : Value;
    fPendingActiveChild = fActiveChild;
    if (fOnActiveChildChange)
        fOnActiveChildChange(this, fActiveChild);
}

void TSigObjectList::Clear()
{
    fActiveChild = -1;
    fPendingActiveChild = -1;
    // While the list is still being created the array is left alone; the base Clear runs in both
    // cases.
    if (fChildArray && !IsCreating())
        fChildArray->Clear();
    TSigBaseProperty::Clear();
}

bool TSigObjectList::Load(const TSigLines& pFile, int& pLine, bool pAllowUndo, bool pIsDirty, tErrorList* pErrors)
{
    const int lineCount = static_cast<int>(pFile.size());
    TSigParsedLine parsed;
    // With no array to load into, the block is consumed line by line, counting nested list headers
    // so that only the matching terminator ends it; this path returns false even then.
    if (!fChildArray) {
        // A list of unknown items: skip the whole block, nested lists included.
        const std::string nested = std::string(kClassType) + " ";
        int level = 0;
        while (pLine < lineCount) {
            // A line that does not parse is stepped over without an error.
            const bool accepted = SigParseLine(pFile[static_cast<std::size_t>(pLine)], parsed);
            ++pLine;
            if (!accepted)
                continue;
            if (SameText(parsed.Name, TerminationString())) {
                if (level == 0)
                    return false;
                --level;
            } else if (StartsText(nested, parsed.Name)) {
                ++level;
            }
        }
        // Running out of lines before the terminator is reported at the line count.
        if (pErrors)
            pErrors->Add(tErrorSeverity::es_Error, lineCount, Translate("Unexpected end of file"));
        return false;
    }
    const std::string arrayHeader = std::string(tSigObjectArray::kClassType);
    // Only leading Max and array-header lines are handled here; the first other line, or one that
    // does not parse, ends the loop and LoadBlock reads from there.
    while (pLine < lineCount) {
        if (!SigParseLine(pFile[static_cast<std::size_t>(pLine)], parsed))
            break;
        if (SameText(parsed.Name, "Max")) {
            // A Max line is consumed even when SaveMax is off, and its value is then ignored.
            if (SaveMax())
                SetMax(StrToInt(parsed.Value));
            ++pLine;
        } else if (StartsText(arrayHeader, parsed.Name)) {
            ++pLine;
            // The array reads its own block after its header, advancing pLine.
            fChildArray->Load(pFile, pLine, pAllowUndo, pIsDirty, pErrors);
        } else {
            break;
        }
    }
    return LoadBlock(pFile, pLine, pAllowUndo, pIsDirty, pErrors);
}

} // namespace krn
