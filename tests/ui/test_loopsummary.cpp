// The "Loop Summary" page: its rows, the edits made in them, the zone and group list beside it, the
// alarm verification counts, the diagnostic fields, and its refresh after a loop is loaded.
#include "looptesting.h"
#include "platform/builtinpanel.h"
#include "site/devicecatalogue.h"
#include "site/devicenamelist.h"
#include "site/zone.h"
#include "site/zonelist.h"
#include "ui/dialogs/ioconfig.h"
#include "ui/pages/loopsummarypage.h"
#include "widgets/sigspinedit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace krn {
namespace {

using testing::TLoopWindowTest;

// Every click on a type or zone cell while the Enable Changes box is off shows this text once.
const std::string kEnableWarning = "You must check the Enable Changes option";

class LoopSummary : public TLoopWindowTest {
protected:
    TLoopSummaryPage& Page()
    {
        // Events are processed after the page switch so the work done when the page is shown is
        // finished before the page is returned.
        Form->SetActivePageIndex(kPageLoopSummary);
        QApplication::processEvents();
        return *Form->LoopSummaryPage();
    }
    QTableWidget& Grid() { return *Find<QTableWidget>("sgrdLoop"); }
    QString Text(int pRow, int pColumn)
    {
        // Cells without an item read as an empty string, so the tests need not check for null.
        return Grid().item(pRow, pColumn) ? Grid().item(pRow, pColumn)->text() : QString();
    }
    void Click(int pRow, int pColumn)
    {
        Grid().setCurrentCell(pRow, pColumn);
        // The page's selection handler is called directly after the current cell is moved, the
        // same pair of steps a mouse click gives.
        Page().SelectSummaryCell(pRow, pColumn);
    }
    void EnableChanges(bool pOn) { Find<QCheckBox>("chkEnableZoneChanges")->setChecked(pOn); }
};

TEST_F(LoopSummary, NamesTypedIntoTheGridReachTheirDevicesAtOnce)
{
    StartWith(TSystemType::stApolloLoop);
    Put(1, 31, 1, "Door");
    Put(2, 20, 1, "Hall");
    Form->RefreshAllPages();
    Page();
    Click(0, 4);
    auto* editor = Grid().findChild<QLineEdit*>("sgrdLoopEditor");
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isVisible());
    editor->selectAll();
    QTest::keyClicks(editor, "Front door");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(Device(1).Name(), "Front door");
    // The device's shared slot 2 holds the name's index in the window's name list, and it is
    // updated together with the name.
    EXPECT_EQ(Device(1).GetSharedData(2), Form->DeviceNames().Already_Listed("Front door"));
    EXPECT_EQ(Grid().currentRow(), 1);
    EXPECT_TRUE(Site().IsDirty());
    // Enter opened the next row's name for typing.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    editor = Grid().findChild<QLineEdit*>("sgrdLoopEditor");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "Hall");
    // An empty address is not named.
    Click(5, 4);
    EXPECT_FALSE(Grid().item(5, 4)->flags() & Qt::ItemIsEditable);
}

TEST_F(LoopSummary, AFullNameListRefusesTypingWithItsMessage)
{
    StartWith(TSystemType::stApolloLoop);
    // Together with the entries already in the list these names fill it to kMaxNames, as the next
    // assertion checks.
    for (int i = 1; i < TDeviceNameList::kMaxNames; ++i)
        Put(i, 20, 1, "Room " + std::to_string(i));
    Form->RefreshControls();
    ASSERT_EQ(Form->DeviceNames().Count(), TDeviceNameList::kMaxNames);
    Page();
    Click(0, 4);
    auto* editor = Grid().findChild<QLineEdit*>("sgrdLoopEditor");
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_X);
    QTest::keyClick(editor, Qt::Key_Backspace);
    // Each key pressed into the editor, the X and the Backspace alike, is refused with its own
    // message, and the text is left as it was.
    EXPECT_EQ(Dialogs.MessageTexts(),
              std::vector<std::string>(2, "There is a maximum of 256 different descriptions allowed"));
    EXPECT_EQ(editor->text(), "Room 1");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(Device(1).Name(), "Room 1");
}

