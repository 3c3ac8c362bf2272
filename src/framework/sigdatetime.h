#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace krn {

// Dates and times in the fixed text form of the site files, whatever the machine's locale:
// dates dd/mm/yyyy, times HH:MM:SS (24 hours).
using TSigDate = std::chrono::year_month_day;
using TSigTime = std::chrono::seconds; // since midnight

std::string SigFormatDate(const TSigDate& pDate);
std::string SigFormatTime(TSigTime pTime);

// Reads "d/m/yyyy" (one or two digits for day and month, a two-digit year taken in 1950–2049),
// optionally followed by a time. Nothing when the text is no valid date.
std::optional<TSigDate> SigParseDate(std::string_view pText);
// Reads "h:mm" or "h:mm:ss" (hours 0–23). Nothing when the text is no valid time.
std::optional<TSigTime> SigParseTime(std::string_view pText);

// Today's date on this machine's clock. Tests replace the source with SigSetToday.
TSigDate SigToday();
void SigSetToday(std::function<TSigDate()> pSource);

} // namespace krn
