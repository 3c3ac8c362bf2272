// Loops and device slots: numbering, classification through the loop's protocol, defaults, removal
// and base sounders.
#include "site/devicecatalogue.h"
#include "site/sitefile.h"

#include "framework/sigerror.h"
#include "sitetesting.h"

#include <gtest/gtest.h>

#include <array>

namespace krn {
namespace {

using enum TSystemType;
using krn::testing::NewSite;

// Collects parameters 1 to 8 of a device into a zero-based array (parameter k lands at index k-1),
// so a whole row of shared data can be checked with one EXPECT_EQ.
std::array<int, 8> SharedData(const TDeviceType& d)
{
    // Value-initialised, so every element is zero before the loop fills it.
    std::array<int, 8> data{};
    for (int k = 1; k <= 8; ++k)
        data[static_cast<std::size_t>(k - 1)] = d.GetSharedData(k);
    return data;
}

// Slots run from 1 to 255, and Index is the same position as text counting from zero, so slot 1 is
// "0" and slot 255 is "254".
TEST(ZYLLoop, SlotsAreNumberedFromOne)
{
    auto site = NewSite(stApolloLoop);
    TZYLLoop& loop = *site->ZYLLoop1();
    EXPECT_EQ(loop.GetDevice(1)->Index(), "0");
    EXPECT_EQ(loop.GetDevice(1)->SlotNumber(), 1);
    EXPECT_EQ(loop.GetDevice(255)->Index(), "254");
    EXPECT_EQ(loop.GetDevice(255)->SlotNumber(), 255);
    // Both bounds are checked: one past the last slot and slot zero each throw ESigError.
    EXPECT_THROW(loop.GetDevice(256), ESigError);
    EXPECT_THROW(loop.GetDevice(0), ESigError);
}

// The protocol is held by the site rather than the loop. Setting it through loop 2 changes the
// site, and with it how loop 1 names type 94 and what IntermittentTone returns.
TEST(ZYLLoop, FollowsTheProtocolOfItsSite)
{
    auto site = NewSite(stApolloLoop);
    TZYLLoop& loop = *site->ZYLLoop2();
    EXPECT_EQ(loop.SystemType(), stApolloLoop);
    loop.SetSystemType(stHochikiLoop);
    EXPECT_EQ(site->SystemType(), stHochikiLoop);
    EXPECT_EQ(site->IntermittentTone(), 1);
    EXPECT_EQ(site->ZYLLoop1()->FullDeviceName(94), "Base Sounder");
    EXPECT_EQ(site->ZYLLoop1()->ShortDeviceName(94), "Base/Wall Sndr");
}

// The rules that follow from the type in a slot, asked through the loop.
TEST(ZYLLoop, ClassifiesItsSlotsByTheSiteProtocol)
{
    // Each row gives a protocol, a type to write into slot 10, and the class and six yes/no
    // answers the loop must give for that slot.
    const struct {
        TSystemType Protocol;
        int Type, Class;
        bool Detector, Group, Set, SubAddresses, Discovery, BaseSounder;
    } cases[] = {
        {stApolloLoop, 127, 112, false, false, true, true, true, false},
        {stApolloLoop, 161, 128, true, false, false, false, true, true},
        {stApolloLoop, 63, 80, false, true, false, false, true, false},
        {stApolloLoop, 21, 176, false, false, false, false, false, false}, // beam: not a detector
        {stApolloLoop, 20, 128, true, false, false, false, false, true},
        {stApolloLoop, 254, 254, false, false, false, false, true, false},
        {stHochikiLoop, 65, 64, false, true, false, false, false, true},
        {stHochikiLoop, 66, 64, false, true, false, false, false, true},
        {stHochikiLoop, 72, 64, false, true, false, true, false, false},
        {stHochikiLoop, 79, 64, false, true, false, true, false, false},
        {stHochikiLoop, 136, 128, true, false, false, false, false, true},
        {stVANTLoop, 20, 128, true, false, false, false, true, false}, // no base sounders on VANT
        {stVANTLoop, 65, 112, false, false, true, true, true, false},
        {stSysSensorLoop, 3, 3, false, false, false, false, false, false},
        {stNittanLoop, 8, 8, false, false, false, false, false, false},
    };
    // Every row builds a fresh site, so the protocol of one row cannot carry over into the next.
    for (const auto& c : cases) {
        // The loop body is shared by all rows, so the trace tags any failure with its protocol
        // number and type.
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.Protocol) << " type " << c.Type);
        auto site = NewSite(c.Protocol);
        TZYLLoop& loop = *site->ZYLLoop1();
        // Only the device's type is set. Every answer below is asked of the loop by slot number,
        // which must read that type through the site's protocol.
        loop.GetDevice(10)->SetDevType(c.Type);
        EXPECT_EQ(loop.Classify_Device(10), c.Class);
        EXPECT_EQ(loop.IsDetector(10), c.Detector);
        EXPECT_EQ(loop.IsGroup(10), c.Group);
        EXPECT_EQ(loop.IsSet(10), c.Set);
        EXPECT_EQ(loop.Has_SubAddresses(10), c.SubAddresses);
        EXPECT_EQ(loop.IsDiscovery(10), c.Discovery);
        EXPECT_EQ(loop.BS_Allowed(10), c.BaseSounder);
    }
}

