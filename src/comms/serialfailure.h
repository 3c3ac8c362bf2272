#pragma once

#include <cstdint>
#include <string>

namespace krn {

// Why a serial line could not be opened, or why an open line was lost.
enum class TSerialFault : std::uint8_t {
    sfNone,         // nothing is known
    sfNoDevice,     // there is no such device; on an open line: the device was removed (adapter unplugged)
    sfInUse,        // another program holds the line
    sfNoPermission, // the user may not open the device
    sfHungUp,       // the line was hung up (the program at the other end of a pseudo-terminal ended)
    sfSystemError,  // another failure, in the system's own words (Detail)
};

struct TSerialFailure {
    TSerialFault Fault = TSerialFault::sfNone;
    // sfSystemError: the system's words ("Input/output error"). sfNoPermission: the group that owns the
    // device where belonging to it gives access (dialout on most Linux systems), or empty.
    std::string Detail;

    bool operator==(const TSerialFailure&) const = default;
};

// The sentence that follows "Cannot open serial port": which port and why, for example
// "The serial port /dev/ttyUSB0 cannot be opened: it is in use by another program." Empty when nothing is
// known of the failure.
std::string OpenFailureText(const std::string& PortName, const TSerialFailure& Failure);

// The message of a line lost while open, for example
// "The serial port /dev/ttyUSB0 was lost: the device was removed."
std::string LineLostText(const std::string& PortName, const TSerialFailure& Failure);

} // namespace krn
