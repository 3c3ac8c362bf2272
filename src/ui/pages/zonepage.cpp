/*
 * Builds and runs the zone configuration page: a header with the site's two investigation spin
 * buttons, a fixed grid of column headings, and a scrolled grid of one row per zone whose controls
 * write straight into the site file's zone list as they change. The constructor creates only row
 * 1; CreateZonePage adds rows 2 to kRowCount once, and until then the fill and name loops cover
 * row 1 alone. RefreshPage copies the document back into every control inside a TFillGuard, and
 * each change handler returns early while Filling() is true. Sounder and output delays are checked
 * against the site's total output-delay limit, which colours the editor and may raise the delay
 * prompt.
 */
#include "ui/pages/zonepage.h"

#include "framework/sigstrings.h"
#include "platform/qstringconv.h"
#include "site/sitefile.h"
#include "site/zone.h"
#include "ui/dialogs/delaytimeprompt.h"
#include "ui/dialogs/dependancydialog.h"
#include "ui/pagecontext.h"
#include "ui/pages/zonepagerules.h"
#include "ui/uidialogs.h"
#include "ui/valuemarks.h"
#include "widgets/timespinbutton.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace krn {

namespace {

// The columns of the headings and of the rows.
enum TZoneColumn : int {
    zcLabel,
    zcName,
    zcDependancy,
    zcSounder,
    zcRelay1,
    zcRelay2,
    zcOutput,
    zcDetector,
    zcMCP,
    zcEndDelays,
    zcColumnCount
};

// Each row control carries its row number in this dynamic property; eventFilter reads it back to
// know which zone a dependency edit belongs to.
constexpr const char* kRowProperty = "tag";

// Stem and row are joined with no separator, so stem "spnZPRelay1" and row 1 give "spnZPRelay11";
// eventFilter and ShowPlace find controls by these names.
QString RowName(const char* pStem, int pRow)
{
    return QString::fromLatin1(pStem) + QString::number(pRow);
}

// Rows above kLastPanelZone are numbered from 1 again as panels: row kLastPanelZone + 3 reads
// "Panel 3".
QString RowCaption(int pRow)
{
    return pRow > kLastPanelZone ? QStringLiteral("Panel %1").arg(pRow - kLastPanelZone)
                                 : QStringLiteral("Zone %1").arg(pRow);
}

// Every zone delay editor shares kZoneDelayRule; the accessible name joins the row caption and
// what is delayed, e.g. "Zone 4 relay 1 delay".
TTimeSpinButton* NewDelayEditor(const char* pStem, int pRow, const QString& pWhat, QWidget* pParent)
{
    auto* editor = new TTimeSpinButton(pParent);
    editor->setObjectName(RowName(pStem, pRow));
    editor->setProperty(kRowProperty, pRow);
    editor->SetRule(kZoneDelayRule);
    editor->setAccessibleName(RowCaption(pRow) + QStringLiteral(" ") + pWhat);
    return editor;
}

QCheckBox* NewRowBox(const char* pStem, int pRow, const QString& pWhat, QWidget* pParent)
{
    auto* box = new QCheckBox(pParent);
    box->setObjectName(RowName(pStem, pRow));
    box->setProperty(kRowProperty, pRow);
    box->setAccessibleName(RowCaption(pRow) + QStringLiteral(" ") + pWhat);
    return box;
}

// Headings are centred and bottom-aligned so a heading in grid row 1 sits right above its column's
// controls.
QLabel* NewHeading(const QString& pText, QWidget* pParent)
{
    auto* label = new QLabel(pText, pParent);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    return label;
}

// A value of a zone by its key in the document.
const TSigBaseProperty* ZoneValue(const TZone& pZone, const char* pKey)
{
    // FillRow treats a null result as a missing value and shows it as 0.
    return pZone.Children().FindChild(pKey, "", false);
}

} // namespace

