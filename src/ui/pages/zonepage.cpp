#include "ui/pages/zonepage.h"

namespace krn {

TZonePage::TZonePage(TPageContext& pContext, QWidget* pParent) : TConfigPage(pContext, pParent) {}

void TZonePage::CreateZonePage() {}

void TZonePage::RefreshPage() {}

void TZonePage::PageEntered() {}

} // namespace krn
