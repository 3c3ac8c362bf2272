#pragma once

#include "framework/sigcompoundproperty.h"
#include "framework/sigintegerarray.h"
#include "framework/sigstringarray.h"
#include "site/cecodec.h"

namespace krn {

// The number of special cause and effect rules (and of timer events) the panel runs.
inline constexpr int kCERuleCount = 16;

// Elements of a rule.
inline constexpr int kCEAction = 1;
inline constexpr int kCEActionTarget = 2;
inline constexpr int kCEStartCondition = 3;
inline constexpr int kCEStartParameter = 4;
inline constexpr int kCEResetCondition = 5;
inline constexpr int kCEResetParameter = 6;

// One cause and effect rule: seven integers, of which elements 1 to 6 encode the rule (see cecodec.h)
// and element 0 has no meaning.
class TC_EArray : public TSigIntegerArray {
public:
    using TSigIntegerArray::TSigIntegerArray;

    int GetC_EArray(int k) const { return GetIntegerItem(k); }
    void SetC_EArray(int k, int Value) { SetIntegerItem(k, Value); }
    // Elements 1 to 6.
    TCERuleValues RuleValues() const;

    // Seven zeros: an empty rule.
    void Clear() override;
};

// The table of rules ("C_E Array"): element r is rule r (1 to 16), element 0 has no meaning.
class TC_ERuleArray : public TSigArrayProperty {
public:
    using TSigArrayProperty::TSigArrayProperty;

    // Rule r; "List index out of bounds (r)" when there is none.
    TC_EArray* GetRule(int r) const;

    TSigBaseProperty* CreateChild(const std::string& pPropertyText, const std::string& pIndexText,
                                  const std::string& pValue, const std::string& pComment, tErrorList* pErrors,
                                  int pErrorLine, int pErrorPos) override;
};

// The special cause and effect rules and the times of day of the timer events T1 to T16.
class TC_ETable : public TSigCompoundProperty {
public:
    TC_ETable(const std::string& pPropertyName, TSigCompoundProperty* pOwner);

    // Rule r (1 to 16).
    TC_EArray* GetC_ETable(int r) const { return fC_EArray->GetRule(r); }
    TC_ERuleArray* C_EArray() const { return fC_EArray; }
    // Timer event t (1 to 16) as "hh:mm".
    TSigStringArray* Time_Events() const { return fTime_Events; }
    std::string GetTime_Event(int t) const { return fTime_Events->GetStringItem(t); }
    void SetTime_Event(int t, const std::string& Value) { fTime_Events->SetStringItem(t, Value); }

    // Rules 1 and 2 sound all groups from the panel inputs 1 (evacuate) and 2 (alert) while the input
    // is true; rules 3 to 16 empty; every timer event at "00:00".
    void Clear() override;

private:
    TC_ERuleArray* fC_EArray;
    TSigStringArray* fTime_Events;
};

} // namespace krn
