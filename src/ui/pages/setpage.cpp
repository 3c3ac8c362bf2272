#include "ui/pages/setpage.h"

#include "site/sitefile.h"
#include "ui/pagecontext.h"
#include "widgets/timespinbutton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace krn {

TSetPage::TSetPage(TPageContext& pContext, QWidget* pParent) : TConfigPage(pContext, pParent)
{
    fDelayTime = new TTimeSpinButton(this);
    fDelayTime->setObjectName(QStringLiteral("btnDelayTime"));
    fDelayTime->SetMinValue("00:30");
    fDelayTime->SetMaxValue("10:00");
    fDelayTime->SetIncrement(30);
    fDelayTime->SetInfinity(65535);
    fDelayTime->SetIsInfinityAllowed(true);
    fDelayTime->SetValue(300);
    auto* label = new QLabel(QStringLiteral("Delay Time"), this);
    label->setBuddy(fDelayTime);
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(fDelayTime);
    row->addWidget(new QLabel(QStringLiteral("mins"), this));
    row->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addStretch(1);
    fDelayTime->SetOnChange([this] {
        if (!Filling())
            Context().SiteFile().SetDelayTimer(fDelayTime->Value());
    });
}

void TSetPage::RefreshPage() {}

int TSetPage::DelayTime() const
{
    return fDelayTime->Value();
}

void TSetPage::SetDelayTime(int pSeconds)
{
    TFillGuard fill(*this);
    fDelayTime->SetValue(pSeconds);
}

} // namespace krn
