#pragma once

#include "ui/uidialogs.h"

#include <QDialog>

#include <functional>
#include <vector>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace krn {

// The port dialog ("Select Comms Port"): in the radio group "Comms Ports", the machine's serial ports
// by name with their description, the simulated panel, and "Other port:" with a port typed by name or
// path (a pseudo-terminal of krntools simulate --pty, an adapter not plugged in yet). "No Ports
// available!" says when the machine lists no serial port. Refresh lists the ports again, keeping the
// choice.
class TDlgSelCommPort : public QDialog {
    Q_OBJECT

public:
    explicit TDlgSelCommPort(QWidget* pParent = nullptr);

    // Where Refresh gets the entries from.
    void SetPortLister(std::function<std::vector<TPortChoice>()> pLister) { fLister = std::move(pLister); }
    // Fills the list and preselects Current: its entry, or "Other port:" holding it when it is not
    // listed (a typed port, an adapter unplugged); the first entry when Current is empty.
    void SetPorts(const std::vector<TPortChoice>& pPorts, const std::string& pCurrent);
    // Lists the ports again (from the lister), keeping the chosen port.
    void Refresh();
    // The chosen entry's name, or the typed port (trimmed); empty when there is none.
    std::string ChosenPort() const;

private:
    void UpdateOK();

    QGroupBox* fGroup;
    QVBoxLayout* fList;
    QButtonGroup* fButtons;
    QRadioButton* fOther;
    QLineEdit* fOtherName;
    QLabel* fNoPorts;
    QPushButton* fOK;
    std::vector<TPortChoice> fPorts;
    std::function<std::vector<TPortChoice>()> fLister;
};

} // namespace krn
