/*
 * Checks the main window's undo history and its crash-recovery copy, driving the real window
 * through its pages, actions and scripted dialogs. The UndoRedo tests snapshot the saved file text
 * after each edit, then undo and redo to compare against those snapshots and the dirty flag. The
 * Recovery tests write a copy with WriteRecovery and destroy Form without closing it. They then
 * call Start again and answer the restore question through Dialogs.YesNo. Scripted answers in
 * Dialogs must be queued before the call that asks.
 */
#include "framework/sigtextformat.h"
#include "platform/builtinpanel.h"
#include "ui/looptesting.h"
#include "ui/uitesting.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>

namespace krn {
namespace {

class UndoRedo : public testing::TLoopWindowTest {
protected:
    // The actions are looked up by object name on every call, so they still resolve after Form is
    // recreated by FileNew or a restart.
    QAction* Undo() { return Find<QAction>("EditUndo"); }
    QAction* Redo() { return Find<QAction>("EditRedo"); }
};

TEST_F(UndoRedo, EditsOnSeveralPagesComeBackStepByStepAndTheSavedStateIsClean)
{
    Start();
    // Saving first makes the starting point clean, so undoing every edit must bring the dirty flag
    // and the Save button back to their saved state.
    Dialogs.Files = {PathOf("site.krn")};
    Form->FileSaveAs();
    ASSERT_FALSE(Site().IsDirty());
    EXPECT_FALSE(Undo()->isEnabled());

    // states[0] is the saved text, and each edit pushes one more snapshot: with six edits states
    // holds seven entries.
    std::vector<std::string> states = {FileText()};
    const std::vector<std::function<void()>> edits = {
        [&] {
            Form->SetActivePageIndex(kPageSiteConfig);
            auto* quiescent = Find<QLineEdit>("txtQuiesString");
            // The three setText calls on one field must merge into a single undo step, or the
            // UndoCount check below would see eight steps instead of six.
            for (const char* typed : {"D", "De", "Depot"}) // typing one field is one step
                quiescent->setText(typed);
        },
        [&] {
            Form->SetActivePageIndex(kPageGroupConfig);
            Find<QCheckBox>("chkReSound")->click();
        },
        [&] {
            Form->SetActivePageIndex(kPageSetConfig);
            Find<QAbstractSpinBox>("btnDelayTime")->stepBy(1);
        },
        [&] {
            Form->SetActivePageIndex(kPageComments);
            Find<QTextEdit>("memComments")->setPlainText("Keys at the gate house");
        },
        [&] { Find<QAbstractSpinBox>("PanelNumber")->findChild<QLineEdit*>()->setText("3"); },
        [&] {
            // A device placed (the type, its defaults, the name indexes) is one step.
            TfrmLoop& view = *View();
            // Choosing type 20 in the selection frame and then clicking cell 9 places the device,
            // which must count as a single step.
            ASSERT_TRUE(Choose(*view.Device_Selection_Frame1(), 20));
            ClickCell(view, 9);
            ASSERT_EQ(Device(9).DevType(), 20);
        },
    };
    for (const auto& edit : edits) {
        edit();
        states.push_back(FileText());
        // Each edit must change the file, so every undo or redo comparison can tell one step from
        // the next.
        ASSERT_NE(states.back(), states[states.size() - 2]) << "each edit changes the file";
    }
    EXPECT_EQ(Form->UndoHistory().UndoCount(), static_cast<int>(edits.size()));
    EXPECT_TRUE(Undo()->isEnabled());
    EXPECT_FALSE(Redo()->isEnabled());

    // k runs from 6 down to 1: undoing edit k must give states[k-1], and only k == 1 returns to
    // the saved text, where IsDirty must be false.
    for (std::size_t k = states.size() - 1; k > 0; --k) {
        Undo()->trigger();
        EXPECT_EQ(FileText(), states[k - 1]) << "after undoing edit " << k;
        EXPECT_EQ(Site().IsDirty(), k - 1 > 0) << k;
    }
    EXPECT_FALSE(Undo()->isEnabled());
    EXPECT_FALSE(Find<QToolButton>("btnSave")->isEnabled());
    // The field must show the document's value again, so undo refreshes the page and not just the
    // document.
    EXPECT_EQ(Find<QLineEdit>("txtQuiesString")->text().toStdString(), Site().QuiescentString());
    EXPECT_TRUE(Find<QTextEdit>("memComments")->toPlainText().isEmpty());

    // Redo replays edits 1 to 6 in order, and every replayed state differs from the saved one, so
    // it stays dirty.
    for (std::size_t k = 1; k < states.size(); ++k) {
        Redo()->trigger();
        EXPECT_EQ(FileText(), states[k]) << "after redoing edit " << k;
        EXPECT_TRUE(Site().IsDirty());
    }
    EXPECT_FALSE(Redo()->isEnabled());
    EXPECT_EQ(Form->PanelNumber(), 3);
    EXPECT_EQ(Find<QTextEdit>("memComments")->toPlainText(), "Keys at the gate house");

    // New and Open start a history of their own.
    Dialogs.Prompt = {TSigPromptResult::prNo};
    Form->FileNew();
    EXPECT_FALSE(Undo()->isEnabled());
    EXPECT_FALSE(Redo()->isEnabled());
}

TEST_F(UndoRedo, AWholeLoadFromThePanelIsOneStep)
{
    Start();
    // The simulated panel gets a different zone name, so the load visibly changes the document.
    Form->BuiltInPanel().Panel().Site().ZoneList()->GetZone(7)->SetName("Plant Room");
    const std::string before = FileText();
    QTest::mouseClick(Find<QToolButton>("btnLoadAllFromPanel"), Qt::LeftButton);
    ASSERT_TRUE(WaitForTransfer());
    ASSERT_EQ(Site().ZoneList()->GetZone(7)->Name(), "Plant Room");
    // The whole load is one step, and it started from a clean document, so one undo gives back
    // both the text and the clean state.
    EXPECT_EQ(Form->UndoHistory().UndoCount(), 1);
    Undo()->trigger();
    EXPECT_EQ(FileText(), before);
    EXPECT_FALSE(Site().IsDirty());
}

} // namespace
} // namespace krn

