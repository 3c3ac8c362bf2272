/*
 * Lets the user choose a comms port. SetPorts rebuilds the radio list on each call, and each
 * port's button gets its index in fPorts as its id. A fixed "Other port" choice with id kOtherId
 * sits beside a line edit, so ChosenPort can turn the checked id back into either a listed name or
 * the trimmed typed text. UpdateOK runs after every change of choice or text and keeps OK enabled
 * only while a port is chosen. Refresh gets fresh entries from the lister and passes the current
 * choice back into SetPorts.
 */
#include "ui/dialogs/portdialog.h"

#include "framework/sigstrings.h"
#include "platform/builtinpanel.h"
#include "platform/qstringconv.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace krn {

namespace {

// checkedId gives -1 when no button is checked, so -2 keeps "Other" apart from that case and from
// the port indexes, which start at 0.
constexpr int kOtherId = -2;

} // namespace

TDlgSelCommPort::TDlgSelCommPort(QWidget* pParent) : QDialog(pParent)
{
    setObjectName(QStringLiteral("DlgSelCommPort"));
    setWindowTitle(QStringLiteral("Select Comms Port"));
    fGroup = new QGroupBox(QStringLiteral("Comms Ports"), this);
    fGroup->setObjectName(QStringLiteral("CommsPorts"));
    auto* groupLayout = new QVBoxLayout(fGroup);
    fList = new QVBoxLayout;
    groupLayout->addLayout(fList);
    fButtons = new QButtonGroup(this);

    fOther = new QRadioButton(QStringLiteral("&Other port:"), fGroup);
    fOther->setObjectName(QStringLiteral("rbOtherPort"));
    fButtons->addButton(fOther, kOtherId);
    fOtherName = new QLineEdit(fGroup);
    fOtherName->setObjectName(QStringLiteral("edtOtherPort"));
    fOtherName->setPlaceholderText(QStringLiteral("ttyUSB1, COM5, /dev/pts/3"));
    fOtherName->setAccessibleName(QStringLiteral("Other port"));
    auto* otherRow = new QHBoxLayout;
    otherRow->addWidget(fOther);
    otherRow->addWidget(fOtherName, 1);
    groupLayout->addLayout(otherRow);
    // Typing a port chooses it.
    connect(fOtherName, &QLineEdit::textEdited, this, [this] { fOther->setChecked(true); });
    // textChanged also fires for the setText in SetPorts, so OK follows text set in code as well
    // as typed text.
    connect(fOtherName, &QLineEdit::textChanged, this, &TDlgSelCommPort::UpdateOK);
    connect(fButtons, &QButtonGroup::idToggled, this, [this](int pId, bool pChecked) {
        // Choosing "Other" by click or key moves the focus into the edit; when typing has just
        // checked it, the edit already has the focus and nothing changes.
        if (pId == kOtherId && pChecked && !fOtherName->hasFocus())
            fOtherName->setFocus();
        UpdateOK();
    });

    fNoPorts = new QLabel(QStringLiteral("No Ports available!"), this);
    fNoPorts->setObjectName(QStringLiteral("lblNoPorts"));

    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    fOK = box->button(QDialogButtonBox::Ok);
    fOK->setObjectName(QStringLiteral("OKBtn"));
    box->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelBtn"));
    QPushButton* refresh = box->addButton(QStringLiteral("&Refresh"), QDialogButtonBox::ResetRole);
    refresh->setObjectName(QStringLiteral("btnRefresh"));
    // The Refresh button gets no auto-default, so Enter is never taken by it.
    refresh->setAutoDefault(false);
    connect(refresh, &QPushButton::clicked, this, &TDlgSelCommPort::Refresh);
    connect(box, &QDialogButtonBox::accepted, this, [this] {
        // Whatever route reaches accepted, the dialog never accepts with an empty port, so an
        // Accepted result always comes with a port.
        if (!ChosenPort().empty())
            accept();
    });
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fNoPorts);
    layout->addWidget(fGroup);
    layout->addWidget(box);
    // A fixed size lets the dialog grow and shrink as SetPorts adds or removes port buttons.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Wide enough for a typed path, and for the title beside the window's buttons.
    fOtherName->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R")));
    // For example, a title 120 pixels wide gives the group at least 360 pixels.
    fGroup->setMinimumWidth(3 * fontMetrics().horizontalAdvance(windowTitle()));
}

void TDlgSelCommPort::SetPorts(const std::vector<TPortChoice>& pPorts, const std::string& pCurrent)
{
    // Every port button is removed and deleted, but fOther is kept. The new buttons then get ids
    // from 0 again, matching the indexes of the new fPorts.
    for (QAbstractButton* button : fButtons->buttons()) {
        if (button == fOther)
            continue;
        fButtons->removeButton(button);
        delete button;
    }
    // The list is copied before the buttons are made because their ids index it.
    fPorts = pPorts;
    bool listed = false;
    for (std::size_t i = 0; i < fPorts.size(); ++i) {
        auto* button = new QRadioButton(ToQString(fPorts[i].Text), fGroup);
        button->setObjectName(QStringLiteral("Port%1").arg(i));
        fButtons->addButton(button, static_cast<int>(i));
        fList->addWidget(button);
        // The match is on Name, not on the displayed Text.
        if (fPorts[i].Name == pCurrent) {
            button->setChecked(true);
            listed = true;
        }
    }
    // A current port that is not listed goes into "Other". For example, with current "ttyUSB1" and
    // only "ttyS0" listed, "Other" is checked and holds ttyUSB1.
    if (!listed && !pCurrent.empty()) {
        fOtherName->setText(ToQString(pCurrent));
        fOther->setChecked(true);
    } else if (!fButtons->checkedButton() && !fPorts.empty()) {
        fButtons->button(0)->setChecked(true);
    }
    // The label shows when the list is empty or when every entry is the built-in panel's port. For
    // example, a list holding only the simulated panel still shows "No Ports available!".
    const bool machinePorts = std::any_of(fPorts.begin(), fPorts.end(),
                                          [](const TPortChoice& p) { return p.Name != TBuiltInPanel::kPortName; });
    fNoPorts->setVisible(!machinePorts);
    // Only a listed choice takes the focus here; the idToggled handler focuses the edit for
    // "Other".
    if (QAbstractButton* chosen = fButtons->checkedButton(); chosen && chosen != fOther)
        chosen->setFocus();
    // This call is needed when no toggle happened, for example with an empty list and no current
    // port, because OK must still follow the new fPorts.
    UpdateOK();
}

void TDlgSelCommPort::Refresh()
{
    // Without a lister, Refresh leaves the list as it is.
    if (!fLister)
        return;
    // An entry chosen stays chosen; one that has gone is kept as a typed port.
    SetPorts(fLister(), ChosenPort());
}

std::string TDlgSelCommPort::ChosenPort() const
{
    const int id = fButtons->checkedId();
    if (id == kOtherId)
        return Trim(FromQString(fOtherName->text()));
    // The -1 of "nothing checked" and any id outside fPorts both give an empty name.
    if (id < 0 || id >= static_cast<int>(fPorts.size()))
        return {};
    return fPorts[static_cast<std::size_t>(id)].Name;
}

void TDlgSelCommPort::UpdateOK()
{
    fOK->setEnabled(!ChosenPort().empty());
}

} // namespace krn
