#pragma once

#include "ui/pages/configpage.h"

class QCheckBox;
class QGroupBox;
class QRadioButton;
class QTableWidget;

namespace krn {

// The "Loop Summary" page: the devices of one loop as rows of text, edited in place, with the zone or
// group list beside it.
class TLoopSummaryPage : public TConfigPage {
    Q_OBJECT

public:
    explicit TLoopSummaryPage(TPageContext& pContext, QWidget* pParent = nullptr);

    // The loop chosen in "Show summary for": 1, 2, or 0 for none.
    int LoopChoice() const;
    // Offers "Loop 2" only on a two-loop site.
    void SetLoopCount(int pLoops);
    // Clears "Enable Type/Zone changes".
    void ClearEnableChanges();
    // Puts the grid's cursor on its first device row, ending any edit (names typed are written back).
    void ResetCursor();
    // Selects the first entry of the group list beside the summary.
    void SelectFirstGroup();

    void RefreshPage() override;

private:
    QTableWidget* fGrid;
    QGroupBox* fLoopGroup;
    QRadioButton* fLoop1;
    QRadioButton* fLoop2;
    QCheckBox* fEnableChanges;
};

} // namespace krn
