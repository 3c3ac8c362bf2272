#pragma once

#include "framework/sigarrayproperty.h"
#include "framework/sigcompoundproperty.h"
#include "framework/sigtextproperty.h"

namespace krn {

// The name of a sounder group or an output set: a text whose value is the name.
class TGroup : public TSigTextProperty {
public:
    using TSigTextProperty::TSigTextProperty;
};

// A table of TGroup items ("Group", "Output Set").
class TGroupArray : public TSigArrayProperty {
public:
    using TSigArrayProperty::TSigArrayProperty;

    // Item i; "List index out of bounds (i)" when there is none.
    TGroup* GetItemGroup(int i) const;

    TSigBaseProperty* CreateChild(const std::string& pPropertyText, const std::string& pIndexText,
                                  const std::string& pValue, const std::string& pComment, tErrorList* pErrors,
                                  int pErrorLine, int pErrorPos) override;
};

// The names of the sounder groups 0 to 16 and of the output sets 0 to 18 (sets 17 and 18 are the panel
// relays); entry 0 of each is "Use in Special C&E".
class TGroupList : public TSigCompoundProperty {
public:
    TGroupList(const std::string& pPropertyName, TSigCompoundProperty* pOwner);

    TGroup* GetGroup(int i) const { return fGroup->GetItemGroup(i); }
    TGroup* GetOutputSet(int i) const { return fOutputSet->GetItemGroup(i); }
    TGroupArray* GroupArray() const { return fGroup; }
    TGroupArray* OutputSetArray() const { return fOutputSet; }

    // Documents of older versions carry no set names: when output set 0 has an empty name, the set
    // names are written as after Clear. The set page runs this on every refresh.
    void EnsureOutputSetNames();

    // "Group 1" to "Group 16", "Set 1" to "Set 18".
    void Clear() override;

private:
    void NameOutputSets();

    TGroupArray* fGroup;
    TGroupArray* fOutputSet;
};

} // namespace krn
