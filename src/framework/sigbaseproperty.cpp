/*
 * Implements the node shared by every configuration tree. Each value is text, and every change
 * goes through SetValue, which records undo or redo steps, marks dirty flags and raises change
 * events up the owner chain. Modes such as loading from file or device and the undo and redo
 * depths live on the root, and every node reads them by walking up to it. Undo records travel
 * upward to the nearest handler, and TSigDepthGuard raises the root's depth for the length of a
 * scope so that nested calls see the mode.
 */
#include "framework/sigbaseproperty.h"

#include "framework/sigcompoundproperty.h"
#include "framework/sigerror.h"
#include "framework/sigfileproperty.h"
#include "framework/sigstrings.h"

#include <typeinfo>
#if defined(__GNUG__)
#include <cstdlib>
#include <cxxabi.h>
#endif

namespace krn {

TSigDepthGuard::TSigDepthGuard(TSigBaseProperty* p, bool undoing, bool redoing)
    : fP(p), fUndoing(undoing), fRedoing(redoing)
{
    // Undoing is raised before redoing and the destructor lowers them in reverse, so the two
    // depths nest.
    if (fUndoing)
        fP->SetAmUndoing(true);
    if (fRedoing)
        fP->SetAmRedoing(true);
}

TSigDepthGuard::~TSigDepthGuard()
{
    if (fRedoing)
        fP->SetAmRedoing(false);
    if (fUndoing)
        fP->SetAmUndoing(false);
}

TSigBaseProperty::TSigBaseProperty(const std::string& pPropertyName, TSigCompoundProperty* pOwner)
    : fPropertyName(Trim(pPropertyName)), fOwner(pOwner)
{
}

TSigBaseProperty::TSigBaseProperty(const std::string& pPropertyName, const std::string& pIndex,
                                   TSigCompoundProperty* pOwner)
    : TSigBaseProperty(pPropertyName, pOwner)
{
    // A property built with an index is indexed even when the index is empty; SetIndex instead
    // treats an empty index as none.
    fIndex = pIndex;
    fIndexed = true;
}

TSigBaseProperty::~TSigBaseProperty() = default;

void TSigBaseProperty::Adopt(std::unique_ptr<TSigBaseProperty> pProperty)
{
    TSigCompoundProperty* owner = pProperty->fOwner;
    // Only children are adopted; a root has no owner to hold it and is made with NewRoot instead.
    if (!owner)
        throw ESigError("A child property needs an owner: " + pProperty->PropertyName());
    owner->Children().Add(std::move(pProperty), TSigFileUndoAction::undoAdd);
}

void TSigBaseProperty::AfterConstruction()
{
    // Clear sets the default through SetValue, but fCreating is still true, so no undo step is
    // recorded.
    Clear();
    // Needed on its own because SetValue returns early when the default equals the empty initial
    // value, and then nothing would mark the new property dirty.
    SetIsDirty(fSaveWithFile);
    fCreating = false;
}

TSigBaseProperty* TSigBaseProperty::OwnerAsBase() const
{
    return fOwner;
}

void TSigBaseProperty::SetIndex(const std::string& pIndex)
{
    fIndex = pIndex;
    fIndexed = !pIndex.empty();
}

TSigBaseProperty* TSigBaseProperty::Root()
{
    TSigBaseProperty* p = this;
    while (p->fOwner)
        p = p->fOwner;
    return p;
}

const TSigBaseProperty* TSigBaseProperty::Root() const
{
    const TSigBaseProperty* p = this;
    while (p->fOwner)
        p = p->fOwner;
    return p;
}

TSigFileProperty* TSigBaseProperty::OwnerFile()
{
    // Starts at this node, so a file property finds itself.
    for (TSigBaseProperty* p = this; p; p = p->fOwner)
        if (auto* f = dynamic_cast<TSigFileProperty*>(p))
            return f;
    return nullptr;
}

bool TSigBaseProperty::IsMe(std::string_view pName, std::string_view pIndex) const
{
    // The index must match too: an indexed property needs the same index (ignoring case) and an
    // unindexed one needs an empty index.
    if (fIndexed) {
        if (!SameText(pIndex, fIndex))
            return false;
    } else if (!pIndex.empty()) {
        return false;
    }
    if (SameText(pName, fPropertyName))
        return true;
    // "ClassType Name"
    const std::string classType = ClassType();
    // Also accepts "ClassType Name" with a single blank, e.g. "Group Main" when ClassType() gives
    // "Group" and the name is "Main", all ignoring case.
    return pName.size() == classType.size() + 1 + fPropertyName.size() && StartsText(classType, pName) &&
           pName[classType.size()] == ' ' && SameText(pName.substr(classType.size() + 1), fPropertyName);
}

bool TSigBaseProperty::IsCreating() const
{
    // A child built inside an owner's constructor counts as creating until the owner's
    // AfterConstruction finishes as well.
    for (const TSigBaseProperty* p = this; p; p = p->fOwner)
        if (p->fCreating)
            return true;
    return false;
}

TSigLoadAction TSigBaseProperty::LoadingFromDevice() const
{
    // Only the root's field is consulted; the fields of the other nodes are never read.
    return fOwner ? fOwner->LoadingFromDevice() : fLoadingFromDevice;
}

void TSigBaseProperty::SetValue(const std::string& V)
{
    // While comparing with a device the incoming text goes to the device copy only; fValue, undo
    // and dirty state stay untouched.
    if (LoadingFromDevice() == TSigLoadAction::laComparingFromDevice) {
        if (V != fValueOnDevice) {
            fValueOnDevice = V;
            Changed(this, AmUndoing(), AmRedoing());
        }
        return;
    }
    // An unchanged value raises nothing and records nothing.
    if (V == fValue)
        return;
    const bool undoing = AmUndoing();
    // Steps are recorded only for user edits: not during undo, construction or a file load. A redo
    // does not raise the undo depth, so it is recorded like a fresh edit.
    const bool recorded = !undoing && !IsCreating() && !LoadingFromFile();
    if (undoing) {
        // During an undo the old value becomes a redo step rather than an undo step.
        ExecuteRedoableAction(this, TSigFileUndoAction::undoValue, fValue);
    } else if (recorded) {
        ExecutePrepareUndoableAction(this, TSigFileUndoAction::undoValue, fValue);
        // Both calls receive the old value, which is what a later undo restores.
        ExecuteUndoableAction(this, TSigFileUndoAction::undoValue, fValue);
    }
    fValue = V;
    if (fSaveWithFile)
        SetIsDirty(true);
    Changed(this, undoing, AmRedoing());
    // Completion is sent after the change with the new value, so handlers see both ends of the
    // step.
    if (recorded)
        ExecuteCompleteUndoableAction(this, TSigFileUndoAction::undoValue, fValue);
    // Notify runs last, after every change handler up the tree has already seen the new value.
    Notify(this);
}

std::string TSigBaseProperty::TranslateValue(const std::string& Value) const
{
    return fOnTranslateValue ? fOnTranslateValue(Value) : Value;
}

std::string TSigBaseProperty::Translate(const std::string& pVal) const
{
    const TSigBaseProperty* root = Root();
    // Every node defers to the root, and the root's own version returns the text unchanged unless
    // a subclass overrides it.
    if (root != this)
        return root->Translate(pVal);
    return pVal;
}

void TSigBaseProperty::Assign(const TSigBaseProperty* pFrom, bool AllowUndo)
{
    if (!pFrom)
        return;
    if (AllowUndo)
        SetValue(pFrom->Value());
    else
        fValue = pFrom->Value();
}

void TSigBaseProperty::Clear()
{
    SetValue(std::string());
}

void TSigBaseProperty::SetIsDirty(bool Value)
{
    if (Value == fIsDirty)
        return;
    // A property not saved with the file can never become dirty, although it can still be cleaned.
    if (Value && !fSaveWithFile)
        return;
    fIsDirty = Value;
    // Dirty spreads to every owner; clean does not, because siblings may still be dirty.
    if (Value && fOwner)
        fOwner->SetIsDirty(true);
    if (fOnDirtyChange)
        fOnDirtyChange(this, Value);
}

void TSigBaseProperty::SetEnabled(bool Value)
{
    fEnabled = Value;
}

bool TSigBaseProperty::Visible() const
{
    // The handler, when set, decides alone. Otherwise the node's own flag and every owner's answer
    // must be true, and a root without a handler answers false, so some node on the chain needs a
    // handler for anything to be visible.
    if (fOnGetVisible)
        return fOnGetVisible(this);
    if (fOwner)
        return fVisible && fOwner->Visible();
    return false;
}

void TSigBaseProperty::SetAmUndoing(bool Value)
{
    TSigBaseProperty* root = Root();
    if (Value) {
        // The depth is a counter on the root, so undo scopes can nest; lowering it at zero is
        // ignored.
        ++root->fUndoing;
    } else if (root->fUndoing > 0) {
        // The hook runs while the depth is still 1, so AmUndoing() is still true inside
        // UndoingEnded.
        if (root->fUndoing == 1)
            root->UndoingEnded();
        --root->fUndoing;
    }
}

void TSigBaseProperty::SetAmRedoing(bool Value)
{
    TSigBaseProperty* root = Root();
    if (Value) {
        ++root->fRedoing;
    } else if (root->fRedoing > 0) {
        if (root->fRedoing == 1)
            root->RedoingEnded();
        --root->fRedoing;
    }
}

bool TSigBaseProperty::MatchesDataOnDevice() const
{
    // A property that takes no part in the comparison counts as matching.
    bool takesPart = false;
    switch (fValueOnDeviceChecked) {
    case TValueOnDeviceChecked::vod_SameAsEnabled:
        takesPart = fEnabled;
        break;
    case TValueOnDeviceChecked::vod_FALSE:
        takesPart = false;
        break;
    case TValueOnDeviceChecked::vod_TRUE:
        takesPart = true;
        break;
    }
    return !takesPart || fValue == fValueOnDevice;
}

void TSigBaseProperty::SetOwnerFileDevLoading(int delta)
{
    // Without a file property among the owners the count is not kept anywhere.
    if (TSigFileProperty* f = OwnerFile())
        f->ChangeDevLoadingCount(delta);
}

void TSigBaseProperty::StartLoadingFromDevice()
{
    SetOwnerFileDevLoading(+1);
}

void TSigBaseProperty::EndLoadingFromDevice()
{
    SetOwnerFileDevLoading(-1);
}

void TSigBaseProperty::Changed(TSigBaseProperty* pChangedObject, bool undoing, bool redoing)
{
    // The guard raises the root's depth again for every level of the chain, so handlers see the
    // mode even when this node is reached directly.
    TSigDepthGuard guard(this, undoing, redoing);
    if (fSigOnChange)
        fSigOnChange(pChangedObject);
    if (fOwner)
        fOwner->Changed(pChangedObject, undoing, redoing);
}

void TSigBaseProperty::ExecutePrepareUndoableAction(TSigBaseProperty* pChangedObject, TSigFileUndoAction pUndoAction,
                                                    const std::string& pUndoString)
{
    // Prepare and complete reach the handler at every level up to the root.
    if (fOnPrepareUndoableAction)
        fOnPrepareUndoableAction(pChangedObject, pUndoAction, pUndoString);
    if (fOwner)
        fOwner->ExecutePrepareUndoableAction(pChangedObject, pUndoAction, pUndoString);
}

void TSigBaseProperty::ExecuteUndoableAction(TSigBaseProperty* pChangedObject, TSigFileUndoAction pUndoAction,
                                             const std::string& pUndoString)
{
    // Nothing is recorded while a file is loading, and the handler search stops at the first node
    // that has one.
    if (LoadingFromFile())
        return;
    if (fOnUndoableAction)
        fOnUndoableAction(pChangedObject, pUndoAction, pUndoString);
    else if (fOwner)
        fOwner->ExecuteUndoableAction(pChangedObject, pUndoAction, pUndoString);
}

void TSigBaseProperty::ExecuteCompleteUndoableAction(TSigBaseProperty* pChangedObject, TSigFileUndoAction pUndoAction,
                                                     const std::string& pUndoString)
{
    if (fOnCompleteUndoableAction)
        fOnCompleteUndoableAction(pChangedObject, pUndoAction, pUndoString);
    if (fOwner)
        fOwner->ExecuteCompleteUndoableAction(pChangedObject, pUndoAction, pUndoString);
}

void TSigBaseProperty::ExecuteRedoableAction(TSigBaseProperty* pChangedObject, TSigFileUndoAction pUndoAction,
                                             const std::string& pUndoString)
{
    // Like the undo record, a redo record goes only to the nearest handler.
    if (fOnRedoableAction)
        fOnRedoableAction(pChangedObject, pUndoAction, pUndoString);
    else if (fOwner)
        fOwner->ExecuteRedoableAction(pChangedObject, pUndoAction, pUndoString);
}

void TSigBaseProperty::Undo(TSigFileUndoAction pUndoAction, const std::string& pUndoString)
{
    // A plain property only knows value steps; compound properties handle the others.
    if (pUndoAction != TSigFileUndoAction::undoValue)
        return;
    // With the depth raised, SetValue records the current value as a redo step instead of an undo
    // step.
    TSigDepthGuard guard(this, true, false);
    SetValue(pUndoString);
    AfterUndo(this, pUndoAction, pUndoString);
}

void TSigBaseProperty::Redo(TSigFileUndoAction pUndoAction, const std::string& pUndoString)
{
    if (pUndoAction != TSigFileUndoAction::undoValue)
        return;
    // No guard here, so SetValue records the restored value as a new undo step.
    SetValue(pUndoString);
    AfterRedo(this, pUndoAction, pUndoString);
}

void TSigBaseProperty::AfterUndo(TSigBaseProperty* pChangedObject, TSigFileUndoAction pUndoAction,
                                 const std::string& pUndoString)
{
    if (fOwner)
        fOwner->AfterUndo(pChangedObject, pUndoAction, pUndoString);
}

void TSigBaseProperty::AfterRedo(TSigBaseProperty* pChangedObject, TSigFileUndoAction pUndoAction,
                                 const std::string& pUndoString)
{
    if (fOwner)
        fOwner->AfterRedo(pChangedObject, pUndoAction, pUndoString);
}

void TSigBaseProperty::OnCompleteUndo()
{
    if (fOwner)
        fOwner->OnCompleteUndo();
}

void TSigBaseProperty::OnCompleteRedo()
{
    if (fOwner)
        fOwner->OnCompleteRedo();
}

// Per thread, so a copy written on one thread leaves saves on others unaffected.
thread_local int TSigBaseProperty::tCopyWriting = 0;

void TSigBaseProperty::Save(TSigLines&, bool, int)
{
    MarkWritten();
}

void TSigBaseProperty::MarkWritten()
{
    // A TSigCopyWriting in scope keeps the dirty marks, because writing a copy is not saving the
    // document.
    if (tCopyWriting == 0)
        SetIsDirty(false);
}

bool TSigBaseProperty::Load(const TSigLines& pFile, int& pLine, bool, bool pIsDirty, tErrorList*)
{
    // Reports progress and consumes no lines; pLine is left where it was.
    DoLoadLine(pLine, static_cast<int>(pFile.size()));
    SetIsDirty(pIsDirty);
    return true;
}

void TSigBaseProperty::AbortLoad(const TSigLines&, int&, tErrorList*) {}

void TSigBaseProperty::ListIfDirty(std::vector<std::string>& pStrings, int pIndent) const
{
    if (!fIsDirty)
        return;
    // E.g. indent 2, name "Speed", no index, value "5" gives "  Speed() = 5 // TSigTextProperty".
    pStrings.push_back(std::string(static_cast<std::size_t>(pIndent), ' ') + fPropertyName + "(" + fIndex +
                       ") = " + Value() + " // " + ClassName());
}

std::string TSigBaseProperty::ClassName() const
{
    std::string name = typeid(*this).name();
#if defined(__GNUG__)
    int status = 0;
    // On GCC-style ABIs typeid gives a mangled name; if demangling fails the raw name is kept.
    if (char* demangled = abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status)) {
        name = demangled;
        std::free(demangled);
    }
#endif
    // Drops the "class " or "struct " prefix some compilers put in typeid names.
    for (const char* prefix : {"class ", "struct "})
        if (name.rfind(prefix, 0) == 0)
            name.erase(0, std::string(prefix).size());
    const auto templ = name.find('<');
    // Searches for "::" only before the first '<', so "krn::tList<krn::X>" keeps its template
    // arguments and becomes "tList<krn::X>".
    const auto scope = name.rfind("::", templ);
    if (scope != std::string::npos)
        name.erase(0, scope + 2);
    return name;
}

bool TSigBaseProperty::IamActiveChild() const
{
    return fOwner && fOwner->ActiveChildObjectIs(this);
}

void TSigBaseProperty::MakeMeActive(TSigBaseProperty*)
{
    // Each owner in turn selects its child, so the whole path to this node becomes active.
    if (fOwner)
        fOwner->MakeMeActive(this);
}

void TSigBaseProperty::DoLoadLine(int pLine, int pLineCount)
{
    for (TSigBaseProperty* p = this; p; p = p->fOwner) {
        // Only the nearest node with a handler is called, not every level.
        if (p->fOnLoadLine) {
            p->fOnLoadLine(pLine, pLineCount);
            return;
        }
    }
}

void TSigBaseProperty::Notify(TSigBaseProperty* pChangedObject)
{
    for (TSigBaseProperty* p = this; p; p = p->fOwner) {
        if (p->fOnNotify) {
            p->fOnNotify(pChangedObject);
            return;
        }
    }
}

} // namespace krn
