/*
 * Shows one loop as a grid of address cells under a five-panel status bar and a device palette,
 * and changes the loop's devices from clicks, keys and a pop-up menu. TLoopGrid only paints and
 * forwards input: for geometry, drawing and every action it calls back into TfrmLoop. Two pieces
 * of state drive everything. FDevIndex is the device under the pointer, set by PointAt, and the
 * menu and edit actions act on it. fCurrentCell is the keyboard's cell. A placement runs
 * SelectCell, then Place, then PlaceDevice, and PlaceDevice relies on the FDevIndex, FCurrentIndex
 * and WasDetector that Place stores first. Any change ends in ChangedDevices, which redraws and
 * emits devicesChanged.
 */
#include "ui/loop/frmloop.h"

#include "framework/sigstrings.h"
#include "platform/qstringconv.h"
#include "site/devicecatalogue.h"
#include "site/protocolbuttonsfile.h"
#include "site/sitefile.h"
#include "site/zone.h"
#include "site/zonelist.h"
#include "site/zylloop.h"
#include "ui/dialogs/devicedialogs.h"
#include "ui/loop/deviceselectionframe.h"
#include "ui/pagecontext.h"
#include "ui/pictures.h"
#include "ui/uidialogs.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

namespace krn {

namespace {

// The colours of a cell: a fitted device on green, one whose type the panel reported differently on
// yellow, an empty address in the button face.
const QColor kFittedColour(76, 175, 80);
const QColor kTypeChangedColour(255, 235, 59);
const QColor kFrameColour(128, 128, 128);
// The picture's place in its cell, and the height of the number strip at the cell's bottom.
constexpr QPoint kPictureOffset(2, 2);
// DrawCell puts the number strip's top this many pixels above the cell's bottom, and keeps the
// strip two pixels shorter than this.
constexpr int kNumberStrip = 18;

// The designed widths of the status bar's panels.
constexpr std::array<int, TfrmLoop::kStatusPanels> kPanelWidths = {130, 255, 95, 165, 53};

// The name ends in a space so that ShowLoopType can append the loop count, as in "Loop
// Type=Hochiki 2 Loop".
const char* ProtocolText(TSystemType pProtocol)
{
    switch (pProtocol) {
    case TSystemType::stApolloLoop:
        return "Apollo ";
    case TSystemType::stHochikiLoop:
        return "Hochiki ";
    case TSystemType::stSysSensorLoop:
        return "System Sensor ";
    case TSystemType::stNittanLoop:
        return "Nittan ";
    case TSystemType::stVANTLoop:
        return "VANT ";
    }
    // Any protocol the switch does not list leaves only the count and " Loop" after "Loop Type=".
    return "";
}

// The drawn grid of the view: it paints and reports the pointer, clicks and keys to the view.
class TLoopGrid final : public QWidget {
public:
    // Mouse tracking delivers moves with no button held, so the status bar follows the hover. The
    // opaque-paint flag is possible because every painted cell fills its own rect.
    TLoopGrid(TfrmLoop& pFrame, QWidget* pParent) : QWidget(pParent), fFrame(pFrame)
    {
        setObjectName(QStringLiteral("dwgLoop"));
        setAccessibleName(QStringLiteral("Loop view"));
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent* pEvent) override
    {
        // The cells cover the whole grid: each paints its own background.
        QPainter painter(this);
        const QRect area = pEvent->rect();
        const TLoopCells cells = fFrame.Cells();
        // Only the rows that meet the exposed rect are visited, clamped to the grid's last row.
        const int firstRow = std::max(0, area.top() / kLoopCellHeight);
        const int lastRow = std::min(cells.RowCount() - 1, area.bottom() / kLoopCellHeight);
        for (int row = firstRow; row <= lastRow; ++row)
            for (int column = 0; column < cells.Columns(); ++column) {
                const int cell = cells.CellIndex(row, column);
                const QRect rect = fFrame.CellRect(cell);
                // Within a row, cells outside the exposed columns are skipped.
                if (rect.intersects(area))
                    fFrame.DrawCell(painter, cell, rect);
            }
        // The keyboard's cell: a solid frame in the highlight colour while the grid has the focus.
        const int current = fFrame.CurrentCell();
        // A current cell of 0 means there is none, so no frame is drawn.
        if (hasFocus() && current > 0) {
            QPen pen(palette().color(QPalette::Highlight), 4);
            pen.setJoinStyle(Qt::MiterJoin);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            // The inset keeps the 4-pixel pen inside the cell. SetCurrentCell repaints only the
            // old and new cell rects, so a frame that spilled onto a neighbour would be left
            // behind.
            painter.drawRect(fFrame.CellRect(current).adjusted(3, 3, -4, -4));
        }
    }
    void mouseMoveEvent(QMouseEvent* pEvent) override
    {
        // CellAt gives 0 off the cells, so the status bar keeps describing the last device pointed
        // at.
        if (const int cell = fFrame.CellAt(pEvent->position().toPoint()))
            fFrame.PointAt(cell);
        QWidget::mouseMoveEvent(pEvent);
    }
    void mousePressEvent(QMouseEvent* pEvent) override
    {
        const int cell = fFrame.CellAt(pEvent->position().toPoint());
        // Only the left button selects. A right click reaches contextMenuEvent instead.
        if (pEvent->button() == Qt::LeftButton && cell) {
            fFrame.SetCurrentCell(cell);
            fFrame.PointAt(cell);
            fFrame.SelectCell(cell);
        }
        QWidget::mousePressEvent(pEvent);
    }
    void mouseDoubleClickEvent(QMouseEvent* pEvent) override
    {
        const int cell = fFrame.CellAt(pEvent->position().toPoint());
        // Qt delivers the first press before the double-click, so that press has already selected
        // the cell. In device choice, nothing further happens.
        if (pEvent->button() == Qt::LeftButton && cell && !fFrame.Choosing()) {
            fFrame.PointAt(cell);
            fFrame.EditDevice();
        }
    }
    void contextMenuEvent(QContextMenuEvent* pEvent) override
    {
        if (fFrame.Choosing())
            return;
        const bool mouse = pEvent->reason() == QContextMenuEvent::Mouse;
        // A keyboard request has no pointer position, so it uses the current cell.
        const int cell = mouse ? fFrame.CellAt(pEvent->pos()) : fFrame.CurrentCell();
        if (!cell)
            return;
        if (!mouse) {
            // A keyboard request opens the menu at the current cell's centre through KeyShowPopup.
            fFrame.KeyShowPopup();
            return;
        }
        // Pointing first makes FDevIndex the clicked device, which the menu's actions then act on.
        fFrame.PointAt(cell);
        fFrame.ShowPopup(pEvent->globalPos());
    }
    void keyPressEvent(QKeyEvent* pEvent) override
    {
        const TLoopCells cells = fFrame.Cells();
        const int current = fFrame.CurrentCell();
        const int columns = cells.Columns();
        const bool control = pEvent->modifiers() & Qt::ControlModifier;
        // Moves that leave the range 1 to MaxCellIndex are dropped at the range check below. For
        // example, Left on cell 1 gives 0 and nothing moves.
        int cell = 0;
        switch (pEvent->key()) {
        case Qt::Key_Left:
            cell = current - 1;
            break;
        case Qt::Key_Right:
            cell = current + 1;
            break;
        case Qt::Key_Up:
            cell = current - columns;
            break;
        case Qt::Key_Down:
            cell = current + columns;
            break;
        case Qt::Key_PageUp:
            // Moves up a screen of rows, but never above the top row of the current column.
            cell = std::max(current - fFrame.VisibleRows() * columns, cells.CellIndex(0, cells.ColumnOf(current)));
            break;
        case Qt::Key_PageDown: {
            const int last = cells.MaxCellIndex();
            // For example, with 10 columns, 4 visible rows, current cell 95 and last cell 126, the
            // target is 135. That is past the end, so it steps back one row to 125, which is still
            // beyond 95. If no row fits, the result can stay past the end and is dropped.
            cell = current + fFrame.VisibleRows() * columns;
            while (cell > last && cell - columns > current)
                cell -= columns;
            break;
        }
        case Qt::Key_Home:
            // Ctrl+Home goes to cell 1, the first valid index.
            cell = control ? 1 : cells.CellIndex(cells.RowOf(current), 0);
            break;
        case Qt::Key_End:
            cell = control ? cells.MaxCellIndex()
                           : std::min(cells.CellIndex(cells.RowOf(current), columns - 1), cells.MaxCellIndex());
            break;
        case Qt::Key_Space:
            fFrame.KeySelectCell();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            fFrame.KeyEnterCell();
            return;
        case Qt::Key_Delete:
            fFrame.KeyRemoveDevice();
            return;
        case Qt::Key_Menu:
            fFrame.KeyShowPopup();
            return;
        case Qt::Key_F10:
            // Only Shift alone counts: Ctrl+Shift+F10 is passed on.
            if (pEvent->modifiers() == Qt::ShiftModifier) {
                fFrame.KeyShowPopup();
                return;
            }
            QWidget::keyPressEvent(pEvent);
            return;
        default:
            QWidget::keyPressEvent(pEvent);
            return;
        }
        // Moving only changes the current cell and the status bar. Placing needs Space or Enter.
        if (cell >= 1 && cell <= cells.MaxCellIndex()) {
            fFrame.SetCurrentCell(cell);
            fFrame.PointAt(cell);
        }
    }
    // The focus frame comes and goes (the view may be closing: the loop is not asked here).
    void focusInEvent(QFocusEvent* pEvent) override
    {
        // Coming to the grid (Tab, a page change), the keys act where the engineer is looking.
        if (pEvent->reason() != Qt::MouseFocusReason)
            fFrame.BringCurrentCellIntoView();
        update();
        QWidget::focusInEvent(pEvent);
    }
    void focusOutEvent(QFocusEvent* pEvent) override
    {
        update();
        QWidget::focusOutEvent(pEvent);
    }
    bool event(QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::ToolTip) {
            auto* help = static_cast<QHelpEvent*>(pEvent);
            // CellAt gives 0 off the cells, and TipAt then returns empty, which hides any tip.
            const QString tip = TipAt(fFrame.CellAt(help->pos()));
            if (tip.isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(help->globalPos(), tip, this, fFrame.CellRect(fFrame.CellAt(help->pos())));
            // The event counts as handled either way, so QWidget never shows a tooltip of its own.
            return true;
        }
        return QWidget::event(pEvent);
    }

private:
    // The hint of a fitted device: its number, type and name. Empty addresses have none.
    QString TipAt(int pCell) const
    {
        const TZYLLoop* loop = fFrame.ZYLLoop();
        const TLoopCells cells = fFrame.Cells();
        const int index = cells.DeviceAt(pCell);
        if (!loop || index == 0)
            return {};
        // DeviceAt gave a nonzero index, so the loop is asked for that device.
        const TDeviceType& device = *loop->GetDevice(index);
        if (IsNotFitted(device.DevType()))
            return {};
        return ToQString(cells.NumberText(index) + ": " + loop->FullDeviceName(device.DevType()) + "\n" +
                         device.Name());
    }

