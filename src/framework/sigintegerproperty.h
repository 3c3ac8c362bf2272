#pragma once

#include "framework/sigsimpleproperty.h"

namespace krn {

// An integer view over the text: decimal text, 0 for empty text. MinVal and MaxVal bound an editor
// only; values outside them are stored without complaint.
class tSigBaseIntegerProperty : public TSigSimpleProperty {
public:
    using TSigSimpleProperty::TSigSimpleProperty;

    // The number; a text that is not an integer raises EConvertError.
    virtual int ValueAsInt() const;
    virtual void SetValueAsInt(int Value);
    // The display text of a number and back.
    virtual std::string IntToValueText(int n) const;
    virtual int ValueTextToInt(const std::string& pText) const;
    std::string ValueAsText() const { return IntToValueText(ValueAsInt()); }
    void SetValueAsText(const std::string& pText) { SetValueAsInt(ValueTextToInt(pText)); }

    int MinVal() const { return fMinVal; }
    virtual void SetMinVal(int Value) { fMinVal = Value; }
    int MaxVal() const { return fMaxVal; }
    virtual void SetMaxVal(int Value) { fMaxVal = Value; }

    void Clear() override { SetValueAsInt(0); }

private:
    int fMinVal = 0;
    int fMaxVal = 0;
};

// The integer leaf of the site model. Writes its display text as the line's comment when it differs
// from the stored text, and compares numbers (not texts) with the device.
class TSigIntegerProperty : public tSigBaseIntegerProperty {
public:
    using tSigBaseIntegerProperty::tSigBaseIntegerProperty;

    std::string Comment() const override;
    bool MatchesDataOnDevice() const override;
    void Clear() override;
};

} // namespace krn
