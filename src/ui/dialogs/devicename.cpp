/*
 * Builds the device name dialog: an editable combo box over the window's shared device name list,
 * a hidden strip showing the combo's current index and text, and Accept and Cancel buttons. Open
 * refills the combo from the shared list each time, keeps the text typed last time and resets the
 * record of the last added name. AcceptClick adds a new typed name to both the shared list and the
 * combo, or reports that the list is full, and then closes. ShowDiagnostics runs on every change
 * of the current index, so the strip follows the selection.
 */
#include "ui/dialogs/devicename.h"

#include "platform/qstringconv.h"
#include "site/devicenamelist.h"
#include "site/siterules.h"
#include "ui/dialogs/modalresult.h"
#include "ui/pagecontext.h"
#include "ui/uidialogs.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace krn {

namespace {

constexpr int kNameLength = kDeviceNameLength;

} // namespace

TfrmDeviceName::TfrmDeviceName(TPageContext& pContext, QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), fContext(pContext)
{
    setObjectName(QStringLiteral("frmDeviceName"));
    setWindowTitle(QStringLiteral("Device Name"));
    setModal(true);
    auto* heading = new QLabel(QStringLiteral("Point &Description"), this);
    fCombo = new QComboBox(this);
    fCombo->setObjectName(QStringLiteral("ComboBox1"));
    fCombo->setEditable(true);
    // NoInsert stops Enter from adding the text to the combo by itself. Names enter only through
    // AcceptClick, which updates the shared list as well.
    fCombo->setInsertPolicy(QComboBox::NoInsert);
    // Typed text is held to kNameLength characters, and the box is made wide enough to show that
    // many.
    fCombo->lineEdit()->setMaxLength(kNameLength);
    fCombo->setMinimumContentsLength(kNameLength);
    heading->setBuddy(fCombo);

    fDiagnostics = new QWidget(this);
    fDiagnostics->setObjectName(QStringLiteral("pnlDiagnostics"));
    fDiagIndex = new QLineEdit(fDiagnostics);
    fDiagIndex->setObjectName(QStringLiteral("txtDiagIndex"));
    fDiagIndex->setReadOnly(true);
    fDiagIndex->setAccessibleName(QStringLiteral("Selected index"));
    fDiagText = new QLineEdit(fDiagnostics);
    fDiagText->setObjectName(QStringLiteral("txtDiagText"));
    fDiagText->setReadOnly(true);
    fDiagText->setAccessibleName(QStringLiteral("Selected text"));
    auto* strip = new QHBoxLayout(fDiagnostics);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->addWidget(fDiagIndex);
    strip->addWidget(fDiagText, 1);
    fDiagnostics->hide();

    // Enter in the list's text accepts: Accept is the default button.
    auto* accept = new QPushButton(QStringLiteral("&Accept"), this);
    accept->setObjectName(QStringLiteral("btnAccept"));
    accept->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    cancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(accept);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(fCombo);
    layout->addWidget(fDiagnostics);
    layout->addLayout(buttons);
    // A fixed-size constraint keeps the window at its layout's size, so showing or hiding the
    // diagnostics strip resizes the dialog.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(accept, &QPushButton::clicked, this, &TfrmDeviceName::AcceptClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(fCombo, &QComboBox::currentIndexChanged, this, &TfrmDeviceName::ShowDiagnostics);
}

void TfrmDeviceName::Open()
{
    // Taken before the refill and put back afterwards with setEditText, so the typed text stays in
    // the field.
    const QString text = fCombo->currentText();
    const TDeviceNameList& names = fContext.DeviceNames();
    fCombo->clear();
    for (const std::string& name : names.Names())
        fCombo->addItem(ToQString(name));
    // With no item selected, the field shows the typed text rather than the first listed name, and
    // the diagnostics show -1.
    fCombo->setCurrentIndex(-1);
    fCombo->setEditText(text);
    FNew_Description.clear();
    FNew_Index = -1;
    ShowDiagnostics();
}

int TfrmDeviceName::TotalChars() const
{
    return fContext.DeviceNames().TotalChars();
}

void TfrmDeviceName::AcceptClick()
{
    const std::string text = FromQString(fCombo->currentText());
    TDeviceNameList& names = fContext.DeviceNames();
    // Empty text adds nothing, and so does a name Already_Listed finds at index 0 or higher.
    // New_Index then keeps the -1 that Open set.
    if (!text.empty() && names.Already_Listed(text) < 0) {
        // At Count() equal to kMaxNames the name is refused with an error message, and nothing is
        // added to the list or the combo.
        if (names.Count() >= TDeviceNameList::kMaxNames) {
            fContext.Dialogs().ShowMessage(TMessageKind::mkError, DeviceNameLimitMessage());
        } else {
            // The index Add answers is also used as the combo position. This relies on Open having
            // filled the combo from the same list in the same order.
            FNew_Index = names.Add(text);
            FNew_Description = text;
            fCombo->addItem(ToQString(text));
            fCombo->setCurrentIndex(FNew_Index);
        }
    }
    // mrYes is answered whether the name was added, refused or already listed. Callers can tell
    // these cases apart by New_Index and New_Description.
    done(mrYes);
}

void TfrmDeviceName::SetDiagnosticsVisible(bool pVisible)
{
    fDiagnostics->setVisible(pVisible);
}

void TfrmDeviceName::ShowDiagnostics()
{
    // Shows -1 while the text is typed rather than picked from the list.
    fDiagIndex->setText(QString::number(fCombo->currentIndex()));
    fDiagText->setText(fCombo->currentText());
}

} // namespace krn
