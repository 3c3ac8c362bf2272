// Undo records replayed, and the undo history that groups them into steps.
#include "testtree.h"

#include "framework/memoproperty.h"
#include "framework/sigobjectlist.h"
#include "framework/sigundohistory.h"

#include <gtest/gtest.h>

using namespace krn;
using namespace krn::testing;

namespace {

TEST(UndoReplay, ValueUndoEmitsTheRedoRecord)
{
    auto doc = NewRoot<TTestDocument>();
    TRecorder rec;
    rec.Attach(doc.get());
    doc->ZoneList->SetMax(0);
    TSigTextProperty* name = doc->ZoneList->Zone(0)->Name;
    name->SetValue("A");
    name->SetValue("B");
    // Reset drops the records made while setting up, so only what the undo itself emits is
    // counted.
    rec.Reset();

    // Undoing a value swaps it back and emits the replaced text "B" as a redo record instead of an
    // undo record.
    name->Undo(TSigFileUndoAction::undoValue, "A");
    EXPECT_EQ(name->Value(), "A");
    ASSERT_EQ(rec.redo.size(), 1u);
    EXPECT_EQ(rec.redo[0].text, "B");
    EXPECT_TRUE(rec.undo.empty());
    EXPECT_FALSE(doc->AmUndoing()) << "the undo depth is restored";

    // Redo mirrors this: "B" returns and "A" is recorded for undo again.
    name->Redo(TSigFileUndoAction::undoValue, "B");
    EXPECT_EQ(name->Value(), "B");
    ASSERT_EQ(rec.undo.size(), 1u);
    EXPECT_EQ(rec.undo[0].text, "A");
}

// A record with children 0 to 4 named A to E.
std::unique_ptr<TSigCompoundProperty> Letters()
{
    auto root = NewRoot<TSigCompoundProperty>("Root", nullptr);
    for (const char* n : {"A", "B", "C", "D", "E"})
        NewProperty<TSigTextProperty>(n, root.get());
    return root;
}

// Names of the children in order, one letter each, so the string shows the record's layout.
std::string Order(const TSigCompoundProperty& r)
{
    std::string s;
    for (int i = 0; i < r.Count(); ++i)
        s += r.GetEntry(i)->PropertyName();
    return s;
}

TEST(UndoReplay, StructuralRecords)
{
    auto root = Letters();
    TSigUndoHistory history(root.get());
    TSigBaseProperty* d = root->GetEntry(3);

    // Three structural edits, each its own undo step: D is removed (ABCE), B moves from index 1 to
    // 3 (ACEB), then the list is cleared.
    root->Delete(3, TSigFileUndoAction::undoDelete2);
    root->Move(1, 3);
    root->Children().Clear();
    EXPECT_EQ(Order(*root), "");
    ASSERT_EQ(history.UndoCount(), 3);

    // Undo runs newest first, so each result below is the state before the matching edit.
    history.Undo();
    EXPECT_EQ(Order(*root), "ACEB") << "the clear of the list is undone in order";
    history.Undo();
    EXPECT_EQ(Order(*root), "ABCE") << "a move from 1 to 3 comes back from 3 to 1";
    history.Undo();
    EXPECT_EQ(Order(*root), "ABCDE");
    EXPECT_EQ(root->GetEntry(3), d) << "the same object comes back at its place";

    // Redo replays the three edits in their first order; after the third nothing is left to redo,
    // and one undo gives back ACEB.
    history.Redo();
    EXPECT_EQ(Order(*root), "ABCE");
    history.Redo();
    EXPECT_EQ(Order(*root), "ACEB");
    history.Redo();
    EXPECT_EQ(Order(*root), "");
    EXPECT_FALSE(history.CanRedo());
    history.Undo();
    EXPECT_EQ(Order(*root), "ACEB");
}

TEST(UndoHistory, NoRecordWhileAFileLoads)
{
    auto doc = NewRoot<TTestDocument>();
    TSigUndoHistory history(doc.get());
    // Changes made while the file loads leave nothing to undo.
    ASSERT_TRUE(doc->LoadFromLines(WorkedExampleLines()));
    EXPECT_FALSE(history.CanUndo());
}

TEST(UndoHistory, StepsBracketMaxChangesAndMemoEdits)
{
    auto root = NewRoot<TSigCompoundProperty>("Root", nullptr);
    auto* list = NewProperty<TSigObjectList>("Buttons", &SigClassOf<TTestZone>(), root.get());
    auto* memo = NewProperty<TMemoProperty>("Notes", root.get());
    TSigUndoHistory history(root.get());

    // SetMax(2) adds items 0 to 2, three in all, yet the history counts one step; the memo's
    // assignment is the second.
    list->SetMax(2);
    EXPECT_EQ(history.UndoCount(), 1) << "every item added belongs to one step";
    memo->AssignFrom({"one", "two"});
    EXPECT_EQ(history.UndoCount(), 2);

    history.Undo();
    EXPECT_TRUE(memo->Lines().empty());
    history.Undo();
    EXPECT_EQ(list->ItemCount(), 0);
    history.Redo();
    EXPECT_EQ(list->ItemCount(), 3);
    history.Redo();
    EXPECT_EQ(memo->Lines(), (std::vector<std::string>{"one", "two"}));
}

TEST(UndoHistory, NewEditEmptiesRedoAndSavedStateIsTracked)
{
    auto doc = NewRoot<TTestDocument>();
    TSigUndoHistory history(doc.get());
    doc->LoopCount->SetValue("1");
    // The saved mark is put after "1"; the history reports being at it only when undo or redo
    // brings "1" back.
    history.MarkSaved();
    doc->LoopCount->SetValue("2");
    EXPECT_FALSE(history.AtSavedState());
    history.Undo();
    EXPECT_TRUE(history.AtSavedState());
    history.Undo();
    EXPECT_FALSE(history.AtSavedState());
    history.Redo();
    EXPECT_TRUE(history.AtSavedState());
    EXPECT_TRUE(history.CanRedo());
    // A new edit after an undo discards what could have been redone.
    doc->SystemType->SetValue("stHochikiLoop");
    EXPECT_FALSE(history.CanRedo());

    doc->ClearUndoList(true);
    EXPECT_FALSE(history.CanUndo()) << "undoClearUndoList empties both histories";
}

TEST(UndoHistory, RepeatedEditsOfOneValueAreOneStepExplicitStepsStayWhole)
{
    auto doc = NewRoot<TTestDocument>();
    doc->ZoneList->SetMax(1);
    TSigTextProperty* first = doc->ZoneList->Zone(0)->Name;
    TSigTextProperty* second = doc->ZoneList->Zone(1)->Name;
    first->SetValue("Old");
    TSigUndoHistory history(doc.get());
    // With merging on, repeated edits of one value join the step before; "Old" was set before the
    // history was attached and is the state undo returns to.
    history.SetMergeRepeatedEdits(true);

    for (const char* typed : {"K", "Ki", "Kit"})
        first->SetValue(typed);
    EXPECT_EQ(history.UndoCount(), 1) << "typing one name is one step";
    second->SetValue("Hall");
    first->SetValue("Kitchen");
    // Steps so far: the typing, "Hall", and "Kitchen", which cannot join the typing because
    // another value changed in between.
    EXPECT_EQ(history.UndoCount(), 3) << "another value in between starts a new step";

    history.MarkSaved();
    first->SetValue("Kitchen 2");
    EXPECT_EQ(history.UndoCount(), 4) << "the saved state is never merged into";

    history.BeginStep();
    second->SetValue("Hall A");
    history.EndStep();
    history.BeginStep();
    second->SetValue("Hall B");
    history.EndStep();
    EXPECT_EQ(history.UndoCount(), 6) << "explicit steps stay whole";

    history.Undo();
    // After the undo, 5 steps remain, so the count of 6 means "Hall C" opened a step of its own.
    second->SetValue("Hall C");
    EXPECT_EQ(history.UndoCount(), 6) << "an undone step is not merged into";

    while (history.CanUndo())
        history.Undo();
    EXPECT_EQ(first->Value(), "Old");
    // The second name was never set before the history started, so undoing everything leaves it at
    // its empty default.
    EXPECT_EQ(second->Value(), "");
    history.Redo();
    // The first step redone is the whole typing, so the name jumps straight to "Kit".
    EXPECT_EQ(first->Value(), "Kit");
}

} // namespace
