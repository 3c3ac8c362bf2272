#pragma once

#include "ui/pages/configpage.h"

#include <array>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;

namespace krn {

class TSiteRuleList;
class TfrmDelay_Time_Prompt;
class TfrmDependancy;
class TTimeSpinButton;

// The "Zone Config" page: the input delay and investigation period of the site, and one row for each
// of the zones 1 to 32 and the networked panels 1 to 8 (zones 33 to 40) with the zone's name, its
// dependency options (through the dependency dialog), its four output delays and, for the panel's own
// zones, what starts the delays. Row r edits zone r; its controls are named by their stem and r
// (txtZPZone1, spnZPRelay11, ...).
//
// A sounder or output delay that puts an "Investigation" zone over the catalogue's limit on the total
// output delay is shown in red, and the delay prompt explains the limit unless its "Do Not show this
// message again" was ticked, which silences it until the program ends.
class TZonePage : public TConfigPage {
    Q_OBJECT

public:
    static constexpr int kRowCount = 40;
    static constexpr int kDependancyRowCount = 32;

    explicit TZonePage(TPageContext& pContext, QWidget* pParent = nullptr);

    // Builds rows 2 to 40 like row 1 (once, when the window is first shown).
    void CreateZonePage();
    void RefreshPage() override;
    void ShowPlace(int pRow, int pColumn) override;
    // Entering the page copies the zone names into their edits (RefreshZoneNames).
    void PageEntered() override;
    void RefreshZoneNames();

    // A click on the dependency edit of row pRow: the dependency dialog, then the page is refilled.
    void DependancyClick(int pRow);

    TfrmDependancy& DependancyDialog() const { return *fDependancy; }
    TfrmDelay_Time_Prompt& DelayPrompt() const { return *fDelayPrompt; }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    struct TZoneRow {
        QLabel* Label = nullptr;
        QLineEdit* Name = nullptr;
        QLineEdit* Dependancy = nullptr; // rows up to 32
        TTimeSpinButton* Sounder = nullptr;
        TTimeSpinButton* Relay1 = nullptr;
        TTimeSpinButton* Relay2 = nullptr;
        TTimeSpinButton* Output = nullptr;
        QCheckBox* Detector = nullptr; // rows up to 32, as the next two
        QCheckBox* MCP = nullptr;
        QCheckBox* EndDelays = nullptr;
    };
    enum class TPrompt { pNone, pAllowed };

    void BuildHeader();
    void BuildRow(int pRow);
    void AlignHeadings();
    void FillRow(int pRow, const TSiteRuleList& pRules);
    // Colours the delay editor by the limit on the total output delay; true when it is over the limit.
    // With pPrompt allowed an editor over the limit also shows the delay prompt.
    bool DelayCheck(int pRow, TTimeSpinButton* pEditor, TPrompt pPrompt);
    void ShowDelayPrompt();
    void DelayEdited(int pRow, TTimeSpinButton* pEditor);

    TTimeSpinButton* fInvestigation = nullptr;
    TTimeSpinButton* fInvestigation1 = nullptr;
    QGridLayout* fHeadings = nullptr;
    QGridLayout* fRowGrid = nullptr;
    std::array<TZoneRow, kRowCount + 1> fRows{}; // 1 to 40
    bool fCreated = false;
    TfrmDependancy* fDependancy;
    TfrmDelay_Time_Prompt* fDelayPrompt;
    bool fDelayPromptSilenced = false;
};

} // namespace krn
