#pragma once

#include "ui/pages/configpage.h"

namespace krn {

class TTimeSpinButton;

// The "Set Config" page: which output sets and panel relays each zone triggers, the silenceable sets
// and the delay time.
class TSetPage : public TConfigPage {
    Q_OBJECT

public:
    explicit TSetPage(TPageContext& pContext, QWidget* pParent = nullptr);

    void RefreshPage() override;
    // The "Delay Time" editor, in seconds (65535 for infinity).
    int DelayTime() const;
    void SetDelayTime(int pSeconds);

private:
    TTimeSpinButton* fDelayTime;
};

} // namespace krn
