#pragma once

#include "site/systemtype.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace krn {

// The device catalogue of the five loop protocols: names and classes of the device type codes, the
// rules that depend on a type or its class, and the numbering of the device slots of a loop. Pure
// functions of the protocol and a type code (or slot number); the loop and device records build on them.

// The type code of a slot without a device. Every code of 254 or more counts as not fitted.
inline constexpr int kNotFittedType = 254;

// Device classes, as Classify_Device answers them. On System Sensor and Nittan loops the class is the
// type code itself.
inline constexpr int kClassManualCallPoint = 0;
inline constexpr int kClassZoneMonitor = 16; // zone monitor or monitored input
inline constexpr int kClassSwitchMonitor = 48;
inline constexpr int kClassGroupOutput = 64; // output driven by a sounder group (beacons, sounder controllers)
inline constexpr int kClassSounder = 80;
inline constexpr int kClassIOUnit = 112;  // input/output unit driven by output sets
inline constexpr int kClassOptical = 128; // optical or flame detector
inline constexpr int kClassHeat = 144;
inline constexpr int kClassIonisation = 160; // ionisation or CO detector
inline constexpr int kClassBeam = 176;
inline constexpr int kClassMultiSensor = 208;
inline constexpr int kClassNotFitted = 254;
inline constexpr int kClassUnknown = 255; // a code outside the catalogue

inline constexpr std::string_view kUnsupportedTypeName = "Un-supported type";
inline constexpr std::string_view kNotFittedFullName = "Not fitted";
inline constexpr std::string_view kNotFittedShortName = "Not Fitted";

// One named code of a protocol. FullName is empty where the code has only a short name (its full
// name is then "Un-supported type").
struct TDeviceCatalogueEntry {
    int Code;
    std::string_view FullName;
    std::string_view ShortName;
};

// The named codes of a protocol, in ascending order of code.
std::span<const TDeviceCatalogueEntry> DeviceCatalogue(TSystemType pProtocol);
// Whether the protocol names the code (a code of 254 or more is "not fitted", not a catalogue entry).
bool IsCataloguedType(TSystemType pProtocol, int pType);

// Slots of a loop in use for the protocol: 253, 254, 198, 126, 255.
int NoLoopDevices(TSystemType pProtocol);
// Cells of the loop view: 126, 254, 198, 126, 255.
int MaxCellCount(TSystemType pProtocol);

// "Not fitted" for every code of 254 or more; the catalogue's name; "Un-supported type" otherwise.
std::string FullDeviceName(TSystemType pProtocol, int pType);
// "Not Fitted" for 254 (and for 255 on Apollo, Hochiki and VANT); the catalogue's short name;
// "Un-supported type" otherwise.
std::string ShortDeviceName(TSystemType pProtocol, int pType);

// The device class of a type code (the kClass... values; on System Sensor and Nittan the code). On
// Apollo, VANT and Hochiki loops a negative code, which only a damaged file holds, gives 255.
int Classify_Device(TSystemType pProtocol, int pType);

// Whether a code stands for an empty slot (254 or more).
inline bool IsNotFitted(int pType)
{
    return pType >= kNotFittedType;
}

// Rules on a class.
bool IsDetectorClass(int pClass);       // 128, 144, 160, 208 (a beam detector is not one)
bool IsGroupClass(int pClass);          // 64, 80: driven by a sounder group
bool IsSetClass(int pClass);            // 112: driven by output sets
bool HasDetectorParameters(int pClass); // 32, 128, 144, 160, 208: sensitivity, mode and remote LED

// Rules on a type code of a protocol.
bool IsDetector(TSystemType pProtocol, int pType);
bool IsGroup(TSystemType pProtocol, int pType);
bool IsSet(TSystemType pProtocol, int pType);
// Four sub-addresses 0 to 3: classes 16, 48, 64, 112, except the Hochiki beacon (65) and remote
// indicator (66).
bool Has_SubAddresses(TSystemType pProtocol, int pType);
// VANT, or Apollo with a code above 31.
bool IsDiscovery(TSystemType pProtocol, int pType);
// May carry a base sounder: a detector, or on Hochiki also 65 and 66; never on VANT.
bool BS_Allowed(TSystemType pProtocol, int pType);

// A parameter range offered by the device dialogs, with the default a new device receives.
struct TParameterRange {
    int Min;
    int Max;
    int Default;
    bool operator==(const TParameterRange&) const = default;
};

