#pragma once

#include "ui/pages/configpage.h"

#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace krn {

// The "Site Config" page: client and installer, firmware version, maintenance texts and date, day and
// night times, access codes, the clock and the panel options.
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

private:
    QLineEdit* fLvl2;
    QLineEdit* fLvl3;
    QLineEdit* fQuies;
    QCheckBox* fSendDate;
    QCheckBox* fSendClock;
    QLabel* fTime;
    QLabel* fDate;
};

} // namespace krn