TZonePage::TZonePage(TPageContext& pContext, QWidget* pParent) : TConfigPage(pContext, pParent)
{
    // Both dialogs are created once, with the page as parent, and reused for every dependency
    // click and every delay prompt.
    fDependancy = new TfrmDependancy(this);
    fDelayPrompt = new TfrmDelay_Time_Prompt(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 0);
    layout->setSpacing(2);

    // BuildHeader has to run before the labels below, because setBuddy needs the two spin buttons
    // to exist already.
    BuildHeader();
    auto* header = new QHBoxLayout;
    auto* inputLabel = new QLabel(QStringLiteral("Input Delay :"), this);
    inputLabel->setBuddy(fInvestigation);
    auto* periodLabel = new QLabel(QStringLiteral("Investigation Period :"), this);
    periodLabel->setBuddy(fInvestigation1);
    header->addWidget(inputLabel);
    header->addWidget(fInvestigation);
    header->addWidget(new QLabel(QStringLiteral("mins"), this));
    header->addSpacing(24);
    header->addWidget(periodLabel);
    header->addWidget(fInvestigation1);
    header->addWidget(new QLabel(QStringLiteral("mins"), this));
    header->addStretch(1);
    layout->addLayout(header);

    // The headings live in their own grid outside the scroll area, so they stay in view while the
    // rows scroll; AlignHeadings later gives both grids the same column widths.
    fHeadings = new QGridLayout;
    fHeadings->setHorizontalSpacing(6);
    fHeadings->setVerticalSpacing(0);
    fHeadings->addWidget(NewHeading(QStringLiteral("Zone Description"), this), 1, zcName);
    fHeadings->addWidget(NewHeading(QStringLiteral("Dependency Options"), this), 1, zcDependancy);
    // Grid row 0 holds group headings that span columns: this one covers the four delay columns
    // from zcSounder, and "Functioning with" spans the detector and MCP columns.
    fHeadings->addWidget(NewHeading(QStringLiteral("Output Delays  (mins) --------->"), this), 0, zcSounder, 1, 4);
    fHeadings->addWidget(NewHeading(QStringLiteral("Sounders"), this), 1, zcSounder);
    fHeadings->addWidget(NewHeading(QStringLiteral("Relay 1"), this), 1, zcRelay1);
    fHeadings->addWidget(NewHeading(QStringLiteral("Relay 2"), this), 1, zcRelay2);
    fHeadings->addWidget(NewHeading(QStringLiteral("Outputs"), this), 1, zcOutput);
    fHeadings->addWidget(NewHeading(QStringLiteral("Functioning with"), this), 0, zcDetector, 1, 2);
    fHeadings->addWidget(NewHeading(QStringLiteral("Detectors"), this), 1, zcDetector);
    fHeadings->addWidget(NewHeading(QStringLiteral("MCPs"), this), 1, zcMCP);
    fHeadings->addWidget(NewHeading(QStringLiteral("Multiple Alarms"), this), 0, zcEndDelays);
    fHeadings->addWidget(NewHeading(QStringLiteral("end Delays"), this), 1, zcEndDelays);
    // The spare column after the last real one takes all extra width, keeping the real columns at
    // their minimum widths in both grids so they line up.
    fHeadings->setColumnStretch(zcColumnCount, 1);
    layout->addLayout(fHeadings);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("ZoneScrollBox"));
    scroll->setFocusPolicy(Qt::NoFocus); // the rows' controls take the focus; the box follows it
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("ZoneRows"));
    fRowGrid = new QGridLayout(content);
    fRowGrid->setContentsMargins(0, 0, 0, 0);
    fRowGrid->setHorizontalSpacing(6);
    fRowGrid->setVerticalSpacing(4);
    fRowGrid->setColumnStretch(zcColumnCount, 1);
    // Row kRowCount + 1 stays empty and stretches, pushing the rows to the top of the scroll area
    // however many have been built.
    fRowGrid->setRowStretch(kRowCount + 1, 1);
    scroll->setWidget(content);
    layout->addWidget(scroll, 1);

    // Only row 1 exists at this point, which is enough for AlignHeadings, since it measures row 1
    // alone.
    BuildRow(1);
    // Row 1's "Functioning with" boxes show where the focus is.
    for (QCheckBox* box : {fRows[1].Detector, fRows[1].MCP, fRows[1].EndDelays})
        box->setStyleSheet(QStringLiteral("QCheckBox:focus { background-color: yellow; }"));
    AlignHeadings();
}

