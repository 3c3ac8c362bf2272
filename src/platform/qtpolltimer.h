#pragma once

#include "comms/polltimer.h"

#include <QTimer>

#include <functional>

namespace krn {

class TPseudoTerminal;
class TQtSerialDevice;

// The port's poll on the user-interface thread: a QTimer at the port's ComPortPollingDelay, plus a poll
// as soon as bytes arrive on the watched device, so a reply is handled without waiting for the next tick.
//
// A timer that is told when its owner has nothing to do (SetIdleWhen) rests while it is so: the periodic
// polls stop, so an idle program does not wake twenty times a second, and the polls on arrival go on.
// It asks after every poll, and when the owner calls Reconsider (a transfer starting on an open port).
class TQtPollTimer final : public TPollTimer {
public:
    TQtPollTimer();
    TQtPollTimer(const TQtPollTimer&) = delete;
    TQtPollTimer& operator=(const TQtPollTimer&) = delete;

    void Start(unsigned PeriodMs, std::function<void()> OnPoll) override;
    void Stop() override;
    // Started (and not stopped), resting or not.
    bool Active() const { return fStarted; }
    // Started, and the periodic polls run.
    bool Ticking() const { return fTimer.isActive(); }

    // Rests while Idle answers true; nothing: never rests.
    void SetIdleWhen(std::function<bool()> Idle);
    // Asks Idle again: resumes the periodic polls when there is work, rests when there is none.
    void Reconsider();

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
    unsigned fPeriodMs = 0;
    bool fStarted = false;
    std::function<void()> fOnPoll;
    std::function<bool()> fIdle;
    bool fLossPollQueued = false;
};

} // namespace krn
