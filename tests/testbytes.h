#pragma once

// Byte strings in the tests of the link, the transfers and the virtual panel.
#include "framework/sigstrings.h"

#include <initializer_list>
#include <string>

namespace krn::test {

// A byte string from byte values: Bytes({0x01, 0x00, 0x41}).
inline std::string Bytes(std::initializer_list<int> Values)
{
    std::string s;
    for (const int v : Values)
        s += static_cast<char>(v);
    return s;
}

// Hexadecimal form of a byte string for readable failures: "01 00 41".
inline std::string Hex(const std::string& s)
{
    return HexBytes(s);
}

} // namespace krn::test
