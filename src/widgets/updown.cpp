/*
 * Builds two small arrow tool buttons stacked with no margin or spacing, and passes each click to
 * the matching callback when one is set.
 */
#include "widgets/updown.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace krn {

namespace {

QToolButton* NewArrow(Qt::ArrowType pArrow, const QString& pName, QWidget* pParent)
{
    auto* button = new QToolButton(pParent);
    button->setArrowType(pArrow);
    // Auto-repeat makes a held button emit clicked again and again, so each repeat steps once
    // more.
    button->setAutoRepeat(true);
    // With no focus policy a click on an arrow leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(pName);
    button->setAccessibleName(pName);
    // For a font height of 15, height is 30/3+2 = 12, so the button is 18 by 12 and its icon 8 by
    // 8.
    const int height = button->fontMetrics().height() * 2 / 3 + 2;
    button->setFixedSize(height * 3 / 2, height);
    button->setIconSize(QSize(height - 4, height - 4));
    return button;
}

} // namespace

TUpDown::TUpDown(const QString& pWhat, QWidget* pParent) : QWidget(pParent)
{
    fUp = NewArrow(Qt::UpArrow, pWhat + QStringLiteral(" up"), this);
    fDown = NewArrow(Qt::DownArrow, pWhat + QStringLiteral(" down"), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(fUp);
    layout->addWidget(fDown);
    connect(fUp, &QToolButton::clicked, this, [this] {
        if (fOnUp)
            fOnUp();
    });
    connect(fDown, &QToolButton::clicked, this, [this] {
        if (fOnDown)
            fOnDown();
    });
}

} // namespace krn
