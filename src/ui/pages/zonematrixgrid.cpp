/*
 * Draws a grid of zones against sounder groups or output sets as a QTableView over a private table
 * model. Grid columns count from 1, because column 0 is the row captions, while model columns and
 * rows count from 0: each crossing adds or subtracts 1, and a zone is its row + 1. The model keeps
 * no cell data of its own and asks the given state reader on each paint, so after a state changes,
 * Redraw must be called for the grid to show it. Mouse and keyboard input are turned into the
 * three callbacks the page sets; each may be unset and is checked before it is called.
 */
#include "ui/pages/zonematrixgrid.h"

#include "site/zone.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolBar>

#include <algorithm>

namespace krn {

int GroupOfGridColumn(int pColumn)
{
    // Every sixth column is a spacer, and each column's group is its number less the spacers
    // before it: column 7 gives 7 - 1 = 6, column 19 gives 19 - 3 = 16, and column 6 gives 0.
    if (pColumn < 1 || pColumn >= kGroupGridColumns || pColumn % 6 == 0)
        return 0;
    return pColumn - pColumn / 6;
}

int SetOfGridColumn(int pColumn)
{
    // Column 20 is the spacer before the relays: 21 gives kRelay1Set and 22 gives kRelay1Set + 1.
    // Below 20, the set numbering matches the group numbering.
    if (pColumn < 1 || pColumn >= kSetGridColumns || pColumn == 20)
        return 0;
    if (pColumn > 20)
        return kRelay1Set + pColumn - 21;
    return GroupOfGridColumn(pColumn);
}

// The grid's cells: row r is zone r + 1, column c grid column c + 1.
class TZoneMatrixModel final : public QAbstractTableModel {
public:
    // fColumns is one less than pColumns because grid column 0 lives in the vertical header, so
    // the group grid's 20 columns give 19 model columns.
    TZoneMatrixModel(int pColumns, std::function<int(int)> pEntryOfColumn, std::function<QIcon(int)> pPictureOf,
                     std::function<QString(int)> pNameOf, TZoneMatrixGrid::TStateReader pState, QObject* pParent)
        : QAbstractTableModel(pParent), fColumns(pColumns - 1), fEntryOfColumn(std::move(pEntryOfColumn)),
          fPictureOf(std::move(pPictureOf)), fNameOf(std::move(pNameOf)), fState(std::move(pState))
    {
    }

    int rowCount(const QModelIndex& pParent) const override { return pParent.isValid() ? 0 : kLastZone; }
    int columnCount(const QModelIndex& pParent) const override { return pParent.isValid() ? 0 : fColumns; }

    int EntryOf(const QModelIndex& pIndex) const { return fEntryOfColumn(pIndex.column() + 1); }

    QVariant data(const QModelIndex& pIndex, int pRole) const override
    {
        if (!pIndex.isValid())
            return {};
        // Spacer cells carry no picture or name, only the Midlight background that marks them off.
        const int entry = EntryOf(pIndex);
        if (entry == 0)
            return pRole == Qt::BackgroundRole ? QVariant(QApplication::palette().color(QPalette::Midlight))
                                               : QVariant();
        if (pRole == Qt::DecorationRole) {
            // The state is read on each call, and a null icon is returned as an empty value so the
            // cell stays blank.
            const QIcon picture = fPictureOf(fState(pIndex.row() + 1, entry));
            return picture.isNull() ? QVariant() : QVariant(picture);
        }
        if (pRole == Qt::AccessibleTextRole)
            return fNameOf(fState(pIndex.row() + 1, entry));
        return {};
    }

    QVariant headerData(int pSection, Qt::Orientation pOrientation, int pRole) const override
    {
        if (pRole != Qt::DisplayRole)
            return {};
        if (pOrientation == Qt::Vertical) {
            const int zone = pSection + 1;
            // Rows past kLastPanelZone are captioned "Panel 1", "Panel 2" and so on, counting from
            // the first row after the last zone.
            return zone > kLastPanelZone ? QStringLiteral("Panel %1").arg(zone - kLastPanelZone)
                                         : QStringLiteral("Zone %1").arg(zone);
        }
        const int entry = fEntryOfColumn(pSection + 1);
        if (entry == 0)
            return QString();
        // The panel relays are numbered 1 and 2 over their own columns.
        return QString::number(entry > kLastOutputSet ? entry - kLastOutputSet : entry);
    }

