// The texts of the report's cells and the order of the loop report, without drawing a page.
#include "reportsite.h"

#include "reports/reportoptions.h"
#include "reports/reporttexts.h"
#include "site/devicenamelist.h"

#include <gtest/gtest.h>

namespace krn {
namespace {

using namespace krn::testing;

TEST(ReportTexts, TimesDelaysAndCells)
{
    const struct {
        int Seconds;
        const char* Time;
        const char* Delay;
    } times[] = {{0, "0:0", "0  Seconds"},   {65, "1:5", "65  Seconds"},  {600, "10:0", "600  Seconds"},
                 {-1, "-.-", "-1  Seconds"}, {59, "0:59", "59  Seconds"}, {65535, "1092:15", "Infinity"}};
    for (const auto& t : times) {
        EXPECT_EQ(ReportTime(t.Seconds), t.Time) << t.Seconds;
        EXPECT_EQ(ReportSeconds(t.Seconds), t.Delay) << t.Seconds;
    }
    const struct {
        int State;
        const char* Group;
        const char* Set;
    } cells[] = {{0, " ", " "}, {1, "-", "-"}, {2, "O", "O"}, {3, "?", "#"}, {4, "?", "?"}, {-1, "?", "?"}};
    for (const auto& c : cells) {
        EXPECT_EQ(GroupCell(c.State), c.Group) << c.State;
        EXPECT_EQ(SetCell(c.State), c.Set) << c.State;
    }
    EXPECT_EQ(ZoneRowLabel(1), "Zone 1");
    EXPECT_EQ(ZoneRowLabel(32), "Zone 32");
    EXPECT_EQ(ZoneRowLabel(33), "Panel 1");
    EXPECT_EQ(ZoneRowLabel(40), "Panel 8");
    EXPECT_EQ(ReportSwitch("Polling LED", true), "Polling LED:ENABLED");
    EXPECT_EQ(ReportSwitch("Polling LED", false), "Polling LED:disabled");
}

TEST(ReportTexts, DeviceRowsOfEachKind)
{
    auto site = NewReportSite();
    const TZYLLoop& loop = *site->ZYLLoop1();
    TDeviceNameList names;
    names.Build(*site->ZYLLoop1(), *site->ZYLLoop2());

    EXPECT_EQ(LoopReportDevice(loop, kDetectorSlot, &names),
              (TLoopReportDevice{{"5", "", "XP95/S90 Opt + Base Sounder (Group 3)", "Zone 2- Kitchen", "Hall smoke"}}));
    // A group device names its group; its name is the list's spelling.
    EXPECT_EQ(LoopReportDevice(loop, kSounderSlot, &names),
              (TLoopReportDevice{{"9", "", "Sndr/SCU", "Ground floor bells", "Hall smoke"}}));
    // Sub-addresses: the type on the first row only; zones preceded by their number because the
    // device's own zone is above 0; zone 32 is a zone like the others.
    EXPECT_EQ(LoopReportDevice(loop, kIOUnitSlot, &names),
              (TLoopReportDevice{{"7", "0", "I/O Unit", "Zone 2- Kitchen", "Plant room"},
                                 {"", "1", "", "Fan plant", "Fan stop"},
                                 {"", "2", "", "Not Used", "Spare"},
                                 {"", "3", "", "Zone 32- Lift shaft", "LIFT RECALL"}}));
    // Without a zone of its own the device's inputs show only the zone's name.
    site->ZYLLoop1()->GetDevice(kIOUnitSlot)->SetZone(0);
    EXPECT_EQ(LoopReportDevice(loop, kIOUnitSlot, &names)[0].ZoneGroup, "Kitchen");
    // An empty slot, and the special zone 0.
    EXPECT_EQ(LoopReportDevice(loop, 1, &names),
              (TLoopReportDevice{{"1", "", "Not Fitted", "Zone 1- Reception", "No name allocated"}}));
    site->ZYLLoop1()->GetDevice(1)->SetZone(0);
    EXPECT_EQ(LoopReportDevice(loop, 1, &names)[0].ZoneGroup, "Use in Special C&E");
    // Without a list the devices' own names.
    EXPECT_EQ(LoopReportDevice(loop, kSounderSlot, nullptr)[0].Name, "hall smoke  ");
}

TEST(ReportTexts, OutputsOfGroupDrivingDevicesNameTheirGroup)
{
    auto site = NewRoot<TSiteFile>();
    site->New();
    site->SetSystemType(TSystemType::stHochikiLoop);
    site->GroupList()->GetGroup(4)->SetValue("Wing bells");
    site->GroupList()->GetOutputSet(4)->SetValue("Dampers");
    TZYLLoop& loop = *site->ZYLLoop1();
    for (const int type : {72, 120}) { // sounder controller of groups, of sets
        TDeviceType& device = *loop.GetDevice(3);
        device.SetDevType(type);
        loop.SetDefaults(3);
        device.SetSharedData(1, 128 + 32 + 4);
        const std::string target = LoopReportDevice(loop, 3, nullptr)[0].ZoneGroup;
        EXPECT_EQ(target, type == 72 ? "Wing bells" : "Dampers") << type;
    }
}

TEST(ReportTexts, LoopOrders)
{
    auto site = NewReportSite();
    TZYLLoop& loop = *site->ZYLLoop1();
    const std::vector<int> fitted{kDetectorSlot, kIOUnitSlot, kSounderSlot};
    EXPECT_EQ(LoopReportSlots(loop, TLoopOrder::loByNumber, true), fitted);
    EXPECT_EQ(LoopReportSlots(loop, TLoopOrder::loByNumber, false).size(), 126u); // Apollo cells
    // By type: the sounder (4), the I/O unit (8), the detector (20); not fitted slots never.
    EXPECT_EQ(LoopReportSlots(loop, TLoopOrder::loByType, false),
              (std::vector<int>{kSounderSlot, kIOUnitSlot, kDetectorSlot}));
    // By zone: zone 1 (the I/O unit, the sounder's group 1), zone 2 (the detector).
    EXPECT_EQ(LoopReportSlots(loop, TLoopOrder::loByZone, true),
              (std::vector<int>{kIOUnitSlot, kSounderSlot, kDetectorSlot}));
    // A loop without devices has nothing to list when only fitted ones are printed.
    EXPECT_TRUE(LoopReportSlots(*site->ZYLLoop2(), TLoopOrder::loByZone, true).empty());
    // Unfitted slots of zone 1 come in zone order when every slot is printed.
    EXPECT_EQ(LoopReportSlots(*site->ZYLLoop2(), TLoopOrder::loByZone, false).size(), 126u);
}

TEST(ReportOptions, FirmwareGates)
{
    const struct {
        const char* Version;
        bool Sets;
        bool Network;
    } cases[] = {{"Not Available", true, true}, {"09A07", true, true},  {"08A00", true, true},  {"08 00", true, true},
                 {"07A99", false, true},        {"04 00", false, true}, {"03A99", false, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(OffersSetReport(c.Version), c.Sets) << c.Version;
        EXPECT_EQ(OffersNetworkReport(c.Version), c.Network) << c.Version;
        auto site = NewReportSite();
        site->SetMainVersion(c.Version);
        TReportOptions options;
        ApplyFirmwareGates(options, *site);
        EXPECT_EQ(options.Sets, c.Sets) << c.Version;
        EXPECT_EQ(options.Network, c.Network) << c.Version;
        EXPECT_TRUE(options.Zones);
    }
}

} // namespace
} // namespace krn