    // The grid sits in the frame's scroll area, so the frame it refers to outlives it.
    TfrmLoop& fFrame;
};

// The grid's scroll area. The grid keeps its current cell in view itself: Tab out of it leaves the
// view where it is (a scroll area would scroll to show the whole grid, which it cannot).
class TLoopScroll final : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

protected:
    // Calling QWidget's version skips QScrollArea's own override of the focus chain.
    bool focusNextPrevChild(bool pNext) override { return QWidget::focusNextPrevChild(pNext); }
};

} // namespace

// Builds the status bar, the palette, the scrolled grid and the menu, then sizes the grid. With no
// loop yet, the grid takes the Apollo layout that Cells falls back to.
TfrmLoop::TfrmLoop(TPageContext& pContext, QWidget* pParent) : QWidget(pParent), fContext(pContext)
{
    fStatusBar = new QFrame(this);
    fStatusBar->setObjectName(QStringLiteral("stbarLoopInfo"));
    auto* panels = new QHBoxLayout(fStatusBar);
    panels->setContentsMargins(0, 0, 0, 0);
    panels->setSpacing(2);
    for (int i = 0; i < kStatusPanels; ++i) {
        auto* panel = new QLabel(fStatusBar);
        panel->setObjectName(QStringLiteral("stbarLoopInfoPanel%1").arg(i));
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setFrameShadow(QFrame::Sunken);
        // The loop type is always readable; the device's panels give way on a narrow view.
        if (i < kStatusPanels - 1)
            panel->setMinimumWidth(40);
        // The designed widths are stretch factors, so the panels share the bar's width in those
        // proportions rather than in pixels.
        panels->addWidget(panel, kPanelWidths[static_cast<std::size_t>(i)]);
        fPanels[static_cast<std::size_t>(i)] = panel;
    }
    // This text stays until ShowLoopType fills in a loop.
    fPanels[4]->setText(QStringLiteral("Loop Type="));

    fToolFrame = new TDevice_Selection_Frame(fContext, this);
    // The grid has no parent until setWidget gives it to the scroll area below.
    fGrid = new TLoopGrid(*this, nullptr);
    fScroll = new TLoopScroll(this);
    fScroll->setObjectName(QStringLiteral("scrLoop"));
    fScroll->setFocusPolicy(Qt::NoFocus); // the grid takes the focus and keeps its current cell in view
    fScroll->setWidget(fGrid);
    // The grid keeps the fixed size FrameResize gives it, and the scroll bars cover any part that
    // does not fit.
    fScroll->setWidgetResizable(false);
    fScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    fScroll->setBackgroundRole(QPalette::Button);

    fPopup = new QMenu(this);
    fPopup->setObjectName(QStringLiteral("popupPoint"));
    QAction* edit = fPopup->addAction(QStringLiteral("Edit Device"));
    edit->setObjectName(QStringLiteral("EditDevice"));
    QAction* reset = fPopup->addAction(QStringLiteral("Reset Parameters"));
    reset->setObjectName(QStringLiteral("ResetParameters"));
    // Both actions use FDevIndex, which PointAt set before the menu opened.
    connect(edit, &QAction::triggered, this, &TfrmLoop::EditDevice);
    connect(reset, &QAction::triggered, this, &TfrmLoop::ResetParameters);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(fStatusBar);
    layout->addWidget(fToolFrame);
    // Stretch 1 gives the grid's scroll area all the height the status bar and palette leave.
    layout->addWidget(fScroll, 1);
    FrameResize();
}

