// The loop view of the "Loop 1" and "Loop 2" pages: its palette, placing, changing and removing
// devices, its drawing, its status bar, the walk through the device dialogs and the device choice.
#include "looptesting.h"
#include "site/devicecatalogue.h"
#include "site/devicepictures.h"
#include "site/zone.h"
#include "site/zonelist.h"
#include "ui/dialogs/deviceconfig.h"
#include "ui/dialogs/ioconfig.h"
#include "ui/dialogs/modalresult.h"
#include "ui/pictures.h"

#include <QImage>
#include <QPainter>
#include <QToolButton>

namespace krn {
namespace {

using testing::TLoopWindowTest;

// These are compared word for word with the questions the view asks, including the leading space
// of the first two; a declined question leaves the device as it was.
const std::string kChangeQuestion = " Are you sure that you want to change the current device to this new type ?";
const std::string kRemoveQuestion = " Are you sure that you want to remove the current device ?";
const std::string kGroupQuestion = "Group commands will be disabled to this Sounder Group, Continue?";

// Adds nothing to TLoopWindowTest; it only gives these tests their suite name.
class LoopView : public TLoopWindowTest {};

TEST_F(LoopView, PaletteFollowsTheProtocolAndDropsAChoiceOfAnotherProtocol)
{
    StartWith(TSystemType::stApolloLoop);
    TfrmLoop& view = *View();
    TDevice_Selection_Frame& palette = *view.Device_Selection_Frame1();
    // isVisibleTo counts a button as shown when it is not hidden within the palette, so the count
    // holds while the window itself is off screen: Apollo shows 9 of the kButtonCount buttons.
    int shown = 0;
    for (int i = 1; i <= TDevice_Selection_Frame::kButtonCount; ++i)
        shown += palette.ToolButton(i)->isVisibleTo(&palette) ? 1 : 0;
    EXPECT_EQ(shown, 9);
    EXPECT_EQ(palette.ToolButton(1)->accessibleName(), "XP95 Manual Call-Point");
    EXPECT_EQ(palette.PopupMenu(1)->actions().back()->text(), "Remove Device");
    // A click on the second button makes type 20 the palette's choice and leaves that button
    // checked.
    QTest::mouseClick(palette.ToolButton(2), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(palette.Device_Type(), 20);
    EXPECT_TRUE(palette.ToolButton(2)->isChecked());

    // After the protocol switch and refresh, the same palette object is still in use, so the
    // reference taken above still reads it. Hochiki shows one button fewer, and the Apollo choice
    // is dropped, leaving type 0.
    Site().SetSystemType(TSystemType::stHochikiLoop);
    Form->RefreshProtocolControls();
    View();
    shown = 0;
    for (int i = 1; i <= TDevice_Selection_Frame::kButtonCount; ++i)
        shown += palette.ToolButton(i)->isVisibleTo(&palette) ? 1 : 0;
    EXPECT_EQ(shown, 8);
    EXPECT_FALSE(palette.HasSelection());
    EXPECT_EQ(palette.Device_Type(), 0);
    // Nothing is placed before a type is chosen.
    ClickCell(view, 4);
    EXPECT_EQ(Device(4).DevType(), kNotFittedType);
    EXPECT_TRUE(Dialogs.Questions.empty());
}

TEST_F(LoopView, PlacesOnAnEmptyCellAndReappliesTheSameTypeWithoutAQuestion)
{
    StartWith(TSystemType::stApolloLoop);
    TfrmLoop& view = *View();
    ASSERT_TRUE(Choose(*view.Device_Selection_Frame1(), 20));
    Device(5).SetName("Reception");
    // The name set before the click ends up in shared datum 2 as its index in the form's device
    // names, and datum 3 takes 100.
    ClickCell(view, 5);
    EXPECT_EQ(Device(5).DevType(), 20);
    EXPECT_EQ(Device(5).GetSharedData(3), 100);
    EXPECT_EQ(Device(5).GetSharedData(2), Form->DeviceNames().Already_Listed("Reception"));
    EXPECT_TRUE(Site().IsDirty());

    // A second click with the same type asks nothing but puts the type's settings back: zone 7
    // returns to 1, and the 90 in datum 3 returns to 100.
    Device(5).SetZone(7);
    Device(5).SetSharedData(3, 90);
    ClickCell(view, 5);
    EXPECT_EQ(Device(5).DevType(), 20);
    EXPECT_EQ(Device(5).Zone(), 1);
    EXPECT_EQ(Device(5).GetSharedData(3), 100);
    EXPECT_TRUE(Dialogs.Questions.empty());
    EXPECT_TRUE(Dialogs.Messages.empty());
}

TEST_F(LoopView, DeclinedChangeAndRemovalLeaveTheDevice)
{
    StartWith(TSystemType::stApolloLoop);
    Put(5, 20, 7);
    TfrmLoop& view = *View();
    ASSERT_TRUE(Choose(*view.Device_Selection_Frame1(), 24));
    // Each click here raises one question, so each gets a single No; choosing kNotFittedType makes
    // the click a removal.
    Dialogs.YesNo = {false};
    ClickCell(view, 5);
    ASSERT_TRUE(Choose(*view.Device_Selection_Frame1(), kNotFittedType));
    Dialogs.YesNo = {false};
    ClickCell(view, 5);
    EXPECT_EQ(Dialogs.Questions, (std::vector<std::string>{kChangeQuestion, kRemoveQuestion}));
    EXPECT_EQ(Device(5).DevType(), 20);
    EXPECT_EQ(Device(5).Zone(), 7);

    // Yes to the removal question empties the address.
    Dialogs.YesNo = {true};
    ClickCell(view, 5);
    EXPECT_EQ(Device(5).DevType(), kNotFittedType);
}

TEST_F(LoopView, ApolloGroupAddressesAskBeforeAnythingButASounder)
{
    StartWith(TSystemType::stApolloLoop);
    TfrmLoop& view = *View();
    ASSERT_TRUE(Choose(*view.Device_Selection_Frame1(), 20));
    Dialogs.YesNo = {false};
    // On Apollo, address 112 asks about the sounder group before a detector is placed, and a No
    // places nothing. Address 126 asks the same, and a Yes places the detector.
    ClickCell(view, 112);
    EXPECT_EQ(Dialogs.Questions, std::vector<std::string>{kGroupQuestion});
    EXPECT_EQ(Device(112).DevType(), kNotFittedType);

    Dialogs.YesNo = {true};
    ClickCell(view, 126);
    EXPECT_EQ(Device(126).DevType(), 20);

    Dialogs.Questions.clear();
    // Type 4 at addresses 111 and 113 raises no question, as the question list after the declined
    // change shows.
    ASSERT_TRUE(Choose(*view.Device_Selection_Frame1(), 4));
    ClickCell(view, 113);
    ClickCell(view, 111);
    EXPECT_EQ(Device(113).DevType(), 4);
    EXPECT_EQ(Device(111).DevType(), 4);
    // A declined change asks nothing more and keeps the device.
    Dialogs.YesNo = {false};
    ClickCell(view, 126);
    EXPECT_EQ(Dialogs.Questions, std::vector<std::string>{kChangeQuestion});
    EXPECT_EQ(Device(126).DevType(), 20);
}

TEST_F(LoopView, ADetectorReplacedByADetectorKeepsRemoteLEDAndBaseSounder)
{
    StartWith(TSystemType::stApolloLoop);
    // Address 8 starts as a type 20 detector in zone 2, with datum 8 at 1 and a base sounder given
    // zone 3.
    Put(8, 20, 2);
    Device(8).SetSharedData(8, 1);
    Loop().SetBaseSounder(8, 3);
    TfrmLoop& view = *View();
    ASSERT_TRUE(Choose(*view.Device_Selection_Frame1(), 24));
    Dialogs.YesNo = {true};
    ClickCell(view, 8);
    EXPECT_EQ(Device(8).DevType(), 24);
    EXPECT_EQ(Device(8).GetSharedData(8), 1);
    EXPECT_TRUE(Device(8).HasBaseSounder());
    // The base sounder of address 8 sits at device 8 + 127, typed 4, in the zone that
    // SetBaseSounder gave it.
    EXPECT_EQ(Device(8 + 127).DevType(), 4);
    EXPECT_EQ(Device(8 + 127).Zone(), 3);

    // Changing to type 31 instead drops the base sounder and empties device 8 + 127, which is 135.
    ASSERT_TRUE(Choose(*view.Device_Selection_Frame1(), 31));
    Dialogs.YesNo = {true};
    ClickCell(view, 8);
    EXPECT_EQ(Device(8).DevType(), 31);
    EXPECT_FALSE(Device(8).HasBaseSounder());
    EXPECT_EQ(Device(8 + 127).DevType(), kNotFittedType);
}

// The cell of a device: green with its picture (or the unknown device's), yellow when the panel
// reported another type, the button face when empty.
TEST_F(LoopView, DrawsFittedDevicesOnGreenAndTypesWithoutAPictureAsTheUnknownDevice)
{
    StartWith(TSystemType::stApolloLoop);
    Put(3, 11);
    Put(4, 20);
    Put(6, 20);
    Device(6).SetTypeChanged(true);
    TfrmLoop& view = *View();
    // Each call paints cell pCell into a fresh image as large as cell 1, so every cell is compared
    // at one size.
    auto draw = [&](int pCell) {
        QImage image(view.CellRect(1).size(), QImage::Format_ARGB32);
        QPainter painter(&image);
        view.DrawCell(painter, pCell, QRect(QPoint(0, 0), image.size()));
        return image;
    };
    // The reference image is the green cell colour with the unknown device's picture at scale 1.0
    // drawn at (2, 2), where the picture of a cell is compared below.
    QImage unknown(view.CellRect(1).size(), QImage::Format_ARGB32);
    {
        QPainter painter(&unknown);
        painter.fillRect(unknown.rect(), QColor(76, 175, 80));
        painter.drawPixmap(QPoint(2, 2), Device_Image_Unknown(1.0));
    }
    // Only the picture's rectangle is compared, so the number drawn below it cannot make the
    // images differ.
    const QRect picture(QPoint(2, 2), kDeviceImageSize);
    const QImage three = draw(3);
    // Pixel (1, 40) lies left of the picture, which starts at x = 2, so it shows the cell's own
    // colour: green for fitted type 11, yellow for address 6 whose type changed, and the button
    // face for empty address 7.
    EXPECT_EQ(three.pixelColor(1, 40), QColor(76, 175, 80));
    EXPECT_EQ(three.copy(picture), unknown.copy(picture));
    EXPECT_NE(draw(4).copy(picture), unknown.copy(picture));
    EXPECT_EQ(draw(6).pixelColor(1, 40), QColor(255, 235, 59));
    EXPECT_EQ(draw(7).pixelColor(1, 40), view.palette().color(QPalette::Button));
}

// The number under a cell's picture is centred, except on Nittan and System Sensor loops, where it
// begins 20 pixels from the cell's left edge.
TEST_F(LoopView, CellNumbersStandCentredOrAtTheLeftByProtocol)
{
    const struct {
        TSystemType Protocol;
        int Cell;
        bool AtLeft;
    } cases[] = {
        {TSystemType::stApolloLoop, 1, false},   {TSystemType::stHochikiLoop, 1, false},
        {TSystemType::stVANTLoop, 1, false},     {TSystemType::stNittanLoop, 1, true},
        {TSystemType::stSysSensorLoop, 1, true}, {TSystemType::stSysSensorLoop, 118, true}, // "M1"
        {TSystemType::stApolloLoop, 126, false},
    };
    StartWith(TSystemType::stApolloLoop);
    for (const auto& c : cases) {
        // The protocol is printed as its number, so a failure names the case it came from.
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.Protocol) << " cell " << c.Cell);
        Site().SetSystemType(c.Protocol);
        Form->RefreshProtocolControls();
        TfrmLoop& view = *View();
        QImage image(view.CellRect(1).size(), QImage::Format_ARGB32);
        {
            QPainter painter(&image);
            view.DrawCell(painter, c.Cell, image.rect());
        }
        // The first dark pixel of the number strip below the picture, from the left.
        int first = -1;
        // Scans columns from x = 1 and, in each, rows from 4 below the picture to the last but
        // one. A pixel with lightness under 80 counts as the number's ink, and the first column
        // holding one is kept.
        for (int x = 1; x < image.width() - 1 && first < 0; ++x)
            for (int y = kDeviceImageSize.height() + 4; y < image.height() - 1; ++y)
                if (image.pixelColor(x, y).lightness() < 80) {
                    first = x;
                    break;
                }
        ASSERT_GE(first, 0);
        // A left-aligned number must begin 20 to 22 pixels in; a centred one begins further in,
        // past 28.
        if (c.AtLeft) {
            EXPECT_GE(first, 20);
            EXPECT_LE(first, 22);
        } else {
            EXPECT_GT(first, 28);
        }
    }
}

// A palette button shows the kinds of device its menu offers: the ionisation button of Apollo, which
// has CO detectors, shows a CO head; that of the other protocols does not.
TEST_F(LoopView, TheIonisationButtonShowsACOHeadOnlyWhereThereAreCODetectors)
{
    constexpr int kIonisationPicture = static_cast<int>(TPalettePicture::bpIonisationCO);
    auto image = [](const QIcon& pIcon) { return pIcon.pixmap(kPaletteImageSize).toImage(); };
    StartWith(TSystemType::stApolloLoop);
    for (TSystemType protocol : kAllSystemTypes) {
        SCOPED_TRACE(static_cast<int>(protocol));
        Site().SetSystemType(protocol);
        Form->RefreshProtocolControls();
        TDevice_Selection_Frame& palette = *View()->Device_Selection_Frame1();
        // Only Apollo is expected to use the CO version of the ionisation picture.
        const bool withCO = protocol == TSystemType::stApolloLoop;
        const QImage expected = image(PaletteIcon(protocol, kIonisationPicture, withCO));
        // The two versions must differ, or a match below could not tell which one the button
        // shows.
        ASSERT_NE(expected, image(PaletteIcon(protocol, kIonisationPicture, !withCO)));
        int found = 0;
        for (int i = 1; i <= TDevice_Selection_Frame::kButtonCount; ++i)
            if (palette.ToolButton(i)->isVisibleTo(&palette) && image(palette.ToolButton(i)->icon()) == expected)
                ++found;
        // Exactly one visible button may show the expected picture, whichever button that is.
        EXPECT_EQ(found, 1);
    }
}

TEST_F(LoopView, SystemSensorShowsModulesAfterTwoEmptyRowsAndKeepsEachKindInItsSection)
{
    StartWith(TSystemType::stSysSensorLoop);
    TfrmLoop& view = *View();
    // The System Sensor grid is 26 rows of kLoopCellHeight, counting the two empty rows before the
    // modules.
    EXPECT_EQ(view.dwgLoop()->height(), 26 * kLoopCellHeight);
    // The cell at row 13, column 0 holds device 100. Cell 105 is a gap with no device, so its
    // status panels show bare labels.
    view.PointAt(view.Cells().CellIndex(13, 0));
    EXPECT_EQ(view.DevIndex(), 100);
    EXPECT_EQ(view.StatusPanel(0), "Not Fitted");
    view.PointAt(105);
    EXPECT_EQ(view.StatusPanel(0), "Device Type=");
    EXPECT_EQ(view.StatusPanel(2), "Zone No=");

    ASSERT_TRUE(Choose(*view.Device_Selection_Frame1(), 5)); // a call point is a module
    // A click on a gap places nothing and raises no message.
    ClickCell(view, 105);                                    // a gap cell
    EXPECT_TRUE(Dialogs.Messages.empty());
    ClickCell(view, 10);
    ASSERT_EQ(Dialogs.Messages.size(), 1U);
    EXPECT_EQ(Dialogs.Messages[0].Text, "System Sensor Modules cannot be placed in the positions reserved for Sensors. "
                                        "Please place the Module in the section reserved for Modules.");
    EXPECT_EQ(Device(10).DevType(), kNotFittedType);
    // Cell 118 is a module cell, so the module lands on device 100.
    ClickCell(view, 118);
    EXPECT_EQ(Device(100).DevType(), 5);

    ASSERT_TRUE(Choose(*view.Device_Selection_Frame1(), 3)); // an optical sensor
    ClickCell(view, 119);
    ASSERT_EQ(Dialogs.Messages.size(), 2U);
    EXPECT_EQ(Dialogs.Messages[1].Text, "System Sensor's Sensors cannot be placed in the positions reserved for "
                                        "Modules. Please place the Sensor in the section reserved for Sensors.");
    ClickCell(view, 10);
    EXPECT_EQ(Device(10).DevType(), 3);
    // A sensor can be removed again.
    ASSERT_TRUE(Choose(*view.Device_Selection_Frame1(), kNotFittedType));
    Dialogs.YesNo = {true};
    ClickCell(view, 10);
    EXPECT_EQ(Device(10).DevType(), kNotFittedType);
    // The removal raised no further message; the count is still the two refusals.
    EXPECT_EQ(Dialogs.Messages.size(), 2U);
}

TEST_F(LoopView, StatusBarDescribesTheDeviceUnderThePointer)
{
    StartWith(TSystemType::stApolloLoop);
    Site().ZoneList()->GetZone(3)->SetName("Plant room");
    Put(2, 20, 3, "Boiler house");
    Put(4, 4, 0, "Bell");
    Put(6, 8, 0, "Doors");
    TfrmLoop& view = *View(2);
    // The status bar shows "Annexe", the name given after the view opened, so it reads the device
    // when the pointer arrives rather than when the view was built.
    Put(2, 20, 3, "Annexe", 2);
    QTest::mouseMove(view.dwgLoop(), view.CellRect(2).center());
    EXPECT_EQ(view.StatusPanel(0), "XP95/S90 Opt");
    EXPECT_EQ(view.StatusPanel(1), "Annexe");
    EXPECT_EQ(view.StatusPanel(2), "Zone No=3");
    EXPECT_EQ(view.StatusPanel(3), "Zone Name=Plant room");
    EXPECT_EQ(view.StatusPanel(4), "Loop Type=Apollo 2 Loop");

    TfrmLoop& first = *View(1);
    // Type 4 shows its group and the Special C&E note in panels 2 and 3; type 8 leaves both empty.
    first.PointAt(4);
    EXPECT_EQ(first.StatusPanel(2), "Group No=0");
    EXPECT_EQ(first.StatusPanel(3), "Use in Special C&E");
    first.PointAt(6);
    EXPECT_EQ(first.StatusPanel(2), "");
    EXPECT_EQ(first.StatusPanel(3), "");
}

TEST_F(LoopView, EditDeviceWalksTheLoopWithPrevAndNextAndResetClearsNameAndZone)
{
    StartWith(TSystemType::stApolloLoop);
    Put(2, 20, 3, "Hall");
    Put(3, 8, 0, "Doors");
    TfrmLoop& view = *View();
    std::vector<int> shown;
    // Records each dialog's address, then presses Next, Next, Prev, Prev and finally rejects. The
    // dialog kind follows the address's type: type 8 at address 3 opens IOConfig, while empty
    // address 4 opens DeviceConfig.
    ScriptDialogs([&](QDialog& pDialog) {
        auto* config = qobject_cast<TDeviceConfig*>(&pDialog);
        auto* io = qobject_cast<TIOConfig*>(&pDialog);
        shown.push_back(config ? config->DevIndex() : io->DevIndex());
        switch (shown.size()) {
        case 1:
            config->NextClick();
            break;
        case 2:
            io->NextClick();
            break;
        case 3:
            config->PrevClick();
            break;
        case 4:
            io->PrevClick();
            break;
        default:
            pDialog.reject();
        }
        return pDialog.result();
    });
    view.PointAt(2);
    QTest::mouseDClick(view.dwgLoop(), Qt::LeftButton, Qt::NoModifier, view.CellRect(2).center());
    // From 2 the walk goes to 3 and 4, then back to 3 and 2; no callback edits anything, and the
    // name stays "Hall".
    EXPECT_EQ(shown, (std::vector<int>{2, 3, 4, 3, 2}));
    EXPECT_EQ(Opened,
              (std::vector<std::string>{"DeviceConfig", "IOConfig", "DeviceConfig", "IOConfig", "DeviceConfig"}));
    EXPECT_EQ(Device(2).Name(), "Hall");

    view.PointAt(2);
    // ResetParameters acts on the device under the pointer, clearing its name and setting its zone
    // to 0.
    view.ResetParameters();
    EXPECT_EQ(Device(2).Name(), "");
    EXPECT_EQ(Device(2).Zone(), 0);
    // An empty address and a type the tool does not know are not edited.
    Opened.clear();
    Put(5, 11);
    // Address 5 holds type 11, which has no picture, and address 9 is empty; EditDevice opens no
    // dialog for either.
    for (int cell : {5, 9}) {
        view.PointAt(cell);
        view.EditDevice();
    }
    EXPECT_TRUE(Opened.empty());
}

TEST_F(LoopView, TheKeyboardMovesThroughTheCellsAndPlaces)
{
    StartWith(TSystemType::stApolloLoop);
    TfrmLoop& view = *View();
    ASSERT_TRUE(Choose(*view.Device_Selection_Frame1(), 31));
    // With type 31 chosen and the view starting on cell 1, Right then Down lands on cell 11, and
    // the device index follows. Space then places the choice as a click would.
    view.SetCurrentCell(1);
    QWidget* grid = view.dwgLoop();
    QTest::keyClick(grid, Qt::Key_Right);
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(view.CurrentCell(), 11);
    EXPECT_EQ(view.DevIndex(), 11);
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_EQ(Device(11).DevType(), 31);
    QTest::keyClick(grid, Qt::Key_Up);
    QTest::keyClick(grid, Qt::Key_Up);
    EXPECT_EQ(view.CurrentCell(), 2);
}

TEST_F(LoopView, DeviceChoiceTakesAFittedDeviceAndIgnoresEmptyAddresses)
{
    StartWith(TSystemType::stHochikiLoop);
    // Address 254 holds type 136 and address 7 holds type 0, both in zone 1.
    Put(254, 136, 1, "Far end");
    Put(7, 0, 1, "Door");
    ScriptDialogs([&](QDialog& pDialog) {
        // Inside the choice dialog, the loop view named frmLoop1 hides its palette, so a click
        // picks an address instead of placing a device.
        auto& view = *In<TfrmLoop>(pDialog, "frmLoop1");
        EXPECT_FALSE(view.Device_Selection_Frame1()->isVisibleTo(&view));
        // An empty address leaves the dialog's result at mrCancel and places nothing; address 254
        // then ends the dialog with that address.
        ClickCell(view, 8);
        EXPECT_EQ(pDialog.result(), mrCancel);
        ClickCell(view, 254);
        return pDialog.result();
    });
    EXPECT_EQ(Form->ChooseDevice(1), std::optional<int>(254));
    EXPECT_EQ(Device(8).DevType(), kNotFittedType);

    // Returning without a click leaves the choice unmade, so ChooseDevice gives nullopt.
    ScriptDialogs([](QDialog& pDialog) { return pDialog.result(); });
    EXPECT_EQ(Form->ChooseDevice(2), std::nullopt);
}

} // namespace
} // namespace krn
