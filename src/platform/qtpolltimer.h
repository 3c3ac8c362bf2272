#pragma once

#include "comms/polltimer.h"

#include <QTimer>

#include <functional>

namespace krn {

class TPseudoTerminal;
class TQtSerialDevice;

// The port's poll on the user-interface thread: a QTimer at the port's ComPortPollingDelay, plus a poll
// as soon as bytes arrive on the watched device, so a reply is handled without waiting for the next tick.
class TQtPollTimer final : public TPollTimer {
public:
    TQtPollTimer();
    TQtPollTimer(const TQtPollTimer&) = delete;
    TQtPollTimer& operator=(const TQtPollTimer&) = delete;

    void Start(unsigned PeriodMs, std::function<void()> OnPoll) override;
    void Stop() override;
    bool Active() const { return fTimer.isActive(); }

    // Polls at once while started (the readyRead connections call it).
    void PollNow();
    // Also polls on every readyRead of the device, and as soon as it has found its line lost (from the
    // event loop, not from inside QSerialPort), so that the port closes the dead line at once.
    void PollOnReadyRead(TQtSerialDevice& Device);
#ifndef Q_OS_WIN
    // Also polls whenever the pseudo-terminal's master side has bytes to read.
    void PollOnReadyRead(TPseudoTerminal& Terminal);
#endif

private:
    QTimer fTimer;
    std::function<void()> fOnPoll;
    bool fLossPollQueued = false;
};

} // namespace krn
