/*
 * Builds the "Site Config" page: client and installer details, maintenance strings and date, day
 * and night mode times with per-day enables, the clock, access codes and options. Every text and
 * time editor is recorded in fTextFields and fTimeFields with a getter member pointer, so
 * RefreshPage can reload them all under one fill guard. Edits write through setter member pointers
 * unless Filling() is set. Access codes and the maintenance date are not only written on change
 * but also checked when the focus leaves them, through the event filter. fChecking stops a focus
 * loss caused by the check's own message from starting a second check. SitePageGates decides which
 * options are shown, and the accessors at the end give the send code the values of some fields.
 */
#include "ui/pages/sitepage.h"

#include "platform/qstringconv.h"
#include "site/sitefile.h"
#include "ui/pagecontext.h"
#include "ui/pages/sitepagerules.h"
#include "ui/uidialogs.h"
#include "ui/valuemarks.h"
#include "widgets/timeofdayedit.h"
#include "widgets/updown.h"

#include <QCheckBox>
#include <QDateTime>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace krn {

namespace {

// Monday first: index d is also bit d of the day and night enable flags.
const char* const kDayColumns[7] = {"M", "T", "W", "T", "F", "S", "S"};
const char* const kDayNames[7] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

QLabel* Caption(const char* pText, QWidget* pBuddy, QWidget* pParent)
{
    auto* label = new QLabel(QString::fromLatin1(pText), pParent);
    label->setBuddy(pBuddy);
    return label;
}

QFormLayout* NewForm(QWidget* pParent)
{
    auto* form = new QFormLayout(pParent);
    form->setVerticalSpacing(3);
    form->setHorizontalSpacing(6);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    return form;
}

} // namespace

// The right-hand panels are built first, but the left column is added to the main layout first.
// ClockTick fills the time and date labels once here.
TSitePage::TSitePage(TPageContext& pContext, QWidget* pParent) : TConfigPage(pContext, pParent)
{
    auto* right = new QVBoxLayout;
    right->setSpacing(4);
    right->addWidget(BuildMaintenancePanel());
    right->addWidget(BuildModesPanel());
    auto* clockAndCodes = new QHBoxLayout;
    clockAndCodes->addWidget(BuildClockPanel(), 1);
    clockAndCodes->addWidget(BuildAccessPanel(), 1);
    right->addLayout(clockAndCodes);
    right->addWidget(BuildOtherPanel());
    right->addStretch(1);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    auto* left = new QVBoxLayout;
    left->addWidget(BuildClientPanel());
    left->addStretch(1);
    layout->addLayout(left, 1);
    layout->addLayout(right, 1);
    ClockTick();
}

// ---- building ------------------------------------------------------------------------------------

QLineEdit* TSitePage::NewTextField(const char* pName, const char* pKey, std::string (TSiteFile::*pGet)() const,
                                   void (TSiteFile::*pSet)(const std::string&), QWidget* pParent)
{
    auto* edit = new QLineEdit(pParent);
    edit->setObjectName(QString::fromLatin1(pName));
    // The rule gives the length limit and the place used when reporting problems. It is captured
    // by reference, so the object SiteTextRule points to must live as long as the edit.
    const TSiteTextRule& rule = *SiteTextRule(pKey);
    LimitText(edit, rule.Max);
    // Registered so RefreshPage can reload the edit through Get and mark it from the rule results
    // under Key.
    fTextFields.push_back({edit, pKey, pGet, pSet});
    connect(edit, &QLineEdit::textChanged, this, [this, edit, pSet, &rule](const QString& pText) {
        if (Filling())
            return;
        const std::string text = FromQString(pText);
        (Context().SiteFile().*pSet)(text);
        // Each edit re-marks only this field from TextProblem. The rule checks across the whole
        // page run only in RefreshPage.
        MarkValue(edit, TextProblem(rule.Place, text, rule.Max));
    });
    return edit;
}

