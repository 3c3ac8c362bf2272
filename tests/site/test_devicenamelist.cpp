// The shared device-name list.
#include "site/devicenamelist.h"
#include "site/sitefile.h"

#include "framework/sigerror.h"
#include "sitetesting.h"

#include <gtest/gtest.h>

namespace krn {
namespace {

using enum TSystemType;
using krn::testing::NewSite;

// A rebuild over two loops with no names set leaves only entry 0. Its total of 18 is the 17
// letters of the entry plus one, so each entry costs its length plus one, and CharactersLeft is
// what remains of 8192.
TEST(DeviceNameList, StartsWithTheUnnamedEntry)
{
    auto site = NewSite(stApolloLoop);
    TDeviceNameList names;
    names.Rebuild_List(*site->ZYLLoop1(), *site->ZYLLoop2());
    EXPECT_EQ(names.Names(), std::vector<std::string>{"No name allocated"});
    EXPECT_EQ(names.TotalChars(), 18);
    EXPECT_EQ(names.CharactersLeft(), 8192 - 18);
    // The empty name is never found and gives -1, although devices with an empty name receive
    // index 0; entry 0 is found despite different case and trailing blanks.
    EXPECT_EQ(names.Already_Listed(""), -1);
    EXPECT_EQ(names.Already_Listed("no name allocated  "), 0);
}

// Names equal but for letter case or trailing blanks are one entry, written as first met; every
// device then refers to it.
TEST(DeviceNameList, NamesDifferingInCaseOrTrailingBlanksAreOne)
{
    auto site = NewSite(stApolloLoop);
    TZYLLoop& loop1 = *site->ZYLLoop1();
    TZYLLoop& loop2 = *site->ZYLLoop2();
    loop1.GetDevice(3)->SetName("Reception");
    loop1.GetDevice(9)->SetName("RECEPTION  ");
    loop2.GetDevice(1)->SetName("reception");
    loop2.GetDevice(2)->SetName("  Reception");
    loop2.GetDevice(4)->SetName("");
    TDeviceNameList names;
    names.Rebuild_List(loop1, loop2);
    // Only trailing blanks are ignored: "  Reception" keeps its leading blanks and becomes a
    // separate entry, index 2.
    EXPECT_EQ(names.Names(), (std::vector<std::string>{"No name allocated", "Reception", "  Reception"}));
    // Each entry counts its length plus one: 17 + 1, 9 + 1 and 11 + 1.
    EXPECT_EQ(names.TotalChars(), 18 + 10 + 12);
    // Element 2 of each device's shared data receives the list index of its main name.
    EXPECT_EQ(loop1.GetDevice(3)->GetSharedData(2), 1);
    EXPECT_EQ(loop1.GetDevice(9)->GetSharedData(2), 1);
    EXPECT_EQ(loop2.GetDevice(1)->GetSharedData(2), 1);
    EXPECT_EQ(loop2.GetDevice(2)->GetSharedData(2), 2);
    // Both an empty name (loop 2 device 4) and a device never named (loop 1 device 5) receive
    // index 0.
    EXPECT_EQ(loop2.GetDevice(4)->GetSharedData(2), 0);
    EXPECT_EQ(loop1.GetDevice(5)->GetSharedData(2), 0);
}

// Sub-address names count only on devices that have sub-addresses; their indexes go to elements 4,
// 6 and 8.
// Building the list alone leaves the devices as they are; a name is then printed in the list's spelling.
TEST(DeviceNameList, BuildingChangesNoDevice)
{
    auto site = NewSite(stApolloLoop);
    TZYLLoop& loop1 = *site->ZYLLoop1();
    loop1.GetDevice(3)->SetName("Reception");
    loop1.GetDevice(9)->SetName("RECEPTION  ");
    // Element 2 is preset to 77 and the dirty flag cleared, so the checks below can show that
    // Build writes to neither.
    loop1.GetDevice(9)->SetSharedData(2, 77);
    site->SetIsDirty(false);
    TDeviceNameList names;
    names.Build(loop1, *site->ZYLLoop2());
    EXPECT_EQ(names.Names(), (std::vector<std::string>{"No name allocated", "Reception"}));
    EXPECT_EQ(loop1.GetDevice(9)->GetSharedData(2), 77);
    EXPECT_FALSE(site->IsDirty());
    // ListedName answers the spelling first met, and entry 0's text for an empty or unlisted name.
    EXPECT_EQ(names.ListedName("RECEPTION  "), "Reception");
    EXPECT_EQ(names.ListedName(""), "No name allocated");
    EXPECT_EQ(names.ListedName("Unknown"), "No name allocated");
}

TEST(DeviceNameList, SubNamesOfDevicesWithSubAddresses)
{
    auto site = NewSite(stApolloLoop);
    TZYLLoop& loop1 = *site->ZYLLoop1();
    TDeviceType& io = *loop1.GetDevice(20);
    // Type 8 gives this device sub-addresses, as the expectations below require; type 20 on the
    // next device does not.
    io.SetDevType(8);
    io.SetName("Plant");
    io.SetSubName(1, "Door");
    io.SetSubName(2, "Fan");
    // "plant" matches "Plant" ignoring case, so sub-name 3 reuses index 1 and adds no entry.
    io.SetSubName(3, "plant");
    TDeviceType& detector = *loop1.GetDevice(21);
    detector.SetDevType(20);
    detector.SetSubName(1, "Never listed");
    // Element 4 is preset to 99 to show that a device without sub-addresses keeps it and that its
    // sub-name is never listed.
    detector.SetSharedData(4, 99);
    TDeviceNameList names;
    names.Rebuild_List(loop1, *site->ZYLLoop2());
    EXPECT_EQ(names.Names(), (std::vector<std::string>{"No name allocated", "Plant", "Door", "Fan"}));
    EXPECT_EQ(io.GetSharedData(2), 1);
    EXPECT_EQ(io.GetSharedData(4), 2);
    EXPECT_EQ(io.GetSharedData(6), 3);
    EXPECT_EQ(io.GetSharedData(8), 1);
    EXPECT_EQ(detector.GetSharedData(4), 99);
}

TEST(DeviceNameList, IndexesAreWrittenToTheSlotsInUseOnly)
{
    auto site = NewSite(stNittanLoop);
    TZYLLoop& loop1 = *site->ZYLLoop1();
    // On this protocol device 200 lies outside the slots in use: its name is still listed, at
    // index 1, yet its element 2 keeps 42.
    loop1.GetDevice(200)->SetName("Beyond the loop");
    loop1.GetDevice(200)->SetSharedData(2, 42);
    TDeviceNameList names;
    names.Rebuild_List(loop1, *site->ZYLLoop2());
    EXPECT_EQ(names.Already_Listed("beyond the loop"), 1);
    EXPECT_EQ(loop1.GetDevice(200)->GetSharedData(2), 42);
}

TEST(DeviceNameList, A257thNameIsRefused)
{
    auto site = NewSite(stVANTLoop);
    TZYLLoop& loop1 = *site->ZYLLoop1();
    TZYLLoop& loop2 = *site->ZYLLoop2();
    // 255 different names plus entry 0 fill all 256 entries; "NAME 7 " then matches "Name 7" and
    // adds nothing, receiving index 7.
    for (int i = 1; i <= 255; ++i)
        loop1.GetDevice(i)->SetName("Name " + std::to_string(i));
    loop2.GetDevice(7)->SetName("NAME 7 ");
    TDeviceNameList names;
    names.Rebuild_List(loop1, loop2);
    EXPECT_EQ(names.Count(), 256);
    EXPECT_EQ(loop2.GetDevice(7)->GetSharedData(2), 7);
    // Adding a name already listed, in other case, answers its index even when the list is full.
    EXPECT_EQ(names.Add("name 200"), 200);

    try {
        names.Add("One more");
        FAIL() << "no error";
    } catch (const ESigError& e) {
        EXPECT_STREQ(e.what(), "There is a maximum of 256 different descriptions allowed");
    }
    EXPECT_EQ(names.Count(), 256);

    // A rebuild that meets a 257th name fails before any device is changed.
    loop2.GetDevice(8)->SetName("One more");
    // Preset to 55 so any write by the failing rebuild would show.
    loop2.GetDevice(7)->SetSharedData(2, 55);
    EXPECT_THROW(names.Rebuild_List(loop1, loop2), ESigError);
    EXPECT_EQ(loop2.GetDevice(7)->GetSharedData(2), 55);
}

} // namespace
} // namespace krn
