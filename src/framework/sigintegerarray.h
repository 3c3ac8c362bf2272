/*
 * Integer-item view of an array property: items are read and written as numbers by position, and
 * children met while reading lines are built through the overridden CreateChild.
 */
#pragma once

#include "framework/sigarrayproperty.h"

namespace krn {

// An array of integer items.
class TSigIntegerArray : public TSigArrayProperty {
public:
    using TSigArrayProperty::TSigArrayProperty;

    int GetIntegerItem(int i) const;
    virtual void SetIntegerItem(int i, int Value);

    TSigBaseProperty* CreateChild(const std::string& pPropertyText, const std::string& pIndexText,
                                  const std::string& pValue, const std::string& pComment, tErrorList* pErrors,
                                  int pErrorLine, int pErrorPos) override;
};

} // namespace krn
