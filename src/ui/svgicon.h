#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace krn {

// Registers the program's pictures (the resources of this library); SvgIcon and SvgPixmap do it
// themselves.
void InitResources();

// A picture of the program's resources (an SVG drawing) as an icon, rendered sharp at every size and
// scale it is asked for.
QIcon SvgIcon(const QString& pResource);
// The drawing rendered into a pixmap of the given size in logical pixels at the given scale.
QPixmap SvgPixmap(const QString& pResource, const QSize& pSize, qreal pScale = 1.0);

} // namespace krn
