// The window from the keyboard alone, with real key presses: the loop grid's current cell and keys,
// the palette's drop-downs, the group and set tools and grid keys, the device dialog's name field; and
// what a screen reader finds on the accessibility tree.
#include "looptesting.h"
#include "site/devicecatalogue.h"
#include "site/zone.h"
#include "site/zonelist.h"
#include "ui/dialogs/deviceconfig.h"
#include "ui/pages/grouppage.h"
#include "ui/pages/setpage.h"
#include "ui/pages/zonematrixgrid.h"

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace krn {
namespace {

using testing::TLoopWindowTest;

// The question exactly as the removal asks it, leading space included, to compare with
// Dialogs.Questions.
const std::string kRemoveQuestion = " Are you sure that you want to remove the current device ?";

class Keyboard : public TLoopWindowTest {
protected:
    // Pending events are run first, so a focus change still queued has landed before the focus
    // widget is read.
    QWidget* Focus()
    {
        QApplication::processEvents();
        return QApplication::focusWidget();
    }
    // Runs pWhile, during which a pop-up menu opens, and hands the menu to pInMenu.
    static void WithPopup(const std::function<void()>& pWhile, const std::function<void(QMenu&)>& pInMenu)
    {
        bool seen = false;
        // A zero timer fires at the first pass of the event loop. When pWhile opens a menu with
        // its own loop, that pass happens while the menu is up. If no menu opened, the timer fires
        // in processEvents with no active popup, and seen stays false.
        QTimer::singleShot(0, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                seen = true;
                pInMenu(*menu);
            }
        });
        pWhile();
        // Makes sure the timer has fired before the function returns, because its lambda refers to
        // locals of this frame.
        QApplication::processEvents();
        EXPECT_TRUE(seen) << "no menu opened";
    }
};

// ---- the pages ---------------------------------------------------------------------------------------

TEST_F(Keyboard, CtrlTabAndCtrlPageDownChangeThePageFromAnywhereInTheWindow)
{
    StartWith(TSystemType::stApolloLoop);
    ASSERT_TRUE(Activate());
    auto* open = Find<QToolButton>("btnOpen"); // the focus outside the pages
    // The focus starts on a toolbar button, outside the pages, to show the page keys work from
    // anywhere in the window.
    open->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(Focus(), open);
    const struct {
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        int Page;
    } steps[] = {{Qt::Key_Tab, Qt::ControlModifier, kPageCEConfig},
                 {Qt::Key_PageDown, Qt::ControlModifier, kPageNetworkConfig},
                 {Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier, kPageCEConfig},
                 {Qt::Key_PageUp, Qt::ControlModifier, kPageSiteConfig}};
    for (const auto& step : steps) {
        // Each key goes to whichever widget holds the focus at that moment, since a page change
        // can move it.
        QTest::keyClick(QApplication::focusWidget(), step.Key, step.Modifiers);
        EXPECT_EQ(Form->ActivePageIndex(), step.Page) << step.Key;
    }
    // The pages without a tab are passed over: from Comments the next page is the first.
    Form->SetActivePageIndex(kPageComments);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(Form->ActivePageIndex(), kPageLoopSummary);
}

// ---- the loop grid ---------------------------------------------------------------------------------