void TZonePage::BuildHeader()
{
    fInvestigation = new TTimeSpinButton(this);
    fInvestigation->setObjectName(QStringLiteral("spnInvestigation"));
    fInvestigation->setAccessibleName(QStringLiteral("Input Delay"));
    fInvestigation->SetRule(kInvestigationPeriodRule);
    // Only the input delay editor gets an infinity value; the investigation period editor keeps
    // just its rule.
    fInvestigation->SetInfinity(kInfiniteDuration);
    fInvestigation1 = new TTimeSpinButton(this);
    fInvestigation1->setObjectName(QStringLiteral("spnInvestigation1"));
    fInvestigation1->setAccessibleName(QStringLiteral("Investigation Period"));
    fInvestigation1->SetRule(kInvestigationPeriod1Rule);
    // Each header change writes the site value and then refills the whole page, so every row's
    // marks and delay checks are redone; the Filling() check skips changes made while the page is
    // being filled.
    fInvestigation->SetOnChange([this] {
        if (Filling())
            return;
        Context().SiteFile().SetInvestigationPeriod(fInvestigation->Value());
        RefreshPage();
    });
    fInvestigation1->SetOnChange([this] {
        if (Filling())
            return;
        Context().SiteFile().SetInvestigationPeriod1(fInvestigation1->Value());
        RefreshPage();
    });
}

