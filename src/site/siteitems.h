#pragma once

#include "framework/sigarrayproperty.h"
#include "framework/sigerror.h"
#include "framework/sigstrings.h"

#include <string_view>

namespace krn {

// Item i of one of the site's fixed tables, of the kind the table holds. A table that a damaged file
// has shortened, or whose item at i is of another kind, raises "List index out of bounds (i)" instead
// of handing out nothing.
template <class T> T* SiteItem(const TSigArrayProperty* pArray, int i)
{
    auto* item = dynamic_cast<T*>(pArray->GetItem(i));
    if (!item)
        throw ESigError("List index out of bounds (" + IntToStr(i) + ")");
    return item;
}

// Gives one of the site's fixed tables exactly the items 0 to pMax, each of kind T and numbered by its
// place. A damaged file can leave a table with items of another kind, items numbered out of order or
// more items than it holds; such a table is emptied first and built anew, so that after the next New
// every table of the site is whole again.
template <class T> void SizeSiteTable(TSigArrayProperty* pArray, int pMax)
{
    bool sound = pArray->Count() <= pMax + 1;
    for (int i = 0; sound && i < pArray->Count(); ++i) {
        const TSigBaseProperty* item = pArray->GetItem(i);
        sound = dynamic_cast<const T*>(item) != nullptr && item->Index() == IntToStr(i);
    }
    if (!sound)
        for (int i = pArray->Count() - 1; i >= 0; --i)
            pArray->Delete(i, TSigFileUndoAction::undoDelete2);
    pArray->SetMax(pMax);
}

// Whether a line read from a file names an item of a table: "Item", or the item's class type followed
// by " Item" ("Object Item").
inline bool IsSiteItemName(std::string_view pName, std::string_view pClassType)
{
    if (SameText(pName, "Item"))
        return true;
    return !pClassType.empty() && pName.size() == pClassType.size() + 5 && StartsText(pClassType, pName) &&
           SameText(pName.substr(pClassType.size()), " Item");
}

} // namespace krn