TEST_F(Keyboard, LoopGridKeepsItsCurrentCellInViewAndActsOnIt)
{
    StartWith(TSystemType::stHochikiLoop);
    // Address 23 holds a named device, so Return on it has something to open.
    Put(23, 0, 1, "Lobby");
    TfrmLoop& view = *View();
    ASSERT_TRUE(Activate());
    QWidget* grid = view.dwgLoop();
    auto* scroll = view.findChild<QScrollArea*>("scrLoop");
    view.SetCurrentCell(23);
    // The engineer scrolls down to rows 37 onward and comes back to the grid with Tab: the keys act
    // where the eye is, not at address 23 off the screen.
    scroll->verticalScrollBar()->setValue(20 * kLoopCellHeight);
    // Taking the focus by Tab moves the current cell to the visible area, onto row 20.
    grid->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(Focus(), grid);
    EXPECT_TRUE(view.VisibleArea().contains(view.CellRect(view.CurrentCell())));
    EXPECT_EQ(view.Cells().RowOf(view.CurrentCell()), 20);

    // Moving keeps the cell in view, also far away.
    QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(view.CurrentCell(), 1);
    EXPECT_TRUE(view.VisibleArea().contains(view.CellRect(1)));
    // Two rows down and four cells right from cell 1 land on address 23.
    for (int i = 0; i < 2; ++i)
        QTest::keyClick(grid, Qt::Key_Down);
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(grid, Qt::Key_Right);
    EXPECT_EQ(view.CurrentCell(), 23);
    // The device index follows the current cell.
    EXPECT_EQ(view.DevIndex(), 23);
    // The description names the address first, so a screen reader says where the cell is.
    EXPECT_EQ(grid->accessibleDescription().toStdString().substr(0, 12), "Address 23: ");
    // Ctrl+End reaches the last cell, and the view scrolls to keep it whole.
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(view.CurrentCell(), view.MaxCellIndex());
    EXPECT_TRUE(view.VisibleArea().contains(view.CellRect(view.MaxCellIndex())))
        << view.VisibleArea().x() << "," << view.VisibleArea().y() << " " << view.VisibleArea().width() << "x"
        << view.VisibleArea().height() << " cell " << view.CellRect(view.MaxCellIndex()).y();

    // Enter on a fitted device opens its dialog; on an empty address it places the chosen type.
    ScriptDialogs([](QDialog& pDialog) {
        pDialog.reject();
        return pDialog.result();
    });
    view.SetCurrentCell(23);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(Opened, std::vector<std::string>{"DeviceConfig"});
    // With type 136 chosen in the palette, Enter on the empty address 24 places that type without
    // a dialog or a question.
    ASSERT_TRUE(Choose(*view.Device_Selection_Frame1(), 136));
    QTest::keyClick(grid, Qt::Key_Right);
    QTest::keyClick(grid, Qt::Key_Enter);
    EXPECT_EQ(Device(24).DevType(), 136);
    EXPECT_EQ(Opened.size(), 1U);
    EXPECT_TRUE(Dialogs.Questions.empty());

    // Delete asks as a removal by the mouse asks; No keeps the device, Yes removes it. An empty
    // address asks nothing.
    Dialogs.YesNo = {false, true};
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(Device(24).DevType(), 136);
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(Device(24).DevType(), kNotFittedType);
    // The third Delete falls on the now empty address, so it adds no third question.
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(Dialogs.Questions, (std::vector<std::string>{kRemoveQuestion, kRemoveQuestion}));

    // Tab leaves the grid at once.
    QTest::keyClick(grid, Qt::Key_Tab);
    EXPECT_NE(Focus(), grid);
}

TEST_F(Keyboard, ShiftF10AndTheMenuKeyOpenTheCellsMenu)
{
    StartWith(TSystemType::stApolloLoop);
    Put(7, 20, 1, "Stores");
    TfrmLoop& view = *View();
    ASSERT_TRUE(Activate());
    QWidget* grid = view.dwgLoop();
    grid->setFocus(Qt::TabFocusReason);
    view.SetCurrentCell(7);
    ScriptDialogs([](QDialog& pDialog) {
        pDialog.reject();
        return pDialog.result();
    });
    // Both keys are tried in turn, on the same cell.
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_F10, Qt::ShiftModifier}, {Qt::Key_Menu, Qt::NoModifier}}) {
        QTest::keyClick(grid, key, modifiers);
        QMenu* menu = view.popupPoint();
        ASSERT_TRUE(menu->isVisible()) << key;
        // It opens at the current cell.
        const QRect cell(grid->mapToGlobal(view.CellRect(7).topLeft()), view.CellRect(7).size());
        EXPECT_TRUE(cell.contains(menu->pos())) << key;
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return); // "Edit Device"
        QApplication::processEvents();
    }
    // Each key led through the menu to the device dialog.
    EXPECT_EQ(Opened, (std::vector<std::string>{"DeviceConfig", "DeviceConfig"}));
}

