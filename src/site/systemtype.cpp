/*
 * Names the loop protocols both ways: the enum type's value names for the property framework, and
 * short lower-case names looked up in either direction by a linear scan of one table.
 */
#include "site/systemtype.h"

#include "framework/sigstrings.h"

namespace krn {

const TSigEnumType& SigEnumTypeOf(TSystemType)
{
    // Built once on first call; every caller gets the same object.
    static const TSigEnumType type{
        "TSystemType", 0, {"stApolloLoop", "stHochikiLoop", "stSysSensorLoop", "stNittanLoop", "stVANTLoop"}};
    return type;
}

namespace {

struct TProtocolName {
    const char* Name;
    TSystemType Protocol;
};

constexpr std::array<TProtocolName, 5> kProtocolNames = {{
    {"apollo", TSystemType::stApolloLoop},
    {"hochiki", TSystemType::stHochikiLoop},
    {"syssensor", TSystemType::stSysSensorLoop},
    {"nittan", TSystemType::stNittanLoop},
    {"vant", TSystemType::stVANTLoop},
}};

} // namespace

std::string_view LoopProtocolName(TSystemType pProtocol)
{
    for (const TProtocolName& p : kProtocolNames)
        if (p.Protocol == pProtocol)
            return p.Name;
    // An empty view for a protocol missing from the table.
    return {};
}

std::optional<TSystemType> LoopProtocolByName(std::string_view pName)
{
    // Names are compared with SameText; an unknown name yields nothing.
    for (const TProtocolName& p : kProtocolNames)
        if (SameText(pName, p.Name))
            return p.Protocol;
    return std::nullopt;
}

} // namespace krn
