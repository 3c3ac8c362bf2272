/*
 * Builds the "Set Config" page and routes every grid edit to the site's zone list. A toolbar
 * chooses one of four states (or none), and a single cell, a released rectangle or a state key in
 * the grid writes that state through CellSelected or WriteState, followed by a grid redraw. A
 * strip of silenceable boxes and a strip of headings sit above the grid, and the event filter
 * re-places them whenever the grid or either strip is resized, shown or moved. Each handler that
 * writes to the site first checks Filling(), so values loaded by RefreshPage or SetDelayTime are
 * not written back.
 */
#include "ui/pages/setpage.h"

#include "site/sitefile.h"
#include "ui/pagecontext.h"
#include "ui/pages/grouppictures.h"
#include "ui/pages/zonematrixgrid.h"
#include "widgets/timespinbutton.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace krn {

namespace {

constexpr int kSetRowHeight = 25;
constexpr int kSetCellWidth = 28;
// "Pulsed" on a loop that refuses pulsed output sets: a rectangle is written only when it starts right
// of this grid column (the panel relays).
constexpr int kLastColumnBeforeRelays = 20;

// The grid column of set s (1 to 18).
int GridColumnOfSet(int s)
{
    // Inverse of SetOfGridColumn, found by a linear search over columns 1 to kSetGridColumns - 1.
    // Column 0 is never examined.
    for (int column = 1; column < kSetGridColumns; ++column)
        if (SetOfGridColumn(column) == s)
            return column;
    // No column carries set s.
    return 0;
}

} // namespace

