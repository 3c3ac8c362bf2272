/*
 * Implements the slot table of a loop and the rules for the devices in it. Each rule asks the
 * owning site for the protocol on every call, through Site(), so a change of the site's SystemType
 * applies at once. Slot numbers passed to TZYLLoop start at 1, while TDeviceArray elements start
 * at 0. Type changes go through ApplyTypeChange, removals through RemoveDevice, and SetDefaults is
 * the shared step of both. Base-sounder methods pair slot i with the slot that BaseSounderSlot
 * gives, and the sounder group is stored as that slot's zone.
 */
#include "site/zylloop.h"

#include "site/devicecatalogue.h"
#include "site/sitefile.h"
#include "site/siteitems.h"

namespace krn {

// Element i is slot i + 1; GetDevice subtracts the 1, so callers always work in slot numbers.
TDeviceType* TDeviceArray::GetDeviceItem(int i) const
{
    return SiteItem<TDeviceType>(this, i);
}

// Answers nullptr for any property name that IsSiteItemName does not accept for the device type;
// an accepted child is created as "Item" under the given index text.
TSigBaseProperty* TDeviceArray::CreateChild(const std::string& pPropertyText, const std::string& pIndexText,
                                            const std::string&, const std::string&, tErrorList*, int, int)
{
    if (!IsSiteItemName(pPropertyText, TDeviceType::kClassType))
        return nullptr;
    return NewProperty<TDeviceType>("Item", pIndexText, this);
}

TZYLLoop::TZYLLoop(const std::string& pPropertyName, TSigCompoundProperty* pOwner)
    : TSigCompoundProperty(pPropertyName, pOwner)
{
    fDevIndex = NewProperty<TSigIntegerProperty>("Device Index", this);
    fGroup = NewProperty<TSigIntegerProperty>("Group", this);
    fAsIOUnit = NewProperty<TSigBooleanProperty>("As I/O Unit", this);
    fDevice = NewProperty<TDeviceArray>("Device", this);
}

void TZYLLoop::Clear()
{
    // The base class clears the children first; the device table is then sized again, so after
    // Clear the loop always holds its fixed slot count, however many slots it had before.
    TSigCompoundProperty::Clear();
    SizeSiteTable<TDeviceType>(fDevice, kLoopSlotCount - 1);
}

TSiteFile* TZYLLoop::Site() const
{
    return GetOwnerOfType<TSiteFile>();
}

// A loop with no owning site answers stApolloLoop, so every rule below still has a protocol to go
// by.
TSystemType TZYLLoop::SystemType() const
{
    const TSiteFile* site = Site();
    return site ? site->SystemType() : TSystemType::stApolloLoop;
}

// Without an owning site the value is dropped and nothing is stored.
void TZYLLoop::SetSystemType(TSystemType Value)
{
    if (TSiteFile* site = Site())
        site->SetSystemType(Value);
}

int TZYLLoop::NoLoopDevices() const
{
    return krn::NoLoopDevices(SystemType());
}

int TZYLLoop::MaxCellCount() const
{
    return krn::MaxCellCount(SystemType());
}

std::string TZYLLoop::FullDeviceName(int pCode) const
{
    return krn::FullDeviceName(SystemType(), pCode);
}

std::string TZYLLoop::ShortDeviceName(int pCode) const
{
    return krn::ShortDeviceName(SystemType(), pCode);
}

// The classification queries use the slot's present DevType, so a caller that changes the type
// sees the new class at once.
int TZYLLoop::Classify_Device(int i) const
{
    return krn::Classify_Device(SystemType(), GetDevice(i)->DevType());
}

bool TZYLLoop::IsDetector(int i) const
{
    return krn::IsDetector(SystemType(), GetDevice(i)->DevType());
}

bool TZYLLoop::IsGroup(int i) const
{
    return krn::IsGroup(SystemType(), GetDevice(i)->DevType());
}

bool TZYLLoop::IsSet(int i) const
{
    return krn::IsSet(SystemType(), GetDevice(i)->DevType());
}

bool TZYLLoop::Has_SubAddresses(int i) const
{
    return krn::Has_SubAddresses(SystemType(), GetDevice(i)->DevType());
}

bool TZYLLoop::IsDiscovery(int i) const
{
    return krn::IsDiscovery(SystemType(), GetDevice(i)->DevType());
}

bool TZYLLoop::BS_Allowed(int i) const
{
    return krn::BS_Allowed(SystemType(), GetDevice(i)->DevType());
}

// Shared-data element k is taken from index k - 1 of the defaults. The group is written only when
// the defaults give one, and the base-sounder flag is always cleared.
void TZYLLoop::SetDefaults(int i)
{
    TDeviceType* device = GetDevice(i);
    const TDeviceDefaults defaults = DeviceDefaults(SystemType(), device->DevType());
    for (int k = 1; k <= kSharedDataCount; ++k)
        device->SetSharedData(k, defaults.SharedData[static_cast<std::size_t>(k - 1)]);
    device->SetZone(defaults.Zone);
    if (defaults.Group)
        device->SetGroup(*defaults.Group);
    device->SetHasBaseSounder(false);
}

void TZYLLoop::ApplyTypeChange(int i, int pOldType, bool pAllDefaults)
{
    TDeviceType* device = GetDevice(i);
    const int type = device->DevType();
    // When either the old or the new type is not fitted, nothing of the old device is kept.
    if (IsNotFitted(pOldType) || IsNotFitted(type)) {
        SetDefaults(i);
        return;
    }
    const TSystemType protocol = SystemType();
    const TDeviceDefaults defaults = DeviceDefaults(protocol, type);
    // An element keeps its value only when it means the same under the old and the new type. For
    // example, an element 2 that means the same for both types stays, unless pAllDefaults forces
    // the default.
    for (int k = 1; k <= kSharedDataCount; ++k)
        if (pAllDefaults || SharedDataMeaning(protocol, pOldType, k) != SharedDataMeaning(protocol, type, k))
            device->SetSharedData(k, defaults.SharedData[static_cast<std::size_t>(k - 1)]);
    // The zone stays only within 0 and the new type's highest zone; a zone of 20 on a type whose
    // highest is 16 takes the default.
    const int zone = device->Zone();
    if (zone < 0 || zone > HighestZoneOf(protocol, type))
        device->SetZone(defaults.Zone);
    if (defaults.Group)
        device->SetGroup(*defaults.Group);
}

void TZYLLoop::RemoveDevice(int i)
{
    // The name is written before the sub-names so that each sub-name copies kNoNameAllocated.
    // SetDefaults then overwrites the shared data, the zone and (where the defaults give one) the
    // group written here, using the defaults of type 0.
    TDeviceType* device = GetDevice(i);
    device->SetDevType(0);
    device->SetGroup(0);
    device->SetHint(std::string());
    device->SetName(kNoNameAllocated);
    device->SetSharedData(1, 1);
    device->SetSharedData(2, 0);
    for (int k = 1; k <= kSubNameCount; ++k)
        device->SetSubName(k, device->Name());
    device->SetName_Index(0);
    device->SetZone(1);
    SetDefaults(i);
}

int TZYLLoop::BaseSounderSlot(int i) const
{
    return krn::BaseSounderSlot(SystemType(), i);
}

bool TZYLLoop::BaseSounderFitted(int i) const
{
    // Slot 0 means the protocol keeps no base-sounder slot; otherwise the slot counts only when it
    // classifies as a sounder.
    const int slot = BaseSounderSlot(i);
    return slot != 0 && Classify_Device(slot) == kClassSounder;
}

int TZYLLoop::BaseSounderGroup(int i) const
{
    return BaseSounderFitted(i) ? GetDevice(BaseSounderSlot(i))->Zone() : 0;
}

void TZYLLoop::SetBaseSounder(int i, int pGroup)
{
    // Where the protocol keeps no base-sounder slot for slot i, neither device changes.
    const int slot = BaseSounderSlot(i);
    if (slot == 0)
        return;
    TDeviceType* sounder = GetDevice(slot);
    // Removal only clears the flag and marks the slot not fitted; its other parameters stay as
    // they were.
    if (pGroup <= 0) {
        GetDevice(i)->SetHasBaseSounder(false);
        sounder->SetDevType(kNotFittedType);
        return;
    }
    GetDevice(i)->SetHasBaseSounder(true);
    // A slot that already holds the base-sounder type keeps its parameters. The zone is written
    // after SetDefaults so that the defaults cannot replace the chosen group.
    if (const auto type = BaseSounderType(SystemType()); type && sounder->DevType() != *type) {
        sounder->SetDevType(*type);
        SetDefaults(slot);
    }
    sounder->SetZone(pGroup);
}

void TZYLLoop::RefreshBaseSounderFlags()
{
    // Only slots 1 to 127 are visited, and of these only the ones with a base-sounder slot have
    // their flag rewritten.
    for (int i = 1; i < 128; ++i)
        if (BaseSounderSlot(i) != 0)
            GetDevice(i)->SetHasBaseSounder(BaseSounderFitted(i));
}

} // namespace krn
