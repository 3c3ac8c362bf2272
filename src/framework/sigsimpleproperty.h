#pragma once

#include "framework/sigbaseproperty.h"

namespace krn {

// A plain leaf carrying one value as text, filed as one line "Name = value". Also the kind the
// reader creates for a line that no declared child matches.
class TSigSimpleProperty : public TSigBaseProperty {
public:
    TSigSimpleProperty(const std::string& pPropertyName, TSigCompoundProperty* pOwner)
        : TSigBaseProperty(pPropertyName, pOwner)
    {
    }
    TSigSimpleProperty(const std::string& pPropertyName, const std::string& pIndex, TSigCompoundProperty* pOwner)
        : TSigBaseProperty(pPropertyName, pIndex, pOwner)
    {
    }

    // The line comment written after the value ("// comment").
    virtual std::string Comment() const { return fComment; }
    void SetComment(const std::string& pComment) { fComment = pComment; }

    std::string ClassType() const override { return {}; }
    std::string TerminationString() const override { return {}; }
    void Save(TSigLines& pSaveFile, bool pShortFormat, int pIndent) override;
    bool Load(const TSigLines& pFile, int& pLine, bool pAllowUndo, bool pIsDirty, tErrorList* pErrors) override;

protected:
    std::string fComment;
};

} // namespace krn
