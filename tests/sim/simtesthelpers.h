#pragma once

// Helpers of the virtual panel tests. Frames and packets are built here by hand, byte by byte, and not
// with the tool's own link or message code: the panel is checked against the protocol as written, so
// that the transfer tests against it later mean something.
#include <cstdint>
#include <initializer_list>
#include <string>

namespace krn::simtest {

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

inline char SumOf(const std::string& s)
{
    unsigned sum = 0;
    for (const char c : s)
        sum += static_cast<unsigned char>(c);
    return static_cast<char>(sum & 0xFF);
}

// A request frame: 01, panel, command, length, data, checksum over panel to the last data byte.
inline std::string Frame(int Panel, char Command, const std::string& Data = {})
{
    std::string body;
    body += static_cast<char>(Panel);
    body += Command;
    body += static_cast<char>(Data.size());
    body += Data;
    return '\x01' + body + SumOf(body);
}

// A reply packet: command, length, data, checksum over all of them.
inline std::string Packet(char Command, const std::string& Data = {})
{
    std::string body(1, Command);
    body += static_cast<char>(Data.size());
    body += Data;
    return body + SumOf(body);
}

inline const std::string kAck = "\x06";
inline const std::string kNak = "\x15";

} // namespace krn::simtest
