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
