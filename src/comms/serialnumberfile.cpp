/*
 * Reads and updates the text file that holds the production serial number. Read finds the current
 * line, which is the last one before the first empty line, and keeps its index. Increment inserts
 * the next number right after that line and writes the whole file again. Read must come before
 * Increment, because Increment builds on fLines, fLastLine and fNumber.
 */
#include "comms/serialnumberfile.h"

#include "framework/sigerror.h"
#include "framework/sigstrings.h"
#include "framework/sigtextfile.h"

namespace krn {

void TSerialNumberFile::Read(const std::string& FileName)
{
    std::optional<TSigLines> lines = SigReadTextLines(FileName);
    if (!lines)
        throw ESigError("Cannot open file \"" + FileName + "\"");
    fLines = std::move(*lines);
    std::size_t firstEmpty = 0;
    // Counts the lines before the first empty one: with lines "a 5", "b 6", "", "x", firstEmpty is
    // 2 and the current line is index 1, "b 6".
    while (firstEmpty < fLines.size() && !fLines[firstEmpty].empty())
        ++firstEmpty;
    // An empty file, or one whose first line is empty, gives fLastLine = size; the number is then
    // read as empty text and raises EConvertError.
    fLastLine = firstEmpty == 0 ? fLines.size() : firstEmpty - 1;
    const std::string last = fLastLine < fLines.size() ? fLines[fLastLine] : std::string();
    const std::size_t blank = last.find(' ');
    fDate = last.substr(0, blank);
    const std::string number = blank == std::string::npos ? std::string() : last.substr(blank + 1);
    const std::optional<int> value = TryStrToInt(number);
    if (!value)
        throw EConvertError("'" + number + "' is not a valid integer value");
    fNumber = *value;
}

void TSerialNumberFile::Increment(const TSigDate& Today, const std::string& FileName)
{
    ++fNumber;
    fDate = SigFormatDate(Today);
    const std::string line = fDate + " " + IntToStr(fNumber);
    // The new line goes right after the line the number came from: appended after an empty line, it
    // would be passed over by the next read and the same number issued again.
    const std::size_t at = fLastLine < fLines.size() ? fLastLine + 1 : fLines.size();
    // With fLastLine equal to the size, the new line is appended at the end.
    fLines.insert(fLines.begin() + static_cast<std::ptrdiff_t>(at), line);
    fLastLine = at;
    const std::string error = SigWriteFileAtomic(FileName, SigJoinLines(fLines));
    if (!error.empty())
        throw ESigError(error);
}

std::array<int, 4> TSerialNumberFile::Bytes() const
{
    const auto v = static_cast<std::uint64_t>(fNumber);
    // Big-endian byte split: 70000 (0x11170) gives 0, 1, 17, 112.
    return {static_cast<int>((v >> 24) & 0xFF), static_cast<int>((v >> 16) & 0xFF), static_cast<int>((v >> 8) & 0xFF),
            static_cast<int>(v & 0xFF)};
}

} // namespace krn
