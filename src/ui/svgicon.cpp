/*
 * Registers this library's Qt resources once and turns an SVG resource into an icon or a pixmap.
 * SvgIcon and SvgPixmap both call InitResources first, so a resource path can be read on first
 * use. The icon engine builds a fresh QSvgRenderer on each paint, with no caching. Scaled pixmaps
 * are rendered at physical size and then tagged with the scale.
 */
#include "ui/svgicon.h"

#include <QIconEngine>
#include <QPainter>
#include <QSvgRenderer>

// The resources of a static library are registered by hand, once.
static void InitKrnResources()
{
    // Used outside namespace krn because Q_INIT_RESOURCE must sit at global scope.
    Q_INIT_RESOURCE(krn);
}

namespace krn {

namespace {

// Renders the drawing for each size and scale requested, so icons stay sharp at any scaling.
class TSvgIconEngine final : public QIconEngine {
public:
    explicit TSvgIconEngine(QString pResource) : fResource(std::move(pResource)) {}

    void paint(QPainter* pPainter, const QRect& pRect, QIcon::Mode pMode, QIcon::State) override
    {
        // The drawing is loaded and parsed again on every paint.
        QSvgRenderer renderer(fResource);
        // Disabled icons are drawn at 35% opacity; the opacity is restored so the caller's painter
        // is left at full strength.
        if (pMode == QIcon::Disabled)
            pPainter->setOpacity(0.35);
        renderer.render(pPainter, QRectF(pRect));
        pPainter->setOpacity(1.0);
    }
    QPixmap pixmap(const QSize& pSize, QIcon::Mode pMode, QIcon::State pState) override
    {
        QPixmap pixmap(pSize);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), pSize), pMode, pState);
        return pixmap;
    }
    QPixmap scaledPixmap(const QSize& pSize, QIcon::Mode pMode, QIcon::State pState, qreal pScale) override
    {
        // Rendered at physical size and then tagged with the ratio: 16 by 16 at 2.0 makes a 32 by
        // 32 pixmap reporting 16 by 16.
        QPixmap p = pixmap(pSize * pScale, pMode, pState);
        p.setDevicePixelRatio(pScale);
        return p;
    }
    QIconEngine* clone() const override { return new TSvgIconEngine(fResource); }

private:
    QString fResource;
};

} // namespace

void InitResources()
{
    // The static's initialiser runs the registration once, however many callers arrive.
    static const bool done = [] {
        InitKrnResources();
        return true;
    }();
    (void)done;
}

QIcon SvgIcon(const QString& pResource)
{
    InitResources();
    return QIcon(new TSvgIconEngine(pResource));
}

QPixmap SvgPixmap(const QString& pResource, const QSize& pSize, qreal pScale)
{
    InitResources();
    // The ratio is set before painting, so rendering into the logical rectangle pSize fills every
    // physical pixel.
    QPixmap pixmap(pSize * pScale);
    pixmap.setDevicePixelRatio(pScale);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QSvgRenderer renderer(pResource);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pSize)));
    return pixmap;
}

} // namespace krn