// A null loop is allowed. The status bar and palette are only refreshed by RefreshLoop.
void TfrmLoop::SetZYLLoop(TZYLLoop* pLoop)
{
    FLoop = pLoop;
    FrameResize();
}

TLoopCells TfrmLoop::Cells() const
{
    // With no loop, the Apollo layout gives the grid a shape.
    return TLoopCells(FLoop ? FLoop->SystemType() : TSystemType::stApolloLoop);
}

int TfrmLoop::MaxCellIndex() const
{
    return Cells().MaxCellIndex();
}

void TfrmLoop::UpdateTools()
{
    // With no loop, the palette keeps its previous protocol.
    if (FLoop)
        fToolFrame->SetProtocol(FLoop->SystemType());
}

void TfrmLoop::FrameResize()
{
    const TLoopCells cells = Cells();
    // The grid is exactly the cells' size, and each paint fills it edge to edge.
    fGrid->setFixedSize(cells.Columns() * kLoopCellWidth, cells.RowCount() * kLoopCellHeight);
    // The minimum width fits a whole row plus a vertical scroll bar, so a wide enough view scrolls
    // only vertically.
    fScroll->setMinimumWidth(cells.Columns() * kLoopCellWidth + fScroll->verticalScrollBar()->sizeHint().width() +
                             2 * fScroll->frameWidth());
    // A protocol with fewer cells could leave the current cell past the end, so it falls back to
    // cell 1.
    if (fCurrentCell > cells.MaxCellIndex())
        fCurrentCell = 1;
    fGrid->update();
}