QGroupBox* TSitePage::BuildClientPanel()
{
    auto* panel = new QGroupBox(QStringLiteral("Client and Installer"), this);
    panel->setObjectName(QStringLiteral("ClientPanel"));
    QFormLayout* form = NewForm(panel);
    // Builds four address lines and then a postcode, which takes the fifth key, getter and setter
    // of each array.
    auto addAddress = [&](const char* pStem, const char* pCaption, const char* pPostcodeName,
                          std::array<const char*, 5> pKeys, std::array<std::string (TSiteFile::*)() const, 5> pGet,
                          std::array<void (TSiteFile::*)(const std::string&), 5> pSet) {
        for (int line = 1; line <= 4; ++line) {
            const std::string name = pStem + std::to_string(line);
            const auto k = static_cast<std::size_t>(line - 1);
            QLineEdit* edit = NewTextField(name.c_str(), pKeys[k], pGet[k], pSet[k], panel);
            edit->setProperty("tag", line);
            if (line == 1) {
                form->addRow(Caption(pCaption, edit, panel), edit);
            } else {
                edit->setAccessibleName(QString::fromLatin1(pCaption).remove(u':').trimmed() +
                                        QStringLiteral(" line %1").arg(line));
                form->addRow(QString(), edit);
            }
        }
        QLineEdit* postcode = NewTextField(pPostcodeName, pKeys[4], pGet[4], pSet[4], panel);
        postcode->setProperty("tag", 5);
        postcode->setAccessibleName(QString::fromLatin1(pCaption).remove(u':').trimmed() + QStringLiteral(" postcode"));
        auto* postcodeLabel = new QLabel(QStringLiteral("Postcode :"), panel);
        form->addRow(postcodeLabel, postcode);
    };

    QLineEdit* client =
        NewTextField("txtClientName", "ClientName", &TSiteFile::ClientName, &TSiteFile::SetClientName, panel);
    form->addRow(Caption("Clients Name : ", client, panel), client);
    addAddress("txtClientAdd", "Clients Address :", "txtClientAdd5",
               {"ClientAddress1", "ClientAddress2", "ClientAddress3", "ClientAddress4", "ClientAddress5"},
               {&TSiteFile::ClientAddress1, &TSiteFile::ClientAddress2, &TSiteFile::ClientAddress3,
                &TSiteFile::ClientAddress4, &TSiteFile::ClientAddress5},
               {&TSiteFile::SetClientAddress1, &TSiteFile::SetClientAddress2, &TSiteFile::SetClientAddress3,
                &TSiteFile::SetClientAddress4, &TSiteFile::SetClientAddress5});
    QLineEdit* location = NewTextField("txtPanelLocation", "PanelLocation", &TSiteFile::PanelLocation,
                                       &TSiteFile::SetPanelLocation, panel);
    form->addRow(Caption("Location of Panel : ", location, panel), location);

    // Shows kNotAvailable until RefreshPage sets the version from the site.
    fMainVersion = new QLabel(QString::fromLatin1(kNotAvailable), panel);
    fMainVersion->setObjectName(QStringLiteral("stxtMain"));
    fMainVersion->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = fMainVersion->font();
    bold.setBold(true);
    fMainVersion->setFont(bold);
    form->addRow(QStringLiteral("Firmware Version:"), fMainVersion);

    QLineEdit* installer =
        NewTextField("txtInstallName", "Installer", &TSiteFile::InstallerName, &TSiteFile::SetInstallerName, panel);
    form->addRow(Caption("Installers Name : ", installer, panel), installer);
    addAddress(
        "txtInstallAdd", "Installers Address : ", "txtInstallAdd5",
        {"InstallerAddress1", "InstallerAddress2", "InstallerAddress3", "InstallerAddress4", "InstallerAddress5"},
        {&TSiteFile::InstallerAddress1, &TSiteFile::InstallerAddress2, &TSiteFile::InstallerAddress3,
         &TSiteFile::InstallerAddress4, &TSiteFile::InstallerAddress5},
        {&TSiteFile::SetInstallerAddress1, &TSiteFile::SetInstallerAddress2, &TSiteFile::SetInstallerAddress3,
         &TSiteFile::SetInstallerAddress4, &TSiteFile::SetInstallerAddress5});
    QLineEdit* engineer = NewTextField("txtEngineer", "Engineer", &TSiteFile::Engineer, &TSiteFile::SetEngineer, panel);
    form->addRow(Caption("Engineers Name : ", engineer, panel), engineer);
    QLineEdit* service =
        NewTextField("txtServiceNo", "EngineerNo", &TSiteFile::EngineerNo, &TSiteFile::SetEngineerNo, panel);
    form->addRow(Caption("Service Number : ", service, panel), service);
    return panel;
}

