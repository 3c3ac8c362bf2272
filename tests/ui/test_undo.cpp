#include "framework/sigtextformat.h"
#include "platform/builtinpanel.h"
#include "ui/uitesting.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

namespace krn {
namespace {

class UndoRedo : public testing::TWindowTest {
protected:
    // The document as its file would read, leaving its dirty mark as it was.
    std::string FileText()
    {
        const bool dirty = Site().IsDirty();
        std::string text;
        for (const std::string& line : Site().SaveToLines())
            text += line + "\r\n";
        Site().SetIsDirty(dirty);
        return text;
    }
    QAction* Undo() { return Find<QAction>("EditUndo"); }
    QAction* Redo() { return Find<QAction>("EditRedo"); }
};

TEST_F(UndoRedo, EditsOnSeveralPagesComeBackStepByStepAndTheSavedStateIsClean)
{
    Start();
    Dialogs.Files = {PathOf("site.krn")};
    Form->FileSaveAs();
    ASSERT_FALSE(Site().IsDirty());
    EXPECT_FALSE(Undo()->isEnabled());

    std::vector<std::string> states = {FileText()};
    const std::vector<std::function<void()>> edits = {
        [&] {
            Form->SetActivePageIndex(kPageSiteConfig);
            auto* quiescent = Find<QLineEdit>("txtQuiesString");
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
    };
    for (const auto& edit : edits) {
        edit();
        states.push_back(FileText());
        ASSERT_NE(states.back(), states[states.size() - 2]) << "each edit changes the file";
    }
    EXPECT_EQ(Form->UndoHistory().UndoCount(), static_cast<int>(edits.size()));
    EXPECT_TRUE(Undo()->isEnabled());
    EXPECT_FALSE(Redo()->isEnabled());

    for (std::size_t k = states.size() - 1; k > 0; --k) {
        Undo()->trigger();
        EXPECT_EQ(FileText(), states[k - 1]) << "after undoing edit " << k;
        EXPECT_EQ(Site().IsDirty(), k - 1 > 0) << k;
    }
    EXPECT_FALSE(Undo()->isEnabled());
    EXPECT_FALSE(Find<QToolButton>("btnSave")->isEnabled());
    EXPECT_EQ(Find<QLineEdit>("txtQuiesString")->text().toStdString(), Site().QuiescentString());
    EXPECT_TRUE(Find<QTextEdit>("memComments")->toPlainText().isEmpty());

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
    Form->BuiltInPanel().Panel().Site().ZoneList()->GetZone(7)->SetName("Plant Room");
    const std::string before = FileText();
    QTest::mouseClick(Find<QToolButton>("btnLoadAllFromPanel"), Qt::LeftButton);
    ASSERT_TRUE(WaitForTransfer());
    ASSERT_EQ(Site().ZoneList()->GetZone(7)->Name(), "Plant Room");
    EXPECT_EQ(Form->UndoHistory().UndoCount(), 1);
    Undo()->trigger();
    EXPECT_EQ(FileText(), before);
    EXPECT_FALSE(Site().IsDirty());
}

} // namespace
} // namespace krn
