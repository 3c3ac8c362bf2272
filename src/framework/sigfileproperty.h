#pragma once

#include "framework/errorlist.h"
#include "framework/sigcompoundproperty.h"
#include "framework/sigtextformat.h"

namespace krn {

// The root of a property tree bound to a file: a document. Files itself as a "File" block whose
// header may carry the document version.
class TSigFileProperty : public TSigCompoundProperty {
public:
    static constexpr const char* kClassType = "File";

    explicit TSigFileProperty(const std::string& pPropertyName, TSigCompoundProperty* pOwner = nullptr);
    TSigFileProperty(const std::string& pPropertyName, const std::string& pIndex, TSigCompoundProperty* pOwner);
    ~TSigFileProperty() override;

    // The version read from the file header, and the one written into it.
    TSigFileVer LoadVersion() const { return fLoadVersion; }
    void SetLoadVersion(TSigFileVer Value) { fLoadVersion = Value; }
    TSigFileVer SaveVersion() const { return fSaveVersion; }
    void SetSaveVersion(TSigFileVer Value) { fSaveVersion = Value; }

    // The problems met by the last read.
    tErrorList& ErrorList() { return fErrorList; }
    const tErrorList& ErrorList() const { return fErrorList; }
    void AddError(int pRow, int pCol, const std::string& pErrorText, const TSigBaseProperty* pObject);
    void AddError(tErrorSeverity pSeverity, int pRow, int pCol, const std::string& pErrorText,
                  const TSigBaseProperty* pObject);

    // While a device load is in progress the document answers laLoadingFromDevice.
    TSigLoadAction LoadingFromDevice() const override;
    void ChangeDevLoadingCount(int pDelta) { fDevLoadingCount += pDelta; }

    std::string ClassType() const override { return kClassType; }
    std::string Translate(const std::string& pVal) const override { return pVal; }

    // The document as lines: the tree written at indentation 0 in the long format (or the short
    // format when ShortFormat is set), the header carrying SaveVersion. Marks the tree clean.
    TSigLines SaveToLines();
    // Reads a whole document from its lines: header checks, LoadVersion, then the body with undo
    // records off and every property clean. Problems go to the error list; the result tells whether
    // the document was read (a failure leaves what was read before it). The tree should be new.
    bool LoadFromLines(const TSigLines& pLines);

    bool ShortFormat() const { return fShortFormat; }
    void SetShortFormat(bool Value) { fShortFormat = Value; }

protected:
    // The block header, with the version where the index would stand.
    std::string HeaderLine(bool pShortFormat) const override;

private:
    bool ReadLines(const TSigLines& pLines);

    TSigFileVer fLoadVersion;
    TSigFileVer fSaveVersion;
    tErrorList fErrorList;
    int fDevLoadingCount = 0;
    bool fShortFormat = false;
};

} // namespace krn
