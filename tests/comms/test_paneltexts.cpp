// The language page's text table and its files, the serial-number file and the event log files.
#include "comms/eventlogfile.h"
#include "comms/paneltexttable.h"
#include "comms/serialnumberfile.h"
#include "framework/sigerror.h"
#include "framework/sigtextfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

using namespace krn;

namespace {

// Each instance makes a fresh directory under the system temp path, named with a random number so
// that separate runs do not share files.
class ScratchDir {
public:
    ScratchDir()
    {
        std::random_device seed;
        fPath = std::filesystem::temp_directory_path() / ("krn_comms_test_" + std::to_string(seed()));
        std::filesystem::create_directories(fPath);
    }
    ~ScratchDir()
    {
        // The directory is kept when the running test has failed, so its files can be looked at;
        // the error_code overload of remove_all reports a failed removal through ec instead of
        // throwing from the destructor.
        if (!::testing::Test::HasFailure()) {
            std::error_code ec;
            std::filesystem::remove_all(fPath, ec);
        }
    }
    std::string File(const std::string& Name) const { return (fPath / Name).string(); }

private:
    std::filesystem::path fPath;
};

void WriteBytes(const std::string& File, const std::string& Bytes)
{
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before the caller reads it; binary mode writes CR LF exactly as given.
    std::ofstream(File, std::ios::binary) << Bytes;
}

// Collects the Translated text of rows 0 to RowCount()-1, so a whole table can be compared in one
// EXPECT_EQ.
std::vector<std::string> Translations(const TPanelTextTable& Table)
{
    std::vector<std::string> texts;
    for (int i = 0; i < Table.RowCount(); ++i)
        texts.push_back(Table.Translated(i));
    return texts;
}

} // namespace

TEST(PanelTextTable, FillingKeepsAnEmptyLastRow)
{
    TPanelTextTable table;
    // ReduceToOneRow leaves one empty row, and each FillLastRow puts its text in both columns of
    // that row and adds a new empty last row, so two fills give 3 rows.
    table.ReduceToOneRow();
    EXPECT_EQ(table.RowCount(), 1);
    table.FillLastRow("Fire");
    table.FillLastRow("Fault");
    EXPECT_EQ(table.RowCount(), 3);
    EXPECT_EQ(table.Row(1).Original, "Fault");
    EXPECT_EQ(table.Row(1).Translated, "Fault");
    // RowNumber turns the zero-based index into the one-based number, so index 1 gives 2.
    EXPECT_EQ(TPanelTextTable::RowNumber(1), 2);
    EXPECT_EQ(table.Translated(2), "");
    EXPECT_EQ(table.Translated(3), ""); // past the last row
    table.RemoveLastRows(2);
    EXPECT_EQ(Translations(table), std::vector<std::string>{"Fire"});
    // Removing more rows than are left, here 5 with one left, empties the table without failing.
    table.RemoveLastRows(5);
    EXPECT_EQ(table.RowCount(), 0);
}

TEST(PanelTextTable, LoadsLinesOfATextsFile)
{
    struct Case {
        const char* Name;
        std::string Bytes;
        std::vector<std::string> Texts;
    };
    const std::vector<Case> cases = {
        {"CR LF lines",
         "Feu\r\nD\xE9"
         "faut\r\n",
         {"Feu", "D\xE9"
                 "faut"}},
        {"LF lines", "a\nb\n", {"a", "b"}},
        {"empty lines are texts", "a\r\n\r\nc\r\n", {"a", "", "c"}},
        // The last line lacks its line feed: it is read all the same (no text is lost).
        {"last line without line feed", "a\r\nlast", {"a", "last"}},
        {"empty file", "", {}},
    };
    for (const Case& c : cases) {
        TPanelTextTable table;
        // Each case starts from a table that already holds "old", so the expected texts also show
        // that loading replaces the rows instead of adding to them.
        table.FillLastRow("old");
        table.LoadFromBytes(c.Bytes);
        EXPECT_EQ(Translations(table), c.Texts) << c.Name;
    }
}

