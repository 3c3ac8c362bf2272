#include "ui/pages/configpage.h"

namespace krn {

TConfigPage::TConfigPage(TPageContext& pContext, QWidget* pParent) : QWidget(pParent), fContext(pContext) {}

} // namespace krn
