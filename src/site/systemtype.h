#pragma once

#include "framework/sigenumproperty.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace krn {

// The loop protocol of a site; both loops share it. Files store the identifier ("stHochikiLoop"),
// the panel link sends the ordinal.
enum class TSystemType : std::uint8_t { stApolloLoop, stHochikiLoop, stSysSensorLoop, stNittanLoop, stVANTLoop };

const TSigEnumType& SigEnumTypeOf(TSystemType);

// Every protocol, in ordinal order.
inline constexpr std::array<TSystemType, 5> kAllSystemTypes = {TSystemType::stApolloLoop, TSystemType::stHochikiLoop,
                                                               TSystemType::stSysSensorLoop, TSystemType::stNittanLoop,
                                                               TSystemType::stVANTLoop};

// The name of a protocol on the command line: apollo, hochiki, syssensor, nittan or vant.
std::string_view LoopProtocolName(TSystemType pProtocol);
// The protocol a name given on the command line stands for, in any letter case. Nothing when the name is
// none of them.
std::optional<TSystemType> LoopProtocolByName(std::string_view pName);

} // namespace krn
