#pragma once

#include "site/iorouting.h"

#include <QDialog>

#include <array>
#include <functional>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QWidget;

namespace krn {

class TZYLLoop;

// The I/O configuration dialog ("I/O Configuration") of a device with sub-addresses: each of its four
// sub-addresses routes to a zone, an output set or a sounder group on a channel, or is not used, and
// has its own name. The dialog edits working copies of the device's eight SharedData values (the
// routing bytes of the sub-addresses in 1, 3, 5, 7) and of its four names; "Accept", "<- Prev" and
// "Next ->" write them to the device, "Cancel" drops them.
class TIOConfig : public QDialog {
    Q_OBJECT

public:
    static constexpr int kSubAddresses = 4;

    explicit TIOConfig(QWidget* pParent = nullptr);

    TZYLLoop* Loop() const { return FLoop; }
    void SetLoop(TZYLLoop* pLoop) { FLoop = pLoop; }
    int DevIndex() const { return iDevIndex; }
    // Stores the index and loads the device.
    void SetDevIndex(int pIndex);
    // Loads the device into the working copies and the rows (what showing it does).
    void Open();

    // The working copies: SharedData 1 to 8 and the names of sub-addresses 0 to 3.
    int WorkingData(int k) const { return fData[static_cast<std::size_t>(k - 1)]; }
    const std::string& WorkingName(int pSubAddress) const { return fNames[static_cast<std::size_t>(pSubAddress)]; }
    // The routing byte of a sub-address.
    int Routing(int pSubAddress) const { return WorkingData(2 * pSubAddress + 1); }
    int SubAddress() const { return iSubAddress; }
    bool Modified() const { return bModified; }

    // What the 100 ms timer does: the name being edited is held to 24 characters (with a warning
    // beep when it was longer) and the diagnostic fields show the working bytes.
    void TimerTick();
    void SetOnBeep(std::function<void()> pEvent) { fOnBeep = std::move(pEvent); }
    // The diagnostic panel of eight edits.
    void SetDiagnosticsVisible(bool pVisible);

    void AcceptClick();
    void PrevClick();
    void NextClick();

protected:
    void showEvent(QShowEvent* pEvent) override;
    void hideEvent(QHideEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    struct TRow {
        QLabel* Label = nullptr;
        QComboBox* Type = nullptr;
        QComboBox* Channel = nullptr;
        QComboBox* ZoneSet = nullptr;
        QLineEdit* Name = nullptr;
    };

    void LoadRow(int pSubAddress);
    void SetRouting(int pSubAddress, int pByte);
    void WriteToDevice(int pZoneSubAddress);
    int DevType() const;

    TZYLLoop* FLoop = nullptr;
    int iDevIndex = 1;
    int iSubAddress = 0;
    bool bModified = false;
    bool bToZone = false;
    bool bToSet = false;
    bool bToGroup = false;
    int fLoading = 0;
    std::array<int, 8> fData{};
    std::array<std::string, kSubAddresses> fNames;
    std::array<TRow, kSubAddresses> fRows;
    QLineEdit* fAddress;
    QLineEdit* fDeviceType;
    QWidget* fDiagnostics;
    std::array<QLineEdit*, 8> fDiagnosticEdits{};
    QPushButton* fAccept;
    QPushButton* fCancel;
    QPushButton* fPrev;
    QPushButton* fNext;
    QTimer* fTimer;
    std::function<void()> fOnBeep;
};

} // namespace krn
