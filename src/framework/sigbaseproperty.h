#pragma once

#include "framework/sigtypes.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace krn {

// The node of every configuration tree. Every value is held as text; typed views convert.
// A change of value flows through one path (SetValue) that records an undo step, marks the
// property and its owners dirty and raises change events up the tree.
//
// Properties are built with NewProperty<T>(…, owner) (children) or NewRoot<T>(…) (roots); both run
// AfterConstruction once the most derived constructor has finished, which gives the kind its
// default value and marks it dirty when it is saved with the file.
class TSigBaseProperty {
public:
    static constexpr const char* kClassType = "";

    TSigBaseProperty(const TSigBaseProperty&) = delete;
    TSigBaseProperty& operator=(const TSigBaseProperty&) = delete;
    virtual ~TSigBaseProperty();

    // Identity.
    const std::string& PropertyName() const { return fPropertyName; }
    // This property as a record, or null for a leaf.
    virtual TSigCompoundProperty* AsCompound() { return nullptr; }
    virtual const TSigCompoundProperty* AsCompound() const { return nullptr; }
    bool Indexed() const { return fIndexed; }
    const std::string& Index() const { return fIndex; }
    void SetIndex(const std::string& pIndex);
    TSigCompoundProperty* Owner() const { return fOwner; }
    TSigFileProperty* OwnerFile();
    TSigBaseProperty* Root();
    const TSigBaseProperty* Root() const;

    // Answers whether a line naming (pName, pIndex) names this property.
    bool IsMe(std::string_view pName, std::string_view pIndex) const;
    // The nearest owner of class T (or derived from it).
    template <class T> T* GetOwnerOfType() const
    {
        for (TSigBaseProperty* p = OwnerAsBase(); p; p = p->OwnerAsBase())
            if (auto* t = dynamic_cast<T*>(p))
                return t;
        return nullptr;
    }

    // The value.
    virtual std::string Value() const { return fValue; }
    virtual void SetValue(const std::string& V);
    const std::string& ValueOnDevice() const { return fValueOnDevice; }
    bool SentToDevice() const { return fValue == fValueOnDevice; }
    std::string TranslateValue(const std::string& Value) const;
    virtual std::string Translate(const std::string& pVal) const;
    // Copies the value of pFrom: through SetValue with AllowUndo, else silently.
    virtual void Assign(const TSigBaseProperty* pFrom, bool AllowUndo);
    // Sets the kind's default value.
    virtual void Clear();

    // State.
    bool IsDirty() const { return fIsDirty; }
    virtual void SetIsDirty(bool Value);
    bool Enabled() const { return fEnabled; }
    virtual void SetEnabled(bool Value);
    virtual bool Visible() const;
    void SetVisible(bool Value) { fVisible = Value; }
    bool SaveWithFile() const { return fSaveWithFile; }
    void SetSaveWithFile(bool Value) { fSaveWithFile = Value; }
    bool Loadable() const { return fLoadable; }
    void SetLoadable(bool Value) { fLoadable = Value; }
    // The line of the document the property's value was last read from (counted from 0), or -1 when it
    // was not read from the document now loaded.
    int LoadLine() const { return fLoadLine; }
    void SetLoadLine(int Value) { fLoadLine = Value; }
    void* Data() const { return fData; }
    void SetData(void* Value) { fData = Value; }

    // Modes held at the root.
    virtual TSigLoadAction LoadingFromDevice() const;
    void SetLoadingFromDevice(TSigLoadAction Value) { Root()->fLoadingFromDevice = Value; }
    bool LoadingFromFile() const { return Root()->fLoadingFromFile; }
    void SetLoadingFromFile(bool Value) { Root()->fLoadingFromFile = Value; }
    bool AmUndoing() const { return Root()->fUndoing > 0; }
    bool AmRedoing() const { return Root()->fRedoing > 0; }
    bool Undoing() const { return AmUndoing(); }
    void SetAmUndoing(bool Value);
    void SetAmRedoing(bool Value);
    // True while this node or any owner is still being constructed.
    bool IsCreating() const;

    // Comparison with the device.
    TValueOnDeviceChecked ValueOnDeviceChecked() const { return fValueOnDeviceChecked; }
    void SetValueOnDeviceChecked(TValueOnDeviceChecked Value) { fValueOnDeviceChecked = Value; }
    virtual bool MatchesDataOnDevice() const;
    void StartLoadingFromDevice();
    void EndLoadingFromDevice();

