#include "ui/pages/grouppictures.h"

#include "ui/pictures.h"

namespace krn {

QIcon GroupPicture(int pIndex)
{
    if (pIndex < 0 || pIndex >= kGroupImageCount || pIndex == 3)
        return {};
    QIcon icon;
    for (const qreal scale : {1.0, 2.0, 3.0})
        icon.addPixmap(GroupImage(pIndex, kGroupImageSize, scale));
    return icon;
}

} // namespace krn