TSetPage::TSetPage(TPageContext& pContext, QWidget* pParent) : TConfigPage(pContext, pParent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 0, 6, 6);
    layout->setSpacing(2);
    layout->addWidget(BuildToolBar());

    // The title panel: what the columns trigger, and the delay of the "Delayed" state.
    fDelayTime = new TTimeSpinButton(this);
    fDelayTime->setObjectName(QStringLiteral("btnDelayTime"));
    fDelayTime->setAccessibleName(QStringLiteral("Delay Time"));
    // The OnChange handler is attached only after this initial 300, so the starting value is never
    // written to the site's DelayTimer.
    fDelayTime->SetRule(kOutputSetDelayRule);
    fDelayTime->SetValue(300);
    auto* delayLabel = new QLabel(QStringLiteral("Delay Time"), this);
    delayLabel->setBuddy(fDelayTime);
    fDelayTime->SetOnChange([this] {
        // SetDelayTime fills under a TFillGuard, so a stored value that is loaded is not written
        // straight back.
        if (!Filling())
            Context().SiteFile().SetDelayTimer(fDelayTime->Value());
    });
    // The headings stand over their columns: "Output Set Triggered" over the sets, "Panel Relay
    // Triggered" over the two relays (placed with the silenceable boxes).
    QFont bold = font();
    bold.setBold(true);
    fHeadingStrip = new QWidget(this);
    fHeadingStrip->setObjectName(QStringLiteral("HeadingStrip"));
    fSetsTitle = new QLabel(QStringLiteral("Output Set Triggered"), fHeadingStrip);
    fSetsTitle->setObjectName(QStringLiteral("lblOutputSetTriggered"));
    fSetsTitle->setFont(bold);
    fRelaysTitle = new QLabel(QStringLiteral("Panel Relay\nTriggered"), fHeadingStrip);
    fRelaysTitle->setObjectName(QStringLiteral("lblPanelRelayTriggered"));
    fRelaysTitle->setFont(bold);
    fRelaysTitle->setAlignment(Qt::AlignCenter);
    // Sized from the two-line relay heading, the taller of the two, so that both of its lines fit.
    fHeadingStrip->setFixedHeight(fRelaysTitle->sizeHint().height() + 2);
    auto* title = new QHBoxLayout;
    title->addWidget(fHeadingStrip);
    title->addSpacing(12);
    title->addWidget(delayLabel);
    title->addWidget(fDelayTime);
    title->addWidget(new QLabel(QStringLiteral("mins"), this));
    title->addStretch(1);
    layout->addLayout(title);

    // The silenceable boxes, each above its column.
    layout->addWidget(new QLabel(QStringLiteral("Tick if Set is Silenceable"), this));
    fSilenceStrip = new QWidget(this);
    fSilenceStrip->setObjectName(QStringLiteral("SilenceStrip"));
    // Sets above kLastOutputSet are the panel relays. The array is indexed by set number, so slot
    // 0 stays null.
    for (int s = 1; s <= kRelay2Set; ++s) {
        auto* box = new QCheckBox(fSilenceStrip);
        box->setObjectName(QStringLiteral("chkSetSil%1").arg(s));
        box->setProperty("tag", s);
        // Relays are numbered from 1: set kLastOutputSet + 1 is named "Relay 1".
        box->setAccessibleName(s > kLastOutputSet ? QStringLiteral("Relay %1 is silenceable").arg(s - kLastOutputSet)
                                                  : QStringLiteral("Set %1 is silenceable").arg(s));
        connect(box, &QCheckBox::toggled, this, [this, s](bool pOn) {
            if (!Filling())
                Context().SiteFile().ZoneList()->SetSilenceable(s, pOn);
        });
        fSilenceable[static_cast<std::size_t>(s)] = box;
    }
    fSilenceStrip->setFixedHeight(fSilenceable[1]->sizeHint().height() + 2);
    layout->addWidget(fSilenceStrip);

    // Gives the grid its column count, the column-to-set mapping, the picture and name of each
    // state, and a reader for the state of a zone's set.
    fGrid = new TZoneMatrixGrid(
        kSetGridColumns, SetOfGridColumn, SetStatePicture, SetStateName,
        [this](int pZone, int pSet) { return Context().SiteFile().ZoneList()->GetZone(pZone)->GetZoneSet(pSet); },
        kSetRowHeight, kSetCellWidth, this);
    fGrid->setObjectName(QStringLiteral("dwgSetsGrid"));
    fGrid->setAccessibleName(QStringLiteral("Output Set Triggered"));
    fGrid->SetOnCellSelected([this](int pZone, int pColumn) { CellSelected(pZone, pColumn); });
    fGrid->SetOnRectangleReleased(
        [this](int pTop, int pBottom, int pLeft, int pRight) { RectangleReleased(pTop, pBottom, pLeft, pRight); });
    fGrid->SetOnStateKey([this](int pState, int pTop, int pBottom, int pLeft, int pRight) {
        // Only keys for states 0 to 3 write anything. Any other state key is ignored, and the key
        // writes whatever tool is chosen.
        if (pState >= kSetNotTriggered && pState <= kSetDelayed)
            WriteState(pState, pTop, pBottom, pLeft, pRight);
    });
    auto* gridRow = new QHBoxLayout;
    gridRow->addWidget(fGrid);
    gridRow->addStretch(1);
    layout->addLayout(gridRow, 1);

    fHeadingStrip->setMinimumWidth(fGrid->sizeHint().width());
    // Each of the three widgets reports Resize, Show and Move here, so the boxes and headings
    // follow the grid's columns.
    fGrid->installEventFilter(this);
    fSilenceStrip->installEventFilter(this);
    fHeadingStrip->installEventFilter(this);
    // A column resized inside the grid moves no widget, so this also re-places the boxes.
    connect(fGrid->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { PlaceSilenceBoxes(); });
}