TEST_F(LoopSummary, TypeAndZoneChangeOnlyWhileEnabledAndTakeEffectAtOnce)
{
    StartWith(TSystemType::stApolloLoop);
    Site().ZoneList()->GetZone(4)->SetName("Stairs");
    Put(2, 20, 1, "Hall");
    Form->RefreshAllPages();
    TLoopSummaryPage& page = Page();
    Click(1, 3);
    Click(1, 2);
    // One warning for each refused click, the zone cell and then the type cell.
    EXPECT_EQ(Dialogs.MessageTexts(), (std::vector<std::string>{kEnableWarning, kEnableWarning}));

    EnableChanges(true);
    Find<QTableWidget>("sgrdZone")->setCurrentCell(4, 1);
    EXPECT_EQ(page.ZoneGroupIndex(), 4);
    // The row picked in the zone table becomes the zone of any device whose zone cell is clicked
    // while changes are enabled.
    Click(1, 3);
    EXPECT_EQ(Device(2).Zone(), 4);
    EXPECT_EQ(Text(1, 3), "Zone 4- Stairs");
    auto* pick = Find<QListWidget>("ZGSGroupBox");
    EXPECT_FALSE(pick->isHidden());
    // Choosing from the pick list writes the zone at once and hides the list again.
    pick->setCurrentRow(6);
    EXPECT_EQ(Device(2).Zone(), 6);
    EXPECT_TRUE(pick->isHidden());

    ASSERT_TRUE(Choose(*page.Device_Selection_Frame1(), 24));
    Click(1, 2);
    EXPECT_EQ(Device(2).DevType(), 24);
    EXPECT_EQ(Text(1, 2), "XP95/S90 Heat");
    EXPECT_EQ(Device(2).Name(), "Hall");
    ASSERT_TRUE(Choose(*page.Device_Selection_Frame1(), 4));
    Click(1, 2);
    EXPECT_EQ(Device(2).DevType(), 4);
    EXPECT_EQ(Device(2).GetSharedData(3), 7); // a sounder's volume, not a detector's sensitivity
    // The group address question, answered No, leaves the address empty.
    ASSERT_TRUE(Choose(*page.Device_Selection_Frame1(), 20));
    // Row 111 is address 112, since grid rows count from 0 and addresses from 1.
    Click(111, 2);
    EXPECT_EQ(Dialogs.Questions,
              std::vector<std::string>{"Group commands will be disabled to this Sounder Group, Continue?"});
    EXPECT_EQ(Device(112).DevType(), kNotFittedType);
    EXPECT_EQ(Text(111, 2), "Not Fitted");
}

// A type chosen in the Type column keeps the device's zone and name. A named device keeps the
// parameters that mean the same for its new type; an unnamed one, or one that becomes or stops being a
// set device, takes the new type's defaults.
TEST_F(LoopSummary, ATypeChangeKeepsZoneNameAndTheParametersThatKeepTheirMeaning)
{
    const struct {
        const char* Case;
        int From;
        std::string Name;
        int To;
        int Day, Night, RemoteLED;
    } cases[] = {
        {"heat to optical", 24, "Hall", 20, 110, 90, 1},
        {"optical to Discovery optical", 20, "Hall", 160, 3, 3, 1},
        {"heat to optical without a name", 24, "No name allocated", 20, 100, 100, 0},
        {"detector to I/O unit", 20, "Hall", 8, 129, 0, 0},
    };
    StartWith(TSystemType::stApolloLoop);
    Site().ZoneList()->GetZone(7)->SetName("Stairs");
    TLoopSummaryPage& page = Page();
    EnableChanges(true);
    for (const auto& c : cases) {
        // Slots 3, 4 and 8 are set to 110, 90 and 1 before each change, so the table's last three
        // numbers show which ones the new type kept and which took its defaults.
        SCOPED_TRACE(c.Case);
        Put(2, c.From, 7, c.Name);
        Device(2).SetSharedData(3, 110);
        Device(2).SetSharedData(4, 90);
        Device(2).SetSharedData(8, 1);
        // Each case refreshes the window and turns Enable Changes on again, so it starts from the
        // same page state as the case before it.
        Form->RefreshControls();
        Page();
        EnableChanges(true);
        ASSERT_TRUE(Choose(*page.Device_Selection_Frame1(), c.To));
        Click(1, 2);
        EXPECT_EQ(Device(2).DevType(), c.To);
        EXPECT_EQ(Device(2).Zone(), 7);
        EXPECT_EQ(Device(2).Name(), c.Name);
        EXPECT_EQ(Device(2).GetSharedData(3), c.Day);
        EXPECT_EQ(Device(2).GetSharedData(4), c.Night);
        EXPECT_EQ(Device(2).GetSharedData(8), c.RemoteLED);
        EXPECT_EQ(Text(1, 3), c.To == 8 ? "Click for I/O Configuration." : "Zone 7- Stairs");
        EXPECT_EQ(Text(1, 4), QString::fromStdString(c.Name));
    }
}

