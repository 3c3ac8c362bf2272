#pragma once

#include "framework/sigtypes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace krn {

// Conversions between the 8-bit Windows-1252 text that the core keeps (one char per byte) and
// Unicode, and the reading of text files as bytes: a UTF-8 or UTF-16 byte-order mark is honoured
// and the text converted to Windows-1252; without a mark the bytes are Windows-1252 already.

enum class TSigTextEncoding : std::uint8_t { teWindows1252, teUtf8, teUtf16LE, teUtf16BE };

// The code point of a Windows-1252 byte. The five bytes the code page leaves unassigned (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) stand for the C1 control of the same value, so every byte converts both ways.
char32_t SigCp1252ToUnicode(unsigned char c);
// The Windows-1252 byte of a code point; nothing when the code page has none.
std::optional<unsigned char> SigUnicodeToCp1252(char32_t c);

// The character written for a code point that Windows-1252 lacks, and for malformed input.
inline constexpr char kSigReplacementChar = '?';

std::string SigCp1252ToUtf8(std::string_view pText);
// UTF-8 to Windows-1252; a code point the code page lacks and each malformed sequence become '?'.
std::string SigUtf8ToCp1252(std::string_view pUtf8);
// UTF-16 bytes (without their mark) to Windows-1252; an unpaired surrogate, a trailing odd byte and a
// code point the code page lacks become '?'.
std::string SigUtf16ToCp1252(std::string_view pBytes, bool pBigEndian);

// The encoding that the byte-order mark at the start of pBytes names; Windows-1252 without one.
TSigTextEncoding SigDetectEncoding(std::string_view pBytes);
// The bytes of a text file as Windows-1252 text, the byte-order mark removed.
std::string SigDecodeTextBytes(std::string_view pBytes);

} // namespace krn
