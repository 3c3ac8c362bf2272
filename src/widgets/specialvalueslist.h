#pragma once

#include <string>
#include <vector>

namespace krn {

// The named values of a number editor: entries "Name=Value" (for example "Off=0"). A name matches a
// text when both, trimmed, are equal without regard to letter case.
class tSpecialValuesList {
public:
    tSpecialValuesList() = default;
    // Takes the entries and checks them (CheckValid).
    explicit tSpecialValuesList(std::vector<std::string> pEntries);

    const std::vector<std::string>& Entries() const { return fEntries; }
    bool Empty() const { return fEntries.empty(); }

    // Raises "Invalid String "<entry>" in Special values table" for an entry without "=" and
    // "Invalid Value "<value>" in "<entry>" in Special values table" for a value that is no integer.
    void CheckValid() const;
    bool IsValid(int pValue) const;
    bool IsValid(const std::string& pName) const;
    // The name of the first entry carrying pValue; raises "Special Value not found" when none does.
    std::string IntToValue(int pValue) const;
    // The value of the first entry named pName; raises "Special Value not found" when none is.
    int ValueToInt(const std::string& pName) const;

private:
    struct TEntry {
        std::string Name;
        std::string ValueText;
    };
    // Splits an entry at its first "=" (the value part cut to 255 characters), both parts trimmed;
    // an entry without "=" raises the "Invalid Value" form of the message.
    static TEntry Split(const std::string& pEntry);

    std::vector<std::string> fEntries;
};

} // namespace krn
