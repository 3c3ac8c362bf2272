#pragma once

#include "framework/sigbaseproperty.h"

namespace krn {

// A multi-line text, filed as a "Memo" block with one "// line" per line.
class TMemoProperty : public TSigBaseProperty {
public:
    static constexpr const char* kClassType = "Memo";

    TMemoProperty(const std::string& pPropertyName, TSigCompoundProperty* pOwner)
        : TSigBaseProperty(pPropertyName, pOwner)
    {
    }
    TMemoProperty(const std::string& pPropertyName, const std::string& pIndex, TSigCompoundProperty* pOwner)
        : TSigBaseProperty(pPropertyName, pIndex, pOwner)
    {
    }

    const std::vector<std::string>& Lines() const { return fStrings; }
    int LineCount() const { return static_cast<int>(fStrings.size()); }
    // The lines, each followed by CR LF.
    std::string Text() const;
    // Replaces the lines (split at CR LF, CR or LF) when the text differs; no undo record.
    void SetText(const std::string& pText);
    // Appends a line, recording the old text.
    void Add(const std::string& pValue);
    const std::string& Line(int i) const;
    void SetLine(int i, const std::string& pValue);
    // Replaces all lines when they differ, recorded like a value change.
    void AssignFrom(const std::vector<std::string>& pFrom);
    void AssignTo(std::vector<std::string>& pTo) const { pTo = fStrings; }
    // Appends every line trimmed and indented by two blanks, then an empty line; nothing when empty.
    void AddTo(std::vector<std::string>& pTo) const;

    std::string ClassType() const override { return kClassType; }
    void Clear() override;
    void Save(TSigLines& pSaveFile, bool pShortFormat, int pIndent) override;
    bool Load(const TSigLines& pFile, int& pLine, bool pAllowUndo, bool pIsDirty, tErrorList* pErrors) override;
    void Undo(TSigFileUndoAction pUndoAction, const std::string& pUndoString) override;
    void Redo(TSigFileUndoAction pUndoAction, const std::string& pUndoString) override;

private:
    static std::vector<std::string> SplitText(const std::string& pText);
    void RecordOld(const std::string& pOldText);

    std::vector<std::string> fStrings;
};

} // namespace krn
