#pragma once

#include "framework/sigtypes.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace krn {

// The ordered, owning child list of a compound property. A deleted child is not freed but parked,
// so that the deletion can be undone with the same object; ClearUndoList frees the parked children.
// Every structural change emits an undo record through the owner (a redo record while undoing).
class TSigPropertyList {
public:
    explicit TSigPropertyList(TSigCompoundProperty* pOwner) : fOwner(pOwner) {}
    TSigPropertyList(const TSigPropertyList&) = delete;
    TSigPropertyList& operator=(const TSigPropertyList&) = delete;
    ~TSigPropertyList();

    int Count() const { return static_cast<int>(fItems.size()); }
    TSigBaseProperty* Items(int i) const;
    TSigBaseProperty* operator[](int i) const { return Items(i); }
    int IndexOf(const TSigBaseProperty* p) const;
    int ParkedCount() const { return static_cast<int>(fDeletedChildren.size()); }
    TSigCompoundProperty* Owner() const { return fOwner; }

    // Structural changes.
    int Add(std::unique_ptr<TSigBaseProperty> Value, TSigFileUndoAction pUndoAction);
    void Insert(int Index, std::unique_ptr<TSigBaseProperty> AObject, TSigFileUndoAction pUndoAction);
    void UnInsert(int Index, TSigFileUndoAction pUndoAction);
    void Delete(int Index, TSigFileUndoAction pUndoAction);
    void UnDelete(int Index, TSigFileUndoAction pUndoAction);
    void Clear();
    void UnClear(int pCount, TSigFileUndoAction pUndoAction);
    // Takes a child out of the list without record; the caller receives it.
    std::unique_ptr<TSigBaseProperty> Remove(TSigBaseProperty* AObject);
    void Move(int CurIndex, int NewIndex);
    void Move(const std::string& pPair);
    void UnMove(const std::string& pPair);
    void Swap(int pIndex1, int pIndex2);
    void Swap(const std::string& pPair);

    // The first child whose name and index equal the given ones, ignoring case; with Iterate the
    // compound children are searched depth-first as well.
    TSigBaseProperty* FindChild(std::string_view pPropertyText, std::string_view pIndexText, bool Iterate) const;

    // Frees the parked children here and in every compound descendant.
    void ClearUndoList(bool SendMessage);
    void ClearRedoList() {}
    void CompleteUndoing();
    void CompleteRedoing();

    // Replays the structural records of this list.
    void Undo(TSigFileUndoAction pUndoAction, const std::string& pUndoString);
    void Redo(TSigFileUndoAction pUndoAction, const std::string& pUndoString);

    bool IsDirty() const;
    void SetIsDirty(bool Value);

    // The text format: the children's lines, and the reader of a block's children up to the
    // owner's terminator.
    void Save(TSigLines& pSaveFile, bool pShortFormat, int pIndent);
    bool Load(const TSigLines& pFile, int& pLine, bool pAllowUndo, bool pIsDirty, tErrorList* pErrors);
    // A declared child from the owner, or else a generic child of the kind the name's first word
    // gives.
    TSigBaseProperty* CreateChild(const std::string& pPropertyText, const std::string& pIndexText,
                                  const std::string& pValue, const std::string& pComment, tErrorList* pErrors,
                                  int pErrorLine, int pErrorPos);
    void ListIfDirty(std::vector<std::string>& pStrings, int pIndent) const;

private:
    void Record(TSigFileUndoAction pUndoAction, const std::string& pText);
    static std::pair<int, int> ParsePair(const std::string& pPair);

    TSigCompoundProperty* fOwner;
    std::vector<std::unique_ptr<TSigBaseProperty>> fItems;
    std::vector<std::unique_ptr<TSigBaseProperty>> fDeletedChildren;
};

} // namespace krn
