#pragma once

#include "framework/sigdatetime.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace krn {

// A read-only INI file with the reading rules of the Windows profile functions:
// - lines end at CR LF, LF or CR; the file is read as bytes (Windows-1252, a UTF-8 or UTF-16
//   byte-order mark honoured and the text converted);
// - a line "[name]" opens a section (the name runs to the last "]"); a line "key=value" belongs to
//   the section above it; lines starting with ";" are comments; other lines, and keys before the
//   first section, are ignored;
// - section and key names are matched ignoring letter case and surrounding blanks, on both sides;
// - the first section of a name is the one read (a later section of the same name is ignored), and
//   within it the first line of a key wins;
// - values are trimmed, and a value enclosed in a pair of double or single quotation marks loses them.
class TIniFile {
public:
    // Reads the file; a file that is missing or cannot be read holds no sections, so every read
    // answers its default.
    explicit TIniFile(const std::filesystem::path& pFileName);
    // Reads the bytes of a file held in memory.
    static TIniFile FromBytes(std::string_view pBytes);

    // The value of the key; pDefault when the section or the key is missing.
    std::string ReadString(std::string_view Section, std::string_view Ident, const std::string& Default) const;
    // A whole decimal number, or hexadecimal after "$" or "0x"; Default for anything else.
    int ReadInteger(std::string_view Section, std::string_view Ident, int Default) const;
    // An integer; true when it is not 0.
    bool ReadBool(std::string_view Section, std::string_view Ident, bool Default) const;
    // A date dd/mm/yyyy; Default when the key is missing, empty or no valid date.
    TSigDate ReadDate(std::string_view Section, std::string_view Ident, const TSigDate& Default) const;

private:
    TIniFile() = default;
    void Parse(std::string_view pBytes);
    const std::string* FindValue(std::string_view Section, std::string_view Ident) const;

    using TKeys = std::unordered_map<std::string, std::string>;
    // Sections by their upper-case trimmed name; keys by theirs.
    std::unordered_map<std::string, TKeys> fSections;
};

} // namespace krn
