#pragma once

#include "ui/pages/configpage.h"

#include <array>
#include <string>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace krn {

class TSiteFile;
class TSiteRuleList;
class TTimeOfDayEdit;
class TUpDown;

// The "Site Config" page: client and installer, firmware version, maintenance texts and date, day and
// night times, access codes, the clock and the panel options. Every edit is written to the site at
// once.
//
// Access codes: entering either code edit makes the codes unacceptable (CodeOK false: printing and the
// transfers are refused) until an edit is left with a code of 4 digits that differs from the other
// level's. An Access Level 2 code equal to the key switch code hides the level 2 edit: level 2 is then
// reached with the panel's key switch.
class TSitePage : public TConfigPage {
    Q_OBJECT

public:
    explicit TSitePage(TPageContext& pContext, QWidget* pParent = nullptr);

    void RefreshPage() override;
    // The clock (every second).
    void ClockTick();

    // The fields the site records are sent from.
    std::string AccessLevel2Text() const;
    void SetAccessLevel2Text(const std::string& pText);
    std::string AccessLevel3Text() const;
    void SetAccessLevel3Text(const std::string& pText);
    std::string QuiescentText() const;
    // The "Send To Panel?" boxes beside the maintenance date and beside the clock.
    bool SendMaintenanceDate() const;
    bool SendClock() const;
    // Every full refresh clears the maintenance date's box.
    void ClearMaintenanceSend();

    // What leaving the maintenance date edit after typing in it (or Enter in it) does: the date is
    // checked and stored.
    void MaintenanceDateLeft();
    // What leaving an access code edit does (pLevel 2 or 3).
    void AccessCodeLeft(int pLevel);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    // The maintenance date edit shows the stored date.
    void ShowMaintenanceDate();
    // A text edit of the table: its control and the site field it edits.
    struct TTextField {
        QLineEdit* Edit;
        const char* Key; // in the document and in the rules
        std::string (TSiteFile::*Get)() const;
        void (TSiteFile::*Set)(const std::string&);
    };
    // A text field of the site: the document key names its rule (its longest text, its place).
    QLineEdit* NewTextField(const char* pName, const char* pKey, std::string (TSiteFile::*pGet)() const,
                            void (TSiteFile::*pSet)(const std::string&), QWidget* pParent);
    QGroupBox* BuildClientPanel();
    QGroupBox* BuildMaintenancePanel();
    QGroupBox* BuildModesPanel();
    QGroupBox* BuildClockPanel();
    QGroupBox* BuildAccessPanel();
    QGroupBox* BuildOtherPanel();
    // A time edit (pField its name in messages) with its steppers; no pMinutesStepper leaves out the
    // minutes stepper.
    TTimeOfDayEdit* NewTimeEdit(const char* pName, const char* pField, void (TSiteFile::*pSet)(const std::string&),
                                const char* pHoursStepper, const char* pMinutesStepper, QWidget* pParent,
                                QLayout* pInto);
    void StepTime(TTimeOfDayEdit* pEdit, bool pHours, int pDelta);
    // Marks the access codes the rules refuse.
    void MarkAccessCodes(const TSiteRuleList& pRules);
    // The key switch: shows or hides the level 2 edit as its code says.
    void ApplyKeySwitch();
    void FocusBackLater(QLineEdit* pEdit);
    void ApplyGates();

    std::vector<TTextField> fTextFields;
    QLabel* fMainVersion;
    QLineEdit* fMaintDate;
    QCheckBox* fSendDate;
    TTimeOfDayEdit* fReCal;
    std::vector<std::pair<TTimeOfDayEdit*, std::string (TSiteFile::*)() const>> fTimeFields;
    std::array<QCheckBox*, 7> fDay{};
    std::array<QCheckBox*, 7> fNight{};
    QLabel* fTime;
    QLabel* fDate;
    QCheckBox* fSendClock;
    QCheckBox* fBST;
    QLabel* fLvl2Label;
    QLineEdit* fLvl2;
    QLineEdit* fLvl3;
    QCheckBox* fKeyswitch;
    QLabel* fReCalLabel;
    TUpDown* fReCalStepper;
    QCheckBox* fPollingLED;
    QCheckBox* fRealTime;
    bool fChecking = false;
};

} // namespace krn
