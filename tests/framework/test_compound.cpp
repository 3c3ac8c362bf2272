// Records and their child lists: parking, structure records, active child, assignment.
#include "testtree.h"

#include "framework/sigerror.h"
#include "framework/sigtextproperty.h"

#include <gtest/gtest.h>

using namespace krn;
using namespace krn::testing;

namespace {

// A record with five text children A to E.
class Letters : public ::testing::Test {
protected:
    // The recorder is attached after the five children exist, so building them records nothing.
    void SetUp() override
    {
        root = NewRoot<TSigCompoundProperty>("Root", nullptr);
        for (const char* n : {"A", "B", "C", "D", "E"})
            NewProperty<TSigTextProperty>(n, root.get());
        rec.Attach(root.get());
    }
    // Joins the child names in list order, so the whole order compares as one string such as
    // "ABCDE".
    std::string Order() const
    {
        std::string s;
        for (int i = 0; i < root->Count(); ++i)
            s += root->GetEntry(i)->PropertyName();
        return s;
    }
    std::unique_ptr<TSigCompoundProperty> root;
    TRecorder rec;
};

// Delete takes C out of the list but keeps the object parked (ParkedCount 1) and records
// undoDelete2 with index "2"; UnDelete at that index puts the very same pointer back and raises
// OnUnDelete once with (2, C).
TEST_F(Letters, DeleteParksAndUndeleteBringsBackTheSameObject)
{
    TSigBaseProperty* c = root->GetEntry(2);
    root->Delete(2, TSigFileUndoAction::undoDelete2);
    EXPECT_EQ(Order(), "ABDE");
    EXPECT_EQ(root->Children().ParkedCount(), 1);
    ASSERT_EQ(rec.undo.size(), 1u);
    EXPECT_EQ(rec.undo[0].object, root.get());
    EXPECT_EQ(rec.undo[0].action, TSigFileUndoAction::undoDelete2);
    EXPECT_EQ(rec.undo[0].text, "2");

    std::vector<std::pair<int, TSigBaseProperty*>> undeleted;
    root->SetOnUnDelete([&](int i, TSigBaseProperty* p) { undeleted.emplace_back(i, p); });
    root->UnDelete(2, TSigFileUndoAction::undoDelete2);
    EXPECT_EQ(Order(), "ABCDE");
    EXPECT_EQ(root->GetEntry(2), c);
    EXPECT_EQ(undeleted, (std::vector<std::pair<int, TSigBaseProperty*>>{{2, c}}));
}

// Clear records undoClear with the count "5"; UnClear given that count brings back all five in
// their old order and records undoUnClear of its own.
TEST_F(Letters, ClearAndUnClearRestoreTheOrder)
{
    root->Children().Clear();
    EXPECT_EQ(root->Count(), 0);
    EXPECT_EQ(rec.undo.back().action, TSigFileUndoAction::undoClear);
    EXPECT_EQ(rec.undo.back().text, "5");
    root->Children().UnClear(5, TSigFileUndoAction::undoClear);
    EXPECT_EQ(Order(), "ABCDE");
    EXPECT_EQ(rec.undo.back().action, TSigFileUndoAction::undoUnClear);
}

// Move(1, 4) lifts B from index 1 and puts it at index 4, turning ABCDE into ACDEB; the recorded
// text "1,4" is exactly what UnMove takes to put it back.
TEST_F(Letters, MoveAndSwapRecordPairs)
{
    int moves = 0;
    root->SetOnMoveChild([&](int, int) { ++moves; });
    root->Move(1, 4);
    EXPECT_EQ(Order(), "ACDEB");
    EXPECT_EQ(moves, 2) << "the list and the record each raise the move";
    EXPECT_EQ(rec.undo.back().text, "1,4");
    root->Children().UnMove("1,4");
    EXPECT_EQ(Order(), "ABCDE");

    // Swap(0, 3) exchanges A and D, giving DBCAE; the active child was A at 0, so it becomes 3.
    root->SetActiveChild(0);
    root->Swap(0, 3);
    EXPECT_EQ(Order(), "DBCAE");
    EXPECT_EQ(root->ActiveChild(), 3) << "the active child follows its object";
    EXPECT_EQ(rec.undo.back().action, TSigFileUndoAction::undoSwap2);
    EXPECT_EQ(rec.undo.back().text, "0,3");
}

// Asking for index 9 with five children clamps to the last child, 4. While ChangingMax is set, a
// new active child is held back: setting 1 leaves 4 until the flag clears, then 1 takes effect.
TEST_F(Letters, ActiveChildLimitsAndWaitsForSizeChange)
{
    root->SetActiveChild(9);
    EXPECT_EQ(root->ActiveChild(), 4) << "beyond the last child means the last child";
    root->SetChangingMax(true);
    root->SetActiveChild(1);
    EXPECT_EQ(root->ActiveChild(), 4);
    root->SetChangingMax(false);
    EXPECT_EQ(root->ActiveChild(), 1);
    // ChangeActiveChild selects by object rather than by index, and that child then reports itself
    // active.
    EXPECT_TRUE(root->ChangeActiveChild(root->GetEntry(2)));
    EXPECT_EQ(root->ActiveChild(), 2);
    EXPECT_TRUE(root->GetEntry(2)->IamActiveChild());
}

// Name and index must both match, each ignoring case: "item"/"aB" finds the child indexed "Ab",
// while an empty index misses it, and C, which has no index, is not found with index "1".
TEST_F(Letters, FindChildComparesNameAndIndexIgnoringCase)
{
    auto* indexed = NewProperty<TSigTextProperty>("Item", "Ab", root.get());
    EXPECT_EQ(root->Children().FindChild("item", "aB", false), indexed);
    EXPECT_EQ(root->Children().FindChild("Item", "", false), nullptr);
    EXPECT_EQ(root->Children().FindChild("c", "", false), root->GetEntry(2));
    EXPECT_EQ(root->Children().FindChild("C", "1", false), nullptr);
}

// ClearUndoList(true) frees the parked A, so ParkedCount drops to 0, and it records
// undoClearUndoList; while AmUndoing is set the same call throws an internal error instead.
TEST_F(Letters, ClearUndoListFreesParkedChildrenAndRefusesDuringUndo)
{
    root->Delete(0, TSigFileUndoAction::undoDelete2);
    root->ClearUndoList(true);
    EXPECT_EQ(root->Children().ParkedCount(), 0);
    EXPECT_EQ(rec.undo.back().action, TSigFileUndoAction::undoClearUndoList);

    root->SetAmUndoing(true);
    try {
        root->ClearUndoList(false);
        FAIL();
    } catch (const ESigError& e) {
        EXPECT_STREQ(e.what(), "Internal Error - 093");
    }
    root->SetAmUndoing(false);
}

// Assign copies values by child name, and with undo off it leaves the target not dirty.
TEST(Compound, AssignCopiesChildrenByName)
{
    auto a = NewRoot<TTestDocument>();
    auto b = NewRoot<TTestDocument>();
    b->LoopCount->SetValue("2");
    b->SystemType->SetValue("stHochikiLoop");
    a->SetIsDirty(false);
    a->Assign(b.get(), false);
    EXPECT_EQ(a->LoopCount->Value(), "2");
    EXPECT_EQ(a->SystemType->Value(), "stHochikiLoop");
    EXPECT_FALSE(a->IsDirty()) << "assigning without undo is silent";
}

// SetEnabled on the document reaches its children in both directions.
TEST(Compound, EnabledReachesEveryChild)
{
    auto doc = NewRoot<TTestDocument>();
    doc->SetEnabled(false);
    EXPECT_FALSE(doc->LoopCount->Enabled());
    doc->SetEnabled(true);
    EXPECT_TRUE(doc->DateEnabled->Enabled());
}

// Only the document and the changed Loop Count are dirty after the reset; each line reads
// "Name(index) = value // class", indented two spaces per level below the starting level 0.
TEST(Compound, ListIfDirtyShowsDirtyNodes)
{
    auto doc = NewRoot<TTestDocument>();
    doc->SetIsDirty(false);
    doc->LoopCount->SetValue("3");
    std::vector<std::string> lines;
    doc->ListIfDirty(lines, 0);
    EXPECT_EQ(lines, (std::vector<std::string>{"KRNTools() =  // TTestDocument",
                                               "  Loop Count() = 3 // TSigIntegerProperty"}));
}

} // namespace
