/*
 * Drives a poll callback from a precise QTimer and from device arrivals. Start stores the callback
 * and period, and Reconsider decides whether the periodic timer runs: it stops the timer while the
 * idle predicate answers true. PollNow runs the callback and then calls Reconsider, so every poll
 * checks for idleness again. The arrival hookups call PollNow directly, so they still poll while
 * the timer rests.
 */
#include "platform/qtpolltimer.h"

#include "platform/qtserialdevice.h"
#ifndef Q_OS_WIN
#include "platform/pseudoterminal.h"
#endif

namespace krn {

TQtPollTimer::TQtPollTimer()
{
    fTimer.setTimerType(Qt::PreciseTimer);
    // Using fTimer as the context object ties this connection's lifetime to the timer.
    QObject::connect(&fTimer, &QTimer::timeout, &fTimer, [this] { PollNow(); });
}

void TQtPollTimer::Start(unsigned PeriodMs, std::function<void()> OnPoll)
{
    fOnPoll = std::move(OnPoll);
    fPeriodMs = PeriodMs;
    fStarted = true;
    // Reconsider only starts an inactive timer, so stopping here makes a new PeriodMs take effect.
    fTimer.stop(); // a new period starts now
    Reconsider();
}

void TQtPollTimer::Stop()
{
    fTimer.stop();
    fStarted = false;
    fOnPoll = nullptr;
}

void TQtPollTimer::SetIdleWhen(std::function<bool()> Idle)
{
    fIdle = std::move(Idle);
    Reconsider();
}

void TQtPollTimer::Reconsider()
{
    if (!fStarted) {
        fTimer.stop();
        return;
    }
    if (fIdle && fIdle())
        fTimer.stop();
    else if (!fTimer.isActive())
        fTimer.start(static_cast<int>(fPeriodMs));
}

void TQtPollTimer::PollNow()
{
    if (!fStarted || !fOnPoll)
        return;
    // The callback may call Stop or Start, which replace fOnPoll while it runs; the local copy
    // keeps the running callable alive.
    std::function<void()> poll = fOnPoll;
    poll();
    Reconsider();
}

void TQtPollTimer::PollOnReadyRead(TQtSerialDevice& Device)
{
    QObject::connect(&Device.SerialPort(), &QSerialPort::readyRead, &fTimer, [this] { PollNow(); });
    QObject::connect(&Device.SerialPort(), &QSerialPort::errorOccurred, &fTimer, [this, &Device] {
        // errorOccurred can fire several times for one loss; the flag keeps at most one queued
        // poll pending.
        if (!Device.LineLost() || fLossPollQueued)
            return;
        fLossPollQueued = true;
        QTimer::singleShot(0, &fTimer, [this] {
            fLossPollQueued = false;
            PollNow();
        });
    });
}

#ifndef Q_OS_WIN
void TQtPollTimer::PollOnReadyRead(TPseudoTerminal& Terminal)
{
    Terminal.SetOnReadyRead([this] { PollNow(); });
}
#endif

} // namespace krn
