#pragma once

#include "framework/sigcompoundproperty.h"
#include "framework/sigpropertyclass.h"

namespace krn {

// An array whose item class is given at run time. Items are created on demand (a "Max" line, a
// size change or an "Item" line read from a file).
class tSigObjectArray : public TSigCompoundProperty {
public:
    static constexpr const char* kClassType = "ObjectArray";

    tSigObjectArray(const std::string& pPropertyName, const TSigPropertyClass* pArrayClass,
                    TSigCompoundProperty* pOwner);
    tSigObjectArray(const std::string& pPropertyName, const std::string& pIndex, const TSigPropertyClass* pArrayClass,
                    TSigCompoundProperty* pOwner);

    const TSigPropertyClass* ArrayClass() const { return fArrayClass; }
    TSigBaseProperty* GetItem(int i) const { return Children().Items(i); }
    int IndexOf(const TSigBaseProperty* pObject) const;
    // Appends an item of the item class numbered Count.
    virtual TSigBaseProperty* AppendItem();
    virtual TSigBaseProperty* InsertItem(int AtLoc);
    void Reindex();
    // Appends a property of the item class built without owner (NewRoot); "Invalid Child type" for
    // any other. Returns the new item.
    TSigBaseProperty* Add(std::unique_ptr<TSigBaseProperty> NewVal);
    void SetOnAddChild(std::function<void(TSigBaseProperty*)> f) { fOnAddChild = std::move(f); }
    void SetOnCountChange(TSigOnIntegerChange f) { fOnCountChange = std::move(f); }
    bool ClearRemovesChildren() const { return fClearRemovesChildren; }
    void SetClearRemovesChildren(bool Value) { fClearRemovesChildren = Value; }

    int ActiveChild() const override;
    bool ActiveChildObjectIs(const TSigBaseProperty* pObject) const override;
    void SetMax(int Value) override;
    void Delete(int pIndex, TSigFileUndoAction pUndoAction) override;
    void UnDelete(int pIndex, TSigFileUndoAction pUndoAction) override;
    bool ChildMustExist() const override { return false; }
    TSigBaseProperty* CreateChild(const std::string& pPropertyText, const std::string& pIndexText,
                                  const std::string& pValue, const std::string& pComment, tErrorList* pErrors,
                                  int pErrorLine, int pErrorPos) override;

    std::string ClassType() const override { return kClassType; }
    void Clear() override;
    void Save(TSigLines& pSaveFile, bool pShortFormat, int pIndent) override;
    bool Load(const TSigLines& pFile, int& pLine, bool pAllowUndo, bool pIsDirty, tErrorList* pErrors) override;
    void Undo(TSigFileUndoAction pUndoAction, const std::string& pUndoString) override;
    void Redo(TSigFileUndoAction pUndoAction, const std::string& pUndoString) override;

private:
    const TSigPropertyClass* fArrayClass;
    std::function<void(TSigBaseProperty*)> fOnAddChild;
    bool fClearRemovesChildren = false;
    TSigOnIntegerChange fOnCountChange;
};

// The object array inside an object list; its active child follows into the list.
class TSigObjectArrayHidden : public tSigObjectArray {
public:
    using tSigObjectArray::tSigObjectArray;
    void ApplyActiveChild(int Value) override;
};

} // namespace krn
