/*
 * Builds the Group Config page and writes each edit into the site file at once. A tool bar of
 * three state tools sets FSounderSelected. Clicks and drags in the zone-by-group grid write that
 * state into zones, and Redraw after each write shows the change, because the grid reads its cells
 * through the lambda given to it. Three pairs of tone lists, one per loop protocol, exist
 * together, and ProtocolChanged shows only the site's pair. Change handlers check Filling, so that
 * refills under TFillGuard write nothing back.
 */
#include "ui/pages/grouppage.h"

#include "platform/qstringconv.h"
#include "site/sitefile.h"
#include "site/tones.h"
#include "ui/pagecontext.h"
#include "ui/pages/grouppictures.h"
#include "ui/pages/zonematrixgrid.h"
#include "ui/valuemarks.h"
#include "widgets/sigspinedit.h"
#include "widgets/timespinbutton.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace krn {

namespace {

// Indexed by pair number as PairOf gives it; the protocol table and both name tables share that
// order.
constexpr TSystemType kPairProtocol[3] = {TSystemType::stHochikiLoop, TSystemType::stApolloLoop,
                                          TSystemType::stVANTLoop};
constexpr const char* kEvacNames[3] = {"Cont_Tone_Box", "Cont_Tone_Box_Apollo", "Cont_Tone_Box_VANT"};
constexpr const char* kAlertNames[3] = {"Int_Tone_Box", "Int_Tone_Box_Apollo", "Int_Tone_Box_VANT"};
constexpr int kGroupRowHeight = 28;
constexpr int kGroupCellWidth = 35;

// Items keep the given order, so a list's current index is the tone number that ToneChosen writes
// to the site.
QComboBox* NewToneBox(const char* pName, const std::vector<std::string>& pItems, QWidget* pParent)
{
    auto* box = new QComboBox(pParent);
    box->setObjectName(QString::fromLatin1(pName));
    for (const std::string& item : pItems)
        box->addItem(ToQString(item));
    return box;
}

} // namespace

