/*
 * Edits one loop device at a time: its name, the zone, group or set it is allocated to, and,
 * through an embedded detector frame, its sensitivities or volume, remote LED, day mode and base
 * sounder. With FLoop and FDevIndex set, Open loads the widgets from the device and Store writes
 * them back. Each walk button stores first and then closes with its own result: mrOK for Accept,
 * mrNo for Previous, mrYes for Next. FModified is set by user edits to the name or allocation and
 * cleared by both Open and Store.
 */
#include "ui/dialogs/deviceconfig.h"

#include "framework/sigstrings.h"
#include "platform/qstringconv.h"
#include "site/devicecatalogue.h"
#include "site/grouplist.h"
#include "site/sitefile.h"
#include "site/siterules.h"
#include "site/zone.h"
#include "site/zonelist.h"
#include "site/zylloop.h"
#include "ui/dialogs/apollodetectorconfigframe.h"
#include "ui/dialogs/modalresult.h"
#include "ui/loop/loopcells.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValidator>

#include <algorithm>
#include <functional>

namespace krn {

namespace {

// A device name as the panel stores it.
constexpr int kNameLength = kDeviceNameLength;
// Open compares this class value against Classify_Device to find multi-sensors.
constexpr int kMultiSensorClass = kClassMultiSensor;

// Builds a selectable label with one volume step per line. It starts hidden until ShowVolumeScale
// picks it.
QLabel* NewScale(const char* pName, const QStringList& pLines, QWidget* pParent)
{
    auto* scale = new QLabel(pLines.join(QLatin1Char('\n')), pParent);
    scale->setObjectName(QString::fromLatin1(pName));
    scale->setTextInteractionFlags(Qt::TextSelectableByMouse);
    scale->hide();
    return scale;
}

// Keeps a name within its length: a longer text (typed, pasted or stored) is cut at the limit, and the
// dialog is told, so that it says so.
class TNameLengthValidator final : public QValidator {
public:
    // pCut runs each time a text is shortened.
    TNameLengthValidator(int pLength, std::function<void()> pCut, QObject* pParent)
        : QValidator(pParent), fLength(pLength), fCut(std::move(pCut))
    {
    }
    State validate(QString& pText, int& pPosition) const override
    {
        // Only text over the limit is changed. With a limit of 16, a 20-character paste keeps 16
        // characters and a cursor at 20 moves to 16.
        if (pText.size() > fLength) {
            pText.truncate(fLength);
            pPosition = std::min(pPosition, fLength);
            fCut();
        }
        // Always returns Acceptable, so any text within the limit, empty included, passes; the
        // validator never refuses input.
        return Acceptable;
    }

private:
    int fLength;
    std::function<void()> fCut;
};

// The middle of a range, taken for a parameter that was never set (0).
int Middle(int pMin, int pMax)
{
    // Takes the integer middle, rounded down from pMin: 1..7 gives 4, and 5..14 gives 9.
    return (pMax - pMin) / 2 + pMin;
}

} // namespace

// Builds a fixed-size, stay-on-top modal window once. Open then refills the same widgets for each
// device.
TDeviceConfig::TDeviceConfig(QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("DeviceConfig"));
    setWindowTitle(QStringLiteral("Device Configuration"));
    setModal(true);

    auto* header = new QFrame(this);
    header->setObjectName(QStringLiteral("pnlDevice"));
    header->setFrameShape(QFrame::StyledPanel);
    fPointNo = new QLabel(header);
    fPointNo->setObjectName(QStringLiteral("lblPointNo"));
    fDeviceType = new QLabel(header);
    fDeviceType->setObjectName(QStringLiteral("lblDeviceType"));
    auto* headerRow = new QHBoxLayout(header);
    headerRow->addWidget(fPointNo);
    headerRow->addSpacing(16);
    headerRow->addWidget(fDeviceType, 1);

