/*
 * Shows and edits the detector parameters, which are kept in plain fields. Each setter writes its
 * field and its control under a TSetting guard. The controls' change handlers write back into the
 * fields only while no guard is active, so showing a value is never taken as a user's change. The
 * lower part is a stack: page 0 holds the base-sounder controls, and page 1 holds a cover panel
 * once SetCoverPanel adds one.
 */
#include "ui/dialogs/apollodetectorconfigframe.h"

#include "widgets/sigspinedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace krn {

namespace {

// The group box lists groups 1 to 16, with group g at index g - 1.
constexpr int kLastGroup = 16;

// Guards the setters: while a value is shown, the control's change handler stores nothing.
class TSetting {
public:
    // A counter rather than a flag lets guards nest: an inner guard that ends does not reopen the
    // handlers while an outer setter is still running.
    explicit TSetting(int& pCount) : fCount(pCount) { ++fCount; }
    ~TSetting() { --fCount; }
    TSetting(const TSetting&) = delete;
    TSetting& operator=(const TSetting&) = delete;

private:
    int& fCount;
};

} // namespace

TApollo_Detector_Config_Frame::TApollo_Detector_Config_Frame(QWidget* pParent) : QWidget(pParent)
{
    setObjectName(QStringLiteral("Apollo_Detector_Config_Frame1"));
    fGroupBox1 = new QGroupBox(QStringLiteral("Sensitivity"), this);
    fGroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    fDay = new TSigSpinEdit(fGroupBox1);
    fDay->setObjectName(QStringLiteral("spnDay_Sensitivity"));
    fNight = new TSigSpinEdit(fGroupBox1);
    fNight->setObjectName(QStringLiteral("spnNight_Sensitivity"));
    // The range is set before the starting values, so 100 lies within 75 to 125 when it is shown.
    SetSensitivityRange(75, 125);
    fDay->SetValue(100);
    fNight->SetValue(100);
    auto* spins = new QFormLayout(fGroupBox1);
    spins->addRow(QStringLiteral("&Day (Occupied)"), fDay);
    spins->addRow(QStringLiteral("&Night (Unoccupied)"), fNight);

    fModeLabel = new QLabel(QStringLiteral("Day (Occupied) &Mode"), this);
    fModeLabel->setObjectName(QStringLiteral("lblDayMode"));
    fMode = new QComboBox(this);
    fMode->setObjectName(QStringLiteral("ComboBox1"));
    fMode->addItems({QStringLiteral("Multi"), QStringLiteral("Optical"), QStringLiteral("Heat")});
    fModeLabel->setBuddy(fMode);
    fRemoteLED = new QCheckBox(QStringLiteral("&Remote LED Enabled"), this);
    fRemoteLED->setObjectName(QStringLiteral("chkRemote_LED"));

    fBaseSounderPart = new QWidget(this);
    fBaseSounderPart->setObjectName(QStringLiteral("pnlBaseSounder"));
    fBaseSounder = new QCheckBox(QStringLiteral("Has Ancillary Base Sounder"), fBaseSounderPart);
    fBaseSounder->setObjectName(QStringLiteral("chkBase_Sounder"));
    fInLabel = new QLabel(QStringLiteral("&In"), fBaseSounderPart);
    fInLabel->setObjectName(QStringLiteral("lblIn"));
    fGroup = new QComboBox(fBaseSounderPart);
    fGroup->setObjectName(QStringLiteral("Base_Sounder_Box"));
    for (int g = 1; g <= kLastGroup; ++g)
        fGroup->addItem(QStringLiteral("Group %1").arg(g));
    // No group is selected at the start, to match iBase_Sounder_Group 0.
    fGroup->setCurrentIndex(-1);
    fInLabel->setBuddy(fGroup);
    auto* groupRow = new QHBoxLayout;
    groupRow->addWidget(fInLabel);
    groupRow->addWidget(fGroup, 1);
    auto* lower = new QVBoxLayout(fBaseSounderPart);
    lower->setContentsMargins(0, 0, 0, 0);
    lower->addWidget(fBaseSounder);
    lower->addLayout(groupRow);
    lower->addStretch(1);
    fLower = new QStackedWidget(this);
    fLower->setObjectName(QStringLiteral("stkBaseSounder"));
    fLower->addWidget(fBaseSounderPart);

    auto* modeRow = new QHBoxLayout;
    modeRow->addWidget(fModeLabel);
    modeRow->addWidget(fMode, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(fGroupBox1);
    layout->addLayout(modeRow);
    layout->addWidget(fRemoteLED);
    layout->addWidget(fLower, 1);
    // The group row starts hidden because bHas_Base_Sounder starts false.
    ShowBaseSounderGroup();

    fDay->SetOnChange([this] {
        if (!fSetting)
            iDay_Sensitivity = fDay->Value();
    });
    fNight->SetOnChange([this] {
        if (!fSetting)
            iNight_Sensitivity = fNight->Value();
    });
    // Index -1 (no selection, as SetDay_Mode shows an out-of-range mode) is not stored.
    connect(fMode, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!fSetting && i >= 0)
            iDay_Mode = i;
    });
    connect(fRemoteLED, &QCheckBox::toggled, this, [this](bool on) {
        if (!fSetting)
            bHas_Remote_LED = on;
    });
    // Checking the box while no group has been chosen picks group 1 through the guarded setter, so
    // the group box's handler does not store it a second time. Unchecking keeps the chosen group.
    connect(fBaseSounder, &QCheckBox::toggled, this, [this](bool on) {
        if (fSetting)
            return;
        bHas_Base_Sounder = on;
        if (on && iBase_Sounder_Group <= 0)
            SetBase_Sounder_Group(1);
        ShowBaseSounderGroup();
    });
    connect(fGroup, &QComboBox::currentIndexChanged, this, [this](int i) {
        // Index i stores group i + 1: "Group 3", at index 2, stores 3.
        if (!fSetting && i >= 0)
            iBase_Sounder_Group = i + 1;
    });
}

