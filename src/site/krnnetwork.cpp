/*
 * Builds the network acceptance data: a table of per-panel items, each holding five boolean flags.
 * The network property creates the table and Clear sizes it.
 */
#include "site/krnnetwork.h"

#include "site/siteitems.h"
#include "site/zone.h"

namespace krn {

TKRN_PanelData::TKRN_PanelData(const std::string& pPropertyName, const std::string& pIndex,
                               TSigCompoundProperty* pOwner)
    : TSigCompoundProperty(pPropertyName, pIndex, pOwner)
{
    // These texts are the names of the child properties that hold the flags.
    fAccept_Faults = NewProperty<TSigBooleanProperty>("Accept_Faults", this);
    fAccept_Alarms = NewProperty<TSigBooleanProperty>("Accept_Alarms", this);
    fAccept_Controls = NewProperty<TSigBooleanProperty>("Accept_Controls", this);
    fAccept_Disablements = NewProperty<TSigBooleanProperty>("Accept_Disablements", this);
    fAccept_Occupied = NewProperty<TSigBooleanProperty>("Accept_Occupied", this);
}

TKRN_PanelData* TKRN_PanelDataArray::GetPanelData(int p) const
{
    return SiteItem<TKRN_PanelData>(this, p);
}

TSigBaseProperty* TKRN_PanelDataArray::CreateChild(const std::string& pPropertyText, const std::string& pIndexText,
                                                   const std::string&, const std::string&, tErrorList*, int, int)
{
    // Other class names are refused with nullptr. The value and comment are not used, since a
    // panel item's data lives in its flags.
    if (!IsSiteItemName(pPropertyText, TKRN_PanelData::kClassType))
        return nullptr;
    return NewProperty<TKRN_PanelData>("Item", pIndexText, this);
}

TKRN_Network::TKRN_Network(const std::string& pPropertyName, TSigCompoundProperty* pOwner)
    : TSigCompoundProperty(pPropertyName, pOwner)
{
    fPanelsData = NewProperty<TKRN_PanelDataArray>("Panels Data", this);
}

void TKRN_Network::Clear()
{
    // The table is sized after the base Clear, through the same SizeSiteTable helper that the
    // other site tables use.
    TSigCompoundProperty::Clear();
    SizeSiteTable<TKRN_PanelData>(fPanelsData, kNetworkPanelCount);
}

} // namespace krn