QWidget* TSetPage::BuildToolBar()
{
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("TSetsControl"));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->setIconSize(QSize(20, 20));
    fTools = new QActionGroup(this);
    // ExclusiveOptional allows no action to be checked, which SetSetSelected(-1) needs after
    // "Clear All".
    fTools->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    const char* texts[4] = {"Not Triggered", "Pulsed", "Continuous", "Delayed"};
    const char* names[4] = {"btnNotTriggered", "btnPulsed", "btnContinuous", "btnDelayed"};
    for (int state = 0; state < 4; ++state) {
        QAction* tool = AddToolAction(bar, QString::fromLatin1(texts[state]), QString::fromLatin1(names[state]),
                                      SetStatePicture(state), QString::number(state));
        tool->setCheckable(true);
        tool->setData(state);
        fTools->addAction(tool);
        // Clicking the checked tool again would uncheck it under ExclusiveOptional. It is
        // re-checked, so the tool stays chosen.
        connect(tool, &QAction::triggered, this, [this, state, tool](bool pDown) {
            if (!pDown)
                tool->setChecked(true);
            FSetSelected = state;
        });
        fTool[static_cast<std::size_t>(state)] = tool;
    }
    // Matches the initial FSetSelected of 0, "Not Triggered".
    fTool[0]->setChecked(true);
    bar->addSeparator();
    connect(AddToolAction(bar, QStringLiteral("Clear All"), QStringLiteral("btnClearAll")), &QAction::triggered, this,
            &TSetPage::ClearAll);
    return bar;
}

bool TSetPage::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if ((pWatched == fGrid || pWatched == fSilenceStrip || pWatched == fHeadingStrip) &&
        (pEvent->type() == QEvent::Resize || pEvent->type() == QEvent::Show || pEvent->type() == QEvent::Move)) {
        // The heading strip is kept at least as wide as the grid really is, not just its size
        // hint.
        if (pWatched == fGrid)
            fHeadingStrip->setMinimumWidth(fGrid->width());
        PlaceSilenceBoxes();
    }
    // Nothing is consumed here: the event always goes on to the base filter.
    return TConfigPage::eventFilter(pWatched, pEvent);
}

void TSetPage::PlaceSilenceBoxes()
{
    for (int s = 1; s <= kRelay2Set; ++s) {
        QCheckBox* box = fSilenceable[static_cast<std::size_t>(s)];
        const QRect column = fGrid->ColumnSpan(GridColumnOfSet(s), fSilenceStrip);
        const QSize size = box->sizeHint();
        // Centres the box in its column, mapped into the strip's coordinates: a column at x 100
        // and 28 wide with a 16-wide box gives x = 100 + 6 = 106.
        box->setGeometry(column.x() + (column.width() - size.width()) / 2, 1, size.width(), size.height());
    }
    // The headings: the sets' from the first set column, the relays' centred over the two relays.
    const QRect firstSet = fGrid->ColumnSpan(GridColumnOfSet(1), fHeadingStrip);
    const QSize sets = fSetsTitle->sizeHint();
    // Left-aligned with the first set column and bottom-aligned in the strip.
    fSetsTitle->setGeometry(firstSet.x(), fHeadingStrip->height() - sets.height(), sets.width(), sets.height());
    const QRect relay1 = fGrid->ColumnSpan(GridColumnOfSet(kRelay1Set), fHeadingStrip);
    const QRect relay2 = fGrid->ColumnSpan(GridColumnOfSet(kRelay2Set), fHeadingStrip);
    // Midpoint of the span from relay 1's left edge to relay 2's right edge: with lefts of 500 and
    // 528 and a width of 28, this gives (500 + 556) / 2 = 528.
    const int centre = (relay1.left() + relay2.left() + relay2.width()) / 2;
    const QSize relays = fRelaysTitle->sizeHint();
    // Pulled left so the heading never runs past the strip's right edge. The left edge is not
    // clamped.
    const int left = std::min(centre - relays.width() / 2, fHeadingStrip->width() - relays.width());
    fRelaysTitle->setGeometry(left, 0, relays.width(), relays.height());
}

bool TSetPage::PulsedSetsRefused() const
{
    const TSystemType protocol = Context().SiteFile().SystemType();
    // True for every system type except these two loops.
    return protocol != TSystemType::stHochikiLoop && protocol != TSystemType::stVANTLoop;
}

