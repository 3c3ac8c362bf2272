/*
 * Builds and runs the I/O configuration dialog. Each sub-address gets one grid row with a type, a
 * channel, a zone-or-set list and a name, all over the working copies fData and fNames. Open
 * copies the device into the working copies and calls LoadRow for every row. A user's pick in a
 * combo becomes a new routing byte through the routing helpers; SetRouting stores that byte, and
 * LoadRow redraws the row from it. While the dialog is visible, a timer trims the name being
 * edited and refreshes the diagnostic edits. WriteToDevice copies the working copies back when
 * Accept, Prev or Next is pressed.
 */
#include "ui/dialogs/ioconfig.h"

#include "framework/sigstrings.h"
#include "platform/qstringconv.h"
#include "site/devicetype.h"
#include "site/sitefile.h"
#include "site/siterules.h"
#include "site/zone.h"
#include "site/zonelist.h"
#include "site/zylloop.h"
#include "ui/dialogs/modalresult.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace krn {

namespace {

constexpr int kNameLength = kDeviceNameLength;
constexpr int kTickMilliseconds = 100;

// Type 65 at sub-addresses 0 to 2 takes its captions from kHushSwitch. Every other case, including
// sub-address 3 of that type, is numbered, e.g. "Sub Address 3".
QString SubAddressCaption(int pDevType, int pSubAddress)
{
    // The Hush Switch names its first three sub-addresses after what they do.
    static const char* const kHushSwitch[] = {"Sounder", "Fire 2", "Fire 1"};
    if (pDevType == 65 && pSubAddress < 3)
        return QString::fromLatin1(kHushSwitch[pSubAddress]);
    return QStringLiteral("Sub Address %1").arg(pSubAddress);
}

// Replaces the items only when the wanted list differs, so reloading a row after each change
// leaves unchanged combos alone.
void Refill(QComboBox* pBox, const QStringList& pItems)
{
    QStringList present;
    for (int i = 0; i < pBox->count(); ++i)
        present << pBox->itemText(i);
    if (present != pItems) {
        pBox->clear();
        pBox->addItems(pItems);
    }
}

} // namespace

