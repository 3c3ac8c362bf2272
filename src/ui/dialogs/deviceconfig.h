#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace krn {

class TApollo_Detector_Config_Frame;
class TZYLLoop;

// The device configuration dialog ("Device Configuration"): the name of a device and its zone, group
// or set, and for detectors and sounders their sensitivity or volume, day mode, remote LED and base
// sounder. Set the loop and DevIndex, then Open and show it modally. "Accept" stores and closes with
// mrOK, "<- Prev" and "Next ->" store and close with mrNo and mrYes, "Cancel" closes without storing.
// The name field opens with its text selected, so that typing replaces it; a name longer than the
// panel's 24 characters is cut there, and the dialog says so under the field.
class TDeviceConfig : public QDialog {
    Q_OBJECT

public:
    explicit TDeviceConfig(QWidget* pParent = nullptr);

    TZYLLoop* Loop() const { return FLoop; }
    void SetLoop(TZYLLoop* pLoop) { FLoop = pLoop; }
    int DevIndex() const { return FDevIndex; }
    // Stores the index, wrapped to the protocol's devices: the highest index is 253 on Apollo, 254 on
    // Hochiki, 198 on System Sensor, 126 on Nittan and 255 on VANT; above it is 1, 0 or less is it.
    void SetDevIndex(int pIndex);
    static int HighestDevIndex(const TZYLLoop& pLoop);

    // Fills the dialog from the device (what showing it does).
    void Open();
    // Writes the dialog's values to the device.
    void Store();
    bool Modified() const { return FModified; }

    // The caption of the base sounder box follows the protocol.
    void SetBaseSounderCaption(const QString& pCaption);

    TApollo_Detector_Config_Frame* Frame() const { return fFrame; }
    QWidget* BlankPanel() const { return fBlankPanel; }

    // The buttons' actions.
    void AcceptClick();
    void PrevClick();
    void NextClick();

private:
    void FillZoneList();
    void ShowVolumeScale(QLabel* pScale);

    TZYLLoop* FLoop = nullptr;
    int FDevIndex = 1;
    bool FModified = false;
    int fNameIndex = 0;

    QLabel* fPointNo;
    QLabel* fDeviceType;
    QLineEdit* fName;
    QLabel* fNameCut; // says that a name was cut at its limit
    QLabel* fTo;
    QListWidget* fZone;
    TApollo_Detector_Config_Frame* fFrame;
    QWidget* fBlankPanel;
    QLabel* fApolloVolumes;
    QLabel* fHochikiVolumes;
    QLabel* fVANTVolumes;
    QPushButton* fAccept;
    QPushButton* fCancel;
    QPushButton* fPrev;
    QPushButton* fNext;
};

} // namespace krn