QGroupBox* TSitePage::BuildMaintenancePanel()
{
    auto* panel = new QGroupBox(QStringLiteral("Maintenance"), this);
    panel->setObjectName(QStringLiteral("MaintenancePanel"));
    QFormLayout* form = NewForm(panel);
    QLineEdit* quiescent = NewTextField("txtQuiesString", "QuiescentString", &TSiteFile::QuiescentString,
                                        &TSiteFile::SetQuiescentString, panel);
    form->addRow(Caption("Normal String :", quiescent, panel), quiescent);
    QLineEdit* maintenance = NewTextField("txtMaintString", "MaintenanceString", &TSiteFile::MaintenanceString,
                                          &TSiteFile::SetMaintenanceString, panel);
    form->addRow(Caption("Maintenance String :", maintenance, panel), maintenance);

    fMaintDate = new QLineEdit(panel);
    fMaintDate->setObjectName(QStringLiteral("txtMaintDate"));
    // In a Qt input mask, '9' needs a digit and '0' allows one, so the day and month may have one
    // or two digits. '_' marks blank positions.
    fMaintDate->setInputMask(QStringLiteral("09/09/9999;_"));
    fMaintDate->setToolTip(QStringLiteral("Escape: back to the stored date"));
    fMaintDate->setMaximumWidth(fMaintDate->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
    // The date is stored only when the edit is left or Return is pressed (see eventFilter), never
    // on each key.
    fMaintDate->installEventFilter(this);
    fSendDate = new QCheckBox(QStringLiteral("Send To Panel?"), panel);
    fSendDate->setObjectName(QStringLiteral("SendToPanel"));
    auto* date = new QHBoxLayout;
    date->addWidget(fMaintDate);
    date->addSpacing(12);
    date->addWidget(fSendDate);
    date->addStretch(1);
    form->addRow(Caption("Maintenance Date :", fMaintDate, panel), date);
    return panel;
}

TTimeOfDayEdit* TSitePage::NewTimeEdit(const char* pName, const char* pField,
                                       void (TSiteFile::*pSet)(const std::string&), const char* pHoursStepper,
                                       const char* pMinutesStepper, QWidget* pParent, QLayout* pInto)
{
    auto* edit = new TTimeOfDayEdit(pParent);
    edit->setObjectName(QString::fromLatin1(pName));
    edit->setAccessibleName(QString::fromLatin1(pField));
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("00:000")) + 12);
    // A time is stored when it is taken: typed and checked, or stepped.
    edit->SetOnChange([this, edit, pSet] {
        if (!Filling())
            (Context().SiteFile().*pSet)(edit->Time());
        MarkValue(edit, std::string()); // a time taken is a time of day
    });
    pInto->addWidget(edit);
    auto* hours = new TUpDown(QStringLiteral("Hours"), pParent);
    hours->setObjectName(QString::fromLatin1(pHoursStepper));
    hours->SetOnUp([this, edit] { StepTime(edit, true, 1); });
    hours->SetOnDown([this, edit] { StepTime(edit, true, -1); });
    pInto->addWidget(hours);
    // Optional: the recalibration time passes nullptr and gets only an hours stepper.
    if (pMinutesStepper) {
        auto* minutes = new TUpDown(QStringLiteral("Minutes"), pParent);
        minutes->setObjectName(QString::fromLatin1(pMinutesStepper));
        minutes->SetOnUp([this, edit] { StepTime(edit, false, 1); });
        minutes->SetOnDown([this, edit] { StepTime(edit, false, -1); });
        pInto->addWidget(minutes);
    }
    return edit;
}

