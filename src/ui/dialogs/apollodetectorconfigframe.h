#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QStackedWidget;

namespace krn {

class TSigSpinEdit;

// The parameter part of the device configuration dialog: day and night sensitivity (or volume), the
// day mode of multi-sensors, the remote LED and the base sounder with its group. Each value has a
// setter that also shows it; the controls store what the user changes at once in the values, which
// the dialog writes to the device when it is accepted.
class TApollo_Detector_Config_Frame : public QWidget {
    Q_OBJECT

public:
    explicit TApollo_Detector_Config_Frame(QWidget* pParent = nullptr);

    int Day_Sensitivity() const { return iDay_Sensitivity; }
    void SetDay_Sensitivity(int pValue);
    int Night_Sensitivity() const { return iNight_Sensitivity; }
    void SetNight_Sensitivity(int pValue);
    // 0 "Multi", 1 "Optical", 2 "Heat".
    int Day_Mode() const { return iDay_Mode; }
    void SetDay_Mode(int pValue);
    bool Has_Base_Sounder() const { return bHas_Base_Sounder; }
    void SetHas_Base_Sounder(bool pValue);
    bool Has_Remote_LED() const { return bHas_Remote_LED; }
    void SetHas_Remote_LED(bool pValue);
    // The sounder group of the base sounder, 1 to 16; 0 while none was chosen.
    int Base_Sounder_Group() const { return iBase_Sounder_Group; }
    void SetBase_Sounder_Group(int pValue);

    // The range of both spin edits.
    void SetSensitivityRange(int pMin, int pMax);

    QGroupBox* GroupBox1() const { return fGroupBox1; }
    TSigSpinEdit* DaySensitivityEdit() const { return fDay; }
    TSigSpinEdit* NightSensitivityEdit() const { return fNight; }
    QComboBox* DayModeBox() const { return fMode; }
    QLabel* DayModeLabel() const { return fModeLabel; }
    QCheckBox* RemoteLEDBox() const { return fRemoteLED; }
    QCheckBox* BaseSounderBox() const { return fBaseSounder; }
    QComboBox* BaseSounderGroupBox() const { return fGroup; }

    // The lower part (the base sounder) can be covered by a panel of the dialog.
    void SetCoverPanel(QWidget* pPanel);
    void SetCovered(bool pCovered);
    bool Covered() const;

private:
    void ShowBaseSounderGroup();

    int iDay_Sensitivity = 100;
    int iNight_Sensitivity = 100;
    int iDay_Mode = 0;
    bool bHas_Base_Sounder = false;
    bool bHas_Remote_LED = false;
    int iBase_Sounder_Group = 0;
    int fSetting = 0;

    QGroupBox* fGroupBox1;
    TSigSpinEdit* fDay;
    TSigSpinEdit* fNight;
    QLabel* fModeLabel;
    QComboBox* fMode;
    QCheckBox* fRemoteLED;
    QStackedWidget* fLower;
    QWidget* fBaseSounderPart;
    QCheckBox* fBaseSounder;
    QLabel* fInLabel;
    QComboBox* fGroup;
};

} // namespace krn
