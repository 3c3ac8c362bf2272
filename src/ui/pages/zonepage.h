#pragma once

#include "ui/pages/configpage.h"

namespace krn {

// The "Zone Config" page: zone names, output delays and dependency options of the 40 zone rows.
class TZonePage : public TConfigPage {
    Q_OBJECT

public:
    explicit TZonePage(TPageContext& pContext, QWidget* pParent = nullptr);

    // Builds the zone rows (once, when the window is first shown).
    void CreateZonePage();
    void RefreshPage() override;
    // Entering the page copies the zone names into their edits.
    void PageEntered() override;
};

} // namespace krn