QGroupBox* TSitePage::BuildModesPanel()
{
    auto* panel = new QGroupBox(QStringLiteral("Panel Modes"), this);
    panel->setObjectName(QStringLiteral("ModesPanel"));
    auto* grid = new QGridLayout(panel);
    grid->setVerticalSpacing(3);
    for (int day = 0; day < 7; ++day)
        grid->addWidget(new QLabel(QString::fromLatin1(kDayColumns[day]), panel), 0, 2 + day, Qt::AlignHCenter);

    struct TModeRow {
        const char* Caption;
        const char* Edit;
        const char* Field;
        const char* Hours;
        const char* Minutes;
        void (TSiteFile::*Set)(const std::string&);
        std::string (TSiteFile::*Get)() const;
        const char* Boxes;
        const char* Period;
    };
    // Order matters: RefreshPage marks fTimeFields[0] as NightEnd and [1] as NightBegin, and the
    // recalibration time is appended after them as [2].
    const TModeRow rows[2] = {
        {"Occupied (Day) begins at :", "txtNight_End", "Occupied (Day) begins at", "UpDown3", "UpDown4",
         &TSiteFile::SetNightEnd, &TSiteFile::NightEnd, "DayCB", "Day"},
        {"Unoccupied (Night) begins at :", "txtNight_Begin", "Unoccupied (Night) begins at", "UpDown1", "UpDown2",
         &TSiteFile::SetNightBegin, &TSiteFile::NightBegin, "NightCB", "Night"},
    };
    for (int r = 0; r < 2; ++r) {
        const TModeRow& mode = rows[r];
        auto* time = new QHBoxLayout;
        time->setSpacing(1);
        TTimeOfDayEdit* edit = NewTimeEdit(mode.Edit, mode.Field, mode.Set, mode.Hours, mode.Minutes, panel, time);
        fTimeFields.emplace_back(edit, mode.Get);
        grid->addWidget(Caption(mode.Caption, edit, panel), r + 1, 0);
        grid->addLayout(time, r + 1, 1);
        std::array<QCheckBox*, 7>& boxes = r == 0 ? fDay : fNight;
        for (int day = 0; day < 7; ++day) {
            auto* box = new QCheckBox(panel);
            box->setObjectName(QStringLiteral("%1%2").arg(QString::fromLatin1(mode.Boxes)).arg(day + 1));
            box->setAccessibleName(
                QStringLiteral("%1 %2").arg(QString::fromLatin1(mode.Period), QString::fromLatin1(kDayNames[day])));
            grid->addWidget(box, r + 1, 2 + day, Qt::AlignHCenter);
            boxes[static_cast<std::size_t>(day)] = box;
            const bool dayRow = r == 0;
            connect(box, &QCheckBox::toggled, this, [this, dayRow, day](bool pOn) {
                if (Filling())
                    return;
                TSiteFile& site = Context().SiteFile();
                // Read-modify-write, so other days are kept: with flags 3, turning on Wednesday
                // (day 2, bit 4) gives 3 | 4 = 7.
                const int bit = 1 << day;
                const int flags =
                    ((dayRow ? site.Day_Enable_Flags() : site.Night_Enable_Flags()) & ~bit) | (pOn ? bit : 0);
                if (dayRow)
                    site.SetDay_Enable_Flags(flags);
                else
                    site.SetNight_Enable_Flags(flags);
            });
        }
    }
    // Columns 2 to 8 hold the seven days, so column 9 takes the spare width.
    grid->setColumnStretch(9, 1);
    return panel;
}