    Qt::ItemFlags flags(const QModelIndex& pIndex) const override
    {
        if (!pIndex.isValid())
            return Qt::NoItemFlags;
        // Spacer cells stay enabled but can't be selected.
        return EntryOf(pIndex) == 0 ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    }

    void Redraw()
    {
        // Covers the whole table, but only for the roles that depend on the states.
        emit dataChanged(index(0, 0), index(rowCount({}) - 1, columnCount({}) - 1),
                         {Qt::DecorationRole, Qt::AccessibleTextRole});
    }

private:
    int fColumns;
    std::function<int(int)> fEntryOfColumn;
    std::function<QIcon(int)> fPictureOf;
    std::function<QString(int)> fNameOf;
    TZoneMatrixGrid::TStateReader fState;
};

TZoneMatrixGrid::TZoneMatrixGrid(int pColumns, std::function<int(int)> pEntryOfColumn,
                                 std::function<QIcon(int)> pPictureOf, std::function<QString(int)> pNameOf,
                                 TStateReader pState, int pRowHeight, int pCellWidth, QWidget* pParent)
    : QTableView(pParent), fEntryOfColumn(pEntryOfColumn)
{
    // The model is parented to the grid, which owns it. The member initialiser has already copied
    // pEntryOfColumn before it is moved here; reversing that order would leave the grid's copy
    // empty.
    fModel = new TZoneMatrixModel(pColumns, std::move(pEntryOfColumn), std::move(pPictureOf), std::move(pNameOf),
                                  std::move(pState), this);
    setModel(fModel);
    setTabKeyNavigation(false); // Tab leaves the grid; the arrows move in it
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setIconSize(QSize(20, 20));
    setShowGrid(true);
    setWordWrap(false);
    setCornerButtonEnabled(false);

    QHeaderView* rows = verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(pRowHeight);
    // Wide enough for a caption as wide as "Panel 88" plus 10 pixels, and never under 50.
    rows->setMinimumWidth(std::max(50, rows->fontMetrics().horizontalAdvance(QStringLiteral("Panel 88")) + 10));
    rows->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QHeaderView* columns = horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::Fixed);
    columns->setMinimumSectionSize(10);
    columns->setDefaultSectionSize(pCellWidth);
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Spacer columns shrink to 15 pixels; grid column c is header section c - 1.
    for (int column = 1; column < pColumns; ++column)
        if (fEntryOfColumn(column) == 0)
            columns->resizeSection(column - 1, 15);
}

void TZoneMatrixGrid::ShowCell(int pZone, int pEntry)
{
    int column = 1;
    // Scans grid columns 1 to fColumns, and the last column whose entry matches wins. When none
    // matches, column stays 1.
    for (int c = 1; c <= fModel->columnCount(QModelIndex()); ++c)
        if (fEntryOfColumn(c) == pEntry)
            column = c;
    const QModelIndex cell = CellIndex(pZone, column);
    setCurrentIndex(cell);
    scrollTo(cell);
    setFocus(Qt::OtherFocusReason);
}

QModelIndex TZoneMatrixGrid::CellIndex(int pZone, int pColumn) const
{
    return fModel->index(pZone - 1, pColumn - 1);
}

QRect TZoneMatrixGrid::ColumnSpan(int pColumn, QWidget* pWidget) const
{
    const QHeaderView* columns = horizontalHeader();
    // The section's x in the viewport goes through global coordinates into pWidget. The height of
    // 1 matters only as a placeholder, since callers use the x and the width.
    const int x = columns->sectionViewportPosition(pColumn - 1);
    const QPoint left = pWidget->mapFromGlobal(viewport()->mapToGlobal(QPoint(x, 0)));
    return {left.x(), 0, columns->sectionSize(pColumn - 1), 1};
}

void TZoneMatrixGrid::Redraw()
{
    fModel->Redraw();
    viewport()->update();
}

QSize TZoneMatrixGrid::sizeHint() const
{
    // The width adds the vertical header, both frames, the scroll bar (always shown) and every
    // section. The height leaves room for 12 rows.
    int width = verticalHeader()->sizeHint().width() + 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    for (int column = 0; column < fModel->columnCount({}); ++column)
        width += horizontalHeader()->sectionSize(column);
    const int height = horizontalHeader()->sizeHint().height() + 12 * verticalHeader()->defaultSectionSize();
    return {width, height};
}

