#include "framework/sigfileproperty.h"

#include "framework/sigerror.h"
#include "framework/sigstrings.h"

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

TSigLines TSigFileProperty::SaveToLines()
{
    TSigLines lines;
    Save(lines, fShortFormat, 0);
    return lines;
}

namespace {

// Holds the loading-from-file mode for the lifetime of the scope.
class TLoadingFromFileScope {
public:
    explicit TLoadingFromFileScope(TSigBaseProperty* p) : fP(p) { fP->SetLoadingFromFile(true); }
    ~TLoadingFromFileScope() { fP->SetLoadingFromFile(false); }
    TLoadingFromFileScope(const TLoadingFromFileScope&) = delete;
    TLoadingFromFileScope& operator=(const TLoadingFromFileScope&) = delete;

private:
    TSigBaseProperty* fP;
};

} // namespace

bool TSigFileProperty::LoadFromLines(const TSigLines& pLines)
{
    TLoadingFromFileScope loading(this);
    bool ok = ReadLines(pLines);
    SetIsDirty(false);
    return ok;
}

bool TSigFileProperty::ReadLines(const TSigLines& pLines)
{
    if (pLines.empty()) {
        AddError(0, 0, "Empty File", nullptr);
        return false;
    }
    fLoadVersion = TSigFileVer();
    int line = 0;
    TSigParsedLine header;
    if (!SigParseLine(pLines[0], header)) {
        AddError(0, 0, "Syntax Error", nullptr);
    } else {
        const std::string prefix = ClassType() + " ";
        if (PropertyName().empty() && StartsText(prefix, header.Name)) {
            RenameTo(Trim(std::string_view(header.Name).substr(prefix.size())));
        } else if (!SameText(header.Name, prefix + PropertyName())) {
            if (SameText(header.Name, PropertyName())) {
                AddError(0, 0, "Warning - Short format. May not be backwards compatible", nullptr);
            } else {
                AddError(0, 0, "Error - wrong file", nullptr);
                SetIsDirty(false);
                return false;
            }
        }
        fLoadVersion = TSigFileVer::FromText(header.Index);
    }
    line = 1;
    try {
        if (!Load(pLines, line, false, false, &fErrorList))
            return false;
    } catch (const ESigError& e) {
        // A number that does not convert, or an item that cannot be made, stops the read here.
        AddError(tErrorSeverity::es_Error, line, 0, e.what(), nullptr);
        return false;
    }
    return true;
}

void TSigFileProperty::AddError(int pRow, int pCol, const std::string& pErrorText, const TSigBaseProperty* pObject)
{
    fErrorList.Add(pRow, pCol, pErrorText, pObject);
}

void TSigFileProperty::AddError(tErrorSeverity pSeverity, int pRow, int pCol, const std::string& pErrorText,
                                const TSigBaseProperty* pObject)
{
    fErrorList.Add(pSeverity, pRow, pCol, pErrorText, pObject);
}

} // namespace krn
