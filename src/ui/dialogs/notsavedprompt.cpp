/*
 * Implements a modal three-answer prompt. The constructor builds an icon, a word-wrapped label and
 * the Yes, No and Cancel buttons, then fills them with TSigSaveDialog's default texts; SetTexts
 * can replace those texts before any showing. Each button stores its answer in fAnswer before it
 * closes the dialog. Ask resets the answer, runs the dialog with exec and returns what was stored,
 * so Esc or the window's close button give prCancel.
 */
#include "ui/dialogs/notsavedprompt.h"

#include "platform/qstringconv.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace krn {

TFormFileNotSaved::TFormFileNotSaved(QWidget* pParent) : QDialog(pParent)
{
    setObjectName(QStringLiteral("FormFileNotSaved"));
    setModal(true);
    auto* icon = new QLabel(this);
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(size, size));
    fLabel = new QLabel(this);
    fLabel->setObjectName(QStringLiteral("LabelNotSavedWarning"));
    // A minimum of 40 average characters keeps a short label from producing a narrow dialog;
    // longer text wraps instead of widening it.
    fLabel->setMinimumWidth(fLabel->fontMetrics().averageCharWidth() * 40);
    fLabel->setWordWrap(true);
    fYes = new QPushButton(this);
    fYes->setObjectName(QStringLiteral("BitBtnYes"));
    fYes->setDefault(true);
    fNo = new QPushButton(this);
    fNo->setObjectName(QStringLiteral("BitBtnNo"));
    fCancel = new QPushButton(this);
    fCancel->setObjectName(QStringLiteral("BitBtnCancel"));

    auto* text = new QHBoxLayout;
    text->addWidget(icon, 0, Qt::AlignTop);
    text->addWidget(fLabel, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(fYes);
    buttons->addWidget(fNo);
    buttons->addWidget(fCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(text);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    // With a fixed size constraint the dialog always takes its layout's size hint, so it resizes
    // itself when SetTexts changes the label.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(fYes, &QPushButton::clicked, this, [this] {
        // Yes and No both accept, so exec's return value cannot tell them apart; callers need
        // fAnswer for that.
        fAnswer = TSigPromptResult::prYes;
        accept();
    });
    connect(fNo, &QPushButton::clicked, this, [this] {
        fAnswer = TSigPromptResult::prNo;
        accept();
    });
    connect(fCancel, &QPushButton::clicked, this, [this] {
        fAnswer = TSigPromptResult::prCancel;
        reject();
    });
    SetTexts({TSigSaveDialog::kDefaultCaption, TSigSaveDialog::kDefaultLabel, TSigSaveDialog::kDefaultYes,
              TSigSaveDialog::kDefaultNo, TSigSaveDialog::kDefaultCancel});
}

void TFormFileNotSaved::SetTexts(const TSigNotSavedTexts& pTexts)
{
    setWindowTitle(ToQString(pTexts.Caption));
    fLabel->setText(ToQString(pTexts.Label));
    fYes->setText(ToQString(pTexts.Yes));
    fNo->setText(ToQString(pTexts.No));
    fCancel->setText(ToQString(pTexts.Cancel));
}

TSigPromptResult TFormFileNotSaved::Ask()
{
    // The reset stops an earlier showing's Yes or No from leaking into a showing that is closed
    // with Esc or the window's close button.
    fAnswer = TSigPromptResult::prCancel;
    exec();
    return fAnswer;
}

} // namespace krn
