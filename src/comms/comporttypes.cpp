/*
 * Maps each TBaudRate ordinal to its bit rate through one table indexed by the ordinal, and maps
 * decimal text back by searching that table, so the table must stay in the enumeration's order.
 */
#include "comms/comporttypes.h"

#include <array>

namespace krn {

namespace {

constexpr std::array<std::uint32_t, 13> kBaudRates = {110,   300,   600,   1200,  2400,  4800,  9600,
                                                      14400, 19200, 38400, 56000, 57600, 115200};

} // namespace

std::uint32_t BaudRateValue(TBaudRate pRate)
{
    const auto i = static_cast<std::size_t>(pRate);
    // An ordinal past the table's end falls back to entry 6, which is 9600.
    return i < kBaudRates.size() ? kBaudRates[i] : kBaudRates[6];
}

std::string BaudRateText(TBaudRate pRate)
{
    return std::to_string(BaudRateValue(pRate));
}

bool TryTextToBaudRate(const std::string& pText, TBaudRate& pRate)
{
    // Linear search for an exact text match, so "09600" or " 9600" finds nothing and leaves pRate
    // unchanged.
    for (std::size_t i = 0; i < kBaudRates.size(); ++i) {
        if (pText == std::to_string(kBaudRates[i])) {
            pRate = static_cast<TBaudRate>(i);
            return true;
        }
    }
    return false;
}

} // namespace krn
