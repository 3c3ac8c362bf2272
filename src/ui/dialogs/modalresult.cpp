/*
 * Builds the walk-button row shared by the device dialogs: four push buttons owned by the dialog
 * and a horizontal layout with no parent, which the caller must add to the dialog's own layout.
 */
#include "ui/dialogs/modalresult.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace krn {

TWalkButtons NewWalkButtons(QWidget* pDialog)
{
    auto newButton = [pDialog](const char* pName, const QString& pText) {
        auto* button = new QPushButton(pText, pDialog);
        button->setObjectName(QString::fromLatin1(pName));
        // Without auto-default, Enter does not go to whichever walk button has the focus; it goes
        // to the dialog's default button, Accept.
        button->setAutoDefault(false);
        return button;
    };
    TWalkButtons b{newButton("btnAccept", QStringLiteral("&Accept")), newButton("btnCancel", QStringLiteral("Cancel")),
                   newButton("btnPrev", QStringLiteral("<- &Prev")), newButton("btnNext", QStringLiteral("Ne&xt ->")),
                   new QHBoxLayout};
    b.Accept->setDefault(true);
    b.Prev->setAccessibleName(QStringLiteral("Previous device"));
    b.Next->setAccessibleName(QStringLiteral("Next device"));
    b.Row->addWidget(b.Prev);
    b.Row->addWidget(b.Next);
    // The stretch pushes Accept and Cancel to the right edge and keeps Prev and Next on the left.
    b.Row->addStretch(1);
    b.Row->addWidget(b.Accept);
    b.Row->addWidget(b.Cancel);
    return b;
}

} // namespace krn
