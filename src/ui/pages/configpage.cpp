/*
 * Holds the page's context and gives the focus to named child controls.
 */
#include "ui/pages/configpage.h"

#include <QScrollArea>

namespace krn {

TConfigPage::TConfigPage(TPageContext& pContext, QWidget* pParent) : QWidget(pParent), fContext(pContext) {}

bool TConfigPage::FocusControl(const QString& pName)
{
    auto* control = findChild<QWidget*>(pName);
    if (!control || !control->isVisibleTo(this))
        return false;
    // The walk stops at the page itself, and only the nearest enclosing scroll area is asked to
    // scroll.
    for (QWidget* w = control->parentWidget(); w && w != this; w = w->parentWidget())
        if (auto* scroll = qobject_cast<QScrollArea*>(w)) {
            scroll->ensureWidgetVisible(control);
            break;
        }
    control->setFocus(Qt::OtherFocusReason);
    return true;
}

} // namespace krn
