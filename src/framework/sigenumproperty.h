#pragma once

#include "framework/sigintegerproperty.h"

#include <cstdint>
#include <string>
#include <vector>

namespace krn {

// An integer property over a range of values of which a mask says which are visible (offered in
// a list). Bit n of the mask stands for value n (n taken modulo 32).
class tSigBaseEnumProperty : public tSigBaseIntegerProperty {
public:
    using tSigBaseIntegerProperty::tSigBaseIntegerProperty;
    using TSigBaseProperty::SetVisible;

    void SetAllVisible(bool Value) { fVisibleMask = Value ? 0xFFFFFFFFu : 0u; }
    bool GetVisible(int Index) const;
    void SetVisible(int Index, bool Value);

    // The value of the Item-th visible value (from 0); "Index out of bounds for " + name when none.
    virtual int MapItemToValue(int Item) const;
    // The position among the visible values of pValue (or of the nearest visible value below it);
    // -1 below MinVal.
    virtual int MapValueToItem(int pValue) const;

    void Clear() override;

private:
    std::uint32_t fVisibleMask = 0xFFFFFFFFu;
};

// An enumeration type: its name and the identifier of each ordinal from Low on.
struct TSigEnumType {
    std::string TypeName;
    int Low = 0;
    std::vector<std::string> Identifiers;
    int High() const { return Low + static_cast<int>(Identifiers.size()) - 1; }
};

// An enumeration leaf: the stored value is the identifier of the constant ("stApolloLoop");
// ValueAsInt is its ordinal. The display text of an ordinal is the identifier after its first "_",
// further "_" shown as blanks.
class TSigEnumProperty : public tSigBaseEnumProperty {
public:
    TSigEnumProperty(const std::string& pPropertyName, const TSigEnumType& pType, TSigCompoundProperty* pOwner);
    TSigEnumProperty(const std::string& pPropertyName, const std::string& pIndex, const TSigEnumType& pType,
                     TSigCompoundProperty* pOwner);

    const TSigEnumType& EnumType() const { return *fType; }

    // The ordinal of the stored identifier (ignoring case); -1 when the text is no identifier.
    int ValueAsInt() const override;
    // Stores the identifier of ordinal Value; "Illegal value - " + n outside the type. Ignored while
    // the type has a single value.
    void SetValueAsInt(int Value) override;
    std::string IntToValueText(int n) const override;
    // The first ordinal whose display text equals pText ignoring case; "Illegal Value" otherwise.
    int ValueTextToInt(const std::string& pText) const override;

    // The ordinal of an identifier, -1 when it is none.
    int StrToInt(const std::string& pName) const;
    bool IsConsistent() const;
    // The display texts of the visible values.
    std::vector<std::string> AssignItemList() const;

    void Clear() override;

private:
    const TSigEnumType* fType;
};

// The enumeration type of E, found by argument-dependent lookup: every enumeration filed through a
// TSigEnum declares `const TSigEnumType& SigEnumTypeOf(E)` next to itself.
template <class E> class TSigEnum : public TSigEnumProperty {
public:
    TSigEnum(const std::string& pPropertyName, TSigCompoundProperty* pOwner)
        : TSigEnumProperty(pPropertyName, SigEnumTypeOf(E{}), pOwner)
    {
    }
    TSigEnum(const std::string& pPropertyName, const std::string& pIndex, TSigCompoundProperty* pOwner)
        : TSigEnumProperty(pPropertyName, pIndex, SigEnumTypeOf(E{}), pOwner)
    {
    }

    // The constant; for a stored text that is no identifier, the cast of -1.
    E ValueAsEnum() const { return static_cast<E>(ValueAsInt()); }
    void SetValueAsEnum(E Value) { SetValueAsInt(static_cast<int>(Value)); }
};

} // namespace krn
