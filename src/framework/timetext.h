#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace krn {

// The display formats of a duration editor, in their stored order.
enum class tTimeSpinButtonFormat : std::uint8_t { tsbS, tsbSS, tsbM_SS, tsbMM_SS, tsbH_MM_SS, tsbHH_MM_SS };

// Reads a duration typed as fields separated by colons: "5" is 5 seconds, "1:30" 90 seconds,
// "1:00:00" an hour. Blanks and control characters are skipped; any other character than a digit or
// a colon raises "Illegal Value"; a number too large for an int raises an error too.
int DecodeText(std::string_view pText);

// Writes a duration of pValue seconds (0 or more) in the format given: "00:45", "10:00", "1:00:00",
// "100:00:00".
std::string EncodeText(tTimeSpinButtonFormat pFormat, int pValue);

} // namespace krn
