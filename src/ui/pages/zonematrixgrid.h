#pragma once

#include <QTableView>

class QAction;
class QToolBar;

#include <functional>
#include <vector>

namespace krn {

// The columns of the group and set grids, numbered as the grids are drawn: column 0 holds the row
// captions, the others a sounder group or output set each, or a narrow spacer.
//   Group grid (20 columns): 1-5 groups 1-5, 7-11 groups 6-10, 13-17 groups 11-15, 19 group 16;
//                            6, 12 and 18 spacers.
//   Set grid (23 columns):   1-5 sets 1-5, 7-11 sets 6-10, 13-17 sets 11-15, 19 set 16, 21 and 22 the
//                            panel relays (sets 17 and 18); 6, 12, 18 and 20 spacers.
// The group or set of a column, 0 for column 0 and the spacers.
inline constexpr int kGroupGridColumns = 20;
inline constexpr int kSetGridColumns = 23;
int GroupOfGridColumn(int pColumn);
int SetOfGridColumn(int pColumn);

class TZoneMatrixModel;

// A tool of the bar above a grid: an action whose button carries the same object name, so that tests
// and assistive technology find it, and takes the focus (Tab reaches it, Space presses it). The tool
// tip names the key that does the same in the grid, if any.
QAction* AddToolAction(QToolBar* pBar, const QString& pText, const QString& pName, const QIcon& pIcon = {},
                       const QString& pKeyInGrid = {});

// A grid of zones 1 to 40 (rows 1 to 40) against sounder groups or output sets: each cell shows the
// picture of the zone's state for its column. A press on a cell raises OnCellSelected; releasing the
// left button raises OnRectangleReleased with the rectangle from the pressed cell to the cell under
// the mouse (rows 1 to 40, grid columns as above). From the keyboard: the arrows move the current
// cell (Shift with them selects a rectangle), Space or Enter selects the current cell as a click does
// and then releases the selection as a drag does, a digit raises OnStateKey with the selection (the
// page writes that state there), and Tab leaves the grid.
// The grid reads the states through the function it is given and is redrawn by Redraw(); a cell is
// named by the words of its state, so that a screen reader says what the picture shows.
class TZoneMatrixGrid : public QTableView {
    Q_OBJECT

public:
    // The state of a zone (1 to 40) in a group or set, or -1 for none.
    using TStateReader = std::function<int(int Zone, int Entry)>;
    using TCellEvent = std::function<void(int Zone, int Column)>;
    using TRectangleEvent = std::function<void(int TopZone, int BottomZone, int LeftColumn, int RightColumn)>;
    using TStateKeyEvent = std::function<void(int State, int TopZone, int BottomZone, int LeftColumn, int RightColumn)>;

    // pEntryOfColumn maps a grid column to its group or set (0: none); pPictureOf and pNameOf give the
    // picture and the words of a state; pRowHeight and the two column widths are the designed sizes.
    TZoneMatrixGrid(int pColumns, std::function<int(int)> pEntryOfColumn, std::function<QIcon(int)> pPictureOf,
                    std::function<QString(int)> pNameOf, TStateReader pState, int pRowHeight, int pCellWidth,
                    QWidget* pParent = nullptr);

    void SetOnCellSelected(TCellEvent pEvent) { fOnCellSelected = std::move(pEvent); }
    void SetOnRectangleReleased(TRectangleEvent pEvent) { fOnRectangleReleased = std::move(pEvent); }
    void SetOnStateKey(TStateKeyEvent pEvent) { fOnStateKey = std::move(pEvent); }
    // Draws every cell again from the states.
    void Redraw();
    // Makes the cell of zone pZone (1 to 40) and group or set pEntry the current one, in sight, with the
    // focus.
    void ShowCell(int pZone, int pEntry);

    // The grid column of a model column, and the model index of a grid cell (row 1 to 40).
    static int GridColumn(const QModelIndex& pIndex) { return pIndex.column() + 1; }
    QModelIndex CellIndex(int pZone, int pColumn) const;
    // The rectangle on the screen of a grid cell, in viewport coordinates.
    QRect CellRect(int pZone, int pColumn) const { return visualRect(CellIndex(pZone, pColumn)); }
    // The left edge and width of a grid column, in the coordinates of pWidget.
    QRect ColumnSpan(int pColumn, QWidget* pWidget) const;

    QSize sizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    TZoneMatrixModel* fModel;
    std::function<int(int)> fEntryOfColumn;
    QPersistentModelIndex fPressed;
    TCellEvent fOnCellSelected;
    TRectangleEvent fOnRectangleReleased;
    TStateKeyEvent fOnStateKey;
};

} // namespace krn
