/*
 * Declares the network acceptance data. TKRN_Network holds one table, TKRN_PanelDataArray, whose
 * items are TKRN_PanelData compounds of five flags. Its per-panel accessors reach a flag through
 * GetPanelData, then through the item's getter or setter. Clear sizes the table, and items read
 * from a document come in through the table's CreateChild.
 */
#pragma once

#include "framework/sigarrayproperty.h"
#include "framework/sigbooleanproperty.h"
#include "framework/sigcompoundproperty.h"

namespace krn {

// What this panel accepts from one other panel of the network.
class TKRN_PanelData : public TSigCompoundProperty {
public:
    // The constructor creates the five flag properties that the accessors below read through.
    TKRN_PanelData(const std::string& pPropertyName, const std::string& pIndex, TSigCompoundProperty* pOwner);

    // Each getter and setter pair reads or writes one child flag directly, with no other checks.
    bool Accept_Faults() const { return fAccept_Faults->ValueAsBool(); }
    void SetAccept_Faults(bool Value) { fAccept_Faults->SetValueAsBool(Value); }
    bool Accept_Alarms() const { return fAccept_Alarms->ValueAsBool(); }
    void SetAccept_Alarms(bool Value) { fAccept_Alarms->SetValueAsBool(Value); }
    bool Accept_Controls() const { return fAccept_Controls->ValueAsBool(); }
    void SetAccept_Controls(bool Value) { fAccept_Controls->SetValueAsBool(Value); }
    bool Accept_Disablements() const { return fAccept_Disablements->ValueAsBool(); }
    void SetAccept_Disablements(bool Value) { fAccept_Disablements->SetValueAsBool(Value); }
    bool Accept_Occupied() const { return fAccept_Occupied->ValueAsBool(); }
    void SetAccept_Occupied(bool Value) { fAccept_Occupied->SetValueAsBool(Value); }

private:
    // Set once in the constructor and never reassigned here.
    TSigBooleanProperty* fAccept_Faults;
    TSigBooleanProperty* fAccept_Alarms;
    TSigBooleanProperty* fAccept_Controls;
    TSigBooleanProperty* fAccept_Disablements;
    TSigBooleanProperty* fAccept_Occupied;
};

// The table "Panels Data": element p (1 to 8) is panel p, element 0 has no meaning.
class TKRN_PanelDataArray : public TSigArrayProperty {
public:
    using TSigArrayProperty::TSigArrayProperty;

    // Item p; "List index out of bounds (p)" when there is none.
    TKRN_PanelData* GetPanelData(int p) const;

    // Rebuilds a panel item while a document is read; anything that is not of the panel item class
    // gives nullptr.
    TSigBaseProperty* CreateChild(const std::string& pPropertyText, const std::string& pIndexText,
                                  const std::string& pValue, const std::string& pComment, tErrorList* pErrors,
                                  int pErrorLine, int pErrorPos) override;
};

// The acceptance flags of the networked panels.
class TKRN_Network : public TSigCompoundProperty {
public:
    TKRN_Network(const std::string& pPropertyName, TSigCompoundProperty* pOwner);

    // Forwards to the table, so an out-of-range p fails there.
    TKRN_PanelData* GetPanelData(int p) const { return fPanelsData->GetPanelData(p); }
    // Gives direct access to the table, bypassing the per-panel accessors.
    TKRN_PanelDataArray* PanelsData() const { return fPanelsData; }

    // The flags of panel p (1 to 8).
    bool GetPAccept_Faults(int p) const { return GetPanelData(p)->Accept_Faults(); }
    // A setter looks the item up first, so a bad p fails before any flag changes.
    void SetPAccept_Faults(int p, bool Value) { GetPanelData(p)->SetAccept_Faults(Value); }
    bool GetPAccept_Alarms(int p) const { return GetPanelData(p)->Accept_Alarms(); }
    void SetPAccept_Alarms(int p, bool Value) { GetPanelData(p)->SetAccept_Alarms(Value); }
    bool GetPAccept_Controls(int p) const { return GetPanelData(p)->Accept_Controls(); }
    void SetPAccept_Controls(int p, bool Value) { GetPanelData(p)->SetAccept_Controls(Value); }
    bool GetPAccept_Disablements(int p) const { return GetPanelData(p)->Accept_Disablements(); }
    void SetPAccept_Disablements(int p, bool Value) { GetPanelData(p)->SetAccept_Disablements(Value); }
    bool GetPAccept_Occupied(int p) const { return GetPanelData(p)->Accept_Occupied(); }
    void SetPAccept_Occupied(int p, bool Value) { GetPanelData(p)->SetAccept_Occupied(Value); }

    // Nine panels, every flag false.
    void Clear() override;

private:
    // The only table; every accessor above goes through it.
    TKRN_PanelDataArray* fPanelsData;
};

} // namespace krn
