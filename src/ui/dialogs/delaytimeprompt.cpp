/*
 * Builds a modal warning dialog. It holds the style's warning icon, the fixed over-limit text, a
 * bold label for the limit, a "do not show again" check box and an OK button. Execute fills in the
 * limit, runs the dialog and returns the check box state, which the caller uses to decide whether
 * to show the warning again.
 */
#include "ui/dialogs/delaytimeprompt.h"

#include "platform/qstringconv.h"
#include "site/sitefile.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace krn {

TfrmDelay_Time_Prompt::TfrmDelay_Time_Prompt(QWidget* pParent) : QDialog(pParent)
{
    setObjectName(QStringLiteral("frmDelay_Time_Prompt"));
    setWindowTitle(QStringLiteral("Output Delay"));
    setModal(true);

    auto* icon = new QLabel(this);
    // The icon is sized by the style's message-box metric so that it matches the platform's own
    // message boxes.
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(size, size));
    auto* text = new QLabel(QString::fromLatin1(kOutputDelayLimitWarning), this);
    text->setObjectName(QStringLiteral("lblPrompt"));
    fLimit = new QLabel(this);
    fLimit->setObjectName(QStringLiteral("lblLimit"));
    QFont bold = fLimit->font();
    bold.setBold(true);
    fLimit->setFont(bold);
    fDoNotShow = new QCheckBox(QStringLiteral("Do Not show this message again"), this);
    fDoNotShow->setObjectName(QStringLiteral("chkDoNotShow"));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    // OK is the only button, and it only accepts the dialog.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* texts = new QVBoxLayout;
    texts->addWidget(text);
    texts->addWidget(fLimit);
    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addLayout(texts, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(fDoNotShow);
    bottom->addStretch(1);
    bottom->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addSpacing(6);
    layout->addLayout(bottom);
    // The fixed size constraint holds the dialog at its layout's size hint, so the user cannot
    // resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TfrmDelay_Time_Prompt::Fill(int pMaxOutputDelay)
{
    // The text comes from OutputDelayLimitText, and Fill can be called again to replace it.
    fLimit->setText(ToQString(OutputDelayLimitText(pMaxOutputDelay)));
}

bool TfrmDelay_Time_Prompt::Execute(int pMaxOutputDelay)
{
    Fill(pMaxOutputDelay);
    // The result of exec is ignored: OK and closing the window both lead to the same return.
    exec();
    // The check box is read after the dialog closes, so its state at close time is what counts.
    return DoNotShowAgain();
}

bool TfrmDelay_Time_Prompt::DoNotShowAgain() const
{
    return fDoNotShow->isChecked();
}

} // namespace krn
