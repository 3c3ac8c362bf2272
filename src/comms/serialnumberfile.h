#pragma once

#include "framework/sigdatetime.h"
#include "framework/sigtypes.h"

#include <array>
#include <cstdint>
#include <string>

namespace krn {

// The production serial-number counter of the language page, kept in the text file "Serial.txt" in the
// current folder: one line per number issued, the date "dd/mm/yyyy", a blank and the number in decimal.
class TSerialNumberFile {
public:
    static constexpr const char* kFileName = "Serial.txt";

    // Reads the file into Lines. The last line is the one before the first empty line (the last line of
    // the file when none is empty); its text before the first blank is the date, after it the number.
    // A file that cannot be read raises ESigError ("Cannot open file \"<name>\""), a number that is no
    // integer EConvertError; the values read before stay.
    void Read(const std::string& FileName = kFileName);
    // Issues the next number: Number + 1, recorded as a line with Today's date right after the line it
    // was read from (so that the next Read finds it), and the file is written again (safely). A file that
    // cannot be written raises ESigError with the reason.
    void Increment(const TSigDate& Today, const std::string& FileName = kFileName);

    const TSigLines& Lines() const { return fLines; }
    const std::string& Date() const { return fDate; }
    std::int64_t Number() const { return fNumber; }
    // The four bytes of the number, most significant first (SerialNo3, SerialNo2, SerialNo1, SerialNo0).
    std::array<int, 4> Bytes() const;

private:
    TSigLines fLines;
    std::size_t fLastLine = 0; // index of the line the number was read from; fLines.size() when none
    std::string fDate;
    std::int64_t fNumber = 0;
};

} // namespace krn
