#pragma once

#include <QDialog>

class QComboBox;
class QLabel;

namespace krn {

class TTimeSpinButton;
class TZone;

// "Dependency Options": the day (occupied) and night (unoccupied) dependency option of one zone, with
// the detector and alarm reset times the options "A" and "B" use. Nothing is stored until "Accept";
// then the options and the four reset times are written to the zone, and the zone's reset times are
// held to what its options allow (TZone::ApplyDependancyTimeRules).
class TfrmDependancy : public QDialog {
    Q_OBJECT

public:
    explicit TfrmDependancy(QWidget* pParent = nullptr);

    // Fills the dialog from the zone, labelled "Zone " and pRow, and shows it modally; true when it
    // was accepted.
    bool Execute(TZone& pZone, int pRow);
    // What Execute shows, without running the dialog (tests, screenshots).
    void Fill(TZone& pZone, int pRow);

    // "Accept": stores into the zone given to Fill and closes.
    void AcceptClick();

private:
    // Period 0 is the day, 1 the night.
    void OptionChanged(int pPeriod);

    TZone* fZone = nullptr;
    QLabel* fZoneLabel;
    QComboBox* fOption[2];
    TTimeSpinButton* fDetectorReset[2];
    TTimeSpinButton* fAlarmReset[2];
    QLabel* fDetectorNA[2];
    QLabel* fAlarmNA[2];
};

} // namespace krn