TEST_F(LoopSummary, DevicesWithSubAddressesOpenTheIODialogAndUnknownTypesShowTheirCode)
{
    StartWith(TSystemType::stApolloLoop);
    Put(3, 8, 0, "Doors");
    Put(4, 11, 0, "Mystery");
    Form->RefreshAllPages();
    Page();
    EXPECT_EQ(Text(2, 1), "3+");
    EXPECT_EQ(Text(2, 3), "Click for I/O Configuration.");
    EXPECT_EQ(Text(3, 2), "Un-supported type (0x0B)");
    EXPECT_EQ(Text(3, 4), "");
    // Each dialog is rejected at once, so opening it changes nothing and only the opened names are
    // recorded.
    ScriptDialogs([](QDialog& pDialog) {
        pDialog.reject();
        return pDialog.result();
    });
    EnableChanges(true);
    Click(2, 3);
    Click(2, 1);
    Click(3, 1);
    // The zone cell and the address cell of the type-8 device each open the dialog, and the
    // unsupported type opens nothing, which gives two opens for three clicks.
    EXPECT_EQ(Opened, (std::vector<std::string>{"IOConfig", "IOConfig"}));
}

TEST_F(LoopSummary, BaseSounderIsChosenFromTheListOverItsRow)
{
    StartWith(TSystemType::stApolloLoop);
    Put(2, 20, 1, "Hall");
    Put(3, 31, 1, "Door");
    Form->RefreshAllPages();
    Page();
    auto* pick = Find<QListWidget>("BSGroupBox");
    Click(2, 6);
    // Row 2 is the type-31 device, and clicking its sounder cell leaves the list hidden.
    EXPECT_TRUE(pick->isHidden());
    Click(1, 6);
    ASSERT_FALSE(pick->isHidden());
    EXPECT_EQ(pick->currentItem()->text(), "None");
    pick->setCurrentRow(4);
    // A base sounder is stored as its own device 127 addresses above its host, so address 2 writes
    // device 129, with type 4 and the chosen group as its zone.
    EXPECT_EQ(Device(2 + 127).DevType(), 4);
    EXPECT_EQ(Device(2 + 127).Zone(), 4);
    EXPECT_EQ(Text(1, 6), "Group 4");
    Click(1, 6);
    EXPECT_EQ(pick->currentItem()->text(), "Group 4");
    // Row 0 ("None") removes the base sounder and sets that device back to not fitted.
    pick->setCurrentRow(0);
    EXPECT_EQ(Device(2 + 127).DevType(), kNotFittedType);
    EXPECT_EQ(Text(1, 6), "no");
}

