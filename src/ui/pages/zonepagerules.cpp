/*
 * Turns dependency kinds into what the zone page and its dependency dialog show: the row caption
 * and its colour, and which reset editors an option uses, with their bounds.
 */
#include "ui/pages/zonepagerules.h"

#include "site/zone.h"

namespace krn {

TDependancyCaption DependancyCaption(int pDayKind, int pNightKind)
{
    if (pDayKind == kDependancyNormal && pNightKind == kDependancyNormal)
        return {"Normal, Click to change...", true};
    return {"Click for dependency options......", false};
}

TDependancyEditors DependancyEditorsFor(int pOptionPosition)
{
    TDependancyEditors editors;
    // The switch compares kinds, so list position p is kind p + 1; options other than A and B
    // leave both editors unused and both bounds empty.
    switch (pOptionPosition + 1) {
    case kDependancyA:
        editors.DetectorResetUsed = true;
        editors.AlarmResetUsed = true;
        editors.DetectorResetMax = kDependancyAMaxDetectorReset;
        editors.AlarmResetMin = 0;
        break;
    case kDependancyB:
        editors.AlarmResetUsed = true;
        editors.DetectorResetMax = 240;
        editors.AlarmResetMin = kDependancyBMinAlarmReset;
        break;
    default:
        break;
    }
    return editors;
}

} // namespace krn
