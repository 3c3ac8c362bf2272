#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace krn {

class TSigRegistry;

// The main window's size and place, kept in the per-user settings ("WindowPlacement"): at the first
// start the window opens at its designed size in the middle of the screen, and after that where and
// as large as it was left.
inline constexpr const char* kWindowPlacementSetting = "WindowPlacement";

// The top left corner that centres a window of pSize on pAvailable; a window larger than the screen
// starts at its top left, so that its title bar can be reached.
QPoint CentredOn(const QRect& pAvailable, QSize pSize);

// Before the window is first shown: the kept placement, or the window centred on its screen.
void RestoreWindowPlacement(QWidget& pWindow, TSigRegistry& pSettings);
// When the window closes.
void StoreWindowPlacement(const QWidget& pWindow, TSigRegistry& pSettings);

} // namespace krn