    // Events.
    void SetOnChange(TSigOnChange f) { fSigOnChange = std::move(f); }
    void SetOnDirtyChange(TSigOnDirtyChange f) { fOnDirtyChange = std::move(f); }
    void SetOnUndoableAction(TSigOnUndoableAction f) { fOnUndoableAction = std::move(f); }
    void SetOnRedoableAction(TSigOnUndoableAction f) { fOnRedoableAction = std::move(f); }
    void SetOnPrepareUndoableAction(TSigOnUndoableAction f) { fOnPrepareUndoableAction = std::move(f); }
    void SetOnCompleteUndoableAction(TSigOnUndoableAction f) { fOnCompleteUndoableAction = std::move(f); }
    void SetOnTranslateValue(TTranslateValue f) { fOnTranslateValue = std::move(f); }
    void SetOnGetVisible(TOnGetBoolean f) { fOnGetVisible = std::move(f); }
    void SetOnLoadLine(TOnSigLoadLine f) { fOnLoadLine = std::move(f); }
    void SetOnNotify(TSigOnChange f) { fOnNotify = std::move(f); }

    // Raises the change upwards: OnChange on this node, then on every owner to the root.
    virtual void Changed(TSigBaseProperty* pChangedObject, bool undoing, bool redoing);

    // Undo records travel up the tree to the nearest node with a handler.
    virtual void ExecutePrepareUndoableAction(TSigBaseProperty* pChangedObject, TSigFileUndoAction pUndoAction,
                                              const std::string& pUndoString);
    virtual void ExecuteUndoableAction(TSigBaseProperty* pChangedObject, TSigFileUndoAction pUndoAction,
                                       const std::string& pUndoString);
    virtual void ExecuteCompleteUndoableAction(TSigBaseProperty* pChangedObject, TSigFileUndoAction pUndoAction,
                                               const std::string& pUndoString);
    virtual void ExecuteRedoableAction(TSigBaseProperty* pChangedObject, TSigFileUndoAction pUndoAction,
                                       const std::string& pUndoString);

    // Replays an undo or redo record on this property.
    virtual void Undo(TSigFileUndoAction pUndoAction, const std::string& pUndoString);
    virtual void Redo(TSigFileUndoAction pUndoAction, const std::string& pUndoString);
    virtual void AfterUndo(TSigBaseProperty* pChangedObject, TSigFileUndoAction pUndoAction,
                           const std::string& pUndoString);
    virtual void AfterRedo(TSigBaseProperty* pChangedObject, TSigFileUndoAction pUndoAction,
                           const std::string& pUndoString);
    virtual void OnCompleteUndo();
    virtual void OnCompleteRedo();
    // Hooks run when the outermost undo or redo finishes.
    virtual void UndoingEnded() {}
    virtual void RedoingEnded() {}

    // The text format.
    virtual std::string ClassType() const { return kClassType; }
    virtual std::string TerminationString() const { return "End " + ClassType(); }
    // Writes this property's lines at pIndent blanks; clears the dirty flag (MarkWritten).
    virtual void Save(TSigLines& pSaveFile, bool pShortFormat, int pIndent);
    // Reads the body that belongs to this property, from pLine on (the line naming the property has
    // been read already). pErrors may be null.
    virtual bool Load(const TSigLines& pFile, int& pLine, bool pAllowUndo, bool pIsDirty, tErrorList* pErrors);
    // Skips the body of this property.
    virtual void AbortLoad(const TSigLines& pFile, int& pLine, tErrorList* pErrors);

    // Adds "Name(Index) = Value // Class" for a dirty property.
    virtual void ListIfDirty(std::vector<std::string>& pStrings, int pIndent) const;
    virtual std::string PrintStructureString() const { return fPropertyName; }
    // The name of the property's class, as "TSigTextProperty".
    std::string ClassName() const;

    // Load progress: OnLoadLine of the nearest node that has it.
    void DoLoadLine(int pLine, int pLineCount);

    // Active child of the owner.
    bool IamActiveChild() const;
    virtual void MakeMeActive(TSigBaseProperty* pCaller);

    // Builds a property and runs AfterConstruction. The owner (taken from the new property) takes
    // ownership; the result is a non-owning pointer.
    template <class T, class... Args> friend T* NewProperty(Args&&... args);
    template <class T, class... Args> friend std::unique_ptr<T> NewRoot(Args&&... args);

protected:
    TSigBaseProperty(const std::string& pPropertyName, TSigCompoundProperty* pOwner);
    TSigBaseProperty(const std::string& pPropertyName, const std::string& pIndex, TSigCompoundProperty* pOwner);