TGroupPage::TGroupPage(TPageContext& pContext, QWidget* pParent) : TConfigPage(pContext, pParent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 0, 6, 6);
    layout->addWidget(BuildToolBar());

    // The panel sounders, the phased delay, the re-sound option and the tones.
    auto* settings = new QGridLayout;
    settings->setHorizontalSpacing(8);
    const char* sounderCaptions[2] = {"Panel Sounder 1 belongs to Sounder Group",
                                      "Panel Sounder 2 belongs to Sounder Group"};
    // Two spin edits with range 1 to kLastGroup. The captured i chooses which panel sounder's
    // group an edit writes: 0 writes sounder 1, 1 writes sounder 2.
    for (int i = 0; i < 2; ++i) {
        fPanelSounder[i] = new TSigSpinEdit(this);
        fPanelSounder[i]->setObjectName(QStringLiteral("spnPanelSounder%1").arg(i + 1));
        fPanelSounder[i]->SetMinValue(1);
        fPanelSounder[i]->SetMaxValue(kLastGroup);
        fPanelSounder[i]->SetValue(5);
        auto* caption = new QLabel(QString::fromLatin1(sounderCaptions[i]), this);
        caption->setBuddy(fPanelSounder[i]);
        settings->addWidget(caption, i, 0);
        settings->addWidget(fPanelSounder[i], i, 1);
        TSigSpinEdit* edit = fPanelSounder[i];
        edit->SetOnChange([this, i, edit] {
            if (Filling())
                return;
            if (i == 0)
                Context().SiteFile().SetPanelSounder1_Group(edit->Value());
            else
                Context().SiteFile().SetPanelSounder2_Group(edit->Value());
        });
    }

    fPhasedDelay = new TTimeSpinButton(this);
    fPhasedDelay->setObjectName(QStringLiteral("PhasedDelaySpin"));
    fPhasedDelay->setAccessibleName(QStringLiteral("Phased Delay"));
    fPhasedDelay->SetRule(kPhasedDelayRule);
    fPhasedDelay->SetValue(65535);
    auto* phasedLabel = new QLabel(QStringLiteral("Phased Delay"), this);
    phasedLabel->setBuddy(fPhasedDelay);
    // Writing the delay clears its value mark with an empty text; RefreshPage sets the mark again
    // from the rsPhased rule check.
    fPhasedDelay->SetOnChange([this] {
        if (Filling())
            return;
        Context().SiteFile().SetPhasedDelay(fPhasedDelay->Value());
        MarkValue(fPhasedDelay, std::string());
    });
    auto* phased = new QHBoxLayout;
    phased->addWidget(fPhasedDelay);
    phased->addWidget(new QLabel(QStringLiteral("mins"), this));
    phased->addStretch(1);
    settings->addItem(new QSpacerItem(16, 1), 0, 2);
    settings->addWidget(phasedLabel, 0, 3);
    settings->addLayout(phased, 0, 4);

    fReSound = new QCheckBox(QStringLiteral("New Fire causes ReSound"), this);
    fReSound->setObjectName(QStringLiteral("chkReSound"));
    connect(fReSound, &QCheckBox::toggled, this, [this](bool on) {
        if (!Filling())
            Context().SiteFile().SetReSound_Function(on);
    });
    settings->addWidget(fReSound, 1, 3, 1, 2);

    // The tone lists: only the pair of the site's protocol is shown.
    fEvacLabel = new QLabel(QStringLiteral("Evac Tone"), this);
    fAlertLabel = new QLabel(QStringLiteral("AlertTone"), this);
    settings->addItem(new QSpacerItem(16, 1), 0, 5);
    settings->addWidget(fEvacLabel, 0, 6);
    settings->addWidget(fAlertLabel, 1, 6);
    // All three pairs share grid cells (0,7) and (1,7); ProtocolChanged hides every pair but one,
    // so only one pair shows there.
    for (int pair = 0; pair < 3; ++pair) {
        fEvac[pair] = NewToneBox(kEvacNames[pair], ContinuousToneNames(kPairProtocol[pair]), this);
        fAlert[pair] = NewToneBox(kAlertNames[pair], IntermittentToneNames(kPairProtocol[pair]), this);
        fEvac[pair]->setAccessibleName(QStringLiteral("Evac Tone"));
        fAlert[pair]->setAccessibleName(QStringLiteral("AlertTone"));
        settings->addWidget(fEvac[pair], 0, 7);
        settings->addWidget(fAlert[pair], 1, 7);
        connect(fEvac[pair], &QComboBox::currentIndexChanged, this, [this] { ToneChosen(); });
        connect(fAlert[pair], &QComboBox::currentIndexChanged, this, [this] { ToneChosen(); });
    }
    // For pair 1, ToneChosen copies the evac index into this list, so the user never picks it.
    fAlert[1]->setEnabled(false); // the Apollo secondary follows the primary
    settings->setColumnStretch(8, 1);
    layout->addLayout(settings);

    auto* heading = new QLabel(QStringLiteral("Triggers Sounder Groups"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addSpacing(4);
    layout->addWidget(heading);

    // The grid reads each cell through this lambda: zone pZone's state for group pGroup.
    // GroupStatePicture and GroupStateName turn that state into the shown icon and name.
    fGrid = new TZoneMatrixGrid(
        kGroupGridColumns, GroupOfGridColumn, GroupStatePicture, GroupStateName,
        [this](int pZone, int pGroup) { return Context().SiteFile().ZoneList()->GetZone(pZone)->GetGroup(pGroup); },
        kGroupRowHeight, kGroupCellWidth, this);
    fGrid->setObjectName(QStringLiteral("dwgGroupConfig"));
    fGrid->setAccessibleName(QStringLiteral("Triggers Sounder Groups"));
    fGrid->SetOnCellSelected([this](int pZone, int pColumn) { CellSelected(pZone, pColumn); });
    fGrid->SetOnRectangleReleased(
        [this](int pTop, int pBottom, int pLeft, int pRight) { RectangleReleased(pTop, pBottom, pLeft, pRight); });
    // Keys outside 0 to 2 are ignored. A key writes whatever tool is chosen, even when none is.
    fGrid->SetOnStateKey([this](int pState, int pTop, int pBottom, int pLeft, int pRight) {
        if (pState >= kGroupOff && pState <= kGroupEvac)
            WriteState(pState, pTop, pBottom, pLeft, pRight);
    });
    heading->setBuddy(fGrid);
    auto* gridRow = new QHBoxLayout;
    gridRow->addWidget(fGrid);
    gridRow->addStretch(1);
    layout->addLayout(gridRow, 1);

    // Shows the current protocol's tone pair and loads the tones and re-sound option before the
    // page is first shown.
    ProtocolChanged();
}

QWidget* TGroupPage::BuildToolBar()
{
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("GroupConfigBar"));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->setIconSize(QSize(20, 20));
    fTools = new QActionGroup(this);
    // ExclusiveOptional allows no tool to be checked, the state SetAll leaves. A click that
    // unchecks the current tool is undone in its triggered handler.
    fTools->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    const char* texts[3] = {"Off", "Alert", "  Evac  "};
    const char* names[3] = {"btnGroupOff", "btnGroupAlert", "btnGroupEvac"};
    for (int state = 0; state < 3; ++state) {
        fTool[state] = AddToolAction(bar, QString::fromLatin1(texts[state]), QString::fromLatin1(names[state]),
                                     GroupStatePicture(state), QString::number(state));
        fTool[state]->setCheckable(true);
        fTools->addAction(fTool[state]);
        connect(fTool[state], &QAction::triggered, this, [this, state](bool pDown) {
            // A tool button stays down while its tool is in use.
            if (!pDown)
                fTool[state]->setChecked(true);
            // Choosing a tool, even the one already in use, makes it the state that clicks and
            // drags write.
            FSounderSelected = state;
        });
    }
    fTool[0]->setChecked(true);
    bar->addSeparator();
    // The buttons run Off, Evac, Alert, while the states run 0 off, 1 alert, 2 evac.
    connect(AddToolAction(bar, QStringLiteral("Set All Off"), QStringLiteral("btnSetAllOff")), &QAction::triggered,
            this, [this] { SetAll(kGroupOff); });
    connect(AddToolAction(bar, QStringLiteral("Set All to Evac"), QStringLiteral("btnSetAllEvac")), &QAction::triggered,
            this, [this] { SetAll(kGroupEvac); });
    connect(AddToolAction(bar, QStringLiteral("Set All to Alert"), QStringLiteral("btnSetAllAlert")),
            &QAction::triggered, this, [this] { SetAll(kGroupAlert); });
    return bar;
}

