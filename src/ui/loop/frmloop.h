#pragma once

#include "ui/loop/loopcells.h"

#include <QWidget>

#include <array>

class QAction;
class QLabel;
class QMenu;
class QScrollArea;

namespace krn {

class TDevice_Selection_Frame;
class TPageContext;
class TZYLLoop;

// The drawn view of a loop, on the "Loop 1" and "Loop 2" pages and in the device choice dialog. It
// shows every address of its loop as a picture cell (TLoopCells says which), places the type selected
// on its device palette into the cell that is clicked, asking before it changes or removes a device,
// and opens the device dialogs for the device under the pointer. Every action acts on the device
// under the pointer (DevIndex). Above the grid, a status bar describes that device.
//
// Without its palette (SetChoosing), the view serves the device choice dialog: a click on a fitted
// device chooses it (deviceChosen) and changes nothing.
class TfrmLoop : public QWidget {
    Q_OBJECT

public:
    static constexpr int kStatusPanels = 5;

    explicit TfrmLoop(TPageContext& pContext, QWidget* pParent = nullptr);

    TZYLLoop* ZYLLoop() const { return FLoop; }
    void SetZYLLoop(TZYLLoop* pLoop);
    int DevIndex() const { return FDevIndex; }
    void SetDevIndex(int pIndex) { FDevIndex = pIndex; }

    TDevice_Selection_Frame* Device_Selection_Frame1() const { return fToolFrame; }
    // The drawn grid (dwgLoop).
    QWidget* dwgLoop() const { return fGrid; }
    TLoopCells Cells() const;
    int MaxCellIndex() const;

    // Gives the loop's protocol to the palette.
    void UpdateTools();
    // Sizes the grid for the loop's cells and redraws it.
    void FrameResize();
    // The loop page's refresh: tools, layout, drawing.
    void RefreshLoop();

    // The pointer over a cell (0 for none): DevIndex follows and the status bar describes it.
    void PointAt(int pCell);
    // A click on a cell: places the selected type there (dwgLoopSelectCell).
    void SelectCell(int pCell);
    // Double-click and "Edit Device": the device dialogs for the device at DevIndex.
    void EditDevice();
    // "Reset Parameters": the device at DevIndex loses its name and takes zone 0.
    void ResetParameters();
    // Opens the dialog of the device at DevIndex and walks the loop with "<- Prev" and "Next ->".
    void EditPointDevice();

    // The texts of the status bar's panels (0 to 4).
    QString StatusPanel(int pPanel) const;
    // The width the status bar gives its last panel.
    void SetLoopTypePanelWidth(int pWidth);

    // Device choice: the palette is hidden and a click on a fitted device chooses it.
    void SetChoosing(bool pChoosing);
    bool Choosing() const { return fChoosing; }

    // Where a cell lies in the grid.
    QRect CellRect(int pCell) const;
    // The cell at a point of the grid; 0 outside the cells.
    int CellAt(const QPoint& pPoint) const;
    // Draws cell pCell into pRect (the grid's painting; also used to draw the whole loop at once).
    void DrawCell(QPainter& pPainter, int pCell, const QRect& pRect) const;
    // The keyboard's cell, framed while the grid has the focus and always kept in view; a screen reader
    // hears it as the grid's description.
    int CurrentCell() const { return fCurrentCell; }
    void SetCurrentCell(int pCell);
    // When the current cell is off the screen, the first whole cell on the screen becomes current.
    void BringCurrentCellIntoView();
    // The part of the grid on the screen, and how many whole rows it shows.
    QRect VisibleArea() const;
    int VisibleRows() const;
    // The address and device of a cell, in words.
    QString CellDescription(int pCell) const;

    // The keys of the grid, on the current cell. Space: what a click does (places the palette's type);
    // Enter: a fitted device's dialogs, on an empty address what a click does; Delete: removes the
    // device after the question a removal asks; Shift+F10 and the Menu key: the cell's menu.
    void KeySelectCell();
    void KeyEnterCell();
    void KeyRemoveDevice();
    void KeyShowPopup();
    // The grid's pop-up menu (popupPoint) at a point of the grid.
    void ShowPopup(const QPoint& pGlobal);
    QMenu* popupPoint() const { return fPopup; }

signals:
    void deviceChosen(int pIndex);
    // A device was placed, changed, removed or edited.
    void devicesChanged();

private:
    // Places type pType at device pIndex, asking before a change or a removal (dwgLoopSelectCell).
    void Place(int pIndex, int pType);
    void PlaceDevice();
    // The current cell, brought into view, with the status bar describing it.
    int KeyCell();
    void DescribeCurrentCell();
    void ShowDeviceInfo(int pIndex);
    void ShowLoopType();
    void ClearDeviceInfo();
    void Redraw();
    void ChangedDevices();
    // The catalogue's picture of a type of the loop's protocol (-1 for none), looked up once per protocol.
    int PictureOf(TSystemType pProtocol, int pType) const;

    TPageContext& fContext;
    TZYLLoop* FLoop = nullptr;
    int FDevIndex = 0;
    int FCurrentIndex = 0;
    bool WasDetector = false;
    bool fChoosing = false;
    int fCurrentCell = 1;
    TDevice_Selection_Frame* fToolFrame;
    QWidget* fStatusBar;
    std::array<QLabel*, kStatusPanels> fPanels{};
    QScrollArea* fScroll;
    QWidget* fGrid;
    QMenu* fPopup;
    mutable std::array<int, 256> fPictures{};
    mutable int fPicturesProtocol = -1;
};

} // namespace krn
