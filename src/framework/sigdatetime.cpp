/*
 * Converts dates and times between chrono values and the fixed dd/mm/yyyy and HH:MM:SS texts,
 * whatever the machine's locale. Both parsers trim the text, then read it with one digit reader
 * that moves a shared position forward and fails at the first unexpected character. The date
 * parser checks any time that follows the date with the time parser, then drops it. Today's date
 * comes from a replaceable function kept in a function-local static, and from the local clock
 * while none is set.
 */
#include "framework/sigdatetime.h"

#include "framework/sigstrings.h"

#include <cstdio>
#include <ctime>

namespace krn {

namespace {

// A function-local static is built on first use, so SigSetToday and SigToday can reach it from any
// translation unit; it stays empty until a source is stored.
std::function<TSigDate()>& TodaySource()
{
    static std::function<TSigDate()> source;
    return source;
}

// Reads an unsigned decimal field of 1..maxDigits digits at pos.
std::optional<int> ReadField(std::string_view s, std::size_t& pos, std::size_t maxDigits)
{
    // Reads at most maxDigits digits and no sign, leaving pos just past the last digit: "123" with
    // maxDigits 2 gives 12 and leaves pos on the '3'.
    std::size_t start = pos;
    int value = 0;
    while (pos < s.size() && pos - start < maxDigits && s[pos] >= '0' && s[pos] <= '9')
        value = value * 10 + (s[pos++] - '0');
    if (pos == start)
        return std::nullopt;
    return value;
}

} // namespace

std::string SigFormatDate(const TSigDate& pDate)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02u/%02u/%04d", static_cast<unsigned>(pDate.day()),
                  static_cast<unsigned>(pDate.month()), static_cast<int>(pDate.year()));
    return buf;
}

std::string SigFormatTime(TSigTime pTime)
{
    // Wraps any count into one day: -1 becomes 86399 and prints 23:59:59, and 90000 becomes 3600
    // and prints 01:00:00.
    long long total = pTime.count() % 86400;
    if (total < 0)
        total += 86400;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", total / 3600, (total / 60) % 60, total % 60);
    return buf;
}

std::optional<TSigDate> SigParseDate(std::string_view pText)
{
    const std::string t = Trim(pText);
    std::string_view s(t);
    std::size_t pos = 0;
    const auto day = ReadField(s, pos, 2);
    if (!day || pos >= s.size() || s[pos++] != '/')
        return std::nullopt;
    const auto month = ReadField(s, pos, 2);
    if (!month || pos >= s.size() || s[pos++] != '/')
        return std::nullopt;
    const std::size_t yearStart = pos;
    auto year = ReadField(s, pos, 4);
    if (!year)
        return std::nullopt;
    // pos - yearStart is the number of year digits read, so one or two digits move the year: "7"
    // gives 2007, "49" gives 2049 and "50" gives 1950, while "123" stays year 123.
    if (pos - yearStart <= 2)
        *year += *year < 50 ? 2000 : 1900;
    // Anything after the year must be one blank followed by a valid time.
    if (pos < s.size()) {
        // A time may follow the date.
        if (s[pos] != ' ' || !SigParseTime(s.substr(pos + 1)))
            return std::nullopt;
    }
    const TSigDate date{std::chrono::year(*year), std::chrono::month(static_cast<unsigned>(*month)),
                        std::chrono::day(static_cast<unsigned>(*day))};
    // ok() rejects day 0, month 0 or 13, day 31 in a 30-day month and 29 February outside leap
    // years.
    if (!date.ok())
        return std::nullopt;
    return date;
}

std::optional<TSigTime> SigParseTime(std::string_view pText)
{
    const std::string t = Trim(pText);
    std::string_view s(t);
    std::size_t pos = 0;
    const auto h = ReadField(s, pos, 2);
    if (!h || pos >= s.size() || s[pos++] != ':')
        return std::nullopt;
    const auto m = ReadField(s, pos, 2);
    if (!m)
        return std::nullopt;
    int sec = 0;
    // Seconds are optional, but once given they must end the text.
    if (pos < s.size()) {
        if (s[pos++] != ':')
            return std::nullopt;
        const auto sv = ReadField(s, pos, 2);
        if (!sv || pos != s.size())
            return std::nullopt;
        sec = *sv;
    }
    // Each field holds at most two digits, so only these upper limits are needed: "7:05:09" gives
    // 7*3600 + 5*60 + 9 = 25509 seconds.
    if (*h > 23 || *m > 59 || sec > 59)
        return std::nullopt;
    return TSigTime(*h * 3600 + *m * 60 + sec);
}

TSigDate SigToday()
{
    if (TodaySource())
        return TodaySource()();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#if defined(_WIN32)
    localtime_s(&local, &now);
#else
    // tm_year counts from 1900 and tm_mon from 0, which the conversion below undoes.
    localtime_r(&now, &local);
#endif
    return TSigDate{std::chrono::year(local.tm_year + 1900),
                    std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
                    std::chrono::day(static_cast<unsigned>(local.tm_mday))};
}

void SigSetToday(std::function<TSigDate()> pSource)
{
    // Storing an empty function brings back the local clock.
    TodaySource() = std::move(pSource);
}

} // namespace krn