TEST_F(LoopSummary, ZoneNamesAreEditedBesideTheSummaryExceptZoneZero)
{
    StartWith(TSystemType::stApolloLoop);
    Put(1, 20, 2, "Hall");
    Form->RefreshAllPages();
    Page();
    auto& zones = *Find<QTableWidget>("sgrdZone");
    // One row for each zone from 0 to 32; row 0 is fixed text and cannot be edited.
    EXPECT_EQ(zones.rowCount(), 33);
    EXPECT_EQ(zones.item(0, 1)->text(), "Use in Special C&E");
    EXPECT_FALSE(zones.item(0, 1)->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(zones.editTriggers(), QAbstractItemView::NoEditTriggers);
    EnableChanges(true);
    EXPECT_NE(zones.editTriggers(), QAbstractItemView::NoEditTriggers);
    // A zone name typed in the table reaches the zone list at once, and the summary's zone text
    // shows it.
    zones.item(2, 1)->setText("Upstairs");
    EXPECT_EQ(Site().ZoneList()->GetZone(2)->Name(), "Upstairs");
    zones.setCurrentCell(3, 1);
    EXPECT_EQ(Text(0, 3), "Zone 2- Upstairs");

    // Names are held to 14 characters while typed, the device names to 24.
    zones.item(3, 1)->setText("A very long zone name");
    Grid().setCurrentCell(0, 4);
    Grid().item(0, 4)->setText(QString(30, 'n'));
    Form->LoopSummaryPage()->EnforceNameLengths();
    EXPECT_EQ(Site().ZoneList()->GetZone(3)->Name(), "A very long zo");
    EXPECT_EQ(Device(1).Name(), std::string(24, 'n'));
    // One beep for each name cut short, the zone name to 14 characters and the device name to 24.
    EXPECT_EQ(Dialogs.Beeps, 2);

    Find<QRadioButton>("radGroups")->setChecked(true);
    EXPECT_TRUE(zones.isHidden());
    EXPECT_FALSE(Find<QListWidget>("lstGroups")->isHidden());
    // With Groups chosen the zone table is hidden and the group list shows, starting on its first
    // row.
    EXPECT_EQ(Find<QListWidget>("lstGroups")->currentRow(), 0);
}

TEST_F(LoopSummary, OneLoopSiteOffersOnlyLoopOne)
{
    StartWith(TSystemType::stHochikiLoop);
    Form->SetNoOfLoops(1);
    Form->RefreshControls();
    Page();
    EXPECT_TRUE(Find<QRadioButton>("radLoop2")->isHidden());
    EXPECT_EQ(Form->SummaryLoopChoice(), 1);
    EXPECT_TRUE(Find<QPushButton>("btnLoadFromPanel")->isEnabled());
    EXPECT_EQ(Find<QLabel>("stbarLoopInfo")->text(), "Loop Type= Hochiki 1 Loop");
    // A one-loop Hochiki site has one grid row for each of its 254 addresses, and the Loop 2
    // choice is hidden.
    EXPECT_EQ(Grid().rowCount(), 254);
}

TEST_F(LoopSummary, AlarmVerificationCountsFollowTheFirmwareAndWriteTheSite)
{
    StartWith(TSystemType::stApolloLoop);
    Site().SetMainVersion("08A43");
    Page().RefreshPage();
    // The confirmation panel is hidden on firmware 08A43 and shown on 08A44.
    EXPECT_TRUE(Find<QGroupBox>("pnlMCP_Confirmation")->isHidden());
    Site().SetMainVersion("08A44");
    Site().SetDetector_Delay(30);
    Page().RefreshPage();
    EXPECT_FALSE(Find<QGroupBox>("pnlMCP_Confirmation")->isHidden());
    EXPECT_EQ(Find<TSigSpinEdit>("spnDetector_Delay")->Value(), 30);
    Find<TSigSpinEdit>("spnMCP_Delay")->SetValue(9);
    Find<TSigSpinEdit>("spnIO_Delay")->SetValue(4);
    // The spin edits write the site as soon as their values change, with no separate apply step.
    EXPECT_EQ(Site().MCP_Delay(), 9);
    EXPECT_EQ(Site().IO_Delay(), 4);
}

TEST_F(LoopSummary, DiagnosticFieldsCountTheNamesAndOpenTheNameList)
{
    StartWith(TSystemType::stApolloLoop);
    Put(1, 20, 1, "Hall");
    Form->RefreshControls();
    Page();
    auto* used = Find<QLineEdit>("txtNamesUsed");
    EXPECT_FALSE(used->isVisible());
    Form->RevealDiagnostics();
    EXPECT_TRUE(used->isVisible());
    Form->LoopSummaryPage()->DiagnosticsTick();
    EXPECT_EQ(used->text(), "2/256 Names used");
    // The total and the characters left add up to 23 + 8169 = 8192.
    EXPECT_EQ(Find<QLineEdit>("txtTotalChars")->text(), "23 Total Characters");
    EXPECT_EQ(Find<QLineEdit>("txtCharactersLeft")->text(), "8169 Characters Left");
    EXPECT_EQ(Text(0, 5), "1");
    ScriptDialogs([](QDialog& pDialog) { return pDialog.result(); });
    // The dialog is closed with its result unchanged, so only the opening is recorded.
    QTest::mouseClick(used, Qt::LeftButton);
    EXPECT_EQ(Opened, std::vector<std::string>{"frmDeviceName"});
}

TEST_F(LoopSummary, ALoopLoadedFromThePanelIsShownAtOnce)
{
    StartWith(TSystemType::stApolloLoop);
    TSiteFile& panel = Form->BuiltInPanel().Panel().Site();
    TZYLLoop& loop = *panel.ZYLLoop1();
    loop.GetDevice(6)->SetDevType(20);
    loop.SetDefaults(6);
    loop.GetDevice(6)->SetZone(9);
    Page();
    // The panel's own site is edited directly, so the load must carry address 6 into the document
    // and show it on row 5.
    QTest::mouseClick(Find<QPushButton>("btnLoadFromPanel"), Qt::LeftButton);
    ASSERT_TRUE(WaitForTransfer());
    // The stream is read only when the check fails, and then Messages has at least one entry, so
    // reading Messages[0] there is valid.
    EXPECT_TRUE(Dialogs.Messages.empty()) << Dialogs.Messages[0].Text;
    EXPECT_EQ(Device(6).DevType(), 20);
    EXPECT_EQ(Text(5, 2), "XP95/S90 Opt");
    EXPECT_EQ(Text(5, 3), "Zone 9- Zone 9");
}

TEST_F(LoopSummary, AnOpenedDocumentIsShownAndLeftUnchanged)
{
    Start();
    ASSERT_TRUE(Form->OpenFile(std::string(KRN_FIXTURES_DIR) + "/site/populated_hochiki.krn"));
    EXPECT_FALSE(Site().IsDirty());
    Page();
    EXPECT_FALSE(Site().IsDirty());
    EXPECT_EQ(Text(1, 2), "Optical");
    EXPECT_EQ(Text(1, 6), "Group 2");
    EXPECT_EQ(Text(7, 1), "8+");
    EXPECT_EQ(Find<QLabel>("stbarLoopInfo")->text(), "Loop Type= Hochiki 2 Loop");
    // Showing the page and viewing both loops must leave a freshly opened file unchanged.
    View(1);
    View(2);
    EXPECT_FALSE(Site().IsDirty());
}

TEST_F(LoopSummary, TheWindowAppliesLoadedNameIndexesToEveryDevice)
{
    StartWith(TSystemType::stApolloLoop);
    Put(1, 20, 1, "Old");
    // The last argument puts this device on loop 2, and Device(3, 2) reads it back from that loop.
    Put(3, 8, 0, "Doors", 2);
    Device(1).SetSharedData(2, 2);
    Device(3, 2).SetSharedData(2, 1);
    Device(3, 2).SetSharedData(4, 2);
    Device(3, 2).SetSharedData(6, 9);
    // Slot 2 of each device is its name's index in the loaded list: index 2 names address 1
    // "Kiosk", replacing "Old", and index 1 names the I/O unit "Gate".
    Form->ApplyNameIndexes({"No name allocated", "Gate", "Kiosk"});
    EXPECT_EQ(Device(1).Name(), "Kiosk");
    EXPECT_EQ(Device(3, 2).Name(), "Gate");
    // Slots 4 and 6 hold the sub-address names: 2 gives "Kiosk", and 9 is past the three loaded
    // names, so that sub-address gets the first entry, "No name allocated".
    EXPECT_EQ(Device(3, 2).GetSubName(1), "Kiosk");
    EXPECT_EQ(Device(3, 2).GetSubName(2), "No name allocated");
}

} // namespace
} // namespace krn