void TApollo_Detector_Config_Frame::SetDay_Sensitivity(int pValue)
{
    TSetting setting(fSetting);
    iDay_Sensitivity = pValue;
    fDay->SetValue(pValue);
}

void TApollo_Detector_Config_Frame::SetNight_Sensitivity(int pValue)
{
    TSetting setting(fSetting);
    iNight_Sensitivity = pValue;
    fNight->SetValue(pValue);
}

void TApollo_Detector_Config_Frame::SetDay_Mode(int pValue)
{
    TSetting setting(fSetting);
    iDay_Mode = pValue;
    // An out-of-range mode is stored but shown with no selection: SetDay_Mode(5) leaves the box at
    // -1 while Day_Mode answers 5.
    fMode->setCurrentIndex(pValue >= 0 && pValue < fMode->count() ? pValue : -1);
}

void TApollo_Detector_Config_Frame::SetHas_Base_Sounder(bool pValue)
{
    TSetting setting(fSetting);
    bHas_Base_Sounder = pValue;
    fBaseSounder->setChecked(pValue);
    ShowBaseSounderGroup();
}

void TApollo_Detector_Config_Frame::SetHas_Remote_LED(bool pValue)
{
    TSetting setting(fSetting);
    bHas_Remote_LED = pValue;
    fRemoteLED->setChecked(pValue);
}

void TApollo_Detector_Config_Frame::SetBase_Sounder_Group(int pValue)
{
    TSetting setting(fSetting);
    iBase_Sounder_Group = pValue;
    // The same holds for the group: 0 or 17 is stored, while the box shows no selection.
    fGroup->setCurrentIndex(pValue >= 1 && pValue <= kLastGroup ? pValue - 1 : -1);
}

void TApollo_Detector_Config_Frame::SetSensitivityRange(int pMin, int pMax)
{
    TSetting setting(fSetting);
    // Guarded, so no change event the new range raises in either spin edit is stored in the
    // fields.
    for (TSigSpinEdit* spin : {fDay, fNight}) {
        spin->SetMinValue(pMin);
        spin->SetMaxValue(pMax);
    }
}

void TApollo_Detector_Config_Frame::ShowBaseSounderGroup()
{
    // Only the visibility changes; the group box keeps its selection while it is hidden.
    fInLabel->setVisible(bHas_Base_Sounder);
    fGroup->setVisible(bHas_Base_Sounder);
}

void TApollo_Detector_Config_Frame::SetCoverPanel(QWidget* pPanel)
{
    // Pages are added in order, so only the first panel added becomes page 1, the page SetCovered
    // shows.
    fLower->addWidget(pPanel);
}

void TApollo_Detector_Config_Frame::SetCovered(bool pCovered)
{
    // Without a cover panel SetCovered does nothing, and Covered stays false.
    if (fLower->count() > 1)
        fLower->setCurrentIndex(pCovered ? 1 : 0);
}

bool TApollo_Detector_Config_Frame::Covered() const
{
    return fLower->currentIndex() == 1;
}

} // namespace krn
