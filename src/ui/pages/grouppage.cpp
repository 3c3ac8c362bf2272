#include "ui/pages/grouppage.h"

#include "platform/qstringconv.h"
#include "site/sitefile.h"
#include "site/tones.h"
#include "ui/pagecontext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace krn {

namespace {

constexpr TSystemType kPairProtocol[3] = {TSystemType::stHochikiLoop, TSystemType::stApolloLoop,
                                          TSystemType::stVANTLoop};
constexpr const char* kEvacNames[3] = {"Cont_Tone_Box", "Cont_Tone_Box_Apollo", "Cont_Tone_Box_VANT"};
constexpr const char* kAlertNames[3] = {"Int_Tone_Box", "Int_Tone_Box_Apollo", "Int_Tone_Box_VANT"};

QComboBox* NewToneBox(const char* pName, const std::vector<std::string>& pItems, QWidget* pParent)
{
    auto* box = new QComboBox(pParent);
    box->setObjectName(QString::fromLatin1(pName));
    for (const std::string& item : pItems)
        box->addItem(ToQString(item));
    return box;
}

} // namespace

TGroupPage::TGroupPage(TPageContext& pContext, QWidget* pParent) : TConfigPage(pContext, pParent)
{
    fEvacLabel = new QLabel(QStringLiteral("Evac Tone"), this);
    fAlertLabel = new QLabel(QStringLiteral("AlertTone"), this);
    fReSound = new QCheckBox(QStringLiteral("New Fire causes ReSound"), this);
    fReSound->setObjectName(QStringLiteral("chkReSound"));
    auto* tones = new QGridLayout;
    tones->addWidget(fEvacLabel, 0, 0);
    tones->addWidget(fAlertLabel, 1, 0);
    for (int pair = 0; pair < 3; ++pair) {
        fEvac[pair] = NewToneBox(kEvacNames[pair], ContinuousToneNames(kPairProtocol[pair]), this);
        fAlert[pair] = NewToneBox(kAlertNames[pair], IntermittentToneNames(kPairProtocol[pair]), this);
        fEvac[pair]->setAccessibleName(QStringLiteral("Evac Tone"));
        fAlert[pair]->setAccessibleName(QStringLiteral("AlertTone"));
        tones->addWidget(fEvac[pair], 0, 1 + pair);
        tones->addWidget(fAlert[pair], 1, 1 + pair);
        connect(fEvac[pair], &QComboBox::currentIndexChanged, this, [this] { ToneChosen(); });
        connect(fAlert[pair], &QComboBox::currentIndexChanged, this, [this] { ToneChosen(); });
    }
    fAlert[1]->setEnabled(false); // the Apollo secondary follows the primary
    connect(fReSound, &QCheckBox::toggled, this, [this](bool on) {
        if (!Filling())
            Context().SiteFile().SetReSound_Function(on);
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fReSound);
    layout->addLayout(tones);
    layout->addStretch(1);
    ProtocolChanged();
}

int TGroupPage::PairOf(TSystemType pProtocol)
{
    switch (pProtocol) {
    case TSystemType::stHochikiLoop:
        return 0;
    case TSystemType::stApolloLoop:
        return 1;
    default:
        return 2;
    }
}

void TGroupPage::RefreshPage() {}

void TGroupPage::ProtocolChanged()
{
    const int shown = PairOf(Context().SiteFile().SystemType());
    for (int pair = 0; pair < 3; ++pair) {
        fEvac[pair]->setVisible(pair == shown);
        fAlert[pair]->setVisible(pair == shown);
    }
    fEvacLabel->setBuddy(fEvac[shown]);
    fAlertLabel->setBuddy(fAlert[shown]);
    SetTonesAndReSoundFromSite();
}

void TGroupPage::DocumentReset()
{
    const TSiteFile& site = Context().SiteFile();
    SetToneSelections(site.IntermittentTone(), site.ContinuousTone());
}

int TGroupPage::AlertToneIndex(TSystemType pProtocol) const
{
    return fAlert[PairOf(pProtocol)]->currentIndex();
}

int TGroupPage::EvacToneIndex(TSystemType pProtocol) const
{
    return fEvac[PairOf(pProtocol)]->currentIndex();
}

void TGroupPage::SetToneSelections(int pAlertIndex, int pEvacIndex)
{
    TFillGuard fill(*this);
    for (int pair = 0; pair < 3; ++pair) {
        fAlert[pair]->setCurrentIndex(pAlertIndex < fAlert[pair]->count() ? pAlertIndex : -1);
        fEvac[pair]->setCurrentIndex(pEvacIndex < fEvac[pair]->count() ? pEvacIndex : -1);
    }
}

void TGroupPage::SetTonesAndReSoundFromSite()
{
    const TSiteFile& site = Context().SiteFile();
    SetToneSelections(site.IntermittentTone(), site.ContinuousTone());
    TFillGuard fill(*this);
    fReSound->setChecked(site.ReSound_Function());
}

void TGroupPage::ToneChosen()
{
    if (Filling())
        return;
    TSiteFile& site = Context().SiteFile();
    const int pair = PairOf(site.SystemType());
    if (pair == 1) {
        // Choosing an Apollo primary pair selects the same pair's secondary.
        TFillGuard fill(*this);
        fAlert[1]->setCurrentIndex(fEvac[1]->currentIndex());
    }
    if (fEvac[pair]->currentIndex() >= 0)
        site.SetContinuousTone(fEvac[pair]->currentIndex());
    if (fAlert[pair]->currentIndex() >= 0)
        site.SetIntermittentTone(fAlert[pair]->currentIndex());
}

} // namespace krn