TEST(PanelTextTable, SavesColumnTwoWithAnEmptyLineForTheRowPastTheLast)
{
    ScratchDir dir;
    TPanelTextTable table;
    table.SetRows({{"Fire", "Feu"},
                   {"Fault", "D\xE9"
                             "faut"}});
    const std::string file = dir.File("texts.TXT");
    std::string error;
    // Only the Translated column is written, each text ended by CR LF, and the empty row past the
    // last gives one more empty line; this is why the bytes end in "\r\n\r\n".
    ASSERT_TRUE(table.SaveToFile(file, error)) << error;
    EXPECT_EQ(SigReadFileBytes(file), std::optional<std::string>("Feu\r\nD\xE9"
                                                                 "faut\r\n\r\n"));

    TPanelTextTable back;
    ASSERT_TRUE(back.LoadFromFile(file, error));
    EXPECT_EQ(Translations(back), (std::vector<std::string>{"Feu",
                                                            "D\xE9"
                                                            "faut",
                                                            ""}));
    // A loaded line fills both columns, so Original also reads "Feu".
    EXPECT_EQ(back.Row(0).Original, "Feu");
    // A missing file makes LoadFromFile return false and leaves a message in error.
    EXPECT_FALSE(back.LoadFromFile(dir.File("missing.TXT"), error));
    EXPECT_NE(error, "");
}

TEST(SerialNumbers, ReadsTheLastLineAndIssuesTheNextNumber)
{
    ScratchDir dir;
    const std::string file = dir.File("Serial.txt");
    // Each line is a date and a number, and the last line gives both. Bytes splits the number into
    // four values: 65539 = 65536 + 3 gives {0, 1, 0, 3}.
    WriteBytes(file, "01/02/2024 65538\r\n02/02/2024 65539\r\n");
    TSerialNumberFile serial;
    serial.Read(file);
    EXPECT_EQ(serial.Date(), "02/02/2024");
    EXPECT_EQ(serial.Number(), 65539);
    EXPECT_EQ(serial.Bytes(), (std::array<int, 4>{0, 1, 0, 3}));

    // Increment adds one and appends a line with the date as dd/mm/yyyy, here "04/05/2025 65540",
    // keeping the earlier lines.
    serial.Increment(TSigDate{std::chrono::year(2025), std::chrono::May, std::chrono::day(4)}, file);
    EXPECT_EQ(serial.Number(), 65540);
    EXPECT_EQ(serial.Bytes(), (std::array<int, 4>{0, 1, 0, 4}));
    EXPECT_EQ(SigReadFileBytes(file),
              std::optional<std::string>("01/02/2024 65538\r\n02/02/2024 65539\r\n04/05/2025 65540\r\n"));

    TSerialNumberFile again;
    again.Read(file);
    EXPECT_EQ(again.Number(), 65540);
    EXPECT_EQ(again.Date(), "04/05/2025");
}

TEST(SerialNumbers, TheLineBeforeTheFirstEmptyLineCounts)
{
    ScratchDir dir;
    const std::string file = dir.File("Serial.txt");
    // Reading stops at the first empty line, so the 900 after it is never read and 7 is the
    // number.
    WriteBytes(file, "01/02/2024 7\r\n\r\n01/01/2020 900\r\n");
    TSerialNumberFile serial;
    serial.Read(file);
    EXPECT_EQ(serial.Number(), 7);
    // The new number goes where the next read finds it, so that it is not issued twice.
    serial.Increment(TSigDate{std::chrono::year(2024), std::chrono::March, std::chrono::day(1)}, file);
    TSerialNumberFile again;
    again.Read(file);
    EXPECT_EQ(again.Number(), 8);
    // The file then has four lines, the three that were there plus the new one, so no earlier line
    // is lost.
    EXPECT_EQ(again.Lines().size(), 4u);
}

TEST(SerialNumbers, MissingFileOrNumberIsAnError)
{
    ScratchDir dir;
    TSerialNumberFile serial;
    // A missing file throws ESigError and a number that does not convert throws EConvertError; the
    // date on that line is stored before the throw, as the next check shows.
    EXPECT_THROW(serial.Read(dir.File("Serial.txt")), ESigError);
    WriteBytes(dir.File("bad.txt"), "01/02/2024 seven\r\n");
    EXPECT_THROW(serial.Read(dir.File("bad.txt")), EConvertError);
    EXPECT_EQ(serial.Date(), "01/02/2024");
}

TEST(EventLogFiles, SaveAndLoadOneEventPerLine)
{
    ScratchDir dir;
    const std::string file = dir.File("events.log");
    const TSigLines lines = {"12:00 FIRE Zone 1", "12:01 FAULT Loop 2"};
    EXPECT_EQ(SaveEventLog(file, lines), "");
    EXPECT_EQ(SigReadFileBytes(file), std::optional<std::string>("12:00 FIRE Zone 1\r\n12:01 FAULT Loop 2\r\n"));
    TSigLines back;
    std::string error;
    ASSERT_TRUE(LoadEventLog(file, back, error));
    EXPECT_EQ(back, lines);
    EXPECT_FALSE(LoadEventLog(dir.File("none.log"), back, error));
}