    // Default value, dirty when saved with the file, then construction is over.
    virtual void AfterConstruction();
    // OnNotify of the nearest node that has it.
    void Notify(TSigBaseProperty* pChangedObject);
    // Writes the value without record, dirty flag or event.
    void SetValueSilently(const std::string& V) { fValue = V; }
    // The owner as a base-class pointer (the owner class is incomplete here).
    TSigBaseProperty* OwnerAsBase() const;
    bool Creating() const { return fCreating; }
    // A document takes the name its file header gives.
    void RenameTo(const std::string& pPropertyName) { fPropertyName = pPropertyName; }
    void SetOwnerFileDevLoading(int delta);
    // The end of Save: the property is clean, except while a copy is written (TSigCopyWriting).
    void MarkWritten();

private:
    friend class TSigCopyWriting;
    static thread_local int tCopyWriting;

    static void Adopt(std::unique_ptr<TSigBaseProperty> pProperty);
    // An object array takes in a property that was built without owner.
    friend class tSigObjectArray;

    std::string fPropertyName;
    bool fIndexed = false;
    std::string fIndex;
    bool fIsDirty = false;
    std::string fValue;
    std::string fValueOnDevice;
    void* fData = nullptr;
    TSigOnChange fSigOnChange;
    TSigOnDirtyChange fOnDirtyChange;
    TSigOnUndoableAction fOnUndoableAction;
    TSigOnUndoableAction fOnRedoableAction;
    TTranslateValue fOnTranslateValue;
    TSigOnUndoableAction fOnPrepareUndoableAction;
    TSigOnUndoableAction fOnCompleteUndoableAction;
    bool fEnabled = true;
    TSigLoadAction fLoadingFromDevice = TSigLoadAction::laNone;
    TValueOnDeviceChecked fValueOnDeviceChecked = TValueOnDeviceChecked::vod_SameAsEnabled;
    bool fSaveWithFile = true;
    bool fLoadingFromFile = false;
    bool fVisible = false;
    TOnGetBoolean fOnGetVisible;
    TOnSigLoadLine fOnLoadLine;
    int fUndoing = 0;
    int fRedoing = 0;
    TSigOnChange fOnNotify;
    bool fLoadable = true;
    int fLoadLine = -1;
    TSigCompoundProperty* fOwner = nullptr;
    bool fCreating = true;
};

// Raises the root's undo and/or redo depth for its lifetime, also when the body fails.
class TSigDepthGuard {
public:
    TSigDepthGuard(TSigBaseProperty* p, bool undoing, bool redoing);
    ~TSigDepthGuard();
    TSigDepthGuard(const TSigDepthGuard&) = delete;
    TSigDepthGuard& operator=(const TSigDepthGuard&) = delete;

private:
    TSigBaseProperty* fP;
    bool fUndoing;
    bool fRedoing;
};

// Builds a child property: NewProperty<TSigTextProperty>("Name", owner). The owner's child list
// takes ownership; the returned pointer stays valid while the owner lives.
template <class T, class... Args> T* NewProperty(Args&&... args)
{
    auto p = std::unique_ptr<T>(new T(std::forward<Args>(args)...));
    T* raw = p.get();
    TSigBaseProperty::Adopt(std::move(p));
    static_cast<TSigBaseProperty*>(raw)->AfterConstruction();
    return raw;
}

// Builds a root property (a document) owned by the caller.
// While one exists, writing a tree leaves every dirty mark as it is: a copy of a document (the recovery
// copy, the copy a comparison loads into) is not a save of it.
class TSigCopyWriting {
public:
    TSigCopyWriting() { ++TSigBaseProperty::tCopyWriting; }
    ~TSigCopyWriting() { --TSigBaseProperty::tCopyWriting; }
    TSigCopyWriting(const TSigCopyWriting&) = delete;
    TSigCopyWriting& operator=(const TSigCopyWriting&) = delete;
};

template <class T, class... Args> std::unique_ptr<T> NewRoot(Args&&... args)
{
    auto p = std::unique_ptr<T>(new T(std::forward<Args>(args)...));
    static_cast<TSigBaseProperty*>(p.get())->AfterConstruction();
    return p;
}

} // namespace krn
