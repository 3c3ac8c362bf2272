/*
 * Typed access to array properties whose elements are children named "Item". A string array keeps
 * each element as a text property and an integer array as an integer property. Reads and writes
 * share one lookup that throws ESigError for an index with no item. CreateChild builds the
 * elements while a document is parsed.
 */
#include "framework/sigerror.h"
#include "framework/sigintegerarray.h"
#include "framework/sigintegerproperty.h"
#include "framework/sigstringarray.h"
#include "framework/sigstrings.h"
#include "framework/sigtextproperty.h"

namespace krn {

namespace {

// Returns the item at i or throws with the index in the message, so callers never receive null.
TSigBaseProperty* ItemOrFail(const TSigArrayProperty* pArray, int i)
{
    TSigBaseProperty* item = pArray->GetItem(i);
    if (!item)
        throw ESigError("List index out of bounds (" + IntToStr(i) + ")");
    return item;
}

} // namespace

std::string TSigStringArray::GetStringItem(int i) const
{
    return ItemOrFail(this, i)->Value();
}

void TSigStringArray::SetStringItem(int i, const std::string& Value)
{
    ItemOrFail(this, i)->SetValue(Value);
}

TSigBaseProperty* TSigStringArray::CreateChild(const std::string& pPropertyText, const std::string& pIndexText,
                                               const std::string& pValue, const std::string&, tErrorList*, int, int)
{
    // Any child name other than "Item" (compared ignoring case) is refused with null, which leaves
    // the line to the caller.
    if (!SameText(pPropertyText, "Item"))
        return nullptr;
    auto* item = NewProperty<TSigTextProperty>("Item", pIndexText, this);
    // An empty value keeps the default the new item received in AfterConstruction.
    if (!pValue.empty())
        item->SetValue(pValue);
    return item;
}

int TSigIntegerArray::GetIntegerItem(int i) const
{
    const std::string v = ItemOrFail(this, i)->Value();
    // An empty item reads as 0 rather than being passed to StrToInt.
    return v.empty() ? 0 : StrToInt(v);
}

void TSigIntegerArray::SetIntegerItem(int i, int Value)
{
    ItemOrFail(this, i)->SetValue(IntToStr(Value));
}

TSigBaseProperty* TSigIntegerArray::CreateChild(const std::string& pPropertyText, const std::string& pIndexText,
                                                const std::string& pValue, const std::string&, tErrorList*, int, int)
{
    if (!SameText(pPropertyText, "Item"))
        return nullptr;
    auto* item = NewProperty<TSigIntegerProperty>("Item", pIndexText, this);
    // The text is converted with StrToInt and stored through the integer setter, so the item holds
    // its own number format.
    if (!pValue.empty())
        item->SetValueAsInt(StrToInt(pValue));
    return item;
}

} // namespace krn
