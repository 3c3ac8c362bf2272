#pragma once

#include "ui/pages/configpage.h"

namespace krn {

class TfrmLoop;

// The "Loop 1" and "Loop 2" pages: the drawn view of one loop, where devices are placed, changed and
// removed.
class TLoopPage : public TConfigPage {
    Q_OBJECT

public:
    TLoopPage(TPageContext& pContext, int pLoopNumber, QWidget* pParent = nullptr);

    int LoopNumber() const { return fLoopNumber; }
    TfrmLoop* LoopView() const { return fView; }

    // The view shows the document's loop with the palette of its protocol.
    void RefreshPage() override;
    void ShowPlace(int pRow, int pColumn) override;
    void PageEntered() override;
    void DocumentReset() override;

private:
    void BindLoop();

    int fLoopNumber;
    TfrmLoop* fView;
};

} // namespace krn