TIOConfig::TIOConfig(QWidget* pParent) : QDialog(pParent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("IOConfig"));
    setWindowTitle(QStringLiteral("I/O Configuration"));
    setModal(true);

    auto* addressLabel = new QLabel(QStringLiteral("Address"), this);
    fAddress = new QLineEdit(this);
    fAddress->setObjectName(QStringLiteral("Address"));
    fAddress->setReadOnly(true);
    addressLabel->setBuddy(fAddress);
    fDeviceType = new QLineEdit(this);
    fDeviceType->setObjectName(QStringLiteral("Device_Type"));
    fDeviceType->setReadOnly(true);
    fDeviceType->setAccessibleName(QStringLiteral("Device Type"));
    auto* top = new QHBoxLayout;
    top->addWidget(addressLabel);
    top->addWidget(fAddress);
    top->addSpacing(12);
    top->addWidget(fDeviceType, 1);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Zone/Set"), this), 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Description"), this), 0, 4);
    for (int sa = 0; sa < kSubAddresses; ++sa) {
        TRow& row = fRows[static_cast<std::size_t>(sa)];
        // Captioned for type 0 at first; LoadRow recaptions the labels from the real device type.
        row.Label = new QLabel(SubAddressCaption(0, sa), this);
        row.Label->setObjectName(QStringLiteral("lblNameSA%1").arg(sa));
        row.Type = new QComboBox(this);
        row.Type->setObjectName(QStringLiteral("TypeSA%1").arg(sa));
        row.Type->addItems({QStringLiteral("Input"), QStringLiteral("Output"), QStringLiteral("Not Used")});
        row.Channel = new QComboBox(this);
        row.Channel->setObjectName(QStringLiteral("ChanSA%1").arg(sa));
        row.ZoneSet = new QComboBox(this);
        row.ZoneSet->setObjectName(QStringLiteral("ZoneSetSA%1").arg(sa));
        row.Channel->setMinimumContentsLength(9);
        row.Channel->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        row.ZoneSet->setMinimumContentsLength(18);
        row.ZoneSet->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        row.Name = new QLineEdit(this);
        row.Name->setObjectName(QStringLiteral("Point_NameSA%1").arg(sa));
        row.Name->setMaxLength(kNameLength);
        // Sized for kNameLength 'n' characters, so a full-length name fits without scrolling.
        row.Name->setMinimumWidth(row.Name->fontMetrics().horizontalAdvance(QString(kNameLength, QLatin1Char('n'))));
        // The filter lets eventFilter record which row's name has focus; that is the name
        // TimerTick checks.
        row.Name->installEventFilter(this);
        const QString caption = row.Label->text();
        row.Type->setAccessibleName(caption + QStringLiteral(" type"));
        row.Channel->setAccessibleName(caption + QStringLiteral(" channel"));
        row.ZoneSet->setAccessibleName(caption + QStringLiteral(" zone or set"));
        row.Name->setAccessibleName(caption + QStringLiteral(" description"));
        grid->addWidget(row.Label, sa + 1, 0);
        grid->addWidget(row.Type, sa + 1, 1);
        grid->addWidget(row.Channel, sa + 1, 2);
        grid->addWidget(row.ZoneSet, sa + 1, 3);
        grid->addWidget(row.Name, sa + 1, 4);

        // The position is cast straight to TIOType, so the item order Input, Output, Not Used must
        // match that enum's values. While fLoading is non-zero, LoadRow is redrawing rows and the
        // pick is ignored; a negative index means nothing was picked.
        connect(row.Type, &QComboBox::activated, this, [this, sa](int i) {
            if (fLoading || i < 0)
                return;
            SetRouting(sa, WithType(Routing(sa), DevType(), static_cast<TIOType>(i)));
        });
        connect(row.Channel, &QComboBox::activated, this, [this, sa](int i) {
            if (!fLoading && i >= 0)
                SetRouting(sa, WithChannel(Routing(sa), i));
        });
        connect(row.ZoneSet, &QComboBox::activated, this, [this, sa](int i) {
            if (!fLoading && i >= 0)
                SetRouting(sa, WithListPosition(Routing(sa), i));
        });
        // textEdited is not emitted by setText, so the fields LoadRow and TimerTick refresh do not
        // mark the dialog modified. Only typing does.
        connect(row.Name, &QLineEdit::textEdited, this, [this, sa](const QString& t) {
            iSubAddress = sa;
            fNames[static_cast<std::size_t>(sa)] = FromQString(t);
            bModified = true;
        });
    }
    grid->setColumnStretch(4, 1);

    fDiagnostics = new QWidget(this);
    fDiagnostics->setObjectName(QStringLiteral("pnlDiagnostics"));
    auto* diagnostics = new QHBoxLayout(fDiagnostics);
    diagnostics->setContentsMargins(0, 0, 0, 0);
    // One read-only edit per SharedData byte; TimerTick fills them.
    for (int k = 1; k <= 8; ++k) {
        auto* edit = new QLineEdit(fDiagnostics);
        edit->setObjectName(QStringLiteral("txtSharedData%1").arg(k));
        edit->setReadOnly(true);
        edit->setAccessibleName(QStringLiteral("Shared data %1").arg(k));
        diagnostics->addWidget(edit);
        fDiagnosticEdits[static_cast<std::size_t>(k - 1)] = edit;
    }
    fDiagnostics->hide();

    const TWalkButtons walk = NewWalkButtons(this);
    fAccept = walk.Accept;
    fCancel = walk.Cancel;
    fPrev = walk.Prev;
    fNext = walk.Next;
    QHBoxLayout* buttons = walk.Row;

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addSpacing(6);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addWidget(fDiagnostics);
    layout->addLayout(buttons);
    resize(651, 295);

    fTimer = new QTimer(this);
    fTimer->setObjectName(QStringLiteral("Timer1"));
    fTimer->setInterval(kTickMilliseconds);
    connect(fTimer, &QTimer::timeout, this, &TIOConfig::TimerTick);
    connect(fAccept, &QPushButton::clicked, this, &TIOConfig::AcceptClick);
    connect(fCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(fPrev, &QPushButton::clicked, this, &TIOConfig::PrevClick);
    connect(fNext, &QPushButton::clicked, this, &TIOConfig::NextClick);
}

int TIOConfig::DevType() const
{
    // Without a loop the type is 0, which gives the numbered sub-address captions.
    return FLoop ? FLoop->GetDevice(iDevIndex)->DevType() : 0;
}