    auto* nameLabel = new QLabel(QStringLiteral("Device &Name"), this);
    fName = new QLineEdit(this);
    fName->setObjectName(QStringLiteral("txtName"));
    // The placeholder shows while the name is empty.
    fName->setPlaceholderText(QString::fromLatin1(kNoNameAllocated));
    nameLabel->setBuddy(fName);
    fNameCut = new QLabel(QStringLiteral("At most %1 characters: the name was cut.").arg(kNameLength), this);
    fNameCut->setObjectName(QStringLiteral("lblNameCut"));
    fNameCut->setStyleSheet(QStringLiteral("color: #b00000;"));
    // The cut notice keeps its space when hidden, so showing it does not shift the layout.
    QSizePolicy keepPlace = fNameCut->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    fNameCut->setSizePolicy(keepPlace);
    fNameCut->hide();
    // The validator is parented to the line edit. Its callback shows the notice and copies it into
    // the edit's accessible description, and Open clears both for the next device.
    fName->setValidator(new TNameLengthValidator(
        kNameLength,
        [this] {
            fNameCut->show();
            fName->setAccessibleDescription(fNameCut->text());
        },
        fName));
    auto* allocated = new QLabel(QStringLiteral("Allocated "), this);
    fTo = new QLabel(QStringLiteral("To Zone"), this);
    fTo->setObjectName(QStringLiteral("lblTo"));
    fZone = new QListWidget(this);
    fZone->setObjectName(QStringLiteral("lstZone"));
    fZone->setAccessibleName(QStringLiteral("Allocated To Zone"));
    fTo->setBuddy(fZone);
    auto* allocatedRow = new QHBoxLayout;
    allocatedRow->setSpacing(0);
    allocatedRow->addWidget(allocated);
    allocatedRow->addWidget(fTo);
    allocatedRow->addStretch(1);

