/*
 * Runs a simulated millisecond clock whose events sit unsorted in a vector. NextDue scans the
 * vector for the earliest event due by a limit, with ties going to the one scheduled first.
 * RunEvent moves the clock to that event, then reschedules or erases it before calling its action,
 * so RunFor and RunUntil simply repeat the pair until a deadline. The poll timer keeps its state
 * in a shared block that scheduled lambdas hold only weakly, so events left queued after the timer
 * is gone do nothing.
 */
#include "comms/virtualtime.h"

#include "comms/memoryserialpair.h"

#include <algorithm>

namespace krn {

std::ptrdiff_t TVirtualTime::NextDue(std::uint64_t Limit) const
{
    std::ptrdiff_t best = -1;
    for (std::size_t i = 0; i < fEvents.size(); ++i) {
        const TEvent& e = fEvents[i];
        if (e.Due > Limit)
            continue;
        // Ties on Due go to the lower Seq. A periodic event gets a fresh Seq when rescheduled, so
        // it queues behind events already waiting at the same moment.
        if (best < 0 || e.Due < fEvents[best].Due || (e.Due == fEvents[best].Due && e.Seq < fEvents[best].Seq))
            best = static_cast<std::ptrdiff_t>(i);
    }
    return best;
}

void TVirtualTime::RunEvent(std::size_t Index)
{
    TEvent& e = fEvents[Index];
    // BusyWaitPause or a nested run can move the clock past an event's due time; max keeps the
    // clock from going back when that overdue event runs.
    fNow = std::max(fNow, e.Due);
    // The action is copied before the vector changes: erase destroys e, and an action that
    // schedules can reallocate fEvents, so only the copy stays valid while it runs.
    std::function<void()> action = e.Action;
    if (e.Period > 0) {
        // The next due time counts from when the event actually ran. Period 50, due at 100, run at
        // 103 after busy waits, is next due at 153.
        e.Due = fNow + e.Period;
        e.Seq = fNextSeq++;
    } else {
        fEvents.erase(fEvents.begin() + static_cast<std::ptrdiff_t>(Index));
    }
    if (action)
        action();
}

void TVirtualTime::RunFor(std::uint64_t Ms)
{
    // The target is fixed on entry; a nested run inside an event may already have moved fNow past
    // it, which the max below tolerates.
    const std::uint64_t target = fNow + Ms;
    for (std::ptrdiff_t i = NextDue(target); i >= 0; i = NextDue(target))
        RunEvent(static_cast<std::size_t>(i));
    fNow = std::max(fNow, target);
}

bool TVirtualTime::RunUntil(const std::function<bool()>& Done, std::uint64_t MaxMs)
{
    const std::uint64_t deadline = fNow + MaxMs;
    if (Done())
        return true;
    for (;;) {
        const std::ptrdiff_t i = NextDue(deadline);
        if (i < 0) {
            // When nothing is due by the deadline, the clock jumps there and Done gets one last
            // say.
            fNow = std::max(fNow, deadline);
            return Done();
        }
        RunEvent(static_cast<std::size_t>(i));
        if (Done())
            return true;
    }
}

TVirtualTime::TEventId TVirtualTime::At(std::uint64_t TimeMs, std::function<void()> Action)
{
    const TEventId id = fNextId++;
    // A time already past is clamped to now, so the event runs on the next run without moving the
    // clock back.
    fEvents.push_back(TEvent{id, std::max(TimeMs, fNow), fNextSeq++, 0, std::move(Action)});
    return id;
}

TVirtualTime::TEventId TVirtualTime::Every(std::uint64_t PeriodMs, std::function<void()> Action)
{
    // A period of 0 would reschedule at the same moment forever; it becomes 1 ms.
    const std::uint64_t period = std::max<std::uint64_t>(PeriodMs, 1);
    const TEventId id = fNextId++;
    fEvents.push_back(TEvent{id, fNow + period, fNextSeq++, period, std::move(Action)});
    return id;
}

void TVirtualTime::Cancel(TEventId Id)
{
    // Ids come from an ever-increasing counter, so at most one event matches.
    std::erase_if(fEvents, [Id](const TEvent& e) { return e.Id == Id; });
}

std::unique_ptr<TVirtualPollTimer> TVirtualTime::CreatePollTimer()
{
    return std::make_unique<TVirtualPollTimer>(*this);
}

// ---------------------------------------------------------------------------------------------------

struct TVirtualPollTimer::TState {
    TVirtualTime* Time = nullptr;
    TVirtualTime::TEventId Periodic = 0;
    unsigned PeriodMs = 0;
    std::function<void()> OnPoll;

    void Poll()
    {
        // Periodic is 0 after Stop, so arrival polls still queued then do nothing.
        if (Periodic == 0 || !OnPoll)
            return;
        // OnPoll is copied because the callback may call Stop or Start, which replace OnPoll while
        // it runs.
        std::function<void()> poll = OnPoll;
        poll();
    }
};

TVirtualPollTimer::TVirtualPollTimer(TVirtualTime& Time) : fState(std::make_shared<TState>())
{
    fState->Time = &Time;
}

TVirtualPollTimer::~TVirtualPollTimer()
{
    Stop();
}

void TVirtualPollTimer::Start(unsigned PeriodMs, std::function<void()> OnPoll)
{
    // Stopping first keeps a restart from leaving the old periodic event scheduled.
    Stop();
    fState->OnPoll = std::move(OnPoll);
    fState->PeriodMs = PeriodMs;
    std::weak_ptr<TState> weak = fState;
    fState->Periodic = fState->Time->Every(PeriodMs, [weak] {
        if (auto s = weak.lock())
            s->Poll();
    });
}

void TVirtualPollTimer::Stop()
{
    if (fState->Periodic != 0)
        fState->Time->Cancel(fState->Periodic);
    fState->Periodic = 0;
    fState->OnPoll = nullptr;
}

bool TVirtualPollTimer::Active() const
{
    return fState->Periodic != 0;
}

unsigned TVirtualPollTimer::PeriodMs() const
{
    return fState->PeriodMs;
}

void TVirtualPollTimer::PollOnArrival(TMemorySerialEnd& End)
{
    std::weak_ptr<TState> weak = fState;
    End.SetOnDataArrived([weak](std::uint64_t ArrivedAtMs) {
        auto s = weak.lock();
        // Arrivals while the timer is stopped schedule nothing.
        if (!s || s->Periodic == 0)
            return;
        // One poll at the arrival time; if that time has passed, At runs it on the next run.
        s->Time->At(ArrivedAtMs, [weak] {
            if (auto t = weak.lock())
                t->Poll();
        });
    });
}

} // namespace krn
