/*
 * Turns the SVG drawings in the resources into device, palette, drop-down and group pictures,
 * either as cached pixmaps or as icons that redraw on request. Each public function wraps a draw
 * function around DrawDevice or DrawPalette. Rendered then paints it once per packed key into a
 * pixmap, while TPictureIconEngine calls it afresh for every size. Both paths end in Renderer,
 * which loads each drawing once per colour, swapping kDrawnAccent for the protocol's accent. The
 * renderer map and the pixmap cache are function-local statics that this code only adds to.
 * InitPictures registers the resources before the first file is read.
 */
#include "ui/pictures.h"

#include "site/devicepictures.h"
#include "ui/svgicon.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <utility>

// Kept outside namespace krn because Q_INIT_RESOURCE must be used at global scope; it is reached
// only through InitPictures, which runs it once.
static void InitDevicePictureResources()
{
    Q_INIT_RESOURCE(devices);
}

namespace krn {

namespace {

// The drawings of the device pictures, in the catalogue's numbering (TDevicePicture).
constexpr std::array<const char*, kDevicePictureCount> kDeviceFiles = {
    "manual-call-point",
    "optical",
    "heat",
    "high-temperature",
    "ionisation",
    "co",
    "co-heat",
    "multi-sensor",
    "beam",
    "flame",
    "aspirating",
    "sounder",
    "sounder-beacon",
    "voice-sounder",
    "beacon",
    "remote-indicator",
    "base-sounder",
    "sounder-controller",
    "io-unit",
    "relay-output",
    "input-module",
    "zone-monitor",
    "switch-monitor",
    "addressable-base",
    "hush-switch",
    "remove-device",
};
// Drawn for any index outside kDeviceFiles, both by DrawDevice and by the out-of-range paths of
// the public functions.
constexpr const char* kUnknownFile = "unknown";
// Overlay drawn over the whole rectangle after the device has been drawn shrunk into its top left,
// so the fitted base appears on top.
constexpr const char* kBaseSounderFittedFile = "base-sounder-fitted";

// The palette pictures (TPalettePicture) are drawn from one or two device pictures: a button shows the
// group of devices its menu offers. The second device is drawn where the menu offers it, or a device of
// its kind (Also: a sounder beacon counts as a beacon, a CO/heat detector as a CO detector).
struct TPaletteDrawing {
    // Always drawn; it is the only device drawn when Second is empty or not asked for.
    TDevicePicture First;
    // Drawn behind First at the bottom right, and only when the caller passes pWithSecond.
    std::optional<TDevicePicture> Second;
    // Never drawn; only PaletteOffersSecond consults it, as a second device whose presence in a
    // menu also counts as offering Second.
    std::optional<TDevicePicture> Also;
};
constexpr std::array<TPaletteDrawing, kPalettePictureCount> kPaletteDrawings = {{
    {TDevicePicture::dpManualCallPoint, std::nullopt, std::nullopt},
    {TDevicePicture::dpOptical, std::nullopt, std::nullopt},
    {TDevicePicture::dpHeat, std::nullopt, std::nullopt},
    {TDevicePicture::dpIonisation, TDevicePicture::dpCO, TDevicePicture::dpCOHeat},
    {TDevicePicture::dpMultiSensor, std::nullopt, std::nullopt},
    {TDevicePicture::dpSounder, TDevicePicture::dpBeacon, TDevicePicture::dpSounderBeacon},
    {TDevicePicture::dpIOUnit, std::nullopt, std::nullopt},
    {TDevicePicture::dpZoneMonitor, TDevicePicture::dpSwitchMonitor, std::nullopt},
    {TDevicePicture::dpBeam, TDevicePicture::dpFlame, std::nullopt},
}};

// Index 3 keeps a file so that indexes 4 to 7 line up with the group image numbering; GroupImage
// loads ":/groups/<name>.svg".
constexpr std::array<const char*, kGroupImageCount> kGroupFiles = {
    "group-off",         "group-alert", "group-evac",     "unused",
    "set-not-triggered", "set-pulsed",  "set-continuous", "set-delayed",
};

// The drawings carry the protocol colour as this value; each protocol's lists replace it by its own.
constexpr const char* kDrawnAccent = "#1f5fa8";

// Apollo returns kDrawnAccent itself, so Renderer's replace leaves its drawings as drawn; every
// protocol not listed gets the slate colour.
const char* AccentOf(TSystemType pProtocol)
{
    switch (pProtocol) {
    case TSystemType::stApolloLoop:
        return kDrawnAccent; // blue
    case TSystemType::stHochikiLoop:
        return "#00796b"; // teal
    case TSystemType::stVANTLoop:
        return "#6a1b9a"; // purple
    default:
        return "#5d6b78"; // slate: the plain list of System Sensor and Nittan
    }
}

// Maps a list back to the protocol whose colour it is drawn in; the plain list maps to Nittan,
// which falls into AccentOf's default slate. Apollo and ApolloBS both reach the default.
TSystemType ProtocolOf(TDeviceImageList pList)
{
    switch (pList) {
    case TDeviceImageList::Device_Images_Hochiki:
    case TDeviceImageList::Device_Images_HochikiBS:
        return TSystemType::stHochikiLoop;
    case TDeviceImageList::Device_Images_VANT:
        return TSystemType::stVANTLoop;
    case TDeviceImageList::Device_Images_Plain:
        return TSystemType::stNittanLoop;
    default:
        return TSystemType::stApolloLoop;
    }
}

// Only the two "BS" lists draw the fitted base sounder beneath the device.
bool HasBaseSounder(TDeviceImageList pList)
{
    return pList == TDeviceImageList::Device_Images_ApolloBS || pList == TDeviceImageList::Device_Images_HochikiBS;
}

// The static's initialiser runs the lambda exactly once, even with concurrent first calls. It
// registers both this library's resources (InitResources) and the device drawings.
void InitPictures()
{
    static const bool done = [] {
        InitResources();
        InitDevicePictureResources();
        return true;
    }();
    (void)done;
}

// One renderer per drawing and colour, made when first needed.
QSvgRenderer& Renderer(const QString& pResource, const char* pAccent)
{
    // Must come before QFile opens a ":/" path, or the resource would not yet be registered.
    InitPictures();
    // Keyed by resource and accent, so one drawing shown in two protocol colours gets two
    // renderers.
    static std::map<std::pair<QString, QString>, std::unique_ptr<QSvgRenderer>> renderers;
    // operator[] inserts an empty pointer on first lookup, which the test below then fills.
    auto& slot = renderers[{pResource, QString::fromLatin1(pAccent)}];
    if (!slot) {
        QFile file(pResource);
        // A file that cannot be opened yields an empty drawing that renders nothing; because the
        // slot is then filled, it is not retried.
        QByteArray svg = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        // A plain text replace of every occurrence of the accent value in the SVG source, done
        // before parsing.
        svg.replace(kDrawnAccent, pAccent);
        slot = std::make_unique<QSvgRenderer>(svg);
        // Keeps non-square targets such as 80 by 78 from stretching the drawing.
        slot->setAspectRatioMode(Qt::KeepAspectRatio);
    }
    return *slot;
}

QString DeviceResource(const char* pName)
{
    // For example "heat" gives ":/devices/heat.svg".
    return QStringLiteral(":/devices/%1.svg").arg(QString::fromLatin1(pName));
}

bool IsDevicePicture(int pIndex)
{
    return pIndex >= 0 && pIndex < kDevicePictureCount;
}

// Draws device picture pIndex (the unknown device outside the numbering) in the protocol's colour.
void DrawDevice(QPainter& pPainter, const QRectF& pRect, TSystemType pProtocol, int pIndex)
{
    // An index of -1, or kDevicePictureCount or above, draws the "unknown" file.
    const char* name = IsDevicePicture(pIndex) ? kDeviceFiles[static_cast<std::size_t>(pIndex)] : kUnknownFile;
    Renderer(DeviceResource(name), AccentOf(pProtocol)).render(&pPainter, pRect);
}

// The device drawn smaller at the top left with the base sounder beneath it, at the bottom right.
void DrawWithBaseSounder(QPainter& pPainter, const QRectF& pRect, TSystemType pProtocol, int pIndex)
{
    // For an 80 by 78 rectangle the device takes 64 by 62.4 at the top left.
    constexpr qreal kDeviceShare = 0.8;
    DrawDevice(pPainter, QRectF(pRect.topLeft(), pRect.size() * kDeviceShare), pProtocol, pIndex);
    Renderer(DeviceResource(kBaseSounderFittedFile), AccentOf(pProtocol)).render(&pPainter, pRect);
}

void DrawPalette(QPainter& pPainter, const QRectF& pRect, TSystemType pProtocol, int pIndex, bool pWithSecond)
{
    // An out-of-range palette index draws the unknown device full size.
    if (pIndex < 0 || pIndex >= kPalettePictureCount) {
        DrawDevice(pPainter, pRect, pProtocol, -1);
        return;
    }
    const TPaletteDrawing& drawing = kPaletteDrawings[static_cast<std::size_t>(pIndex)];
    // Single drawing when the entry has no second device or the caller did not ask for it.
    if (!drawing.Second || !pWithSecond) {
        DrawDevice(pPainter, pRect, pProtocol, static_cast<int>(drawing.First));
        return;
    }
    // Two devices overlapping along the diagonal, the first in front.
    constexpr qreal kShare = 0.68;
    const QSizeF size = pRect.size() * kShare;
    DrawDevice(pPainter, QRectF(pRect.bottomRight() - QPointF(size.width(), size.height()), size), pProtocol,
               static_cast<int>(*drawing.Second));
    DrawDevice(pPainter, QRectF(pRect.topLeft(), size), pProtocol, static_cast<int>(drawing.First));
}

qreal ScaleOrApplication(qreal pScale)
{
    // A positive scale is taken as given; 0 (the header's default) or below uses the application's
    // ratio, or 1.0 when no application exists.
    if (pScale > 0)
        return pScale;
    return qApp ? qApp->devicePixelRatio() : 1.0;
}

using TDraw = std::function<void(QPainter&, const QRectF&)>;

// The kinds of rendered pictures, the first part of their key.
enum TPictureKind : quint64 { pkDevice = 1, pkUnknown, pkDropDown, pkPalette, pkGroup };

// A rendered picture, kept under its key: the kind, the list or protocol, the picture, the size and the
// scale, packed into one number.
QPixmap Rendered(TPictureKind pKind, int pList, int pIndex, QSize pSize, qreal pScale, const TDraw& pDraw)
{
    // The cache only grows: one pixmap per distinct key for the program's life.
    static QHash<quint64, QPixmap> cache;
    const qreal scale = ScaleOrApplication(pScale);
    // Bits 60-63 hold the kind, 56-59 the list, 44-55 the index plus 1 (so -1 packs as 0), 32-43
    // the width, 20-31 the height and 0-19 the scale times 64. Each field is masked to its width.
    // Example: list 1, index 3, 80 by 78 at scale 1.5 packs fields 1, 1, 4, 80, 78 and 96.
    const quint64 key = (quint64(pKind) << 60) | (quint64(pList & 0xF) << 56) | (quint64((pIndex + 1) & 0xFFF) << 44) |
                        (quint64(pSize.width() & 0xFFF) << 32) | (quint64(pSize.height() & 0xFFF) << 20) |
                        (quint64(qRound(scale * 64)) & 0xFFFFF);
    const auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return *found;
    // Physical pixels are logical size times scale: 80 by 78 at 1.5 gives 120 by 117.
    QPixmap pixmap((QSizeF(pSize) * scale).toSize());
    // The ratio is set before painting, so the draw function works in logical coordinates.
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        pDraw(painter, QRectF(QPointF(0, 0), QSizeF(pSize)));
    }
    cache.insert(key, pixmap);
    return pixmap;
}

// An icon that draws its picture afresh for every size and scale asked of it.
class TPictureIconEngine final : public QIconEngine {
public:
    explicit TPictureIconEngine(TDraw pDraw) : fDraw(std::move(pDraw)) {}

