/*
 * Answers questions about device type codes and loop slots from constant tables, one traits row
 * per protocol. Each protocol's catalogue of named codes is kept in ascending order so Find can
 * search it with lower_bound. The traits rows are indexed by the protocol's ordinal, and
 * static_asserts check both layouts at compile time. Classify_Device turns a code into a class,
 * and most rules are built on that class: detector, group, set, sub-addresses, defaults and
 * SharedData meanings. The slot functions map slot numbers to kinds, addresses and panel point
 * numbers and back, answering 0 or skUnused outside the protocol's range.
 */
#include "site/devicecatalogue.h"

#include "site/iorouting.h"
#include "site/zone.h"

#include <algorithm>
#include <array>

namespace krn {

namespace {

using TEntry = TDeviceCatalogueEntry;

// Apollo (XP95, Series 90, Discovery).
constexpr TEntry kApollo[] = {
    {4, "Addressable sounder/Sounder Control Unit", "Sndr/SCU"},
    {5, "", "Sndr/SCU"},
    {6, "", "Sndr/SCU"},
    {7, "", "Sndr/SCU"},
    {8, "I/O Unit", "I/O Unit"},
    {9, "", "Mini sw"},
    {10, "", "sw Mon"},
    {12, "Ionisation smoke detector", "XP95/S90 Ion"},
    {16, "Zone Monitor", "Zone Mon"},
    {17, "Mini switch monitor", "Sw Mon+"},
    {19, "", "Aspiring"},
    {20, "Optical smoke detector", "XP95/S90 Opt"},
    {21, "Beam detector", "Beam Det"},
    {22, "Flame detector", "Flame Det"},
    {23, "Multi-Sensor detector", "XP95/S90 Multi"},
    {24, "Temperature monitor", "XP95/S90 Heat"},
    {25, "High temperature monitor", "Hi Temp"},
    {26, "", "Hi Temp"},
    {27, "", "Hi Temp"},
    {28, "Series 90 Manual Call-Point", "S90 MCP"},
    {29, "", "Mini sw"},
    {30, "", "Pri sw"},
    {31, "XP95 Manual Call-Point", "XP95 MCP"},
    {32, "", "Sndr/SCU"},
    {40, "", "Sndr/SCU"},
    {48, "Discovery Sounder Beacon", "Sndr/SCU"},
    {49, "Discovery Sounder Base", "Sndr/SCU"},
    {52, "Discovery Voice Sounder/Beacon", "Voice Sndr"},
    {53, "Discovery Voice Sounder", "Voice Sndr"},
    {56, "", "Sndr/SCU"},
    {63, "Sounder IO Unit", "Sounder IO"},
    {64, "", "I/O Unit"},
    {72, "", "Mini sw"},
    {80, "", "sw Mon"},
    {96, "Discovery Ionisation Detector", "Disc Ion"},
    {105, "Discovery CO Detector", "Disc CO"},
    {112, "Discovery CO/Heat Detector", "Disc CO/Heat"},
    {127, "Non-Latch IO", "Non-Latch IO"},
    {128, "", "Zone Mon"},
    {136, "", "Sw Mon+"},
    {152, "", "Aspiring"},
    {160, "Discovery Optical Detector", "Disc Opt"},
    {161, "", "XP95/S90 Multi"},
    {168, "", "Beam Det"},
    {176, "", "Flame Det"},
    {184, "Discovery Multi Sensor", "Disc Multi"},
    {185, "", "Disc Multi"},
    {192, "Discovery Heat Sensor", "Disc Heat"},
    {200, "", "Hi Temp"},
    {208, "", "Hi Temp"},
    {216, "", "Hi Temp"},
    {232, "", "Mini sw"},
    {240, "", "Pri sw"},
    {248, "Discovery Manual Call-Point", "Disc MCP"},
};

constexpr TEntry kHochiki[] = {
    {0, "Manual CallPoint", "MCP"},
    {18, "Addressable Base", "Add Base"},
    {20, "Master Addressable Base", "Add Base"},
    {21, "Mini Zone Monitor", "Mini Zone Mon"},
    {25, "Dual Zone Monitor", "Dual Zone Mon"},
    {57, "Switch Module", "Sw Module"},
    {65, "Addressable Beacon", "Beacon"},
    {66, "Remote Indicator", "Remote Indicator"},
    {72, "Sounder Controller (Groups)", "Sounder Cont (Groups)"},
    {79, "Sounder IO Unit", "Sounder IO"},
    {94, "Base Sounder", "Base/Wall Sndr"},
    {120, "Sounder Controller (Sets)", "Sounder Cont(Sets)"},
    {124, "Relay Module", "Relay Unit"},
    {125, "I/O Module", "I/O Module"},
    {127, "Non-Latch IO", "Non-Latch IO"},
    {136, "Optical detector", "Optical"},
    {152, "Heat sensor", "Heat"},
    {168, "Ionisation detector", "Ion"},
    {216, "Multi sensor", "Multi"},
};

constexpr TEntry kSysSensor[] = {
    {1, "Temperature detector", "Temp"},  {2, "Ionisation smoke detector", "Ion"},
    {3, "Optical smoke detector", "Opt"}, {4, "Omni sensor", "Omni"},
    {5, "Manual call point", "MCP"},      {6, "Loop powered sounder", "Sounder"},
    {7, "Zone monitor", "Zone Mon"},      {8, "Output unit", "O/P Unit"},
};

// The short names of the Nittan codes are this tool's own, in the style of the other protocols.
constexpr TEntry kNittan[] = {
    {1, "Addressable sounder", "Sounder"},   {2, "Output module", "O/P Module"},
    {3, "Ionisation smoke detector", "Ion"}, {4, "Zone monitor", "Zone Mon"},
    {5, "Optical smoke detector", "Opt"},    {6, "Temperature monitor", "Temp"},
    {7, "Manual call point", "MCP"},         {8, "Input module", "I/P Module"},
};

constexpr TEntry kVANT[] = {
    {4, "Addressable sounder/Sounder Control Unit", "Sndr/VAD"},
    {5, "", "Sndr/VAD"},
    {6, "", "Sndr/VAD"},
    {7, "", "Sndr/VAD"},
    {8, "I/O Unit", "I/O Unit"},
    {9, "Mains I/O Unit", "Mains I/O"},
    {10, "", "sw Mon"},
    {12, "Ionisation smoke detector", "Ionisation"},
    {16, "Zone Monitor", "Zone Mon"},
    {17, "Mini switch monitor", "Sw Mon+"},
    {19, "", "Aspiring"},
    {20, "Optical Smoke detector", "Optical"},
    {21, "Beam detector", "Beam Det"},
    {22, "Flame detector", "Flame Det"},
    {23, "Multi-Sensor detector", "Multi"},
    {24, "Heat Detector", "Heat"},
    {25, "High temperature monitor", "Hi Temp"},
    {26, "", "Hi Temp"},
    {27, "", "Hi Temp"},
    {31, "Manual Call-Point", "MCP"},
    {32, "Sounder", "Sounder"},
    {40, "", "Sndr/VAD"},
    {48, "Sounder/VAD", "Sndr/VAD"},
    {52, "Voice Sounder/VAD", "Voice Sndr/VAD"},
    {53, "Voice Sounder", "Voice Sndr"},
    {56, "", "Sndr/VAD"},
    {63, "Sounder IO Unit", "Sounder IO"},
    {64, "", "I/O Unit"},
    {65, "Hush Switch 2", "HS2"},
    {72, "", "Mains I/O"},
    {80, "", "sw Mon"},
    {127, "Non-Latch IO", "Non-Latch IO"},
    {128, "", "Zone Mon"},
    {136, "", "Sw Mon+"},
    {152, "", "Aspiring"},
    {160, "Optical Smoke detector", "Optical"},
    {168, "", "Beam Det"},
    {176, "", "Flame Det"},
    {184, "Multi-Sensor detector", "Multi"},
    {192, "Heat Detector", "Heat"},
    {200, "", "Hi Temp"},
    {208, "", "Hi Temp"},
    {216, "", "Hi Temp"},
};

// Class of the reduced type code on Apollo and VANT loops.
constexpr std::array<std::uint8_t, 32> kApolloClasses = {
    255, 255, 255, 255, // 0-3
    80,  80,  80,  80,  // 4-7
    112, 112,           // 8-9
    48,  48,            // 10-11
    160, 160, 160, 160, // 12-15
    16,                 // 16
    48,  48,            // 17-18
    16,                 // 19
    128,                // 20
    176,                // 21
    128,                // 22
    208,                // 23
    144, 144, 144, 144, // 24-27
    0,   0,   0,   0,   // 28-31
};

// Look-ups search the tables by halving.
constexpr bool Ascending(std::span<const TEntry> pEntries)
{
    // Compares codes only, so the assertion below checks the order of the codes, not that they are
    // unique.
    return std::is_sorted(pEntries.begin(), pEntries.end(),
                          [](const TEntry& a, const TEntry& b) { return a.Code < b.Code; });
}
// Find relies on this order, so an entry placed out of order stops the build instead of making
// lookups miss.
static_assert(Ascending(kApollo) && Ascending(kHochiki) && Ascending(kSysSensor) && Ascending(kNittan) &&
              Ascending(kVANT));

// The numbers that set the protocols apart, one row each in ordinal order.
struct TProtocolTraits {
    // Must equal the row's position, which InOrdinalOrder checks.
    TSystemType Protocol;
    std::span<const TEntry> Catalogue;
    // The number of slots, used as the upper bound by SlotKind, SlotPointNumber and
    // PointNumberSlot.
    int NoLoopDevices;
    int MaxCellCount;
    // nullopt where the protocol has no sounder volume.
    std::optional<TParameterRange> Volume;
    std::optional<int> BaseSounderType;
};

// Rows follow the enumeration order so that Traits can index them by ordinal.
constexpr TProtocolTraits kProtocolTraits[] = {
    {TSystemType::stApolloLoop, kApollo, 253, 126, TParameterRange{1, 7, 7}, 4},
    {TSystemType::stHochikiLoop, kHochiki, 254, 254, TParameterRange{5, 14, 8}, 94},
    {TSystemType::stSysSensorLoop, kSysSensor, 198, 198, std::nullopt, std::nullopt},
    {TSystemType::stNittanLoop, kNittan, 126, 126, std::nullopt, std::nullopt},
    {TSystemType::stVANTLoop, kVANT, 255, 255, TParameterRange{1, 4, 4}, std::nullopt},
};

constexpr bool InOrdinalOrder()
{
    // Row i must hold the protocol whose ordinal is i, and the count must match every system type,
    // so no row is missing or extra.
    for (std::size_t i = 0; i < std::size(kProtocolTraits); ++i)
        if (static_cast<std::size_t>(kProtocolTraits[i].Protocol) != i)
            return false;
    return std::size(kProtocolTraits) == kAllSystemTypes.size();
}
static_assert(InOrdinalOrder());

// The row of a protocol; an ordinal outside the enumeration (only a damaged value holds one) has no
// catalogue, no slots and no cells.
const TProtocolTraits& Traits(TSystemType pProtocol)
{
    // The catalogue is empty, so Find returns nullptr for any code, and the slot and cell counts
    // are 0.
    static constexpr TProtocolTraits kNone{TSystemType::stApolloLoop, {}, 0, 0, std::nullopt, std::nullopt};
    const auto i = static_cast<std::size_t>(pProtocol);
    return i < std::size(kProtocolTraits) ? kProtocolTraits[i] : kNone;
}

// Binary search of the protocol's catalogue, giving nullptr when the code is absent. For example,
// Apollo 11 stops at entry 12, which differs, so the result is nullptr.
const TEntry* Find(TSystemType pProtocol, int pType)
{
    const auto entries = DeviceCatalogue(pProtocol);
    const auto it = std::lower_bound(entries.begin(), entries.end(), pType,
                                     [](const TEntry& e, int code) { return e.Code < code; });
    if (it == entries.end() || it->Code != pType)
        return nullptr;
    return &*it;
}

} // namespace

std::span<const TDeviceCatalogueEntry> DeviceCatalogue(TSystemType pProtocol)
{
    return Traits(pProtocol).Catalogue;
}

bool IsCataloguedType(TSystemType pProtocol, int pType)
{
    return Find(pProtocol, pType) != nullptr;
}

int NoLoopDevices(TSystemType pProtocol)
{
    return Traits(pProtocol).NoLoopDevices;
}

int MaxCellCount(TSystemType pProtocol)
{
    return Traits(pProtocol).MaxCellCount;
}

std::string FullDeviceName(TSystemType pProtocol, int pType)
{
    // Every code of 254 or more is answered before the catalogue is searched.
    if (IsNotFitted(pType))
        return std::string(kNotFittedFullName);
    const TEntry* e = Find(pProtocol, pType);
    // Apollo 5, for example, is catalogued with only the short name "Sndr/SCU", so its full name
    // is "Un-supported type".
    if (e == nullptr || e->FullName.empty())
        return std::string(kUnsupportedTypeName);
    return std::string(e->FullName);
}

std::string ShortDeviceName(TSystemType pProtocol, int pType)
{
    if (pType == 254)
        return std::string(kNotFittedShortName);
    // On System Sensor and Nittan, 255 is looked up instead; their catalogues end at 8, so it
    // gives "Un-supported type".
    if (pType == 255 && pProtocol != TSystemType::stSysSensorLoop && pProtocol != TSystemType::stNittanLoop)
        return std::string(kNotFittedShortName);
    const TEntry* e = Find(pProtocol, pType);
    if (e == nullptr)
        return std::string(kUnsupportedTypeName);
    return std::string(e->ShortName);
}

int Classify_Device(TSystemType pProtocol, int pType)
{
    switch (pProtocol) {
    case TSystemType::stApolloLoop:
    case TSystemType::stVANTLoop: {
        if (pType >= 254)
            return kClassNotFitted;
        // A negative code (only a damaged file holds one) lies outside the catalogue.
        if (pType < 0)
            return kClassUnknown;
        // Type 127 is treated as 8 (class 112, I/O unit). Codes above 31 are divided by 8 to fit
        // the 32-entry table: Apollo 160 gives index 20, class 128 (optical), and 253 gives 31.
        // Codes 0 to 31 index the table directly.
        int t = pType == 127 ? 8 : pType;
        if (t > 31)
            t /= 8;
        return kApolloClasses[static_cast<std::size_t>(t)];
    }
    case TSystemType::stHochikiLoop:
        if (pType >= 254)
            return kClassNotFitted;
        if (pType < 0)
            return kClassUnknown;
        // The class is the code's upper four bits: 216 & 240 = 208 (multi-sensor) and 65 & 240 =
        // 64 (group output).
        return pType & 240;
    case TSystemType::stSysSensorLoop:
    case TSystemType::stNittanLoop:
        // No range check here, so the code comes back as it is; 254 and 255 then equal
        // kClassNotFitted and kClassUnknown.
        return pType;
    }
    // Reached only by an ordinal outside the enumeration.
    return kClassUnknown;
}

bool IsDetectorClass(int pClass)
{
    return pClass == kClassOptical || pClass == kClassHeat || pClass == kClassIonisation || pClass == kClassMultiSensor;
}

bool IsGroupClass(int pClass)
{
    return pClass == kClassSounder || pClass == kClassGroupOutput;
}

bool IsSetClass(int pClass)
{
    return pClass == kClassIOUnit;
}

bool HasDetectorParameters(int pClass)
{
    // Class 32 gets the detector parameters without counting as a detector in IsDetectorClass.
    return pClass == 32 || IsDetectorClass(pClass);
}

bool IsDetector(TSystemType pProtocol, int pType)
{
    return IsDetectorClass(Classify_Device(pProtocol, pType));
}

bool IsGroup(TSystemType pProtocol, int pType)
{
    return IsGroupClass(Classify_Device(pProtocol, pType));
}

bool IsSet(TSystemType pProtocol, int pType)
{
    return IsSetClass(Classify_Device(pProtocol, pType));
}

bool Has_SubAddresses(TSystemType pProtocol, int pType)
{
    const int c = Classify_Device(pProtocol, pType);
    // Only these four classes can have sub-addresses.
    if (c != kClassIOUnit && c != kClassZoneMonitor && c != kClassSwitchMonitor && c != kClassGroupOutput)
        return false;
    // Hochiki 65 and 66 classify as 64 (65 & 240) but have no sub-addresses.
    return pProtocol != TSystemType::stHochikiLoop || (pType != 65 && pType != 66);
}

bool IsDiscovery(TSystemType pProtocol, int pType)
{
    // Every VANT code counts as Discovery, including the not-fitted codes.
    return pProtocol == TSystemType::stVANTLoop || (pProtocol == TSystemType::stApolloLoop && pType > 31);
}

bool BS_Allowed(TSystemType pProtocol, int pType)
{
    // VANT is checked first, so even its detectors give false.
    if (pProtocol == TSystemType::stVANTLoop)
        return false;
    if (IsDetector(pProtocol, pType))
        return true;
    return pProtocol == TSystemType::stHochikiLoop && (pType == 65 || pType == 66);
}

TParameterRange SensitivityRange(TSystemType pProtocol, int pType)
{
    // For example, Apollo 160 is Discovery (1 to 5), while Apollo 20 is not (75 to 125).
    if (IsDiscovery(pProtocol, pType))
        return {1, 5, 3};
    return {75, 125, 100};
}

std::optional<TParameterRange> VolumeRange(TSystemType pProtocol)
{
    return Traits(pProtocol).Volume;
}

TDeviceDefaults DeviceDefaults(TSystemType pProtocol, int pType)
{
    TDeviceDefaults d;
    // Elements 1 to 8 sit at indices 0 to 7, so SharedData[2] and [3] are elements 3 and 4, the
    // day and night values in SharedDataMeaning.
    d.SharedData = {0, 0, 255, 0, 255, 0, 255, 0};
    const int deviceClass = Classify_Device(pProtocol, pType);
    if (HasDetectorParameters(deviceClass)) {
        const int sensitivity = SensitivityRange(pProtocol, pType).Default;
        d.SharedData[2] = sensitivity;
        d.SharedData[3] = sensitivity;
    } else if (deviceClass == kClassGroupOutput) {
        // Zone 0 is "Use in Special C&E" (see HighestZoneOf).
        d.Zone = 0;
    } else if (deviceClass == kClassSounder) {
        d.Group = 1;
        // System Sensor and Nittan have no volume, so elements 3 and 4 keep their 255 and 0.
        if (const auto volume = VolumeRange(pProtocol)) {
            d.SharedData[2] = volume->Default;
            d.SharedData[3] = volume->Default;
        }
    } else if (deviceClass == kClassIOUnit) {
        d.Zone = 0;
        if (pProtocol == TSystemType::stVANTLoop) {
            // Sub-address 0 is the output (set 1) and sub-address 1 the input (zone 1); the Hush
            // Switch also has sub-address 2 as an input on channel 2 without a zone.
            d.SharedData[0] = 129;
            d.SharedData[2] = 1;
            if (pType == 65)
                d.SharedData[4] = 64;
        } else {
            // Elements 1 and 3, which SharedDataMeaning reads as sub-address configuration bytes.
            d.SharedData[0] = 1;
            d.SharedData[2] = 129;
        }
    }
    return d;
}

TSharedDataMeaning SharedDataMeaning(TSystemType pProtocol, int pType, int pElement)
{
    using enum TSharedDataMeaning;
    // Sub-address devices pair their elements: odd elements are configuration bytes and even
    // elements are name indices, so element 3 is routing and element 4 is a name index.
    if (Has_SubAddresses(pProtocol, pType)) {
        if (pElement % 2 == 0)
            return sdNameIndex;
        // RoutesToGroups decides which of the two routings a configuration byte holds.
        return RoutesToGroups(pType) ? sdRoutingToGroups : sdRoutingToSets;
    }
    const int deviceClass = Classify_Device(pProtocol, pType);
    switch (pElement) {
    case 1:
        // Element 1 copies the group for group-driven classes and the zone for all others.
        return IsGroupClass(deviceClass) ? sdGroup : sdZone;
    case 2:
        return sdNameIndex;
    case 3:
    case 4:
        // Elements 3 and 4 are the day and night values: sensitivity on Discovery's 1 to 5 scale
        // or on 75 to 125, or volume for a sounder.
        if (HasDetectorParameters(deviceClass))
            return IsDiscovery(pProtocol, pType) ? sdDiscoverySensitivity : sdSensitivity;
        return deviceClass == kClassSounder ? sdVolume : sdUnused;
    case 5:
        return HasDetectorParameters(deviceClass) ? sdDayMode : sdUnused;
    case 8:
        return HasDetectorParameters(deviceClass) ? sdRemoteLED : sdUnused;
    default:
        return sdUnused;
    }
}

int HighestZoneOf(TSystemType pProtocol, int pType)
{
    // Goes through the class, so Hochiki 65 (class 64) gets the group limit.
    return IsGroup(pProtocol, pType) ? kLastGroup : kLastPanelZone;
}

TSlotKind SlotKind(TSystemType pProtocol, int pSlot)
{
    // The range check comes first, so each protocol case below only sees slots 1 to NoLoopDevices.
    if (pSlot < 1 || pSlot > NoLoopDevices(pProtocol))
        return TSlotKind::skUnused;
    switch (pProtocol) {
    case TSystemType::stApolloLoop:
        // Apollo: slots 1 to 126 are devices, 127 is unused, and 128 to 253 are the base sounders
        // of devices 1 to 126.
        if (pSlot == 127)
            return TSlotKind::skUnused;
        return pSlot < 127 ? TSlotKind::skDevice : TSlotKind::skBaseSounder;
    case TSystemType::stHochikiLoop:
        // Hochiki: slots 1 to 127 are devices, and 128 to 254 are the base sounders of devices 1
        // to 127.
        return pSlot <= 127 ? TSlotKind::skDevice : TSlotKind::skBaseSounder;
    case TSystemType::stSysSensorLoop:
        // System Sensor: slots 1 to 99 are sensors S1 to S99, and 100 to 198 are modules M1 to
        // M99.
        return pSlot <= 99 ? TSlotKind::skSensor : TSlotKind::skModule;
    case TSystemType::stNittanLoop:
    case TSystemType::stVANTLoop:
        return TSlotKind::skDevice;
    }
    return TSlotKind::skUnused;
}

bool HasBaseSounderSlots(TSystemType pProtocol)
{
    return pProtocol == TSystemType::stApolloLoop || pProtocol == TSystemType::stHochikiLoop;
}

bool IsBaseSounderSlot(TSystemType pProtocol, int pSlot)
{
    return SlotKind(pProtocol, pSlot) == TSlotKind::skBaseSounder;
}

int BaseSounderSlot(TSystemType pProtocol, int pSlot)
{
    // Only device slots on Apollo and Hochiki have a base sounder slot; Apollo 126 gives 253,
    // while Apollo 127 is unused and gives 0.
    if (!HasBaseSounderSlots(pProtocol) || SlotKind(pProtocol, pSlot) != TSlotKind::skDevice)
        return 0;
    return pSlot + 127;
}

int BaseSounderOwnerSlot(TSystemType pProtocol, int pSlot)
{
    return IsBaseSounderSlot(pProtocol, pSlot) ? pSlot - 127 : 0;
}

std::optional<int> BaseSounderType(TSystemType pProtocol)
{
    return Traits(pProtocol).BaseSounderType;
}

int SlotAddress(TSystemType pProtocol, int pSlot)
{
    switch (SlotKind(pProtocol, pSlot)) {
    case TSlotKind::skUnused:
        return 0;
    case TSlotKind::skDevice:
    case TSlotKind::skSensor:
        return pSlot;
    case TSlotKind::skBaseSounder:
        // Base sounder slot 128 and module slot 100 (M1) both have address 1.
        return pSlot - 127;
    case TSlotKind::skModule:
        return pSlot - 99;
    }
    return 0;
}

int AddressSlot(TSystemType pProtocol, TSlotKind pKind, int pAddress)
{
    // Addresses are small; a huge one must not overflow on its way to a slot number.
    if (pAddress < 1 || pAddress > 255)
        return 0;
    int slot = 0;
    switch (pKind) {
    case TSlotKind::skUnused:
        return 0;
    case TSlotKind::skDevice:
    case TSlotKind::skSensor:
        slot = pAddress;
        break;
    case TSlotKind::skBaseSounder:
        slot = pAddress + 127;
        break;
    case TSlotKind::skModule:
        slot = pAddress + 99;
        break;
    }
    // The slot is checked against SlotKind, so an address beyond its kind's range gives 0. An
    // Apollo base sounder address of 127 makes slot 254, past 253, and a System Sensor module 100
    // makes slot 199, past 198.
    return SlotKind(pProtocol, slot) == pKind ? slot : 0;
}

int SlotPointNumber(TSystemType pProtocol, int pSlot)
{
    if (pSlot < 1 || pSlot > NoLoopDevices(pProtocol))
        return 0;
    // Modules shift by one: slot 100 (M1) is point 101 and slot 198 is point 199, so point 100 is
    // never produced.
    if (pProtocol == TSystemType::stSysSensorLoop && pSlot >= 100)
        return pSlot + 1;
    return pSlot;
}

int PointNumberSlot(TSystemType pProtocol, int pPoint)
{
    int slot = pPoint;
    if (pProtocol == TSystemType::stSysSensorLoop && pPoint >= 100) {
        // Point 100 belongs to no slot, while point 101 maps back to slot 100.
        if (pPoint == 100)
            return 0;
        slot = pPoint - 1;
    }
    // On System Sensor, point 200 becomes slot 199, which is past 198, so the result is 0.
    return slot >= 1 && slot <= NoLoopDevices(pProtocol) ? slot : 0;
}

bool IsGroupCommandSlot(TSystemType pProtocol, int pSlot)
{
    // Only Apollo has these slots, and they lie within its ordinary device slots 1 to 126.
    return pProtocol == TSystemType::stApolloLoop && pSlot >= 112 && pSlot <= 126;
}

} // namespace krn