void TZonePage::BuildRow(int pRow)
{
    // Row controls are parented to the scroll area's content widget, the owner of fRowGrid, not to
    // the page.
    QWidget* content = fRowGrid->parentWidget();
    TZoneRow& row = fRows[static_cast<std::size_t>(pRow)];
    // Only rows up to kDependancyRowCount get the dependency edit and the three check boxes; in
    // higher rows those pointers stay null, and FillRow returns before reaching them.
    const bool panelZone = pRow <= kDependancyRowCount;
    const QString caption = RowCaption(pRow);

    row.Label = new QLabel(caption, content);
    row.Name = new QLineEdit(content);
    row.Name->setObjectName(RowName("txtZPZone", pRow));
    row.Name->setProperty(kRowProperty, pRow);
    LimitText(row.Name, kZoneNameLength);
    // The width fits kZoneNameLength + 1 average characters plus 12 pixels, so a full-length name
    // shows without scrolling.
    row.Name->setMinimumWidth(row.Name->fontMetrics().averageCharWidth() * (kZoneNameLength + 1) + 12);
    row.Label->setBuddy(row.Name);
    fRowGrid->addWidget(row.Label, pRow, zcLabel);
    fRowGrid->addWidget(row.Name, pRow, zcName);
    QLineEdit* name = row.Name;
    // The edit is captured by pointer so the handler marks that same edit; each change stores the
    // text in the zone and re-marks it against kZoneNameLength.
    connect(name, &QLineEdit::textChanged, this, [this, pRow, name](const QString& pText) {
        if (Filling())
            return;
        const std::string text = FromQString(pText);
        Context().SiteFile().ZoneList()->GetZone(pRow)->SetName(text);
        MarkValue(name, TextProblem(ZonePlace(pRow) + " name", text, kZoneNameLength));
    });

    if (panelZone) {
        row.Dependancy = new QLineEdit(content);
        row.Dependancy->setObjectName(RowName("txtZPDependancy", pRow));
        row.Dependancy->setProperty(kRowProperty, pRow);
        // Read-only with a hand cursor: the edit only shows a caption, and eventFilter turns
        // clicks and Return, Enter or Space on it into the dependency dialog.
        row.Dependancy->setReadOnly(true);
        row.Dependancy->setCursor(Qt::PointingHandCursor);
        row.Dependancy->setAccessibleName(caption + QStringLiteral(" dependency options"));
        row.Dependancy->setToolTip(QStringLiteral("Click to change the dependency options of ") + caption);
        const QFontMetrics metrics = row.Dependancy->fontMetrics();
        // Sized to the wider of the captions for kinds (0, 0) and for both Normal, plus 16 pixels,
        // so the caption FillRow sets is not clipped.
        row.Dependancy->setMinimumWidth(std::max(metrics.horizontalAdvance(ToQString(DependancyCaption(0, 0).Text)),
                                                 metrics.horizontalAdvance(ToQString(
                                                     DependancyCaption(kDependancyNormal, kDependancyNormal).Text))) +
                                        16);
        row.Dependancy->installEventFilter(this);
        fRowGrid->addWidget(row.Dependancy, pRow, zcDependancy);
    }

    row.Sounder = NewDelayEditor("spnZPSounder", pRow, QStringLiteral("sounder delay"), content);
    row.Relay1 = NewDelayEditor("spnZPRelay1", pRow, QStringLiteral("relay 1 delay"), content);
    row.Relay2 = NewDelayEditor("spnZPRelay2", pRow, QStringLiteral("relay 2 delay"), content);
    row.Output = NewDelayEditor("spnZPOutput", pRow, QStringLiteral("outputs delay"), content);
    fRowGrid->addWidget(row.Sounder, pRow, zcSounder);
    fRowGrid->addWidget(row.Relay1, pRow, zcRelay1);
    fRowGrid->addWidget(row.Relay2, pRow, zcRelay2);
    fRowGrid->addWidget(row.Output, pRow, zcOutput);
    TTimeSpinButton* sounder = row.Sounder;
    TTimeSpinButton* output = row.Output;
    TTimeSpinButton* relay1 = row.Relay1;
    TTimeSpinButton* relay2 = row.Relay2;
    // A delay taken from the editor is one it allows: a mark of the document's value goes.
    sounder->SetOnChange([this, pRow, sounder] {
        if (Filling())
            return;
        Context().SiteFile().ZoneList()->GetZone(pRow)->SetSounderDelay(sounder->Value());
        MarkValue(sounder, std::string());
        DelayEdited(pRow, sounder);
    });
    output->SetOnChange([this, pRow, output] {
        if (Filling())
            return;
        Context().SiteFile().ZoneList()->GetZone(pRow)->SetRemoteDelay(output->Value());
        MarkValue(output, std::string());
        DelayEdited(pRow, output);
    });
    relay1->SetOnChange([this, pRow, relay1] {
        if (Filling())
            return;
        Context().SiteFile().ZoneList()->GetZone(pRow)->SetRelay1Delay(relay1->Value());
        MarkValue(relay1, std::string());
    });
    relay2->SetOnChange([this, pRow, relay2] {
        if (Filling())
            return;
        Context().SiteFile().ZoneList()->GetZone(pRow)->SetRelay2Delay(relay2->Value());
        MarkValue(relay2, std::string());
    });

    if (panelZone) {
        row.Detector = NewRowBox("chkZPDetector", pRow, QStringLiteral("functioning with detectors"), content);
        row.MCP = NewRowBox("chkZPMCP", pRow, QStringLiteral("functioning with MCPs"), content);
        row.EndDelays = NewRowBox("chkZPEndDelays", pRow, QStringLiteral("multiple alarms end delays"), content);
        fRowGrid->addWidget(row.Detector, pRow, zcDetector, Qt::AlignHCenter);
        fRowGrid->addWidget(row.MCP, pRow, zcMCP, Qt::AlignHCenter);
        fRowGrid->addWidget(row.EndDelays, pRow, zcEndDelays, Qt::AlignHCenter);
        // The check boxes store the zone flag on each toggle; unlike the delays, they neither
        // re-mark nor refill anything.
        connect(row.Detector, &QCheckBox::toggled, this, [this, pRow](bool pOn) {
            if (!Filling())
                Context().SiteFile().ZoneList()->GetZone(pRow)->SetDetector(pOn);
        });
        connect(row.MCP, &QCheckBox::toggled, this, [this, pRow](bool pOn) {
            if (!Filling())
                Context().SiteFile().ZoneList()->GetZone(pRow)->SetMCP(pOn);
        });
        connect(row.EndDelays, &QCheckBox::toggled, this, [this, pRow](bool pOn) {
            if (!Filling())
                Context().SiteFile().ZoneList()->GetZone(pRow)->SetEndDelays(pOn);
        });
    }
}

void TZonePage::CreateZonePage()
{
    // Repeated calls return at once, so each row's widgets are created a single time.
    if (fCreated)
        return;
    fCreated = true;
    // Row 1 comes from the constructor, so the loop starts at 2; from now on RefreshPage and
    // RefreshZoneNames cover all kRowCount rows.
    for (int row = 2; row <= kRowCount; ++row)
        BuildRow(row);
}

