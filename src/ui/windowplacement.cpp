/*
 * Saves and restores the main window's geometry as a Base64 string in the settings. Restore runs
 * before the window is shown and Store when it closes. When nothing is stored, or restoreGeometry
 * refuses the stored bytes, the window is centred on its screen instead.
 */
#include "ui/windowplacement.h"

#include "framework/sigregistry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace krn {

QPoint CentredOn(const QRect& pAvailable, QSize pSize)
{
    // A 1200-wide window on a 1000-wide area gives max(0, -100) = 0, so the window sits at the
    // area's left edge.
    return {pAvailable.left() + std::max(0, (pAvailable.width() - pSize.width()) / 2),
            pAvailable.top() + std::max(0, (pAvailable.height() - pSize.height()) / 2)};
}

void RestoreWindowPlacement(QWidget& pWindow, TSigRegistry& pSettings)
{
    const std::string kept = pSettings.ReadString(kWindowPlacementSetting, std::string());
    if (!kept.empty() && pWindow.restoreGeometry(QByteArray::fromBase64(QByteArray::fromStdString(kept))))
        return;
    const QScreen* screen = pWindow.screen() ? pWindow.screen() : QGuiApplication::primaryScreen();
    if (screen)
        pWindow.move(CentredOn(screen->availableGeometry(), pWindow.size()));
}

void StoreWindowPlacement(const QWidget& pWindow, TSigRegistry& pSettings)
{
    pSettings.WriteString(kWindowPlacementSetting, pWindow.saveGeometry().toBase64().toStdString());
}

} // namespace krn
