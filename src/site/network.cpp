/*
 * Builds the network entry, which is a name and a fitted flag, and the table that holds such
 * entries. The table creates a child only for a name that matches TNetwork's site-item class.
 */
#include "site/network.h"

#include "site/siteitems.h"

namespace krn {

TNetwork::TNetwork(const std::string& pPropertyName, const std::string& pIndex, TSigCompoundProperty* pOwner)
    : TSigCompoundProperty(pPropertyName, pIndex, pOwner)
{
    fName = NewProperty<TSigTextProperty>("Name", this);
    fFitted = NewProperty<TSigBooleanProperty>("Fitted", this);
}

TNetwork* TNetworkArray::GetNetwork(int i) const
{
    return SiteItem<TNetwork>(this, i);
}

TSigBaseProperty* TNetworkArray::CreateChild(const std::string& pPropertyText, const std::string& pIndexText,
                                             const std::string&, const std::string&, tErrorList*, int, int)
{
    // Any other name yields null, so no child is created for it.
    if (!IsSiteItemName(pPropertyText, TNetwork::kClassType))
        return nullptr;
    return NewProperty<TNetwork>("Item", pIndexText, this);
}

} // namespace krn
