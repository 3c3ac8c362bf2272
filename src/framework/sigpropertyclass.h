#pragma once

#include "framework/sigbaseproperty.h"

#include <functional>
#include <string>

namespace krn {

// A property class chosen at run time: the item class of an object array. Knows its class type
// (the word that begins its block header), builds an item and recognises its instances.
struct TSigPropertyClass {
    std::string ClassType;
    std::function<TSigBaseProperty*(const std::string& pName, const std::string& pIndex, TSigCompoundProperty* pOwner)>
        Create;
    std::function<bool(const TSigBaseProperty* p)> IsInstance;
};

// The class descriptor of T, which must be constructible as T(name, index, owner).
template <class T> const TSigPropertyClass& SigClassOf()
{
    static const TSigPropertyClass c{
        T::kClassType,
        [](const std::string& pName, const std::string& pIndex, TSigCompoundProperty* pOwner) -> TSigBaseProperty* {
            return NewProperty<T>(pName, pIndex, pOwner);
        },
        [](const TSigBaseProperty* p) { return dynamic_cast<const T*>(p) != nullptr; }};
    return c;
}

} // namespace krn
