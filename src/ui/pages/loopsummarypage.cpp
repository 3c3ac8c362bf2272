#include "ui/pages/loopsummarypage.h"

#include "ui/pagecontext.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace krn {

TLoopSummaryPage::TLoopSummaryPage(TPageContext& pContext, QWidget* pParent) : TConfigPage(pContext, pParent)
{
    fGrid = new QTableWidget(0, 7, this);
    fGrid->setObjectName(QStringLiteral("sgrdLoop"));
    fGrid->setAccessibleName(QStringLiteral("Loop summary"));

    fLoopGroup = new QGroupBox(QStringLiteral("Show summary for"), this);
    fLoopGroup->setObjectName(QStringLiteral("radgrpLoop"));
    fLoop1 = new QRadioButton(QStringLiteral("Loop 1 "), fLoopGroup);
    fLoop1->setObjectName(QStringLiteral("radLoop1"));
    fLoop1->setChecked(true);
    fLoop2 = new QRadioButton(QStringLiteral("Loop 2"), fLoopGroup);
    fLoop2->setObjectName(QStringLiteral("radLoop2"));
    auto* loops = new QHBoxLayout(fLoopGroup);
    loops->addWidget(fLoop1);
    loops->addWidget(fLoop2);
    for (QRadioButton* b : {fLoop1, fLoop2})
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on && !Filling()) {
                Context().UpdateTransferButtons();
                RefreshPage();
            }
        });

    fEnableChanges = new QCheckBox(QStringLiteral("Enable Type/Zone changes"), this);
    fEnableChanges->setObjectName(QStringLiteral("chkEnableZoneChanges"));

    auto* side = new QVBoxLayout;
    side->addWidget(fLoopGroup);
    side->addWidget(fEnableChanges);
    side->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(fGrid, 1);
    layout->addLayout(side);
}

int TLoopSummaryPage::LoopChoice() const
{
    if (fLoop1->isChecked())
        return 1;
    if (fLoop2->isVisible() || !fLoop2->isHidden())
        return fLoop2->isChecked() ? 2 : 0;
    return 0;
}

void TLoopSummaryPage::SetLoopCount(int pLoops)
{
    TFillGuard fill(*this);
    if (pLoops < 2) {
        if (fLoop2->isChecked())
            fLoop1->setChecked(true);
        fLoop2->hide();
    } else {
        fLoop2->show();
    }
}

void TLoopSummaryPage::ClearEnableChanges()
{
    fEnableChanges->setChecked(false);
}

void TLoopSummaryPage::ResetCursor()
{
    if (fGrid->rowCount() > 1)
        fGrid->setCurrentCell(1, 0);
}

void TLoopSummaryPage::SelectFirstGroup() {}

void TLoopSummaryPage::RefreshPage() {}

} // namespace krn
