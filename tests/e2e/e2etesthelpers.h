#pragma once

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <functional>

namespace krn::test {

// Runs the event loop until Done answers true; gives up after LimitMs (a guard against a hanging test,
// not a measurement). Returns Done().
inline bool RunEventsUntil(const std::function<bool()>& Done, int LimitMs = 10000)
{
    if (Done())
        return true;
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (Done() || clock.elapsed() > LimitMs)
            loop.quit();
    });
    check.start(2);
    loop.exec();
    return Done();
}

} // namespace krn::test
