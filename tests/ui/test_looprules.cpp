// The rules of the loop pages that need no widget: the cells of a loop view, the routing bytes of the
// I/O configuration dialog and the texts of the loop summary's rows.
#include "site/devicenamelist.h"
#include "site/sitefile.h"
#include "site/zone.h"
#include "site/zonelist.h"
#include "site/iorouting.h"
#include "ui/loop/loopcells.h"
#include "ui/pages/loopsummaryrows.h"

#include <gtest/gtest.h>

#include <memory>

namespace krn {
namespace {

struct TCellsCase {
    TSystemType Protocol;
    int MaxCellIndex;
    int Rows;
};

class LoopCells : public ::testing::TestWithParam<TCellsCase> {};

TEST_P(LoopCells, ShowEveryAddressOfTheProtocolInNineColumns)
{
    const TLoopCells cells(GetParam().Protocol);
    EXPECT_EQ(cells.MaxCellIndex(), GetParam().MaxCellIndex);
    EXPECT_EQ(cells.RowCount(), GetParam().Rows);
    // With nine columns a cell is row × 9 + column + 1, so cell 1 is the top-left one and row 1,
    // column 0 gives 9 + 0 + 1 = 10.
    EXPECT_EQ(cells.CellIndex(1, 0), 10);
    // Cell 0 and the cell just past the last one hold no device, so DeviceAt gives 0 for both ends
    // of the range.
    EXPECT_EQ(cells.DeviceAt(0), 0);
    EXPECT_EQ(cells.DeviceAt(cells.MaxCellIndex() + 1), 0);
}

INSTANTIATE_TEST_SUITE_P(Protocols, LoopCells,
                         ::testing::Values(TCellsCase{TSystemType::stApolloLoop, 126, 14},
                                           TCellsCase{TSystemType::stHochikiLoop, 254, 29},
                                           TCellsCase{TSystemType::stVANTLoop, 255, 29},
                                           TCellsCase{TSystemType::stNittanLoop, 126, 14},
                                           // 216 cells and the gap once more
                                           TCellsCase{TSystemType::stSysSensorLoop, 216, 26}));

// S1 to S99 in rows 1 to 11, two empty rows, then M1 at the start of row 14.
TEST(LoopCells, SystemSensorModulesBeginAfterTwoEmptyRows)
{
    // Cell 99 is the last column of its row (10 × 9 + 8 + 1), so the 18 gap cells 100 to 117 fill
    // exactly two whole rows.
    const TLoopCells cells(TSystemType::stSysSensorLoop);
    EXPECT_EQ(cells.GapCells(), 18);
    EXPECT_EQ(cells.DeviceAt(99), 99);
    EXPECT_EQ(cells.NumberText(99), "S99");
    for (int cell = 100; cell <= 117; ++cell) {
        EXPECT_TRUE(cells.IsGap(cell)) << cell;
        EXPECT_EQ(cells.DeviceAt(cell), 0) << cell;
    }
    // Row 13, column 0 is 13 × 9 + 1 = 118, the first cell after the gap, where device 100 (M1)
    // sits.
    EXPECT_EQ(cells.CellIndex(13, 0), 118);
    EXPECT_EQ(cells.DeviceAt(118), 100);
    EXPECT_EQ(cells.NumberText(100), "M1");
    // Above the gap a cell is the device number plus the 18 gap cells, so device 198 is at 216;
    // below it the cell and the device number are the same, as 42 shows.
    EXPECT_EQ(cells.DeviceAt(216), 198);
    EXPECT_EQ(cells.CellOf(198), 216);
    EXPECT_EQ(cells.CellOf(42), 42);
    // With another column count the gap still closes the row and adds one empty row at least.
    const TLoopCells ten(TSystemType::stSysSensorLoop, 10);
    // With ten columns cell 99 is row 9, column 8. Cell 100 closes that row, and one empty row of
    // 10 follows, which gives 11 gap cells and puts M1 at cell 111, column 0.
    EXPECT_EQ(ten.GapCells(), 11);
    EXPECT_EQ(ten.ColumnOf(ten.CellOf(100)), 0);
}

TEST(IORouting, BytesReadAsTheirRowsShowThem)
{
    struct TCase {
        int Byte;
        int DevType;
        TRouteKind Kind;
        int Channel;
        int Position;
    };
    // The same byte 129 reads as a set routing for type 8 and as a group routing for types 72 and
    // 65, so the device type is needed as well as the byte. For a zone byte the 64 bit selects
    // channel 1 and the rest is the list position, as 96 reads as 32.
    const TCase cases[] = {
        {255, 8, TRouteKind::rkNotUsed, 0, 0},
        {1, 8, TRouteKind::rkZone, 0, 1},
        {64 + 32, 8, TRouteKind::rkZone, 1, 32},
        {129, 8, TRouteKind::rkSet, 0, 1},     // channel code 0 reads as "Channel 1"
        {160 + 5, 8, TRouteKind::rkSet, 0, 5}, // channel code 1
        {224 + 16, 8, TRouteKind::rkSet, 2, 16},
        {129, 72, TRouteKind::rkGroup, 0, 1},
        {192 + 3, 65, TRouteKind::rkGroup, 1, 3},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(RouteKindOf(c.Byte, c.DevType), c.Kind) << c.Byte;
        EXPECT_EQ(ChannelPosition(c.Byte), c.Channel) << c.Byte;
        EXPECT_EQ(ListPosition(c.Byte), c.Position) << c.Byte;
    }
}

TEST(IORouting, EditsChangeOnlyTheirOwnBits)
{
    // Input to output gives 160 ("Channel 1", "Use in Special C&E"); back to input gives 0.
    EXPECT_EQ(WithType(1 + 64, 8, TIOType::ioOutput), 160);
    // Going from output back to input starts afresh at 0, and a not-used byte (255) changed to
    // either direction starts from that direction's fresh value.
    EXPECT_EQ(WithType(160, 8, TIOType::ioInput), 0);
    EXPECT_EQ(WithType(255, 8, TIOType::ioInput), 0);
    EXPECT_EQ(WithType(255, 8, TIOType::ioOutput), 160);
    // A byte that already has the requested direction is left as it is, as 129 as output and 69 as
    // input show.
    EXPECT_EQ(WithType(129, 8, TIOType::ioOutput), 129);
    EXPECT_EQ(WithType(5 + 64, 8, TIOType::ioInput), 5 + 64);
    EXPECT_EQ(WithType(129, 72, TIOType::ioOutput), 160); // a group routing starts afresh
    // Not Used always writes 255, whatever the earlier routing was.
    EXPECT_EQ(WithType(17, 8, TIOType::ioNotUsed), 255);

    // Only the channel bits change: 167 to channel 2 becomes 231, and position 7 is kept.
    EXPECT_EQ(WithChannel(160 + 7, 2), 224 + 7);
    // For a set byte, channel 0 is written as code 1, so 135 becomes 167 and still reads as the
    // first channel.
    EXPECT_EQ(WithChannel(128 + 7, 0), 160 + 7);
    EXPECT_EQ(WithChannel(12, 1), 64 + 12);
    EXPECT_EQ(WithChannel(64 + 12, 0), 12);
    EXPECT_EQ(WithListPosition(64 + 12, 32), 64 + 32);
    EXPECT_EQ(WithListPosition(224 + 3, 16), 224 + 16);
    // A not-used byte has no list position to replace, so it stays 255.
    EXPECT_EQ(WithListPosition(255, 4), 255);

    // Eight digits and the terminator, most significant bit first.
    char digits[9];
    EXPECT_STREQ(BinaryDigits(160, digits), "10100000");
    EXPECT_STREQ(BinaryDigits(255, digits), "11111111");
}

class SummaryRows : public ::testing::Test {
protected:
    void SetUp() override
    {
        Site = NewRoot<TSiteFile>();
        Site->New();
    }
    // The tests read and edit only the first loop, and every row is asked for as loop 1.
    TZYLLoop& Loop() { return *Site->ZYLLoop1(); }
    TSummaryRowTexts Row(int pIndex, bool pShowIndex = false)
    {
        // The name list is rebuilt from both loops before each row, so names written by Place
        // since the last call reach the name and name-index columns.
        Names.Rebuild_List(*Site->ZYLLoop1(), *Site->ZYLLoop2());
        return SummaryRowTexts(Loop(), 1, pIndex, Names, pShowIndex);
    }
    void Place(int pIndex, int pType, int pZone, const std::string& pName)
    {
        Loop().GetDevice(pIndex)->SetDevType(pType);
        // Zone and name are written after SetDefaults, so the row shows the values passed here.
        Loop().SetDefaults(pIndex);
        Loop().GetDevice(pIndex)->SetZone(pZone);
        Loop().GetDevice(pIndex)->SetName(pName);
    }