QGroupBox* TSitePage::BuildClockPanel()
{
    auto* panel = new QGroupBox(QStringLiteral("Clock"), this);
    panel->setObjectName(QStringLiteral("ClockPanel"));
    auto* column = new QVBoxLayout(panel);
    column->setSpacing(3);
    fTime = new QLabel(panel);
    fTime->setObjectName(QStringLiteral("stxtCurrentTime"));
    fDate = new QLabel(panel);
    fDate->setObjectName(QStringLiteral("stxtCurrentDate"));
    QFont big = fTime->font();
    big.setBold(true);
    big.setPointSize(12);
    fTime->setFont(big);
    fDate->setFont(big);
    // The time changes every second: at a fixed size of its own, only the label is repainted (a label
    // that may change its size has the whole window laid out and repainted with it).
    const QFontMetrics metrics(big);
    // The widest digit sets the width, so the label never changes size as the digits change: with
    // 9-pixel digits and 4-pixel colons, 6*9 + 2*4 + 2 = 64.
    int digit = 0;
    for (char c = '0'; c <= '9'; ++c)
        digit = std::max(digit, metrics.horizontalAdvance(QLatin1Char(c)));
    fTime->setText(QStringLiteral("00:00:00"));
    fTime->setFixedSize(6 * digit + 2 * metrics.horizontalAdvance(QLatin1Char(':')) + 2, fTime->sizeHint().height());
    auto* now = new QHBoxLayout;
    now->addWidget(fTime);
    now->addSpacing(12);
    now->addWidget(fDate);
    now->addStretch(1);
    column->addLayout(now);
    fSendClock = new QCheckBox(QStringLiteral("Send To Panel?"), panel);
    fSendClock->setObjectName(QStringLiteral("UploadTimeSelect"));
    // Checked until RefreshPage loads the site's CopyTime. The same holds for the DST box below.
    fSendClock->setChecked(true);
    connect(fSendClock, &QCheckBox::toggled, this, [this](bool pOn) {
        if (!Filling())
            Context().SiteFile().SetCopyTime(pOn);
    });
    fBST = new QCheckBox(QStringLiteral("Auto Adjust DST"), panel);
    fBST->setObjectName(QStringLiteral("BST_AdjustSelect"));
    fBST->setChecked(true);
    connect(fBST, &QCheckBox::toggled, this, [this](bool pOn) {
        if (!Filling())
            Context().SiteFile().SetBST_Adjustment(pOn);
    });
    column->addWidget(fSendClock);
    column->addWidget(fBST);
    return panel;
}

QGroupBox* TSitePage::BuildAccessPanel()
{
    auto* panel = new QGroupBox(QStringLiteral("Access Codes"), this);
    panel->setObjectName(QStringLiteral("AccessPanel"));
    QFormLayout* form = NewForm(panel);
    fLvl2 = new QLineEdit(panel);
    fLvl2->setObjectName(QStringLiteral("txtLvl2"));
    fLvl3 = new QLineEdit(panel);
    fLvl3->setObjectName(QStringLiteral("txtLvl3"));
    for (QLineEdit* code : {fLvl2, fLvl3}) {
        code->setMaxLength(kAccessCodeLength);
        code->setMaximumWidth(code->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12);
        // The filter runs the code checks on focus changes and refuses keys as they are typed.
        code->installEventFilter(this);
    }
    fLvl2Label = Caption("Access Level 2 Code : ", fLvl2, panel);
    form->addRow(fLvl2Label, fLvl2);
    form->addRow(Caption("Access Level 3 Code : ", fLvl3, panel), fLvl3);
    fKeyswitch = new QCheckBox(QStringLiteral("Keyswitch Operated"), panel);
    fKeyswitch->setObjectName(QStringLiteral("Keyswitch"));
    // Never enabled or shown here. ApplyKeySwitch only sets whether it is checked.
    fKeyswitch->setEnabled(false);
    fKeyswitch->hide();
    form->addRow(fKeyswitch);
    connect(fLvl2, &QLineEdit::textChanged, this, [this](const QString& pText) {
        if (!Filling()) {
            Context().SiteFile().SetAL2Code(FromQString(pText));
            MarkAccessCodes(Context().CheckRules(rsSite));
        }
        // Outside the Filling test, so a keyswitch code loaded by RefreshPage or
        // SetAccessLevel2Text also hides the edit.
        ApplyKeySwitch();
    });
    connect(fLvl3, &QLineEdit::textChanged, this, [this](const QString& pText) {
        if (Filling())
            return;
        Context().SiteFile().SetAL3Code(FromQString(pText));
        // Only the site rules are checked again, and only the two access codes are re-marked from
        // them.
        MarkAccessCodes(Context().CheckRules(rsSite));
    });
    return panel;
}

