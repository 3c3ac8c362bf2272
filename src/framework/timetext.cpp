/*
 * Converts durations in seconds to and from colon-separated text for a duration editor. DecodeText
 * collects digits into the last field and shifts the fields left at each colon. EncodeText chooses
 * a layout first by the size of the value and then by the format.
 */
#include "framework/timetext.h"

#include "framework/sigerror.h"

#include <array>
#include <cstdio>
#include <limits>

namespace krn {

namespace {

constexpr const char* kIllegalValue = "Illegal Value";
constexpr const char* kOverflow = "Arithmetic overflow";

std::string Format(const char* pFormat, long long a, long long b = 0, long long c = 0)
{
    std::array<char, 64> buffer{};
    std::snprintf(buffer.data(), buffer.size(), pFormat, a, b, c);
    return buffer.data();
}

} // namespace

int DecodeText(std::string_view pText)
{
    // fields[2] is the field being typed (seconds), fields[1] the one before (minutes), fields[0]
    // the one before that (hours).
    std::array<long long, 3> fields{};
    for (const char c : pText) {
        // Blanks and control characters are skipped anywhere in the text, so "1 : 30" reads as 90.
        if (static_cast<unsigned char>(c) <= 32)
            continue;
        if (c >= '0' && c <= '9') {
            fields[2] = fields[2] * 10 + (c - '0');
            if (fields[2] > std::numeric_limits<int>::max())
                throw ESigError(kOverflow);
        } else if (c == ':') {
            // Only the last three fields are kept: "1:2:3:4" drops the 1 and gives 2 hours, 3
            // minutes and 4 seconds. Fields above 59 are accepted, so "90" is 90 seconds.
            fields[0] = fields[1];
            fields[1] = fields[2];
            fields[2] = 0;
        } else {
            throw ESigError(kIllegalValue);
        }
    }
    // Each field is at most the int maximum, so this sum fits in a long long. For example, "1:30"
    // leaves fields {0, 1, 30}, which gives 90.
    const long long total = fields[0] * 3600 + fields[1] * 60 + fields[2];
    if (total > std::numeric_limits<int>::max())
        throw ESigError(kOverflow);
    return static_cast<int>(total);
}

std::string EncodeText(tTimeSpinButtonFormat pFormat, int pValue)
{
    const long long value = pValue < 0 ? 0 : pValue;
    const long long h = value / 3600;
    const long long m = (value % 3600) / 60;
    const long long s = value % 60;
    using F = tTimeSpinButtonFormat;
    // From 100 hours up, every format prints three fields with unpadded hours: 360000 gives
    // "100:00:00".
    if (value >= 360000)
        return Format("%lld:%02lld:%02lld", h, m, s);
    if (value >= 3600)
        return Format(pFormat == F::tsbHH_MM_SS ? "%02lld:%02lld:%02lld" : "%lld:%02lld:%02lld", h, m, s);
    if (value >= 60) {
        switch (pFormat) {
        case F::tsbMM_SS:
            return Format("%02lld:%02lld", m, s);
        case F::tsbH_MM_SS:
            return Format("0:%02lld:%02lld", m, s);
        case F::tsbHH_MM_SS:
            return Format("00:%02lld:%02lld", m, s);
        default:
            return Format("%lld:%02lld", m, s);
        }
    }
    // Under a minute, 5 seconds gives "5", "05", "0:05", "00:05", "0:00:05" or "00:00:05", in the
    // order of the enum.
    switch (pFormat) {
    case F::tsbS:
        return Format("%lld", s);
    case F::tsbSS:
        return Format("%02lld", s);
    case F::tsbM_SS:
        return Format("0:%02lld", s);
    case F::tsbMM_SS:
        return Format("00:%02lld", s);
    case F::tsbH_MM_SS:
        return Format("0:00:%02lld", s);
    case F::tsbHH_MM_SS:
        return Format("00:00:%02lld", s);
    }
    return Format("%lld", s);
}

} // namespace krn
