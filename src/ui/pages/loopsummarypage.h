#pragma once

#include "ui/pages/configpage.h"

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QStackedWidget;
class QTableWidget;
class QTableWidgetItem;

namespace krn {

class TDevice_Selection_Frame;
class TSigSpinEdit;
class TZYLLoop;

// The "Loop Summary" page: the devices of one loop as rows of text, edited in place, with the zone or
// group list beside it. The type and the zone, group or set of a device change only while "Enable
// Type/Zone changes" is ticked; its name is typed into its row; its base sounder is chosen from a list
// laid over the row. The alarm verification counts of the site sit beside the grid.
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

    // RefreshLoopSummaryPage: the zone list, the summary and the alarm verification counts.
    void RefreshPage() override;
    void ProtocolChanged() override;
    void SetDiagnosticsVisible(bool pVisible) override;
    void DiagnosticsTick() override;
    void EnforceNameLengths() override;
    bool NameBeingTyped() const override;

    // The summary alone (RefreshLoopSummary), and the zone or group list beside it (RefreshZoneList).
    void RefreshLoopSummary();
    void RefreshZoneList();
    // A click on a cell of the grid (sgrdLoopSelectCell), and Enter in it.
    void SelectSummaryCell(int pRow, int pColumn);
    void EnterKey();
    // The device of a grid row.
    int RowToDeviceIndex(int pRow) const;
    // The names typed into the grid are written to their devices.
    void Update_Device_Names_Database();
    // A click on a cell of the zone list.
    void SelectZoneCell(int pRow, int pColumn);

    int SelectedSummaryDevice() const { return fSelectedSummaryDevice; }
    int ZoneGroupIndex() const { return FZoneGroupIndex; }
    TDevice_Selection_Frame* Device_Selection_Frame1() const { return fToolFrame; }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    TZYLLoop* ShownLoop() const;
    void FillLoopSummaryRow(const TZYLLoop& pLoop, int pIndex);
    QTableWidgetItem* Cell(int pRow, int pColumn);
    void TypeCellClick(int pIndex, int pRow);
    void ZoneCellClick(int pIndex, int pRow);
    void BaseSounderCellClick(int pIndex, int pRow);
    void EditDevice(int pIndex);
    void ApplyZonePick(bool pHide);
    void ApplyBaseSounderPick();
    void PlaceOverRow(QListWidget* pList, int pRow, int pColumn);
    void HidePickLists();
    void NameCommitted(QTableWidgetItem* pItem);
    void ZoneNameCommitted(QTableWidgetItem* pItem);
    void EnableChangesClicked(bool pOn);
    bool RefuseNameKey(QEvent* pEvent, int pCellLength);
    // Cuts a name edited in a cell to pMax characters, with a warning beep.
    void HoldToLength(QTableWidgetItem* pItem, int pMax);
    bool WarnChangesDisabled();

    TDevice_Selection_Frame* fToolFrame;
    QLabel* fLoopType;
    QTableWidget* fGrid;
    QGroupBox* fLoopGroup;
    QRadioButton* fLoop1;
    QRadioButton* fLoop2;
    QCheckBox* fEnableChanges;
    QGroupBox* fVerification;
    TSigSpinEdit* fMCPDelay;
    TSigSpinEdit* fIODelay;
    TSigSpinEdit* fDetectorDelay;
    QGroupBox* fZoneGroup;
    QRadioButton* fZones;
    QRadioButton* fGroups;
    QStackedWidget* fZoneOrGroupList;
    QTableWidget* fZoneGrid;
    QListWidget* fGroupList;
    QListWidget* fZGSList;
    QListWidget* fBSList;
    QWidget* fDiagnostics;
    std::array<QLineEdit*, 3> fDiagnosticEdits{};

    int FLoop = 1;
    int FCurrentRow = -1;
    int FZoneGroupIndex = 1;
    bool FZoneModified = false;
    bool fDiagnosticsVisible = false;
    int fSelectedSummaryDevice = 0;
    int fPickRow = -1;
};

} // namespace krn