// ---- the palette -----------------------------------------------------------------------------------

TEST_F(Keyboard, AltDownAndF4OpenTheFocusedPaletteButtonsDropDown)
{
    StartWith(TSystemType::stApolloLoop);
    TfrmLoop& view = *View();
    ASSERT_TRUE(Activate());
    TDevice_Selection_Frame& palette = *view.Device_Selection_Frame1();
    QToolButton* button = palette.ToolButton(1);
    button->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(Focus(), button);
    // The tooltip tells keyboard users how to open the drop-down.
    EXPECT_TRUE(button->toolTip().contains("Alt+Down or F4"));

    // The menu's actions carry the device types in their data, and at least two are needed for a
    // first and a last entry.
    const QList<QAction*> variants = palette.PopupMenu(1)->actions();
    ASSERT_GE(variants.size(), 2);
    // F4 opens this button's menu. Down then Return picks its first entry, and choosing also
    // checks the button.
    WithPopup([&] { QTest::keyClick(button, Qt::Key_F4); },
              [&](QMenu& pMenu) {
                  EXPECT_EQ(&pMenu, palette.PopupMenu(1));
                  QTest::keyClick(&pMenu, Qt::Key_Down);
                  QTest::keyClick(&pMenu, Qt::Key_Return);
              });
    EXPECT_EQ(palette.Device_Type(), variants.front()->data().toInt());
    EXPECT_TRUE(button->isChecked());

    // The last entry, "Remove Device", by Alt+Down; Escape closes without a choice.
    WithPopup([&] { QTest::keyClick(button, Qt::Key_Down, Qt::AltModifier); },
              [&](QMenu& pMenu) {
                  QTest::keyClick(&pMenu, Qt::Key_Up);
                  QTest::keyClick(&pMenu, Qt::Key_Return);
              });
    EXPECT_EQ(variants.back()->text(), "Remove Device");
    EXPECT_EQ(palette.Device_Type(), variants.back()->data().toInt());
    // Escape closes the menu and leaves the type chosen before.
    WithPopup([&] { QTest::keyClick(button, Qt::Key_F4); },
              [&](QMenu& pMenu) { QTest::keyClick(&pMenu, Qt::Key_Escape); });
    EXPECT_EQ(palette.Device_Type(), variants.back()->data().toInt());
}

// ---- the group and set tools -----------------------------------------------------------------------

