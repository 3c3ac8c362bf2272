#pragma once

#include "ui/pages/configpage.h"

namespace krn {

// The cause and effect page: the sixteen timer events T1 to T16 and the sixteen rules.
class TCEPage : public TConfigPage {
    Q_OBJECT

public:
    explicit TCEPage(TPageContext& pContext, QWidget* pParent = nullptr);

    // Builds the rows (once, when the window is first shown).
    void CreateC_EPage();
    void RefreshPage() override;
};

} // namespace krn