namespace krn {
namespace {

class Recovery : public testing::TWindowTest {};

TEST_F(Recovery, AnUnsavedDocumentComesBackAfterACrash)
{
    Start();
    const std::string file = PathOf("hall.krn");
    Dialogs.Files = {file};
    Site().SetClientName("Riverside Hall");
    Form->FileSaveAs();
    Site().ZoneList()->GetZone(3)->SetName("Boiler House");
    Site().SetQuiescentString("Riverside");
    // The copy is written on a timer; the test calls WriteRecovery directly instead of waiting for
    // it.
    EXPECT_FALSE(Form->Recovery().Exists()) << "nothing is written before the minute is up";
    Form->WriteRecovery();
    ASSERT_TRUE(Form->Recovery().Exists());
    EXPECT_TRUE(Site().IsDirty()) << "writing the copy leaves the document as it was";
    TSigLines expected = Site().SaveToLines();
    Site().SetIsDirty(true);

    // Destroying Form without close() skips the exit path that removes the copy, so the file must
    // remain on disk.
    Form.reset(); // the program ends without closing its window
    ASSERT_TRUE(std::filesystem::exists(PathOf("recovery") + "/recovery.krn"));
    // True answers the restore question at the next Start; the question must name the original
    // file.
    Dialogs.YesNo = {true};
    Start();
    ASSERT_EQ(Dialogs.Questions.size(), 1u);
    EXPECT_NE(Dialogs.Questions[0].find(file), std::string::npos);
    EXPECT_EQ(Site().ZoneList()->GetZone(3)->Name(), "Boiler House");
    EXPECT_EQ(Site().FileName(), file);
    EXPECT_TRUE(Site().IsDirty());
    // The restored document keeps its file name and shows as unsaved, with " *" in the title.
    EXPECT_EQ(Form->windowTitle().toStdString(), "KRN Programming Tools 6.9 - hall.krn *");
    EXPECT_EQ(Site().SaveToLines(), expected);
    Site().SetIsDirty(true);

    // Saving it removes the copy; so does a normal exit.
    Form->FileSave();
    EXPECT_FALSE(Form->Recovery().Exists());
}

TEST_F(Recovery, ACopyDeclinedAtStartIsDiscardedAndANormalExitLeavesNone)
{
    Start();
    Site().SetClientName("Riverside Hall");
    Form->WriteRecovery();
    Form.reset();
    Dialogs.YesNo = {false};
    Start();
    // Declining leaves an empty document and removes the copy.
    EXPECT_EQ(Site().ClientName(), "");
    EXPECT_FALSE(Form->Recovery().Exists());

    Site().SetClientName("Another");
    Form->WriteRecovery();
    // Close asks about the unsaved name; No lets it exit normally, which removes the copy written
    // just before.
    Dialogs.Prompt = {TSigPromptResult::prNo};
    Form->close();
    EXPECT_FALSE(Form->Recovery().Exists());
}

} // namespace
} // namespace krn
