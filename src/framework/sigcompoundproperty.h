#pragma once

#include "framework/sigbaseproperty.h"
#include "framework/sigpropertylist.h"

namespace krn {

using TSigOnChildEvent = std::function<void(TSigBaseProperty* pChild)>;
using TSigOnIndexedChildEvent = std::function<void(int pIndex, TSigBaseProperty* pChild)>;
using TSigOnMoveEvent = std::function<void(int pFrom, int pTo)>;

// A record: a node with a fixed set of named children that its class creates in its constructor.
// Keeps an active (selected) child, combines its children's comparison with the device and
// reads and writes itself as an "Object" block.
class TSigCompoundProperty : public TSigBaseProperty {
public:
    static constexpr const char* kClassType = "Object";

    TSigCompoundProperty(const std::string& pPropertyName, TSigCompoundProperty* pOwner);
    TSigCompoundProperty(const std::string& pPropertyName, const std::string& pIndex, TSigCompoundProperty* pOwner);
    ~TSigCompoundProperty() override;

    TSigCompoundProperty* AsCompound() override { return this; }
    const TSigCompoundProperty* AsCompound() const override { return this; }
    TSigPropertyList& Children() { return fChildren; }
    const TSigPropertyList& Children() const { return fChildren; }
    int Count() const { return fChildren.Count(); }
    virtual TSigBaseProperty* GetEntry(int i) const { return fChildren.Items(i); }

    // Active child: the index of the selected child, -1 for none.
    virtual int ActiveChild() const { return fActiveChild; }
    void SetActiveChild(int Value);
    virtual void ApplyActiveChild(int Value);
    bool ChangeActiveChild(TSigBaseProperty* NewVal);
    virtual bool ActiveChildObjectIs(const TSigBaseProperty* pObject) const;
    bool SaveActiveChild() const { return fSaveActiveChild; }
    void SetSaveActiveChild(bool Value) { fSaveActiveChild = Value; }
    TSigBaseProperty* ChangedChild() const { return fChangedChild; }

    // Size (arrays); records keep 0.
    virtual int Max() const { return fMax; }
    virtual void SetMax(int Value) { fMax = Value; }
    bool ChangingMax() const { return fChangingMax; }
    virtual void SetChangingMax(bool Value);
    bool SaveMax() const { return fSaveMax; }
    virtual void SetSaveMax(bool Value) { fSaveMax = Value; }

    // Structure.
    virtual void Delete(int pIndex, TSigFileUndoAction pUndoAction);
    virtual bool CanDelete(int) const { return true; }
    virtual void UnDelete(int pIndex, TSigFileUndoAction pUndoAction);
    virtual int Remove(TSigBaseProperty* pObject, TSigFileUndoAction pUndoAction);
    virtual void Move(int pFrom, int pTo);
    virtual void Swap(int pFrom, int pTo);
    virtual bool ChildMustExist() const { return true; }
    // Frees the parked children of the whole subtree; with SendMessage emits undoClearUndoList.
    virtual void ClearUndoList(bool SendMessage);

    // A declared child for a line read from a file (none in a record).
    virtual TSigBaseProperty* CreateChild(const std::string& pPropertyText, const std::string& pIndexText,
                                          const std::string& pValue, const std::string& pComment, tErrorList* pErrors,
                                          int pErrorLine, int pErrorPos);

    // Events.
    void SetOnActiveChildChange(TSigOnActiveChildChange f) { fOnActiveChildChange = std::move(f); }
    void SetOnRemoveChild(TSigOnChildEvent f) { fOnRemoveChild = std::move(f); }
    void SetOnDelete(TSigOnIndexedChildEvent f) { fOnDelete = std::move(f); }
    void SetOnUnDelete(TSigOnIndexedChildEvent f) { fOnUnDelete = std::move(f); }
    void SetOnMoveChild(TSigOnMoveEvent f) { fOnMoveChild = std::move(f); }
    void SetOnSwapChild(TSigOnMoveEvent f) { fOnSwapChild = std::move(f); }
    void SetOnMaxChange(TSigOnIntegerChange f) { fOnMaxChange = std::move(f); }
    void RaiseMoveChild(int pFrom, int pTo);
    void RaiseSwapChild(int pFrom, int pTo);

    // Overrides of the base.
    std::string ClassType() const override { return kClassType; }
    void Clear() override;
    void SetIsDirty(bool Value) override;
    void SetEnabled(bool Value) override;
    void Assign(const TSigBaseProperty* pFrom, bool AllowUndo) override;
    bool MatchesDataOnDevice() const override;
    void Changed(TSigBaseProperty* pChangedObject, bool undoing, bool redoing) override;
    void Save(TSigLines& pSaveFile, bool pShortFormat, int pIndent) override;
    bool Load(const TSigLines& pFile, int& pLine, bool pAllowUndo, bool pIsDirty, tErrorList* pErrors) override;
    void AbortLoad(const TSigLines& pFile, int& pLine, tErrorList* pErrors) override;
    void ListIfDirty(std::vector<std::string>& pStrings, int pIndent) const override;
    void MakeMeActive(TSigBaseProperty* pCaller) override;
    void UndoingEnded() override;
    void RedoingEnded() override;
    void Undo(TSigFileUndoAction pUndoAction, const std::string& pUndoString) override;
    void Redo(TSigFileUndoAction pUndoAction, const std::string& pUndoString) override;

protected:
    // The header line of a block: class type (long format), name, index, value.
    virtual std::string HeaderLine(bool pShortFormat) const;
    // The lines between the header and the children ("Active Child").
    virtual void SaveOthers(TSigLines& pSaveFile, int pIndent);
    // Writes the children of the block.
    virtual void SaveChildren(TSigLines& pSaveFile, bool pShortFormat, int pIndent);
    // The block reader: leading lines, the node's own line, the children, the active child.
    bool LoadBlock(const TSigLines& pFile, int& pLine, bool pAllowUndo, bool pIsDirty, tErrorList* pErrors);
    // Marks the node read: progress, undo list, dirty flag.
    void FinishOwnLine(const TSigLines& pFile, int pLine, bool pAllowUndo, bool pIsDirty);
    void RaiseMaxChange();
    void ApplyPendingActiveChild();

    int fMax = 0;
    int fActiveChild = -1;
    int fPendingActiveChild = -1;
    TSigOnIntegerChange fOnMaxChange;
    TSigOnActiveChildChange fOnActiveChildChange;

private:
    TSigPropertyList fChildren;
    TSigBaseProperty* fChangedChild = nullptr;
    bool fSaveActiveChild = true;
    TSigOnChildEvent fOnRemoveChild;
    TSigOnIndexedChildEvent fOnDelete;
    TSigOnIndexedChildEvent fOnUnDelete;
    TSigOnMoveEvent fOnMoveChild;
    TSigOnMoveEvent fOnSwapChild;
    bool fSaveMax = true;
    bool fChangingMax = false;
};

} // namespace krn