void TSetPage::SetSetSelected(int pState)
{
    // Any state outside 0 to 3 becomes -1. Only the matching tool is checked, so -1 leaves every
    // tool unchecked.
    FSetSelected = pState >= kSetNotTriggered && pState <= kSetDelayed ? pState : -1;
    for (int state = 0; state < 4; ++state)
        fTool[static_cast<std::size_t>(state)]->setChecked(state == FSetSelected);
}

void TSetPage::CellSelected(int pZone, int pColumn)
{
    const int set = SetOfGridColumn(pColumn);
    // Ignored when no tool is chosen, when the column carries no set (set 0), or when the zone
    // lies outside 1 to kLastZone.
    if (FSetSelected < 0 || set == 0 || pZone < 1 || pZone > kLastZone)
        return;
    // On refusing loops, "Pulsed" is refused only on output-set columns. Relay columns still take
    // it.
    if (FSetSelected == kSetPulsed && set <= kLastOutputSet && PulsedSetsRefused())
        return;
    Context().SiteFile().ZoneList()->GetZone(pZone)->SetZoneSet(set, FSetSelected);
    fGrid->Redraw();
}

void TSetPage::RectangleReleased(int pTopZone, int pBottomZone, int pLeftColumn, int pRightColumn)
{
    if (FSetSelected >= 0)
        WriteState(FSetSelected, pTopZone, pBottomZone, pLeftColumn, pRightColumn);
    // Redraws even when no tool is chosen, to clear the drawn rectangle.
    fGrid->Redraw();
}

void TSetPage::WriteState(int pState, int pTopZone, int pBottomZone, int pLeftColumn, int pRightColumn)
{
    // The whole rectangle is refused if it starts at or left of column 20, even when it reaches
    // the relays: columns 19 to 22 write nothing, while 21 to 22 are written.
    if (pState == kSetPulsed && PulsedSetsRefused() && pLeftColumn <= kLastColumnBeforeRelays)
        return;
    TZoneList& zones = *Context().SiteFile().ZoneList();
    // Zones are clamped to 1 to kLastZone, and columns that carry no set are skipped.
    for (int zone = std::max(pTopZone, 1); zone <= std::min(pBottomZone, kLastZone); ++zone)
        for (int column = pLeftColumn; column <= pRightColumn; ++column)
            if (const int set = SetOfGridColumn(column))
                zones.GetZone(zone)->SetZoneSet(set, pState);
    fGrid->Redraw();
}

void TSetPage::ClearAll()
{
    // Only zone sets are reset. The silenceable flags and the delay time are kept.
    Context().SiteFile().ZoneList()->SetAllZoneSets(kSetNotTriggered);
    fGrid->Redraw();
    SetSetSelected(-1);
}

void TSetPage::RefreshPage()
{
    TSiteFile& site = Context().SiteFile();
    // Documents of older versions carry no set names: they are named as a new document names them.
    site.GroupList()->EnsureOutputSetNames();
    // Keeps the setChecked calls below from writing the flags straight back through the toggled
    // handlers.
    TFillGuard fill(*this);
    fGrid->Redraw();
    for (int s = 1; s <= kRelay2Set; ++s)
        fSilenceable[static_cast<std::size_t>(s)]->setChecked(site.ZoneList()->IsSilenceable(s));
}

int TSetPage::DelayTime() const
{
    return fDelayTime->Value();
}

void TSetPage::SetDelayTime(int pSeconds)
{
    TFillGuard fill(*this);
    // Under the guard, so the value is shown without being written to DelayTimer.
    fDelayTime->SetValue(pSeconds);
}

void TSetPage::ShowPlace(int pRow, int pColumn)
{
    // Zone 0's row of sets is the strip of silenceable boxes.
    if (pRow == 0 && pColumn >= 1)
        FocusControl(QStringLiteral("chkSetSil%1").arg(pColumn));
    else if (pRow >= 1)
        fGrid->ShowCell(pRow, pColumn);
}

} // namespace krn
