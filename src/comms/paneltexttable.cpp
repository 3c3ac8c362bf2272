/*
 * Reads and writes the language page's texts files, keeping one empty row at the end of the table
 * while texts come in. Parsing fills that row and adds a fresh one per line; RemoveLastRows drops
 * the spare one at the end.
 */
#include "comms/paneltexttable.h"

#include "framework/sigtextfile.h"

namespace krn {

std::string TPanelTextTable::Translated(int i) const
{
    if (i < 0 || i >= RowCount())
        return std::string();
    return fRows[static_cast<std::size_t>(i)].Translated;
}

void TPanelTextTable::ReduceToOneRow()
{
    fRows.assign(1, TRow{});
}

void TPanelTextTable::FillLastRow(const std::string& Text)
{
    // A table emptied by SetRows or RemoveLastRows has no last row to fill, so one is made first.
    if (fRows.empty())
        fRows.emplace_back();
    fRows.back() = TRow{Text, Text};
    fRows.emplace_back();
}

void TPanelTextTable::RemoveLastRows(int Count)
{
    for (int k = 0; k < Count && !fRows.empty(); ++k)
        fRows.pop_back();
}

void TPanelTextTable::LoadFromBytes(std::string_view Bytes)
{
    // Trace for "A\r\nB": A fills row 0 at the LF, B fills row 1 after the loop, rows are A, B,
    // empty, and removing the last leaves A, B.
    ReduceToOneRow();
    std::string line;
    for (const char c : Bytes) {
        if (c == '\n') {
            FillLastRow(line);
            line.clear();
        } else if (c != '\r') {
            line += c;
        }
    }
    // A last line that lacks its line feed is a line all the same: dropping it would lose a text.
    if (!line.empty())
        FillLastRow(line);
    RemoveLastRows(1);
}

std::string TPanelTextTable::SaveToBytes() const
{
    std::string bytes;
    // Translated gives "" for index RowCount, so the file always ends with one extra empty CR LF
    // line.
    for (int i = 0; i <= RowCount(); ++i) {
        bytes += Translated(i);
        bytes += "\r\n";
    }
    return bytes;
}

bool TPanelTextTable::LoadFromFile(const std::string& FileName, std::string& Error)
{
    const std::optional<std::string> bytes = SigReadFileBytes(FileName);
    if (!bytes) {
        Error = "Cannot open file \"" + FileName + "\"";
        return false;
    }
    LoadFromBytes(*bytes);
    return true;
}

bool TPanelTextTable::SaveToFile(const std::string& FileName, std::string& Error) const
{
    // An empty message from the write means it succeeded.
    Error = SigWriteFileAtomic(FileName, SaveToBytes());
    return Error.empty();
}

} // namespace krn
