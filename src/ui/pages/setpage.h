#pragma once

#include "ui/pages/configpage.h"

#include <array>

class QAction;
class QActionGroup;
class QCheckBox;
class QLabel;

namespace krn {

class TTimeSpinButton;
class TZoneMatrixGrid;

// The "Set Config" page: which output sets and panel relays each zone triggers and how (not
// triggered, pulsed, continuous or delayed by the "Delay Time"), and which sets are silenceable.
//
// The grid is edited with a tool ("Not Triggered", "Pulsed", "Continuous", "Delayed": SetSelected 0 to
// 3) as on the group page; "Clear All" clears every zone's sets and leaves no tool chosen. Only Hochiki
// and VANT loops drive output sets pulsed: on other loops "Pulsed" is written to the panel relay
// columns only. In the grid the keys 0 to 3 write the four states to the current cell (or the selected
// rectangle).
class TSetPage : public TConfigPage {
    Q_OBJECT

public:
    explicit TSetPage(TPageContext& pContext, QWidget* pParent = nullptr);

    void RefreshPage() override;
    void ShowPlace(int pRow, int pColumn) override;
    // The "Delay Time" editor, in seconds (65535 for infinity). An edit is written to the site's
    // DelayTimer at once.
    int DelayTime() const;
    void SetDelayTime(int pSeconds);

    // The set tool in use: 0 to 3, -1 none.
    int SetSelected() const { return FSetSelected; }
    void SetSetSelected(int pState);
    // A cell chosen, and a rectangle released, in the grid's rows (zones 1 to 40) and columns.
    void CellSelected(int pZone, int pColumn);
    void RectangleReleased(int pTopZone, int pBottomZone, int pLeftColumn, int pRightColumn);
    // Writes a state to every set cell of a rectangle, under the rule for "Pulsed" (the keys 0 to 3 in
    // the grid do, whatever the tool).
    void WriteState(int pState, int pTopZone, int pBottomZone, int pLeftColumn, int pRightColumn);
    // "Clear All".
    void ClearAll();

    TZoneMatrixGrid* Grid() const { return fGrid; }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    // Pulsed output sets are refused on loops other than Hochiki and VANT.
    bool PulsedSetsRefused() const;
    QWidget* BuildToolBar();
    // Puts each silenceable box, and the two headings, above their columns of the grid.
    void PlaceSilenceBoxes();

    int FSetSelected = 0;
    QActionGroup* fTools;
    std::array<QAction*, 4> fTool{};
    TTimeSpinButton* fDelayTime;
    QWidget* fSilenceStrip;
    QWidget* fHeadingStrip;
    QLabel* fSetsTitle;
    QLabel* fRelaysTitle;
    std::array<QCheckBox*, 19> fSilenceable{}; // 1 to 18
    TZoneMatrixGrid* fGrid = nullptr;
};

} // namespace krn