// Any protocol other than the first two in kPairProtocol falls to pair 2.
int TGroupPage::PairOf(TSystemType pProtocol)
{
    switch (pProtocol) {
    case TSystemType::stHochikiLoop:
        return 0;
    case TSystemType::stApolloLoop:
        return 1;
    default:
        return 2;
    }
}

void TGroupPage::SetSounderSelected(int pState)
{
    // Any value outside 0 to 2 becomes -1, and then no tool is checked. For example, 7 gives -1,
    // while 1 checks only Alert.
    FSounderSelected = pState >= kGroupOff && pState <= kGroupEvac ? pState : -1;
    for (int state = 0; state < 3; ++state)
        fTool[state]->setChecked(state == FSounderSelected);
}

void TGroupPage::CellSelected(int pZone, int pColumn)
{
    const int group = GroupOfGridColumn(pColumn);
    // Nothing changes for a column whose group is 0, a zone outside 1 to kLastZone, or no chosen
    // tool.
    if (FSounderSelected < 0 || group == 0 || pZone < 1 || pZone > kLastZone)
        return;
    Context().SiteFile().ZoneList()->GetZone(pZone)->SetGroup(group, FSounderSelected);
    fGrid->Redraw();
}

void TGroupPage::RectangleReleased(int pTopZone, int pBottomZone, int pLeftColumn, int pRightColumn)
{
    // With no tool the release writes nothing but still redraws the grid; with a tool, WriteState
    // redraws as well.
    if (FSounderSelected >= 0)
        WriteState(FSounderSelected, pTopZone, pBottomZone, pLeftColumn, pRightColumn);
    fGrid->Redraw();
}

void TGroupPage::WriteState(int pState, int pTopZone, int pBottomZone, int pLeftColumn, int pRightColumn)
{
    TZoneList& zones = *Context().SiteFile().ZoneList();
    // Rows are clamped to 1 to kLastZone, and columns whose group is 0 are skipped. For example,
    // top 0 and bottom 50 with kLastZone 40 write zones 1 to 40. A left column past the right one
    // writes nothing.
    for (int zone = std::max(pTopZone, 1); zone <= std::min(pBottomZone, kLastZone); ++zone)
        for (int column = pLeftColumn; column <= pRightColumn; ++column)
            if (const int group = GroupOfGridColumn(column))
                zones.GetZone(zone)->SetGroup(group, pState);
    fGrid->Redraw();
}

