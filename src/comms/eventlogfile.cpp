/*
 * Converts between event log files and their lines: text is split into lines on reading and joined
 * on saving, and one panel event text becomes one or more log lines.
 */
#include "comms/eventlogfile.h"

#include "framework/sigtextfile.h"

namespace krn {

TSigLines EventLogLinesOf(const std::string& Text)
{
    TSigLines lines = SigSplitLines(Text);
    // There is always at least one line, so an empty event still takes a row.
    if (lines.empty())
        lines.emplace_back();
    return lines;
}

std::string SaveEventLog(const std::string& FileName, const TSigLines& Lines)
{
    return SigWriteFileAtomic(FileName, SigJoinLines(Lines));
}

bool LoadEventLog(const std::string& FileName, TSigLines& Lines, std::string& Error)
{
    const std::optional<std::string> bytes = SigReadFileBytes(FileName);
    if (!bytes) {
        Error = "Cannot open file \"" + FileName + "\"";
        return false;
    }
    // Lines is replaced only after a successful read; on failure it keeps its previous contents.
    Lines = SigSplitLines(*bytes);
    return true;
}

} // namespace krn