    // Shared with scaledPixmap, which passes in its own painter; the opacity is reset so a painter
    // supplied by Qt is returned at full opacity.
    void paint(QPainter* pPainter, const QRect& pRect, QIcon::Mode pMode, QIcon::State) override
    {
        if (pMode == QIcon::Disabled)
            pPainter->setOpacity(0.35);
        pPainter->setRenderHint(QPainter::Antialiasing);
        fDraw(*pPainter, QRectF(pRect));
        pPainter->setOpacity(1.0);
    }
    QPixmap pixmap(const QSize& pSize, QIcon::Mode pMode, QIcon::State pState) override
    {
        // The unscaled request is a scaled request at ratio 1.
        return scaledPixmap(pSize, pMode, pState, 1.0);
    }
    QPixmap scaledPixmap(const QSize& pSize, QIcon::Mode pMode, QIcon::State pState, qreal pScale) override
    {
        // Drawn in physical pixels, with the ratio applied only afterwards; for 16 by 16 at 2.0
        // the pixmap is 32 by 32 and reports 16 by 16 logical.
        QPixmap pixmap(pSize * pScale);
        pixmap.fill(Qt::transparent);
        {
            QPainter painter(&pixmap);
            paint(&painter, QRect(QPoint(0, 0), pSize * pScale), pMode, pState);
        }
        pixmap.setDevicePixelRatio(pScale);
        return pixmap;
    }
    // The copy shares nothing but a copy of the draw function, whose captures are plain values.
    QIconEngine* clone() const override { return new TPictureIconEngine(fDraw); }

private:
    TDraw fDraw;
};

} // namespace

