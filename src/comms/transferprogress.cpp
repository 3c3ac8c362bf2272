/*
 * Turns a transfer's plan of weighted sections into one bar position from 0 to kScale. Start
 * resets the plan, EnterSection moves to a section, and the setters move within it. Each change
 * goes through Update, which only ever raises the shown position.
 */
#include "comms/transferprogress.h"

#include <algorithm>

namespace krn {

void TTransferProgress::Start(std::vector<TSection> Plan)
{
    fPlan = std::move(Plan);
    fIncluded.assign(fPlan.size(), true);
    fCurrent = 0;
    fEntered = false;
    fSectionMax = 1;
    fSectionPosition = 0;
    fShown = 0;
}

void TTransferProgress::EnterSection(TDataType Step)
{
    // Once a section is entered, the search starts after it, so a repeated step reaches its next
    // section and an unknown step changes nothing.
    for (std::size_t i = fEntered ? fCurrent + 1 : 0; i < fPlan.size(); ++i) {
        if (fPlan[i].Step != Step || !fIncluded[i])
            continue;
        fCurrent = i;
        fEntered = true;
        fSectionMax = std::max(fPlan[i].Weight, 1);
        fSectionPosition = 0;
        Update();
        return;
    }
}

void TTransferProgress::SetIncluded(TDataType Step, bool Included)
{
    // Only sections not yet begun change.
    for (std::size_t i = fEntered ? fCurrent + 1 : 0; i < fPlan.size(); ++i)
        if (fPlan[i].Step == Step)
            fIncluded[i] = Included;
    Update();
}

void TTransferProgress::SetSectionMax(int Max)
{
    fSectionMax = std::max(Max, 1);
    Update();
}

void TTransferProgress::SetSectionPosition(int Position)
{
    fSectionPosition = Position;
    Update();
}

void TTransferProgress::Finish()
{
    fShown = kScale;
}

void TTransferProgress::Update()
{
    if (!fEntered)
        return;
    long long total = 0;
    long long done = 0;
    for (std::size_t i = 0; i < fPlan.size(); ++i) {
        if (!fIncluded[i])
            continue;
        total += fPlan[i].Weight;
        if (i < fCurrent)
            done += fPlan[i].Weight;
    }
    if (total <= 0)
        return;
    // Example: weights 10, 20, 30 at section 1, position 5 of 10: done 10, within 10, so
    // 20*1000/60 gives 333.
    const long long within =
        static_cast<long long>(fPlan[fCurrent].Weight) * std::clamp(fSectionPosition, 0, fSectionMax) / fSectionMax;
    const int position = static_cast<int>((done + within) * kScale / total);
    // The running maximum keeps the bar from going back.
    fShown = std::clamp(std::max(fShown, position), 0, kScale);
}

} // namespace krn
