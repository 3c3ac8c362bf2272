/*
 * Owns one instance of each device dialog and runs it modally through Run, which uses the injected
 * runner if one is set and exec() otherwise. EditPointDevice loops over devices. On each pass it
 * picks the I/O or device configuration dialog by device class, snapshots the device's names, runs
 * the dialog and rebuilds the shared name list. If that rebuild answers false, it restores the
 * snapshot. The dialog's result then moves the index.
 */
#include "ui/dialogs/devicedialogs.h"

#include "site/devicecatalogue.h"
#include "site/zylloop.h"
#include "ui/dialogs/choosedevice.h"
#include "ui/dialogs/deviceconfig.h"
#include "ui/dialogs/devicename.h"
#include "ui/dialogs/ioconfig.h"
#include "ui/dialogs/modalresult.h"
#include "ui/pagecontext.h"
#include "ui/uidialogs.h"

#include <array>
#include <string>

namespace krn {

namespace {

// The device configured in the I/O configuration dialog: the classes with sub-addresses that route
// to zones or sets, and the sounder controller for groups.
bool OpensIOConfig(const TZYLLoop& pLoop, int pIndex)
{
    const int deviceClass = pLoop.Classify_Device(pIndex);
    return deviceClass == kClassIOUnit || deviceClass == kClassSwitchMonitor || deviceClass == kClassZoneMonitor ||
           pLoop.GetDevice(pIndex)->DevType() == 72;
}

// A device's names, kept to be put back when a new one cannot be listed.
struct TDeviceNames {
    std::string Name;
    std::array<std::string, kSubNameCount> SubNames;

    explicit TDeviceNames(const TDeviceType& pDevice) : Name(pDevice.Name())
    {
        for (int k = 1; k <= kSubNameCount; ++k)
            SubNames[static_cast<std::size_t>(k - 1)] = pDevice.GetSubName(k);
    }
    // EditPointDevice calls this only after RebuildDeviceNames answered false, and then rebuilds
    // again from the restored names.
    void PutBack(TDeviceType& pDevice) const
    {
        pDevice.SetName(Name);
        for (int k = 1; k <= kSubNameCount; ++k)
            pDevice.SetSubName(k, SubNames[static_cast<std::size_t>(k - 1)]);
    }
};

} // namespace

TDeviceDialogs::TDeviceDialogs(TPageContext& pContext, QWidget* pParent)
    : fContext(pContext), fDeviceConfig(new TDeviceConfig(pParent)), fIOConfig(new TIOConfig(pParent)),
      fDeviceName(new TfrmDeviceName(pContext, pParent)), fChooseDevice(new TfrmChoose_Device(pContext, pParent))
{
    // The I/O dialog's timer calls this hook when it cuts a name at the length limit, so the beep
    // goes through the window's dialog service.
    fIOConfig->SetOnBeep([this] { fContext.Dialogs().Beep(); });
}

int TDeviceDialogs::Run(QDialog& pDialog)
{
    // Clears the result of the previous run, so a runner that reads result() without any button
    // having called done() gets mrCancel.
    pDialog.setResult(mrCancel);
    return fRunner ? fRunner(pDialog) : pDialog.exec();
}

int TDeviceDialogs::EditPointDevice(TZYLLoop& pLoop, int pIndex, const std::function<void()>& pAfterEach)
{
    int index = pIndex;
    for (;;) {
        int result = mrCancel;
        // Scoped to one pass of the loop, so each dialog of a Prev/Next walk becomes its own undo
        // step.
        const TUndoStep step(fContext); // what one dialog stores is one step
        if (OpensIOConfig(pLoop, index)) {
            fIOConfig->SetLoop(&pLoop);
            fIOConfig->SetDevIndex(index);
            const TDeviceNames before(*pLoop.GetDevice(index));
            result = Run(*fIOConfig);
            if (!fContext.RebuildDeviceNames()) {
                before.PutBack(*pLoop.GetDevice(index));
                fContext.RebuildDeviceNames();
            }
        } else {
            fDeviceConfig->SetLoop(&pLoop);
            fDeviceConfig->SetDevIndex(index);
            // Read back because SetDevIndex wraps the index, e.g. 254 on Apollo becomes 1. The
            // name snapshot and the walk must use the device actually shown.
            index = fDeviceConfig->DevIndex();
            fDeviceConfig->Open();
            const TDeviceNames before(*pLoop.GetDevice(index));
            result = Run(*fDeviceConfig);
            if (!fContext.RebuildDeviceNames()) {
                before.PutBack(*pLoop.GetDevice(index));
                fContext.RebuildDeviceNames();
            }
        }
        if (pAfterEach)
            pAfterEach();
        // Next stops at NoLoopDevices and Prev stops at 1, so at either end the same device opens
        // again; e.g. mrNo at index 1 keeps index 1. Any other result, such as mrOK or mrCancel,
        // ends the walk.
        if (result == mrYes) {
            if (index < pLoop.NoLoopDevices())
                ++index;
        } else if (result == mrNo) {
            if (index > 1)
                --index;
        } else {
            return index;
        }
    }
}

std::optional<int> TDeviceDialogs::ChooseDevice(TZYLLoop& pLoop)
{
    fChooseDevice->SetLoop(&pLoop);
    fChooseDevice->Open();
    // An index of 0 or less counts as no choice, even after mrOK.
    if (Run(*fChooseDevice) != mrOK || fChooseDevice->Index() <= 0)
        return std::nullopt;
    return fChooseDevice->Index();
}

void TDeviceDialogs::ShowDeviceNames()
{
    // Rebuilt first, so names changed since the last rebuild are listed.
    fContext.RebuildDeviceNames();
    fDeviceName->Open();
    Run(*fDeviceName);
}

void TDeviceDialogs::ProtocolChanged(TSystemType pProtocol)
{
    if (pProtocol == TSystemType::stHochikiLoop)
        fDeviceConfig->SetBaseSounderCaption(QStringLiteral("Has Addr. Base Sounder"));
    else if (pProtocol == TSystemType::stApolloLoop)
        fDeviceConfig->SetBaseSounderCaption(QStringLiteral("Has Ancillary Base Sounder"));
}

void TDeviceDialogs::SetDiagnosticsVisible(bool pVisible)
{
    fIOConfig->SetDiagnosticsVisible(pVisible);
    fDeviceName->SetDiagnosticsVisible(pVisible);
}

} // namespace krn
