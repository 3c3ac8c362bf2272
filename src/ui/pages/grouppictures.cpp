#include "ui/pages/grouppictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <array>

namespace krn {

namespace {

constexpr int kSize = 20;

// Draws picture pIndex on a kSize × kSize square.
void Draw(QPainter& p, int pIndex)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(2.5, 2.5, kSize - 5, kSize - 5);
    switch (pIndex) {
    case 0: // off: an empty ring
        p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(box);
        break;
    case 1: // alert: an amber disc, half filled
        p.setPen(QPen(QColor(0xB0, 0x70, 0x00), 1.5));
        p.setBrush(QColor(0xFF, 0xE0, 0x90));
        p.drawEllipse(box);
        p.setBrush(QColor(0xF0, 0xA0, 0x00));
        p.drawPie(box, 90 * 16, 180 * 16);
        break;
    case 2: // evacuate: a red disc
        p.setPen(QPen(QColor(0x90, 0x00, 0x00), 1.5));
        p.setBrush(QColor(0xE0, 0x20, 0x20));
        p.drawEllipse(box);
        break;
    case 4: // not triggered: an empty square
        p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRect(box);
        break;
    case 5: { // pulsed: a square wave
        p.setPen(QPen(QColor(0x10, 0x50, 0xC0), 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        QPainterPath wave;
        wave.moveTo(2, 14);
        wave.lineTo(5, 14);
        wave.lineTo(5, 6);
        wave.lineTo(10, 6);
        wave.lineTo(10, 14);
        wave.lineTo(15, 14);
        wave.lineTo(15, 6);
        wave.lineTo(18, 6);
        p.drawPath(wave);
        break;
    }
    case 6: // continuous: a filled green square
        p.setPen(QPen(QColor(0x10, 0x70, 0x20), 1.5));
        p.setBrush(QColor(0x30, 0xB0, 0x40));
        p.drawRect(box);
        break;
    case 7: // delayed: a clock face
        p.setPen(QPen(QColor(0x60, 0x20, 0x90), 1.5));
        p.setBrush(QColor(0xE8, 0xD8, 0xF8));
        p.drawEllipse(box);
        p.drawLine(QPointF(10, 10), QPointF(10, 5.5));
        p.drawLine(QPointF(10, 10), QPointF(13.5, 11.5));
        break;
    default:
        break;
    }
}

QIcon Render(int pIndex)
{
    QIcon icon;
    for (const qreal scale : {1.0, 2.0, 3.0}) {
        QPixmap pixmap(QSize(kSize, kSize) * scale);
        pixmap.setDevicePixelRatio(scale);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        Draw(painter, pIndex);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

QIcon GroupPicture(int pIndex)
{
    // Drawn once; kept (never destroyed) so that no picture outlives the application object.
    static const auto* const kPictures = [] {
        auto* pictures = new std::array<QIcon, 8>;
        for (int i = 0; i < 8; ++i)
            if (i != 3)
                (*pictures)[static_cast<std::size_t>(i)] = Render(i);
        return pictures;
    }();
    return pIndex >= 0 && pIndex < 8 ? (*kPictures)[static_cast<std::size_t>(pIndex)] : QIcon();
}

} // namespace krn
