#pragma once

#include <cstdint>
#include <string>

namespace krn {

// Line settings of the serial port. The ordinals are the values stored in settings and are used in
// the mappings below, so every enumeration keeps its explicit underlying type and order.

enum class TBaudRate : std::uint8_t {
    br110,
    br300,
    br600,
    br1200,
    br2400,
    br4800,
    br9600,
    br14400,
    br19200,
    br38400,
    br56000,
    br57600,
    br115200
};

enum class TComPortNumber : std::uint8_t { pnOther, pnCOM1, pnCOM2, pnCOM3, pnCOM4, pnCOM5, pnCOM6, pnCOM7, pnCOM8 };

enum class TDataBits : std::uint8_t { db5BITS, db6BITS, db7BITS, db8BITS };

// sbNone has no line equivalent: applying settings with it is refused.
enum class TStopBits : std::uint8_t { sbNone, sb1BITS, sb1HALFBITS, sb2BITS };

enum class TParity : std::uint8_t { ptNONE, ptODD, ptEVEN, ptMARK, ptSPACE };

enum class THwHandshaking : std::uint8_t { hhNONE, hhRTSCTS };

enum class TSwHandshaking : std::uint8_t { shNONE, shXONXOFF };

// The bit rate a TBaudRate stands for (br9600 -> 9600).
std::uint32_t BaudRateValue(TBaudRate pRate);
// The bit rate as decimal text ("110" ... "115200").
std::string BaudRateText(TBaudRate pRate);
// The TBaudRate whose decimal text is exactly pText; false when there is none.
bool TryTextToBaudRate(const std::string& pText, TBaudRate& pRate);

// Data bits on the line: db5BITS -> 5 ... db8BITS -> 8.
inline int DataBitsValue(TDataBits pBits)
{
    return static_cast<int>(pBits) + 5;
}

} // namespace krn
