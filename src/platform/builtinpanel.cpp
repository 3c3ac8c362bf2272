#include "platform/builtinpanel.h"

#include <QMetaObject>
#include <QTimer>

namespace krn {

namespace {

// The panel's own poll period: frames that stall and paced replies are looked at this often; requests
// are answered as soon as they arrive. The poll rests while the panel has nothing waiting.
constexpr unsigned kPanelPollMs = 50;

} // namespace

TBuiltInPanel::TBuiltInPanel(TSystemType Protocol) : fPanel(Protocol)
{
    fPanel.SetKeepLog(false);
    fPanel.Memory().NameDevicesFromSite();
    fPanel.Attach(fPair.B());
    fPanel.SetPollTimer(&fPanelTimer, kPanelPollMs);
    // Between requests nothing needs the panel's poll: it rests until bytes arrive.
    fPanelTimer.SetIdleWhen([this] { return !fPanel.HasWork(); });
    // Arrival is reported inside the writer's call: both sides poll a moment later, from the loop.
    fPair.B().SetOnDataArrived(
        [this](std::uint64_t) { QTimer::singleShot(0, &fPosted, [this] { fPanelTimer.PollNow(); }); });
    fPair.A().SetOnDataArrived([this](std::uint64_t) {
        QTimer::singleShot(0, &fPosted, [this] {
            if (fOnToolDataArrived)
                fOnToolDataArrived();
        });
    });
}

TBuiltInPanel::~TBuiltInPanel()
{
    fPair.A().SetOnDataArrived(nullptr);
    fPair.B().SetOnDataArrived(nullptr);
    fPanel.SetPollTimer(nullptr);
    fPanel.Detach();
}

} // namespace krn
