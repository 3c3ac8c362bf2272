/*
 * Declares an array property of text items, with string get and set of one item by index and an
 * override of CreateChild, which takes a child's texts, comment and error position.
 */
#pragma once

#include "framework/sigarrayproperty.h"

namespace krn {

// An array of text items.
class TSigStringArray : public TSigArrayProperty {
public:
    using TSigArrayProperty::TSigArrayProperty;

    std::string GetStringItem(int i) const;
    void SetStringItem(int i, const std::string& Value);

    TSigBaseProperty* CreateChild(const std::string& pPropertyText, const std::string& pIndexText,
                                  const std::string& pValue, const std::string& pComment, tErrorList* pErrors,
                                  int pErrorLine, int pErrorPos) override;
};

} // namespace krn
