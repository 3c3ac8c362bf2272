// The device dialogs: device configuration, I/O configuration, the device name list and its limit.
#include "looptesting.h"
#include "site/devicecatalogue.h"
#include "site/devicenamelist.h"
#include "ui/dialogs/apollodetectorconfigframe.h"
#include "ui/dialogs/deviceconfig.h"
#include "ui/dialogs/devicename.h"
#include "ui/dialogs/ioconfig.h"
#include "ui/dialogs/modalresult.h"
#include "widgets/sigspinedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>

namespace krn {
namespace {

using testing::TLoopWindowTest;

// Fixture shared by every device dialog test. Config and IO reach the two dialogs the window
// keeps, so a test can drive them directly or from inside an Edit script.
class DeviceDialogs : public TLoopWindowTest {
protected:
    // This is the same dialog object that EditPointDevice opens. AcceptClick called on it inside a
    // script therefore acts on the dialog being shown.
    TDeviceConfig& Config() { return Form->DeviceDialogs().DeviceConfig(); }
    TIOConfig& IO() { return Form->DeviceDialogs().IOConfig(); }
    // Opens the device dialog of a device, lets pScript work in it, and answers the dialog's result.
    int Edit(int pIndex, const std::function<void(QDialog&)>& pScript, int pLoop = 1)
    {
        // If no dialog ever opens, the script never runs and Edit answers -1.
        int result = -1;
        // The script has to be registered before EditPointDevice below opens the dialog. The
        // dialog runs during that call, so the lambda is what acts inside it.
        ScriptDialogs([&](QDialog& pDialog) {
            pScript(pDialog);
            // The result is read after the script has run. It therefore reflects an accept or
            // reject done by the script, and it is handed back to ScriptDialogs.
            result = pDialog.result();
            return result;
        });
        // The device's type decides which dialog comes up. Type 8 brings up the I/O dialog, with
        // its Address and TypeSA rows, while the other types used here bring up the device
        // configuration dialog.
        Form->DeviceDialogs().EditPointDevice(Loop(pLoop), pIndex);
        return result;
    }
    // Gives loop 1 as many distinct names as the list then holds entries (with "No name allocated").
    void NameDevices(int pEntries)
    {
        // The loop starts at 1 because the list already holds "No name allocated". For pEntries =
        // 256, devices 1 to 255 get "Room 1" to "Room 255", giving 256 entries.
        for (int i = 1; i < pEntries; ++i)
            Put(i, 20, 1, "Room " + std::to_string(i));
        ASSERT_TRUE(Form->RebuildDeviceNames());
        // The count confirms that every name was distinct and that the rebuild listed each one.
        ASSERT_EQ(Form->DeviceNames().Count(), pEntries);
    }
};

// One protocol paired with the highest device index it allows, for the wrap-around test.
struct TWrapCase {
    TSystemType Protocol;
    int Highest;
};

class DeviceConfigIndex : public DeviceDialogs, public ::testing::WithParamInterface<TWrapCase> {};

// SetDevIndex wraps at both ends. Taking Apollo as an example, 0 becomes 253, 253 stays 253, and
// 254 becomes 1.
TEST_P(DeviceConfigIndex, WrapsAroundTheProtocolsDevices)
{
    StartWith(GetParam().Protocol);
    // The loop is set before the index, as in each direct use of the dialogs here.
    Config().SetLoop(&Loop());
    Config().SetDevIndex(0);
    EXPECT_EQ(Config().DevIndex(), GetParam().Highest);
    Config().SetDevIndex(GetParam().Highest);
    EXPECT_EQ(Config().DevIndex(), GetParam().Highest);
    Config().SetDevIndex(GetParam().Highest + 1);
    EXPECT_EQ(Config().DevIndex(), 1);
}

// The highest index depends on the protocol: Apollo 253, Hochiki 254, System Sensor 198, Nittan
// 126 and VANT 255.
INSTANTIATE_TEST_SUITE_P(Protocols, DeviceConfigIndex,
                         ::testing::Values(TWrapCase{TSystemType::stApolloLoop, 253},
                                           TWrapCase{TSystemType::stHochikiLoop, 254},
                                           TWrapCase{TSystemType::stSysSensorLoop, 198},
                                           TWrapCase{TSystemType::stNittanLoop, 126},
                                           TWrapCase{TSystemType::stVANTLoop, 255}));

// Element 3 is cleared on both detectors before they are edited, so the dialog has to choose a
// starting sensitivity itself.
TEST_F(DeviceDialogs, ADetectorWithoutSensitivityOpensInTheMiddleOfItsRange)
{
    StartWith(TSystemType::stApolloLoop);
    Put(2, 20, 4, "Hall");
    Put(3, 160, 4, "Stairs");
    for (int i : {2, 3})
        Device(i).SetSharedData(3, 0);
    Edit(2, [&](QDialog& pDialog) {
        EXPECT_EQ(In<QLabel>(pDialog, "lblPointNo")->text(), "Device number: 2");
        EXPECT_EQ(In<QLabel>(pDialog, "lblDeviceType")->text(), "Device type: Optical smoke detector");
        EXPECT_EQ(In<QGroupBox>(pDialog, "GroupBox1")->title(), "Sensitivity");
        EXPECT_EQ(In<TSigSpinEdit>(pDialog, "spnDay_Sensitivity")->Value(), 100);
        EXPECT_EQ(In<TSigSpinEdit>(pDialog, "spnDay_Sensitivity")->MaxValue(), 125);
        // The selected row equals the zone given to Put (4). Rows are indexed by zone number,
        // which is why setting row 6 yields zone 6.
        EXPECT_EQ(In<QListWidget>(pDialog, "lstZone")->currentRow(), 4);
        EXPECT_EQ(In<QLabel>(pDialog, "lblTo")->text(), "To Zone");
        In<QListWidget>(pDialog, "lstZone")->setCurrentRow(6);
        In<TSigSpinEdit>(pDialog, "spnNight_Sensitivity")->SetValue(110);
        Config().AcceptClick();
    });
    // Accept writes the zone to Zone() and also to element 1. The untouched day value of 100 is
    // written to element 3, and the night value to element 4.
    EXPECT_EQ(Device(2).Zone(), 6);
    EXPECT_EQ(Device(2).GetSharedData(1), 6);
    EXPECT_EQ(Device(2).GetSharedData(3), 100);
    EXPECT_EQ(Device(2).GetSharedData(4), 110);
    Edit(3, [&](QDialog& pDialog) {
        // The other detector type uses a much smaller scale, 5 at most, and opens at 3.
        EXPECT_EQ(In<TSigSpinEdit>(pDialog, "spnDay_Sensitivity")->Value(), 3);
        EXPECT_EQ(In<TSigSpinEdit>(pDialog, "spnDay_Sensitivity")->MaxValue(), 5);
        pDialog.reject();
    });
    // Rejecting writes nothing, so the cleared element 3 stays 0.
    EXPECT_EQ(Device(3).GetSharedData(3), 0);
}

// Sounders take a volume instead of a sensitivity, and their list offers groups instead of zones.
TEST_F(DeviceDialogs, SoundersShowTheVolumeScaleOfTheirProtocol)
{
    StartWith(TSystemType::stApolloLoop);
    Put(4, 4, 2, "Bell");
    Edit(4, [&](QDialog& pDialog) {
        EXPECT_EQ(In<QGroupBox>(pDialog, "GroupBox1")->title(), "Volume");
        EXPECT_EQ(In<TSigSpinEdit>(pDialog, "spnDay_Sensitivity")->MinValue(), 1);
        EXPECT_EQ(In<TSigSpinEdit>(pDialog, "spnDay_Sensitivity")->MaxValue(), 7);
        EXPECT_EQ(In<TSigSpinEdit>(pDialog, "spnDay_Sensitivity")->Value(), 7);
        EXPECT_FALSE(In<QLabel>(pDialog, "Apollo_Volumes")->isHidden());
        EXPECT_TRUE(In<QLabel>(pDialog, "Hochiki_Volumes")->isHidden());
        EXPECT_FALSE(In<QWidget>(pDialog, "BlankPanel")->isHidden());
        EXPECT_EQ(In<QLabel>(pDialog, "lblTo")->text(), "To Group");
        EXPECT_EQ(In<QListWidget>(pDialog, "lstZone")->item(2)->text(), "Group 2");
        pDialog.reject();
    });

    // After the protocol changes, RefreshProtocolControls must run before the next edit. Device 4
    // is also re-put as a type valid for Hochiki (94).
    Site().SetSystemType(TSystemType::stHochikiLoop);
    Form->RefreshProtocolControls();
    Put(4, 94, 2, "Bell");
    Edit(4, [&](QDialog& pDialog) {
        // Hochiki's scale runs from 5 to 14 and this sounder opens at 8. Only the Hochiki volume
        // legend is shown.
        EXPECT_EQ(In<TSigSpinEdit>(pDialog, "spnDay_Sensitivity")->MinValue(), 5);
        EXPECT_EQ(In<TSigSpinEdit>(pDialog, "spnDay_Sensitivity")->MaxValue(), 14);
        EXPECT_EQ(In<TSigSpinEdit>(pDialog, "spnDay_Sensitivity")->Value(), 8);
        EXPECT_FALSE(In<QLabel>(pDialog, "Hochiki_Volumes")->isHidden());
        EXPECT_TRUE(In<QLabel>(pDialog, "Apollo_Volumes")->isHidden());
        EXPECT_EQ(In<QLabel>(pDialog, "Hochiki_Volumes")->text().split('\n').front(), "5   - 70dB");
        pDialog.reject();
    });
}

// A base sounder occupies the slot 127 above its device, so device 5's sounder lives at 132.
TEST_F(DeviceDialogs, TheBaseSounderIsFittedInItsOwnSlotAndRemovedAgain)
{
    StartWith(TSystemType::stApolloLoop);
    EXPECT_EQ(Config().Frame()->BaseSounderBox()->text(), "Has Ancillary Base Sounder");
    Put(5, 20, 1, "Office");
    Edit(5, [&](QDialog& pDialog) {
        auto* box = In<QCheckBox>(pDialog, "chkBase_Sounder");
        auto* group = In<QComboBox>(pDialog, "Base_Sounder_Box");
        EXPECT_TRUE(group->isHidden());
        box->click();
        EXPECT_FALSE(group->isHidden());
        EXPECT_EQ(group->currentText(), "Group 1");
        // Combo index 2 is "Group 3", and the stored sounder takes zone 3.
        group->setCurrentIndex(2);
        Config().AcceptClick();
    });
    EXPECT_EQ(Device(5 + 127).DevType(), 4);
    EXPECT_EQ(Device(5 + 127).Zone(), 3);
    EXPECT_TRUE(Device(5).HasBaseSounder());
    Edit(5, [&](QDialog& pDialog) {
        auto* box = In<QCheckBox>(pDialog, "chkBase_Sounder");
        EXPECT_TRUE(box->isChecked());
        EXPECT_EQ(In<QComboBox>(pDialog, "Base_Sounder_Box")->currentText(), "Group 3");
        box->click();
        Config().AcceptClick();
    });
    // Unticking the box marks the slot as not fitted and clears HasBaseSounder.
    EXPECT_EQ(Device(5 + 127).DevType(), kNotFittedType);
    EXPECT_FALSE(Device(5).HasBaseSounder());

    // Hochiki captions the box for its addressable base sounder, and fits type 94.
    Site().SetSystemType(TSystemType::stHochikiLoop);
    Form->RefreshProtocolControls();
    EXPECT_EQ(Config().Frame()->BaseSounderBox()->text(), "Has Addr. Base Sounder");
    Put(6, 136, 1, "Lab");
    Edit(6, [&](QDialog& pDialog) {
        EXPECT_TRUE(In<QCheckBox>(pDialog, "chkRemote_LED")->isHidden());
        In<QCheckBox>(pDialog, "chkBase_Sounder")->click();
        Config().AcceptClick();
    });
    // With no group chosen, Hochiki fits type 94 in group 1.
    EXPECT_EQ(Device(6 + 127).DevType(), 94);
    EXPECT_EQ(Device(6 + 127).Zone(), 1);
}

// Type 11 is unknown here. The dialog is opened by hand with Open, without a script, and its
// widgets are found directly.
TEST_F(DeviceDialogs, AnUnknownTypeOpensReadOnlyAndIsNotWritten)
{
    StartWith(TSystemType::stApolloLoop);
    Put(9, 11, 5, "Mystery");
    Device(9).SetSharedData(3, 42);
    Config().SetLoop(&Loop());
    Config().SetDevIndex(9);
    Config().Open();
    EXPECT_FALSE(Config().findChild<QLineEdit*>("txtName")->isEnabled());
    EXPECT_TRUE(Config().Frame()->isHidden());
    Config().findChild<QListWidget*>("lstZone")->setCurrentRow(2);
    Config().AcceptClick();
    // The zone picked in the list and element 3 (42) both survive Accept, so nothing is written
    // for this type.
    EXPECT_EQ(Device(9).Zone(), 5);
    EXPECT_EQ(Device(9).GetSharedData(3), 42);
}

// The I/O dialog shows one row per sub-address. Each row holds a type, a channel, a zone or set,
// and a name.
TEST_F(DeviceDialogs, IORowsSwitchBetweenInputAndOutputAndAcceptWritesTheDevice)
{
    StartWith(TSystemType::stApolloLoop);
    Put(3, 8, 0, "Doors");
    Edit(3, [&](QDialog& pDialog) {
        EXPECT_EQ(In<QLineEdit>(pDialog, "Address")->text(), "3");
        EXPECT_EQ(In<QLineEdit>(pDialog, "Device_Type")->text(), "I/O Unit");
        auto* type0 = In<QComboBox>(pDialog, "TypeSA0");
        EXPECT_EQ(type0->currentText(), "Input");
        EXPECT_EQ(In<QComboBox>(pDialog, "ZoneSetSA0")->currentIndex(), 1);
        EXPECT_EQ(In<QComboBox>(pDialog, "TypeSA1")->currentText(), "Output");
        EXPECT_EQ(In<QComboBox>(pDialog, "ZoneSetSA1")->currentText(), "Set 1");
        EXPECT_EQ(In<QComboBox>(pDialog, "TypeSA2")->currentText(), "Not Used");
        EXPECT_FALSE(In<QLineEdit>(pDialog, "Point_NameSA2")->isEnabled());

        type0->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, because Qt emits that signal only for user
        // choices. The signal is sent by hand so the dialog reacts as it would to a click.
        emit type0->activated(1);
        // Switching sub-address 0 to output sets its routing to 160 and offers three channels.
        // Switching back to input clears the routing to 0.
        EXPECT_EQ(IO().Routing(0), 160);
        EXPECT_EQ(In<QComboBox>(pDialog, "ChanSA0")->count(), 3);
        EXPECT_EQ(In<QComboBox>(pDialog, "ZoneSetSA0")->currentText(), "Use in Special C&E");
        type0->setCurrentIndex(0);
        emit type0->activated(0);
        EXPECT_EQ(IO().Routing(0), 0);

        auto* channel = In<QComboBox>(pDialog, "ChanSA1");
        channel->setCurrentIndex(2);
        emit channel->activated(2);
        // Channel index 2 on the output row gives routing 224 + 1 = 225. This is the value Accept
        // stores in element 3.
        EXPECT_EQ(IO().Routing(1), 224 + 1);
        auto* zone = In<QComboBox>(pDialog, "ZoneSetSA0");
        zone->setCurrentIndex(12);
        emit zone->activated(12);
        auto* name = In<QLineEdit>(pDialog, "Point_NameSA1");
        name->setText("Lift recall");
        // textEdited is not emitted by setText, so it is sent here to make the dialog take the
        // name.
        emit name->textEdited(name->text());
        IO().AcceptClick();
    });
    EXPECT_EQ(Device(3).GetSharedData(1), 12);
    EXPECT_EQ(Device(3).GetSharedData(3), 225);
    EXPECT_EQ(Device(3).GetSubName(1), "Lift recall");
    EXPECT_EQ(Device(3).Zone(), 12);
    // Element 4 holds the list index of sub-address 1's name.
    EXPECT_EQ(Device(3).GetSharedData(4), Form->DeviceNames().Already_Listed("Lift recall"));

    // Cancel leaves the device as it was.
    Edit(3, [&](QDialog& pDialog) {
        auto* type1 = In<QComboBox>(pDialog, "TypeSA1");
        type1->setCurrentIndex(2);
        emit type1->activated(2);
        pDialog.reject();
    });
    // The Cancel script changed a type but then rejected, so element 3 still holds 225.
    EXPECT_EQ(Device(3).GetSharedData(3), 225);
}

// A sub-address set to "Not Used" has no name: the edit shows "No name allocated", disabled, and the
// old name is neither written to the device, nor counted among the panel's names, nor shown in the
// summary. A name a document holds for an unused sub-address goes the same way on Accept.
TEST_F(DeviceDialogs, ASubAddressNotUsedLosesItsName)
{
    StartWith(TSystemType::stApolloLoop);
    Put(3, 8, 0, "Doors");
    Device(3).SetSubName(1, "Lift recall");
    Device(3).SetSubName(2, "Old name");
    ASSERT_EQ(Device(3).GetSharedData(5), 255); // sub-address 2 not used
    // The window is refreshed so the name list takes in the sub-names just set, before they are
    // looked up.
    Form->RefreshControls();
    ASSERT_GT(Form->DeviceNames().Already_Listed("Lift recall"), 0);
    Edit(3, [&](QDialog& pDialog) {
        auto* name2 = In<QLineEdit>(pDialog, "Point_NameSA2");
        EXPECT_EQ(name2->text(), "No name allocated");
        EXPECT_FALSE(name2->isEnabled());
        // Index 2 is "Not Used" for both sub-addresses that were in use.
        for (int sa : {0, 1}) {
            auto* type = In<QComboBox>(pDialog, ("TypeSA" + std::to_string(sa)).c_str());
            type->setCurrentIndex(2);
            emit type->activated(2);
            auto* name = In<QLineEdit>(pDialog, ("Point_NameSA" + std::to_string(sa)).c_str());
            EXPECT_EQ(name->text(), "No name allocated") << sa;
            EXPECT_FALSE(name->isEnabled()) << sa;
        }
        IO().AcceptClick();
    });
    // Elements 1 and 3 become 255, the same value element 5 already held for the unused
    // sub-address 2.
    EXPECT_EQ(Device(3).GetSharedData(1), 255);
    EXPECT_EQ(Device(3).GetSharedData(3), 255);
    for (const std::string& name : {Device(3).Name(), Device(3).GetSubName(1), Device(3).GetSubName(2)})
        EXPECT_EQ(name, "No name allocated");
    for (const char* name : {"Doors", "Lift recall", "Old name"})
        EXPECT_EQ(Form->DeviceNames().Already_Listed(name), -1) << name;
    // The even elements 2, 4 and 6 are cleared. In the previous test, element 4 held a name's list
    // index.
    for (int k : {2, 4, 6})
        EXPECT_EQ(Device(3).GetSharedData(k), 0) << k;
    Form->SetActivePageIndex(kPageLoopSummary);
    EXPECT_EQ(Find<QTableWidget>("sgrdLoop")->item(2, 4)->text(), "No name allocated");
}

// "Remote LED Enabled" belongs to detectors: on other devices the panel covering the lower part of the
// frame hides it and Accept leaves element 8 as it was; Hochiki offers it on none.
TEST_F(DeviceDialogs, RemoteLEDOnlyOnDetectors)
{
    const struct {
        TSystemType Protocol;
        int Type;
        bool Shown;
        int Element8; // after Accept, from 7, the box cleared where it is shown
    } cases[] = {
        {TSystemType::stApolloLoop, 20, true, 0},    // optical
        {TSystemType::stApolloLoop, 160, true, 0},   // Discovery optical
        {TSystemType::stApolloLoop, 31, false, 7},   // call point
        {TSystemType::stApolloLoop, 21, false, 7},   // beam detector
        {TSystemType::stApolloLoop, 4, false, 7},    // sounder
        {TSystemType::stVANTLoop, 20, true, 0},      // optical
        {TSystemType::stVANTLoop, 4, false, 7},      // sounder
        {TSystemType::stSysSensorLoop, 6, false, 7}, // sounder
        {TSystemType::stHochikiLoop, 136, false, 1}, // optical: the flag kept as 0 or 1
        {TSystemType::stHochikiLoop, 65, false, 7},  // beacon
    };
    // Start is used without a protocol, because each case sets its own.
    Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.Protocol) << " type " << c.Type);
        Site().SetSystemType(c.Protocol);
        Form->RefreshProtocolControls();
        Put(5, c.Type, 1, "Office");
        // Seeding element 8 with 7 shows whether Accept touched it. Where the box is shown, 7
        // reads as checked and one click clears it to 0.
        Device(5).SetSharedData(8, 7);
        Edit(5, [&](QDialog& pDialog) {
            auto* box = In<QCheckBox>(pDialog, "chkRemote_LED");
            // isVisibleTo checks visibility relative to the dialog, whether or not the dialog
            // itself is on screen.
            EXPECT_EQ(box->isVisibleTo(&pDialog), c.Shown);
            if (c.Shown) {
                EXPECT_TRUE(box->isChecked());
                box->click();
            }
            Config().AcceptClick();
        });
        // The Hochiki optical detector never shows the box, yet Accept still turns the 7 into 1.
        EXPECT_EQ(Device(5).GetSharedData(8), c.Element8);
    }
}

