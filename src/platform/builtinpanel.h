#pragma once

#include "comms/memoryserialpair.h"
#include "platform/qtpolltimer.h"
#include "sim/virtualpanel.h"

#include <QObject>

#include <functional>

namespace krn {

// The desktop tool's simulated panel: a virtual panel inside the program, on the far end of an
// in-memory serial line, answering in real time on the event loop. It lives as long as the program,
// so what is saved to it can be loaded back. The tool's side of the line is ToolEnd(), a serial
// device like any other.
class TBuiltInPanel {
public:
    // The port name under which the tool offers it.
    static constexpr const char* kPortName = "sim";
    // The text the port dialog and the status strip show for it.
    static constexpr const char* kDisplayName = "Simulated panel (built-in)";

    explicit TBuiltInPanel(TSystemType Protocol = TSystemType::stApolloLoop);
    ~TBuiltInPanel();
    TBuiltInPanel(const TBuiltInPanel&) = delete;
    TBuiltInPanel& operator=(const TBuiltInPanel&) = delete;

    TVirtualPanel& Panel() { return fPanel; }
    TSerialDevice& ToolEnd() { return fPair.A(); }
    // Called (from the event loop, never inside a write) whenever bytes from the panel have arrived at
    // the tool's end, so the tool can poll at once.
    void SetOnToolDataArrived(std::function<void()> Event) { fOnToolDataArrived = std::move(Event); }

private:
    TMemorySerialPair fPair;
    TVirtualPanel fPanel;
    TQtPollTimer fPanelTimer;
    std::function<void()> fOnToolDataArrived;
    // The context of the polls posted to the event loop: a poll still pending when the panel goes is
    // dropped with it.
    QObject fPosted;
};

} // namespace krn