TEST_F(Keyboard, GroupAndSetToolsTakeTheFocusAndTheirKeysWriteTheCurrentCell)
{
    StartWith(TSystemType::stApolloLoop);
    ASSERT_TRUE(Activate());
    TZoneList& zones = *Site().ZoneList();

    Form->SetActivePageIndex(kPageGroupConfig);
    TGroupPage& groups = *Form->GroupPage();
    const struct {
        const char* Name;
        const char* Tip;
    } groupTools[] = {{"btnGroupOff", "Off (key 0 in the grid)"},
                      {"btnGroupAlert", "Alert (key 1 in the grid)"},
                      {"btnGroupEvac", "Evac (key 2 in the grid)"}};
    // Each tool's tooltip names the digit that writes its state in the grid, and each tool is
    // reachable by Tab.
    for (const auto& t : groupTools) {
        auto* button = Find<QToolButton>(t.Name);
        EXPECT_EQ(button->toolTip(), t.Tip);
        EXPECT_TRUE(button->focusPolicy() & Qt::TabFocus) << t.Name;
    }
    for (const char* name : {"btnSetAllOff", "btnSetAllEvac", "btnSetAllAlert"})
        EXPECT_TRUE(Find<QToolButton>(name)->focusPolicy() & Qt::TabFocus) << name;
    auto* alert = Find<QToolButton>("btnGroupAlert");
    alert->setFocus(Qt::TabFocusReason);
    // Space on the focused button chooses its tool (1 is Alert).
    QTest::keyClick(alert, Qt::Key_Space);
    EXPECT_EQ(groups.SounderSelected(), 1);

    // In the grid: Space writes the tool, the digits their state; Shift and the arrows select a
    // rectangle; Tab leaves.
    TZoneMatrixGrid* grid = groups.Grid();
    // Zone 4's value is kept so the check below can prove the rectangle stops at zone 3.
    const int zone4 = zones.GetZone(4)->GetGroup(1);
    grid->setFocus(Qt::TabFocusReason);
    grid->setCurrentIndex(grid->CellIndex(2, 1));
    // Space writes the chosen tool's state; a digit writes its own state whatever the tool.
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_EQ(zones.GetZone(2)->GetGroup(1), 1);
    QTest::keyClick(grid, Qt::Key_2);
    EXPECT_EQ(zones.GetZone(2)->GetGroup(1), 2);
    // The shifted arrows grow the selection to zones 2 and 3 by groups 1 and 2, and the digit
    // writes all four cells.
    QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(grid, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(grid, Qt::Key_1);
    for (int zone : {2, 3})
        for (int group : {1, 2})
            EXPECT_EQ(zones.GetZone(zone)->GetGroup(group), 1) << zone << " " << group;
    EXPECT_EQ(zones.GetZone(4)->GetGroup(1), zone4);

    // A digit with no state behind it writes nothing.
    QTest::keyClick(grid, Qt::Key_7); // no such state
    EXPECT_EQ(zones.GetZone(3)->GetGroup(2), 1);
    EXPECT_EQ(groups.SounderSelected(), 1); // the keys leave the tool as it was
    EXPECT_EQ(grid->model()->index(1, 0).data(Qt::AccessibleTextRole).toString(), "Alert");
    QTest::keyClick(grid, Qt::Key_Tab);
    EXPECT_NE(Focus(), grid);

    // The set grid: 0 to 3, and "Pulsed" only on the panel relays of an Apollo loop.
    Form->SetActivePageIndex(kPageSetConfig);
    TSetPage& sets = *Form->SetPage();
    EXPECT_EQ(Find<QToolButton>("btnDelayed")->toolTip(), "Delayed (key 3 in the grid)");
    EXPECT_TRUE(Find<QToolButton>("btnClearAll")->focusPolicy() & Qt::TabFocus);
    TZoneMatrixGrid* setGrid = sets.Grid();
    setGrid->setFocus(Qt::TabFocusReason);
    setGrid->setCurrentIndex(setGrid->CellIndex(5, 3));
    // 3 (Delayed) is written. 1 (Pulsed) is refused on an output set of an Apollo loop, so the
    // cell keeps 3.
    QTest::keyClick(setGrid, Qt::Key_3);
    EXPECT_EQ(zones.GetZone(5)->GetZoneSet(3), 3);
    QTest::keyClick(setGrid, Qt::Key_1);
    EXPECT_EQ(zones.GetZone(5)->GetZoneSet(3), 3);
    // Column 21 is relay 1, where Pulsed is written on every loop.
    setGrid->setCurrentIndex(setGrid->CellIndex(5, 21));
    QTest::keyClick(setGrid, Qt::Key_1);
    EXPECT_EQ(zones.GetZone(5)->GetZoneSet(kRelay1Set), 1);
    EXPECT_EQ(setGrid->CellIndex(5, 21).data(Qt::AccessibleTextRole).toString(), "Pulsed");
}

// ---- the device dialog's name field ----------------------------------------------------------------

TEST_F(Keyboard, TheNameFieldIsReplacedByTypingAndACutNameIsSaid)
{
    StartWith(TSystemType::stApolloLoop);
    TfrmLoop& view = *View();
    // With type 20 chosen, a click on address 9 places a device that gets the default name.
    ASSERT_TRUE(Choose(*view.Device_Selection_Frame1(), 20));
    ClickCell(view, 9);
    ASSERT_EQ(Device(9).Name(), "No name allocated");
    std::vector<std::string> seen;
    // The dialog is shown and made active, so real key presses reach its widgets.
    ScriptDialogs([&](QDialog& pDialog) {
        auto& config = static_cast<TDeviceConfig&>(pDialog);
        pDialog.show();
        pDialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&pDialog));
        QApplication::processEvents();
        auto* name = In<QLineEdit>(pDialog, "txtName");
        auto* cut = In<QLabel>(pDialog, "lblNameCut");
        EXPECT_EQ(QApplication::focusWidget(), name)
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() +
                                                  QApplication::focusWidget()->metaObject()->className()
                                            : "none");
        EXPECT_FALSE(cut->isVisible());
        // Typing replaces the default name instead of adding to it.
        QTest::keyClicks(name, "Lobby M");
        seen.push_back(name->text().toStdString());
        QTest::keyClick(name, Qt::Key_Home);
        // The name is limited to 24 characters: "North stair, ground floor " put before "Lobby M"
        // makes 33, and only the first 24 are kept. The label saying so appears, and its text is
        // also the field's accessible description.
        QTest::keyClicks(name, "North stair, ground floor ");
        seen.push_back(name->text().toStdString());
        EXPECT_TRUE(cut->isVisible());
        EXPECT_EQ(name->accessibleDescription(), cut->text());
        // Accepting stores the cut name on the device.
        config.AcceptClick();
        pDialog.hide();
        return pDialog.result();
    });
    view.SetCurrentCell(9);
    QTest::keyClick(view.dwgLoop(), Qt::Key_Return);
    ASSERT_EQ(seen.size(), 2U);
    EXPECT_EQ(seen[0], "Lobby M");
    EXPECT_EQ(seen[1], "North stair, ground floo");
    EXPECT_EQ(Device(9).Name(), "North stair, ground floo");
}

