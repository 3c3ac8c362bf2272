#pragma once

#include "site/systemtype.h"
#include "ui/pages/configpage.h"

class QAction;
class QActionGroup;
class QCheckBox;
class QComboBox;
class QLabel;

namespace krn {

class TSigSpinEdit;
class TTimeSpinButton;
class TZoneMatrixGrid;

// The "Group Config" page: which sounder groups each zone triggers and how (off, alert or evacuate),
// the groups of the two panel sounders, the phased delay, "New Fire causes ReSound" and the tones of the
// site's protocol.
//
// The grid is edited with a tool: "Off", "Alert" or "  Evac  " (SounderSelected 0, 1, 2). A click on a
// group cell writes the tool's state to it, and a drag writes it to the whole rectangle. "Set All Off",
// "Set All to Evac" and "Set All to Alert" write every zone's groups and leave no tool chosen
// (SounderSelected -1), so that the grid changes nothing until a tool is chosen again. In the grid the
// keys 0, 1 and 2 write off, alert and evacuate to the current cell (or the selected rectangle).
class TGroupPage : public TConfigPage {
    Q_OBJECT

public:
    explicit TGroupPage(TPageContext& pContext, QWidget* pParent = nullptr);

    void RefreshPage() override;
    void ShowPlace(int pRow, int pColumn) override;
    // Shows the tone lists of the site's protocol and selects the site's tones in them.
    void ProtocolChanged() override;
    // Every pair of tone lists takes the site's tones.
    void DocumentReset() override;

    // The tone lists' selections (-1 for none) of the pair a protocol shows, and the same selections
    // on all three pairs (a load from the panel).
    int AlertToneIndex(TSystemType pProtocol) const;
    int EvacToneIndex(TSystemType pProtocol) const;
    void SetToneSelections(int pAlertIndex, int pEvacIndex);
    // "New Fire causes ReSound" and the plain tone pair from the site.
    void SetTonesAndReSoundFromSite();

    // The group tool in use: 0 off, 1 alert, 2 evacuate, -1 none.
    int SounderSelected() const { return FSounderSelected; }
    void SetSounderSelected(int pState);
    // A cell chosen, and a rectangle released, in the grid's rows (zones 1 to 40) and columns.
    void CellSelected(int pZone, int pColumn);
    void RectangleReleased(int pTopZone, int pBottomZone, int pLeftColumn, int pRightColumn);
    // Writes a state to every group cell of a rectangle (the keys 0, 1 and 2 in the grid do, whatever
    // the tool).
    void WriteState(int pState, int pTopZone, int pBottomZone, int pLeftColumn, int pRightColumn);
    // "Set All Off" (0), "Set All to Alert" (1), "Set All to Evac" (2).
    void SetAll(int pState);

    TZoneMatrixGrid* Grid() const { return fGrid; }

private:
    // The pair of lists shown for a protocol: 0 plain (Hochiki), 1 Apollo, 2 VANT.
    static int PairOf(TSystemType pProtocol);
    void ToneChosen();
    QWidget* BuildToolBar();

    int FSounderSelected = 0;
    QActionGroup* fTools;
    QAction* fTool[3];
    TZoneMatrixGrid* fGrid = nullptr;
    TSigSpinEdit* fPanelSounder[2];
    TTimeSpinButton* fPhasedDelay;
    QComboBox* fEvac[3];
    QComboBox* fAlert[3];
    QLabel* fEvacLabel;
    QLabel* fAlertLabel;
    QCheckBox* fReSound;
};

} // namespace krn
