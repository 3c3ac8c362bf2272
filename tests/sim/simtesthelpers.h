#pragma once

// Helpers of the virtual panel tests. Frames and packets are built here by hand, byte by byte, and not
// with the tool's own link or message code: the panel is checked against the protocol as written, so
// that the transfer tests against it later mean something.
#include "testbytes.h"

#include <cstdint>
#include <string>

namespace krn::simtest {

using krn::test::Bytes;
using krn::test::Hex;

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