void TZonePage::AlignHeadings()
{
    // The headings sit above the scrolled rows: each column of both takes the wider of its heading
    // and row 1's control.
    for (int column = 0; column < zcColumnCount; ++column) {
        // Only grid row 1 of the headings is measured, so a spanning group heading in row 0 widens
        // no single column; a column with nothing in either grid gets a minimum of 0.
        int width = 0;
        if (QLayoutItem* item = fRowGrid->itemAtPosition(1, column))
            width = std::max(width, item->sizeHint().width());
        if (QLayoutItem* item = fHeadings->itemAtPosition(1, column))
            width = std::max(width, item->sizeHint().width());
        fRowGrid->setColumnMinimumWidth(column, width);
        fHeadings->setColumnMinimumWidth(column, width);
    }
    // Column 0 holds the row labels; the widest is that of the panels.
    const int labelWidth = fRows[1].Label->fontMetrics().horizontalAdvance(QStringLiteral("Panel 88")) + 4;
    fRowGrid->setColumnMinimumWidth(zcLabel, labelWidth);
    fHeadings->setColumnMinimumWidth(zcLabel, labelWidth);
}

bool TZonePage::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // Only dependency edits are handled, recognised by their object-name prefix; every other
    // object, and other events on these edits, go on to TConfigPage::eventFilter.
    auto* edit = qobject_cast<QLineEdit*>(pWatched);
    if (edit && edit->objectName().startsWith(QLatin1String("txtZPDependancy"))) {
        const int row = edit->property(kRowProperty).toInt();
        // A left-button release opens the dialog; returning true consumes the event so the edit
        // does not also act on it.
        if (pEvent->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(pEvent)->button() == Qt::LeftButton) {
            DependancyClick(row);
            return true;
        }
        if (pEvent->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(pEvent)->key();
            // Return, Enter and Space give the keyboard the same action as a click.
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
                DependancyClick(row);
                return true;
            }
        }
    }
    return TConfigPage::eventFilter(pWatched, pEvent);
}

void TZonePage::DependancyClick(int pRow)
{
    // Rows outside 1 to kDependancyRowCount have no dependency edit and are ignored.
    if (pRow < 1 || pRow > kDependancyRowCount)
        return;
    fDependancy->Execute(*Context().SiteFile().ZoneList()->GetZone(pRow), pRow);
    // The page is refilled whatever the dialog's outcome, so the caption, its colour and the rule
    // marks follow whatever the dialog changed.
    RefreshPage();
}

void TZonePage::FillRow(int pRow, const TSiteRuleList& pRules)
{
    // GetZone must return a zone for pRow, because the result is dereferenced without a check.
    const TZone& zone = *Context().SiteFile().ZoneList()->GetZone(pRow);
    TZoneRow& row = fRows[static_cast<std::size_t>(pRow)];
    SetLimitedText(row.Name, zone.Name());
    MarkValue(row.Name, pRules, ZoneValue(zone, "Name"));
    // A delay that does not read as a number is shown as 0, and marked.
    const auto fill = [&](TTimeSpinButton* pEditor, const char* pKey) {
        const TSigBaseProperty* delay = ZoneValue(zone, pKey);
        pEditor->SetValue(delay ? StrToIntDef(delay->Value(), 0) : 0);
        MarkValue(pEditor, pRules, delay);
    };
    fill(row.Sounder, "Sounder Delay");
    fill(row.Relay1, "Relay 1 Delay");
    fill(row.Relay2, "Relay 2 Delay");
    fill(row.Output, "Remote Delay");
    // Rows above kDependancyRowCount have no dependency edit or check boxes, so filling stops
    // here.
    if (pRow > kDependancyRowCount)
        return;
    const TDependancyCaption caption =
        DependancyCaption(zone.GetDependancy(kDayDependancyKind), zone.GetDependancy(kNightDependancyKind));
    const QString text = ToQString(caption.Text);
    // Text and palette are set only when they differ, so a refill that changes nothing leaves the
    // edit untouched.
    if (row.Dependancy->text() != text)
        row.Dependancy->setText(text);
    QPalette palette = row.Dependancy->palette();
    // Day and night both Normal give "Normal, Click to change..." on white; any other pair gives
    // the prompt caption on yellow, and the text is black in both cases.
    const QColor base = caption.Normal ? QColor(Qt::white) : QColor(Qt::yellow);
    if (palette.color(QPalette::Base) != base) {
        palette.setColor(QPalette::Base, base);
        palette.setColor(QPalette::Text, Qt::black);
        row.Dependancy->setPalette(palette);
    }
    row.Detector->setChecked(zone.Detector());
    row.MCP->setChecked(zone.MCP());
    row.EndDelays->setChecked(zone.EndDelays());
}

