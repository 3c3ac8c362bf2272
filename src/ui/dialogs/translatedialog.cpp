/*
 * Lets the user edit one text: SetTexts fills a read-only original and an editable translation,
 * and after the dialog has run, Translated returns what the user left in the second field.
 */
#include "ui/dialogs/translatedialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace krn {

TfrmTranslate::TfrmTranslate(QWidget* pParent) : QDialog(pParent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Form1"));
    fOriginal = new QLineEdit(this);
    fOriginal->setObjectName(QStringLiteral("txtOriginal"));
    // The original is read-only, so only the translation can change.
    fOriginal->setReadOnly(true);
    // The 480-pixel minimum widens the whole form, and so the dialog, since the translation field
    // stretches to the same column.
    fOriginal->setMinimumWidth(480);
    fTranslated = new QLineEdit(this);
    fTranslated->setObjectName(QStringLiteral("txtTranslated"));
    auto* form = new QFormLayout;
    auto* original = new QLabel(QStringLiteral("Original Text"), this);
    original->setBuddy(fOriginal);
    auto* translated = new QLabel(QStringLiteral("Translated Text"), this);
    translated->setBuddy(fTranslated);
    form->addRow(original, fOriginal);
    form->addRow(translated, fTranslated);
    // OK is the only button and it accepts; Esc and the window's close button still reject through
    // QDialog.
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(box);
}

void TfrmTranslate::SetTexts(const QString& pOriginal, const QString& pTranslated)
{
    fOriginal->setText(pOriginal);
    fTranslated->setText(pTranslated);
}

QString TfrmTranslate::Translated() const
{
    return fTranslated->text();
}

} // namespace krn