TDeviceImageList DeviceImageListFor(TSystemType pProtocol, bool pHasBaseSounder)
{
    // VANT ignores pHasBaseSounder; every protocol not listed uses the plain list.
    switch (pProtocol) {
    case TSystemType::stApolloLoop:
        return pHasBaseSounder ? TDeviceImageList::Device_Images_ApolloBS : TDeviceImageList::Device_Images_Apollo;
    case TSystemType::stHochikiLoop:
        return pHasBaseSounder ? TDeviceImageList::Device_Images_HochikiBS : TDeviceImageList::Device_Images_Hochiki;
    case TSystemType::stVANTLoop:
        return TDeviceImageList::Device_Images_VANT;
    default:
        return TDeviceImageList::Device_Images_Plain;
    }
}

void DrawDeviceImage(QPainter& pPainter, const QRectF& pRect, TDeviceImageList pList, int pIndex)
{
    // An invalid index draws the unknown device in Apollo's colour, whatever the list.
    if (!IsDevicePicture(pIndex))
        DrawDevice(pPainter, pRect, TSystemType::stApolloLoop, -1);
    else if (HasBaseSounder(pList))
        DrawWithBaseSounder(pPainter, pRect, ProtocolOf(pList), pIndex);
    else
        DrawDevice(pPainter, pRect, ProtocolOf(pList), pIndex);
}

