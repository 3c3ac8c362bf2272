#include "framework/sigfileproperty.h"

namespace krn {

TSigFileProperty::TSigFileProperty(const std::string& pPropertyName, TSigCompoundProperty* pOwner)
    : TSigCompoundProperty(pPropertyName, pOwner)
{
}

TSigFileProperty::TSigFileProperty(const std::string& pPropertyName, const std::string& pIndex,
                                   TSigCompoundProperty* pOwner)
    : TSigCompoundProperty(pPropertyName, pIndex, pOwner)
{
}

TSigFileProperty::~TSigFileProperty() = default;

TSigLoadAction TSigFileProperty::LoadingFromDevice() const
{
    if (fDevLoadingCount > 0)
        return TSigLoadAction::laLoadingFromDevice;
    return TSigCompoundProperty::LoadingFromDevice();
}

std::string TSigFileProperty::HeaderLine(bool pShortFormat) const
{
    std::string line = TSigCompoundProperty::HeaderLine(pShortFormat);
    if (!Indexed() && !fSaveVersion.IsZero()) {
        const std::string value = Value();
        const std::size_t nameEnd = value.empty() ? line.size() : line.size() - value.size() - 3;
        line.insert(nameEnd, "( " + fSaveVersion.AsText() + " )");
    }
    return line;
}

} // namespace krn
