#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace krn {

// Text helpers shared by every layer. All texts are 8-bit (Windows-1252); case-insensitive
// comparisons fold ASCII letters only.

char AsciiUpper(char c);
bool SameText(std::string_view a, std::string_view b);
bool StartsText(std::string_view prefix, std::string_view text);
std::string UpperCase(std::string_view s);

// Removes every character with a code up to 32 (controls and blanks, tabs included) at both ends.
std::string Trim(std::string_view s);
std::string TrimRight(std::string_view s);
// The text without the characters Trim removes, as a view into s.
std::string_view TrimView(std::string_view s);
// True when the text holds nothing but characters Trim removes.
bool IsBlankText(std::string_view s);

std::string IntToStr(long long n);

// The value of a hexadecimal digit (0-9, a-f, A-F); -1 for any other character.
int HexDigitValue(char c);
// The bytes of s as pairs of upper-case hexadecimal digits separated by blanks: "01 00 41".
std::string HexBytes(std::string_view s);

// A whole integer: optional blanks, an optional sign, then decimal digits, or "$" / "0x" followed by
// hexadecimal digits; it must fit in 32 bits. Nothing else is accepted.
std::optional<int> TryStrToInt(std::string_view s);
// As TryStrToInt; a text that is not an integer raises EConvertError
// ("'" + text + "' is not a valid integer value").
int StrToInt(std::string_view s);
int StrToIntDef(std::string_view s, int pDefault);

} // namespace krn
