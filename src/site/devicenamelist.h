#pragma once

#include <string>
#include <vector>

namespace krn {

class TZYLLoop;

// The shared list of device names that the panel stores: every device and sub-address refers to its
// name by its index in this list. Entry 0 is always "No name allocated".
class TDeviceNameList {
public:
    // The panel stores at most 256 names; the characters they take (each name's length plus one) are
    // counted against 8192, which is reported but not enforced.
    static constexpr int kMaxNames = 256;
    static constexpr int kCharacterSpace = 8192;

    TDeviceNameList();

    int Count() const { return static_cast<int>(fNames.size()); }
    const std::string& Name(int i) const { return fNames.at(static_cast<std::size_t>(i)); }
    const std::vector<std::string>& Names() const { return fNames; }
    int TotalChars() const { return fTotalChars; }
    int CharactersLeft() const { return kCharacterSpace - fTotalChars; }

    // Back to the single entry "No name allocated".
    void Clear();
    // The index of the first non-empty entry equal to pName, ignoring letter case and trailing
    // blanks; -1 for an empty name or when none matches.
    int Already_Listed(const std::string& pName) const;
    // The index of pName, appended when it is not listed yet. A new name for a full list raises
    // "There is a maximum of 256 different descriptions allowed".
    int Add(const std::string& pName);

    // Builds the list from both loops: the names of slots 1 to 255, and of the sub-addresses of devices
    // that have them, an empty name counting as "No name allocated". The devices are not changed. A
    // 257th distinct name raises the error of Add.
    void Build(const TZYLLoop& pLoop1, const TZYLLoop& pLoop2);
    // The name that a device or sub-address named pName has in the list: the list's own spelling of it,
    // or "No name allocated" when it is not listed (an empty name).
    const std::string& ListedName(const std::string& pName) const;

    // Rebuilds the list from both loops (Build), then writes the name indexes
    // into the devices of slots 1 to NoLoopDevices (SharedData element 2 for the name, 4, 6 and 8 for
    // the sub-names; 0 for a name not listed). A 257th distinct name raises the error of Add before
    // any device is changed.
    void Rebuild_List(TZYLLoop& pLoop1, TZYLLoop& pLoop2);

private:
    void AddName(const std::string& pName);
    void WriteIndexes(TZYLLoop& pLoop) const;

    std::vector<std::string> fNames;
    int fTotalChars = 0;
};

// The error raised when a 257th name would be added.
std::string DeviceNameLimitMessage();

} // namespace krn
