#pragma once

#include "framework/sigsimpleproperty.h"

namespace krn {

// A leaf whose value is "TRUE" or "FALSE". Only the exact text "TRUE" reads as true.
class TSigBooleanProperty : public TSigSimpleProperty {
public:
    using TSigSimpleProperty::TSigSimpleProperty;

    bool ValueAsBool() const { return Value() == "TRUE"; }
    void SetValueAsBool(bool Value) { SetValue(Value ? "TRUE" : "FALSE"); }
    void Clear() override { SetValueAsBool(false); }
};

} // namespace krn
