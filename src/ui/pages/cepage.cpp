#include "ui/pages/cepage.h"

namespace krn {

TCEPage::TCEPage(TPageContext& pContext, QWidget* pParent) : TConfigPage(pContext, pParent) {}

void TCEPage::CreateC_EPage() {}

void TCEPage::RefreshPage() {}

} // namespace krn
