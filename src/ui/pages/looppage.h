#pragma once

#include "ui/pages/configpage.h"

namespace krn {

// The "Loop 1" and "Loop 2" pages: the drawn view of one loop, where devices are placed, changed and
// removed.
class TLoopPage : public TConfigPage {
    Q_OBJECT

public:
    TLoopPage(TPageContext& pContext, int pLoopNumber, QWidget* pParent = nullptr);

    int LoopNumber() const { return fLoopNumber; }
    void RefreshPage() override;
    void PageEntered() override;

private:
    int fLoopNumber;
};

} // namespace krn
