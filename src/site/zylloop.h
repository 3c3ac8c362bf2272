#pragma once

#include "framework/sigarrayproperty.h"
#include "framework/sigbooleanproperty.h"
#include "framework/sigcompoundproperty.h"
#include "framework/sigintegerproperty.h"
#include "site/devicetype.h"
#include "site/systemtype.h"

namespace krn {

class TSiteFile;

// The number of device slots every loop holds, whatever its protocol uses of them.
inline constexpr int kLoopSlotCount = 255;

// The table of device slots ("Device"): element i is slot i + 1.
class TDeviceArray : public TSigArrayProperty {
public:
    using TSigArrayProperty::TSigArrayProperty;

    // Element i; "List index out of bounds (i)" when there is none.
    TDeviceType* GetDeviceItem(int i) const;

    TSigBaseProperty* CreateChild(const std::string& pPropertyText, const std::string& pIndexText,
                                  const std::string& pValue, const std::string& pComment, tErrorList* pErrors,
                                  int pErrorLine, int pErrorPos) override;
};

// One loop of devices. Every rule here depends on the loop protocol, which is the owning site's
// SystemType; all device arguments are slot numbers from 1.
class TZYLLoop : public TSigCompoundProperty {
public:
    TZYLLoop(const std::string& pPropertyName, TSigCompoundProperty* pOwner);

    // The device of slot i (1 to 255).
    TDeviceType* GetDevice(int i) const { return fDevice->GetDeviceItem(i - 1); }
    TDeviceArray* Device() const { return fDevice; }

    // The protocol of the owning site (Apollo for a loop outside a site); writing it writes the site's.
    TSystemType SystemType() const;
    void SetSystemType(TSystemType Value);
    TSiteFile* Site() const;

    // Slots in use and cells of the loop view for the protocol.
    int NoLoopDevices() const;
    int MaxCellCount() const;

    // Names of a type code for the protocol.
    std::string FullDeviceName(int pCode) const;
    std::string ShortDeviceName(int pCode) const;

    // The device class of slot i and the rules that follow from it.
    int Classify_Device(int i) const;
    bool IsDetector(int i) const;
    bool IsGroup(int i) const;
    bool IsSet(int i) const;
    bool Has_SubAddresses(int i) const;
    bool IsDiscovery(int i) const;
    bool BS_Allowed(int i) const;

    // Gives slot i the default parameters of its present type.
    void SetDefaults(int i);
    // Gives slot i, whose type changed from pOldType to the present one, the parameters of its new
    // type. A device placed in an empty slot, or removed, takes every default. Otherwise the zone and
    // the name stay (the zone takes the type's default only when the new type cannot hold it: a sounder
    // group above 16), and the SharedData elements whose meaning stays keep their values while the
    // others take the new type's defaults; with pAllDefaults every element takes its default.
    void ApplyTypeChange(int i, int pOldType, bool pAllDefaults);
    // Resets slot i to an empty device with the defaults; the caller then writes the new type (254 to
    // remove the device).
    void RemoveDevice(int i);

    // Base sounders (Apollo and Hochiki): the base sounder of the device in slot i lives in slot
    // i + 127. BaseSounderSlot is 0 where the protocol keeps none for slot i.
    int BaseSounderSlot(int i) const;
    // Whether the base-sounder slot of slot i holds a sounder (class 80).
    bool BaseSounderFitted(int i) const;
    // The sounder group of the base sounder of slot i; 0 when it has none.
    int BaseSounderGroup(int i) const;
    // Fits the base sounder of slot i in sounder group pGroup (1 to 16), or removes it (pGroup 0):
    // fitting writes the protocol's base-sounder type (4 on Apollo, 94 on Hochiki) into the base-sounder
    // slot, applies the defaults when its type changed by this, and sets its zone to the group;
    // removing writes 254 there. HasBaseSounder of slot i follows.
    void SetBaseSounder(int i, int pGroup);
    // HasBaseSounder of every device slot mirrors whether its base-sounder slot holds a sounder.
    void RefreshBaseSounderFlags();

    int DevIndex() const { return fDevIndex->ValueAsInt(); }
    void SetDevIndex(int Value) { fDevIndex->SetValueAsInt(Value); }
    int Group() const { return fGroup->ValueAsInt(); }
    void SetGroup(int Value) { fGroup->SetValueAsInt(Value); }
    bool AsIOUnit() const { return fAsIOUnit->ValueAsBool(); }
    void SetAsIOUnit(bool Value) { fAsIOUnit->SetValueAsBool(Value); }

    // Every slot not fitted; 255 slots.
    void Clear() override;

private:
    TSigIntegerProperty* fDevIndex;
    TSigIntegerProperty* fGroup;
    TSigBooleanProperty* fAsIOUnit;
    TDeviceArray* fDevice;
};

} // namespace krn