void TfrmLoop::RefreshLoop()
{
    // The base-sounder flags are refreshed before drawing, because DrawCell picks its image list
    // from HasBaseSounder.
    if (FLoop)
        FLoop->RefreshBaseSounderFlags();
    UpdateTools();
    FrameResize();
    ShowLoopType();
    // PointAt sets FDevIndex to one past the last cell for a gap cell, and this check skips that
    // value.
    if (FDevIndex >= 1 && FDevIndex <= Cells().MaxCellIndex())
        ShowDeviceInfo(FDevIndex);
}

void TfrmLoop::ShowLoopType()
{
    if (!FLoop)
        return;
    const TSiteFile* site = FLoop->Site();
    // Without a site file, the count reads 1.
    fPanels[4]->setText(QStringLiteral("Loop Type=") + QString::fromLatin1(ProtocolText(FLoop->SystemType())) +
                        QString::number(site ? site->NoOfLoops() : 1) + QStringLiteral(" Loop"));
}

void TfrmLoop::SetLoopTypePanelWidth(int pWidth)
{
    auto* panels = static_cast<QHBoxLayout*>(fStatusBar->layout());
    // A stretch factor, weighed against the other panels' designed widths.
    panels->setStretch(kStatusPanels - 1, pWidth);
}

QString TfrmLoop::StatusPanel(int pPanel) const
{
    // An index outside 0 to 4 gives an empty string.
    return pPanel >= 0 && pPanel < kStatusPanels ? fPanels[static_cast<std::size_t>(pPanel)]->text() : QString();
}

void TfrmLoop::SetChoosing(bool pChoosing)
{
    fChoosing = pChoosing;
    fToolFrame->setVisible(!pChoosing);
}

QRect TfrmLoop::CellRect(int pCell) const
{
    // Cell 0 or less gives an empty rect, which SetCurrentCell's repaint of an unset old cell
    // ignores.
    if (pCell <= 0)
        return {};
    const TLoopCells cells = Cells();
    return {cells.ColumnOf(pCell) * kLoopCellWidth, cells.RowOf(pCell) * kLoopCellHeight, kLoopCellWidth,
            kLoopCellHeight};
}

