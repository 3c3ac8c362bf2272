#pragma once

#include "framework/sigtypes.h"

#include <string>

namespace krn {

// Event log files ("*.log") of the event log page: plain text, one event per line, lines ended by CR LF
// when written (CR LF, LF or CR accepted when read).

// The lines an event text from the panel shows as in the event log: a text is one line, or several when
// it holds line ends (CR LF, LF or CR); an empty text is one empty line.
TSigLines EventLogLinesOf(const std::string& Text);

// Writes the lines (safely: a failed save leaves the previous file whole). Returns "" on success, else
// the reason.
std::string SaveEventLog(const std::string& FileName, const TSigLines& Lines);
// Reads the lines; false (with the reason in Error) when the file cannot be read.
bool LoadEventLog(const std::string& FileName, TSigLines& Lines, std::string& Error);

} // namespace krn
