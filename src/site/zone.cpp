/*
 * Sets a zone's defaults and its dependency rules on top of the property tree. The constructor
 * creates the child properties, and Clear sizes the three integer tables and fills them. The
 * dependency helpers read and write the six-element Dependencies table through GetDependancy and
 * SetDependancy.
 */
#include "site/zone.h"

#include "framework/sigstrings.h"
#include "site/siteitems.h"

namespace krn {

std::string DefaultZoneName(int n)
{
    // Example: with kLastPanelZone at 32, n = 35 gives "Panel 3", n = 32 gives "Zone 32" and n = 0
    // gives "Zone 0".
    if (n > kLastPanelZone)
        return "Panel " + IntToStr(n - kLastPanelZone);
    return "Zone " + IntToStr(n);
}

TZone::TZone(const std::string& pPropertyName, const std::string& pIndex, TSigCompoundProperty* pOwner)
    : TSigCompoundProperty(pPropertyName, pIndex, pOwner)
{
    fName = NewProperty<TSigTextProperty>("Name", this);
    fMCP = NewProperty<TSigBooleanProperty>("MCP", this);
    fDetector = NewProperty<TSigBooleanProperty>("Detector", this);
    fRemoteDelay = NewProperty<TSigIntegerProperty>("Remote Delay", this);
    fSounderDelay = NewProperty<TSigIntegerProperty>("Sounder Delay", this);
    fRelay1Delay = NewProperty<TSigIntegerProperty>("Relay 1 Delay", this);
    fRelay2Delay = NewProperty<TSigIntegerProperty>("Relay 2 Delay", this);
    fDetectorReset = NewProperty<TSigIntegerProperty>("Detector Reset", this);
    fAlarmReset = NewProperty<TSigIntegerProperty>("Alarm Reset", this);
    fNonFire = NewProperty<TSigBooleanProperty>("NonFire", this);
    fEndDelays = NewProperty<TSigBooleanProperty>("End Delays", this);
    fGroups = NewProperty<TSigIntegerArray>("Groups", this);
    fZoneSets = NewProperty<TSigIntegerArray>("Zone Sets", this);
    fDependencies = NewProperty<TSigIntegerArray>("Dependencies", this);
}

int TZone::ZoneNumber() const
{
    // An index that is not a number gives 0, the special zone's number.
    return StrToIntDef(Index(), 0);
}

void TZone::Clear()
{
    TSigCompoundProperty::Clear();
    fName->SetValue(std::string());
    SizeSiteTable<TSigIntegerProperty>(fGroups, kLastGroup);
    // Element 0 of the groups table is not written here; groups 1 to 5 evacuate and 6 to 16 stay
    // off.
    for (int g = 1; g <= kLastGroup; ++g)
        fGroups->SetIntegerItem(g, g <= 5 ? kGroupEvac : kGroupOff);
    SizeSiteTable<TSigIntegerProperty>(fZoneSets, kLastZone);
    // The loop starts at 0, so element 0 is written too: 0 to 16 are not triggered, and relay
    // entries 17 and 18 are continuous.
    for (int s = 0; s <= kRelay2Set; ++s)
        fZoneSets->SetIntegerItem(s, s >= kRelay1Set ? kSetContinuous : kSetNotTriggered);
    fRemoteDelay->SetValueAsInt(0);
    fSounderDelay->SetValueAsInt(0);
    fRelay1Delay->SetValueAsInt(0);
    fRelay2Delay->SetValueAsInt(0);
    SizeSiteTable<TSigIntegerProperty>(fDependencies, 6);
    // Both periods get the normal kind with a 60 s detector reset and a 300 s alarm reset, which
    // already fall within the A and B limits.
    fDependencies->SetIntegerItem(kDayDependancyKind, kDependancyNormal);
    fDependencies->SetIntegerItem(kNightDependancyKind, kDependancyNormal);
    fDependencies->SetIntegerItem(kDayDetectorReset, 60);
    fDependencies->SetIntegerItem(kDayAlarmReset, 300);
    fDependencies->SetIntegerItem(kNightDetectorReset, 60);
    fDependencies->SetIntegerItem(kNightAlarmReset, 300);
    fDetector->SetValueAsBool(true);
    fMCP->SetValueAsBool(false);
    fNonFire->SetValueAsBool(false);
    fName->SetValue(DefaultZoneName(ZoneNumber()));
}

bool TZone::UsesInvestigation() const
{
    return GetDependancy(kDayDependancyKind) == kDependancyInvestigation ||
           GetDependancy(kNightDependancyKind) == kDependancyInvestigation;
}

void TZone::ApplyDependancyTimeRules()
{
    struct TPeriod {
        int Kind, DetectorReset, AlarmReset;
    };
    // Example: day kind A with detector reset 90 is lowered to 60, and night kind B with alarm
    // reset 120 is raised to 300. Other kinds and in-range times are left alone.
    for (const TPeriod p : {TPeriod{kDayDependancyKind, kDayDetectorReset, kDayAlarmReset},
                            TPeriod{kNightDependancyKind, kNightDetectorReset, kNightAlarmReset}}) {
        const int kind = GetDependancy(p.Kind);
        if (kind == kDependancyA && GetDependancy(p.DetectorReset) > kDependancyAMaxDetectorReset)
            SetDependancy(p.DetectorReset, kDependancyAMaxDetectorReset);
        else if (kind == kDependancyB && GetDependancy(p.AlarmReset) < kDependancyBMinAlarmReset)
            SetDependancy(p.AlarmReset, kDependancyBMinAlarmReset);
    }
}

} // namespace krn
