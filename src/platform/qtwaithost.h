#pragma once

#include "comms/waithost.h"

namespace krn {

// The link's 50 ms waits in the desktop tool and the command line: a nested event loop, so the port's
// polls, timers and the user interface go on during the wait.
class TQtWaitHost final : public TWaitHost {
public:
    void WaitProcessingEvents(unsigned Ms) override;
};

} // namespace krn
