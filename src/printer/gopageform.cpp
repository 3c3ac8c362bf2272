/*
 * Builds the go-to-page dialog: a labelled page spin box above OK and Cancel buttons. The caller
 * reads and bounds the spin box through PageNum.
 */
#include "printer/gopageform.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace krn {

TGoPageForm::TGoPageForm(QWidget* pParent) : QDialog(pParent), fPageNum(new QSpinBox(this))
{
    setObjectName(QStringLiteral("GoPageForm"));
    setWindowTitle(QStringLiteral("Go to Page Number"));

    fPageNum->setObjectName(QStringLiteral("PageNum"));
    // Only the minimum is set here; the maximum stays at QSpinBox's default of 99 unless the
    // caller sets it.
    fPageNum->setMinimum(1);
    auto* caption = new QLabel(QStringLiteral("&Page number:"), this);
    // The "&" in the caption and the buddy make Alt+P move focus to the spin box.
    caption->setBuddy(fPageNum);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("Buttons"));
    // With OK bound to accept and Cancel to reject, exec's result tells which button ended the
    // dialog.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(caption, fPageNum);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

} // namespace krn
