/*
 * Attaches a panel link to the port a command names for the length of one session, and then
 * detaches it. A virtual port builds an in-process panel joined to the link by a memory serial
 * pair, with both sides driven by virtual time. Any other port uses a Qt serial device with Qt
 * timers. In both cases the session callback is handed a wait function suited to the medium, and
 * it starts and waits for each transfer in turn.
 */
#include "app/paneltransferrun.h"

#include "comms/krnpanelcomms.h"
#include "comms/memoryserialpair.h"
#include "comms/transfercontrol.h"
#include "comms/virtualtime.h"
#include "framework/sigerror.h"
#include "platform/qtpolltimer.h"
#include "platform/qtserialdevice.h"
#include "platform/qtwaithost.h"
#include "sim/virtualpanel.h"
#include "site/sitefile.h"

#include <QEventLoop>
#include <QTimer>

#include <memory>
#include <ostream>

namespace krn::cli {

namespace {

constexpr const char* kVirtualPort = "sim";
constexpr const char* kVirtualSitePrefix = "sim:";

bool RunOnVirtualPanel(TKRNPanelComms& pLink, const std::string& pPort, int pPanelNumber, TSystemType pProtocol,
                       const std::function<void(const TTransferWait&)>& pSession, std::ostream& pErr)
{
    std::unique_ptr<TVirtualPanel> panel;
    // "sim:site.krn" gives "site.krn"; "sim" and a bare "sim:" give an empty name and a new panel
    // of pProtocol.
    const std::string siteFile = pPort.size() > 4 ? pPort.substr(4) : std::string();
    if (!siteFile.empty()) {
        auto site = NewRoot<TSiteFile>();
        if (!site->Load(siteFile)) {
            pErr << "krntools panel: cannot read the site '" << siteFile << "'\n";
            return false;
        }
        panel = std::make_unique<TVirtualPanel>(std::move(site));
    } else {
        panel = std::make_unique<TVirtualPanel>(pProtocol);
    }
    try {
        // A failure here is reported but the panel is still used.
        panel->Memory().NameDevicesFromSite();
    } catch (const ESigError& e) {
        pErr << "krntools panel: the virtual panel's device names: " << e.what() << "\n";
    }
    panel->SetPanelNumber(pPanelNumber);

    TVirtualTime time;
    TMemorySerialPair pair(&time);
    auto toolTimer = time.CreatePollTimer();
    auto panelTimer = time.CreatePollTimer();
    // The tool's side is A and polls whenever data arrives there; the panel owns side B with its
    // own timer.
    toolTimer->PollOnArrival(pair.A());
    panel->SetClock(&time);
    if (!panel->Attach(pair.B()))
        return false;
    panel->SetPollTimer(panelTimer.get());
    pLink.SetDevice(&pair.A());
    pLink.SetClock(&time);
    pLink.SetWaitHost(&time);
    pLink.SetPollTimer(toolTimer.get());
    pLink.SetPortName(kVirtualPort);

    // A transfer that never ends would have given up long before (ten attempts of a few seconds each).
    pSession([&](const TTransferControl& pControl) {
        // Advances virtual time until the transfer stops, capped at 24*3600*1000 = 86,400,000
        // virtual milliseconds.
        time.RunUntil([&] { return !pControl.Running(); }, 24ull * 3600 * 1000);
    });

    // The link is cleared of every pointer, because the pair, timers and clock are locals that end
    // with this function.
    pLink.CloseComms();
    pLink.SetPollTimer(nullptr);
    pLink.SetDevice(nullptr);
    pLink.SetClock(nullptr);
    pLink.SetWaitHost(nullptr);
    panel->SetPollTimer(nullptr);
    panel->Detach();
    return true;
}

void RunOnSerialPort(TKRNPanelComms& pLink, const std::string& pPort,
                     const std::function<void(const TTransferWait&)>& pSession)
{
    TQtSerialDevice device;
    TQtPollTimer pollTimer;
    TQtWaitHost waitHost;
    pollTimer.PollOnReadyRead(device);
    pLink.SetDevice(&device);
    pLink.SetPollTimer(&pollTimer);
    pLink.SetWaitHost(&waitHost);
    pLink.SetPortName(pPort);

    // Returns at once when the transfer has already ended; otherwise it runs a nested event loop,
    // checking every 20 ms, so serial reads and timers keep being served while it waits.
    pSession([](const TTransferControl& pControl) {
        if (!pControl.Running())
            return;
        QEventLoop loop;
        QTimer check;
        QObject::connect(&check, &QTimer::timeout, &loop, [&] {
            if (!pControl.Running())
                loop.quit();
        });
        check.start(20);
        loop.exec();
    });
    pLink.CloseComms();
    pLink.SetPollTimer(nullptr);
    pLink.SetDevice(nullptr);
    pLink.SetWaitHost(nullptr);
}

} // namespace

bool IsVirtualPanelPort(const std::string& pPort)
{
    // rfind with position 0 is a starts-with test for "sim:".
    return pPort == kVirtualPort || pPort.rfind(kVirtualSitePrefix, 0) == 0;
}

bool RunSessionOnPort(TKRNPanelComms& pLink, const std::string& pPort, int pPanelNumber, TSystemType pProtocol,
                      const std::function<void(const TTransferWait&)>& pSession, std::ostream& pErr)
{
    if (IsVirtualPanelPort(pPort))
        return RunOnVirtualPanel(pLink, pPort, pPanelNumber, pProtocol, pSession, pErr);
    // A serial port session always answers true.
    RunOnSerialPort(pLink, pPort, pSession);
    return true;
}

bool RunTransferOnPort(TTransferControl& pControl, TKRNPanelComms& pLink, const std::string& pPort, int pPanelNumber,
                       TSystemType pProtocol, const std::function<void()>& pStart, std::ostream& pErr)
{
    // Wraps one start and its wait into a session.
    return RunSessionOnPort(
        pLink, pPort, pPanelNumber, pProtocol,
        [&](const TTransferWait& pWait) {
            pStart();
            pWait(pControl);
        },
        pErr);
}

} // namespace krn::cli
