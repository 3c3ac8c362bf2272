#pragma once

#include "site/systemtype.h"

#include <string>

namespace krn {

// The designed loop view: 9 columns of 85 by 100 pixel cells.
inline constexpr int kLoopViewColumns = 9;
inline constexpr int kLoopCellWidth = 85;
inline constexpr int kLoopCellHeight = 100;
// The indent of a number written at the cell's left.
inline constexpr int kLoopNumberIndent = 20;

// How the cells of a loop view stand for the devices of a loop. Cells are numbered from 1, row by row:
// the cell in row r and column c (both from 0) is cell r * columns + c + 1, and on every protocol but
// System Sensor cell k shows device k. A System Sensor loop shows its sensors S1 to S99 (devices 1 to
// 99) in cells 1 to 99, then a gap of blank cells, so that the modules M1 to M99 (devices 100 to 198)
// begin at the start of a row after at least one empty row.
class TLoopCells {
public:
    explicit TLoopCells(TSystemType pProtocol, int pColumns = kLoopViewColumns);

    TSystemType Protocol() const { return fProtocol; }
    int Columns() const { return fColumns; }

    // The blank cells between the System Sensor sensors and modules: 2 * columns - (99 mod columns)
    // (18 with 9 columns); 0 on the other protocols.
    int GapCells() const;
    // The highest cell a view shows: Apollo and Nittan 126, Hochiki 254, VANT 255, System Sensor
    // 198 + the gap.
    int MaxCellIndex() const;
    // The rows of the grid: enough for MaxCellIndex cells, and on System Sensor for the gap once more.
    int RowCount() const;

    int CellIndex(int pRow, int pColumn) const { return pRow * fColumns + pColumn + 1; }
    int RowOf(int pCell) const { return (pCell - 1) / fColumns; }
    int ColumnOf(int pCell) const { return (pCell - 1) % fColumns; }

    // Whether a cell is one of the System Sensor gap cells.
    bool IsGap(int pCell) const;
    // The device a cell shows; 0 for a gap cell or a cell outside 1 to MaxCellIndex.
    int DeviceAt(int pCell) const;
    // The cell that shows a device; 0 when no cell does.
    int CellOf(int pDevice) const;

    // The number written under a device: its index, and on System Sensor "S" and the sensor number or
    // "M" and the module number.
    std::string NumberText(int pDevice) const;
    // Where the number stands: on Nittan and System Sensor loops 20 pixels in from the cell's left
    // edge, on the others centred under the picture.
    bool NumberAtLeft() const;

private:
    TSystemType fProtocol;
    int fColumns;
};

} // namespace krn