void TZoneMatrixGrid::mousePressEvent(QMouseEvent* pEvent)
{
    // The base class runs first so that the current cell and the selection are updated before the
    // page hears of the press.
    QTableView::mousePressEvent(pEvent);
    if (pEvent->button() != Qt::LeftButton)
        return;
    const QModelIndex index = indexAt(pEvent->position().toPoint());
    // Kept as a persistent index so the release can still read the start cell.
    fPressed = index;
    if (index.isValid() && fOnCellSelected)
        fOnCellSelected(index.row() + 1, GridColumn(index));
}

void TZoneMatrixGrid::mouseReleaseEvent(QMouseEvent* pEvent)
{
    QTableView::mouseReleaseEvent(pEvent);
    if (pEvent->button() != Qt::LeftButton || !fPressed.isValid())
        return;
    const QModelIndex start = fPressed;
    fPressed = QPersistentModelIndex();
    // The cell under the mouse, or the nearest one when the mouse left the grid.
    const QPoint at = pEvent->position().toPoint();
    int row = rowAt(at.y());
    int column = columnAt(at.x());
    // Off the grid, the release clamps to the nearest edge: below the grid gives the last row and
    // above it the first. Columns are clamped the same way.
    if (row < 0)
        row = at.y() < 0 ? 0 : fModel->rowCount({}) - 1;
    if (column < 0)
        column = at.x() < 0 ? 0 : fModel->columnCount({}) - 1;
    if (fOnRectangleReleased)
        fOnRectangleReleased(std::min(start.row(), row) + 1, std::max(start.row(), row) + 1,
                             std::min(start.column(), column) + 1, std::max(start.column(), column) + 1);
}

void TZoneMatrixGrid::keyPressEvent(QKeyEvent* pEvent)
{
    const QModelIndex index = currentIndex();
    if (!index.isValid()) {
        QTableView::keyPressEvent(pEvent);
        return;
    }
    // The selected rectangle, or the current cell alone.
    int top = index.row();
    int bottom = top;
    int left = index.column();
    int right = left;
    // Starts from the current cell and widens to every selected cell. Selection is contiguous, so
    // the result is the selected rectangle.
    for (const QModelIndex& selected : selectionModel()->selectedIndexes()) {
        top = std::min(top, selected.row());
        bottom = std::max(bottom, selected.row());
        left = std::min(left, selected.column());
        right = std::max(right, selected.column());
    }
    const int key = pEvent->key();
    // Raises the cell event and then the rectangle event, in the same order as a press followed by
    // a release.
    if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (fOnCellSelected)
            fOnCellSelected(index.row() + 1, GridColumn(index));
        if (fOnRectangleReleased)
            fOnRectangleReleased(top + 1, bottom + 1, left + 1, right + 1);
        return;
    }
    // key - Qt::Key_0 gives a state from 0 to 9. The key is consumed even when no callback is set;
    // Shift isn't excluded.
    if (key >= Qt::Key_0 && key <= Qt::Key_9 && !(pEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        if (fOnStateKey)
            fOnStateKey(key - Qt::Key_0, top + 1, bottom + 1, left + 1, right + 1);
        return;
    }
    // The arrows, Shift with them, and Tab reach the base class, which moves the current cell or
    // the focus.
    QTableView::keyPressEvent(pEvent);
}

QAction* AddToolAction(QToolBar* pBar, const QString& pText, const QString& pName, const QIcon& pIcon,
                       const QString& pKeyInGrid)
{
    QAction* action = pBar->addAction(pIcon, pText);
    action->setObjectName(pName);
    // The tool tip is set only when a grid key is given.
    if (!pKeyInGrid.isEmpty())
        action->setToolTip(pText.trimmed() + QStringLiteral(" (key ") + pKeyInGrid + QStringLiteral(" in the grid)"));
    QWidget* button = pBar->widgetForAction(action);
    button->setObjectName(pName);
    // TabFocus lets Tab reach the button but a click doesn't take the focus.
    button->setFocusPolicy(Qt::TabFocus);
    return action;
}

} // namespace krn