QPixmap DeviceImage(TDeviceImageList pList, int pIndex, qreal pScale)
{
    // Out-of-range indexes all share the one unknown pixmap instead of a cache entry per list.
    if (!IsDevicePicture(pIndex))
        return Device_Image_Unknown(pScale);
    return Rendered(pkDevice, static_cast<int>(pList), pIndex, kDeviceImageSize, pScale,
                    [pList, pIndex](QPainter& p, const QRectF& r) { DrawDeviceImage(p, r, pList, pIndex); });
}

QPixmap Device_Image_Unknown(qreal pScale)
{
    // List and index are fixed at 0, so each scale gets one entry.
    return Rendered(pkUnknown, 0, 0, kDeviceImageSize, pScale,
                    [](QPainter& p, const QRectF& r) { DrawDevice(p, r, TSystemType::stApolloLoop, -1); });
}

QPixmap DropDownImage(TSystemType pProtocol, int pIndex, qreal pScale)
{
    // The index is not range-checked here; DrawDevice draws the unknown device for an index
    // outside the numbering.
    return Rendered(pkDropDown, static_cast<int>(pProtocol), pIndex, kDropDownImageSize, pScale,
                    [pProtocol, pIndex](QPainter& p, const QRectF& r) { DrawDevice(p, r, pProtocol, pIndex); });
}

