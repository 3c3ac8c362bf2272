#pragma once

#include "comms/transfertypes.h"

#include <cstddef>
#include <vector>

namespace krn {

// The progress of one whole transfer, from 0 to kScale, so that the status window's bar runs once from
// the start of a transfer to its end however many sections it chains (a load of everything runs ten).
//
// A transfer starts with its plan: its sections in order, each named by the step that begins it and
// weighed by about the number of records it exchanges. The transfer then says which section it begins
// and where it stands within it, with the positions and maximums it has always given its bar. A
// section the transfer skips (loop 2 of a one-loop panel) makes the bar jump forward; the position never
// goes back.
class TTransferProgress {
public:
    static constexpr int kScale = 1000;

    struct TSection {
        TDataType Step;
        int Weight;
    };

    // A new transfer with its plan: position 0.
    void Start(std::vector<TSection> Plan);
    // The section of Step begins: the first section of that step at or after the current one. A step
    // the plan does not hold goes on within the current section.
    void EnterSection(TDataType Step);
    // Takes the sections of Step not yet begun into the plan, or leaves them out (loop 2, once the
    // panel has told its number of loops).
    void SetIncluded(TDataType Step, bool Included);
    // Within the current section: its maximum and the position reached.
    void SetSectionMax(int Max);
    void SetSectionPosition(int Position);
    // The transfer has ended: kScale.
    void Finish();

    int Position() const { return fShown; }

private:
    void Update();

    std::vector<TSection> fPlan;
    std::vector<bool> fIncluded;
    std::size_t fCurrent = 0;
    bool fEntered = false;
    int fSectionMax = 1;
    int fSectionPosition = 0;
    int fShown = 0;
};

} // namespace krn