int TfrmLoop::CellAt(const QPoint& pPoint) const
{
    const TLoopCells cells = Cells();
    // Negative coordinates are rejected first. Integer division truncates toward zero, so x = -5
    // would otherwise land in column 0.
    if (pPoint.x() < 0 || pPoint.y() < 0)
        return 0;
    const int column = pPoint.x() / kLoopCellWidth;
    const int row = pPoint.y() / kLoopCellHeight;
    // Points right of or below the grid give 0.
    if (column >= cells.Columns() || row >= cells.RowCount())
        return 0;
    return cells.CellIndex(row, column);
}

void TfrmLoop::SetCurrentCell(int pCell)
{
    // An out-of-range cell leaves the current cell as it is.
    if (pCell < 1 || pCell > Cells().MaxCellIndex())
        return;
    // Only the old and new cells are repainted, to move the focus frame.
    if (pCell != fCurrentCell) {
        const QRect old = CellRect(fCurrentCell);
        fCurrentCell = pCell;
        fGrid->update(old);
        fGrid->update(CellRect(pCell));
    }
    const QRect rect = CellRect(pCell);
    // Margins of half the cell plus one around its centre bring the whole cell into view, not just
    // its centre.
    fScroll->ensureVisible(rect.center().x(), rect.center().y(), rect.width() / 2 + 1, rect.height() / 2 + 1);
    // The description is refreshed even when the cell is unchanged, since its device may have
    // changed.
    DescribeCurrentCell();
}

QRect TfrmLoop::VisibleArea() const
{
    const QSize viewport = fScroll->viewport()->size();
    // The grid is not resized to the viewport, so the scroll bar values are the grid's offsets
    // under the viewport's top left.
    return {fScroll->horizontalScrollBar()->value(), fScroll->verticalScrollBar()->value(), viewport.width(),
            viewport.height()};
}

int TfrmLoop::VisibleRows() const
{
    // At least one row, so Page Up and Page Down always move.
    return std::max(1, VisibleArea().height() / kLoopCellHeight);
}

void TfrmLoop::BringCurrentCellIntoView()
{
    const QRect visible = VisibleArea();
    // A cell that is only partly on screen counts as off it.
    if (visible.contains(CellRect(fCurrentCell)))
        return;
    // The first whole cell on the screen (the top left one).
    const TLoopCells cells = Cells();
    // Rounds up to the first row wholly on screen. An offset exactly at a row's top gives that
    // row, and one pixel lower gives the next. The result is clamped to the last row.
    const int row = std::min((visible.top() + kLoopCellHeight - 1) / kLoopCellHeight, cells.RowCount() - 1);
    const int column = std::min((visible.left() + kLoopCellWidth - 1) / kLoopCellWidth, cells.Columns() - 1);
    // The clamp to MaxCellIndex covers a short last row, and the max with 0 covers an offset past
    // the grid.
    const int cell = std::min(cells.CellIndex(std::max(row, 0), std::max(column, 0)), cells.MaxCellIndex());
    SetCurrentCell(cell);
    // Pointing as well keeps the status bar on the new current cell.
    PointAt(cell);
}

void TfrmLoop::DescribeCurrentCell()
{
    // What a screen reader says of the grid: the current cell's address and device.
    fGrid->setAccessibleDescription(CellDescription(fCurrentCell));
}

QString TfrmLoop::CellDescription(int pCell) const
{
    const TLoopCells cells = Cells();
    const int index = cells.DeviceAt(pCell);
    // Gap cells and a view with no loop have no address to describe.
    if (!FLoop || index == 0)
        return QStringLiteral("No address");
    const TDeviceType& device = *FLoop->GetDevice(index);
    const QString number = QStringLiteral("Address ") + ToQString(cells.NumberText(index));
    if (IsNotFitted(device.DevType()))
        return number + QStringLiteral(": empty");
    return number + QStringLiteral(": ") + ToQString(FLoop->FullDeviceName(device.DevType())) + QStringLiteral(", ") +
           ToQString(device.Name());
}