// The short name for code 255 depends on the protocol: "Not Fitted" on Apollo, Hochiki and VANT,
// and "Un-supported type" on SysSensor and Nittan. The full name, and the short name for 254, are
// the same on all five.
TEST(ZYLLoop, NamesOfCode255DependOnTheProtocol)
{
    const struct {
        TSystemType Protocol;
        const char* Short;
    } cases[] = {{stApolloLoop, "Not Fitted"},
                 {stHochikiLoop, "Not Fitted"},
                 {stVANTLoop, "Not Fitted"},
                 {stSysSensorLoop, "Un-supported type"},
                 {stNittanLoop, "Un-supported type"}};
    for (const auto& c : cases) {
        auto site = NewSite(c.Protocol);
        EXPECT_EQ(site->ZYLLoop1()->ShortDeviceName(255), c.Short);
        EXPECT_EQ(site->ZYLLoop1()->FullDeviceName(255), "Not fitted");
        EXPECT_EQ(site->ZYLLoop1()->ShortDeviceName(254), "Not Fitted");
    }
}

// The defaults a newly placed device receives, by protocol and type, starting from a slot full of
// other values.
TEST(ZYLLoop, SetDefaultsGivesEachClassItsParameters)
{
    // Data holds the eight parameters expected after SetDefaults, and Zone and Group the expected
    // zone and group.
    const struct {
        TSystemType Protocol;
        int Type;
        std::array<int, 8> Data;
        int Zone, Group;
    } cases[] = {
        {stApolloLoop, 20, {0, 0, 100, 100, 255, 0, 255, 0}, 1, 9},   // detector
        {stApolloLoop, 160, {0, 0, 3, 3, 255, 0, 255, 0}, 1, 9},      // Discovery detector
        {stApolloLoop, 21, {0, 0, 255, 0, 255, 0, 255, 0}, 1, 9},     // beam: no sensitivity
        {stApolloLoop, 4, {0, 0, 7, 7, 255, 0, 255, 0}, 1, 1},        // sounder
        {stApolloLoop, 8, {1, 0, 129, 0, 255, 0, 255, 0}, 0, 9},      // I/O unit: in zone 1, out set 1
        {stApolloLoop, 31, {0, 0, 255, 0, 255, 0, 255, 0}, 1, 9},     // call point
        {stHochikiLoop, 94, {0, 0, 8, 8, 255, 0, 255, 0}, 1, 1},      // base sounder
        {stHochikiLoop, 72, {0, 0, 255, 0, 255, 0, 255, 0}, 0, 9},    // group-driven output
        {stHochikiLoop, 216, {0, 0, 100, 100, 255, 0, 255, 0}, 1, 9}, // multi-sensor
        {stVANTLoop, 32, {0, 0, 4, 4, 255, 0, 255, 0}, 1, 1},         // sounder
        {stVANTLoop, 24, {0, 0, 3, 3, 255, 0, 255, 0}, 1, 9},         // every VANT device is Discovery
        {stVANTLoop, 8, {129, 0, 1, 0, 255, 0, 255, 0}, 0, 9},        // output first, then input
        {stVANTLoop, 65, {129, 0, 1, 0, 64, 0, 255, 0}, 0, 9},        // Hush Switch: input on channel 2
        {stSysSensorLoop, 3, {0, 0, 255, 0, 255, 0, 255, 0}, 1, 9},   // no class of its own
        {stSysSensorLoop, 6, {0, 0, 255, 0, 255, 0, 255, 0}, 1, 9},
        {stNittanLoop, 5, {0, 0, 255, 0, 255, 0, 255, 0}, 1, 9},
        {stNittanLoop, 1, {0, 0, 255, 0, 255, 0, 255, 0}, 1, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.Protocol) << " type " << c.Type);
        auto site = NewSite(c.Protocol);
        TZYLLoop& loop = *site->ZYLLoop2();
        TDeviceType& d = *loop.GetDevice(40);
        // Every parameter starts at 77 and the zone at 17, so a leftover value would show up as 77
        // or 17. The expected zone of 0 or 1 shows that the zone is overwritten in every row.
        for (int k = 1; k <= 8; ++k)
            d.SetSharedData(k, 77);
        d.SetZone(17);
        // Rows that expect group 9 match the value set here, while the sounders (Apollo 4, Hochiki
        // 94, VANT 32) expect group 1.
        d.SetGroup(9);
        d.SetHasBaseSounder(true);
        d.SetDevType(c.Type);
        loop.SetDefaults(40);
        EXPECT_EQ(SharedData(d), c.Data);
        EXPECT_EQ(d.Zone(), c.Zone);
        EXPECT_EQ(d.Group(), c.Group);
        // The base-sounder flag ends up cleared for every type, including the detectors that
        // BS_Allowed accepts.
        EXPECT_FALSE(d.HasBaseSounder());
        // SetDefaults fills in parameters but leaves the type itself as it was set.
        EXPECT_EQ(d.DevType(), c.Type);
    }
}

