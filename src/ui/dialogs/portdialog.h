#pragma once

#include "ui/uidialogs.h"

#include <QDialog>

#include <vector>

class QButtonGroup;
class QGroupBox;
class QLabel;

namespace krn {

// The port dialog ("Select Comms Port"): the machine's serial ports, by name with their description,
// and the simulated panel, in the radio group "Comms Ports". With no port it shows "No Ports available!".
class TDlgSelCommPort : public QDialog {
    Q_OBJECT

public:
    explicit TDlgSelCommPort(QWidget* pParent = nullptr);

    // Fills the list and preselects Current (the first entry when Current is not listed).
    void SetPorts(const std::vector<TPortChoice>& pPorts, const std::string& pCurrent);
    // The chosen entry's name; empty when there is none.
    std::string ChosenPort() const;

private:
    QGroupBox* fGroup;
    QButtonGroup* fButtons;
    QLabel* fNoPorts;
    std::vector<TPortChoice> fPorts;
};

} // namespace krn
