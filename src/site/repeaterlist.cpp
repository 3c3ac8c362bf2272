/*
 * Holds this panel's network settings and, on Clear, resets them to a default with one fitted
 * panel.
 */
#include "site/repeaterlist.h"

#include "framework/sigstrings.h"
#include "site/siteitems.h"
#include "site/zone.h"

namespace krn {

TRepeaterList::TRepeaterList(const std::string& pPropertyName, TSigCompoundProperty* pOwner)
    : TSigCompoundProperty(pPropertyName, pOwner)
{
    fSegment = NewProperty<TSigIntegerProperty>("Segment", this);
    fPanelName = NewProperty<TSigTextProperty>("Panel Name", this);
    fRepeater = NewProperty<TNetworkArray>("Repeater", this);
    fOutput = NewProperty<TNetworkArray>("Output", this);
}

void TRepeaterList::Clear()
{
    // The base clear runs first, and the two tables are sized before the loop writes panels 1 to
    // kNetworkPanelCount, so the steps need this order.
    TSigCompoundProperty::Clear();
    SizeSiteTable<TNetwork>(fRepeater, kNetworkPanelCount);
    SizeSiteTable<TNetwork>(fOutput, kNetworkPanelCount);
    for (int p = 1; p <= kNetworkPanelCount; ++p) {
        GetRepeater(p)->SetName("Panel " + IntToStr(p));
        GetRepeater(p)->SetFitted(false);
    }
    // This comes after the loop, because the loop unfits every panel, panel 1 included.
    GetRepeater(1)->SetFitted(true);
    SetPanelName("Main Panel");
    SetSegment(1);
}

} // namespace krn
