#pragma once

#include "framework/sigarrayproperty.h"
#include "framework/sigbooleanproperty.h"
#include "framework/sigcompoundproperty.h"
#include "framework/sigtextproperty.h"

namespace krn {

// One named entry of the network: a networked panel or a zonal output, with its fitted state.
class TNetwork : public TSigCompoundProperty {
public:
    TNetwork(const std::string& pPropertyName, const std::string& pIndex, TSigCompoundProperty* pOwner);

    std::string Name() const { return fName->Value(); }
    void SetName(const std::string& Value) { fName->SetValue(Value); }
    bool Fitted() const { return fFitted->ValueAsBool(); }
    void SetFitted(bool Value) { fFitted->SetValueAsBool(Value); }

private:
    TSigTextProperty* fName;
    TSigBooleanProperty* fFitted;
};

// A table of TNetwork items ("Repeater", "Output").
class TNetworkArray : public TSigArrayProperty {
public:
    using TSigArrayProperty::TSigArrayProperty;

    // Item i; "List index out of bounds (i)" when there is none.
    TNetwork* GetNetwork(int i) const;

    TSigBaseProperty* CreateChild(const std::string& pPropertyText, const std::string& pIndexText,
                                  const std::string& pValue, const std::string& pComment, tErrorList* pErrors,
                                  int pErrorLine, int pErrorPos) override;
};

} // namespace krn