void TfrmLoop::DrawCell(QPainter& pPainter, int pCell, const QRect& pRect) const
{
    const QColor face = palette().color(QPalette::Button);
    const TLoopCells cells = Cells();
    const int index = cells.DeviceAt(pCell);
    // Gap cells and a view with no loop get only the face: no frame and no number.
    if (!FLoop || index == 0) {
        pPainter.fillRect(pRect, face);
        return;
    }
    const TSystemType protocol = cells.Protocol();
    const TDeviceType& device = *FLoop->GetDevice(index);
    const int type = device.DevType();
    if (IsNotFitted(type)) {
        pPainter.fillRect(pRect, face);
    } else {
        pPainter.fillRect(pRect, device.TypeChanged() ? kTypeChangedColour : kFittedColour);
        const int picture = PictureOf(protocol, type);
        // Using the device's pixel ratio makes high-DPI screens get a pixmap at their resolution.
        // A painter without a device falls back to 1.
        const qreal scale = pPainter.device() ? pPainter.device()->devicePixelRatioF() : 1.0;
        pPainter.drawPixmap(pRect.topLeft() + kPictureOffset,
                            DeviceImage(DeviceImageListFor(protocol, device.HasBaseSounder()), picture, scale));
    }
    pPainter.setPen(kFrameColour);
    pPainter.setBrush(Qt::NoBrush);
    // The 1-pixel frame is drawn one pixel inside the right and bottom edges, because drawRect
    // spans width plus one.
    pPainter.drawRect(pRect.adjusted(0, 0, -1, -1));

    // The number, black on the button face, in the strip under the picture: centred, or on Nittan and
    // System Sensor loops (whose numbers carry "S" and "M") from the cell's left, a little higher.
    const QString number = ToQString(cells.NumberText(index));
    const QFontMetrics metrics(pPainter.font());
    constexpr int kPadding = 3; // the face shown either side of the text
    const int width = metrics.horizontalAdvance(number) + 2 * kPadding;
    const bool atLeft = cells.NumberAtLeft();
    // Left-aligned numbers start at the indent minus the padding, so the text itself begins at
    // kLoopNumberIndent.
    const int left = atLeft ? pRect.left() + kLoopNumberIndent - kPadding : pRect.left() + (pRect.width() - width) / 2;
    const int top = pRect.bottom() - kNumberStrip - (atLeft ? 3 : 0);
    // The strip is at most 16 pixels high, and shorter when the font's height plus 2 is less.
    const QRect strip(left, top, width, std::min(kNumberStrip - 2, metrics.height() + 2));
    pPainter.fillRect(strip, face);
    pPainter.setPen(Qt::black);
    pPainter.drawText(strip, Qt::AlignCenter, number);
}

int TfrmLoop::PictureOf(TSystemType pProtocol, int pType) const
{
    // The cache is keyed by protocol. The starting -1 matches no protocol, so the first call fills
    // it.
    if (fPicturesProtocol != static_cast<int>(pProtocol)) {
        const TProtocolButtons* set = fContext.ProtocolButtons().ProtocolButtonsList()->GetProtocolButtons(pProtocol);
        for (std::size_t t = 0; t < fPictures.size(); ++t)
            fPictures[t] = set ? set->GetDeviceImage(static_cast<int>(t)) : -1;
        fPicturesProtocol = static_cast<int>(pProtocol);
    }
    // Types outside the table's 256 entries have no picture.
    return pType >= 0 && pType < static_cast<int>(fPictures.size()) ? fPictures[static_cast<std::size_t>(pType)] : -1;
}

void TfrmLoop::Redraw()
{
    fGrid->update();
}

void TfrmLoop::ChangedDevices()
{
    // Redraw first, then the current cell's description, then the signal, so listeners see the
    // grid already updated.
    Redraw();
    DescribeCurrentCell();
    emit devicesChanged();
}

// ---- the status bar -----------------------------------------------------------------------------

void TfrmLoop::PointAt(int pCell)
{
    if (pCell <= 0)
        return;
    const TLoopCells cells = Cells();
    const int index = cells.DeviceAt(pCell);
    // A gap cell sets FDevIndex one past the last cell, so the range checks in RefreshLoop skip
    // it.
    FDevIndex = index != 0 ? index : cells.MaxCellIndex() + 1;
    if (FLoop && index != 0)
        ShowDeviceInfo(index);
    else
        ClearDeviceInfo();
}

void TfrmLoop::ClearDeviceInfo()
{
    // The labels with no values, for a gap cell or a view with no loop.
    fPanels[0]->setText(QStringLiteral("Device Type="));
    fPanels[1]->setText(QStringLiteral("Name="));
    fPanels[2]->setText(QStringLiteral("Zone No="));
    fPanels[3]->setText(QStringLiteral("Zone Name="));
}