    fFrame = new TApollo_Detector_Config_Frame(this);
    fBlankPanel = new QWidget(this);
    fBlankPanel->setObjectName(QStringLiteral("BlankPanel"));
    fApolloVolumes =
        NewScale("Apollo_Volumes",
                 {QStringLiteral("1 - Lowest (Below EN54)"), QStringLiteral("2- EN54"), QStringLiteral("3"),
                  QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7 - Loudest")},
                 fBlankPanel);
    fHochikiVolumes = NewScale("Hochiki_Volumes",
                               {QStringLiteral("5   - 70dB"), QStringLiteral("6   - 78dB"),
                                QStringLiteral("7   - 80dB"), QStringLiteral("8   - 85dB"),
                                QStringLiteral("9   - 88dB"), QStringLiteral("10 - 90dB"), QStringLiteral("11 - 93dB"),
                                QStringLiteral("12 - 94dB"), QStringLiteral("13 - 95dB"), QStringLiteral("14 - 98dB")},
                               fBlankPanel);
    fVANTVolumes = NewScale("VANT_Volumes",
                            {QStringLiteral("1   - Quietest"), QStringLiteral("2   - Quiet"),
                             QStringLiteral("3   - Loud"), QStringLiteral("4   - Loudest")},
                            fBlankPanel);
    auto* blank = new QVBoxLayout(fBlankPanel);
    blank->setContentsMargins(0, 0, 0, 0);
    for (QLabel* scale : {fApolloVolumes, fHochikiVolumes, fVANTVolumes})
        blank->addWidget(scale);
    blank->addStretch(1);
    // The blank panel holding the three volume scales is handed to the frame. Open then switches
    // the frame's covering with SetCovered.
    fFrame->SetCoverPanel(fBlankPanel);

    // NewWalkButtons supplies the Accept, Cancel, Previous and Next buttons and the row that holds
    // them.
    const TWalkButtons walk = NewWalkButtons(this);
    fAccept = walk.Accept;
    fCancel = walk.Cancel;
    fPrev = walk.Prev;
    fNext = walk.Next;
    QHBoxLayout* buttons = walk.Row;

    auto* left = new QVBoxLayout;
    left->addWidget(nameLabel);
    left->addWidget(fName);
    left->addWidget(fNameCut);
    left->addLayout(allocatedRow);
    left->addWidget(fZone, 1);
    auto* body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addSpacing(8);
    body->addWidget(fFrame, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);
    resize(514, 258);

    connect(fAccept, &QPushButton::clicked, this, &TDeviceConfig::AcceptClick);
    connect(fCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(fPrev, &QPushButton::clicked, this, &TDeviceConfig::PrevClick);
    connect(fNext, &QPushButton::clicked, this, &TDeviceConfig::NextClick);
    // textEdited fires only for user edits, so setText in Open does not count as a change.
    // currentRowChanged also fires for programmatic changes, which is why FillZoneList blocks the
    // list's signals.
    connect(fName, &QLineEdit::textEdited, this, [this] { FModified = true; });
    connect(fZone, &QListWidget::currentRowChanged, this, [this] { FModified = true; });
}

// Gives the highest device index per loop protocol; any protocol not listed gets 255.
int TDeviceConfig::HighestDevIndex(const TZYLLoop& pLoop)
{
    switch (pLoop.SystemType()) {
    case TSystemType::stApolloLoop:
        return 253;
    case TSystemType::stHochikiLoop:
        return 254;
    case TSystemType::stSysSensorLoop:
        return 198;
    case TSystemType::stNittanLoop:
        return 126;
    default:
        return 255;
    }
}

void TDeviceConfig::SetDevIndex(int pIndex)
{
    // Without a loop, kLoopSlotCount is the top. Indexes wrap: on an Apollo loop, 254 becomes 1
    // and 0 becomes 253.
    const int highest = FLoop ? HighestDevIndex(*FLoop) : kLoopSlotCount;
    if (pIndex > highest)
        pIndex = 1;
    else if (pIndex <= 0)
        pIndex = highest;
    FDevIndex = pIndex;
}

void TDeviceConfig::SetBaseSounderCaption(const QString& pCaption)
{
    fFrame->BaseSounderBox()->setText(pCaption);
}

void TDeviceConfig::FillZoneList()
{
    // Dereferences FLoop without a check; Open, the only caller shown, tests it first.
    const TZYLLoop& loop = *FLoop;
    const TSiteFile* site = loop.Site();
    // Entry 0 is always the special CE entry, so row n is group, set or zone n.
    QStringList entries{QString::fromLatin1(kSpecialCEName)};
    // The device's kind chooses the list: groups, output sets or zones. Without a site, numbered
    // defaults are used, and zone entries get no name.
    if (loop.IsGroup(FDevIndex)) {
        fTo->setText(QStringLiteral("To Group"));
        for (int g = 1; g <= kLastGroup; ++g)
            entries << (site ? ToQString(site->GroupList()->GetGroup(g)->Value()) : QStringLiteral("Group %1").arg(g));
    } else if (loop.IsSet(FDevIndex)) {
        fTo->setText(QStringLiteral("To Set"));
        for (int s = 1; s <= kLastOutputSet; ++s)
            entries << (site ? ToQString(site->GroupList()->GetOutputSet(s)->Value())
                             : QStringLiteral("Set %1").arg(s));
    } else {
        fTo->setText(QStringLiteral("To Zone"));
        for (int z = 1; z <= kLastPanelZone; ++z)
            entries << QStringLiteral("Zone %1- %2")
                           .arg(z)
                           .arg(site ? ToQString(site->ZoneList()->GetZone(z)->Name()) : QString());
    }
    // The accessible name follows the caption, such as "Allocated To Group".
    fZone->setAccessibleName(QStringLiteral("Allocated ") + fTo->text());
    // Signals are blocked so that refilling and selecting do not set FModified.
    const QSignalBlocker block(fZone);
    fZone->clear();
    fZone->addItems(entries);
    // The device's stored zone selects its row. A value outside the list leaves no row selected,
    // and Store then keeps the stored zone.
    const int zone = loop.GetDevice(FDevIndex)->Zone();
    fZone->setCurrentRow(zone >= 0 && zone < fZone->count() ? zone : -1);
}

// Shows at most the one scale given; nullptr hides all three.
void TDeviceConfig::ShowVolumeScale(QLabel* pScale)
{
    for (QLabel* scale : {fApolloVolumes, fHochikiVolumes, fVANTVolumes})
        scale->setVisible(scale == pScale);
}

void TDeviceConfig::Open()
{
    // Nothing is loaded without a loop, and the widgets keep what they showed before.
    if (!FLoop)
        return;
    const TZYLLoop& loop = *FLoop;
    const TSystemType protocol = loop.SystemType();
    const int i = FDevIndex;
    const TDeviceType& device = *loop.GetDevice(i);
    const int type = device.DevType();

    FillZoneList();
    // System Sensor loops are numbered through TLoopCells::NumberText; other loops show the plain
    // index.
    fPointNo->setText(QStringLiteral("Device number: ") + ToQString(protocol == TSystemType::stSysSensorLoop
                                                                        ? TLoopCells(protocol).NumberText(i)
                                                                        : IntToStr(i)));
    fDeviceType->setText(QStringLiteral("Device type: ") + ToQString(loop.FullDeviceName(type)));
    fNameCut->hide();
    fName->setAccessibleDescription(QString());
    fName->setText(ToQString(device.Name()));
    // Typing replaces the name shown ("No name allocated" is no start of a name).
    fName->selectAll();
    // The name index is not editable here. It is kept so Store can write it back unchanged to
    // shared element 2.
    fNameIndex = device.Name_Index();

    // A type named as unsupported, or a type of 253 or more, is shown read-only: name and zone are
    // disabled and the frame is hidden. Store applies the same test and writes nothing.
    const bool supported = loop.ShortDeviceName(type) != kUnsupportedTypeName && type < 253;
    fName->setEnabled(supported);
    fZone->setEnabled(supported);
    fFrame->setVisible(supported);
    if (supported)
        fName->setFocus();
    if (!supported) {
        fFrame->SetCovered(false);
        // The early return still clears FModified, so an unsupported device never reports a
        // change.
        FModified = false;
        return;
    }
    ShowVolumeScale(nullptr);
    // The frame starts covered wherever the loop disallows a base sounder at this index.
    fFrame->SetCovered(!loop.BS_Allowed(i));
    QGroupBox* parameters = fFrame->GroupBox1();
    // Sensitivity shows only for detectors, unless the sounder branch below changes this.
    const bool detector = loop.IsDetector(i);
    parameters->setTitle(QStringLiteral("Sensitivity"));
    parameters->setVisible(detector);
    parameters->setEnabled(detector);
    TParameterRange range = SensitivityRange(protocol, type);
    const bool hasBaseSounder = loop.BaseSounderFitted(i);
    // A sounder reuses the box as a volume control. The box is always shown and the frame covered,
    // the range becomes the protocol's volume range if it has one, and the matching scale is
    // listed for Apollo, Hochiki or VANT.
    if (loop.Classify_Device(i) == kClassSounder) {
        parameters->setTitle(QStringLiteral("Volume"));
        parameters->setVisible(true);
        parameters->setEnabled(true);
        fFrame->SetCovered(true);
        if (const auto volume = VolumeRange(protocol))
            range = *volume;
        if (protocol == TSystemType::stApolloLoop)
            ShowVolumeScale(fApolloVolumes);
        else if (protocol == TSystemType::stHochikiLoop)
            ShowVolumeScale(fHochikiVolumes);
        else if (protocol == TSystemType::stVANTLoop)
            ShowVolumeScale(fVANTVolumes);
    }
    // The range is set before the values so that the values are applied within it.
    fFrame->SetSensitivityRange(range.Min, range.Max);

    // Shared elements 3 and 4 hold the day and night values. 0 means never set, so the middle of
    // the range is offered instead, such as 9 for 5..14.
    const int day = device.GetSharedData(3);
    const int night = device.GetSharedData(4);
    fFrame->SetDay_Sensitivity(day == 0 ? Middle(range.Min, range.Max) : day);
    fFrame->SetNight_Sensitivity(night == 0 ? Middle(range.Min, range.Max) : night);
    fFrame->SetHas_Remote_LED(device.GetSharedData(8) > 0);
    fFrame->SetHas_Base_Sounder(hasBaseSounder);
    fFrame->SetDay_Mode(device.GetSharedData(5));
    // The group is 0 when no base sounder is fitted.
    fFrame->SetBase_Sounder_Group(hasBaseSounder ? loop.BaseSounderGroup(i) : 0);

    // Only a detector has a remote LED, and Hochiki's carry none the panel can be told of.
    const bool hochiki = protocol == TSystemType::stHochikiLoop;
    fFrame->RemoteLEDBox()->setVisible(detector && !hochiki);
    // Day mode and its label show only for Hochiki multi-sensors.
    const bool mode = hochiki && loop.Classify_Device(i) == kMultiSensorClass;
    fFrame->DayModeBox()->setVisible(mode);
    fFrame->DayModeLabel()->setVisible(mode);
    // Cleared last, because loading the widgets above must not count as an edit.
    FModified = false;
}

// Writes back in the same shared-data layout Open reads: 1 zone, 2 name index, 3 and 4
// sensitivities, 5 day mode and 8 remote LED.
void TDeviceConfig::Store()
{
    if (!FLoop)
        return;
    TZYLLoop& loop = *FLoop;
    const int i = FDevIndex;
    TDeviceType& device = *loop.GetDevice(i);
    const int type = device.DevType();
    // A device of a type this tool does not know is shown, never written.
    if (loop.ShortDeviceName(type) == kUnsupportedTypeName || type >= 253)
        return;
    device.SetName(FromQString(fName->text()));
    // With no row selected, the device's current zone is kept.
    const int zone = fZone->currentRow() >= 0 ? fZone->currentRow() : device.Zone();
    device.SetZone(zone);
    // The zone is written twice: as the device's zone and in shared element 1.
    device.SetSharedData(1, zone);
    device.SetSharedData(2, fNameIndex);
    device.SetSharedData(3, fFrame->Day_Sensitivity());
    device.SetSharedData(4, fFrame->Night_Sensitivity());
    device.SetSharedData(5, fFrame->Day_Mode());
    // Element 8 is the remote LED of a detector only; other devices keep what they hold there.
    if (loop.IsDetector(i))
        device.SetSharedData(8, fFrame->Has_Remote_LED() ? 1 : 0);
    // The device's own flag is set for every supported device. The separate slot is changed only
    // below.
    device.SetHasBaseSounder(fFrame->Has_Base_Sounder());
    // The base sounder lives in its own slot: it is fitted or removed there (Apollo and Hochiki).
    if (loop.BaseSounderSlot(i) != 0 && loop.BS_Allowed(i))
        loop.SetBaseSounder(i, fFrame->Has_Base_Sounder() ? std::max(1, fFrame->Base_Sounder_Group()) : 0);
    FModified = false;
}

void TDeviceConfig::AcceptClick()
{
    // Stores before closing, as all three walk buttons do, so stepping through devices never drops
    // an edit.
    Store();
    done(mrOK);
}

void TDeviceConfig::PrevClick()
{
    Store();
    // mrNo marks the Previous button. FDevIndex is left unchanged here.
    done(mrNo);
}

void TDeviceConfig::NextClick()
{
    Store();
    // mrYes marks the Next button. Moving to the next index is left to the caller.
    done(mrYes);
}

} // namespace krn
