#pragma once

#include "framework/sigintegerproperty.h"
#include "site/network.h"

namespace krn {

// The panels of the network as this panel knows them ("Repeater", element p is networked panel p,
// 1 to 8), the eight zonal outputs ("Output", 1 to 8), this panel's own name on the network and its
// network segment. Element 0 of both tables has no meaning.
class TRepeaterList : public TSigCompoundProperty {
public:
    TRepeaterList(const std::string& pPropertyName, TSigCompoundProperty* pOwner);

    int Segment() const { return fSegment->ValueAsInt(); }
    void SetSegment(int Value) { fSegment->SetValueAsInt(Value); }
    std::string PanelName() const { return fPanelName->Value(); }
    void SetPanelName(const std::string& Value) { fPanelName->SetValue(Value); }

    // Networked panel p and zonal output n (1 to 8).
    TNetwork* GetRepeater(int p) const { return fRepeater->GetNetwork(p); }
    TNetwork* GetOutput(int n) const { return fOutput->GetNetwork(n); }
    TNetworkArray* RepeaterArray() const { return fRepeater; }
    TNetworkArray* OutputArray() const { return fOutput; }

    // Panels 1 to 8 named "Panel p", only panel 1 fitted; own name "Main Panel"; segment 1.
    void Clear() override;

private:
    TSigIntegerProperty* fSegment;
    TSigTextProperty* fPanelName;
    TNetworkArray* fRepeater;
    TNetworkArray* fOutput;
};

} // namespace krn
