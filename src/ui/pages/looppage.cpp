#include "ui/pages/looppage.h"

namespace krn {

TLoopPage::TLoopPage(TPageContext& pContext, int pLoopNumber, QWidget* pParent)
    : TConfigPage(pContext, pParent), fLoopNumber(pLoopNumber)
{
}

void TLoopPage::RefreshPage() {}

void TLoopPage::PageEntered() {}

} // namespace krn