QGroupBox* TSitePage::BuildOtherPanel()
{
    auto* panel = new QGroupBox(QStringLiteral("Options"), this);
    panel->setObjectName(QStringLiteral("OtherPanel"));
    auto* grid = new QGridLayout(panel);
    grid->setVerticalSpacing(3);
    auto* time = new QHBoxLayout;
    time->setSpacing(1);
    fReCal = NewTimeEdit("txtReCal", "Recalibrate at", &TSiteFile::SetReCalTime, "updReCal", nullptr, panel, time);
    fTimeFields.emplace_back(fReCal, &TSiteFile::ReCalTime);
    // Fetched by the name NewTimeEdit gave it, so ApplyGates can hide the stepper together with
    // its label and edit.
    fReCalStepper = panel->findChild<TUpDown*>(QStringLiteral("updReCal"));
    fReCalLabel = Caption("Recalibrate at :", fReCal, panel);
    time->addStretch(1);
    grid->addWidget(fReCalLabel, 0, 0);
    grid->addLayout(time, 0, 1);
    fPollingLED = new QCheckBox(QStringLiteral("Blink Polling LED"), panel);
    fPollingLED->setObjectName(QStringLiteral("chkPolling_LED"));
    connect(fPollingLED, &QCheckBox::toggled, this, [this](bool pOn) {
        if (!Filling())
            Context().SiteFile().SetDiscovery_Polling_LED(pOn);
    });
    fRealTime = new QCheckBox(QStringLiteral("Real Time Output of Events"), panel);
    fRealTime->setObjectName(QStringLiteral("chkRealTime_Event_Output"));
    connect(fRealTime, &QCheckBox::toggled, this, [this](bool pOn) {
        if (!Filling())
            Context().SiteFile().SetRealTime_Event_Output(pOn);
    });
    grid->addWidget(fPollingLED, 0, 2);
    grid->addWidget(fRealTime, 1, 2);
    grid->setColumnStretch(3, 1);
    return panel;
}

// ---- editing -------------------------------------------------------------------------------------

void TSitePage::StepTime(TTimeOfDayEdit* pEdit, bool pHours, int pDelta)
{
    // From the time the edit holds: a text half typed is dropped.
    pEdit->TakeTime(StepTimeText(pEdit->Time(), pHours, pDelta));
}

void TSitePage::ApplyKeySwitch()
{
    // Compared with the keyswitch code from the settings. When they match, the level 2 edit is
    // hidden and its label is renamed.
    const bool keySwitch = FromQString(fLvl2->text()) == KeySwitchCode(Context().Settings());
    fLvl2->setVisible(!keySwitch);
    fKeyswitch->setChecked(keySwitch);
    fLvl2Label->setText(keySwitch ? QStringLiteral("KeySwitch Operated") : QStringLiteral("Access Level 2 Code"));
}

void TSitePage::FocusBackLater(QLineEdit* pEdit)
{
    // Queued with zero delay, so the focus returns only after the current focus change and message
    // have finished. Tied to pEdit, so it is dropped if the edit is destroyed first.
    QTimer::singleShot(0, pEdit, [pEdit] { pEdit->setFocus(Qt::OtherFocusReason); });
}