// Type 65 on VANT is an I/O device whose type and channel combos are locked on every row. Only the
// zone or set of row 0 stays editable.
TEST_F(DeviceDialogs, OnVANTTheTypeAndChannelOfIORowsAreFixed)
{
    StartWith(TSystemType::stVANTLoop);
    Put(3, 65, 0, "Hush");
    Edit(3, [&](QDialog& pDialog) {
        EXPECT_EQ(In<QLabel>(pDialog, "lblNameSA0")->text(), "Sounder");
        EXPECT_EQ(In<QComboBox>(pDialog, "ZoneSetSA0")->currentText(), "Group 1");
        for (int sa = 0; sa < TIOConfig::kSubAddresses; ++sa) {
            EXPECT_FALSE(In<QComboBox>(pDialog, ("TypeSA" + std::to_string(sa)).c_str())->isEnabled());
            EXPECT_FALSE(In<QComboBox>(pDialog, ("ChanSA" + std::to_string(sa)).c_str())->isEnabled());
        }
        EXPECT_TRUE(In<QComboBox>(pDialog, "ZoneSetSA0")->isEnabled());
        pDialog.reject();
    });
}

TEST_F(DeviceDialogs, TheIODialogHoldsTheNameBeingEditedTo24Characters)
{
    StartWith(TSystemType::stApolloLoop);
    Put(3, 8, 0, std::string(30, 'x'));
    IO().SetLoop(&Loop());
    IO().SetDevIndex(3);
    // The 30-character name is cut to 24 characters, and one beep reports it.
    EXPECT_EQ(IO().WorkingName(0).size(), 24U);
    EXPECT_EQ(Dialogs.Beeps, 1);
    EXPECT_EQ(IO().findChild<QLineEdit*>("txtSharedData1")->text(), "00000001");
}

