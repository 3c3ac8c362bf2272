// Arrays, object arrays and object lists: sizes, items and their records.
#include "testtree.h"

#include "framework/sigerror.h"
#include "framework/sigintegerarray.h"
#include "framework/sigobjectlist.h"
#include "framework/sigstringarray.h"

#include <gtest/gtest.h>

using namespace krn;
using namespace krn::testing;

namespace {

// Max is the highest index, not a count, so an empty list reports -1 and Count is always Max + 1:
// SetMax(3) makes items 0 to 3 (Count 4) and SetMax(1) trims to 2.
TEST(Arrays, MaxAddsAndDeletesItems)
{
    auto doc = NewRoot<TTestDocument>();
    TTestZoneList* zones = doc->ZoneList;
    EXPECT_EQ(zones->Max(), -1);
    zones->SetMax(3);
    ASSERT_EQ(zones->Count(), 4);
    // Each item created by SetMax takes its position, as text, for its index.
    EXPECT_EQ(zones->Zone(3)->Index(), "3");
    zones->SetMax(1);
    EXPECT_EQ(zones->Count(), 2);

    // The recorder is attached only after the earlier resizes, so what it holds comes from the
    // steps below alone.
    TRecorder rec;
    rec.Attach(doc.get());
    zones->SetMax(1);
    EXPECT_TRUE(rec.undo.empty()) << "the same size records nothing";
    // Shrinking from Max 1 to -1 removes two items and records two undoDelete2 entries, the first
    // for index "1", so items go from the top down.
    zones->SetMax(-1);
    EXPECT_EQ(zones->Count(), 0);
    EXPECT_EQ(zones->Max(), -1);
    ASSERT_EQ(rec.undo.size(), 2u);
    EXPECT_EQ(rec.undo[0].action, TSigFileUndoAction::undoDelete2);
    EXPECT_EQ(rec.undo[0].text, "1") << "items go from the top down";
}

// Deleting item 0 of three (indexes 0 to 2) lowers Max to 1, and the object that was item 2 now
// reports index "1": the remaining items are renumbered in place, not rebuilt.
TEST(Arrays, DeleteRenumbersItems)
{
    auto doc = NewRoot<TTestDocument>();
    doc->ZoneList->SetMax(2);
    TTestZone* last = doc->ZoneList->Zone(2);
    doc->ZoneList->Delete(0, TSigFileUndoAction::undoDelete2);
    EXPECT_EQ(doc->ZoneList->Max(), 1);
    EXPECT_EQ(last->Index(), "1");
}

// Items read back by index; an integer item never set reads as 0, and index 3 past Max 2 throws
// ESigError.
TEST(Arrays, StringAndIntegerItems)
{
    auto root = NewRoot<TSigCompoundProperty>("Root", nullptr);
    auto* texts = NewProperty<TSigStringArray>("Names", root.get());
    auto* numbers = NewProperty<TSigIntegerArray>("Numbers", root.get());
    texts->SetMax(1);
    texts->SetStringItem(1, "Hall");
    EXPECT_EQ(texts->GetStringItem(1), "Hall");
    numbers->SetMax(2);
    numbers->SetIntegerItem(2, -7);
    EXPECT_EQ(numbers->GetIntegerItem(2), -7);
    EXPECT_EQ(numbers->GetIntegerItem(0), 0);
    EXPECT_THROW(numbers->GetIntegerItem(3), ESigError);
}

// A record with a single text child, used as the item class of the object lists below; the
// constructor builds Caption so every item the list creates has one.
class TButton : public TSigCompoundProperty {
public:
    TButton(const std::string& pName, const std::string& pIndex, TSigCompoundProperty* pOwner)
        : TSigCompoundProperty(pName, pIndex, pOwner)
    {
        Caption = NewProperty<TSigTextProperty>("Caption", this);
    }
    TSigTextProperty* Caption;
};

// Growing the list from empty to Max 1 gives two TButton items and one prepare record,
// undoChangeMax with the old Max "-1", while the last complete record carries the new Max "1".
TEST(ObjectArrays, ItemsOfTheItemClass)
{
    auto root = NewRoot<TSigCompoundProperty>("Root", nullptr);
    auto* list = NewProperty<TSigObjectList>("Buttons", &SigClassOf<TButton>(), root.get());
    TRecorder rec;
    rec.Attach(root.get());
    list->SetMax(1);
    EXPECT_EQ(list->ItemCount(), 2);
    ASSERT_NE(dynamic_cast<TButton*>(list->GetItem(1)), nullptr);
    ASSERT_EQ(rec.prepare.size(), 1u);
    EXPECT_EQ(rec.prepare[0].action, TSigFileUndoAction::undoChangeMax);
    EXPECT_EQ(rec.prepare[0].text, "-1");
    EXPECT_EQ(rec.complete.back().text, "1");

    // CreateChild builds an item from the item class when the name matches; the new item is
    // appended at index 2, and an unknown name gives null.
    tSigObjectArray* items = list->ChildArray();
    TSigBaseProperty* byClass = items->CreateChild("Object Item", "", "", "", nullptr, 0, 0);
    ASSERT_NE(dynamic_cast<TButton*>(byClass), nullptr) << "class type + \" Item\" names an item too";
    EXPECT_EQ(byClass->Index(), "2");
    EXPECT_EQ(items->CreateChild("Other", "", "", "", nullptr, 0, 0), nullptr);

    // A button built on its own with index "9" is added as item 3 (Max goes from 2 to 3) and takes
    // the array as its owner.
    auto loose = NewRoot<TButton>("Item", "9", nullptr);
    TSigBaseProperty* added = items->Add(std::move(loose));
    EXPECT_EQ(items->Max(), 3);
    EXPECT_EQ(items->GetItem(3), added);
    EXPECT_EQ(added->Owner(), items);
    // Add refuses an object that is not of the item class.
    try {
        items->Add(NewRoot<TSigTextProperty>("Item", nullptr));
        FAIL();
    } catch (const ESigError& e) {
        EXPECT_STREQ(e.what(), "Invalid Child type");
    }

    // With no item class, neither creating by name nor appending can make an item, and each
    // reports its own error.
    auto* untyped = NewProperty<tSigObjectArray>("Loose", static_cast<const TSigPropertyClass*>(nullptr), root.get());
    try {
        untyped->CreateChild("Item", "0", "", "", nullptr, 0, 0);
        FAIL();
    } catch (const ESigError& e) {
        EXPECT_STREQ(e.what(), "Attempting to create untyped child");
    }
    try {
        untyped->AppendItem();
        FAIL();
    } catch (const ESigError& e) {
        EXPECT_STREQ(e.what(), "Attempting to create unspecified Child Type");
    }
}

} // namespace
