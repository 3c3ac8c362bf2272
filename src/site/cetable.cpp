/*
 * Builds the cause and effect table from two child properties, the rule array and the timer-event
 * strings, and fills them with default content. The rule array creates each rule as an "Item"
 * child while property text is parsed. Each rule keeps its six encoded elements as integers.
 * TC_ETable::Clear sizes both arrays to 16 before it writes rules 1 and 2, so it has to run before
 * any rule is fetched.
 */
#include "site/cetable.h"

#include "framework/sigintegerproperty.h"
#include "framework/sigtextproperty.h"
#include "site/siteitems.h"

namespace krn {

void TC_EArray::Clear()
{
    TSigIntegerArray::Clear();
    // 6 is the index of the last rule element, kCEResetParameter, so elements 1 to 6 can be read
    // and written after a clear.
    SizeSiteTable<TSigIntegerProperty>(this, 6);
}

TCERuleValues TC_EArray::RuleValues() const
{
    // Copies the six elements one by one without decoding them (cecodec.h gives their meaning).
    TCERuleValues v;
    v.Action = GetC_EArray(kCEAction);
    v.ActionTarget = GetC_EArray(kCEActionTarget);
    v.StartCondition = GetC_EArray(kCEStartCondition);
    v.StartParameter = GetC_EArray(kCEStartParameter);
    v.ResetCondition = GetC_EArray(kCEResetCondition);
    v.ResetParameter = GetC_EArray(kCEResetParameter);
    return v;
}

TC_EArray* TC_ERuleArray::GetRule(int r) const
{
    return SiteItem<TC_EArray>(this, r);
}

TSigBaseProperty* TC_ERuleArray::CreateChild(const std::string& pPropertyText, const std::string& pIndexText,
                                             const std::string&, const std::string&, tErrorList*, int, int)
{
    // Only children named as a rule are accepted. Any other name gives nullptr, and the value,
    // comment and error arguments are never used.
    if (!IsSiteItemName(pPropertyText, TC_EArray::kClassType))
        return nullptr;
    return NewProperty<TC_EArray>("Item", pIndexText, this);
}

TC_ETable::TC_ETable(const std::string& pPropertyName, TSigCompoundProperty* pOwner)
    : TSigCompoundProperty(pPropertyName, pOwner)
{
    fC_EArray = NewProperty<TC_ERuleArray>("C_E Array", this);
    fTime_Events = NewProperty<TSigStringArray>("Time Events", this);
}

void TC_ETable::Clear()
{
    TSigCompoundProperty::Clear();
    // Both arrays are sized before any rule is touched, because GetC_ETable(1) below needs rule 1
    // to exist.
    SizeSiteTable<TSigTextProperty>(fTime_Events, kCERuleCount);
    SizeSiteTable<TC_EArray>(fC_EArray, kCERuleCount);

    const int input = CEConditionCode(TCECondition::cecPanelInput);
    TC_EArray* rule1 = GetC_ETable(1);
    rule1->SetC_EArray(kCEAction, CEActionCode(TCEAction::ceaSounderEvac));
    rule1->SetC_EArray(kCEActionTarget, 0);
    // Start and reset use the same panel-input condition, with true and false respectively, so the
    // rule holds while the input is true.
    rule1->SetC_EArray(kCEStartCondition, EncodeCEStartCondition(input, true));
    rule1->SetC_EArray(kCEStartParameter, 0);
    rule1->SetC_EArray(kCEResetCondition, EncodeCEResetCondition(input, false));
    rule1->SetC_EArray(kCEResetParameter, 0);

    TC_EArray* rule2 = GetC_ETable(2);
    rule2->SetC_EArray(kCEAction, CEActionCode(TCEAction::ceaSounderAlert));
    rule2->SetC_EArray(kCEActionTarget, 0);
    rule2->SetC_EArray(kCEStartCondition, EncodeCEStartCondition(input, true));
    // Rule 2 differs from rule 1 only in its action and in its two parameters, which are 1 rather
    // than 0.
    rule2->SetC_EArray(kCEStartParameter, 1);
    rule2->SetC_EArray(kCEResetCondition, EncodeCEResetCondition(input, false));
    rule2->SetC_EArray(kCEResetParameter, 1);

    for (int t = 1; t <= kCERuleCount; ++t)
        fTime_Events->SetStringItem(t, "00:00");
}

} // namespace krn
