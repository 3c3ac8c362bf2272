#pragma once

#include "ui/pages/configpage.h"

#include <array>
#include <string>

class QCheckBox;
class QLineEdit;

namespace krn {

// The "Network Config" page: the names of the eight networked panels (kept in step with the zones 33
// to 40 that stand for them), which panels are fitted, and which kinds of messages this panel accepts
// from each. The accept boxes of this panel's own column are disabled.
class TNetworkPage : public TConfigPage {
    Q_OBJECT

public:
    static constexpr int kPanelCount = 8;
    static constexpr int kAcceptRows = 5;

    explicit TNetworkPage(TPageContext& pContext, QWidget* pParent = nullptr);

    void RefreshPage() override;
    void ShowPlace(int pRow, int pColumn) override;
    // This panel's own name on the network, as the network records carry it.
    std::string PanelNameText() const;
    void SetPanelNameText(const std::string& pText);

private:
    // PanelNameEdit: the name of the zone that stands for this panel.
    void ShowOwnName();

    std::array<QLineEdit*, kPanelCount + 1> fNames{};                            // 1 to 8
    std::array<QCheckBox*, kPanelCount + 1> fFitted{};                           // 1 to 8
    std::array<std::array<QCheckBox*, kPanelCount + 1>, kAcceptRows> fAccepts{}; // [row][panel]
    QLineEdit* fOwnName;
};

} // namespace krn
