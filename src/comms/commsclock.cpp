/*
 * Provides the program's single real TCommsClock: a function-local static that reads steady_clock
 * in milliseconds and is built on first use.
 */
#include "comms/commsclock.h"

#include <chrono>

namespace krn {

namespace {

class TSteadyClock final : public TCommsClock {
public:
    std::uint64_t NowMs() const override
    {
        using namespace std::chrono;
        return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }
};

} // namespace

TCommsClock& SystemClock()
{
    static TSteadyClock clock;
    return clock;
}

} // namespace krn
