/*
 * Parses INI text once into a map of sections, each a map of keys to values, and answers reads
 * from those maps. The file constructor and FromBytes both go through Parse, and every reader goes
 * through FindValue, which normalizes names the same way Parse stored them.
 */
#include "site/inifile.h"

#include "framework/sigstrings.h"
#include "framework/sigtextcodec.h"
#include "framework/sigtextfile.h"

namespace krn {

namespace {

std::string NameKey(std::string_view pName)
{
    // Stored names and looked-up names are both trimmed and upper-cased, so " main " and "MAIN"
    // are the same key.
    return UpperCase(Trim(pName));
}

std::string UnquotedValue(std::string_view pRaw)
{
    std::string value = Trim(pRaw);
    // Only a matching pair is removed: "'a'" gives a, while "'a"" and a lone quote stay as they
    // are.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return value;
}

} // namespace

TIniFile::TIniFile(const std::filesystem::path& pFileName)
{
    // A file that cannot be read gives empty bytes, so Parse adds no section.
    Parse(SigReadFileBytes(pFileName.string()).value_or(std::string()));
}

TIniFile TIniFile::FromBytes(std::string_view pBytes)
{
    TIniFile ini;
    ini.Parse(pBytes);
    return ini;
}

void TIniFile::Parse(std::string_view pBytes)
{
    const std::string text = SigDecodeTextBytes(pBytes);
    // current stays null until the first section header, and that is how keys above it are
    // dropped.
    TKeys* current = nullptr;
    for (const std::string& rawLine : SigSplitLines(text)) {
        const std::string line = Trim(rawLine);
        if (line.empty() || line.front() == ';')
            continue;
        if (line.front() == '[') {
            // rfind takes the last bracket, so "[a]b]" names the section "A]B".
            const std::size_t close = line.rfind(']');
            if (close == std::string::npos) {
                // An unfinished section header opens nothing; its keys stay where they were.
                continue;
            }
            // The first section of a name is the one read; keys of a repeated section go nowhere.
            const auto [it, inserted] = fSections.try_emplace(NameKey(std::string_view(line).substr(1, close - 1)));
            current = inserted ? &it->second : nullptr;
            continue;
        }
        // The split is at the first "=", so "a=b=c" stores key A with value b=c.
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos || current == nullptr)
            continue;
        std::string key = NameKey(std::string_view(line).substr(0, eq));
        // A line such as "=x" has no key and is skipped.
        if (key.empty())
            continue;
        current->try_emplace(std::move(key), UnquotedValue(std::string_view(line).substr(eq + 1)));
    }
}

const std::string* TIniFile::FindValue(std::string_view Section, std::string_view Ident) const
{
    const auto section = fSections.find(NameKey(Section));
    if (section == fSections.end())
        return nullptr;
    const auto key = section->second.find(NameKey(Ident));
    return key == section->second.end() ? nullptr : &key->second;
}

std::string TIniFile::ReadString(std::string_view Section, std::string_view Ident, const std::string& Default) const
{
    const std::string* value = FindValue(Section, Ident);
    return value ? *value : Default;
}

int TIniFile::ReadInteger(std::string_view Section, std::string_view Ident, int Default) const
{
    const std::string* value = FindValue(Section, Ident);
    return value ? StrToIntDef(*value, Default) : Default;
}

bool TIniFile::ReadBool(std::string_view Section, std::string_view Ident, bool Default) const
{
    // A value that is not a number falls back through StrToIntDef to Default's 1 or 0.
    return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

TSigDate TIniFile::ReadDate(std::string_view Section, std::string_view Ident, const TSigDate& Default) const
{
    const std::string* value = FindValue(Section, Ident);
    if (value == nullptr || value->empty())
        return Default;
    return SigParseDate(*value).value_or(Default);
}

} // namespace krn
