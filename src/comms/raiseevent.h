#pragma once

#include <utility>

namespace krn {

// Raises an event (a std::function) when it is assigned. The handler is copied first, so it may replace
// or clear the event it was raised from while it runs.
template <class F, class... A> void RaiseEvent(const F& Event, A&&... Args)
{
    if (Event) {
        F copy = Event;
        copy(std::forward<A>(Args)...);
    }
}

} // namespace krn
