/*
 * Defines a small property tree for the framework tests and the text that matches it.
 * TTestDocument is the root file property and creates its four children in a fixed order. While
 * text is read, TTestZoneList makes a TTestZone for each item line it is asked to create.
 * SigEnumTypeOf gives TTestLoop the value names used in that text. WorkedExampleLines lists a
 * document in the same order as the tree, and TRecorder attaches to a root and keeps each undo,
 * redo and change event it hears, in arrival order.
 */
#pragma once

// A small document used by the framework tests: a "KRNTools" file with a zone list (an array of
// records), an integer, an enumeration and a boolean, created in that order.
#include "framework/sigarrayproperty.h"
#include "framework/sigbooleanproperty.h"
#include "framework/sigenumproperty.h"
#include "framework/sigfileproperty.h"
#include "framework/sigintegerproperty.h"
#include "framework/sigstrings.h"
#include "framework/sigtextproperty.h"

#include <vector>

namespace krn::testing {

enum class TTestLoop : std::uint8_t { stApolloLoop, stHochikiLoop, st_Two_Words };

inline const TSigEnumType& SigEnumTypeOf(TTestLoop)
{
    // The names are listed in the order of the enumerators, so the first name goes with
    // stApolloLoop, the second with stHochikiLoop and the third with st_Two_Words.
    static const TSigEnumType type{"TTestLoop", 0, {"stApolloLoop", "stHochikiLoop", "st_Two_Words"}};
    return type;
}

class TTestZone : public TSigCompoundProperty {
public:
    TTestZone(const std::string& pName, const std::string& pIndex, TSigCompoundProperty* pOwner)
        : TSigCompoundProperty(pName, pIndex, pOwner)
    {
        Name = NewProperty<TSigTextProperty>("Name", this);
    }
    // Set in the constructor, so every zone has its Name child from the moment it exists.
    TSigTextProperty* Name;
};

class TTestZoneList : public TSigArrayProperty {
public:
    using TSigArrayProperty::TSigArrayProperty;
    // Null when the item at i is not a TTestZone.
    TTestZone* Zone(int i) const { return dynamic_cast<TTestZone*>(GetItem(i)); }
    TSigBaseProperty* CreateChild(const std::string& pPropertyText, const std::string& pIndexText, const std::string&,
                                  const std::string&, tErrorList*, int, int) override
    {
        // Both spellings that item lines may use are accepted; any other child line gets null, and
        // no child is made for it.
        if (!SameText(pPropertyText, "Item") && !SameText(pPropertyText, "Object Item"))
            return nullptr;
        // The new zone is named "Item" whatever spelling the line used, and it keeps the index
        // text it was given.
        return NewProperty<TTestZone>("Item", pIndexText, this);
    }
};

class TTestDocument : public TSigFileProperty {
public:
    TTestDocument() : TSigFileProperty("KRNTools")
    {
        ZoneList = NewProperty<TTestZoneList>("Zone List", this);
        LoopCount = NewProperty<TSigIntegerProperty>("Loop Count", this);
        SystemType = NewProperty<TSigEnum<TTestLoop>>("System Type", this);
        DateEnabled = NewProperty<TSigBooleanProperty>("DateEnabled", this);
    }
    TTestZoneList* ZoneList;
    TSigIntegerProperty* LoopCount;
    TSigEnum<TTestLoop>* SystemType;
    TSigBooleanProperty* DateEnabled;
};

// The lines of the worked example document.
inline TSigLines WorkedExampleLines()
{
    return {"File KRNTools",
            "  Array Zone List",
            "    Max = 0",
            "    Object Item( 0 )",
            "      Name = Reception",
            "    End Object",
            "  End Array",
            "  Loop Count = 2",
            "  System Type = stApolloLoop",
            "  DateEnabled = TRUE",
            "End File"};
}

// Records every undo, redo and change event that reaches a root.
struct TRecorder {
    struct Record {
        TSigBaseProperty* object;
        TSigFileUndoAction action;
        std::string text;
    };
    // One vector for each kind of undo event, each in the order the root raises them.
    std::vector<Record> undo, redo, prepare, complete;
    std::vector<TSigBaseProperty*> changes;

    void Attach(TSigBaseProperty* root)
    {
        // Each callback captures this, so the recorder must stay at the same address and outlive
        // the root's use of these callbacks.
        root->SetOnUndoableAction([this](TSigBaseProperty* o, TSigFileUndoAction a, const std::string& t) {
            undo.push_back({o, a, t});
        });
        root->SetOnRedoableAction([this](TSigBaseProperty* o, TSigFileUndoAction a, const std::string& t) {
            redo.push_back({o, a, t});
        });
        root->SetOnPrepareUndoableAction([this](TSigBaseProperty* o, TSigFileUndoAction a, const std::string& t) {
            prepare.push_back({o, a, t});
        });
        root->SetOnCompleteUndoableAction([this](TSigBaseProperty* o, TSigFileUndoAction a, const std::string& t) {
            complete.push_back({o, a, t});
        });
        root->SetOnChange([this](TSigBaseProperty* o) { changes.push_back(o); });
    }
    // Assigns a fresh recorder into the same object, which empties all five vectors but keeps
    // this, so the callbacks already attached keep recording into it.
    void Reset() { *this = TRecorder(); }
};

} // namespace krn::testing