// ---- captions and headings -------------------------------------------------------------------------

TEST_F(Keyboard, CaptionsAndHeadingsStandWhereTheyBelong)
{
    StartWith(TSystemType::stApolloLoop);

    // The network page's own panel name has its caption.
    Form->SetActivePageIndex(kPageNetworkConfig);
    QApplication::processEvents();
    auto* ownName = Find<QLineEdit>("PanelNameEdit");
    auto* caption = Find<QLabel>("lblPanelNameEdit");
    // The buddy ties the caption to the field, so its mnemonic and a screen reader both reach it.
    EXPECT_EQ(caption->buddy(), ownName);
    EXPECT_TRUE(caption->isVisible());

    // A closed condition list shows its longest entry whole.
    Form->SetActivePageIndex(kPageCEConfig);
    QApplication::processEvents();
    auto* condition = Find<QComboBox>("Loop21");
    auto* action = Find<QComboBox>("Loop11");
    // The condition list's entries are only filled once an action is chosen.
    action->setCurrentIndex(6); // "Silence Panel": the condition list comes at once
    QString longest;
    for (int i = 0; i < condition->count(); ++i)
        if (condition->itemText(i).size() > longest.size())
            longest = condition->itemText(i);
    EXPECT_EQ(longest, "Any Dwelling AND Communal Area");
    condition->setCurrentIndex(condition->findText(longest));
    QApplication::processEvents();
    // The edit field's width comes from the style, inside the frame and the arrow, and must fit
    // the longest text in the combo's font.
    QStyleOptionComboBox option;
    option.initFrom(condition);
    const QRect field =
        condition->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, condition);
    EXPECT_GE(field.width(), condition->fontMetrics().horizontalAdvance(longest));

    // "Panel Relay Triggered" stands over the two relay columns.
    Form->SetActivePageIndex(kPageSetConfig);
    QApplication::processEvents();
    auto* relays = Find<QLabel>("lblPanelRelayTriggered");
    TZoneMatrixGrid* grid = Form->SetPage()->Grid();
    // Both relay columns in form coordinates. The caption's centre must fall between relay 1's
    // left edge and relay 2's right edge.
    const QRect relay1 = grid->ColumnSpan(21, Form.get());
    const QRect relay2 = grid->ColumnSpan(22, Form.get());
    const int centre = relays->mapTo(Form.get(), relays->rect().center()).x();
    EXPECT_GE(centre, relay1.left());
    EXPECT_LE(centre, relay2.left() + relay2.width());
}

