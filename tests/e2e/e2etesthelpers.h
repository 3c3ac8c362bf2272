#pragma once

#include "app/cli.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <functional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

namespace krn::test {

// The exit code and the output of a command line run in process.
struct TRun {
    int Code;
    std::string Out;
    std::string Err;
};

// Runs the command line (with the sub-commands pMoreCommands besides the headless ones) in process.
inline TRun RunCaptured(const std::vector<std::string>& pArgs, std::span<const cli::TSubCommand> pMoreCommands = {})
{
    std::ostringstream out;
    std::ostringstream err;
    const int code = cli::RunCommandLine(pArgs, out, err, pMoreCommands);
    return {code, out.str(), err.str()};
}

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
