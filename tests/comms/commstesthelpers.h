#pragma once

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
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string r;
    for (const char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        if (!r.empty())
            r += ' ';
        r += kHex[c >> 4];
        r += kHex[c & 15];
    }
    return r;
}

} // namespace krn::test
