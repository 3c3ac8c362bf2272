// Compare with Panel and the backup before a save of everything, in the window against the simulated
// panel: what a save would change, told page by page; the way to each difference; the offer to check a
// save; the backup, and the question with the changes.
#include "platform/builtinpanel.h"
#include "ui/dialogs/comparewindow.h"
#include "ui/dialogs/statuswindow.h"
#include "ui/loop/frmloop.h"
#include "ui/pages/grouppage.h"
#include "ui/pages/looppage.h"
#include "ui/pages/zonematrixgrid.h"
#include "ui/uitesting.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <filesystem>

namespace krn {
namespace {

// Drives the compare window and Save All in a started window against the simulated panel, whose
// site a test edits directly to make it differ from the document.
class Compare : public testing::TWindowTest {
protected:
    // The groups of the compare window's list ("Zone Config (1)") and their rows: place, item, document,
    // panel.
    std::vector<std::string> Groups()
    {
        std::vector<std::string> groups;
        // Top-level items in list order; Activate's pGroup indexes the same order.
        QTreeWidget* list = Form->CompareWindow().List();
        for (int g = 0; g < list->topLevelItemCount(); ++g)
            groups.push_back(list->topLevelItem(g)->text(0).toStdString());
        return groups;
    }
    std::vector<std::vector<std::string>> Rows()
    {
        std::vector<std::vector<std::string>> rows;
        QTreeWidget* list = Form->CompareWindow().List();
        for (int g = 0; g < list->topLevelItemCount(); ++g)
            for (int r = 0; r < list->topLevelItem(g)->childCount(); ++r) {
                QTreeWidgetItem* item = list->topLevelItem(g)->child(r);
                rows.push_back({item->text(0).toStdString(), item->text(1).toStdString(), item->text(2).toStdString(),
                                item->text(3).toStdString()});
            }
        return rows;
    }
    void RunCompare()
    {
        Find<QAction>("DeviceCompare")->trigger();
        // The compare reads the panel as a transfer; processEvents then lets the window show the
        // result.
        ASSERT_TRUE(WaitForTransfer());
        QApplication::processEvents();
    }
    // Save All: the read for the backup, then (after the question) the save.
    void SaveAll()
    {
        QTest::mouseClick(Find<QToolButton>("btnSaveAllToPanel"), Qt::LeftButton);
        // The first wait covers the read for the backup; once the events have run and the scripted
        // question has been answered, the second covers the save that follows a yes.
        ASSERT_TRUE(WaitForTransfer());
        QApplication::processEvents();
        ASSERT_TRUE(WaitForTransfer());
    }
    void Activate(int pGroup, int pRow)
    {
        QTreeWidget* list = Form->CompareWindow().List();
        // Emitted as a double-click would emit it; indices are 0-based, so Activate(1, 0) is the
        // first row of the second group.
        emit list->itemActivated(list->topLevelItem(pGroup)->child(pRow), 0);
    }
    // The simulated panel's own site: editing it changes what the panel holds without any
    // transfer.
    TSiteFile& Panel() { return Form->BuiltInPanel().Panel().Site(); }
    int BackupCount() const
    {
        std::error_code ec;
        int n = 0;
        // The error_code overload gives zero for a missing folder instead of throwing; only .krn
        // files count.
        for (const auto& e : std::filesystem::directory_iterator(PathOf("backups"), ec))
            n += e.path().extension() == ".krn" ? 1 : 0;
        return n;
    }
};

TEST_F(Compare, ListsWhatASaveWouldChangePageByPageAndLeavesTheDocumentAlone)
{
    Start();
    Site().SetClientName("Riverside Hall"); // unsaved, and held by no panel: the mark stays, no difference
    // The undo count and file text are kept to show that a compare changes neither the document
    // nor its history.
    const int steps = Form->UndoHistory().UndoCount();
    const std::string before = FileText();

    RunCompare();
    EXPECT_TRUE(Dialogs.Messages.empty());
    EXPECT_TRUE(Form->CompareWindow().isVisible());
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(Form->CompareWindow().Summary(), "Panel 1 holds the document: saving it would change nothing.");

    // One change per page; the groups come out in page order, not in the order the changes were
    // made.
    Panel().ZoneList()->GetZone(4)->SetName("Plant Room");
    Panel().ZoneList()->GetZone(3)->SetGroup(7, 1);
    Panel().ZYLLoop1()->GetDevice(9)->SetDevType(20);
    Panel().C_ETable()->GetC_ETable(2)->SetC_EArray(1, 70);
    RunCompare();
    EXPECT_EQ(Groups(),
              (std::vector<std::string>{"Loop 1 (1)", "Zone Config (1)", "Group Config (1)", "C & E Config (1)"}));
    const std::vector<std::vector<std::string>> expected = {
        {"Loop 1, address 9", "device", "not fitted", "Optical smoke detector"},
        {"Zone 4", "name", "\"Zone 4\"", "\"Plant Room\""},
        {"Zone 3", "group 7", "Off", "Alert"},
        {"Cause and effect rule 2", "rule",
         "Sounder Alert All Groups, occurs when Panel Input Input 2 = TRUE, resets when Panel Input Input 2 = FALSE",
         "Reset Panel, occurs when Panel Input Input 2 = TRUE, resets when Panel Input Input 2 = FALSE"},
    };
    EXPECT_EQ(Rows(), expected);
    EXPECT_EQ(Form->CompareWindow().Summary(),
              "Saving the document to panel 1 would change 4 items: Loop 1 (1 device), Zone Config (1 name), Group "
              "Config (1 setting), C & E Config (1 rule). Double-click a line to see it on its page.");
    EXPECT_EQ(FileText(), before);
    EXPECT_TRUE(Site().IsDirty());
    EXPECT_EQ(Form->UndoHistory().UndoCount(), steps);

    // A double-click goes to the page and to the row or cell.
    Activate(1, 0);
    EXPECT_EQ(Form->ActivePageIndex(), kPageZoneConfig);
    // Zone Config's row goes to its page with focus on zone 4's name edit.
    EXPECT_EQ(Form->focusWidget(), Find<QLineEdit>("txtZPZone4"));
    Activate(2, 0);
    EXPECT_EQ(Form->ActivePageIndex(), kPageGroupConfig);
    TZoneMatrixGrid* grid = Form->GroupPage()->Grid();
    EXPECT_EQ(grid->currentIndex(), grid->CellIndex(3, 8)); // group 7 is the grid's column 8
    Activate(0, 0);
    EXPECT_EQ(Form->ActivePageIndex(), kPageLoop1);
    // The loop row selects address 9 in the loop view.
    EXPECT_EQ(Form->LoopPage(1)->LoopView()->CurrentCell(), 9);
    Activate(3, 0);
    EXPECT_EQ(Form->ActivePageIndex(), kPageCEConfig);

    // Transfers work as before afterwards.
    Form->SetActivePageIndex(kPageZoneConfig);
    Dialogs.YesNo = {true}; // "Loading replaces the unsaved changes of <No Name>. ..."
    // The load takes the panel's changed zone name into the document.
    QTest::mouseClick(Find<QPushButton>("btnLoadFromPanel"), Qt::LeftButton);
    ASSERT_TRUE(WaitForTransfer());
    EXPECT_EQ(Site().ZoneList()->GetZone(4)->Name(), "Plant Room");
}

TEST_F(Compare, AfterASaveOfEverythingTheStatusBarOffersTheCheck)
{
    Start();
    Site().ZoneList()->GetZone(5)->SetName("Stores");
    // Hidden until a save of everything has finished.
    EXPECT_FALSE(Form->CompareAfterSaveButton()->isVisible());
    Dialogs.YesNo = {true};
    SaveAll();
    EXPECT_EQ(Panel().ZoneList()->GetZone(5)->Name(), "Stores");
    ASSERT_TRUE(Form->CompareAfterSaveButton()->isVisible());
    EXPECT_EQ(Form->CompareAfterSaveButton()->text(), "Compare with the panel to check the save");
    // Clicking runs a compare; no rows means the save wrote everything, and the offer is withdrawn
    // once used.
    QTest::mouseClick(Form->CompareAfterSaveButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitForTransfer());
    QApplication::processEvents();
    EXPECT_TRUE(Form->CompareWindow().isVisible());
    EXPECT_TRUE(Rows().empty());
    EXPECT_FALSE(Form->CompareAfterSaveButton()->isVisible());
}

TEST_F(Compare, SaveAllKeepsABackupShowsTheChangesAndAsks)
{
    Start();
    // The panel holds another site's configuration.
    Panel().SetQuiescentString("Riverside Depot");
    // 32 zone names plus the quiescent text make the 33 items of the question; zone 5's differing
    // name is one of the 32.
    for (int z = 1; z <= 32; ++z)
        Panel().ZoneList()->GetZone(z)->SetName("Room " + std::to_string(z));
    Site().ZoneList()->GetZone(5)->SetName("Stores");

    // No: the backup is written, nothing is saved.
    Dialogs.YesNo = {false};
    QTest::mouseClick(Find<QToolButton>("btnSaveAllToPanel"), Qt::LeftButton);
    // Read while the backup transfer runs; it is empty again once the save is refused.
    EXPECT_EQ(Form->StatusWindow().Purpose(), "Reading the whole panel for a backup before the save");
    ASSERT_TRUE(WaitForTransfer());
    QApplication::processEvents();
    ASSERT_EQ(Dialogs.SaveQuestions.size(), 1u);
    const TSaveQuestion& asked = Dialogs.SaveQuestions.front();
    EXPECT_EQ(asked.Changes, "Saving changes 33 items: Zone Config (32 names), Site Config (1 text).");
    // rfind at position 0 tests that the warning begins with the text.
    EXPECT_EQ(asked.Warning.rfind("THIS PANEL MAY BELONG TO ANOTHER SITE.", 0), 0u) << asked.Warning;
    EXPECT_EQ(asked.Differences.size(), 33u);
    EXPECT_EQ(asked.BackupPath, Form->LastBackupPath());
    EXPECT_EQ(std::filesystem::path(asked.BackupPath).parent_path(), std::filesystem::path(PathOf("backups")));
    // Only the question with the changes is asked; the plain question seen without backups is not
    // asked as well.
    EXPECT_EQ(Dialogs.Questions, (std::vector<std::string>{asked.Changes})) << "no second question";
    // Answering no leaves the panel as it was.
    EXPECT_EQ(Panel().ZoneList()->GetZone(5)->Name(), "Room 5");
    EXPECT_FALSE(Form->CompareAfterSaveButton()->isVisible());
    EXPECT_TRUE(Form->StatusWindow().Purpose().empty());

    // The backup holds what the panel held, and opens as a document.
    auto backup = NewRoot<TSiteFile>();
    // Loaded into a new document of its own.
    ASSERT_TRUE(backup->Load(asked.BackupPath));
    EXPECT_EQ(backup->QuiescentString(), "Riverside Depot");
    EXPECT_EQ(backup->ZoneList()->GetZone(5)->Name(), "Room 5");

    // Yes: a second backup, then the save.
    Dialogs.YesNo = {true};
    SaveAll();
    // Each Save All writes its own backup: two so far.
    EXPECT_EQ(BackupCount(), 2);
    EXPECT_TRUE(Dialogs.Messages.empty()) << Dialogs.Messages.front().Text;
    EXPECT_EQ(Panel().ZoneList()->GetZone(5)->Name(), "Stores");

    // A panel that holds the document already: said so, nothing written.
    const int points = Form->BuiltInPanel().Panel().AnsweredFrames('J');
    SaveAll();
    // Still two: a panel that already holds the document is not asked about, yet a third backup is
    // written.
    EXPECT_EQ(Dialogs.SaveQuestions.size(), 2u);
    ASSERT_EQ(Dialogs.Messages.size(), 1u);
    EXPECT_EQ(Dialogs.Messages.front().Text.rfind("Panel 1 holds the document already: nothing was written.", 0), 0u)
        << Dialogs.Messages.front().Text;
    EXPECT_EQ(Form->BuiltInPanel().Panel().AnsweredFrames('J'), points);
    EXPECT_EQ(BackupCount(), 3);
}

TEST_F(Compare, WithoutTheBackupSettingSaveAllAsksAsBefore)
{
    Start();
    QAction* backup = Find<QAction>("BackupBeforeSave");
    EXPECT_TRUE(backup->isChecked()) << "on by default";
    backup->setChecked(false);
    // Unchecking the action writes false to the setting at once.
    EXPECT_EQ(Store.ReadBoolean(kBackupBeforeSaveSetting), std::optional<bool>(false));
    Dialogs.YesNo = {true};
    SaveAll();
    // Without backups the plain question is asked, no backup is written, and the check is still
    // offered after the save.
    EXPECT_EQ(Dialogs.Questions,
              (std::vector<std::string>{"This will replace ALL data in the Panel. Do you wish to continue?"}));
    EXPECT_TRUE(Dialogs.SaveQuestions.empty());
    EXPECT_EQ(BackupCount(), 0);
    EXPECT_TRUE(Form->CompareAfterSaveButton()->isVisible());
}

} // namespace
} // namespace krn