void TIOConfig::SetDevIndex(int pIndex)
{
    // Clamped, not wrapped: 0 opens device 1, and anything above kLoopSlotCount opens the last
    // slot. Open follows at once, so the working copies are replaced by the device's values.
    iDevIndex = std::clamp(pIndex, 1, kLoopSlotCount);
    Open();
}

void TIOConfig::Open()
{
    // Without a loop the fields keep what the last device left in them.
    if (!FLoop)
        return;
    const TDeviceType& device = *FLoop->GetDevice(iDevIndex);
    fDeviceType->setText(ToQString(FLoop->FullDeviceName(device.DevType())));
    fAddress->setText(QString::number(iDevIndex));
    bModified = false;
    iSubAddress = 0;
    // fData[k-1] holds SharedData k. fNames[0] is the device's name and fNames[k] is sub-name k,
    // so the name of sub-address n is fNames[n].
    for (int k = 1; k <= 8; ++k)
        fData[static_cast<std::size_t>(k - 1)] = device.GetSharedData(k);
    fNames[0] = device.Name();
    for (int k = 1; k <= kSubNameCount; ++k)
        fNames[static_cast<std::size_t>(k)] = device.GetSubName(k);
    for (int sa = 0; sa < kSubAddresses; ++sa)
        LoadRow(sa);
    // On VANT the type boxes are disabled here, because LoadRow disables only the channel boxes
    // there.
    const bool vant = FLoop->SystemType() == TSystemType::stVANTLoop;
    for (const TRow& row : fRows) {
        row.Type->setEnabled(!vant);
        if (vant)
            row.Channel->setEnabled(false);
    }
    // Called directly, so the diagnostics and the name check apply to the new device before the
    // timer's first tick.
    TimerTick();
}

void TIOConfig::LoadRow(int pSubAddress)
{
    // A counter rather than a flag, so a nested load cannot clear the guard early.
    ++fLoading;
    const TRow& row = fRows[static_cast<std::size_t>(pSubAddress)];
    const int type = DevType();
    const int byte = Routing(pSubAddress);
    const TRouteKind kind = RouteKindOf(byte, type);
    row.Label->setText(SubAddressCaption(type, pSubAddress));

    // Set and group routes offer a third channel and list kSpecialCEName followed by sets or
    // groups 1 to kLastOutputSet. Zone routes list kSpecialCEName followed by zones 1 to
    // kLastPanelZone, each as "Zone 3- " plus the zone's name, with an empty name when there is no
    // site.
    QStringList channels{QStringLiteral("Channel 1"), QStringLiteral("Channel 2")};
    QStringList list{QString::fromLatin1(kSpecialCEName)};
    if (kind == TRouteKind::rkSet || kind == TRouteKind::rkGroup) {
        channels << QStringLiteral("Channel 3");
        for (int n = 1; n <= kLastOutputSet; ++n)
            list << (kind == TRouteKind::rkSet ? QStringLiteral("Set %1") : QStringLiteral("Group %1")).arg(n);
    } else {
        const TSiteFile* site = FLoop->Site();
        for (int z = 1; z <= kLastPanelZone; ++z)
            list << QStringLiteral("Zone %1- %2")
                        .arg(z)
                        .arg(site ? ToQString(site->ZoneList()->GetZone(z)->Name()) : QString());
    }
    Refill(row.Channel, channels);
    Refill(row.ZoneSet, list);
    row.Type->setCurrentIndex(static_cast<int>(IOTypeOf(kind)));
    const bool used = kind != TRouteKind::rkNotUsed;
    row.Channel->setEnabled(used && FLoop->SystemType() != TSystemType::stVANTLoop);
    row.ZoneSet->setEnabled(used);
    row.Name->setEnabled(used);
    // An unused row shows channel position 0 and the first list entry.
    row.Channel->setCurrentIndex(used ? ChannelPosition(byte) : 0);
    const int position = used ? ListPosition(byte) : 0;
    // A list position past the last item leaves the list with no selection.
    row.ZoneSet->setCurrentIndex(position < row.ZoneSet->count() ? position : -1);
    // A sub-address not used has no name: none is written to the device, counted among the panel's
    // names or shown in the summary.
    std::string& name = fNames[static_cast<std::size_t>(pSubAddress)];
    if (!used)
        name = kNoNameAllocated;
    row.Name->setText(ToQString(name));
    const QString caption = row.Label->text();
    row.Type->setAccessibleName(caption + QStringLiteral(" type"));
    row.Channel->setAccessibleName(caption + QStringLiteral(" channel"));
    row.ZoneSet->setAccessibleName(caption + QStringLiteral(" zone or set"));
    row.Name->setAccessibleName(caption + QStringLiteral(" description"));
    // The route flags follow only the sub-address being edited; PrevClick and NextClick read
    // bToGroup.
    if (pSubAddress == iSubAddress) {
        bToZone = kind == TRouteKind::rkZone;
        bToSet = kind == TRouteKind::rkSet;
        bToGroup = kind == TRouteKind::rkGroup;
    }
    --fLoading;
}

