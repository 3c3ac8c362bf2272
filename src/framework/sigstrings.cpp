/*
 * Text helpers on 8-bit strings: ASCII-only case folding and comparison, trimming of every byte up
 * to 32, hexadecimal display of bytes, and integer parsing. TryStrToInt does the parsing; StrToInt
 * throws EConvertError and StrToIntDef returns a default when it yields nothing.
 */
#include "framework/sigstrings.h"

#include "framework/sigerror.h"

#include <cstdint>

namespace krn {

// Only a to z change; bytes from 0x80 up, such as accented letters, stay as they are, so SameText
// treats é and É as different.
char AsciiUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool SameText(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiUpper(a[i]) != AsciiUpper(b[i]))
            return false;
    }
    return true;
}

// The prefix comes first; the length test keeps substr within text.
bool StartsText(std::string_view prefix, std::string_view text)
{
    return text.size() >= prefix.size() && SameText(prefix, text.substr(0, prefix.size()));
}

std::string UpperCase(std::string_view s)
{
    std::string r(s);
    for (char& c : r)
        c = AsciiUpper(c);
    return r;
}

static bool IsTrimmed(char c)
{
    // The cast to unsigned char keeps bytes from 0x80 up: as a signed char they would be negative
    // and count as blanks.
    return static_cast<unsigned char>(c) <= 32;
}

std::string_view TrimView(std::string_view s)
{
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && IsTrimmed(s[b]))
        ++b;
    while (e > b && IsTrimmed(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

bool IsBlankText(std::string_view s)
{
    for (char c : s)
        if (!IsTrimmed(c))
            return false;
    return true;
}

std::string Trim(std::string_view s)
{
    return std::string(TrimView(s));
}

std::string TrimRight(std::string_view s)
{
    std::size_t e = s.size();
    while (e > 0 && IsTrimmed(s[e - 1]))
        --e;
    return std::string(s.substr(0, e));
}

std::string IntToStr(long long n)
{
    return std::to_string(n);
}

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string HexBytes(std::string_view s)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string r;
    r.reserve(s.size() * 3);
    for (const char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        // A blank goes before every byte but the first; byte 200 gives "C8", as 200 >> 4 is 12 and
        // 200 & 15 is 8.
        if (!r.empty())
            r += ' ';
        r += kHex[c >> 4];
        r += kHex[c & 15];
    }
    return r;
}

std::optional<int> TryStrToInt(std::string_view s)
{
    std::size_t i = 0;
    // Only blanks are skipped, and only before the sign; a tab or a trailing blank makes the text
    // invalid.
    while (i < s.size() && s[i] == ' ')
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < s.size() && s[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // Nothing after the sign or prefix fails, so "", "-", "$" and "0x" give nothing.
    if (i >= s.size())
        return std::nullopt;
    std::int64_t value = 0;
    for (; i < s.size(); ++i) {
        const int d = base == 16 ? HexDigitValue(s[i]) : (s[i] >= '0' && s[i] <= '9' ? s[i] - '0' : -1);
        if (d < 0)
            return std::nullopt;
        value = value * base + d;
        // Stopping just past 2^32 keeps the 64-bit value from overflowing however many digits
        // follow, and still lets "-2147483648" reach the range test.
        if (value > 0x100000000LL)
            return std::nullopt;
    }
    if (base == 16) {
        // Hexadecimal texts give the 32-bit pattern, as "$FFFFFFFF" is -1.
        if (value > 0xFFFFFFFFLL)
            return std::nullopt;
        const std::int64_t pattern = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
        // Example: "$FFFFFFFF" gives -1 and "-$FFFFFFFF" gives 1, while "-$80000000" negates
        // INT32_MIN past INT32_MAX and fails.
        const std::int64_t result = negative ? -pattern : pattern;
        if (result < INT32_MIN || result > INT32_MAX)
            return std::nullopt;
        return static_cast<int>(result);
    }
    if (negative)
        value = -value;
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}

int StrToInt(std::string_view s)
{
    if (auto v = TryStrToInt(s))
        return *v;
    throw EConvertError("'" + std::string(s) + "' is not a valid integer value");
}

int StrToIntDef(std::string_view s, int pDefault)
{
    return TryStrToInt(s).value_or(pDefault);
}

} // namespace krn