void TfrmLoop::ShowDeviceInfo(int pIndex)
{
    if (!FLoop)
        return;
    const TZYLLoop& loop = *FLoop;
    const TDeviceType& device = *loop.GetDevice(pIndex);
    const int zone = device.Zone();
    fPanels[0]->setText(ToQString(loop.ShortDeviceName(device.DevType())));
    fPanels[1]->setText(ToQString(device.Name()));
    // The loop type panel is refreshed with each device, in case the loop or site changed.
    ShowLoopType();
    const TSiteFile* site = loop.Site();
    // Groups show their group number, and group 0 carries the special name. Devices with
    // sub-addresses leave both zone panels blank. Every other device shows its zone.
    if (loop.IsGroup(pIndex)) {
        fPanels[2]->setText(QStringLiteral("Group No=") + QString::number(zone));
        fPanels[3]->setText(zone == 0 ? QString::fromLatin1(kSpecialCEName) : QString());
    } else if (loop.Has_SubAddresses(pIndex)) {
        fPanels[2]->clear();
        fPanels[3]->clear();
    } else {
        fPanels[2]->setText(QStringLiteral("Zone No=") + QString::number(zone));
        const QString name =
            site && zone >= 0 && zone <= kLastZone ? ToQString(site->ZoneList()->GetZone(zone)->Name()) : QString();
        fPanels[3]->setText(QStringLiteral("Zone Name=") + name);
    }
}

// ---- placing devices -----------------------------------------------------------------------------

void TfrmLoop::SelectCell(int pCell)
{
    if (!FLoop)
        return;
    const TLoopCells cells = Cells();
    if (pCell <= 0 || pCell > cells.MaxCellIndex())
        return;
    const int index = cells.DeviceAt(pCell);
    if (index == 0)
        return; // a System Sensor gap cell
    if (fChoosing) {
        // In device choice, only a fitted device is chosen, and the loop is left unchanged.
        if (!IsNotFitted(FLoop->GetDevice(index)->DevType()))
            emit deviceChosen(index);
        return;
    }
    // Nothing is placed before a type was chosen on the palette.
    if (fToolFrame->HasSelection())
        Place(index, fToolFrame->Device_Type());
}

void TfrmLoop::Place(int pIndex, int pType)
{
    // Callers check FLoop before calling, so it is not null here.
    TZYLLoop& loop = *FLoop;
    TDeviceType& device = *loop.GetDevice(pIndex);
    // PlaceDevice reads these fields, so they are set before any check. WasDetector is captured
    // before the type changes.
    FDevIndex = pIndex;
    FCurrentIndex = pType;
    WasDetector = loop.IsDetector(pIndex);
    IUiDialogs& dialogs = fContext.Dialogs();

    if (loop.SystemType() == TSystemType::stSysSensorLoop && !IsNotFitted(FCurrentIndex)) {
        // For example, type 6 at address 37 is refused here, and type 3 at address 120 is refused
        // below. Removals pass both checks.
        if (pIndex < 100 && FCurrentIndex > 4) {
            dialogs.ShowMessage(TMessageKind::mkError,
                                "System Sensor Modules cannot be placed in the positions reserved for Sensors. Please "
                                "place the Module in the section reserved for Modules.");
            return;
        }
        if (pIndex >= 100 && FCurrentIndex >= 1 && FCurrentIndex <= 4) {
            dialogs.ShowMessage(
                TMessageKind::mkError,
                "System Sensor's Sensors cannot be placed in the positions reserved for Modules. Please "
                "place the Sensor in the section reserved for Sensors.");
            return;
        }
    }

    // The step begins only after the System Sensor refusals have returned.
    const TUndoStep step(fContext); // a placement, with whatever its questions lead to, is one step
    bool placed = false;
    // An empty address or the same type is placed without a question. Placing the same type again
    // still resets the device through SetDefaults.
    if (IsNotFitted(device.DevType()) || device.DevType() == FCurrentIndex) {
        PlaceDevice();
        placed = true;
    } else {
        const std::string question =
            IsNotFitted(FCurrentIndex) ? " Are you sure that you want to remove the current device ?"
                                       : " Are you sure that you want to change the current device to this new type ?";
        if (dialogs.AskYesNo(TMessageKind::mkWarning, question)) {
            PlaceDevice();
            placed = true;
        }
    }
    // Apollo addresses 112 and up also carry the sounder group commands.
    if (placed && IsGroupCommandSlot(loop.SystemType(), pIndex) && !IsNotFitted(FCurrentIndex) &&
        loop.Classify_Device(pIndex) != kClassSounder &&
        !dialogs.AskYesNo(TMessageKind::mkConfirmation,
                          "Group commands will be disabled to this Sounder Group, Continue?")) {
        FCurrentIndex = kNotFittedType;
        PlaceDevice();
    }
    // A declined question changes nothing, so nothing is redrawn or signalled.
    if (placed)
        ChangedDevices();
}

