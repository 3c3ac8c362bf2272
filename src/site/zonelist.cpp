/*
 * Gives typed access to the zone items and makes bulk edits over them. Every accessor goes through
 * GetZone. Zone 0 doubles as the store of silenceable flags, so the bulk setters start at zone 1.
 */
#include "site/zonelist.h"

#include "site/siteitems.h"

namespace krn {

TZone* TZoneList::GetZone(int i) const
{
    return SiteItem<TZone>(this, i);
}

bool TZoneList::IsSilenceable(int s) const
{
    // Only the value 1 counts; any other stored number reads as not silenceable.
    return GetZone(0)->GetZoneSet(s) == 1;
}

void TZoneList::SetSilenceable(int s, bool Value)
{
    GetZone(0)->SetZoneSet(s, Value ? 1 : 0);
}

void TZoneList::SetAllGroups(int State)
{
    for (int z = 1; z <= kLastZone; ++z)
        for (int g = 1; g <= kLastGroup; ++g)
            GetZone(z)->SetGroup(g, State);
}

void TZoneList::SetAllZoneSets(int State)
{
    for (int z = 1; z <= kLastZone; ++z)
        for (int s = 1; s <= kRelay2Set; ++s)
            GetZone(z)->SetZoneSet(s, State);
}

void TZoneList::Clear()
{
    TSigArrayProperty::Clear();
    SizeSiteTable<TZone>(this, kLastZone);
    // Set after sizing, so that the table has a zone 0 to name.
    GetZone(0)->SetName(kSpecialCEName);
}

TSigBaseProperty* TZoneList::CreateChild(const std::string& pPropertyText, const std::string& pIndexText,
                                         const std::string&, const std::string&, tErrorList*, int, int)
{
    if (!IsSiteItemName(pPropertyText, TZone::kClassType))
        return nullptr;
    return NewProperty<TZone>("Item", pIndexText, this);
}

} // namespace krn
