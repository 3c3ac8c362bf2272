#pragma once

#include "framework/sigsimpleproperty.h"

namespace krn {

// A leaf whose value is the text itself. MaxLen, PasswordEdit and NumericOnly describe how an
// editor shows it.
class TSigTextProperty : public TSigSimpleProperty {
public:
    using TSigSimpleProperty::TSigSimpleProperty;

    int MaxLen() const { return fMaxLen; }
    void SetMaxLen(int Value) { fMaxLen = Value; }
    bool PasswordEdit() const { return fPasswordEdit; }
    void SetPasswordEdit(bool Value) { fPasswordEdit = Value; }
    bool NumericOnly() const { return fNumericOnly; }
    void SetNumericOnly(bool Value) { fNumericOnly = Value; }

private:
    int fMaxLen = 0;
    bool fPasswordEdit = false;
    bool fNumericOnly = false;
};

} // namespace krn