// A change of type keeps the zone and the name, and of the parameters those whose meaning stays; the
// others take the new type's defaults. An empty slot, a removal and pAllDefaults take every default.
TEST(ZYLLoop, ATypeChangeKeepsWhatKeepsItsMeaning)
{
    // These are the parameters the old device carried. Rows that expect kBefore unchanged are the
    // changes where all eight keep their meaning.
    const std::array<int, 8> kBefore{5, 3, 110, 90, 1, 0, 255, 1};
    const struct {
        const char* Case;
        TSystemType Protocol;
        int From, To;
        bool AllDefaults;
        int ZoneBefore;
        std::array<int, 8> Data;
        int Zone;
    } cases[] = {
        {"heat to optical", stApolloLoop, 24, 20, false, 5, kBefore, 5},
        {"optical to Discovery optical", stApolloLoop, 20, 160, false, 5, {5, 3, 3, 3, 1, 0, 255, 1}, 5},
        {"Discovery heat to Discovery optical", stApolloLoop, 192, 160, false, 7, kBefore, 7},
        {"detector to call point", stApolloLoop, 20, 31, false, 5, {5, 3, 255, 0, 255, 0, 255, 0}, 5},
        {"detector to sounder, zone fits a group", stApolloLoop, 20, 4, false, 5, {0, 3, 7, 7, 255, 0, 255, 0}, 5},
        {"detector to sounder, zone above 16", stApolloLoop, 20, 4, false, 20, {0, 3, 7, 7, 255, 0, 255, 0}, 1},
        {"Hochiki heat to multi-sensor", stHochikiLoop, 152, 216, false, 9, kBefore, 9},
        {"zone monitor to switch monitor", stApolloLoop, 16, 17, false, 2, kBefore, 2},
        {"sounder controller for groups to one for sets",
         stHochikiLoop,
         72,
         79,
         false,
         3,
         {0, 3, 255, 90, 255, 0, 255, 1},
         3},
        {"every default asked for, zone kept", stApolloLoop, 24, 20, true, 5, {0, 0, 100, 100, 255, 0, 255, 0}, 5},
        {"placed in an empty slot", stApolloLoop, kNotFittedType, 20, false, 5, {0, 0, 100, 100, 255, 0, 255, 0}, 1},
        {"removed", stApolloLoop, 20, kNotFittedType, false, 5, {0, 0, 255, 0, 255, 0, 255, 0}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        auto site = NewSite(c.Protocol);
        TZYLLoop& loop = *site->ZYLLoop1();
        TDeviceType& d = *loop.GetDevice(9);
        // The steps must run in this order. The old type goes in first, then its parameters and
        // zone, then the new type. ApplyTypeChange then compares the From it is given with the
        // type the device now holds.
        d.SetDevType(c.From);
        for (int k = 1; k <= 8; ++k)
            d.SetSharedData(k, kBefore[static_cast<std::size_t>(k - 1)]);
        d.SetZone(c.ZoneBefore);
        d.SetName("Lobby");
        // Worked rows: heat 24 to optical 20 keeps all of kBefore. Optical 20 to Discovery 160
        // keeps parameters 1, 2 and 5 to 8, and sets 3 and 4 to 3, the Discovery detector
        // defaults. Detector 20 to sounder 4 keeps parameter 2 as 3, resets parameter 1 to 0, and
        // takes the sounder values 7 and 7.
        d.SetDevType(c.To);
        // With AllDefaults true, heat to optical gives the optical defaults of SetDefaults (100,
        // 100) instead of kBefore, but zone 5 is still kept.
        loop.ApplyTypeChange(9, c.From, c.AllDefaults);
        EXPECT_EQ(SharedData(d), c.Data);
        // The zone is kept across a change, except that a sounder given a zone above 16 (20 here)
        // falls back to 1, and both an empty slot and a removal reset it to 1.
        EXPECT_EQ(d.Zone(), c.Zone);
        // The name survives every row, even the change to kNotFittedType. RemoveDevice, tested
        // next, does reset it.
        EXPECT_EQ(d.Name(), "Lobby");
        EXPECT_EQ(d.DevType(), c.To);
    }
}

// Besides the type, RemoveDevice resets the name, the sub-names, the hint, the group and
// Name_Index. The slot is left with zone 1 and the same parameters as an Apollo call point.
TEST(ZYLLoop, RemoveDeviceLeavesAnEmptyDeviceWithDefaults)
{
    auto site = NewSite(stApolloLoop);
    TZYLLoop& loop = *site->ZYLLoop1();
    TDeviceType& d = *loop.GetDevice(12);
    d.SetDevType(8);
    d.SetName("Plant room");
    d.SetHint("I/O Unit");
    d.SetGroup(3);
    // Values that differ from their defaults are set first, so the checks below can tell a reset
    // from a value that was left alone.
    d.SetName_Index(5);
    for (int k = 1; k <= 3; ++k)
        d.SetSubName(k, "Input " + std::to_string(k));
    loop.RemoveDevice(12);
    EXPECT_EQ(d.DevType(), 0);
    EXPECT_EQ(d.Name(), "No name allocated");
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(d.GetSubName(k), "No name allocated");
    EXPECT_EQ(d.Hint(), "");
    EXPECT_EQ(d.Group(), 0);
    EXPECT_EQ(d.Name_Index(), 0);
    EXPECT_EQ(d.Zone(), 1);
    EXPECT_EQ(SharedData(d), (std::array<int, 8>{0, 0, 255, 0, 255, 0, 255, 0}));
}

// The base sounder of slot s lives in slot s+127: 5 maps to 132, 126 to 253 and 127 to 254. The
// slot is filled with a sounder of the protocol, type 4 at volume 7 on Apollo and type 94 at
// volume 8 on Hochiki, which are the same values SetDefaults gives those sounders.
TEST(ZYLLoop, BaseSoundersLiveIn127SlotsHigher)
{
    const struct {
        TSystemType Protocol;
        int Slot, BaseSlot, Type, Volume;
    } cases[] = {{stApolloLoop, 5, 132, 4, 7}, {stApolloLoop, 126, 253, 4, 7}, {stHochikiLoop, 127, 254, 94, 8}};
    for (const auto& c : cases) {
        auto site = NewSite(c.Protocol);
        TZYLLoop& loop = *site->ZYLLoop1();
        // The host is given a detector type (20 on Apollo, 136 on Hochiki). The classification
        // table shows BS_Allowed accepts both.
        loop.GetDevice(c.Slot)->SetDevType(c.Protocol == stApolloLoop ? 20 : 136);
        // ASSERT ends the row if the mapping is wrong, since every later check addresses BaseSlot.
        ASSERT_EQ(loop.BaseSounderSlot(c.Slot), c.BaseSlot);
        // The second argument is the group. Any non-zero group fits a base sounder and sets the
        // host's flag.
        loop.SetBaseSounder(c.Slot, 3);
        EXPECT_TRUE(loop.GetDevice(c.Slot)->HasBaseSounder());
        EXPECT_EQ(loop.GetDevice(c.BaseSlot)->DevType(), c.Type);
        EXPECT_EQ(loop.GetDevice(c.BaseSlot)->GetSharedData(3), c.Volume);
        EXPECT_TRUE(loop.BaseSounderFitted(c.Slot));
        EXPECT_EQ(loop.BaseSounderGroup(c.Slot), 3);
        // A change of group keeps the base sounder's settings.
        loop.GetDevice(c.BaseSlot)->SetSharedData(3, 2);
        loop.SetBaseSounder(c.Slot, 11);
        EXPECT_EQ(loop.BaseSounderGroup(c.Slot), 11);
        EXPECT_EQ(loop.GetDevice(c.BaseSlot)->GetSharedData(3), 2);
        // Group 0 removes the base sounder. The host's flag clears and the base slot goes back to
        // type 254, which all protocols name "Not Fitted".
        loop.SetBaseSounder(c.Slot, 0);
        EXPECT_FALSE(loop.GetDevice(c.Slot)->HasBaseSounder());
        EXPECT_EQ(loop.GetDevice(c.BaseSlot)->DevType(), 254);
        EXPECT_EQ(loop.BaseSounderGroup(c.Slot), 0);
    }
}

// On VANT, BaseSounderSlot returns 0. SetBaseSounder and RefreshBaseSounderFlags then neither set
// the host's flag nor touch the independent sounder in slot 132, whose type stays 32 and zone
// stays 1.
TEST(ZYLLoop, ProtocolsWithoutBaseSounderSlotsAreLeftAlone)
{
    auto site = NewSite(stVANTLoop);
    TZYLLoop& loop = *site->ZYLLoop1();
    loop.GetDevice(5)->SetDevType(20);
    loop.GetDevice(132)->SetDevType(32); // a sounder at address 132 of its own
    EXPECT_EQ(loop.BaseSounderSlot(5), 0);
    loop.SetBaseSounder(5, 3);
    loop.RefreshBaseSounderFlags();
    EXPECT_FALSE(loop.GetDevice(5)->HasBaseSounder());
    EXPECT_EQ(loop.GetDevice(132)->DevType(), 32);
    EXPECT_EQ(loop.GetDevice(132)->Zone(), 1);
}

// RefreshBaseSounderFlags rebuilds each flag from the slot 127 places higher. Sounder type 4 in
// slot 130 sets the flag on slot 3. The flag set by hand on slot 4 is cleared, because slot 131
// holds no sounder.
TEST(ZYLLoop, BaseSounderFlagsMirrorTheBaseSounderSlots)
{
    auto site = NewSite(stApolloLoop);
    TZYLLoop& loop = *site->ZYLLoop1();
    loop.GetDevice(130)->SetDevType(4);
    loop.GetDevice(4)->SetHasBaseSounder(true);
    loop.RefreshBaseSounderFlags();
    EXPECT_TRUE(loop.GetDevice(3)->HasBaseSounder());
    EXPECT_FALSE(loop.GetDevice(4)->HasBaseSounder());
}

} // namespace
} // namespace krn
