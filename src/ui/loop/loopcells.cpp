/*
 * Maps the cells of a loop view to loop devices. Every protocol maps cell k to device k, up to a
 * fixed highest cell. The exception is System Sensor, which puts a gap of blank cells between its
 * 99 sensors and 99 modules.
 */
#include "ui/loop/loopcells.h"

#include "framework/sigstrings.h"

#include <algorithm>

namespace krn {

namespace {

// System Sensor: sensors S1 to S99, modules M1 to M99.
constexpr int kSensorCount = 99;
constexpr int kModuleCount = 99;

} // namespace

// Columns below 1 become 1, so every division and modulo by fColumns in this class has a nonzero
// divisor.
TLoopCells::TLoopCells(TSystemType pProtocol, int pColumns) : fProtocol(pProtocol), fColumns(std::max(1, pColumns)) {}

int TLoopCells::GapCells() const
{
    if (fProtocol != TSystemType::stSysSensorLoop)
        return 0;
    // Worked example with 9 columns: 99 % 9 is 0, so the gap is 18 and M1 lands in cell 118. With
    // 10 columns, 99 % 10 is 9, so the gap is 11 and M1 lands in cell 111, at the start of row 11,
    // after the empty row 10.
    return 2 * fColumns - (kSensorCount % fColumns);
}

int TLoopCells::MaxCellIndex() const
{
    switch (fProtocol) {
    case TSystemType::stApolloLoop:
    case TSystemType::stNittanLoop:
        return 126;
    case TSystemType::stHochikiLoop:
        return 254;
    case TSystemType::stVANTLoop:
        return 255;
    case TSystemType::stSysSensorLoop:
        // With 9 columns this is 99 + 99 + 18 = 216.
        return kSensorCount + kModuleCount + GapCells();
    }
    return 0;
}

int TLoopCells::RowCount() const
{
    const int cells = MaxCellIndex() + GapCells();
    // Rounds up. With 9 columns, System Sensor gives (216 + 18) / 9 = 26 rows, and Apollo gives
    // 126 / 9 = 14 rows.
    return (fColumns + cells - 1) / fColumns;
}

bool TLoopCells::IsGap(int pCell) const
{
    return fProtocol == TSystemType::stSysSensorLoop && pCell > kSensorCount && pCell <= kSensorCount + GapCells();
}

int TLoopCells::DeviceAt(int pCell) const
{
    if (pCell <= 0 || pCell > MaxCellIndex() || IsGap(pCell))
        return 0;
    // Module cells move back by the gap. With 9 columns, cell 118 gives device 100, shown as M1.
    if (fProtocol == TSystemType::stSysSensorLoop && pCell > kSensorCount)
        return pCell - GapCells();
    return pCell;
}

int TLoopCells::CellOf(int pDevice) const
{
    if (fProtocol == TSystemType::stSysSensorLoop) {
        if (pDevice <= 0 || pDevice > kSensorCount + kModuleCount)
            return 0;
        return pDevice > kSensorCount ? pDevice + GapCells() : pDevice;
    }
    return pDevice > 0 && pDevice <= MaxCellIndex() ? pDevice : 0;
}

std::string TLoopCells::NumberText(int pDevice) const
{
    if (fProtocol == TSystemType::stSysSensorLoop)
        return pDevice > kSensorCount ? "M" + IntToStr(pDevice - kSensorCount) : "S" + IntToStr(pDevice);
    return IntToStr(pDevice);
}

bool TLoopCells::NumberAtLeft() const
{
    return fProtocol == TSystemType::stNittanLoop || fProtocol == TSystemType::stSysSensorLoop;
}

} // namespace krn
