#include "site/systemtype.h"

namespace krn {

const TSigEnumType& SigEnumTypeOf(TSystemType)
{
    static const TSigEnumType type{
        "TSystemType", 0, {"stApolloLoop", "stHochikiLoop", "stSysSensorLoop", "stNittanLoop", "stVANTLoop"}};
    return type;
}

} // namespace krn
