// The picture lists: every picture the shipped catalogue names is drawn, each one different, and sharp
// at twice the size.
#include "site/devicecatalogue.h"
#include "site/devicepictures.h"
#include "site/protocolbuttonsfile.h"
#include "ui/pictures.h"

#include <QImage>

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace krn {
namespace {

// The share of a picture that is drawn (not transparent).
double Covered(const QPixmap& pPicture)
{
    // Converting to ARGB32 gives every pixel an alpha channel whatever format the pixmap was drawn
    // in, so qAlpha reads coverage the same way for every picture.
    const QImage image = pPicture.toImage().convertToFormat(QImage::Format_ARGB32);
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            drawn += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    // Drawn pixels over all pixels: a 20 by 20 picture with 100 pixels of any opacity gives 100 /
    // 400 = 0.25.
    return static_cast<double>(drawn) / (image.width() * image.height());
}

// The raw ARGB32 pixel bytes, used as set keys below, so two pictures count as equal only when
// every byte matches.
QByteArray Bytes(const QPixmap& pPicture)
{
    const QImage image = pPicture.toImage().convertToFormat(QImage::Format_ARGB32);
    // sizeInBytes is bytesPerLine times height, so any padding at the end of each row is part of
    // the key too.
    return QByteArray(reinterpret_cast<const char*>(image.constBits()), static_cast<int>(image.sizeInBytes()));
}

// Walks each protocol's button set from the shipped catalogue and checks every picture index it
// names against the counts that are drawn.
TEST(Pictures, TheShippedCatalogueNamesOnlyPicturesThatExistAndPicturesEveryTypeItNames)
{
    TProtocolButtonsFile catalogue;
    // Everything below reads the loaded catalogue, so a failed load ends the test here.
    ASSERT_TRUE(catalogue.Load(KRN_PROTOCOL_BUTTONS_FILE));
    for (TSystemType protocol : kAllSystemTypes) {
        const TProtocolButtons* set = catalogue.ProtocolButtonsList()->GetProtocolButtons(protocol);
        ASSERT_NE(set, nullptr);
        // Buttons, and their variants below, are numbered from 1 up to and including Max.
        for (int b = 1; b <= set->Max(); ++b) {
            const TProtocolButton& button = *set->GetTypedItem(b);
            EXPECT_GE(button.ButtonImage(), 0);
            // A button's picture indexes the palette pictures, so it must lie in [0,
            // kPalettePictureCount).
            EXPECT_LT(button.ButtonImage(), kPalettePictureCount);
            for (int v = 1; v <= button.Max(); ++v) {
                const TProtocolButtonVariant& variant = *button.GetTypedItem(v);
                EXPECT_GE(variant.Image(), 0);
                // A variant's pictures index the device pictures instead; the description names
                // the failing variant.
                EXPECT_LT(variant.Image(), kDevicePictureCount) << variant.Description();
                EXPECT_LT(variant.DImage(), kDevicePictureCount) << variant.Description();
            }
        }
        // Every device code the catalogue lists for the protocol must map to a picture in this
        // set; the protocol number and the code name a failure.
        for (const TDeviceCatalogueEntry& entry : DeviceCatalogue(protocol))
            EXPECT_GE(set->GetDeviceImage(entry.Code), 0) << static_cast<int>(protocol) << " " << entry.Code;
    }
}

TEST(Pictures, EveryDevicePictureIsDrawnAndDiffersFromTheOthers)
{
    for (TDeviceImageList list : {TDeviceImageList::Device_Images_Apollo, TDeviceImageList::Device_Images_ApolloBS,
                                  TDeviceImageList::Device_Images_Hochiki, TDeviceImageList::Device_Images_HochikiBS,
                                  TDeviceImageList::Device_Images_VANT, TDeviceImageList::Device_Images_Plain}) {
        // Seeded with the unknown device so that no numbered picture may look like it. The set is
        // rebuilt for each list, so the same picture may appear in two lists.
        std::set<QByteArray> seen{Bytes(Device_Image_Unknown(1.0))};
        for (int i = 0; i < kDevicePictureCount; ++i) {
            const QPixmap picture = DeviceImage(list, i, 1.0);
            EXPECT_EQ(picture.size(), kDeviceImageSize);
            // More than 15% of the picture's pixels must be drawn.
            EXPECT_GT(Covered(picture), 0.15) << static_cast<int>(list) << " " << i;
            // insert().second is false when these exact bytes were already seen in this list.
            EXPECT_TRUE(seen.insert(Bytes(picture)).second) << static_cast<int>(list) << " " << i;
        }
    }
    // The protocols draw in their own colours, and a base sounder shows.
    const int optical = static_cast<int>(TDevicePicture::dpOptical);
    // Only four lists are compared here; Plain and HochikiBS are left out of the colour check.
    std::set<QByteArray> lists;
    for (TDeviceImageList list : {TDeviceImageList::Device_Images_Apollo, TDeviceImageList::Device_Images_ApolloBS,
                                  TDeviceImageList::Device_Images_Hochiki, TDeviceImageList::Device_Images_VANT})
        lists.insert(Bytes(DeviceImage(list, optical, 1.0)));
    // Four distinct byte strings: each of these lists draws the optical device in its own way.
    EXPECT_EQ(lists.size(), 4U);
    // Outside the numbering: the unknown device.
    EXPECT_EQ(Bytes(DeviceImage(TDeviceImageList::Device_Images_VANT, -1, 1.0)), Bytes(Device_Image_Unknown(1.0)));
    EXPECT_EQ(Bytes(DeviceImage(TDeviceImageList::Device_Images_VANT, kDevicePictureCount, 1.0)),
              Bytes(Device_Image_Unknown(1.0)));
}

// A palette picture of two kinds of device draws the second where the button's menu offers it, or a
// device of its kind.
TEST(Pictures, APaletteButtonShowsTheSecondKindOfDeviceOnlyWhereItsMenuOffersIt)
{
    using enum TPalettePicture;
    using enum TDevicePicture;
    // Each case: a palette picture, the device pictures its button's menu offers, and whether the
    // second kind is drawn.
    const struct {
        TPalettePicture Palette;
        std::vector<TDevicePicture> Offered;
        bool Second;
    } cases[] = {
        {bpIonisationCO, {dpIonisation, dpCO, dpCOHeat}, true}, // Apollo
        {bpIonisationCO, {dpIonisation, dpCOHeat}, true},
        {bpIonisationCO, {dpIonisation}, false}, // Hochiki, System Sensor, Nittan, VANT
        {bpSoundersBeacons, {dpSounder, dpSounderBeacon}, true},
        {bpSoundersBeacons, {dpBeacon, dpBaseSounder}, true},
        {bpSoundersBeacons, {dpSounder}, false},
        {bpMonitors, {dpZoneMonitor}, false},
        {bpOptical, {dpOptical, dpCO}, false}, // a picture of one kind
    };
    for (const auto& c : cases) {
        std::vector<int> offered;
        for (TDevicePicture p : c.Offered)
            offered.push_back(static_cast<int>(p));
        // PaletteOffersSecond takes plain ints, so the enums are cast on both sides.
        EXPECT_EQ(PaletteOffersSecond(static_cast<int>(c.Palette), offered), c.Second)
            << static_cast<int>(c.Palette) << " " << offered.size();
    }
    // The last argument draws or leaves out the second kind, and the two results must differ.
    EXPECT_NE(Bytes(PaletteImage(TSystemType::stVANTLoop, static_cast<int>(bpIonisationCO), 1.0, true)),
              Bytes(PaletteImage(TSystemType::stVANTLoop, static_cast<int>(bpIonisationCO), 1.0, false)));
}

TEST(Pictures, PaletteDropDownAndGroupPicturesAreDrawnAtTheirSizesAndTwiceThat)
{
    // Every palette picture has more than 10% of its pixels drawn.
    for (int i = 0; i < kPalettePictureCount; ++i)
        EXPECT_GT(Covered(PaletteImage(TSystemType::stHochikiLoop, i, 1.0)), 0.1) << i;
    for (int i = 0; i < kDevicePictureCount; ++i)
        EXPECT_EQ(DropDownImage(TSystemType::stVANTLoop, i, 1.0).size(), kDropDownImageSize);
    std::set<QByteArray> groups;
    for (int i = 0; i < kGroupImageCount; ++i) {
        const QPixmap picture = GroupImage(i, kGroupImageSize, 1.0);
        EXPECT_GT(Covered(picture), 0.02) << i;
        groups.insert(Bytes(picture));
    }
    // Exactly eight distinct group pictures come out of the kGroupImageCount drawn.
    EXPECT_EQ(groups.size(), 8U);
    // Group number 8 draws nothing at all.
    EXPECT_EQ(Covered(GroupImage(8, kGroupImageSize, 1.0)), 0.0);

    // At a ratio of 2.0 the pixmap has twice as many pixels each way, and carries the ratio so it
    // still lays out at kDeviceImageSize.
    const QPixmap sharp = DeviceImage(TDeviceImageList::Device_Images_Apollo, 0, 2.0);
    EXPECT_EQ(sharp.size(), kDeviceImageSize * 2);
    EXPECT_EQ(sharp.devicePixelRatio(), 2.0);
    // A 16 by 16 group picture at ratio 2 is 32 by 32 pixels.
    EXPECT_EQ(GroupImage(2, QSize(16, 16), 2.0).size(), QSize(32, 32));
}

} // namespace
} // namespace krn