// ---- the accessibility tree ------------------------------------------------------------------------

// What a screen reader finds: the nodes it can see (it skips what is not shown), the page tabs among
// them, and the controls without a name.
struct TScreenReaderWalk {
    // The names of the page tabs, in the order the walk meets them.
    std::vector<std::string> Tabs;
    // The role number and object name of each control found without a name.
    std::vector<std::string> Unnamed;

    // A cell counts only if its table is a group or set grid and its model item is selectable, so
    // other cells are not required to have a name.
    static bool PictureCell(QAccessibleInterface& pCell)
    {
        QAccessibleTableCellInterface* cell = pCell.tableCellInterface();
        QAccessibleInterface* table = cell ? cell->table() : nullptr;
        auto* grid = table ? qobject_cast<TZoneMatrixGrid*>(table->object()) : nullptr;
        return grid && (grid->model()->index(cell->rowIndex(), cell->columnIndex()).flags() & Qt::ItemIsSelectable);
    }

    void Walk(QAccessibleInterface* pNode)
    {
        // An invisible node is skipped along with its whole subtree, as a screen reader skips it.
        if (!pNode || !pNode->isValid() || pNode->state().invisible)
            return;
        const QAccessible::Role role = pNode->role();
        const QString name = pNode->text(QAccessible::Name).trimmed();
        if (role == QAccessible::PageTab)
            Tabs.push_back(name.toStdString());
        // Besides the listed roles, any focusable node other than a cell counts as a control.
        const bool control = role == QAccessible::PushButton || role == QAccessible::CheckBox ||
                             role == QAccessible::RadioButton || role == QAccessible::ComboBox ||
                             role == QAccessible::EditableText || role == QAccessible::SpinBox ||
                             role == QAccessible::ButtonMenu || role == QAccessible::ButtonDropDown ||
                             role == QAccessible::PageTab || role == QAccessible::Table || role == QAccessible::List ||
                             (pNode->state().focusable && role != QAccessible::Cell);
        // A cell of the group and set grids shows a picture: it is named by its state.
        const bool pictureCell = role == QAccessible::Cell && PictureCell(*pNode);
        if ((control || pictureCell) && name.isEmpty()) {
            const QObject* object = pNode->object();
            Unnamed.push_back(std::to_string(role) + " " +
                              (object ? object->objectName().toStdString() : std::string("(cell)")));
        }
        // Every child of the node is walked in turn, down through the whole tree.
        for (int c = 0; c < pNode->childCount(); ++c)
            Walk(pNode->child(c));
    }
};

TEST_F(Keyboard, AScreenReaderFindsExactlyTheVisibleTabsAndEveryControlNamed)
{
    StartWith(TSystemType::stApolloLoop);
    Form->RevealDiagnostics();
    // Every shown page must show all eleven tabs and leave no control unnamed.
    const std::vector<std::string> eleven = {"Loop Summary",   "Loop 1",         "Loop 2",      "Zone Config",
                                             "Group Config",   "Set Config",     "Site Config", "C & E Config",
                                             "Network Config", "View Event Log", "Comments"};
    for (const TPageInfo& info : PageTable()) {
        if (!Form->PageShown(info.Index))
            continue;
        Form->SetActivePageIndex(info.Index);
        QApplication::processEvents();
        TScreenReaderWalk walk;
        walk.Walk(QAccessible::queryAccessibleInterface(Form.get()));
        EXPECT_EQ(walk.Tabs, eleven) << info.ObjectName;
        EXPECT_TRUE(walk.Unnamed.empty()) << info.ObjectName << ": " << ::testing::PrintToString(walk.Unnamed);
    }

    // A site of one loop: ten tabs, no "Loop 2".
    Form->SetNoOfLoops(1);
    QApplication::processEvents();
    TScreenReaderWalk walk;
    walk.Walk(QAccessible::queryAccessibleInterface(Form.get()));
    std::vector<std::string> ten = eleven;
    ten.erase(ten.begin() + 2);
    EXPECT_EQ(walk.Tabs, ten);
}

} // namespace
} // namespace krn
