#pragma once

#include "framework/sigobjectarray.h"

namespace krn {

// A list of objects of one item class, held in a hidden object array that is its only child.
class TSigObjectList : public TSigCompoundProperty {
public:
    static constexpr const char* kClassType = "ObjectList";

    // With an item class: the hidden array is created (and, without index, clears by removing its
    // items). Without one (a generic block read from a file): no hidden array.
    TSigObjectList(const std::string& pPropertyName, const TSigPropertyClass* pArrayClass,
                   TSigCompoundProperty* pOwner);
    TSigObjectList(const std::string& pPropertyName, const std::string& pIndex, const TSigPropertyClass* pArrayClass,
                   TSigCompoundProperty* pOwner);
    TSigObjectList(const std::string& pPropertyName, TSigCompoundProperty* pOwner);
    TSigObjectList(const std::string& pPropertyName, const std::string& pIndex, TSigCompoundProperty* pOwner);

    TSigObjectArrayHidden* ChildArray() const { return fChildArray; }
    const TSigPropertyClass* ArrayClass() const { return fChildArray ? fChildArray->ArrayClass() : nullptr; }
    int ItemCount() const { return fChildArray ? fChildArray->Count() : 0; }
    TSigBaseProperty* GetItem(int i) const { return fChildArray ? fChildArray->GetItem(i) : nullptr; }
    TSigBaseProperty* GetEntry(int i) const override { return GetItem(i); }
    TSigBaseProperty* AddNewChild();
    TSigBaseProperty* InsertNewChild(int AtLoc);
    using TSigCompoundProperty::Delete;
    void Delete(int pIndex);
    void MoveChild(int pFrom, int pTo);
    void SwapChild(int pFrom, int pTo);

    int Max() const override { return fChildArray ? fChildArray->Max() : -1; }
    void SetMax(int Value) override;
    void SetSaveMax(bool Value) override;
    // Follows the hidden array's active child, limited to Max.
    void FollowActiveChild(int Value);

    std::string ClassType() const override { return kClassType; }
    void Clear() override;
    bool Load(const TSigLines& pFile, int& pLine, bool pAllowUndo, bool pIsDirty, tErrorList* pErrors) override;

private:
    void CreateHiddenArray(const TSigPropertyClass* pArrayClass, bool pClearRemovesChildren);

    TSigObjectArrayHidden* fChildArray = nullptr;
};

} // namespace krn
