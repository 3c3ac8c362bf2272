/*
 * Owns a compound property's children in order and performs every structural change on them. Each
 * change is written as an undo record through the owner, and Undo and Redo replay those records.
 * Deleted or cleared children move to a parked stack instead of being freed, so UnDelete and
 * UnClear restore the same objects; ClearUndoList frees them. Load reads a block's lines up to the
 * owner's terminator, matching each line to an existing child or creating one. A new child comes
 * from the owner, or else from a generic class named by the line's first word. Move and swap
 * records carry their two positions as the text "from,to".
 */
#include "framework/sigpropertylist.h"

#include "framework/errorlist.h"
#include "framework/memoproperty.h"
#include "framework/sigarrayproperty.h"
#include "framework/sigcompoundproperty.h"
#include "framework/sigerror.h"
#include "framework/sigfileproperty.h"
#include "framework/sigobjectarray.h"
#include "framework/sigobjectlist.h"
#include "framework/sigsimpleproperty.h"
#include "framework/sigstrings.h"
#include "framework/sigtextformat.h"

#include <algorithm>

namespace krn {

TSigPropertyList::~TSigPropertyList() = default;

TSigBaseProperty* TSigPropertyList::Items(int i) const
{
    // An index out of range gives nullptr rather than failing.
    if (i < 0 || i >= Count())
        return nullptr;
    return fItems[static_cast<std::size_t>(i)].get();
}

int TSigPropertyList::IndexOf(const TSigBaseProperty* p) const
{
    // Linear search by identity; -1 when p is not a child.
    for (int i = 0; i < Count(); ++i)
        if (fItems[static_cast<std::size_t>(i)].get() == p)
            return i;
    return -1;
}

void TSigPropertyList::Record(TSigFileUndoAction pUndoAction, const std::string& pText)
{
    // A list without an owner records nothing. While the owner is undoing, the change is recorded
    // as redoable, so undoing an add produces the record that redo replays.
    if (!fOwner)
        return;
    if (fOwner->AmUndoing())
        fOwner->ExecuteRedoableAction(fOwner, pUndoAction, pText);
    else
        fOwner->ExecuteUndoableAction(fOwner, pUndoAction, pText);
}

std::pair<int, int> TSigPropertyList::ParsePair(const std::string& pPair)
{
    // Text before the first comma is the first position and the rest the second, e.g. "3,7" gives
    // {3,7}; with no comma it throws EConvertError.
    const auto comma = pPair.find(',');
    if (comma == std::string::npos)
        throw EConvertError("'" + pPair + "' is not a pair of positions");
    return {StrToInt(pPair.substr(0, comma)), StrToInt(pPair.substr(comma + 1))};
}

int TSigPropertyList::Add(std::unique_ptr<TSigBaseProperty> Value, TSigFileUndoAction pUndoAction)
{
    fItems.push_back(std::move(Value));
    // The record holds the new child's index, which the undo of undoAdd deletes.
    const int index = Count() - 1;
    Record(pUndoAction, IntToStr(index));
    return index;
}

void TSigPropertyList::Insert(int Index, std::unique_ptr<TSigBaseProperty> AObject, TSigFileUndoAction pUndoAction)
{
    // Positions are clamped, so -2 inserts at the front and anything beyond Count appends; the
    // record holds the clamped index.
    Index = std::clamp(Index, 0, Count());
    fItems.insert(fItems.begin() + Index, std::move(AObject));
    Record(pUndoAction, IntToStr(Index));
}

void TSigPropertyList::UnInsert(int Index, TSigFileUndoAction pUndoAction)
{
    Delete(Index, pUndoAction);
}

void TSigPropertyList::Delete(int Index, TSigFileUndoAction pUndoAction)
{
    // An index out of range does nothing and records nothing.
    if (Index < 0 || Index >= Count())
        return;
    auto child = std::move(fItems[static_cast<std::size_t>(Index)]);
    fItems.erase(fItems.begin() + Index);
    // Without an owner the child is destroyed when it leaves scope; with one it is parked and the
    // deletion recorded.
    if (!fOwner)
        return; // freed
    fDeletedChildren.push_back(std::move(child));
    Record(pUndoAction, IntToStr(Index));
}

void TSigPropertyList::UnDelete(int Index, TSigFileUndoAction pUndoAction)
{
    // Restores the most recently parked child, so undeletes must come in the reverse order of the
    // deletes; with nothing parked nothing happens and nothing is recorded.
    if (fDeletedChildren.empty())
        return;
    auto child = std::move(fDeletedChildren.back());
    fDeletedChildren.pop_back();
    Insert(Index, std::move(child), pUndoAction);
}

void TSigPropertyList::Clear()
{
    // Without an owner, or while the owner loads from a file, the children and the parked ones are
    // freed outright and nothing is recorded.
    if (!fOwner || fOwner->LoadingFromFile()) {
        fItems.clear();
        fDeletedChildren.clear();
        return;
    }
    // The count is recorded before the items move, e.g. 4 children record "4" and UnClear later
    // pops 4.
    Record(TSigFileUndoAction::undoClear, IntToStr(Count()));
    // Parking from the back leaves the first child on top of the stack, so UnClear, popping from
    // the top and appending, rebuilds [a,b,c,d] from that order.
    while (!fItems.empty()) {
        fDeletedChildren.push_back(std::move(fItems.back()));
        fItems.pop_back();
    }
}

void TSigPropertyList::UnClear(int pCount, TSigFileUndoAction)
{
    // Stops early when the parked stack runs out; the record holds the resulting Count.
    for (int i = 0; i < pCount && !fDeletedChildren.empty(); ++i) {
        fItems.push_back(std::move(fDeletedChildren.back()));
        fDeletedChildren.pop_back();
    }
    Record(TSigFileUndoAction::undoUnClear, IntToStr(Count()));
}

std::unique_ptr<TSigBaseProperty> TSigPropertyList::Remove(TSigBaseProperty* AObject)
{
    // Unlike Delete, nothing is parked or recorded; if the owner's active child was this object it
    // is reset to -1.
    const int index = IndexOf(AObject);
    if (index < 0)
        return nullptr;
    auto child = std::move(fItems[static_cast<std::size_t>(index)]);
    fItems.erase(fItems.begin() + index);
    if (fOwner && fOwner->ActiveChildObjectIs(AObject))
        fOwner->ApplyActiveChild(-1);
    return child;
}

void TSigPropertyList::Move(int CurIndex, int NewIndex)
{
    // Equal or out-of-range positions do nothing. Erasing and then inserting at NewIndex leaves
    // the child at that final position, e.g. moving 0 to 2 in [a,b,c] gives [b,c,a].
    if (CurIndex == NewIndex || CurIndex < 0 || CurIndex >= Count() || NewIndex < 0 || NewIndex >= Count())
        return;
    auto child = std::move(fItems[static_cast<std::size_t>(CurIndex)]);
    fItems.erase(fItems.begin() + CurIndex);
    fItems.insert(fItems.begin() + NewIndex, std::move(child));
    // The owner is told after the move, whereas Swap tells it before the exchange.
    if (fOwner)
        fOwner->RaiseMoveChild(CurIndex, NewIndex);
    Record(TSigFileUndoAction::undoMove, IntToStr(CurIndex) + "," + IntToStr(NewIndex));
}

void TSigPropertyList::Move(const std::string& pPair)
{
    const auto [from, to] = ParsePair(pPair);
    Move(from, to);
}

void TSigPropertyList::UnMove(const std::string& pPair)
{
    const auto [from, to] = ParsePair(pPair);
    // The recorded pair is applied reversed, which returns the child; e.g. "0,2" moves index 2
    // back to 0, turning [b,c,a] into [a,b,c].
    Move(to, from);
}

void TSigPropertyList::Swap(int pIndex1, int pIndex2)
{
    if (pIndex1 == pIndex2 || pIndex1 < 0 || pIndex1 >= Count() || pIndex2 < 0 || pIndex2 >= Count())
        return;
    if (fOwner)
        fOwner->RaiseSwapChild(pIndex1, pIndex2);
    // A swap is its own inverse, so Undo and Redo both replay the same pair.
    std::swap(fItems[static_cast<std::size_t>(pIndex1)], fItems[static_cast<std::size_t>(pIndex2)]);
    Record(TSigFileUndoAction::undoSwap2, IntToStr(pIndex1) + "," + IntToStr(pIndex2));
}

void TSigPropertyList::Swap(const std::string& pPair)
{
    const auto [a, b] = ParsePair(pPair);
    Swap(a, b);
}

TSigBaseProperty* TSigPropertyList::FindChild(std::string_view pPropertyText, std::string_view pIndexText,
                                              bool Iterate) const
{
    // A child's own name and index are checked before its descendants, and its descendants before
    // later siblings.
    for (const auto& child : fItems) {
        if (SameText(child->PropertyName(), pPropertyText) && SameText(child->Index(), pIndexText))
            return child.get();
        if (Iterate) {
            if (auto* compound = child->AsCompound())
                if (auto* found = compound->Children().FindChild(pPropertyText, pIndexText, true))
                    return found;
        }
    }
    return nullptr;
}

void TSigPropertyList::ClearUndoList(bool SendMessage)
{
    // Clearing is refused while the owner is undoing.
    if (fOwner && fOwner->AmUndoing())
        throw ESigError("Internal Error - 093");
    fDeletedChildren.clear();
    for (const auto& child : fItems) {
        auto* compound = child->AsCompound();
        if (!compound)
            continue;
        // Any failure below is thrown again, naming the child that was being cleared.
        try {
            compound->ClearUndoList(false);
        } catch (const std::exception&) {
            throw ESigError("Problem with " + child->PropertyName());
        }
    }
    // Nested calls pass false, so only the list first asked sends the notice.
    if (SendMessage && fOwner)
        fOwner->ExecuteUndoableAction(fOwner, TSigFileUndoAction::undoClearUndoList, std::string());
}

void TSigPropertyList::CompleteUndoing()
{
    for (const auto& child : fItems)
        child->UndoingEnded();
}

void TSigPropertyList::CompleteRedoing()
{
    for (const auto& child : fItems)
        child->RedoingEnded();
}

void TSigPropertyList::Undo(TSigFileUndoAction pUndoAction, const std::string& pUndoString)
{
    using A = TSigFileUndoAction;
    // Each record is undone by its inverse. An add or undelete is deleted, an insert is
    // un-inserted, and a delete takes the parked child back. A clear is refilled with the stored
    // count and an unclear is cleared. Other actions are ignored.
    switch (pUndoAction) {
    case A::undoClear:
        UnClear(StrToInt(pUndoString), pUndoAction);
        break;
    case A::undoUnClear:
        Clear();
        break;
    case A::undoAdd:
    case A::undoUndelete2:
        Delete(StrToInt(pUndoString), pUndoAction);
        break;
    case A::undoInsert2:
        UnInsert(StrToInt(pUndoString), pUndoAction);
        break;
    case A::undoDelete2:
        UnDelete(StrToInt(pUndoString), pUndoAction);
        break;
    case A::undoMove:
        UnMove(pUndoString);
        break;
    case A::undoSwap2:
        Swap(pUndoString);
        break;
    default:
        break;
    }
}

void TSigPropertyList::Redo(TSigFileUndoAction pUndoAction, const std::string& pUndoString)
{
    using A = TSigFileUndoAction;
    // The undo of a move recorded the positions reversed, so UnMove here turns that pair back into
    // the original move; add, undelete and insert all reinsert the parked child at the recorded
    // index.
    switch (pUndoAction) {
    case A::undoClear:
        UnClear(StrToInt(pUndoString), pUndoAction);
        break;
    case A::undoUnClear:
        Clear();
        break;
    case A::undoAdd:
    case A::undoUndelete2:
    case A::undoInsert2:
        UnDelete(StrToInt(pUndoString), pUndoAction);
        break;
    case A::undoDelete2:
        Delete(StrToInt(pUndoString), pUndoAction);
        break;
    case A::undoMove:
        UnMove(pUndoString);
        break;
    case A::undoSwap2:
        Swap(pUndoString);
        break;
    default:
        break;
    }
}

bool TSigPropertyList::IsDirty() const
{
    // Dirty when any child is dirty; an empty list is clean.
    return std::any_of(fItems.begin(), fItems.end(), [](const auto& c) { return c->IsDirty(); });
}

void TSigPropertyList::SetIsDirty(bool Value)
{
    // Only clearing the flag reaches the children; setting it does nothing here.
    if (Value)
        return;
    for (const auto& child : fItems)
        child->SetIsDirty(false);
}

void TSigPropertyList::Save(TSigLines& pSaveFile, bool pShortFormat, int pIndent)
{
    for (const auto& child : fItems)
        child->Save(pSaveFile, pShortFormat, pIndent);
}

bool TSigPropertyList::Load(const TSigLines& pFile, int& pLine, bool pAllowUndo, bool pIsDirty, tErrorList* pErrors)
{
    // fOwner is used without a check, so Load needs a list that has an owner.
    const std::string terminator = fOwner->TerminationString();
    const int lineCount = static_cast<int>(pFile.size());
    bool ok = true;
    TSigParsedLine parsed;
    for (;;) {
        // Ending before the terminator reports the error at the line count, clears the children's
        // dirty flags and returns false.
        if (pLine >= lineCount) {
            if (pErrors)
                pErrors->Add(tErrorSeverity::es_Error, lineCount, fOwner->Translate("Unexpected end of file"));
            SetIsDirty(false);
            return false;
        }
        const std::string& raw = pFile[static_cast<std::size_t>(pLine)];
        // Blank lines are skipped; unparsable ones are reported and loading goes on, with false
        // returned at the end.
        if (IsBlankText(raw)) {
            ++pLine;
            continue;
        }
        if (!SigParseLine(raw, parsed)) {
            if (pErrors)
                pErrors->Add(pLine, fOwner->Translate("Syntax error"));
            ++pLine;
            ok = false;
            continue;
        }
        // pLine now points past this line, so the progress callback and the child's load line
        // (pLine - 1) are derived from it.
        ++pLine;
        fOwner->DoLoadLine(pLine, lineCount);
        if (SameText(parsed.Name, terminator))
            return ok;

        TSigBaseProperty* child = nullptr;
        // An existing child that answers IsMe to the name and index is reused, so reading a block
        // again updates the same objects.
        for (const auto& c : fItems) {
            if (c->IsMe(parsed.Name, parsed.Index)) {
                child = c.get();
                break;
            }
        }
        if (!child) {
            child = CreateChild(parsed.Name, parsed.Index, parsed.Value, parsed.Comment, pErrors, pLine, 0);
            // When the owner requires declared children, an unknown line is still built and given
            // its value so AbortLoad can step over its nested block.
            if (fOwner->ChildMustExist()) {
                ok = false;
                if (pErrors) {
                    std::string what = parsed.Name;
                    if (!parsed.Index.empty())
                        what += "( " + parsed.Index + " )";
                    pErrors->Add(pLine, "Unexpected \"" + what + "\"");
                }
                child->SetValue(parsed.Value);
                child->AbortLoad(pFile, pLine, pErrors);
                // The undeclared content is dropped: the child is not kept, so reading the same
                // file into the same record again meets the same problem.
                Remove(child);
                continue;
            }
        }
        child->SetLoadLine(pLine - 1);
        // Only Loadable children take the line's value; every child then reads its own nested
        // lines.
        if (child->Loadable())
            child->SetValue(parsed.Value);
        child->Load(pFile, pLine, pAllowUndo, pIsDirty, pErrors);
    }
}

namespace {

// The name after a generic block's class word, or nothing when the name does not begin with it.
bool SplitGenericName(const std::string& pName, std::string_view pWord, std::string& pRest)
{
    // The name must be the word, a space and more, compared without case; with the word "List",
    // "List  Items " gives "Items", while "List" alone or "Lists x" give false.
    if (pName.size() <= pWord.size() || !StartsText(pWord, pName) || pName[pWord.size()] != ' ')
        return false;
    pRest = Trim(std::string_view(pName).substr(pWord.size() + 1));
    return true;
}

template <class T, class... Extra>
TSigBaseProperty* NewGeneric(const std::string& pName, const std::string& pIndex, TSigCompoundProperty* pOwner,
                             Extra... extra)
{
    // Without an index the (name, extra..., owner) constructor is used, otherwise (name, index,
    // extra..., owner).
    if (pIndex.empty())
        return NewProperty<T>(pName, extra..., pOwner);
    return NewProperty<T>(pName, pIndex, extra..., pOwner);
}

} // namespace

TSigBaseProperty* TSigPropertyList::CreateChild(const std::string& pPropertyText, const std::string& pIndexText,
                                                const std::string& pValue, const std::string& pComment,
                                                tErrorList* pErrors, int pErrorLine, int pErrorPos)
{
    // The owner's declared children come first; only names it does not create fall through to the
    // generic kinds.
    if (auto* declared =
            fOwner->CreateChild(pPropertyText, pIndexText, pValue, pComment, pErrors, pErrorLine, pErrorPos))
        return declared;
    std::string rest;
    // Class words are tried in this order and the first match wins; the rest of the name becomes
    // the property name, and an object array gets a null item class.
    if (SplitGenericName(pPropertyText, TSigCompoundProperty::kClassType, rest))
        return NewGeneric<TSigCompoundProperty>(rest, pIndexText, fOwner);
    if (SplitGenericName(pPropertyText, TMemoProperty::kClassType, rest))
        return NewGeneric<TMemoProperty>(rest, pIndexText, fOwner);
    if (SplitGenericName(pPropertyText, TSigArrayProperty::kClassType, rest))
        return NewGeneric<TSigArrayProperty>(rest, pIndexText, fOwner);
    if (SplitGenericName(pPropertyText, TSigFileProperty::kClassType, rest))
        return NewGeneric<TSigFileProperty>(rest, pIndexText, fOwner);
    if (SplitGenericName(pPropertyText, TSigObjectList::kClassType, rest))
        return NewGeneric<TSigObjectList>(rest, pIndexText, fOwner);
    if (SplitGenericName(pPropertyText, tSigObjectArray::kClassType, rest))
        return NewGeneric<tSigObjectArray>(rest, pIndexText, fOwner, static_cast<const TSigPropertyClass*>(nullptr));
    // Any other name becomes a simple property under the full name.
    return NewGeneric<TSigSimpleProperty>(pPropertyText, pIndexText, fOwner);
}

void TSigPropertyList::ListIfDirty(std::vector<std::string>& pStrings, int pIndent) const
{
    for (const auto& child : fItems)
        child->ListIfDirty(pStrings, pIndent);
}

} // namespace krn
