#pragma once

#include "framework/sigbooleanproperty.h"
#include "framework/sigcompoundproperty.h"
#include "framework/sigintegerarray.h"
#include "framework/sigintegerproperty.h"
#include "framework/sigtextproperty.h"

#include <cstdint>
#include <string>

namespace krn {

// Zone numbering: 1 to 32 are the panel's own zones, 33 to 40 stand for the networked panels 1 to 8,
// zone 0 is the entry used only by the special cause and effect rules.
inline constexpr int kLastZone = 40;
inline constexpr int kLastPanelZone = 32;
inline constexpr int kNetworkPanelCount = 8;
inline constexpr const char* kSpecialCEName = "Use in Special C&E";

// A stored delay or reset time of 65535 seconds means infinite; the duration editors show it as "--".
inline constexpr int kInfiniteDuration = 65535;

// Sounder groups 1 to 16; output sets 1 to 16 with the two panel relays as set entries 17 and 18.
inline constexpr int kLastGroup = 16;
inline constexpr int kLastOutputSet = 16;
inline constexpr int kRelay1Set = 17;
inline constexpr int kRelay2Set = 18;

// Sounder group states of a zone ("Groups" elements 1 to 16).
inline constexpr int kGroupOff = 0;
inline constexpr int kGroupAlert = 1; // pulsed
inline constexpr int kGroupEvac = 2;  // continuous

// Output set states of a zone ("Zone Sets" elements 1 to 18).
inline constexpr int kSetNotTriggered = 0;
inline constexpr int kSetPulsed = 1;
inline constexpr int kSetContinuous = 2;
inline constexpr int kSetDelayed = 3;

// Dependency options: elements 1 to 3 hold the day (occupied) options, 4 to 6 the night ones.
inline constexpr int kDayDependancyKind = 1;
inline constexpr int kDayDetectorReset = 2;
inline constexpr int kDayAlarmReset = 3;
inline constexpr int kNightDependancyKind = 4;
inline constexpr int kNightDetectorReset = 5;
inline constexpr int kNightAlarmReset = 6;

// Dependency kinds (elements 1 and 4).
inline constexpr int kDependancyA = 1;
inline constexpr int kDependancyB = 2;
inline constexpr int kDependancyC = 3;
inline constexpr int kDependancyNormal = 4;
inline constexpr int kDependancyInvestigation = 5;
inline constexpr int kDependancyDwelling = 6;

// Kind "A" allows a detector reset time of at most 60 seconds, kind "B" needs an alarm reset time of
// at least 300 seconds.
inline constexpr int kDependancyAMaxDetectorReset = 60;
inline constexpr int kDependancyBMinAlarmReset = 300;

// One zone: its name, output delays, what starts the delays, its dependency options and the states
// in which its alarm puts the sounder groups, output sets and panel relays. An item of the zone list;
// its index is the zone number.
class TZone : public TSigCompoundProperty {
public:
    TZone(const std::string& pPropertyName, const std::string& pIndex, TSigCompoundProperty* pOwner);

    // The zone number: the item's index in the zone list.
    int ZoneNumber() const;

    std::string Name() const { return fName->Value(); }
    void SetName(const std::string& Value) { fName->SetValue(Value); }
    bool MCP() const { return fMCP->ValueAsBool(); }
    void SetMCP(bool Value) { fMCP->SetValueAsBool(Value); }
    bool Detector() const { return fDetector->ValueAsBool(); }
    void SetDetector(bool Value) { fDetector->SetValueAsBool(Value); }
    int RemoteDelay() const { return fRemoteDelay->ValueAsInt(); }
    void SetRemoteDelay(int Value) { fRemoteDelay->SetValueAsInt(Value); }
    int SounderDelay() const { return fSounderDelay->ValueAsInt(); }
    void SetSounderDelay(int Value) { fSounderDelay->SetValueAsInt(Value); }
    int Relay1Delay() const { return fRelay1Delay->ValueAsInt(); }
    void SetRelay1Delay(int Value) { fRelay1Delay->SetValueAsInt(Value); }
    int Relay2Delay() const { return fRelay2Delay->ValueAsInt(); }
    void SetRelay2Delay(int Value) { fRelay2Delay->SetValueAsInt(Value); }
    bool NonFire() const { return fNonFire->ValueAsBool(); }
    void SetNonFire(bool Value) { fNonFire->SetValueAsBool(Value); }
    bool EndDelays() const { return fEndDelays->ValueAsBool(); }
    void SetEndDelays(bool Value) { fEndDelays->SetValueAsBool(Value); }

    // State of sounder group g (1 to 16), as a byte.
    std::uint8_t GetGroup(int g) const { return static_cast<std::uint8_t>(fGroups->GetIntegerItem(g)); }
    void SetGroup(int g, int State) { fGroups->SetIntegerItem(g, State); }
    // State of output set s (1 to 16) or panel relay 1 or 2 (17, 18).
    int GetZoneSet(int s) const { return fZoneSets->GetIntegerItem(s); }
    void SetZoneSet(int s, int State) { fZoneSets->SetIntegerItem(s, State); }
    // Dependency option k (1 to 6).
    int GetDependancy(int k) const { return fDependencies->GetIntegerItem(k); }
    void SetDependancy(int k, int Value) { fDependencies->SetIntegerItem(k, Value); }

    // The zone's day or night dependency kind is "Investigation": its output delays then count
    // against the panel's limit on the total output delay.
    bool UsesInvestigation() const;
    // Keeps the stored reset times within what the dependency kinds allow, for day and night: kind
    // "A" lowers a detector reset time above 60 to 60, kind "B" raises an alarm reset time below 300
    // to 300. The dependency dialog applies this when it shows and when it is accepted.
    void ApplyDependancyTimeRules();

    TSigIntegerArray* GroupsArray() const { return fGroups; }
    TSigIntegerArray* ZoneSetsArray() const { return fZoneSets; }
    TSigIntegerArray* DependenciesArray() const { return fDependencies; }

    // Defaults: groups 1 to 5 evacuate, relays continuous, normal dependency, detectors start the
    // delays, named "Zone n" or "Panel n-32".
    void Clear() override;

private:
    TSigTextProperty* fName;
    TSigBooleanProperty* fMCP;
    TSigBooleanProperty* fDetector;
    TSigIntegerProperty* fRemoteDelay;
    TSigIntegerProperty* fSounderDelay;
    TSigIntegerProperty* fRelay1Delay;
    TSigIntegerProperty* fRelay2Delay;
    TSigIntegerProperty* fDetectorReset;
    TSigIntegerProperty* fAlarmReset;
    TSigBooleanProperty* fNonFire;
    TSigBooleanProperty* fEndDelays;
    TSigIntegerArray* fGroups;
    TSigIntegerArray* fZoneSets;
    TSigIntegerArray* fDependencies;
};

// The default name of zone n: "Zone n" for the panel's zones, "Panel n-32" for the networked panels.
std::string DefaultZoneName(int n);

} // namespace krn
