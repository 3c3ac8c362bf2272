#pragma once

#include <cstdint>

namespace krn {

// A monotonic millisecond clock for the port's time-outs. The real one is SystemClock(); tests and
// the virtual panel use TVirtualTime, so every time-out can be run in virtual time.
class TCommsClock {
public:
    virtual ~TCommsClock() = default;

    // Milliseconds since an arbitrary fixed moment; never goes backwards.
    virtual std::uint64_t NowMs() const = 0;

    // Called on every pass of a busy wait (the send waiting for room in the output queue, a wait
    // without a host). The real clock does nothing, as time passes by itself; a virtual clock moves on
    // by one millisecond, so a busy wait also ends in virtual time.
    virtual void BusyWaitPause() {}
};

// The real clock (std::chrono::steady_clock). One instance for the whole program.
TCommsClock& SystemClock();

} // namespace krn
