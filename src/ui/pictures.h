#pragma once

#include "site/systemtype.h"

#include <QIcon>
#include <QPixmap>
#include <QSize>

#include <cstdint>
#include <optional>
#include <vector>

class QPainter;
class QRectF;

namespace krn {

// The picture lists of the tool: the device pictures of the loop view, its tool bar and drop-down
// menus, and the group image list of the group and set pages. Every picture is an SVG drawing of the
// resources (resources/README.md), rendered for the size and scale it is shown at and kept once
// rendered, so a picture stays sharp at any scaling and repainting costs no rendering.
//
// The numbering of the device and palette pictures is that of the protocol button catalogue
// (site/devicepictures.h); an index outside a list draws the unknown device.

// The designed sizes of the lists, in logical pixels.
inline constexpr QSize kPaletteImageSize{53, 50};
inline constexpr QSize kDropDownImageSize{34, 34};
inline constexpr QSize kDeviceImageSize{80, 78};
inline constexpr QSize kGroupImageSize{20, 20};

// The lists of 80 by 78 pictures the loop view draws placed devices from. The "BS" lists show the same
// device with a base sounder fitted beneath it; System Sensor and Nittan loops are drawn from the plain
// list.
enum class TDeviceImageList : std::uint8_t {
    Device_Images_Apollo,
    Device_Images_ApolloBS,
    Device_Images_Hochiki,
    Device_Images_HochikiBS,
    Device_Images_VANT,
    Device_Images_Plain,
};

// The list a device of the protocol is drawn from: Apollo and Hochiki by whether the device has a base
// sounder, VANT one list either way, System Sensor and Nittan the plain list.
TDeviceImageList DeviceImageListFor(TSystemType pProtocol, bool pHasBaseSounder);

// Picture pIndex of a list (the unknown device when the list has no such picture). A scale of 0 takes
// the application's device pixel ratio.
QPixmap DeviceImage(TDeviceImageList pList, int pIndex, qreal pScale = 0);
// Device_Image_Unknown: the one picture drawn for a type without a picture.
QPixmap Device_Image_Unknown(qreal pScale = 0);
// Draws picture pIndex of a list (or the unknown device) into a rectangle of any size.
void DrawDeviceImage(QPainter& pPainter, const QRectF& pRect, TDeviceImageList pList, int pIndex);

// The drop-down image list of a protocol's palette menus (34 by 34): Apollo, Hochiki and VANT each have
// their own; System Sensor and Nittan menus take a plain list in the same numbering.
QPixmap DropDownImage(TSystemType pProtocol, int pIndex, qreal pScale = 0);
// The palette button image list of the tool bar (53 by 50), drawn in the protocol's colour. A palette
// picture whose button groups two kinds of device (ionisation and CO detectors, sounders and beacons,
// zone and switch monitors, beam and flame detectors) draws the second one only with pWithSecond.
QPixmap PaletteImage(TSystemType pProtocol, int pIndex, qreal pScale = 0, bool pWithSecond = true);
// Whether a button with palette picture pIndex offers the second kind of device of its picture:
// pOffered holds the device pictures of its menu's entries. A protocol without CO detectors shows its
// ionisation button without a CO head.
bool PaletteOffersSecond(int pIndex, const std::vector<int>& pOffered);
// The same pictures as icons, sharp at every size and scale a button or menu asks for.
QIcon DropDownIcon(TSystemType pProtocol, int pIndex);
QIcon PaletteIcon(TSystemType pProtocol, int pIndex, bool pWithSecond = true);

// The group image list of the group and set pages, eight pictures: 0 group off, 1 group alert (pulsed),
// 2 group evacuate (continuous), 3 not used, 4 set not triggered, 5 set pulsed, 6 set continuous,
// 7 set delayed. Any other index gives an empty (transparent) picture.
inline constexpr int kGroupImageCount = 8;
QPixmap GroupImage(int pIndex, QSize pSize = kGroupImageSize, qreal pScale = 0);

} // namespace krn
