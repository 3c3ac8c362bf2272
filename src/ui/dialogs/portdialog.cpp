#include "ui/dialogs/portdialog.h"

#include "platform/qstringconv.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace krn {

TDlgSelCommPort::TDlgSelCommPort(QWidget* pParent) : QDialog(pParent)
{
    setObjectName(QStringLiteral("DlgSelCommPort"));
    setWindowTitle(QStringLiteral("Select Comms Port"));
    fGroup = new QGroupBox(QStringLiteral("Comms Ports"), this);
    fGroup->setObjectName(QStringLiteral("CommsPorts"));
    new QVBoxLayout(fGroup);
    fButtons = new QButtonGroup(this);
    fNoPorts = new QLabel(QStringLiteral("No Ports available!"), this);
    fNoPorts->setObjectName(QStringLiteral("lblNoPorts"));
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    box->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OKBtn"));
    box->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelBtn"));
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fGroup);
    layout->addWidget(fNoPorts);
    layout->addWidget(box);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TDlgSelCommPort::SetPorts(const std::vector<TPortChoice>& pPorts, const std::string& pCurrent)
{
    for (QAbstractButton* button : fButtons->buttons()) {
        fButtons->removeButton(button);
        delete button;
    }
    fPorts = pPorts;
    for (std::size_t i = 0; i < fPorts.size(); ++i) {
        auto* button = new QRadioButton(ToQString(fPorts[i].Text), fGroup);
        button->setObjectName(QStringLiteral("Port%1").arg(i));
        fButtons->addButton(button, static_cast<int>(i));
        fGroup->layout()->addWidget(button);
        if (fPorts[i].Name == pCurrent)
            button->setChecked(true);
    }
    if (!fButtons->checkedButton() && !fButtons->buttons().isEmpty())
        fButtons->buttons().first()->setChecked(true);
    fGroup->setVisible(!fPorts.empty());
    fNoPorts->setVisible(fPorts.empty());
}

std::string TDlgSelCommPort::ChosenPort() const
{
    const int id = fButtons->checkedId();
    if (id < 0 || id >= static_cast<int>(fPorts.size()))
        return {};
    return fPorts[static_cast<std::size_t>(id)].Name;
}

} // namespace krn
