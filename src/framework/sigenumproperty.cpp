/*
 * Implements the visibility mask shared by enumeration-like integers, and the enumeration leaf
 * that stores identifier text. The base maps between a value and its position in the visible list
 * by counting set bits upward from MinVal. The leaf converts between identifier, ordinal and
 * display text through the TSigEnumType it points to, so that type must outlive the property.
 */
#include "framework/sigenumproperty.h"

#include "framework/sigerror.h"
#include "framework/sigstrings.h"

namespace krn {

bool tSigBaseEnumProperty::GetVisible(int Index) const
{
    // The cast comes before the modulo, so -1 uses bit 31 and values 0 and 32 share bit 0.
    return (fVisibleMask >> (static_cast<unsigned>(Index) % 32u)) & 1u;
}

void tSigBaseEnumProperty::SetVisible(int Index, bool Value)
{
    const std::uint32_t bit = 1u << (static_cast<unsigned>(Index) % 32u);
    fVisibleMask = Value ? (fVisibleMask | bit) : (fVisibleMask & ~bit);
}

int tSigBaseEnumProperty::MapItemToValue(int Item) const
{
    // Counts visible values from MinVal: with range 0..3 and value 1 hidden, item 1 gives value 2.
    int seen = 0;
    for (int v = MinVal(); v <= MaxVal(); ++v) {
        if (!GetVisible(v))
            continue;
        if (seen == Item)
            return v;
        ++seen;
    }
    // Reached for a negative item or one past the last visible value.
    throw ESigError("Index out of bounds for " + PropertyName());
}

int tSigBaseEnumProperty::MapValueToItem(int pValue) const
{
    if (pValue < MinVal())
        return -1;
    int visible = 0;
    // Counts visible values up to pValue, capped at MaxVal: with range 0..3 and value 1 hidden,
    // pValue 2 gives 1 and the hidden pValue 1 gives 0, the position of value 0.
    const int last = pValue < MaxVal() ? pValue : MaxVal();
    for (int v = MinVal(); v <= last; ++v)
        if (GetVisible(v))
            ++visible;
    return visible - 1;
}

void tSigBaseEnumProperty::Clear()
{
    tSigBaseIntegerProperty::Clear();
    SetAllVisible(true);
}

TSigEnumProperty::TSigEnumProperty(const std::string& pPropertyName, const TSigEnumType& pType,
                                   TSigCompoundProperty* pOwner)
    : tSigBaseEnumProperty(pPropertyName, pOwner), fType(&pType)
{
    // front() needs at least one identifier in the type; the value starts as the lowest ordinal's
    // identifier.
    SetMinVal(pType.Low);
    SetMaxVal(pType.High());
    SetValueSilently(pType.Identifiers.front());
}

TSigEnumProperty::TSigEnumProperty(const std::string& pPropertyName, const std::string& pIndex,
                                   const TSigEnumType& pType, TSigCompoundProperty* pOwner)
    : tSigBaseEnumProperty(pPropertyName, pIndex, pOwner), fType(&pType)
{
    SetMinVal(pType.Low);
    SetMaxVal(pType.High());
    SetValueSilently(pType.Identifiers.front());
}

int TSigEnumProperty::StrToInt(const std::string& pName) const
{
    // Linear search that ignores case; the ordinal is Low plus the position.
    for (std::size_t i = 0; i < fType->Identifiers.size(); ++i)
        if (SameText(fType->Identifiers[i], pName))
            return fType->Low + static_cast<int>(i);
    return -1;
}

int TSigEnumProperty::ValueAsInt() const
{
    return StrToInt(Value());
}

void TSigEnumProperty::SetValueAsInt(int Value)
{
    // With a single value in range nothing is stored, even for an out-of-range Value.
    if (MinVal() == MaxVal())
        return;
    // Value must lie both in the property's range and in the type's.
    if (Value < MinVal() || Value > MaxVal() || Value < fType->Low || Value > fType->High())
        throw EConvertError("Illegal value - " + IntToStr(Value));
    SetValue(fType->Identifiers[static_cast<std::size_t>(Value - fType->Low)]);
}

std::string TSigEnumProperty::IntToValueText(int n) const
{
    // Ordinals outside the type are shown as plain numbers.
    if (n < 0 || n < fType->Low || n > fType->High())
        return IntToStr(n);
    std::string text = fType->Identifiers[static_cast<std::size_t>(n - fType->Low)];
    const auto underscore = text.find('_');
    // "st_Apollo_Loop" shows as "Apollo Loop"; an identifier without "_" is shown whole, and
    // either form passes through TranslateValue.
    if (underscore != std::string::npos) {
        text.erase(0, underscore + 1);
        for (char& c : text)
            if (c == '_')
                c = ' ';
    }
    return TranslateValue(text);
}

int TSigEnumProperty::ValueTextToInt(const std::string& pText) const
{
    // Hidden values are searched too, and when two display texts are equal the lower ordinal wins.
    for (int v = MinVal(); v <= MaxVal(); ++v)
        if (SameText(IntToValueText(v), pText))
            return v;
    throw EConvertError("Illegal Value");
}

bool TSigEnumProperty::IsConsistent() const
{
    // An identifier that is not in the type gives -1, which fails here whenever MinVal is 0 or
    // more.
    const int v = ValueAsInt();
    return v >= MinVal() && v <= MaxVal() && GetVisible(v);
}

std::vector<std::string> TSigEnumProperty::AssignItemList() const
{
    std::vector<std::string> items;
    for (int v = MinVal(); v <= MaxVal(); ++v)
        if (GetVisible(v))
            items.push_back(IntToValueText(v));
    return items;
}

void TSigEnumProperty::Clear()
{
    // Stores the identifier of MinVal rather than calling the integer Clear; in a single-value
    // range SetValueAsInt leaves the value as it was.
    SetAllVisible(true);
    SetValueAsInt(MinVal());
}

} // namespace krn
