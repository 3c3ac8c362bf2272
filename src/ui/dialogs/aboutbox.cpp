/*
 * Builds a modal, fixed-size About dialog that stays on top, with the product name, the version
 * line, OK and a one-character label. A left click on that label calls RevealDiagnostics, which
 * runs the callback given to SetOnRevealDiagnostics, if there is one. SetVersionText replaces the
 * text shown on the version label.
 */
#include "ui/dialogs/aboutbox.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace krn {

namespace {

// The one-character label near the bottom of the box.
class TClickLabel : public QLabel {
public:
    // An empty pOnClick is allowed; clicks on the label then do nothing.
    TClickLabel(const QString& pText, std::function<void()> pOnClick, QWidget* pParent)
        : QLabel(pText, pParent), fOnClick(std::move(pOnClick))
    {
    }

protected:
    void mousePressEvent(QMouseEvent* pEvent) override
    {
        // Only the left button triggers the callback; the base handler still runs for every press,
        // so QLabel's own handling is kept.
        if (pEvent->button() == Qt::LeftButton && fOnClick)
            fOnClick();
        QLabel::mousePressEvent(pEvent);
    }

private:
    std::function<void()> fOnClick;
};

} // namespace

TAboutBox::TAboutBox(QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About"));
    setModal(true);
    auto* product = new QLabel(QStringLiteral("KRN Programming Tools"), this);
    product->setObjectName(QStringLiteral("ProductName"));
    QFont bold = product->font();
    bold.setBold(true);
    product->setFont(bold);
    fVersion = new QLabel(QString::fromLatin1(kVersionText), this);
    fVersion->setObjectName(QStringLiteral("Version"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Product Name :"), product);
    // A row without a label text spans the whole width of the form.
    form->addRow(fVersion);
    // The lambda captures this; the label is a child of the dialog, so Qt destroys it together
    // with the dialog.
    auto* dot = new TClickLabel(
        QStringLiteral("."), [this] { RevealDiagnostics(); }, this);
    dot->setObjectName(QStringLiteral("lblDiagnostics"));
    dot->setAccessibleName(QStringLiteral("Show diagnostic fields"));
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    box->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OKButton"));
    box->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(dot, 0, Qt::AlignBottom);
    bottom->addStretch(1);
    bottom->addWidget(box);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addSpacing(12);
    layout->addLayout(bottom);
    // SetFixedSize gives the dialog the size its layout needs and prevents resizing.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TAboutBox::SetVersionText(const QString& pText)
{
    fVersion->setText(pText);
}

QString TAboutBox::VersionText() const
{
    return fVersion->text();
}

void TAboutBox::RevealDiagnostics()
{
    // With no callback set, a click on the label has no effect.
    if (fOnReveal)
        fOnReveal();
}

} // namespace krn
