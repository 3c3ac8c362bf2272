#pragma once

#include "comms/commsclock.h"
#include "comms/polltimer.h"
#include "comms/waithost.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace krn {

class TMemorySerialEnd;
class TVirtualPollTimer;

// Virtual time: a clock that only moves when it is run, with one-shot and periodic events. It stands in
// for the event loop of the desktop tool, so the port, the link, the transfers and the virtual panel run
// deterministically and without waiting: an input time-out of 4000 ms costs no wall-clock time.
//
// Events due at the same moment run in the order they were scheduled. Running is re-entrant: an event
// may run time itself (the link's 50 ms waits do, through WaitProcessingEvents), and the events due in
// the meantime run inside it, as they would in a nested event loop.
class TVirtualTime final : public TCommsClock, public TWaitHost {
public:
    using TEventId = std::uint64_t;

    explicit TVirtualTime(std::uint64_t StartMs = 0) : fNow(StartMs) {}
    TVirtualTime(const TVirtualTime&) = delete;
    TVirtualTime& operator=(const TVirtualTime&) = delete;

    // TCommsClock
    std::uint64_t NowMs() const override { return fNow; }
    // A busy wait costs one millisecond per pass; no event runs during it.
    void BusyWaitPause() override { ++fNow; }

    // TWaitHost: runs the events of the next Ms milliseconds.
    void WaitProcessingEvents(unsigned Ms) override { RunFor(Ms); }

    // Runs every event due within the next Ms milliseconds, then sets the clock to the end of that span.
    void RunFor(std::uint64_t Ms);
    // Runs events until Done answers true (checked before the first and after every event) or MaxMs
    // milliseconds have passed. Returns Done().
    bool RunUntil(const std::function<bool()>& Done, std::uint64_t MaxMs);

    // Schedules Action once at TimeMs (at once, on the next run, when TimeMs has passed).
    TEventId At(std::uint64_t TimeMs, std::function<void()> Action);
    // Schedules Action every PeriodMs milliseconds (at least 1), the first time PeriodMs from now.
    TEventId Every(std::uint64_t PeriodMs, std::function<void()> Action);
    // Removes a scheduled event; unknown ids are ignored.
    void Cancel(TEventId Id);
    std::size_t PendingEvents() const { return fEvents.size(); }

    // A poll timer running in this virtual time. The virtual time must outlive it.
    std::unique_ptr<TVirtualPollTimer> CreatePollTimer();

private:
    struct TEvent {
        TEventId Id;
        std::uint64_t Due;
        std::uint64_t Seq;
        std::uint64_t Period; // 0 for a one-shot event
        std::function<void()> Action;
    };

    // Index of the event to run next if it is due by Limit, else -1.
    std::ptrdiff_t NextDue(std::uint64_t Limit) const;
    void RunEvent(std::size_t Index);

    std::uint64_t fNow;
    std::uint64_t fNextId = 1;
    std::uint64_t fNextSeq = 0;
    std::vector<TEvent> fEvents;
};

// The port's poll in virtual time: every PeriodMs milliseconds while started and, when asked, also as
// soon as bytes from the peer have arrived at a memory serial end (as the desktop tool polls on every
// readyRead). Destroying the timer stops it; the end it watches may be destroyed before or after it.
class TVirtualPollTimer final : public TPollTimer {
public:
    explicit TVirtualPollTimer(TVirtualTime& Time);
    ~TVirtualPollTimer() override;
    TVirtualPollTimer(const TVirtualPollTimer&) = delete;
    TVirtualPollTimer& operator=(const TVirtualPollTimer&) = delete;

    void Start(unsigned PeriodMs, std::function<void()> OnPoll) override;
    void Stop() override;
    bool Active() const;
    unsigned PeriodMs() const;

    // Also polls at the moment the bytes of each write of End's peer have arrived at End (while started).
    void PollOnArrival(TMemorySerialEnd& End);

private:
    struct TState;
    std::shared_ptr<TState> fState;
};

} // namespace krn
