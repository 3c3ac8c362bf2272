/*
 * Implements a progress window that stays alive across transfers. ShowStatus sizes and centres it
 * when it is hidden and raises it on every call. The Set methods update the text, purpose line,
 * bar and Cancel button while it is up, and HideStatus hides it and blanks the text and bar for
 * the next showing. The Cancel button, and Esc or the close button while Cancel is visible, run
 * the SetOnCancel callback; the window never closes itself.
 */
#include "ui/dialogs/statuswindow.h"

#include "platform/qstringconv.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace krn {

// The customise and title hints ask for a title bar without the window manager's other buttons.
TfrmStatus::TfrmStatus(QWidget* pParent) : QDialog(pParent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmStatus"));
    setWindowTitle(QStringLiteral("Status"));
    // Application modality used with show() blocks input to other windows without blocking the
    // caller, so the transfer keeps running on the event loop.
    setWindowModality(Qt::ApplicationModal);
    fPurpose = new QLabel(this);
    fPurpose->setObjectName(QStringLiteral("lblPurpose"));
    fPurpose->setVisible(false);
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    fText = new QLabel(panel);
    fText->setObjectName(QStringLiteral("StatusText"));
    fText->setMinimumWidth(360);
    auto* panelLayout = new QHBoxLayout(panel);
    panelLayout->addWidget(fText);
    fProgress = new QProgressBar(this);
    fProgress->setObjectName(QStringLiteral("Progress"));
    // The range is 0 to 100 until SetMaximum sets another maximum.
    fProgress->setRange(0, 100);
    fProgress->setValue(0);
    fProgress->setTextVisible(false);
    fProgress->setAccessibleName(QStringLiteral("Progress"));
    fCancel = new QPushButton(QStringLiteral("Cancel"), this);
    fCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(fCancel, &QPushButton::clicked, this, [this] {
        if (fOnCancel)
            fOnCancel();
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(fCancel);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fPurpose);
    layout->addWidget(panel);
    layout->addWidget(fProgress);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TfrmStatus::ShowStatus(bool pCancelVisible)
{
    SetCancelVisible(pCancelVisible);
    // Centring happens only when the window was hidden, so repeated calls during one transfer do
    // not move it. adjustSize runs first so that Centre uses the final size.
    if (!isVisible()) {
        adjustSize();
        Centre();
        show();
    }
    raise();
}

void TfrmStatus::HideStatus()
{
    hide();
    fText->clear();
    fProgress->setValue(fProgress->minimum());
}

void TfrmStatus::SetText(const std::string& pText)
{
    fText->setText(ToQString(pText));
}

void TfrmStatus::SetPurpose(const std::string& pText)
{
    fPurpose->setText(ToQString(pText));
    fPurpose->setVisible(!pText.empty());
}

std::string TfrmStatus::Purpose() const
{
    return FromQString(fPurpose->text());
}

std::string TfrmStatus::Text() const
{
    return FromQString(fText->text());
}

void TfrmStatus::SetPosition(int pPosition)
{
    // QProgressBar ignores a value outside its range, so the value is clamped first. For example,
    // with a maximum of 50, a position of 70 shows 50.
    fProgress->setValue(std::clamp(pPosition, fProgress->minimum(), fProgress->maximum()));
}

void TfrmStatus::SetMaximum(int pMaximum)
{
    // A maximum of 0 would make the range empty, and the bar would show a busy indicator instead
    // of progress, so the maximum is kept at 1 or more.
    fProgress->setMaximum(std::max(pMaximum, 1));
}

void TfrmStatus::SetCancelVisible(bool pVisible)
{
    fCancel->setVisible(pVisible);
}

void TfrmStatus::SetTextPointSize(int pPointSize)
{
    QFont font = fText->font();
    font.setPointSize(pPointSize);
    fText->setFont(font);
}

void TfrmStatus::reject()
{
    // The base reject is never called, so Esc cannot close the window.
    if (fCancel->isVisible() && fOnCancel)
        fOnCancel();
}

void TfrmStatus::Centre()
{
    // The window centres on its parent's screen, or on the primary screen when there is no parent;
    // when no screen is available it is left where it is.
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : QApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    move(area.center() - rect().center());
}

} // namespace krn
