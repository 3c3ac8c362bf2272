#pragma once

namespace krn {

// A wait that lets other events run: the old-style framing waits 50 ms around each parity change and
// keeps the user interface (and the port's polls) going meanwhile. The desktop tool implements it
// with a nested event loop, tests and the virtual panel with TVirtualTime.
class TWaitHost {
public:
    virtual ~TWaitHost() = default;

    // Returns after Ms milliseconds; timers, polls and other events run during the wait, so handlers
    // may be re-entered.
    virtual void WaitProcessingEvents(unsigned Ms) = 0;
};

} // namespace krn
