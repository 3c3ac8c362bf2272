/*
 * Edits one zone's day and night dependency settings in a grid with one row per period. Each row
 * has an option combo box and two time spinners, and each spinner shares its cell with an "N/A"
 * label. Fill copies the zone's values into the widgets with the combo signals blocked, then runs
 * OptionChanged for both periods. OptionChanged shows, hides and bounds the time editors for the
 * chosen option through DependancyEditorsFor. AcceptClick writes the options and all four times to
 * the zone remembered by Fill and lets the zone correct them before closing.
 */
#include "ui/dialogs/dependancydialog.h"

#include "framework/sigstrings.h"
#include "site/zone.h"
#include "ui/pages/zonepagerules.h"
#include "widgets/timespinbutton.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace krn {

namespace {

// These names are used only in accessible names, such as "Day detector reset time".
constexpr const char* kPeriodNames[2] = {"Day", "Night"};

// Builds a widget name from a stem and a 1-based period. For example, stem "spnZPDetReset" with
// period 1 gives "spnZPDetReset2".
QString Name(const char* pStem, int pPeriod)
{
    return QStringLiteral("%1%2").arg(QString::fromLatin1(pStem)).arg(pPeriod + 1);
}

} // namespace

TfrmDependancy::TfrmDependancy(QWidget* pParent) : QDialog(pParent)
{
    setObjectName(QStringLiteral("frmDependancy"));
    setWindowTitle(QStringLiteral("Dependency Options"));
    setModal(true);

    fZoneLabel = new QLabel(QStringLiteral("Zone "), this);
    fZoneLabel->setObjectName(QStringLiteral("lblZone"));
    QFont bold = fZoneLabel->font();
    bold.setBold(true);
    fZoneLabel->setFont(bold);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Dependency Option"), this), 0, 1);
    auto* timeHeading = new QLabel(QStringLiteral("Time to reset"), this);
    grid->addWidget(timeHeading, 0, 2, 1, 2, Qt::AlignHCenter);
    grid->addWidget(new QLabel(QStringLiteral("Detector"), this), 1, 2, Qt::AlignHCenter);
    grid->addWidget(new QLabel(QStringLiteral("Alarm"), this), 1, 3, Qt::AlignHCenter);

    // These long captions fill the grid's first column; kPeriodNames holds the short forms.
    const char* captions[2] = {"Day (Occupied)", "Night (Unoccupied)"};
    for (int period = 0; period < 2; ++period) {
        auto* caption = new QLabel(QString::fromLatin1(captions[period]), this);
        fOption[period] = new QComboBox(this);
        fOption[period]->setObjectName(Name("comZPDependancy", period));
        // Combo position i stands for stored option i + 1, as Fill and AcceptClick translate it.
        for (const char* text : kDependancyOptionTexts)
            fOption[period]->addItem(QString::fromLatin1(text));
        caption->setBuddy(fOption[period]);

        // Detector reset starts bounded from 00:00 to 01:00 in kDetectorResetStep increments, with
        // an infinity value set but not allowed.
        fDetectorReset[period] = new TTimeSpinButton(this);
        fDetectorReset[period]->setObjectName(Name("spnZPDetReset", period));
        fDetectorReset[period]->SetIncrement(kDetectorResetStep);
        fDetectorReset[period]->SetMinValue("00:00");
        fDetectorReset[period]->SetMaxValue("01:00");
        fDetectorReset[period]->SetInfinity(kInfiniteDuration);
        fDetectorReset[period]->SetIsInfinityAllowed(false);
        fDetectorReset[period]->setAccessibleName(QStringLiteral("%1 detector reset time").arg(kPeriodNames[period]));

        fAlarmReset[period] = new TTimeSpinButton(this);
        fAlarmReset[period]->setObjectName(Name("spnAlarmReset", period));
        fAlarmReset[period]->SetIncrement(kAlarmResetStep);
        // Alarm reset starts bounded from 05:00 to 30:00. OptionChanged may later raise the
        // minimum.
        fAlarmReset[period]->SetMinValue("05:00");
        fAlarmReset[period]->SetMaxValue("30:00");
        fAlarmReset[period]->SetInfinity(kInfiniteDuration);
        fAlarmReset[period]->SetIsInfinityAllowed(false);
        // This starting value holds until Fill loads the zone's own value.
        fAlarmReset[period]->SetValue(kAlarmResetMin);
        fAlarmReset[period]->setAccessibleName(QStringLiteral("%1 alarm reset time").arg(kPeriodNames[period]));

        fDetectorNA[period] = new QLabel(QStringLiteral("N/A"), this);
        fDetectorNA[period]->setObjectName(Name("lblDetNA", period));
        fAlarmNA[period] = new QLabel(QStringLiteral("N/A"), this);
        fAlarmNA[period]->setObjectName(Name("lblAlarmNA", period));

        // Rows 0 and 1 hold the headings, so the day row is row 2 and the night row is row 3.
        const int row = 2 + period;
        grid->addWidget(caption, row, 0);
        grid->addWidget(fOption[period], row, 1);
        // The "N/A" label shares the editor's place and shows while the editor is hidden.
        grid->addWidget(fDetectorReset[period], row, 2);
        grid->addWidget(fDetectorNA[period], row, 2, Qt::AlignCenter);
        grid->addWidget(fAlarmReset[period], row, 3);
        grid->addWidget(fAlarmNA[period], row, 3, Qt::AlignCenter);

        // period is captured by value, so each combo box updates only its own row.
        connect(fOption[period], &QComboBox::currentIndexChanged, this, [this, period] { OptionChanged(period); });
    }

    auto* accept = new QPushButton(QStringLiteral("Accept"), this);
    accept->setObjectName(QStringLiteral("btnAccept"));
    accept->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    connect(accept, &QPushButton::clicked, this, &TfrmDependancy::AcceptClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(accept);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fZoneLabel);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TfrmDependancy::Fill(TZone& pZone, int pRow)
{
    // The raw pointer is kept for AcceptClick, so the zone must still exist when Accept is
    // pressed.
    fZone = &pZone;
    fZoneLabel->setText(QStringLiteral("Zone %1").arg(pRow));
    // The row number is also stored in the label's "tag" property.
    fZoneLabel->setProperty("tag", pRow);
    // Each array holds the day value at element 0 and the night value at element 1, matching the
    // period index.
    const int kinds[2] = {pZone.GetDependancy(kDayDependancyKind), pZone.GetDependancy(kNightDependancyKind)};
    const int detector[2] = {pZone.GetDependancy(kDayDetectorReset), pZone.GetDependancy(kNightDetectorReset)};
    const int alarm[2] = {pZone.GetDependancy(kDayAlarmReset), pZone.GetDependancy(kNightAlarmReset)};
    for (int period = 0; period < 2; ++period) {
        {
            // Blocking currentIndexChanged keeps OptionChanged from running on a half-loaded row.
            // It is run for both rows once everything is loaded.
            const QSignalBlocker block(fOption[period]);
            // Stored options are 1-based, so stored 1 selects position 0. A stored 0, or a value
            // past kDependancyOptionCount, leaves no option selected (-1).
            const int position = kinds[period] - 1;
            fOption[period]->setCurrentIndex(position >= 0 && position < kDependancyOptionCount ? position : -1);
        }
        // The times are loaded before OptionChanged runs, so its clamping applies to the zone's
        // own values.
        fDetectorReset[period]->SetValue(detector[period]);
        fAlarmReset[period]->SetValue(alarm[period]);
    }
    // These are called directly because the signals were blocked. This also refreshes a row whose
    // index did not change.
    OptionChanged(0);
    OptionChanged(1);
}

bool TfrmDependancy::Execute(TZone& pZone, int pRow)
{
    Fill(pZone, pRow);
    // Returns true only when the dialog was accepted, which happens only through AcceptClick.
    // Cancel or closing the window gives false.
    return exec() == QDialog::Accepted;
}

void TfrmDependancy::OptionChanged(int pPeriod)
{
    // currentIndex is -1 when no option is selected, and that value is passed on unchanged.
    const TDependancyEditors editors = DependancyEditorsFor(fOption[pPeriod]->currentIndex());
    TTimeSpinButton* detector = fDetectorReset[pPeriod];
    TTimeSpinButton* alarm = fAlarmReset[pPeriod];
    // An editor the option does not use is hidden and disabled, and the N/A label in the same cell
    // is shown instead.
    detector->setVisible(editors.DetectorResetUsed);
    detector->setEnabled(editors.DetectorResetUsed);
    fDetectorNA[pPeriod]->setVisible(!editors.DetectorResetUsed);
    alarm->setVisible(editors.AlarmResetUsed);
    alarm->setEnabled(editors.AlarmResetUsed);
    fAlarmNA[pPeriod]->setVisible(!editors.AlarmResetUsed);
    // The time rules of the option: the editors' bounds, and a time the option uses held within them
    // (the zone itself is corrected when the dialog is accepted).
    if (editors.DetectorResetMax) {
        // The bound is given as mm:ss text, the same form the constructor uses ("01:00").
        detector->SetMaxValue(EncodeText(tTimeSpinButtonFormat::tsbMM_SS, *editors.DetectorResetMax));
        // Only an editor in use is clamped. For example, a maximum of 30 pulls a value of 45 down
        // to 30.
        if (editors.DetectorResetUsed && detector->Value() > *editors.DetectorResetMax)
            detector->SetValue(*editors.DetectorResetMax);
    }
    if (editors.AlarmResetMin) {
        alarm->SetMinValue(EncodeText(tTimeSpinButtonFormat::tsbMM_SS, *editors.AlarmResetMin));
        // A used alarm time below the minimum is raised to it. A bound set here stays in place if
        // a later option gives none.
        if (editors.AlarmResetUsed && alarm->Value() < *editors.AlarmResetMin)
            alarm->SetValue(*editors.AlarmResetMin);
    }
}

void TfrmDependancy::AcceptClick()
{
    // Without a prior Fill there is no zone, and Accept only closes the dialog.
    if (fZone) {
        TZone& zone = *fZone;
        // An unselected option (-1) leaves the zone's stored option unchanged; otherwise position
        // + 1 is stored.
        if (fOption[0]->currentIndex() >= 0)
            zone.SetDependancy(kDayDependancyKind, fOption[0]->currentIndex() + 1);
        if (fOption[1]->currentIndex() >= 0)
            zone.SetDependancy(kNightDependancyKind, fOption[1]->currentIndex() + 1);
        // All four times are written, even those whose editors are hidden as N/A.
        zone.SetDependancy(kDayDetectorReset, fDetectorReset[0]->Value());
        zone.SetDependancy(kDayAlarmReset, fAlarmReset[0]->Value());
        zone.SetDependancy(kNightDetectorReset, fDetectorReset[1]->Value());
        zone.SetDependancy(kNightAlarmReset, fAlarmReset[1]->Value());
        // This runs after every write, so the zone's own rules have the final say over the times
        // just stored.
        zone.ApplyDependancyTimeRules();
    }
    // Closes as Accepted, which makes Execute return true.
    accept();
}

} // namespace krn
