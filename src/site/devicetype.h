#pragma once

#include "framework/sigbooleanproperty.h"
#include "framework/sigcompoundproperty.h"
#include "framework/sigintegerarray.h"
#include "framework/sigintegerproperty.h"
#include "framework/sigstringarray.h"
#include "framework/sigtextproperty.h"

namespace krn {

// The name of a device or sub-address that has none.
inline constexpr const char* kNoNameAllocated = "No name allocated";

// Elements of SharedData (1 to 8). Their meaning depends on the device class: a detector keeps a copy
// of its zone (1), day and night sensitivity (3, 4), the day mode of Hochiki multi-sensors (5) and its
// remote LED (8); a sounder its day and night volume (3, 4); a device with sub-addresses the
// configuration byte of sub-address n in element 2n + 1 and the name index of sub-address n in
// element 2n + 2. Element 2 always holds the name index of the device's own name.
inline constexpr int kSharedDataCount = 8;
inline constexpr int kSubNameCount = 3;

// One device slot of a loop. Its slot number is its index in the loop's device table plus one.
class TDeviceType : public TSigCompoundProperty {
public:
    TDeviceType(const std::string& pPropertyName, const std::string& pIndex, TSigCompoundProperty* pOwner);

    // The slot number (1 to 255).
    int SlotNumber() const;

    int DevType() const { return fDevType->ValueAsInt(); }
    void SetDevType(int Value) { fDevType->SetValueAsInt(Value); }
    int Zone() const { return fZone->ValueAsInt(); }
    void SetZone(int Value) { fZone->SetValueAsInt(Value); }
    std::string Name() const { return fName->Value(); }
    void SetName(const std::string& Value) { fName->SetValue(Value); }
    std::string Hint() const { return fHint->Value(); }
    void SetHint(const std::string& Value) { fHint->SetValue(Value); }
    int Group() const { return fGroup->ValueAsInt(); }
    void SetGroup(int Value) { fGroup->SetValueAsInt(Value); }
    int Name_Index() const { return fName_Index->ValueAsInt(); }
    void SetName_Index(int Value) { fName_Index->SetValueAsInt(Value); }
    bool HasBaseSounder() const { return fHasBaseSounder->ValueAsBool(); }
    void SetHasBaseSounder(bool Value) { fHasBaseSounder->SetValueAsBool(Value); }
    bool TypeChanged() const { return fTypeChanged->ValueAsBool(); }
    void SetTypeChanged(bool Value) { fTypeChanged->SetValueAsBool(Value); }

    // SharedData element k (1 to 8) and SubName element k (1 to 3).
    int GetSharedData(int k) const { return fSharedData->GetIntegerItem(k - 1); }
    void SetSharedData(int k, int Value) { fSharedData->SetIntegerItem(k - 1, Value); }
    std::string GetSubName(int k) const { return fSubName->GetStringItem(k - 1); }
    void SetSubName(int k, const std::string& Value) { fSubName->SetStringItem(k - 1, Value); }

    // Not fitted (type 254), zone 1, unnamed, shared data 1, 0, 0, 0, 0, 0, 0, 0.
    void Clear() override;

private:
    TSigIntegerProperty* fDevType;
    TSigIntegerProperty* fZone;
    TSigTextProperty* fName;
    TSigTextProperty* fHint;
    TSigIntegerProperty* fGroup;
    TSigIntegerProperty* fName_Index;
    TSigBooleanProperty* fHasBaseSounder;
    TSigBooleanProperty* fTypeChanged;
    TSigIntegerArray* fSharedData;
    TSigStringArray* fSubName;
};

} // namespace krn
