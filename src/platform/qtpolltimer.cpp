#include "platform/qtpolltimer.h"

#include "platform/qtserialdevice.h"
#ifndef Q_OS_WIN
#include "platform/pseudoterminal.h"
#endif

namespace krn {

TQtPollTimer::TQtPollTimer()
{
    fTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&fTimer, &QTimer::timeout, &fTimer, [this] { PollNow(); });
}

void TQtPollTimer::Start(unsigned PeriodMs, std::function<void()> OnPoll)
{
    fOnPoll = std::move(OnPoll);
    fTimer.start(static_cast<int>(PeriodMs));
}

void TQtPollTimer::Stop()
{
    fTimer.stop();
    fOnPoll = nullptr;
}

void TQtPollTimer::PollNow()
{
    if (!fTimer.isActive() || !fOnPoll)
        return;
    std::function<void()> poll = fOnPoll;
    poll();
}

void TQtPollTimer::PollOnReadyRead(TQtSerialDevice& Device)
{
    QObject::connect(&Device.SerialPort(), &QSerialPort::readyRead, &fTimer, [this] { PollNow(); });
    QObject::connect(&Device.SerialPort(), &QSerialPort::errorOccurred, &fTimer, [this, &Device] {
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
