#include "ui/uitesting.h"
#include "widgets/sigspinedit.h"
#include "widgets/timespinbutton.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

namespace krn {
namespace {

// A turn of the mouse wheel over the middle of pTarget as the window system delivers it: to the widget
// under the pointer first (the field inside a spin box), then to the widgets under that one in turn until
// one takes it. A negative number of notches turns towards the user (down the page).
void Wheel(QWidget* pTarget, int pNotches)
{
    const QPoint centre = pTarget->rect().center();
    QWidget* under = pTarget->childAt(centre);
    QWidget* receiver = under ? under : pTarget;
    const QPointF local = receiver->mapFrom(pTarget, QPointF(centre));
    QWheelEvent wheel(local, receiver->mapToGlobal(local), QPoint(), QPoint(0, 120 * pNotches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    QApplication::instance()->notify(receiver, &wheel);
}

class EditorInput : public testing::TWindowTest {
protected:
    // Shows a page with its layout done and nothing focused in it.
    void ShowPage(int pPage)
    {
        Form->SetActivePageIndex(pPage);
        Form->resize(913, 640);
        QApplication::processEvents();
        Form->ConfigPages()->setFocus();
    }
};

// The wheel over a spin editor, a duration editor or a drop-down list that has no keyboard focus changes
// nothing and scrolls the page; with the focus, it steps the editor.
TEST_F(EditorInput, TheWheelChangesAnEditorOnlyWhileItHasTheKeyboardFocus)
{
    Start();
    struct TCase {
        int Page;
        const char* Editor;
        const char* Scroll; // the page's scroll area, or nullptr
        int Notches;        // a turn that steps the editor from its present value
    };
    for (const TCase& c :
         {TCase{kPageZoneConfig, "spnZPSounder5", "ZoneScrollBox", 1},
          TCase{kPageCEConfig, "Loop13", "CEScrollBox", -1}, TCase{kPageGroupConfig, "spnPanelSounder1", nullptr, 1}}) {
        SCOPED_TRACE(c.Editor);
        ShowPage(c.Page);
        auto* editor = Find<QWidget>(c.Editor);
        ASSERT_NE(editor, nullptr);
        const std::string before = FileText();
        QScrollBar* bar = c.Scroll ? Find<QScrollArea>(c.Scroll)->verticalScrollBar() : nullptr;
        if (bar)
            bar->setValue(0);
        Wheel(editor, -1);
        Wheel(editor, 1);
        Wheel(editor, -1);
        EXPECT_EQ(FileText(), before);
        EXPECT_FALSE(Site().IsDirty());
        EXPECT_FALSE(editor->hasFocus()) << "the wheel gives no focus";
        if (bar && c.Page == kPageZoneConfig) {
            EXPECT_GT(bar->value(), 0) << "the page scrolled";
        }

        editor->setFocus();
        Wheel(editor, c.Notches);
        EXPECT_NE(FileText(), before) << "with the focus the wheel steps the editor";
        Site().SetIsDirty(false);
    }
}

class UndoKeys : public EditorInput {
protected:
    void TypeTime(QWidget* pEditor, const char* pText)
    {
        pEditor->setFocus();
        QLineEdit* field = pEditor->findChild<QLineEdit*>();
        field->selectAll();
        QTest::keyClicks(field, pText);
        QTest::keyClick(field, Qt::Key_Return);
    }
};

// Ctrl+Z and Ctrl+Y inside a field act on the document's history, never on the field's own: the value
// comes back in the document and the field, and the redo history is kept. With nothing to undo the keys
// change nothing in the field either.
TEST_F(UndoKeys, CtrlZAndCtrlYInAFieldAreTheDocumentsUndoAndRedo)
{
    Start();
    ShowPage(kPageZoneConfig);
    auto* delay = Find<TTimeSpinButton>("spnZPSounder5");
    TypeTime(delay, "01:30");
    ASSERT_EQ(Site().ZoneList()->GetZone(5)->SounderDelay(), 90);
    auto* name = Find<QLineEdit>("txtZPZone5");
    name->setFocus();
    QTest::keyClicks(name, "Hall");
    ASSERT_EQ(Site().ZoneList()->GetZone(5)->Name(), "Zone 5Hall");
    const int steps = Form->UndoHistory().UndoCount();

    delay->setFocus();
    QTest::keyClick(delay->findChild<QLineEdit*>(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Site().ZoneList()->GetZone(5)->Name(), "Zone 5") << "the document's last step was undone";
    EXPECT_EQ(Site().ZoneList()->GetZone(5)->SounderDelay(), 90) << "not the field's own typing";
    EXPECT_EQ(Form->UndoHistory().UndoCount(), steps - 1);
    QTest::keyClick(delay->findChild<QLineEdit*>(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Site().ZoneList()->GetZone(5)->SounderDelay(), 0);
    EXPECT_EQ(delay->text(), "00:00");
    EXPECT_EQ(Form->UndoHistory().RedoCount(), 2) << "the redo history is kept";

    QTest::keyClick(delay->findChild<QLineEdit*>(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Site().ZoneList()->GetZone(5)->SounderDelay(), 90);
    EXPECT_EQ(delay->text(), "01:30");
    name->setFocus();
    QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Site().ZoneList()->GetZone(5)->Name(), "Zone 5Hall");
    EXPECT_EQ(Form->UndoHistory().RedoCount(), 0);

    // Nothing left to undo: the keys reach the field, which keeps its text.
    Form->UndoHistory().Clear();
    QTest::keyClicks(name, "s");
    Form->UndoHistory().Clear();
    QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(name->text(), "Zone 5Halls");
    EXPECT_EQ(Site().ZoneList()->GetZone(5)->Name(), "Zone 5Halls");
}

// The Undo and Redo entries of a field's context menu are the document's commands too.
TEST_F(UndoKeys, AFieldsContextMenuUndoesTheDocument)
{
    Start();
    ShowPage(kPageZoneConfig);
    auto* name = Find<QLineEdit>("txtZPZone5");
    name->setFocus();
    QTest::keyClicks(name, "Hall");
    bool undoEnabled = false;
    bool redoEnabled = true;
    QTimer::singleShot(0, name, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions()) {
            const QString entry = action->text().section(u'\t', 0, 0);
            if (entry == "&Redo")
                redoEnabled = action->isEnabled();
            if (entry == "&Undo") {
                undoEnabled = action->isEnabled();
                action->trigger();
            }
        }
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Keyboard, name->rect().center(), name->mapToGlobal(name->rect().center()));
    QApplication::sendEvent(name, &event);
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    EXPECT_TRUE(undoEnabled);
    EXPECT_FALSE(redoEnabled);
    EXPECT_EQ(Site().ZoneList()->GetZone(5)->Name(), "Zone 5");
    EXPECT_EQ(Form->UndoHistory().RedoCount(), 1);
}

} // namespace
} // namespace krn
