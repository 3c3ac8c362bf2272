/*
 * Fills the sounder-group and output-set name tables: CreateChild rebuilds their items while a
 * document is read, and Clear and NameOutputSets write the default names.
 */
#include "site/grouplist.h"

#include "site/siteitems.h"
#include "site/zone.h"

namespace krn {

TGroup* TGroupArray::GetItemGroup(int i) const
{
    return SiteItem<TGroup>(this, i);
}

TSigBaseProperty* TGroupArray::CreateChild(const std::string& pPropertyText, const std::string& pIndexText,
                                           const std::string& pValue, const std::string&, tErrorList*, int, int)
{
    // Children of any other class are refused with nullptr, and an empty value leaves the new item
    // with its default text.
    if (!IsSiteItemName(pPropertyText, TGroup::kClassType))
        return nullptr;
    auto* item = NewProperty<TGroup>("Item", pIndexText, this);
    if (!pValue.empty())
        item->SetValue(pValue);
    return item;
}

TGroupList::TGroupList(const std::string& pPropertyName, TSigCompoundProperty* pOwner)
    : TSigCompoundProperty(pPropertyName, pOwner)
{
    fGroup = NewProperty<TGroupArray>("Group", this);
    fOutputSet = NewProperty<TGroupArray>("Output Set", this);
}

void TGroupList::NameOutputSets()
{
    SizeSiteTable<TGroup>(fOutputSet, kRelay2Set);
    GetOutputSet(0)->SetValue(kSpecialCEName);
    for (int s = 1; s <= kRelay2Set; ++s)
        GetOutputSet(s)->SetValue("Set " + IntToStr(s));
}

void TGroupList::EnsureOutputSetNames()
{
    const auto* first = dynamic_cast<const TGroup*>(fOutputSet->GetItem(0));
    // first is null when item 0 is not a TGroup; a null item or an empty name rewrites every set
    // name, replacing names that later sets already hold.
    if (first == nullptr || first->Value().empty())
        NameOutputSets();
}

void TGroupList::Clear()
{
    TSigCompoundProperty::Clear();
    SizeSiteTable<TGroup>(fGroup, kLastGroup);
    GetGroup(0)->SetValue(kSpecialCEName);
    for (int g = 1; g <= kLastGroup; ++g)
        GetGroup(g)->SetValue("Group " + IntToStr(g));
    NameOutputSets();
}

} // namespace krn
