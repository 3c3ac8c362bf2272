/*
 * Reads and writes integer properties as decimal text, with empty text counting as 0. The
 * site-model leaf adds a line comment taken from the display text and compares numbers, not texts,
 * with the device.
 */
#include "framework/sigintegerproperty.h"

#include "framework/sigerror.h"
#include "framework/sigstrings.h"

namespace krn {

int tSigBaseIntegerProperty::ValueAsInt() const
{
    const std::string v = Value();
    // Empty text reads as 0, so a blank value never raises a conversion error here.
    return v.empty() ? 0 : StrToInt(v);
}

void tSigBaseIntegerProperty::SetValueAsInt(int Value)
{
    SetValue(IntToStr(Value));
}

std::string tSigBaseIntegerProperty::IntToValueText(int n) const
{
    return IntToStr(n);
}

int tSigBaseIntegerProperty::ValueTextToInt(const std::string& pText) const
{
    return pText.empty() ? 0 : StrToInt(pText);
}

std::string TSigIntegerProperty::Comment() const
{
    if (!fComment.empty())
        return fComment;
    try {
        const std::string text = ValueAsText();
        // A plain decimal value gives no comment because its display text equals the stored text;
        // only an IntToValueText that formats differently produces one.
        return text != Value() ? text : std::string();
    } catch (const EConvertError&) {
        // A stored text that is no number has no display text; the line is written as it stands.
        return {};
    }
}

bool TSigIntegerProperty::MatchesDataOnDevice() const
{
    // Own empty text counts as "0", so it matches a device "0"; when either side is not an
    // integer, the base text comparison decides.
    const auto own = TryStrToInt(Value().empty() ? std::string("0") : Value());
    const auto device = TryStrToInt(ValueOnDevice());
    if (own && device)
        return *own == *device;
    return TSigBaseProperty::MatchesDataOnDevice();
}

void TSigIntegerProperty::Clear()
{
    tSigBaseIntegerProperty::Clear();
    SetVisible(true);
}

} // namespace krn
