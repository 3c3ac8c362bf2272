#pragma once

#include "site/systemtype.h"
#include "ui/pages/configpage.h"

class QCheckBox;
class QComboBox;
class QLabel;

namespace krn {

// The "Group Config" page: which sounder groups each zone triggers, the panel sounders, the phased
// delay and the tones of the site's protocol.
class TGroupPage : public TConfigPage {
    Q_OBJECT

public:
    explicit TGroupPage(TPageContext& pContext, QWidget* pParent = nullptr);

    void RefreshPage() override;
    // Shows the tone lists of the site's protocol and selects the site's tones in them.
    void ProtocolChanged() override;
    // Every pair of tone lists takes the site's tones.
    void DocumentReset() override;

    // The tone lists' selections (-1 for none) of the pair a protocol shows, and the same selections
    // on all three pairs (a load from the panel).
    int AlertToneIndex(TSystemType pProtocol) const;
    int EvacToneIndex(TSystemType pProtocol) const;
    void SetToneSelections(int pAlertIndex, int pEvacIndex);
    // "New Fire causes ReSound" and the plain tone pair from the site.
    void SetTonesAndReSoundFromSite();

private:
    // The pair of lists shown for a protocol: 0 plain (Hochiki), 1 Apollo, 2 VANT.
    static int PairOf(TSystemType pProtocol);
    void ToneChosen();

    QComboBox* fEvac[3];
    QComboBox* fAlert[3];
    QLabel* fEvacLabel;
    QLabel* fAlertLabel;
    QCheckBox* fReSound;
};

} // namespace krn
