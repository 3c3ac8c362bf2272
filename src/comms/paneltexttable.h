#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace krn {

// The table of the panel's display texts on the language page: one row per text, with its 1-based row
// number, the text as read from the panel or a file ("Original Text") and the text to be written
// ("Translated Text"). While texts come in, the table keeps one empty row at its end, which the next
// text fills: reducing the table leaves just that row, and the upload and the file load remove it when
// they finish.
class TPanelTextTable {
public:
    struct TRow {
        std::string Original;
        std::string Translated;
    };

    int RowCount() const { return static_cast<int>(fRows.size()); }
    const TRow& Row(int i) const { return fRows.at(static_cast<std::size_t>(i)); }
    // The row number shown in the first column.
    static int RowNumber(int i) { return i + 1; }
    // Column 2 of row i; the row past the last (or any row the table does not hold) gives "".
    std::string Translated(int i) const;
    void SetTranslated(int i, const std::string& Text) { fRows.at(static_cast<std::size_t>(i)).Translated = Text; }
    void SetRows(std::vector<TRow> Rows) { fRows = std::move(Rows); }

    // Leaves one empty row.
    void ReduceToOneRow();
    // Fills the last row with Text in both text columns and adds an empty row after it.
    void FillLastRow(const std::string& Text);
    // Removes the last Count rows (as many as there are).
    void RemoveLastRows(int Count);

    // "Load Texts": reduces the table, then each line of the file (ended by a line feed; carriage
    // returns and line feeds are not kept) fills a row, and the empty last row is removed. A last line
    // without a line feed is read as well.
    void LoadFromBytes(std::string_view Bytes);
    // "Save Texts": column 2 of rows 0 to RowCount (inclusive: the row past the last is an empty line),
    // each followed by CR LF.
    std::string SaveToBytes() const;
    // Reads or writes a texts file; false (with the reason in Error) when it cannot be read or written.
    // The file is replaced safely.
    bool LoadFromFile(const std::string& FileName, std::string& Error);
    bool SaveToFile(const std::string& FileName, std::string& Error) const;

private:
    std::vector<TRow> fRows;
};

} // namespace krn