void TIOConfig::SetRouting(int pSubAddress, int pByte)
{
    iSubAddress = pSubAddress;
    // The routing byte of sub-address n sits at fData[2n], which is SharedData 2n+1; e.g.
    // sub-address 2 writes SharedData 5.
    fData[static_cast<std::size_t>(2 * pSubAddress)] = pByte;
    bModified = true;
    // Reloaded so the row's lists and enabled state match the new kind; e.g. switching to Not Used
    // clears the row's name.
    LoadRow(pSubAddress);
}

bool TIOConfig::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // Focus entering a name field makes that row current for the timer. The event is always passed
    // on.
    if (pEvent->type() == QEvent::FocusIn)
        for (int sa = 0; sa < kSubAddresses; ++sa)
            if (pWatched == fRows[static_cast<std::size_t>(sa)].Name)
                iSubAddress = sa;
    return QDialog::eventFilter(pWatched, pEvent);
}

void TIOConfig::TimerTick()
{
    // Each tick checks only the current sub-address's name. E.g. a 30-character name loaded from
    // the device is cut to 24 characters, its field is redrawn if it is enabled, and the beep hook
    // is called.
    std::string& name = fNames[static_cast<std::size_t>(iSubAddress)];
    if (static_cast<int>(name.size()) > kNameLength) {
        name.resize(kNameLength);
        QLineEdit* edit = fRows[static_cast<std::size_t>(iSubAddress)].Name;
        if (edit->isEnabled())
            edit->setText(ToQString(name));
        if (fOnBeep)
            fOnBeep();
    }
    // BinaryDigits fills this buffer for each working byte in turn, and each edit shows the text
    // it answers.
    char digits[9];
    for (int k = 1; k <= 8; ++k)
        fDiagnosticEdits[static_cast<std::size_t>(k - 1)]->setText(
            QString::fromLatin1(BinaryDigits(WorkingData(k), digits)));
}

void TIOConfig::SetDiagnosticsVisible(bool pVisible)
{
    fDiagnostics->setVisible(pVisible);
}

void TIOConfig::showEvent(QShowEvent* pEvent)
{
    QDialog::showEvent(pEvent);
    // The timer runs only between show and hide, so a hidden dialog does no trimming and no
    // refreshing.
    fTimer->start();
}

void TIOConfig::hideEvent(QHideEvent* pEvent)
{
    fTimer->stop();
    QDialog::hideEvent(pEvent);
}

// The device's zone is the low six bits of the chosen sub-address's routing byte; e.g. a byte of
// 0x45 sets zone 5. All names are written as well, including the kNoNameAllocated that LoadRow
// gave unused rows.
void TIOConfig::WriteToDevice(int pZoneSubAddress)
{
    if (!FLoop)
        return;
    TDeviceType& device = *FLoop->GetDevice(iDevIndex);
    for (int k = 1; k <= 8; ++k)
        device.SetSharedData(k, WorkingData(k));
    for (int k = 1; k <= kSubNameCount; ++k)
        device.SetSubName(k, fNames[static_cast<std::size_t>(k)]);
    device.SetName(fNames[0]);
    device.SetZone(Routing(pZoneSubAddress) & 0x3F);
    bModified = false;
}

void TIOConfig::AcceptClick()
{
    // Accept always takes the zone from sub-address 0. Prev and Next take it from sub-address 1
    // when the current sub-address routes to a group.
    WriteToDevice(0);
    done(mrOK);
}

void TIOConfig::PrevClick()
{
    WriteToDevice(bToGroup ? 1 : 0);
    done(mrNo);
}

void TIOConfig::NextClick()
{
    WriteToDevice(bToGroup ? 1 : 0);
    done(mrYes);
}

} // namespace krn