void TZonePage::RefreshPage()
{
    // While the context reports Loading(), the page is not refilled at all.
    if (Context().Loading())
        return;
    const TSiteFile& site = Context().SiteFile();
    // overLimit is declared outside the guard's block, so the single prompt below runs only after
    // the fill has finished.
    bool overLimit = false;
    {
        TFillGuard fill(*this);
        // The rule list is computed once per refresh, for the zone and phased rule sets, and
        // shared by the header and every row.
        const TSiteRuleList rules = Context().CheckRules(rsZones | rsPhased);
        fInvestigation->SetValue(site.InvestigationPeriod());
        fInvestigation1->SetValue(site.InvestigationPeriod1());
        MarkValue(fInvestigation, rules, site.Children().FindChild("InvestigationPeriod", "", false));
        MarkValue(fInvestigation1, rules, site.Children().FindChild("InvestigationPeriod1", "", false));
        // Before CreateZonePage only row 1 has widgets, so only it is filled and checked.
        const int rows = fCreated ? kRowCount : 1;
        for (int row = 1; row <= rows; ++row)
            FillRow(row, rules);
        for (int row = 1; row <= rows; ++row) {
            const TZoneRow& r = fRows[static_cast<std::size_t>(row)];
            // The call comes before "|| overLimit" so DelayCheck runs for every editor even after
            // one was found over the limit, keeping each colour current; TPrompt::pNone stops it
            // from prompting once per editor.
            overLimit = DelayCheck(row, r.Sounder, TPrompt::pNone) || overLimit;
            overLimit = DelayCheck(row, r.Output, TPrompt::pNone) || overLimit;
        }
    }
    // One prompt for the whole page, however many editors are over the limit.
    if (overLimit)
        ShowDelayPrompt();
}

void TZonePage::PageEntered()
{
    // Entering the page refreshes only the names, not the delays or the dependency options.
    RefreshZoneNames();
}

void TZonePage::RefreshZoneNames()
{
    // Names are marked with TextProblem against kZoneNameLength, the same check as the name edit's
    // change handler, not with the rule list that RefreshPage uses.
    TFillGuard fill(*this);
    const int rows = fCreated ? kRowCount : 1;
    for (int row = 1; row <= rows; ++row) {
        QLineEdit* edit = fRows[static_cast<std::size_t>(row)].Name;
        const std::string name = Context().SiteFile().ZoneList()->GetZone(row)->Name();
        SetLimitedText(edit, name);
        MarkValue(edit, TextProblem(ZonePlace(row) + " name", name, kZoneNameLength));
    }
}

bool TZonePage::DelayCheck(int pRow, TTimeSpinButton* pEditor, TPrompt pPrompt)
{
    // The site file decides whether this row's value goes over Max_OutputDelay; SetMarkColour gets
    // the result either way, so the colour follows each new value.
    const bool over = Context().SiteFile().ExceedsOutputDelayLimit(pRow, pEditor->Value(), Context().Max_OutputDelay());
    SetMarkColour(pEditor, over);
    if (over && pPrompt == TPrompt::pAllowed)
        ShowDelayPrompt();
    return over;
}

void TZonePage::DelayEdited(int pRow, TTimeSpinButton* pEditor)
{
    // Edits allow the prompt, unlike the checks made in RefreshPage.
    DelayCheck(pRow, pEditor, TPrompt::pAllowed);
}

void TZonePage::ShowDelayPrompt()
{
    // Once silenced, neither edits nor refreshes prompt again for the life of this page object,
    // though editors are still coloured.
    if (fDelayPromptSilenced)
        return;
    Context().Dialogs().Beep();
    // A true result from the dialog silences every later prompt.
    if (fDelayPrompt->Execute(Context().Max_OutputDelay()))
        fDelayPromptSilenced = true;
}

void TZonePage::ShowPlace(int pRow, int /*pColumn*/)
{
    // The column is ignored: any place in a row focuses that row's name edit, found by its object
    // name, and rows below 1 do nothing.
    if (pRow >= 1)
        FocusControl(RowName("txtZPZone", pRow));
}

} // namespace krn
