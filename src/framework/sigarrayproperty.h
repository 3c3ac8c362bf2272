#pragma once

#include "framework/sigcompoundproperty.h"

namespace krn {

// A table of like items named "Item" and numbered from 0; its size is Max (the highest index,
// -1 when empty). Kinds of array create their items in CreateChild.
class TSigArrayProperty : public TSigCompoundProperty {
public:
    static constexpr const char* kClassType = "Array";

    TSigArrayProperty(const std::string& pPropertyName, TSigCompoundProperty* pOwner);
    TSigArrayProperty(const std::string& pPropertyName, const std::string& pIndex, TSigCompoundProperty* pOwner);

    TSigBaseProperty* GetItem(int i) const { return Children().Items(i); }
    // Appends an item numbered Count; "Unable to create child" when the kind makes none.
    virtual TSigBaseProperty* AddNewChild();
    virtual TSigBaseProperty* InsertNewChild(int AtLoc);
    // Numbers the items 0, 1, … in list order and clears the active child.
    void Reindex();
    void SetOnAddChild(std::function<void(TSigBaseProperty*)> f) { fOnAddChild = std::move(f); }
    bool ClearRemovesChildren() const { return fClearRemovesChildren; }
    void SetClearRemovesChildren(bool Value) { fClearRemovesChildren = Value; }

    // Deletes items above Value (top down) or adds items up to it.
    void SetMax(int Value) override;
    void Delete(int pIndex, TSigFileUndoAction pUndoAction) override;
    void UnDelete(int pIndex, TSigFileUndoAction pUndoAction) override;
    bool ChildMustExist() const override { return false; }

    std::string ClassType() const override { return kClassType; }
    void Clear() override;
    void Save(TSigLines& pSaveFile, bool pShortFormat, int pIndent) override;
    bool Load(const TSigLines& pFile, int& pLine, bool pAllowUndo, bool pIsDirty, tErrorList* pErrors) override;
    void Undo(TSigFileUndoAction pUndoAction, const std::string& pUndoString) override;
    void Redo(TSigFileUndoAction pUndoAction, const std::string& pUndoString) override;

protected:
    // The most items a "Max" line read from a file may ask for; a larger number is refused, so a
    // damaged file cannot exhaust memory.
    static constexpr int kMaxItemsFromFile = 65536;
    // Reads the value of a "Max" line.
    static int ReadMax(const std::string& pValue);

    std::function<void(TSigBaseProperty*)> fOnAddChild;
    bool fClearRemovesChildren = false;
};

} // namespace krn
