#pragma once

#include "ui/pages/configpage.h"

#include <array>
#include <functional>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;

namespace krn {

class TC_EArray;
class TTimeOfDayEdit;

// The text of the warning shown when part pPart (1 to 12) of row pRow of the cause and effect page
// could not be built: "Err 024/3.5" for part 3 of row 5.
std::string CEBuildErrorText(int pPart, int pRow);

// The cause and effect page: the times of the timer events T1 to T16 and the sixteen special events,
// each a row of drop-down lists: the action and its target ("Action"), the condition that starts it
// with its parameters and sense ("Occurs when...."), and the condition that resets it ("Resets
// when...."). Choosing an entry writes the row's stored values at once (in the encoding of cecodec.h)
// and shows the next list of the row; a refill shows the stored values and writes nothing.
//
// Row r's controls are named by their stem and r: Loop1r (action), Device_Selection1CEr (target),
// Loop2r (condition), AND_Event1CEr and lblAND1CEr, Device_Selection2CEr (condition parameter), T_F1CEr
// (condition sense), Loop3r (reset), AND_Event2CEr and lblAND2CEr, Device_Selection3CEr (reset
// parameter), T_F2CEr (reset sense). The device lists of the two loops also take a device chosen in
// the loop's picture (a double-click, or "Choose Device..." of the list's context menu).
class TCEPage : public TConfigPage {
    Q_OBJECT

public:
    static constexpr int kRowCount = 16;

    explicit TCEPage(TPageContext& pContext, QWidget* pParent = nullptr);

    // Builds rows 2 to 16 and the timer edits T2 to T16 like the first (once, when the window is first
    // shown). A part of a row that cannot be built is reported ("Err 024/...") and the rest goes on.
    void CreateC_EPage();
    void RefreshPage() override;
    void ShowPlace(int pRow, int pColumn) override;
    void SetDiagnosticsVisible(bool pVisible) override;
    void DiagnosticsTick() override;

    // The device choice of parameter list pList (1 to 3) of row pRow: opens the loop's picture when the
    // list holds the devices of a loop, and takes the device chosen there.
    void ChooseDeviceFor(int pRow, int pList);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    // One condition ("Occurs when...." or "Resets when...."): its list, AND entry and label,
    // parameter list and sense list, in a cell that keeps its width.
    struct TConditionControls {
        QWidget* Cell = nullptr;
        QComboBox* List = nullptr;
        QLabel* AndLabel = nullptr;
        QComboBox* And = nullptr;
        QComboBox* Parameter = nullptr;
        QComboBox* Sense = nullptr;
    };
    struct TCERow {
        QLabel* Event = nullptr;
        QComboBox* Action = nullptr;
        QComboBox* Target = nullptr;
        TConditionControls Start;
        TConditionControls Reset;
    };
    enum class TWhich { wStart, wReset };

    void BuildTimerEdit(int pEvent);
    void BuildRow(int pRow);
    // Runs one part of building a row; a failure shows its warning and building goes on.
    void GuardedPart(int pPart, int pRow, const std::function<void()>& pBuild);
    void BuildCondition(int pRow, TWhich pWhich, int pFirstPart);

    TC_EArray& Rule(int pRow) const;
    TConditionControls& Condition(int pRow, TWhich pWhich);
    int ConditionElement(TWhich pWhich) const;
    // The handlers of the lists. Each shows what follows in the row, and (unless the page is being
    // filled) writes the row's values.
    void ActionChanged(int pRow);
    void TargetChanged(int pRow);
    void ConditionChanged(int pRow, TWhich pWhich);
    void AndChanged(int pRow, TWhich pWhich);
    void ParameterChanged(int pRow, TWhich pWhich);
    void SenseChanged(int pRow, TWhich pWhich);

    void HideRowAfterAction(int pRow);
    void ShowCondition(int pRow, TWhich pWhich);
    void FillRow(int pRow);
    void FillCondition(int pRow, TWhich pWhich);
    // The loop (1 or 2) whose devices parameter list pList of row pRow holds, 0 for none.
    int DeviceLoopOf(int pRow, int pList) const;

    std::array<TTimeOfDayEdit*, kRowCount + 1> fTimers{}; // T1 to T16
    std::array<TCERow, kRowCount + 1> fRows{};            // 1 to 16
    QWidget* fTimerPanel = nullptr;
    QWidget* fRowPanel = nullptr;
    QWidget* fDiagnostics = nullptr;
    QComboBox* fDiagnosticRow = nullptr;
    std::array<QLineEdit*, 6> fDiagnosticValues{};
    int fConditionWidth = 0;
    int fNarrowConditionWidth = 0;
    bool fCreated = false;
};

} // namespace krn
