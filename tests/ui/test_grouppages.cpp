// The group and set pages: their grids, tools and drag rectangles, the silenceable sets, the panel
// sounders, the phased delay, the tones and the set page's delay time.
#include "ui/pages/grouppage.h"
#include "ui/pages/grouppictures.h"
#include "ui/pages/setpage.h"
#include "ui/pages/zonematrixgrid.h"
#include "ui/uitesting.h"
#include "widgets/sigspinedit.h"
#include "widgets/timespinbutton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTest>
#include <QToolButton>

namespace krn {
namespace {

using testing::TWindowTest;

// Each row maps a grid column to the group and the set it writes, where 0 means the column writes
// no group or set. Columns 6, 12, 18, 20 and 23 give 0 for both. Columns 21 and 22 give a set (17,
// 18) but no group. For example, column 13 lies past columns 6 and 12, so it is group 11 and set
// 11.
TEST(ZoneMatrixGrid, ColumnsOfGroupsSetsRelaysAndSpacers)
{
    const struct {
        int Column, Group, Set;
    } cases[] = {{0, 0, 0},    {1, 1, 1},  {5, 5, 5},    {6, 0, 0},    {7, 6, 6},
                 {11, 10, 10}, {12, 0, 0}, {13, 11, 11}, {17, 15, 15}, {18, 0, 0},
                 {19, 16, 16}, {20, 0, 0}, {21, 0, 17},  {22, 0, 18},  {23, 0, 0}};
    for (const auto& c : cases) {
        // The column is streamed into each failure message so a failing row can be told apart from
        // the others.
        EXPECT_EQ(GroupOfGridColumn(c.Column), c.Group) << c.Column;
        EXPECT_EQ(SetOfGridColumn(c.Column), c.Set) << c.Column;
    }
}

TEST(GroupPictures, EveryStateHasAPictureOfItsOwn)
{
    // Groups have pictures for states 0 to 2, and sets for states 0 to 3.
    for (int state = 0; state <= 2; ++state)
        EXPECT_FALSE(GroupStatePicture(state).isNull()) << state;
    for (int state = 0; state <= 3; ++state)
        EXPECT_FALSE(SetStatePicture(state).isNull()) << state;
    // A state outside those ranges, on either side, gets a null picture rather than borrowing
    // another state's picture.
    EXPECT_TRUE(GroupStatePicture(3).isNull());
    EXPECT_TRUE(SetStatePicture(-1).isNull());
    EXPECT_TRUE(GroupPicture(3).isNull());
}

class GridPages : public TWindowTest {
protected:
    // Reads the site's live zone list, with no null check, so z must be a zone the list holds.
    TZone& Zone(int z) { return *Site().ZoneList()->GetZone(z); }
    // A click on a cell, and a drag from one cell to another, with the left button.
    static void Click(TZoneMatrixGrid* pGrid, int pZone, int pColumn)
    {
        // Scrolling first puts the cell on screen, so the rectangle from CellRect falls inside the
        // viewport where the click is delivered.
        pGrid->scrollTo(pGrid->CellIndex(pZone, pColumn));
        QTest::mouseClick(pGrid->viewport(), Qt::LeftButton, {}, pGrid->CellRect(pZone, pColumn).center());
    }
    static void Drag(TZoneMatrixGrid* pGrid, int pZone1, int pColumn1, int pZone2, int pColumn2)
    {
        pGrid->scrollTo(pGrid->CellIndex(pZone1, pColumn1));
        // Press, move and release land on the two cells' centres, so the dragged rectangle runs
        // from the first cell to the second.
        QTest::mousePress(pGrid->viewport(), Qt::LeftButton, {}, pGrid->CellRect(pZone1, pColumn1).center());
        QTest::mouseMove(pGrid->viewport(), pGrid->CellRect(pZone2, pColumn2).center());
        QTest::mouseRelease(pGrid->viewport(), Qt::LeftButton, {}, pGrid->CellRect(pZone2, pColumn2).center());
    }
    // Clicks the tool button with that object name, as the user would.
    void Tool(const char* pName) { Find<QToolButton>(pName)->click(); }
};

TEST_F(GridPages, GroupToolWritesTheClickedCellAndTheDraggedRectangle)
{
    Start();
    Form->SetActivePageIndex(kPageGroupConfig);
    TGroupPage* page = Form->GroupPage();
    TZoneMatrixGrid* grid = Find<TZoneMatrixGrid>("dwgGroupConfig");
    // A fresh page starts with tool 0 (Off) chosen and its button down.
    EXPECT_EQ(page->SounderSelected(), 0);
    EXPECT_TRUE(Find<QToolButton>("btnGroupOff")->isChecked());

    Tool("btnGroupAlert");
    EXPECT_EQ(page->SounderSelected(), kGroupAlert);
    // By the column table, column 7 is group 6.
    Click(grid, 2, 7); // group 6
    EXPECT_EQ(Zone(2).GetGroup(6), kGroupAlert);
    EXPECT_TRUE(Site().IsDirty());

    // Zones 3 to 4 across groups 4 to 6: the spacer column between is skipped.
    Tool("btnGroupEvac");
    // Columns 4 to 7 are groups 4, 5, the spacer 6, and group 6, so the rectangle writes groups 4
    // to 6 in zones 3 and 4.
    Drag(grid, 3, 4, 4, 7);
    for (int z : {3, 4})
        for (int g : {4, 5, 6})
            EXPECT_EQ(Zone(z).GetGroup(g), kGroupEvac) << z << "/" << g;
    // The cells just outside the rectangle, one column right and one row down, keep Off.
    EXPECT_EQ(Zone(3).GetGroup(7), kGroupOff);
    EXPECT_EQ(Zone(5).GetGroup(6), kGroupOff);
    // A tool button stays down when pressed again.
    Tool("btnGroupEvac");
    EXPECT_TRUE(Find<QToolButton>("btnGroupEvac")->isChecked());
    EXPECT_EQ(page->SounderSelected(), kGroupEvac);
}

TEST_F(GridPages, SetAllLeavesNoToolSoThatTheGridChangesNothingUntilOneIsChosen)
{
    Start();
    Form->SetActivePageIndex(kPageGroupConfig);
    TGroupPage* page = Form->GroupPage();
    TZoneMatrixGrid* grid = page->Grid();
    // Zone 0 is set apart so the set-all tool can be shown to write zones 1 to kLastZone only.
    Zone(0).SetGroup(3, kGroupOff);
    Tool("btnSetAllAlert");
    // ASSERT stops at the first wrong cell instead of reporting every cell of the grid.
    for (int z = 1; z <= kLastZone; ++z)
        for (int g = 1; g <= kLastGroup; ++g)
            ASSERT_EQ(Zone(z).GetGroup(g), kGroupAlert) << z << "/" << g;
    EXPECT_EQ(Zone(0).GetGroup(3), kGroupOff);
    // -1 means no tool is chosen, and no tool button is down.
    EXPECT_EQ(page->SounderSelected(), -1);
    for (const char* tool : {"btnGroupOff", "btnGroupAlert", "btnGroupEvac"})
        EXPECT_FALSE(Find<QToolButton>(tool)->isChecked()) << tool;
    // Every cell shows the alert picture.
    const QModelIndex cell = grid->CellIndex(40, 19);
    EXPECT_EQ(grid->model()->data(cell, Qt::DecorationRole).value<QIcon>().cacheKey(),
              GroupStatePicture(kGroupAlert).cacheKey());
    // Spacer columns give no decoration at all.
    EXPECT_FALSE(grid->model()->data(grid->CellIndex(1, 6), Qt::DecorationRole).isValid()); // a spacer

    // With no tool chosen, neither a click nor a drag changes the Alert the set-all tool wrote.
    Click(grid, 1, 1);
    Drag(grid, 2, 1, 5, 5);
    EXPECT_EQ(Zone(1).GetGroup(1), kGroupAlert);
    EXPECT_EQ(Zone(4).GetGroup(3), kGroupAlert);

    // Once a tool is chosen, the grid writes again.
    Tool("btnGroupOff");
    Click(grid, 1, 1);
    EXPECT_EQ(Zone(1).GetGroup(1), kGroupOff);
    Tool("btnSetAllEvac");
    EXPECT_EQ(Zone(17).GetGroup(12), kGroupEvac);
    Tool("btnSetAllOff");
    EXPECT_EQ(Zone(17).GetGroup(12), kGroupOff);
}

TEST_F(GridPages, PanelSoundersPhasedDelayReSoundAndApolloTones)
{
    Start();
    Form->SetActivePageIndex(kPageGroupConfig);
    // The tone checks below depend on the Apollo system type, so the start must give it.
    EXPECT_EQ(Site().SystemType(), TSystemType::stApolloLoop);
    Find<TSigSpinEdit>("spnPanelSounder1")->SetValue(12);
    Find<TSigSpinEdit>("spnPanelSounder2")->SetValue(16);
    Find<TTimeSpinButton>("PhasedDelaySpin")->SetValue(150);
    Find<QCheckBox>("chkReSound")->setChecked(true);
    EXPECT_EQ(Site().PanelSounder1_Group(), 12);
    EXPECT_EQ(Site().PanelSounder2_Group(), 16);
    EXPECT_EQ(Site().PhasedDelay(), 150);
    EXPECT_TRUE(Site().ReSound_Function());
    // Infinity: no phased evacuation.
    Find<TTimeSpinButton>("PhasedDelaySpin")->SetValue(65535);
    EXPECT_EQ(Site().PhasedDelay(), 65535);

    // Only the Apollo pair is shown; a primary tone takes its secondary along.
    auto* primary = Find<QComboBox>("Cont_Tone_Box_Apollo");
    auto* secondary = Find<QComboBox>("Int_Tone_Box_Apollo");
    EXPECT_FALSE(primary->isHidden());
    EXPECT_TRUE(Find<QComboBox>("Cont_Tone_Box")->isHidden());
    EXPECT_FALSE(secondary->isEnabled());
    // Index 9 is shown as pair 10, and the site stores the index itself for both tones.
    primary->setCurrentIndex(9);
    EXPECT_EQ(secondary->currentText(), "Tone/Message Pair 10 Secondary");
    EXPECT_EQ(Site().ContinuousTone(), 9);
    EXPECT_EQ(Site().IntermittentTone(), 9);

    // The refill takes the site's values.
    Site().SetPanelSounder1_Group(3);
    Site().SetPhasedDelay(300);
    Form->GroupPage()->RefreshPage();
    EXPECT_EQ(Find<TSigSpinEdit>("spnPanelSounder1")->Value(), 3);
    EXPECT_EQ(Find<TTimeSpinButton>("PhasedDelaySpin")->Value(), 300);
}

// Only Hochiki and VANT loops drive output sets pulsed; the panel relays take it on every loop.
TEST_F(GridPages, PulsedIsWrittenToOutputSetsOnlyOnHochikiAndVANTLoops)
{
    // Each pass starts a new form, so one protocol's writes do not carry into the next pass.
    for (const TSystemType protocol :
         {TSystemType::stApolloLoop, TSystemType::stHochikiLoop, TSystemType::stVANTLoop}) {
        SCOPED_TRACE(static_cast<int>(protocol));
        Start();
        Site().SetSystemType(protocol);
        Form->SetActivePageIndex(kPageSetConfig);
        TZoneMatrixGrid* grid = Find<TZoneMatrixGrid>("dwgSetsGrid");
        Tool("btnClearAll");
        Tool("btnPulsed");
        // Only Hochiki and VANT loops take Pulsed on output sets.
        const bool pulsedSets = protocol != TSystemType::stApolloLoop;
        Click(grid, 1, 3);
        EXPECT_EQ(Zone(1).GetZoneSet(3), pulsedSets ? kSetPulsed : kSetNotTriggered);
        // Across output sets and the relays: the rectangle starts left of the relays.
        Drag(grid, 2, 19, 3, 22);
        EXPECT_EQ(Zone(2).GetZoneSet(16), pulsedSets ? kSetPulsed : kSetNotTriggered);
        EXPECT_EQ(Zone(3).GetZoneSet(kRelay2Set), pulsedSets ? kSetPulsed : kSetNotTriggered);
        // On the relay columns alone it is written everywhere.
        Drag(grid, 4, 21, 6, 22);
        for (int z = 4; z <= 6; ++z)
            for (int s : {kRelay1Set, kRelay2Set})
                EXPECT_EQ(Zone(z).GetZoneSet(s), kSetPulsed) << z << "/" << s;
        Click(grid, 7, 21);
        EXPECT_EQ(Zone(7).GetZoneSet(kRelay1Set), kSetPulsed);
        // The other states go everywhere.
        Tool("btnDelayed");
        // Delayed, across the whole row, is written to every set from 1 to kRelay2Set.
        Drag(grid, 8, 1, 8, 22);
        for (int s = 1; s <= kRelay2Set; ++s)
            EXPECT_EQ(Zone(8).GetZoneSet(s), kSetDelayed) << s;
        // Clearing the dirty flag before destroying the form leaves it no unsaved changes to
        // handle when it closes.
        Form->SiteFile().SetIsDirty(false);
        Form.reset();
    }
}

TEST_F(GridPages, ClearAllSilenceableBoxesAndTheDelayTime)
{
    Start();
    Form->SetActivePageIndex(kPageSetConfig);
    TSetPage* page = Form->SetPage();
    Tool("btnContinuous");
    EXPECT_EQ(page->SetSelected(), kSetContinuous);
    // Clear All both resets every set and drops the chosen tool.
    Tool("btnClearAll");
    for (int z = 1; z <= kLastZone; ++z)
        for (int s = 1; s <= kRelay2Set; ++s)
            ASSERT_EQ(Zone(z).GetZoneSet(s), kSetNotTriggered) << z << "/" << s;
    EXPECT_EQ(page->SetSelected(), -1);
    // With no tool chosen, a click writes nothing.
    Click(page->Grid(), 1, 1);
    EXPECT_EQ(Zone(1).GetZoneSet(1), kSetNotTriggered);

    // Silenceable: zone 0's entry is 1 when ticked, 0 when not; 2 (a new site's relay 2) reads as not.
    EXPECT_TRUE(Find<QCheckBox>("chkSetSil17")->isChecked());
    // Only 1 ticks a box, so the 2 held for relay 2 leaves box 18 unticked.
    EXPECT_EQ(Zone(0).GetZoneSet(kRelay2Set), 2);
    EXPECT_FALSE(Find<QCheckBox>("chkSetSil18")->isChecked());
    // Ticking a box writes 1 into zone 0's entry for that set, and unticking writes 0.
    Find<QCheckBox>("chkSetSil4")->setChecked(true);
    Find<QCheckBox>("chkSetSil17")->setChecked(false);
    EXPECT_EQ(Zone(0).GetZoneSet(4), 1);
    EXPECT_EQ(Zone(0).GetZoneSet(kRelay1Set), 0);
    // A change written to zone 0 directly shows in the box only after RefreshPage.
    Zone(0).SetZoneSet(9, 1);
    page->RefreshPage();
    EXPECT_TRUE(Find<QCheckBox>("chkSetSil9")->isChecked());

    // "Delay Time" is the site's DelayTimer, and an edit marks the document.
    Site().SetIsDirty(false);
    Find<TTimeSpinButton>("btnDelayTime")->SetValue(420);
    EXPECT_EQ(Site().DelayTimer(), 420);
    EXPECT_TRUE(Site().IsDirty());
    // RefreshControls carries a changed DelayTimer back into the spin.
    Site().SetDelayTimer(90);
    Form->RefreshControls();
    EXPECT_EQ(Find<TTimeSpinButton>("btnDelayTime")->Value(), 90);
}

TEST_F(GridPages, OldDocumentsGetTheirSetNamesWhenTheSetPageIsRefilled)
{
    Start();
    // Emptying every set name, 0 to kRelay2Set, mimics a document saved before the names were
    // kept.
    for (int s = 0; s <= kRelay2Set; ++s)
        Site().GroupList()->GetOutputSet(s)->SetValue("");
    // The refill gives set 0 its own text and every other set "Set N".
    Form->SetPage()->RefreshPage();
    EXPECT_EQ(Site().GroupList()->GetOutputSet(0)->Value(), "Use in Special C&E");
    EXPECT_EQ(Site().GroupList()->GetOutputSet(18)->Value(), "Set 18");
}

} // namespace
} // namespace krn
