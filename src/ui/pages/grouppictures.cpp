/*
 * Builds the group image icons once, each at three scales, and hands out copies by index.
 */
#include "ui/pages/grouppictures.h"

#include "ui/pictures.h"

#include <array>

namespace krn {

QIcon GroupPicture(int pIndex)
{
    // Made once: every cell of a state shows the same icon.
    static const std::array<QIcon, kGroupImageCount> kIcons = [] {
        std::array<QIcon, kGroupImageCount> icons;
        for (int i = 0; i < kGroupImageCount; ++i) {
            if (i == 3)
                continue;
            // Pixmaps at device pixel ratios 1, 2 and 3 let QIcon pick a sharp one on high-density
            // screens.
            for (const qreal scale : {1.0, 2.0, 3.0})
                icons[static_cast<std::size_t>(i)].addPixmap(GroupImage(i, kGroupImageSize, scale));
        }
        return icons;
    }();
    if (pIndex < 0 || pIndex >= kGroupImageCount)
        return {};
    return kIcons[static_cast<std::size_t>(pIndex)];
}

} // namespace krn
