/*
 * Checks the device catalogue lookups of every loop protocol against a reference table and case
 * lists: full and short names, the class a code maps to, the predicates built on it, protocol
 * sizes, slot numbering, base sounders, parameter ranges and the filed form of the protocol enum.
 * kRows is the reference. One test reads each row back, another requires the catalogue to hold
 * exactly as many codes per protocol and every other code from -2 to 253 to be unsupported, and a
 * third covers 254 and up. The slot tests check each mapping against its inverse, so changing one
 * side means changing the other.
 */
#include "site/devicecatalogue.h"

#include "framework/sigcompoundproperty.h"
#include "framework/sigerror.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace krn {
namespace {

using enum TSystemType;

// Every named device type code of every protocol: code, full name, short name and device class.
// Transcribed row by row from the catalogue tables, separately from the library's own table; nullptr
// stands for a name the table leaves out ("Un-supported type"). System Sensor and Nittan classify
// each code as itself; the Nittan short names are this tool's own.
struct TCatalogueRow {
    TSystemType Protocol;
    int Code;
    // nullptr means FullDeviceName is expected to give "Un-supported type" while the code still
    // counts as catalogued.
    const char* Full;
    const char* Short;
    int Class;
};

// Rows need not be sorted by code (Apollo 32, 40 and 56 come before 48), because every test reads
// rows one by one or gathers them into a set. A code may appear only once per protocol, or the
// count check against DeviceCatalogue fails.
const TCatalogueRow kRows[] = {
    {stApolloLoop, 4, "Addressable sounder/Sounder Control Unit", "Sndr/SCU", 80},
    {stApolloLoop, 5, nullptr, "Sndr/SCU", 80},
    {stApolloLoop, 6, nullptr, "Sndr/SCU", 80},
    {stApolloLoop, 7, nullptr, "Sndr/SCU", 80},
    {stApolloLoop, 8, "I/O Unit", "I/O Unit", 112},
    {stApolloLoop, 9, nullptr, "Mini sw", 112},
    {stApolloLoop, 10, nullptr, "sw Mon", 48},
    {stApolloLoop, 12, "Ionisation smoke detector", "XP95/S90 Ion", 160},
    {stApolloLoop, 16, "Zone Monitor", "Zone Mon", 16},
    {stApolloLoop, 17, "Mini switch monitor", "Sw Mon+", 48},
    {stApolloLoop, 19, nullptr, "Aspiring", 16},
    {stApolloLoop, 20, "Optical smoke detector", "XP95/S90 Opt", 128},
    {stApolloLoop, 21, "Beam detector", "Beam Det", 176},
    {stApolloLoop, 22, "Flame detector", "Flame Det", 128},
    {stApolloLoop, 23, "Multi-Sensor detector", "XP95/S90 Multi", 208},
    {stApolloLoop, 24, "Temperature monitor", "XP95/S90 Heat", 144},
    {stApolloLoop, 25, "High temperature monitor", "Hi Temp", 144},
    {stApolloLoop, 26, nullptr, "Hi Temp", 144},
    {stApolloLoop, 27, nullptr, "Hi Temp", 144},
    {stApolloLoop, 28, "Series 90 Manual Call-Point", "S90 MCP", 0},
    {stApolloLoop, 29, nullptr, "Mini sw", 0},
    {stApolloLoop, 30, nullptr, "Pri sw", 0},
    {stApolloLoop, 31, "XP95 Manual Call-Point", "XP95 MCP", 0},
    {stApolloLoop, 32, nullptr, "Sndr/SCU", 80},
    {stApolloLoop, 40, nullptr, "Sndr/SCU", 80},
    {stApolloLoop, 56, nullptr, "Sndr/SCU", 80},
    {stApolloLoop, 48, "Discovery Sounder Beacon", "Sndr/SCU", 80},
    {stApolloLoop, 49, "Discovery Sounder Base", "Sndr/SCU", 80},
    {stApolloLoop, 52, "Discovery Voice Sounder/Beacon", "Voice Sndr", 80},
    {stApolloLoop, 53, "Discovery Voice Sounder", "Voice Sndr", 80},
    {stApolloLoop, 63, "Sounder IO Unit", "Sounder IO", 80},
    {stApolloLoop, 64, nullptr, "I/O Unit", 112},
    {stApolloLoop, 72, nullptr, "Mini sw", 112},
    {stApolloLoop, 80, nullptr, "sw Mon", 48},
    {stApolloLoop, 96, "Discovery Ionisation Detector", "Disc Ion", 160},
    {stApolloLoop, 105, "Discovery CO Detector", "Disc CO", 160},
    {stApolloLoop, 112, "Discovery CO/Heat Detector", "Disc CO/Heat", 160},
    {stApolloLoop, 127, "Non-Latch IO", "Non-Latch IO", 112},
    {stApolloLoop, 128, nullptr, "Zone Mon", 16},
    {stApolloLoop, 136, nullptr, "Sw Mon+", 48},
    {stApolloLoop, 152, nullptr, "Aspiring", 16},
    {stApolloLoop, 160, "Discovery Optical Detector", "Disc Opt", 128},
    {stApolloLoop, 161, nullptr, "XP95/S90 Multi", 128},
    {stApolloLoop, 168, nullptr, "Beam Det", 176},
    {stApolloLoop, 176, nullptr, "Flame Det", 128},
    {stApolloLoop, 184, "Discovery Multi Sensor", "Disc Multi", 208},
    {stApolloLoop, 185, nullptr, "Disc Multi", 208},
    {stApolloLoop, 192, "Discovery Heat Sensor", "Disc Heat", 144},
    {stApolloLoop, 200, nullptr, "Hi Temp", 144},
    {stApolloLoop, 208, nullptr, "Hi Temp", 144},
    {stApolloLoop, 216, nullptr, "Hi Temp", 144},
    {stApolloLoop, 232, nullptr, "Mini sw", 0},
    {stApolloLoop, 240, nullptr, "Pri sw", 0},
    {stApolloLoop, 248, "Discovery Manual Call-Point", "Disc MCP", 0},
    {stHochikiLoop, 0, "Manual CallPoint", "MCP", 0},
    {stHochikiLoop, 18, "Addressable Base", "Add Base", 16},
    {stHochikiLoop, 20, "Master Addressable Base", "Add Base", 16},
    {stHochikiLoop, 21, "Mini Zone Monitor", "Mini Zone Mon", 16},
    {stHochikiLoop, 25, "Dual Zone Monitor", "Dual Zone Mon", 16},
    {stHochikiLoop, 57, "Switch Module", "Sw Module", 48},
    {stHochikiLoop, 65, "Addressable Beacon", "Beacon", 64},
    {stHochikiLoop, 66, "Remote Indicator", "Remote Indicator", 64},
    {stHochikiLoop, 72, "Sounder Controller (Groups)", "Sounder Cont (Groups)", 64},
    {stHochikiLoop, 79, "Sounder IO Unit", "Sounder IO", 64},
    {stHochikiLoop, 94, "Base Sounder", "Base/Wall Sndr", 80},
    {stHochikiLoop, 120, "Sounder Controller (Sets)", "Sounder Cont(Sets)", 112},
    {stHochikiLoop, 124, "Relay Module", "Relay Unit", 112},
    {stHochikiLoop, 125, "I/O Module", "I/O Module", 112},
    {stHochikiLoop, 127, "Non-Latch IO", "Non-Latch IO", 112},
    {stHochikiLoop, 136, "Optical detector", "Optical", 128},
    {stHochikiLoop, 152, "Heat sensor", "Heat", 144},
    {stHochikiLoop, 168, "Ionisation detector", "Ion", 160},
    {stHochikiLoop, 216, "Multi sensor", "Multi", 208},
    {stSysSensorLoop, 1, "Temperature detector", "Temp", 1},
    {stSysSensorLoop, 2, "Ionisation smoke detector", "Ion", 2},
    {stSysSensorLoop, 3, "Optical smoke detector", "Opt", 3},
    {stSysSensorLoop, 4, "Omni sensor", "Omni", 4},
    {stSysSensorLoop, 5, "Manual call point", "MCP", 5},
    {stSysSensorLoop, 6, "Loop powered sounder", "Sounder", 6},
    {stSysSensorLoop, 7, "Zone monitor", "Zone Mon", 7},
    {stSysSensorLoop, 8, "Output unit", "O/P Unit", 8},
    {stVANTLoop, 4, "Addressable sounder/Sounder Control Unit", "Sndr/VAD", 80},
    {stVANTLoop, 5, nullptr, "Sndr/VAD", 80},
    {stVANTLoop, 6, nullptr, "Sndr/VAD", 80},
    {stVANTLoop, 7, nullptr, "Sndr/VAD", 80},
    {stVANTLoop, 40, nullptr, "Sndr/VAD", 80},
    {stVANTLoop, 56, nullptr, "Sndr/VAD", 80},
    {stVANTLoop, 8, "I/O Unit", "I/O Unit", 112},
    {stVANTLoop, 9, "Mains I/O Unit", "Mains I/O", 112},
    {stVANTLoop, 10, nullptr, "sw Mon", 48},
    {stVANTLoop, 80, nullptr, "sw Mon", 48},
    {stVANTLoop, 12, "Ionisation smoke detector", "Ionisation", 160},
    {stVANTLoop, 16, "Zone Monitor", "Zone Mon", 16},
    {stVANTLoop, 17, "Mini switch monitor", "Sw Mon+", 48},
    {stVANTLoop, 19, nullptr, "Aspiring", 16},
    {stVANTLoop, 152, nullptr, "Aspiring", 16},
    {stVANTLoop, 20, "Optical Smoke detector", "Optical", 128},
    {stVANTLoop, 21, "Beam detector", "Beam Det", 176},
    {stVANTLoop, 22, "Flame detector", "Flame Det", 128},
    {stVANTLoop, 23, "Multi-Sensor detector", "Multi", 208},
    {stVANTLoop, 24, "Heat Detector", "Heat", 144},
    {stVANTLoop, 25, "High temperature monitor", "Hi Temp", 144},
    {stVANTLoop, 26, nullptr, "Hi Temp", 144},
    {stVANTLoop, 27, nullptr, "Hi Temp", 144},
    {stVANTLoop, 200, nullptr, "Hi Temp", 144},
    {stVANTLoop, 208, nullptr, "Hi Temp", 144},
    {stVANTLoop, 216, nullptr, "Hi Temp", 144},
    {stVANTLoop, 31, "Manual Call-Point", "MCP", 0},
    {stVANTLoop, 32, "Sounder", "Sounder", 80},
    {stVANTLoop, 48, "Sounder/VAD", "Sndr/VAD", 80},
    {stVANTLoop, 52, "Voice Sounder/VAD", "Voice Sndr/VAD", 80},
    {stVANTLoop, 53, "Voice Sounder", "Voice Sndr", 80},
    {stVANTLoop, 63, "Sounder IO Unit", "Sounder IO", 80},
    {stVANTLoop, 64, nullptr, "I/O Unit", 112},
    {stVANTLoop, 65, "Hush Switch 2", "HS2", 112},
    {stVANTLoop, 72, nullptr, "Mains I/O", 112},
    {stVANTLoop, 127, "Non-Latch IO", "Non-Latch IO", 112},
    {stVANTLoop, 128, nullptr, "Zone Mon", 16},
    {stVANTLoop, 136, nullptr, "Sw Mon+", 48},
    {stVANTLoop, 160, "Optical Smoke detector", "Optical", 128},
    {stVANTLoop, 168, nullptr, "Beam Det", 176},
    {stVANTLoop, 176, nullptr, "Flame Det", 128},
    {stVANTLoop, 184, "Multi-Sensor detector", "Multi", 208},
    {stVANTLoop, 192, "Heat Detector", "Heat", 144},
    {stNittanLoop, 1, "Addressable sounder", "Sounder", 1},
    {stNittanLoop, 2, "Output module", "O/P Module", 2},
    {stNittanLoop, 3, "Ionisation smoke detector", "Ion", 3},
    {stNittanLoop, 4, "Zone monitor", "Zone Mon", 4},
    {stNittanLoop, 5, "Optical smoke detector", "Opt", 5},
    {stNittanLoop, 6, "Temperature monitor", "Temp", 6},
    {stNittanLoop, 7, "Manual call point", "MCP", 7},
    {stNittanLoop, 8, "Input module", "I/P Module", 8},
};

// Gives the enum identifier of a protocol, indexed by its ordinal, for failure traces. .at throws
// on an ordinal outside the identifier list.
std::string ProtocolText(TSystemType p)
{
    return SigEnumTypeOf(p).Identifiers.at(static_cast<std::size_t>(p));
}

// Each row checks all four lookups. A row whose full name is left out is still catalogued, since
// nullptr changes only the expected full name.
TEST(DeviceCatalogue, EveryNamedCodeHasItsNamesAndClass)
{
    for (const TCatalogueRow& row : kRows) {
        SCOPED_TRACE(ProtocolText(row.Protocol) + " code " + std::to_string(row.Code));
        EXPECT_EQ(FullDeviceName(row.Protocol, row.Code), row.Full ? row.Full : "Un-supported type");
        EXPECT_EQ(ShortDeviceName(row.Protocol, row.Code), row.Short);
        EXPECT_EQ(Classify_Device(row.Protocol, row.Code), row.Class);
        EXPECT_TRUE(IsCataloguedType(row.Protocol, row.Code));
    }
}

TEST(DeviceCatalogue, CodesOutsideTheTablesAreUnsupported)
{
    for (TSystemType p : kAllSystemTypes) {
        std::set<int> named;
        for (const TCatalogueRow& row : kRows) {
            if (row.Protocol == p)
                named.insert(row.Code);
        }
        // The catalogue size must equal the number of distinct codes kRows gives the protocol, so
        // the catalogue holds no code the table lacks.
        EXPECT_EQ(DeviceCatalogue(p).size(), named.size()) << ProtocolText(p);
        // From -2 to 253, every code missing from kRows must read "Un-supported type" in both
        // names. Codes 254 and above are left to NotFittedNames.
        for (int code = -2; code <= 253; ++code) {
            if (named.count(code) != 0)
                continue;
            SCOPED_TRACE(ProtocolText(p) + " code " + std::to_string(code));
            EXPECT_EQ(FullDeviceName(p, code), "Un-supported type");
            EXPECT_EQ(ShortDeviceName(p, code), "Un-supported type");
            EXPECT_FALSE(IsCataloguedType(p, code));
        }
    }
}

// Codes 254 and up all give the full name "Not fitted", but the short names differ: 254 is "Not
// Fitted" in every protocol, 255 only in Apollo, Hochiki and VANT, and 256 is unsupported.
TEST(DeviceCatalogue, NotFittedNames)
{
    struct Case {
        TSystemType Protocol;
        const char* Short255;
    };
    const Case cases[] = {
        {stApolloLoop, "Not Fitted"},        {stHochikiLoop, "Not Fitted"}, {stSysSensorLoop, "Un-supported type"},
        {stNittanLoop, "Un-supported type"}, {stVANTLoop, "Not Fitted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ProtocolText(c.Protocol));
        for (int code : {254, 255, 256, 1000})
            EXPECT_EQ(FullDeviceName(c.Protocol, code), "Not fitted") << code;
        EXPECT_EQ(ShortDeviceName(c.Protocol, 254), "Not Fitted");
        EXPECT_EQ(ShortDeviceName(c.Protocol, 255), c.Short255);
        EXPECT_EQ(ShortDeviceName(c.Protocol, 256), "Un-supported type");
        // Although 254 has names, it is not a catalogued type.
        EXPECT_FALSE(IsCataloguedType(c.Protocol, 254));
    }
}

TEST(DeviceCatalogue, Classification)
{
    struct Case {
        TSystemType Protocol;
        int Type;
        int Class;
    };
    // Worked example: Apollo 161 is above 31, and 161 div 8 = 20, the optical code, so its class
    // is 128. Likewise 253 div 8 = 31, the call point, class 0. Uncatalogued codes below 4 give
    // 255, while 254 and above give 254.
    const Case cases[] = {
        // Apollo and VANT: 127 is taken as 8, codes above 31 are divided by 8.
        {stApolloLoop, 127, 112},
        {stApolloLoop, 161, 128},
        {stApolloLoop, 63, 80},
        {stApolloLoop, 0, 255},
        {stApolloLoop, 3, 255},
        {stApolloLoop, 11, 48},
        {stApolloLoop, 18, 48},
        {stApolloLoop, 32, 80},
        {stApolloLoop, 39, 80},
        {stApolloLoop, 126, 160},
        {stApolloLoop, 128, 16},
        {stApolloLoop, 253, 0},
        {stApolloLoop, 254, 254},
        {stApolloLoop, 255, 254},
        {stApolloLoop, 4000, 254},
        {stVANTLoop, 127, 112},
        {stVANTLoop, 65, 112},
        {stVANTLoop, 161, 128},
        {stVANTLoop, 2, 255},
        {stVANTLoop, 255, 254},
        // Hochiki: the low four bits cleared.
        {stHochikiLoop, 0, 0},
        {stHochikiLoop, 15, 0},
        {stHochikiLoop, 65, 64},
        {stHochikiLoop, 79, 64},
        {stHochikiLoop, 94, 80},
        {stHochikiLoop, 127, 112},
        {stHochikiLoop, 253, 240},
        {stHochikiLoop, 254, 254},
        {stHochikiLoop, 255, 254},
        // System Sensor and Nittan: the code itself, whatever it is.
        {stSysSensorLoop, 7, 7},
        {stSysSensorLoop, 80, 80},
        {stSysSensorLoop, 254, 254},
        {stSysSensorLoop, 255, 255},
        {stNittanLoop, 8, 8},
        {stNittanLoop, 255, 255},
        // A negative code, which only a damaged file holds, is outside the catalogue.
        {stApolloLoop, -1, 255},
        {stVANTLoop, -200, 255},
        {stHochikiLoop, -1, 255},
    };
    // Hochiki example: 94 clears to 80 and 79 clears to 64, the classes kRows gives codes 94 and
    // 79.
    for (const Case& c : cases)
        EXPECT_EQ(Classify_Device(c.Protocol, c.Type), c.Class) << ProtocolText(c.Protocol) << " " << c.Type;
}

TEST(DeviceCatalogue, Predicates)
{
    struct Case {
        TSystemType Protocol;
        int Type;
        bool Detector, Group, Set, SubAddresses, Discovery, BaseSounder;
    };
    // Each flag column matches one predicate below, in order: IsDetector, IsGroup, IsSet,
    // Has_SubAddresses, IsDiscovery, BS_Allowed. For example, Apollo 161 is Discovery because it
    // is above 31, and a detector because 161 div 8 is the optical code.
    const Case cases[] = {
        // Hochiki beacon and remote indicator: group devices without sub-addresses that may carry a
        // base sounder; the sounder controller (groups) and sounder IO unit have sub-addresses.
        {stHochikiLoop, 65, false, true, false, false, false, true},
        {stHochikiLoop, 66, false, true, false, false, false, true},
        {stHochikiLoop, 72, false, true, false, true, false, false},
        {stHochikiLoop, 79, false, true, false, true, false, false},
        {stHochikiLoop, 94, false, true, false, false, false, false},
        {stHochikiLoop, 124, false, false, true, true, false, false},
        {stHochikiLoop, 21, false, false, false, true, false, false},
        {stHochikiLoop, 57, false, false, false, true, false, false},
        {stHochikiLoop, 0, false, false, false, false, false, false},
        {stHochikiLoop, 136, true, false, false, false, false, true},
        {stHochikiLoop, 152, true, false, false, false, false, true},
        {stHochikiLoop, 168, true, false, false, false, false, true},
        {stHochikiLoop, 216, true, false, false, false, false, true},
        {stHochikiLoop, 254, false, false, false, false, false, false},
        // Apollo: a beam detector is no detector; Discovery means a code above 31.
        {stApolloLoop, 21, false, false, false, false, false, false},
        {stApolloLoop, 168, false, false, false, false, true, false},
        {stApolloLoop, 20, true, false, false, false, false, true},
        {stApolloLoop, 12, true, false, false, false, false, true},
        {stApolloLoop, 24, true, false, false, false, false, true},
        {stApolloLoop, 23, true, false, false, false, false, true},
        {stApolloLoop, 31, false, false, false, false, false, false},
        {stApolloLoop, 32, false, true, false, false, true, false},
        {stApolloLoop, 160, true, false, false, false, true, true},
        {stApolloLoop, 161, true, false, false, false, true, true},
        {stApolloLoop, 4, false, true, false, false, false, false},
        {stApolloLoop, 63, false, true, false, false, true, false},
        {stApolloLoop, 8, false, false, true, true, false, false},
        {stApolloLoop, 127, false, false, true, true, true, false},
        {stApolloLoop, 16, false, false, false, true, false, false},
        {stApolloLoop, 10, false, false, false, true, false, false},
        {stApolloLoop, 65, false, false, true, true, true, false},
        // VANT: every device is Discovery, and none carries a base sounder.
        {stVANTLoop, 20, true, false, false, false, true, false},
        {stVANTLoop, 160, true, false, false, false, true, false},
        {stVANTLoop, 31, false, false, false, false, true, false},
        {stVANTLoop, 65, false, false, true, true, true, false},
        {stVANTLoop, 66, false, false, true, true, true, false},
        {stVANTLoop, 48, false, true, false, false, true, false},
        // System Sensor and Nittan codes fall in none of the classes.
        {stSysSensorLoop, 2, false, false, false, false, false, false},
        {stSysSensorLoop, 8, false, false, false, false, false, false},
        {stNittanLoop, 3, false, false, false, false, false, false},
        {stNittanLoop, 1, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ProtocolText(c.Protocol) + " code " + std::to_string(c.Type));
        EXPECT_EQ(IsDetector(c.Protocol, c.Type), c.Detector);
        EXPECT_EQ(IsGroup(c.Protocol, c.Type), c.Group);
        EXPECT_EQ(IsSet(c.Protocol, c.Type), c.Set);
        EXPECT_EQ(Has_SubAddresses(c.Protocol, c.Type), c.SubAddresses);
        EXPECT_EQ(IsDiscovery(c.Protocol, c.Type), c.Discovery);
        EXPECT_EQ(BS_Allowed(c.Protocol, c.Type), c.BaseSounder);
    }
}

TEST(DeviceCatalogue, VANTNeverAllowsABaseSounder)
{
    // BS_Allowed must be false for every VANT code from 0 to 255, including the detector codes
    // that allow a base sounder on Apollo and Hochiki.
    for (int code = 0; code <= 255; ++code)
        EXPECT_FALSE(BS_Allowed(stVANTLoop, code)) << code;
}

TEST(DeviceCatalogue, ClassRules)
{
    // HasDetectorParameters is wider than IsDetectorClass: class 32 has detector parameters
    // without being a detector class, while the beam class 176 has neither.
    EXPECT_TRUE(HasDetectorParameters(32));
    for (int c : {128, 144, 160, 208}) {
        EXPECT_TRUE(IsDetectorClass(c)) << c;
        EXPECT_TRUE(HasDetectorParameters(c)) << c;
    }
    for (int c : {0, 16, 32, 48, 64, 80, 112, 176, 254, 255}) {
        EXPECT_FALSE(IsDetectorClass(c)) << c;
    }
    EXPECT_FALSE(HasDetectorParameters(176));
    // Classes 64 and 80 are group classes and 112 is the set class, and no class is both.
    EXPECT_TRUE(IsGroupClass(64));
    EXPECT_TRUE(IsGroupClass(80));
    EXPECT_FALSE(IsGroupClass(112));
    EXPECT_TRUE(IsSetClass(112));
    EXPECT_FALSE(IsSetClass(80));
}

TEST(DeviceCatalogue, ProtocolSizes)
{
    struct Case {
        TSystemType Protocol;
        int Slots, Cells;
    };
    // Slots counts every slot of a loop, including base sounder and unused ones. Worked: Apollo
    // has 126 devices + slot 127 + 126 base sounders = 253, Hochiki 127 + 127 = 254, and System
    // Sensor 99 sensors + 99 modules = 198.
    const Case cases[] = {
        {stApolloLoop, 253, 126}, {stHochikiLoop, 254, 254}, {stSysSensorLoop, 198, 198},
        {stNittanLoop, 126, 126}, {stVANTLoop, 255, 255},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NoLoopDevices(c.Protocol), c.Slots) << ProtocolText(c.Protocol);
        EXPECT_EQ(MaxCellCount(c.Protocol), c.Cells) << ProtocolText(c.Protocol);
    }
}

TEST(DeviceCatalogue, SlotNumbering)
{
    using enum TSlotKind;
    struct Case {
        TSystemType Protocol;
        int Slot;
        TSlotKind Kind;
        int Address, BaseSounder, Owner, Point;
    };
    // Apollo and Hochiki put device n at slot n and its base sounder at slot n + 127 (Apollo 1 →
    // 128, 126 → 253), and the owner maps back the other way. System Sensor modules sit at slots
    // 100 to 198 with address slot - 99 and point slot + 1 (100 → 101). Slots out of range read as
    // unused with all zeros.
    const Case cases[] = {
        {stApolloLoop, 0, skUnused, 0, 0, 0, 0},
        {stApolloLoop, 1, skDevice, 1, 128, 0, 1},
        {stApolloLoop, 126, skDevice, 126, 253, 0, 126},
        {stApolloLoop, 127, skUnused, 0, 0, 0, 127}, // never used, yet the panel transfers walk it
        {stApolloLoop, 128, skBaseSounder, 1, 0, 1, 128},
        {stApolloLoop, 253, skBaseSounder, 126, 0, 126, 253},
        {stApolloLoop, 254, skUnused, 0, 0, 0, 0},
        {stHochikiLoop, 1, skDevice, 1, 128, 0, 1},
        {stHochikiLoop, 127, skDevice, 127, 254, 0, 127},
        {stHochikiLoop, 128, skBaseSounder, 1, 0, 1, 128},
        {stHochikiLoop, 254, skBaseSounder, 127, 0, 127, 254},
        {stHochikiLoop, 255, skUnused, 0, 0, 0, 0},
        {stSysSensorLoop, 1, skSensor, 1, 0, 0, 1},
        {stSysSensorLoop, 99, skSensor, 99, 0, 0, 99},
        {stSysSensorLoop, 100, skModule, 1, 0, 0, 101},
        {stSysSensorLoop, 198, skModule, 99, 0, 0, 199},
        {stSysSensorLoop, 199, skUnused, 0, 0, 0, 0},
        {stNittanLoop, 126, skDevice, 126, 0, 0, 126},
        {stNittanLoop, 127, skUnused, 0, 0, 0, 0},
        {stVANTLoop, 128, skDevice, 128, 0, 0, 128},
        {stVANTLoop, 255, skDevice, 255, 0, 0, 255},
        {stVANTLoop, 256, skUnused, 0, 0, 0, 0},
        {stVANTLoop, -1, skUnused, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ProtocolText(c.Protocol) + " slot " + std::to_string(c.Slot));
        EXPECT_EQ(SlotKind(c.Protocol, c.Slot), c.Kind);
        // IsSlotInUse and IsBaseSounderSlot are checked against SlotKind, so they must agree with
        // it.
        EXPECT_EQ(IsSlotInUse(c.Protocol, c.Slot), c.Kind != skUnused);
        EXPECT_EQ(SlotAddress(c.Protocol, c.Slot), c.Address);
        EXPECT_EQ(BaseSounderSlot(c.Protocol, c.Slot), c.BaseSounder);
        EXPECT_EQ(BaseSounderOwnerSlot(c.Protocol, c.Slot), c.Owner);
        EXPECT_EQ(IsBaseSounderSlot(c.Protocol, c.Slot), c.Kind == skBaseSounder);
        EXPECT_EQ(SlotPointNumber(c.Protocol, c.Slot), c.Point);
    }
}

TEST(DeviceCatalogue, SlotNumberingRoundTrips)
{
    for (TSystemType p : kAllSystemTypes) {
        SCOPED_TRACE(ProtocolText(p));
        int used = 0;
        // Point numbers round-trip for every slot, including Apollo slot 127, which is unused but
        // has a point. Addresses round-trip for used slots only.
        for (int s = 1; s <= NoLoopDevices(p); ++s) {
            EXPECT_EQ(PointNumberSlot(p, SlotPointNumber(p, s)), s) << s;
            const TSlotKind kind = SlotKind(p, s);
            if (kind == TSlotKind::skUnused)
                continue;
            ++used;
            EXPECT_EQ(AddressSlot(p, kind, SlotAddress(p, s)), s) << s;
            // BaseSounderSlot gives 0 for a slot without a base sounder, so the owner check runs
            // only where one exists.
            if (const int bs = BaseSounderSlot(p, s)) {
                EXPECT_EQ(BaseSounderOwnerSlot(p, bs), s) << s;
            }
        }
        // Apollo has exactly one unused slot in range, slot 127. Every other protocol uses all its
        // slots.
        EXPECT_EQ(used, NoLoopDevices(p) - (p == stApolloLoop ? 1 : 0));
        EXPECT_EQ(PointNumberSlot(p, 0), 0);
        // The first point past the end maps to no slot. System Sensor module points run one above
        // their slots, so its first invalid point is NoLoopDevices + 2, which is 200.
        EXPECT_EQ(PointNumberSlot(p, NoLoopDevices(p) + 1 + (p == stSysSensorLoop ? 1 : 0)), 0);
    }
    // The panel's module numbers start at 101: point 100 is no slot.
    EXPECT_EQ(PointNumberSlot(stSysSensorLoop, 100), 0);
    EXPECT_EQ(PointNumberSlot(stSysSensorLoop, 101), 100);
    // Address 100 is beyond the 99 sensors and 99 modules, and Apollo address 127 is beyond its
    // 126 devices, so each gives slot 0.
    EXPECT_EQ(AddressSlot(stSysSensorLoop, TSlotKind::skSensor, 100), 0);
    EXPECT_EQ(AddressSlot(stSysSensorLoop, TSlotKind::skModule, 100), 0);
    EXPECT_EQ(AddressSlot(stApolloLoop, TSlotKind::skDevice, 127), 0);
    EXPECT_EQ(AddressSlot(stApolloLoop, TSlotKind::skBaseSounder, 127), 0);
    // VANT has no base sounder slots, so any base sounder address gives 0.
    EXPECT_EQ(AddressSlot(stVANTLoop, TSlotKind::skBaseSounder, 1), 0);
    // The int extremes must also give 0 rather than wrap in the address-to-slot arithmetic.
    EXPECT_EQ(AddressSlot(stVANTLoop, TSlotKind::skDevice, 2147483647), 0);
    EXPECT_EQ(AddressSlot(stHochikiLoop, TSlotKind::skBaseSounder, -2147483647 - 1), 0);
}

TEST(DeviceCatalogue, BaseSounders)
{
    EXPECT_EQ(BaseSounderType(stApolloLoop), 4);
    EXPECT_EQ(BaseSounderType(stHochikiLoop), 94);
    for (TSystemType p : {stApolloLoop, stHochikiLoop}) {
        EXPECT_TRUE(HasBaseSounderSlots(p));
        // A protocol's base sounder type must classify as a sounder; Apollo 4 and Hochiki 94 are
        // both class 80 in kRows.
        EXPECT_EQ(Classify_Device(p, *BaseSounderType(p)), kClassSounder);
    }
    for (TSystemType p : {stSysSensorLoop, stNittanLoop, stVANTLoop}) {
        EXPECT_FALSE(HasBaseSounderSlots(p));
        // A protocol without base sounder slots has no base sounder type, so BaseSounderType
        // returns an empty optional.
        EXPECT_FALSE(BaseSounderType(p).has_value());
    }
}

TEST(DeviceCatalogue, ParameterRanges)
{
    const TParameterRange discovery{1, 5, 3};
    const TParameterRange other{75, 125, 100};
    // Sensitivity takes one of two ranges: 1 to 5 for Discovery devices and 75 to 125 for the
    // rest. Apollo switches between codes 31 and 160, VANT is Discovery throughout, and Hochiki
    // and System Sensor take the 75 to 125 range.
    EXPECT_EQ(SensitivityRange(stApolloLoop, 20), other);
    EXPECT_EQ(SensitivityRange(stApolloLoop, 31), other);
    EXPECT_EQ(SensitivityRange(stApolloLoop, 160), discovery);
    EXPECT_EQ(SensitivityRange(stVANTLoop, 20), discovery);
    EXPECT_EQ(SensitivityRange(stHochikiLoop, 136), other);
    EXPECT_EQ(SensitivityRange(stSysSensorLoop, 3), other);

    EXPECT_EQ(VolumeRange(stApolloLoop), (TParameterRange{1, 7, 7}));
    EXPECT_EQ(VolumeRange(stHochikiLoop), (TParameterRange{5, 14, 8}));
    EXPECT_EQ(VolumeRange(stVANTLoop), (TParameterRange{1, 4, 4}));
    // VolumeRange is an optional, and System Sensor and Nittan have none.
    EXPECT_FALSE(VolumeRange(stSysSensorLoop).has_value());
    EXPECT_FALSE(VolumeRange(stNittanLoop).has_value());
}

TEST(DeviceCatalogue, ApolloGroupCommandAddresses)
{
    // Only Apollo slots 112 to 126 are group command addresses; the same numbers on other
    // protocols are not.
    EXPECT_FALSE(IsGroupCommandSlot(stApolloLoop, 111));
    EXPECT_TRUE(IsGroupCommandSlot(stApolloLoop, 112));
    EXPECT_TRUE(IsGroupCommandSlot(stApolloLoop, 126));
    EXPECT_FALSE(IsGroupCommandSlot(stApolloLoop, 127));
    EXPECT_FALSE(IsGroupCommandSlot(stHochikiLoop, 112));
    EXPECT_FALSE(IsGroupCommandSlot(stVANTLoop, 120));
}

TEST(SystemType, FiledByIdentifier)
{
    // The enum property is created with the root as its parent and kept as a raw pointer.
    auto root = NewRoot<TSigCompoundProperty>("Root", nullptr);
    auto* type = NewProperty<TSigEnum<TSystemType>>("System Type", root.get());
    const char* names[] = {"stApolloLoop", "stHochikiLoop", "stSysSensorLoop", "stNittanLoop", "stVANTLoop"};
    for (TSystemType p : kAllSystemTypes) {
        type->SetValueAsEnum(p);
        // names is indexed by ordinal, so Value() must give the identifier while ValueAsInt gives
        // the ordinal.
        EXPECT_EQ(type->Value(), names[static_cast<int>(p)]);
        EXPECT_EQ(type->ValueAsInt(), static_cast<int>(p));
    }
    type->SetValue("stNittanLoop");
    EXPECT_EQ(type->ValueAsEnum(), stNittanLoop);
    try {
        // 5 is one past the last ordinal. SetValueAsInt must reject it with EConvertError, and
        // FAIL is reached only if it does not throw.
        type->SetValueAsInt(5);
        FAIL() << "ordinal 5 accepted";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "Illegal value - 5");
    }
}

} // namespace
} // namespace krn
