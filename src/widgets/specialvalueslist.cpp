/*
 * Parses the "Name=Value" entries on demand: every lookup splits each entry again with Split
 * rather than keeping parsed pairs. When names or values repeat, the first matching entry wins.
 * The constructor runs CheckValid, so every entry of a list built from entries holds "=" and an
 * integer value.
 */
#include "widgets/specialvalueslist.h"

#include "framework/sigerror.h"
#include "framework/sigstrings.h"

namespace krn {

namespace {

constexpr const char* kNotFound = "Special Value not found";
constexpr const char* kTableSuffix = " in Special values table";

std::string Quoted(const std::string& s)
{
    return "\"" + s + "\"";
}

} // namespace

tSpecialValuesList::tSpecialValuesList(std::vector<std::string> pEntries) : fEntries(std::move(pEntries))
{
    CheckValid();
}

tSpecialValuesList::TEntry tSpecialValuesList::Split(const std::string& pEntry)
{
    const auto eq = pEntry.find('=');
    if (eq == std::string::npos)
        throw ESigError("Invalid Value " + Quoted(pEntry) + kTableSuffix);
    // Only the first "=" splits, so "A=B=1" gives the name "A" and the value text "B=1", which
    // CheckValid rejects; the 255 limit cuts the value part before trimming.
    return {Trim(pEntry.substr(0, eq)), Trim(pEntry.substr(eq + 1, 255))};
}

void tSpecialValuesList::CheckValid() const
{
    for (const std::string& entry : fEntries) {
        // Tested before Split, so a missing "=" raises the "Invalid String" message rather than
        // Split's "Invalid Value" one.
        if (entry.find('=') == std::string::npos)
            throw ESigError("Invalid String " + Quoted(entry) + kTableSuffix);
        const TEntry e = Split(entry);
        if (!TryStrToInt(e.ValueText))
            throw ESigError("Invalid Value " + Quoted(e.ValueText) + " in " + Quoted(entry) + kTableSuffix);
    }
}

bool tSpecialValuesList::IsValid(int pValue) const
{
    for (const std::string& entry : fEntries)
        if (TryStrToInt(Split(entry).ValueText) == pValue)
            return true;
    return false;
}

bool tSpecialValuesList::IsValid(const std::string& pName) const
{
    for (const std::string& entry : fEntries)
        if (SameText(Split(entry).Name, Trim(pName)))
            return true;
    return false;
}

std::string tSpecialValuesList::IntToValue(int pValue) const
{
    for (const std::string& entry : fEntries) {
        const TEntry e = Split(entry);
        if (TryStrToInt(e.ValueText) == pValue)
            return e.Name;
    }
    throw ESigError(kNotFound);
}

int tSpecialValuesList::ValueToInt(const std::string& pName) const
{
    for (const std::string& entry : fEntries) {
        const TEntry e = Split(entry);
        if (SameText(e.Name, Trim(pName))) {
            // A matching name with an unparsable value is skipped, and the search goes on to the
            // later entries.
            if (const auto v = TryStrToInt(e.ValueText))
                return *v;
        }
    }
    throw ESigError(kNotFound);
}

} // namespace krn
