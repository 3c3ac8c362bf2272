/*
 * Builds a device slot as a compound property of named child properties, and gives Clear the
 * defaults of an empty slot.
 */
#include "site/devicetype.h"

#include "site/devicecatalogue.h"
#include "site/siteitems.h"

namespace krn {

TDeviceType::TDeviceType(const std::string& pPropertyName, const std::string& pIndex, TSigCompoundProperty* pOwner)
    : TSigCompoundProperty(pPropertyName, pIndex, pOwner)
{
    fDevType = NewProperty<TSigIntegerProperty>("Device Type", this);
    fZone = NewProperty<TSigIntegerProperty>("Zone", this);
    fName = NewProperty<TSigTextProperty>("Name", this);
    fHint = NewProperty<TSigTextProperty>("Hint", this);
    fGroup = NewProperty<TSigIntegerProperty>("Group", this);
    fName_Index = NewProperty<TSigIntegerProperty>("Name Index", this);
    fHasBaseSounder = NewProperty<TSigBooleanProperty>("Has Base Sounder", this);
    fTypeChanged = NewProperty<TSigBooleanProperty>("Type Changed", this);
    fSharedData = NewProperty<TSigIntegerArray>("Shared Data", this);
    fSubName = NewProperty<TSigStringArray>("SubName", this);
}

int TDeviceType::SlotNumber() const
{
    // Index is the zero-based table position as text: "0" gives slot 1, and text that is not a
    // number gives -1 + 1 = 0.
    return StrToIntDef(Index(), -1) + 1;
}

void TDeviceType::Clear()
{
    TSigCompoundProperty::Clear();
    fDevType->SetValueAsInt(kNotFittedType);
    fZone->SetValueAsInt(1);
    fName->SetValue(kNoNameAllocated);
    // kSharedDataCount - 1 is 7, the zero-based position that element 8 reaches through the k - 1
    // indexing of the accessors.
    SizeSiteTable<TSigIntegerProperty>(fSharedData, kSharedDataCount - 1);
    // Element 1 holds a detector's copy of its zone, so it is set to 1 to agree with the zone
    // written above.
    SetSharedData(1, 1);
    SizeSiteTable<TSigTextProperty>(fSubName, kSubNameCount - 1);
    for (int k = 1; k <= kSubNameCount; ++k)
        SetSubName(k, kNoNameAllocated);
}

} // namespace krn