QPixmap PaletteImage(TSystemType pProtocol, int pIndex, qreal pScale, bool pWithSecond)
{
    // The list's key carries the protocol (0 to 4) and, above it, whether the second device is drawn.
    const int list = static_cast<int>(pProtocol) | (pWithSecond ? 8 : 0);
    return Rendered(pkPalette, list, pIndex, kPaletteImageSize, pScale,
                    [pProtocol, pIndex, pWithSecond](QPainter& p, const QRectF& r) {
                        DrawPalette(p, r, pProtocol, pIndex, pWithSecond);
                    });
}

bool PaletteOffersSecond(int pIndex, const std::vector<int>& pOffered)
{
    // No entry, so no second device offered.
    if (pIndex < 0 || pIndex >= kPalettePictureCount)
        return false;
    const TPaletteDrawing& drawing = kPaletteDrawings[static_cast<std::size_t>(pIndex)];
    // An empty optional counts as not offered. A present one counts only if its device number
    // appears among pOffered.
    const auto offered = [&pOffered](std::optional<TDevicePicture> pPicture) {
        return pPicture && std::find(pOffered.begin(), pOffered.end(), static_cast<int>(*pPicture)) != pOffered.end();
    };
    // Example: the ionisation entry has CO as Second and CO/heat as Also, so a menu listing only
    // the CO/heat detector still offers the second head. Entries without a Second have no Also
    // either and always give false.
    return offered(drawing.Second) || offered(drawing.Also);
}

QIcon DropDownIcon(TSystemType pProtocol, int pIndex)
{
    // QIcon takes ownership of the engine. These icons are never cached and redraw at each size
    // asked.
    return QIcon(new TPictureIconEngine(
        [pProtocol, pIndex](QPainter& p, const QRectF& r) { DrawDevice(p, r, pProtocol, pIndex); }));
}

QIcon PaletteIcon(TSystemType pProtocol, int pIndex, bool pWithSecond)
{
    return QIcon(new TPictureIconEngine([pProtocol, pIndex, pWithSecond](QPainter& p, const QRectF& r) {
        DrawPalette(p, r, pProtocol, pIndex, pWithSecond);
    }));
}

QPixmap GroupImage(int pIndex, QSize pSize, qreal pScale)
{
    // The range check sits inside the draw function, so an invalid index still caches and returns
    // a transparent pixmap of the requested size.
    return Rendered(pkGroup, 0, pIndex, pSize, pScale, [pIndex](QPainter& p, const QRectF& r) {
        if (pIndex < 0 || pIndex >= kGroupImageCount)
            return;
        const QString resource =
            QStringLiteral(":/groups/%1.svg").arg(QString::fromLatin1(kGroupFiles[static_cast<std::size_t>(pIndex)]));
        // Group drawings keep their drawn colours, because the accent replaces itself.
        Renderer(resource, kDrawnAccent).render(&p, r);
    });
}

} // namespace krn
