#include "ui/pages/sitepage.h"

#include "platform/qstringconv.h"
#include "site/sitefile.h"
#include "ui/pagecontext.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace krn {

TSitePage::TSitePage(TPageContext& pContext, QWidget* pParent) : TConfigPage(pContext, pParent)
{
    fLvl2 = new QLineEdit(this);
    fLvl2->setObjectName(QStringLiteral("txtLvl2"));
    fLvl2->setMaxLength(4);
    fLvl3 = new QLineEdit(this);
    fLvl3->setObjectName(QStringLiteral("txtLvl3"));
    fLvl3->setMaxLength(4);
    fQuies = new QLineEdit(this);
    fQuies->setObjectName(QStringLiteral("txtQuiesString"));
    fQuies->setMaxLength(40);
    fSendDate = new QCheckBox(QStringLiteral("Send To Panel?"), this);
    fSendDate->setObjectName(QStringLiteral("SendToPanel"));
    fSendClock = new QCheckBox(QStringLiteral("Send To Panel?"), this);
    fSendClock->setObjectName(QStringLiteral("UploadTimeSelect"));
    fSendClock->setChecked(true);
    fTime = new QLabel(this);
    fTime->setObjectName(QStringLiteral("stxtCurrentTime"));
    fDate = new QLabel(this);
    fDate->setObjectName(QStringLiteral("stxtCurrentDate"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Normal String :"), fQuies);
    form->addRow(QStringLiteral("Maintenance Date :"), fSendDate);
    form->addRow(QStringLiteral("Access Level 2 Code : "), fLvl2);
    form->addRow(QStringLiteral("Access Level 3 Code : "), fLvl3);
    form->addRow(fTime, fDate);
    form->addRow(QString(), fSendClock);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch(1);
    connect(fLvl2, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!Filling())
            Context().SiteFile().SetAL2Code(FromQString(t));
    });
    connect(fLvl3, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!Filling())
            Context().SiteFile().SetAL3Code(FromQString(t));
    });
    connect(fQuies, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!Filling())
            Context().SiteFile().SetQuiescentString(FromQString(t));
    });
    ClockTick();
}

void TSitePage::RefreshPage()
{
    TFillGuard fill(*this);
    const TSiteFile& site = Context().SiteFile();
    fLvl2->setText(ToQString(site.AL2Code()));
    fLvl3->setText(ToQString(site.AL3Code()));
    fQuies->setText(ToQString(site.QuiescentString()));
    fSendClock->setChecked(site.CopyTime());
}

void TSitePage::ClockTick()
{
    const QDateTime now = QDateTime::currentDateTime();
    fTime->setText(now.toString(QStringLiteral("HH:mm:ss")));
    fDate->setText(now.toString(QStringLiteral("dd/MM/yyyy")));
}

std::string TSitePage::AccessLevel2Text() const
{
    return FromQString(fLvl2->text());
}

void TSitePage::SetAccessLevel2Text(const std::string& pText)
{
    fLvl2->setText(ToQString(pText));
}

std::string TSitePage::AccessLevel3Text() const
{
    return FromQString(fLvl3->text());
}

void TSitePage::SetAccessLevel3Text(const std::string& pText)
{
    fLvl3->setText(ToQString(pText));
}

std::string TSitePage::QuiescentText() const
{
    return FromQString(fQuies->text());
}

bool TSitePage::SendMaintenanceDate() const
{
    return fSendDate->isChecked();
}

bool TSitePage::SendClock() const
{
    return fSendClock->isChecked();
}

void TSitePage::ClearMaintenanceSend()
{
    fSendDate->setChecked(false);
}

} // namespace krn
