/*
 * Converts between Windows-1252 bytes and Unicode through one 32-entry table for the bytes 0x80 to
 * 0x9F, every other byte being its own code point. The UTF-8 and UTF-16 decoders assemble code
 * points, put kSigReplacementChar for each malformed piece, and narrow the rest through
 * SigUnicodeToCp1252. SigDecodeTextBytes picks the decoder from the byte-order mark and strips the
 * mark first.
 */
#include "framework/sigtextcodec.h"

#include <array>

namespace krn {

namespace {

// Code points of the bytes 0x80 to 0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

void AppendCp1252(std::string& pOut, char32_t c)
{
    const auto b = SigUnicodeToCp1252(c);
    pOut.push_back(b ? static_cast<char>(*b) : kSigReplacementChar);
}

void AppendUtf8(std::string& pOut, char32_t c)
{
    // é (0xE9) takes the two-byte form: 0xC0 | 3 and 0x80 | 0x29 give C3 A9.
    if (c < 0x80) {
        pOut.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        pOut.push_back(static_cast<char>(0xC0 | (c >> 6)));
        pOut.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        // Windows-1252 reaches no further than the basic plane.
        pOut.push_back(static_cast<char>(0xE0 | (c >> 12)));
        pOut.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        pOut.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

} // namespace

char32_t SigCp1252ToUnicode(unsigned char c)
{
    if (c >= 0x80 && c <= 0x9F)
        return kHighControls[c - 0x80];
    return c;
}

std::optional<unsigned char> SigUnicodeToCp1252(char32_t c)
{
    // ASCII and 0xA0 to 0xFF map to themselves; anything else is found by a linear search of the
    // 32 table entries, whose index plus 0x80 is the byte.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<unsigned char>(c);
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == c)
            return static_cast<unsigned char>(0x80 + i);
    }
    return std::nullopt;
}

std::string SigCp1252ToUtf8(std::string_view pText)
{
    std::string out;
    out.reserve(pText.size());
    for (char ch : pText)
        AppendUtf8(out, SigCp1252ToUnicode(static_cast<unsigned char>(ch)));
    return out;
}

std::string SigUtf8ToCp1252(std::string_view pUtf8)
{
    std::string out;
    out.reserve(pUtf8.size());
    std::size_t i = 0;
    const std::size_t n = pUtf8.size();
    auto byteAt = [&](std::size_t k) { return static_cast<unsigned char>(pUtf8[k]); };
    while (i < n) {
        const unsigned char b0 = byteAt(i);
        if (b0 < 0x80) {
            out.push_back(static_cast<char>(b0));
            ++i;
            continue;
        }
        int length = 0;
        char32_t c = 0;
        char32_t minimum = 0;
        // Leads 0xC0 and 0xC1 fall to the else branch, as they could only start overlong two-byte
        // forms; leads from 0xF5 up would start code points past 0x10FFFF.
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            length = 2;
            c = b0 & 0x1F;
            minimum = 0x80;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            length = 3;
            c = b0 & 0x0F;
            minimum = 0x800;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            length = 4;
            c = b0 & 0x07;
            minimum = 0x10000;
        } else {
            // A continuation byte without a lead, or a lead that no valid sequence starts with.
            out.push_back(kSigReplacementChar);
            ++i;
            continue;
        }
        // Example: C3 A9 gives c = (3 << 6) | 0x29 = 0xE9, at least the minimum 0x80, and is
        // written as byte 0xE9.
        int k = 1;
        while (k < length && i + k < n && (byteAt(i + k) & 0xC0) == 0x80) {
            c = (c << 6) | (byteAt(i + k) & 0x3F);
            ++k;
        }
        // E2 41 stops at k = 1: one '?' replaces E2, and 0x41 is read next as 'A'.
        if (k < length) {
            // A sequence cut short: one replacement for what was read of it.
            out.push_back(kSigReplacementChar);
            i += k;
            continue;
        }
        i += length;
        // The minimum rejects overlong three- and four-byte forms, and surrogate code points are
        // never valid UTF-8; a valid four-byte code point still becomes '?' in AppendCp1252.
        if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            out.push_back(kSigReplacementChar);
        else
            AppendCp1252(out, c);
    }
    return out;
}

std::string SigUtf16ToCp1252(std::string_view pBytes, bool pBigEndian)
{
    std::string out;
    out.reserve(pBytes.size() / 2 + 1);
    const std::size_t units = pBytes.size() / 2;
    auto unitAt = [&](std::size_t k) -> char32_t {
        const auto a = static_cast<unsigned char>(pBytes[2 * k]);
        const auto b = static_cast<unsigned char>(pBytes[2 * k + 1]);
        // Little-endian bytes 41 00 give the unit 0x0041.
        return pBigEndian ? static_cast<char32_t>((a << 8) | b) : static_cast<char32_t>((b << 8) | a);
    };
    for (std::size_t k = 0; k < units; ++k) {
        const char32_t u = unitAt(k);
        // A high surrogate in the last unit has no partner and falls through to the lone-surrogate
        // test below.
        if (u >= 0xD800 && u <= 0xDBFF && k + 1 < units) {
            const char32_t low = unitAt(k + 1);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // A pair stands for a code point beyond the basic plane, which the code page lacks.
                out.push_back(kSigReplacementChar);
                ++k;
                continue;
            }
        }
        if (u >= 0xD800 && u <= 0xDFFF)
            out.push_back(kSigReplacementChar);
        else
            AppendCp1252(out, u);
    }
    if (pBytes.size() % 2 != 0)
        out.push_back(kSigReplacementChar);
    return out;
}

TSigTextEncoding SigDetectEncoding(std::string_view pBytes)
{
    // A text with no mark, or too short to hold one, is taken as Windows-1252.
    if (pBytes.starts_with("\xEF\xBB\xBF"))
        return TSigTextEncoding::teUtf8;
    if (pBytes.starts_with("\xFF\xFE"))
        return TSigTextEncoding::teUtf16LE;
    if (pBytes.starts_with("\xFE\xFF"))
        return TSigTextEncoding::teUtf16BE;
    return TSigTextEncoding::teWindows1252;
}

std::string SigDecodeTextBytes(std::string_view pBytes)
{
    switch (SigDetectEncoding(pBytes)) {
    case TSigTextEncoding::teUtf8:
        // 3 and 2 are the lengths of the marks tested in SigDetectEncoding.
        return SigUtf8ToCp1252(pBytes.substr(3));
    case TSigTextEncoding::teUtf16LE:
        return SigUtf16ToCp1252(pBytes.substr(2), false);
    case TSigTextEncoding::teUtf16BE:
        return SigUtf16ToCp1252(pBytes.substr(2), true);
    case TSigTextEncoding::teWindows1252:
        break;
    }
    return std::string(pBytes);
}

} // namespace krn