TEST_F(DeviceDialogs, The257thNameIsRefusedWithItsMessage)
{
    StartWith(TSystemType::stApolloLoop);
    // The list is filled to its maximum before the name dialog runs.
    NameDevices(TDeviceNameList::kMaxNames);
    // The name dialog: a listed name (in any case) is taken, a new one refused.
    TfrmDeviceName& names = Form->DeviceDialogs().DeviceName();
    ScriptDialogs([&](QDialog& pDialog) {
        // Both spellings match "Room 7" regardless of case. New_Index stays -1 and no message
        // appears.
        names.ComboBox1()->setEditText(" ROOM 7 ");
        names.ComboBox1()->setEditText("ROOM 7");
        names.AcceptClick();
        EXPECT_EQ(names.New_Index(), -1);
        EXPECT_TRUE(Dialogs.Messages.empty());
        names.ComboBox1()->setEditText("Plant room");
        names.AcceptClick();
        return pDialog.result();
    });
    Form->DeviceDialogs().ShowDeviceNames();
    ASSERT_EQ(Dialogs.Messages.size(), 1U);
    // Only the new name is refused, with one error message, and the dialog still ends with mrYes.
    EXPECT_EQ(Dialogs.Messages[0].Text, "There is a maximum of 256 different descriptions allowed");
    EXPECT_EQ(Dialogs.Messages[0].Kind, TMessageKind::mkError);
    EXPECT_EQ(names.result(), mrYes);
    EXPECT_EQ(Form->DeviceNames().Count(), TDeviceNameList::kMaxNames);

    // A device renamed to a 257th name keeps its old name (another device still has the old one).
    Put(1, 20, 1, "Room 7", 2);
    Edit(
        1,
        [&](QDialog& pDialog) {
            In<QLineEdit>(pDialog, "txtName")->setText("Plant room");
            Config().AcceptClick();
        },
        2);
    // A second message confirms the refusal: the name is kept and "Plant room" is not listed.
    EXPECT_EQ(Dialogs.Messages.size(), 2U);
    EXPECT_EQ(Device(1, 2).Name(), "Room 7");
    EXPECT_EQ(Form->DeviceNames().Already_Listed("Plant room"), -1);
    // Renaming the only device of a name frees its entry for the new one.
    Edit(1, [&](QDialog& pDialog) {
        In<QLineEdit>(pDialog, "txtName")->setText("Plant room");
        Config().AcceptClick();
    });
    EXPECT_EQ(Device(1).Name(), "Plant room");
    EXPECT_EQ(Dialogs.Messages.size(), 2U);
}

