#include "ui/pages/networkpage.h"

#include "site/sitefile.h"
#include "ui/pagecontext.h"

namespace krn {

TNetworkPage::TNetworkPage(TPageContext& pContext, QWidget* pParent) : TConfigPage(pContext, pParent) {}

void TNetworkPage::RefreshPage() {}

std::string TNetworkPage::PanelNameText() const
{
    return Context().SiteFile().RepeaterList()->PanelName();
}

void TNetworkPage::SetPanelNameText(const std::string& pText)
{
    Context().SiteFile().RepeaterList()->SetPanelName(pText);
}

} // namespace krn