// Day and night sensitivity: 1 to 5 (default 3) for Discovery devices, else 75 to 125 (default 100).
TParameterRange SensitivityRange(TSystemType pProtocol, int pType);
// Day and night volume of a sounder: Apollo 1 to 7 (7), Hochiki 5 to 14 (8), VANT 1 to 4 (4); none on
// System Sensor and Nittan.
std::optional<TParameterRange> VolumeRange(TSystemType pProtocol);

// The parameters a newly placed device of a type receives: its zone, its eight SharedData elements
// and, for a sounder, its Group (1).
struct TDeviceDefaults {
    int Zone = 1;
    std::array<int, 8> SharedData{};
    std::optional<int> Group;
};
TDeviceDefaults DeviceDefaults(TSystemType pProtocol, int pType);

// What element pElement (1 to 8) of SharedData holds for a device of a type. A change of type keeps
// the elements whose meaning stays and gives the others the new type's defaults.
enum class TSharedDataMeaning : std::uint8_t {
    sdUnused,
    sdZone,                 // element 1 of an ordinary device: a copy of its zone
    sdGroup,                // element 1 of a device driven by a sounder group: a copy of its group
    sdNameIndex,            // element 2; 4, 6 and 8 of a device with sub-addresses
    sdSensitivity,          // day and night sensitivity, 75 to 125
    sdDiscoverySensitivity, // day and night sensitivity of a Discovery device, 1 to 5
    sdDayMode,
    sdRemoteLED,
    sdVolume,
    sdRoutingToSets,   // a sub-address configuration byte whose output drives an output set
    sdRoutingToGroups, // one whose output drives a sounder group (types 72 and 65)
};
TSharedDataMeaning SharedDataMeaning(TSystemType pProtocol, int pType, int pElement);

// The highest zone a device of a type may be given: a sounder group (16) for devices driven by groups,
// otherwise a zone of the panel (32). 0 is "Use in Special C&E" for both.
int HighestZoneOf(TSystemType pProtocol, int pType);

// Slot numbering. Slots are numbered from 1.
enum class TSlotKind : std::uint8_t {
    skUnused,      // outside the protocol's slots (and Apollo slot 127)
    skDevice,      // the device at a loop address
    skBaseSounder, // the base sounder of the device at slot - 127 (Apollo, Hochiki)
    skSensor,      // System Sensor sensor S1 to S99
    skModule       // System Sensor module M1 to M99
};

TSlotKind SlotKind(TSystemType pProtocol, int pSlot);
inline bool IsSlotInUse(TSystemType pProtocol, int pSlot)
{
    return SlotKind(pProtocol, pSlot) != TSlotKind::skUnused;
}
// Whether the protocol keeps base sounders in slots of their own (Apollo, Hochiki).
bool HasBaseSounderSlots(TSystemType pProtocol);
bool IsBaseSounderSlot(TSystemType pProtocol, int pSlot);
// The slot of the base sounder of the device in pSlot (pSlot + 127); 0 when it can have none there.
int BaseSounderSlot(TSystemType pProtocol, int pSlot);
// The device slot whose base sounder lives in pSlot (pSlot - 127); 0 when pSlot is no base-sounder slot.
int BaseSounderOwnerSlot(TSystemType pProtocol, int pSlot);
// The type code of a fitted base sounder: 4 on Apollo, 94 on Hochiki; none elsewhere.
std::optional<int> BaseSounderType(TSystemType pProtocol);

// The number of a slot within its kind: the loop address of a device or of the device that owns a
// base sounder, the sensor number (S) or the module number (M); 0 for an unused slot.
int SlotAddress(TSystemType pProtocol, int pSlot);
// The slot of an address of a kind; 0 when the protocol has no such slot.
int AddressSlot(TSystemType pProtocol, TSlotKind pKind, int pAddress);

// The point number by which the panel (and the old configuration files) know a slot: the slot itself,
// except that System Sensor modules are numbered from 101 (slot 100 is point 101). 0 for an unused slot.
int SlotPointNumber(TSystemType pProtocol, int pSlot);
// The slot of a point number; 0 when none.
int PointNumberSlot(TSystemType pProtocol, int pPoint);

// Apollo addresses 112 to 126 double as sounder group command addresses: a fitted device other than a
// sounder placed there disables group commands to that group.
bool IsGroupCommandSlot(TSystemType pProtocol, int pSlot);

} // namespace krn
