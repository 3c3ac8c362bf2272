#pragma once

#include "ui/pages/configpage.h"

#include <string>

namespace krn {

// The "Network Config" page: the names of the eight networked panels, which are fitted, and which
// messages this panel accepts from each.
class TNetworkPage : public TConfigPage {
    Q_OBJECT

public:
    explicit TNetworkPage(TPageContext& pContext, QWidget* pParent = nullptr);

    void RefreshPage() override;
    // This panel's own name on the network, as the network records carry it.
    std::string PanelNameText() const;
    void SetPanelNameText(const std::string& pText);
};

} // namespace krn