void TGroupPage::SetAll(int pState)
{
    Context().SiteFile().ZoneList()->SetAllGroups(pState);
    fGrid->Redraw();
    SetSounderSelected(-1);
}

void TGroupPage::RefreshPage()
{
    // The guard spans the whole refill, so the spin edits' change handlers write nothing back
    // while their values are set.
    TFillGuard fill(*this);
    const TSiteFile& site = Context().SiteFile();
    fGrid->Redraw();
    fPanelSounder[0]->SetValue(site.PanelSounder1_Group());
    fPanelSounder[1]->SetValue(site.PanelSounder2_Group());
    fPhasedDelay->SetValue(site.PhasedDelay());
    // MarkValue gets the rsPhased rule check's text and the site's PhasedDelay child.
    MarkValue(fPhasedDelay, Context().CheckRules(rsPhased), site.Children().FindChild("PhasedDelay", "", false));
}

void TGroupPage::ProtocolChanged()
{
    const int shown = PairOf(Context().SiteFile().SystemType());
    for (int pair = 0; pair < 3; ++pair) {
        fEvac[pair]->setVisible(pair == shown);
        fAlert[pair]->setVisible(pair == shown);
    }
    // The labels' buddies follow the visible pair, so their shortcuts reach the lists that are
    // shown.
    fEvacLabel->setBuddy(fEvac[shown]);
    fAlertLabel->setBuddy(fAlert[shown]);
    // Reselecting the site's tones after the switch makes the newly shown lists show them.
    SetTonesAndReSoundFromSite();
}

void TGroupPage::DocumentReset()
{
    const TSiteFile& site = Context().SiteFile();
    // Unlike SetTonesAndReSoundFromSite, leaves the re-sound box as it is.
    SetToneSelections(site.IntermittentTone(), site.ContinuousTone());
}

int TGroupPage::AlertToneIndex(TSystemType pProtocol) const
{
    return fAlert[PairOf(pProtocol)]->currentIndex();
}

int TGroupPage::EvacToneIndex(TSystemType pProtocol) const
{
    return fEvac[PairOf(pProtocol)]->currentIndex();
}

void TGroupPage::SetToneSelections(int pAlertIndex, int pEvacIndex)
{
    TFillGuard fill(*this);
    for (int pair = 0; pair < 3; ++pair) {
        // Each list is checked on its own: an index at or past a list's length clears that list's
        // selection. For example, index 5 on a list of 4 items selects nothing, so pairs of
        // different lengths can end up differing.
        fAlert[pair]->setCurrentIndex(pAlertIndex < fAlert[pair]->count() ? pAlertIndex : -1);
        fEvac[pair]->setCurrentIndex(pEvacIndex < fEvac[pair]->count() ? pEvacIndex : -1);
    }
}

void TGroupPage::SetTonesAndReSoundFromSite()
{
    const TSiteFile& site = Context().SiteFile();
    SetToneSelections(site.IntermittentTone(), site.ContinuousTone());
    // Taken after SetToneSelections releases its own guard; fFilling is a count, so nested guards
    // would also work.
    TFillGuard fill(*this);
    fReSound->setChecked(site.ReSound_Function());
}

void TGroupPage::ToneChosen()
{
    if (Filling())
        return;
    TSiteFile& site = Context().SiteFile();
    // The site's protocol picks the pair that is written. Changes to the other pairs come from
    // SetToneSelections under a fill guard and return above.
    const int pair = PairOf(site.SystemType());
    if (pair == 1) {
        // Choosing an Apollo primary pair selects the same pair's secondary.
        TFillGuard fill(*this);
        // Under the guard, this copy does not reach ToneChosen again; both Apollo indices written
        // below are then the evac index.
        fAlert[1]->setCurrentIndex(fEvac[1]->currentIndex());
    }
    // A list with no selection (-1) leaves the site's tone as it was.
    if (fEvac[pair]->currentIndex() >= 0)
        site.SetContinuousTone(fEvac[pair]->currentIndex());
    if (fAlert[pair]->currentIndex() >= 0)
        site.SetIntermittentTone(fAlert[pair]->currentIndex());
}

void TGroupPage::ShowPlace(int pRow, int pColumn)
{
    // Rows below 1 are not zones, so ShowPlace(0, 0) leaves the grid as it is.
    if (pRow >= 1)
        fGrid->ShowCell(pRow, pColumn);
}

} // namespace krn