    std::unique_ptr<TSiteFile> Site;
    TDeviceNameList Names;
};

TEST_F(SummaryRows, ShowTypeZoneNameAndBaseSounder)
{
    Site->ZoneList()->GetZone(3)->SetName("Plant room");
    Place(2, 20, 3, "Reception");
    Loop().SetBaseSounder(2, 5);
    // The columns are loop, address, type, zone, name, name index and base sounder; the name index
    // is filled only when pShowIndex is true, as row 3 shows.
    EXPECT_EQ(Row(2, true),
              (TSummaryRowTexts{"1", "2", "XP95/S90 Opt", "Zone 3- Plant room", "Reception", "1", "Group 5"}));
    Place(3, 31, 0, "Door");
    // Zone 0 on type 31 reads as "Use in Special C&E", and type 4 shows its zone as a group
    // number.
    EXPECT_EQ(Row(3)[scZone], "Use in Special C&E");
    EXPECT_EQ(Row(3)[scBaseSounder], "no");
    EXPECT_EQ(Row(3)[scNameIndex], "");
    Place(4, 4, 2, "Bell");
    EXPECT_EQ(Row(4)[scZone], "Group 2");
    Place(5, 8, 0, "Door release");
    // Type 8 has sub-addresses: the address gets a "+" and the zone cell points to the I/O dialog
    // instead of naming a zone.
    EXPECT_EQ(Row(5)[scDev], "5+");
    EXPECT_EQ(Row(5)[scZone], "Click for I/O Configuration.");
    Loop().GetDevice(6)->SetTypeChanged(true);
    Place(6, 24, 1, "Boiler");
    // The flag is set again after Place, so the row is read with the flag on whatever the type
    // change did to it.
    Loop().GetDevice(6)->SetTypeChanged(true);
    EXPECT_EQ(Row(6)[scType], "XP95/S90 Heat -Changed");
}

TEST_F(SummaryRows, UnsupportedAndEmptyAddressesShowNothingMore)
{
    Place(7, 11, 1, "Mystery");
    // An unsupported type shows its code in hex, and an address never placed shows "Not Fitted";
    // in both cases the zone, name, index and sounder cells stay empty.
    EXPECT_EQ(Row(7), (TSummaryRowTexts{"1", "7+", "Un-supported type (0x0B)", "", "", "", ""}));
    EXPECT_EQ(Row(8), (TSummaryRowTexts{"1", "8", "Not Fitted", "", "", "", ""}));
}

TEST_F(SummaryRows, NamesShowAsTheListSpellsThemAndSystemSensorNumbersAsSAndM)
{
    Place(1, 20, 1, "Kitchen");
    // A name that differs only in case and trailing spaces matches the entry already listed, so
    // the row shows the first spelling.
    Place(2, 20, 1, "KITCHEN  ");
    EXPECT_EQ(Row(2)[scName], "Kitchen");
    Site->SetSystemType(TSystemType::stSysSensorLoop);
    Place(100, 8, 1, "Output");
    EXPECT_EQ(Row(100)[scDev], "M1");
    EXPECT_EQ(Row(99)[scDev], "S99");
    // The two loop type texts differ in spacing after "=", and the tests expect them exactly as
    // written.
    EXPECT_EQ(SummaryLoopTypeText(TSystemType::stSysSensorLoop, 2), "Loop Type=  System Sensor 2 Loop");
    EXPECT_EQ(SummaryLoopTypeText(TSystemType::stHochikiLoop, 1), "Loop Type= Hochiki 1 Loop");
}

} // namespace
} // namespace krn