// ---- the keys of the grid --------------------------------------------------------------------------

int TfrmLoop::KeyCell()
{
    // The keys act on the current cell, brought into view first.
    SetCurrentCell(fCurrentCell);
    // Pointing makes FDevIndex follow the current cell, which EditDevice and the menu act on.
    PointAt(fCurrentCell);
    return fCurrentCell;
}

void TfrmLoop::KeySelectCell()
{
    SelectCell(KeyCell());
}

void TfrmLoop::KeyEnterCell()
{
    const int cell = KeyCell();
    const int index = Cells().DeviceAt(cell);
    // Without a fitted device, or in device choice, Enter does what a click does.
    if (!fChoosing && FLoop && index != 0 && !IsNotFitted(FLoop->GetDevice(index)->DevType()))
        EditDevice();
    else
        SelectCell(cell);
}

void TfrmLoop::KeyRemoveDevice()
{
    const int index = Cells().DeviceAt(KeyCell());
    // Placing the not-fitted type goes through Place, which asks before removing because the types
    // differ.
    if (!fChoosing && FLoop && index != 0 && !IsNotFitted(FLoop->GetDevice(index)->DevType()))
        Place(index, kNotFittedType);
}

void TfrmLoop::KeyShowPopup()
{
    const int cell = KeyCell();
    // The menu opens at the current cell's centre, mapped from grid coordinates to the screen.
    if (!fChoosing)
        ShowPopup(fGrid->mapToGlobal(CellRect(cell).center()));
}

void TfrmLoop::PlaceDevice()
{
    TZYLLoop& loop = *FLoop;
    TDeviceType& device = *loop.GetDevice(FDevIndex);
    // The remote LED flag is read before the type and defaults change, so the old detector's value
    // is the one kept.
    const bool remoteLED = WasDetector && device.GetSharedData(8) > 0;
    device.SetDevType(FCurrentIndex);
    loop.SetDefaults(FDevIndex);
    const bool detector = loop.IsDetector(FDevIndex);
    // On Apollo the base sounder goes with the detector it belongs to.
    if (loop.SystemType() == TSystemType::stApolloLoop && (!detector || detector != WasDetector))
        loop.SetBaseSounder(FDevIndex, 0);
    // The remote LED setting survives a change between detector types.
    if (WasDetector && detector)
        device.SetSharedData(8, remoteLED ? 1 : 0);
    device.SetHasBaseSounder(loop.BaseSounderFitted(FDevIndex));
    // Clearing the flag turns a cell drawn yellow back to green.
    device.SetTypeChanged(false);
    fContext.RebuildDeviceNames();
    ShowDeviceInfo(FDevIndex);
}

// ---- editing devices -----------------------------------------------------------------------------

void TfrmLoop::EditDevice()
{
    // The same range guard as ResetParameters and EditPointDevice. It rejects the past-the-end
    // value PointAt sets for gap cells.
    if (!FLoop || FDevIndex < 1 || FDevIndex > kLoopSlotCount)
        return;
    const int type = FLoop->GetDevice(FDevIndex)->DevType();
    // Types the loop names as unsupported open no dialog.
    if (FLoop->ShortDeviceName(type) != kUnsupportedTypeName && type < 253)
        EditPointDevice();
}

void TfrmLoop::ResetParameters()
{
    if (!FLoop || FDevIndex < 1 || FDevIndex > kLoopSlotCount)
        return;
    // Clearing the name and zone is a single undo step.
    const TUndoStep step(fContext);
    TDeviceType& device = *FLoop->GetDevice(FDevIndex);
    device.SetName(std::string());
    device.SetZone(0);
    fContext.RebuildDeviceNames();
    ShowDeviceInfo(FDevIndex);
    ChangedDevices();
}

void TfrmLoop::EditPointDevice()
{
    if (!FLoop || FDevIndex < 1 || FDevIndex > kLoopSlotCount)
        return;
    // The dialog returns the address it ended on after "<- Prev" and "Next ->", and DevIndex
    // follows it. The callback repaints the grid while the dialog is open.
    FDevIndex = fContext.DeviceDialogs().EditPointDevice(*FLoop, FDevIndex, [this] { Redraw(); });
    ShowDeviceInfo(FDevIndex);
    ChangedDevices();
}

void TfrmLoop::ShowPopup(const QPoint& pGlobal)
{
    // The Menu key may arrive both as a key and as a request for the menu: it opens once.
    if (!fPopup->isVisible())
        fPopup->popup(pGlobal);
}

} // namespace krn
