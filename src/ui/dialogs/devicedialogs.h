#pragma once

#include "site/systemtype.h"

#include <functional>
#include <optional>

class QDialog;
class QWidget;

namespace krn {

class TDeviceConfig;
class TfrmChoose_Device;
class TfrmDeviceName;
class TIOConfig;
class TPageContext;
class TZYLLoop;

// The device dialogs of the window, made once and reused: the device configuration and I/O
// configuration dialogs, the device name dialog and the device choice dialog, with the walk along a
// loop that the loop views and the loop summary open them with.
//
// Every dialog is run through one modal runner: exec() in the tool, a script in the widget tests.
class TDeviceDialogs {
public:
    // Runs a prepared dialog and answers its result.
    using TModalRunner = std::function<int(QDialog&)>;

    TDeviceDialogs(TPageContext& pContext, QWidget* pParent);

    TDeviceConfig& DeviceConfig() const { return *fDeviceConfig; }
    TIOConfig& IOConfig() const { return *fIOConfig; }
    TfrmDeviceName& DeviceName() const { return *fDeviceName; }
    TfrmChoose_Device& ChooseDeviceDialog() const { return *fChooseDevice; }

    void SetModalRunner(TModalRunner pRunner) { fRunner = std::move(pRunner); }

    // Opens the dialog of device pIndex of the loop (the I/O configuration dialog for input/output
    // units, switch and zone monitors and the sounder controller for groups, the device configuration
    // dialog for the others) and walks with "<- Prev" and "Next ->" until another button closes it.
    // After each dialog the device name list is rebuilt (a name that would be the 257th is refused
    // and the device keeps its old one) and pAfterEach runs. Answers the index the walk ended on.
    int EditPointDevice(TZYLLoop& pLoop, int pIndex, const std::function<void()>& pAfterEach = {});
    // The device choice dialog for a loop: the chosen device, or nothing.
    std::optional<int> ChooseDevice(TZYLLoop& pLoop);
    // The device name dialog, on the list rebuilt from both loops.
    void ShowDeviceNames();

    // The base sounder box is captioned for the protocol.
    void ProtocolChanged(TSystemType pProtocol);
    void SetDiagnosticsVisible(bool pVisible);

private:
    int Run(QDialog& pDialog);

    TPageContext& fContext;
    TDeviceConfig* fDeviceConfig;
    TIOConfig* fIOConfig;
    TfrmDeviceName* fDeviceName;
    TfrmChoose_Device* fChooseDevice;
    TModalRunner fRunner;
};

} // namespace krn