TEST_F(DeviceDialogs, NameDialogAddsANewNameAndShowsItsIndex)
{
    StartWith(TSystemType::stApolloLoop);
    Put(1, 20, 1, "Hall");
    TfrmDeviceName& names = Form->DeviceDialogs().DeviceName();
    // The diagnostics are revealed before the dialog runs, so its index and text fields are filled
    // and can be read at the end.
    Form->RevealDiagnostics();
    ScriptDialogs([&](QDialog& pDialog) {
        EXPECT_EQ(names.ComboBox1()->itemText(0), "No name allocated");
        pDialog.show();
        names.ComboBox1()->setEditText("Plant room");
        // Return in the combo's own line edit accepts the dialog and hides it.
        QTest::keyClick(names.ComboBox1()->lineEdit(), Qt::Key_Return); // Enter accepts
        EXPECT_FALSE(pDialog.isVisible());
        return pDialog.result();
    });
    Form->DeviceDialogs().ShowDeviceNames();
    EXPECT_EQ(names.New_Description(), "Plant room");
    // Index 2 follows "No name allocated" at 0 and "Hall" at 1.
    EXPECT_EQ(names.New_Index(), 2);
    // Each name counts its length plus one: 17 + 1, 4 + 1 and 10 + 1.
    EXPECT_EQ(names.TotalChars(), 18 + 5 + 11);
    EXPECT_EQ(names.findChild<QLineEdit*>("txtDiagIndex")->text(), "2");
    EXPECT_EQ(names.findChild<QLineEdit*>("txtDiagText")->text(), "Plant room");
}

} // namespace
} // namespace krn