bool TSitePage::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    QEvent::Type type = pEvent->type();
    // Another window taking the focus (a message, a menu, another program) is no leaving of the edit.
    if (type == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(pEvent)->reason();
        // Changed to None, so neither code nor date checks run on such a focus loss.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            type = QEvent::None;
    }
    if (pWatched == fLvl2 || pWatched == fLvl3) {
        if (type == QEvent::FocusIn) {
            // The code stays not OK from entry until it is left holding a valid code.
            Context().SetCodeOK(false);
        } else if (type == QEvent::FocusOut && !fChecking) {
            AccessCodeLeft(pWatched == fLvl2 ? 2 : 3);
        } else if (type == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent*>(pEvent)->text();
            // Only single-character keys are filtered. Keys with no text or longer text, such as
            // arrows or Backspace, pass.
            if (text.size() == 1 && !AccessCodeKeyAccepted(text.at(0).unicode()))
                return true; // refused
        }
    } else if (pWatched == fMaintDate) {
        // The date is a tab stop: passing through it checks nothing, only a date typed is checked when
        // the edit is left (a past date kept from the document would otherwise hold the focus at every
        // pass). Escape takes back what was typed.
        if (type == QEvent::FocusOut && !fChecking) {
            // Only a date that was typed is checked on leaving. A date loaded from the document is
            // not.
            if (fMaintDate->isModified())
                MaintenanceDateLeft();
        } else if (type == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(pEvent)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Return checks even an unmodified date, and is consumed.
                MaintenanceDateLeft();
                return true;
            }
            if (key == Qt::Key_Escape && fMaintDate->isModified()) {
                // setText clears the modified flag, so leaving afterwards checks nothing.
                ShowMaintenanceDate();
                return true;
            }
        }
    }
    return TConfigPage::eventFilter(pWatched, pEvent);
}

void TSitePage::AccessCodeLeft(int pLevel)
{
    QLineEdit* edit = pLevel == 2 ? fLvl2 : fLvl3;
    QLineEdit* other = pLevel == 2 ? fLvl3 : fLvl2;
    // Each code is checked against the other, so a level 3 code equal to the level 2 code is also
    // caught.
    const TAccessCodeCheck check = CheckAccessCode(FromQString(edit->text()), FromQString(other->text()));
    if (check == TAccessCodeCheck::acOK) {
        Context().SetCodeOK(true);
        return;
    }
    fChecking = true;
    // Same code gives a warning. Every other failure gives an error.
    Context().Dialogs().ShowMessage(check == TAccessCodeCheck::acSameCode ? TMessageKind::mkWarning
                                                                          : TMessageKind::mkError,
                                    AccessCodeMessage(check, pLevel));
    fChecking = false;
    // The level 2 edit is hidden in keyswitch mode, and the focus is not sent to a hidden edit.
    if (edit->isVisible())
        FocusBackLater(edit);
}

void TSitePage::MaintenanceDateLeft()
{
    fChecking = true;
    const std::optional<TSigDate> date = ReadMaintenanceDate(FromQString(fMaintDate->text()));
    // An invalid date is not stored and stays modified, so leaving the edit again repeats the
    // check.
    if (!date) {
        Context().Dialogs().ShowMessage(TMessageKind::mkError, kInvalidDateMessage);
        fChecking = false;
        FocusBackLater(fMaintDate);
        return;
    }
    // A valid date is stored even when it is past. A past date only gives a warning and brings the
    // focus back.
    Context().SiteFile().SetMaintenanceDate(*date);
    fMaintDate->setModified(false); // checked and stored: leaving it again asks nothing more
    const TSigDate today = SigToday();
    if (today > *date) {
        Context().Dialogs().ShowMessage(TMessageKind::mkWarning, PastDateMessage(today));
        fChecking = false;
        FocusBackLater(fMaintDate);
        return;
    }
    fChecking = false;
}

void TSitePage::ShowMaintenanceDate()
{
    fMaintDate->setText(ToQString(SigFormatDate(Context().SiteFile().MaintenanceDate())));
}

// ---- refreshing ----------------------------------------------------------------------------------

void TSitePage::MarkAccessCodes(const TSiteRuleList& pRules)
{
    const TSiteFile& site = Context().SiteFile();
    // Each access code edit is marked from the rule results for its own node in the document.
    MarkValue(fLvl2, pRules, site.Children().FindChild("AL2Code", "", false));
    MarkValue(fLvl3, pRules, site.Children().FindChild("AL3Code", "", false));
}

