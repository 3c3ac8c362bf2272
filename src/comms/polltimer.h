#pragma once

#include <functional>

namespace krn {

// Delivers the port's periodic poll on the user-interface thread. The port starts it when it opens,
// starts it again with the new period when ComPortPollingDelay changes, and stops it when it closes.
// Implementations may poll more often than the period (the platform also polls as soon as bytes
// arrive); the port copes with polls at any moment.
class TPollTimer {
public:
    virtual ~TPollTimer() = default;

    // Calls OnPoll every PeriodMs milliseconds from now on, replacing any earlier start.
    virtual void Start(unsigned PeriodMs, std::function<void()> OnPoll) = 0;
    // No more calls until the next Start.
    virtual void Stop() = 0;
};

} // namespace krn
