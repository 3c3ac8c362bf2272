#pragma once

#include "framework/sigenumproperty.h"

#include <array>
#include <cstdint>

namespace krn {

// The loop protocol of a site; both loops share it. Files store the identifier ("stHochikiLoop"),
// the panel link sends the ordinal.
enum class TSystemType : std::uint8_t { stApolloLoop, stHochikiLoop, stSysSensorLoop, stNittanLoop, stVANTLoop };

const TSigEnumType& SigEnumTypeOf(TSystemType);

// Every protocol, in ordinal order.
inline constexpr std::array<TSystemType, 5> kAllSystemTypes = {TSystemType::stApolloLoop, TSystemType::stHochikiLoop,
                                                               TSystemType::stSysSensorLoop, TSystemType::stNittanLoop,
                                                               TSystemType::stVANTLoop};

} // namespace krn