void TSitePage::RefreshPage()
{
    const TSiteFile& site = Context().SiteFile();
    // The rules are checked once for all four areas and shared by every mark below.
    const TSiteRuleList rules = Context().CheckRules(rsSite | rsQuiescent | rsDayNight | rsDocument);
    const auto value = [&](const char* pKey) { return site.Children().FindChild(pKey, "", false); };
    {
        // The guard ends before ApplyKeySwitch and ApplyGates, which write nothing to the site.
        TFillGuard fill(*this);
        for (const TTextField& field : fTextFields) {
            SetLimitedText(field.Edit, (site.*field.Get)());
            MarkValue(field.Edit, rules, value(field.Key));
        }
        fMainVersion->setText(ToQString(site.MainVersion()));
        ShowMaintenanceDate();
        for (const auto& [edit, get] : fTimeFields)
            edit->SetTime((site.*get)());
        // Relies on the day row being built before the night row in BuildModesPanel.
        MarkValue(fTimeFields[0].first, rules, value("NightEnd"));
        MarkValue(fTimeFields[1].first, rules, value("NightBegin"));
        MarkValue(fReCal, rules, value("ReCal"));
        fLvl2->setText(ToQString(site.AL2Code()));
        fLvl3->setText(ToQString(site.AL3Code()));
        MarkAccessCodes(rules);
        for (int day = 0; day < 7; ++day) {
            // Bit d of each flag word sets the box of day d, with Monday as bit 0.
            fDay[static_cast<std::size_t>(day)]->setChecked((site.Day_Enable_Flags() >> day) & 1);
            fNight[static_cast<std::size_t>(day)]->setChecked((site.Night_Enable_Flags() >> day) & 1);
        }
        fPollingLED->setChecked(site.Discovery_Polling_LED());
        fBST->setChecked(site.BST_Adjustment());
        fRealTime->setChecked(site.RealTime_Event_Output());
        fSendClock->setChecked(site.CopyTime());
    }
    ApplyKeySwitch();
    ApplyGates();
}

void TSitePage::ApplyGates()
{
    const TSitePageGates gates = SitePageGates(Context().SiteFile());
    fBST->setVisible(gates.BST_Adjustment);
    fRealTime->setVisible(gates.RealTime_Event_Output);
    // PollingLED and ReCal are optional: when a gate is empty, the control's visibility is left as
    // it was.
    if (gates.PollingLED)
        fPollingLED->setVisible(*gates.PollingLED);
    if (gates.ReCal) {
        for (QWidget* w : std::initializer_list<QWidget*>{fReCalLabel, fReCal, fReCalStepper})
            w->setVisible(*gates.ReCal);
    }
}

void TSitePage::ClockTick()
{
    // Local time, as dd/MM/yyyy and a 24-hour clock.
    const QDateTime now = QDateTime::currentDateTime();
    fTime->setText(now.toString(QStringLiteral("HH:mm:ss")));
    fDate->setText(now.toString(QStringLiteral("dd/MM/yyyy")));
}

// ---- the fields the site records are sent from ----------------------------------------------------

std::string TSitePage::AccessLevel2Text() const
{
    return FromQString(fLvl2->text());
}

void TSitePage::SetAccessLevel2Text(const std::string& pText)
{
    // Not under a fill guard: this writes to the site, checks the site rules again and applies the
    // keyswitch, as a typed edit would.
    fLvl2->setText(ToQString(pText));
}

std::string TSitePage::AccessLevel3Text() const
{
    return FromQString(fLvl3->text());
}

void TSitePage::SetAccessLevel3Text(const std::string& pText)
{
    // Also unguarded, so the level 3 code is stored and the site rules are checked again.
    fLvl3->setText(ToQString(pText));
}

std::string TSitePage::QuiescentText() const
{
    // Found by object name among the registered text fields. Returns an empty string if no field
    // has that name.
    for (const TTextField& field : fTextFields)
        if (field.Edit->objectName() == QLatin1String("txtQuiesString"))
            return FromQString(field.Edit->text());
    return {};
}

bool TSitePage::SendMaintenanceDate() const
{
    return fSendDate->isChecked();
}

bool TSitePage::SendClock() const
{
    return fSendClock->isChecked();
}

void TSitePage::ClearMaintenanceSend()
{
    // Unchecks only the date's "Send To Panel?" box. The clock's box is left as it is.
    fSendDate->setChecked(false);
}

} // namespace krn
