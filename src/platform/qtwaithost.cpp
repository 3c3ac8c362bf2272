/*
 * Blocks the caller for Ms milliseconds inside a local event loop that keeps dispatching events
 * until a single-shot precise timer quits it.
 */
#include "platform/qtwaithost.h"

#include <QEventLoop>
#include <QTimer>

namespace krn {

void TQtWaitHost::WaitProcessingEvents(unsigned Ms)
{
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(static_cast<int>(Ms));
    loop.exec();
}

} // namespace krn
