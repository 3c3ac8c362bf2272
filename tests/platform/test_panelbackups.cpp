// The backups of panels written before a save of everything: their names, and that the newest 50 stay.
#include "framework/sigerror.h"
#include "platform/panelbackups.h"
#include "site/sitefile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace krn;

namespace {

namespace fs = std::filesystem;

// A fixed time, so each expected name below begins with the same date and time, written with
// dashes in place of colons.
constexpr TLocalDateTime kWhen{2026, 12, 13, 8, 30, 5};

TEST(PanelBackups, AreNamedByDateTimePortAndPanel)
{
    // Each port becomes part of the file name: slashes, colons and spaces turn into single dashes
    // and leading ones are dropped, so /dev/pts/3 gives dev-pts-3. A port with nothing usable
    // left, such as "../.." or an empty one, gives "port".
    const struct {
        const char* Port;
        int Panel;
        const char* Name;
    } cases[] = {
        {"ttyUSB0", 1, "2026-12-13 08-30-05 ttyUSB0 panel 1.krn"},
        {"COM3", 8, "2026-12-13 08-30-05 COM3 panel 8.krn"},
        {"/dev/pts/3", 2, "2026-12-13 08-30-05 dev-pts-3 panel 2.krn"},
        {"sim:/tmp/old site.krn", 1, "2026-12-13 08-30-05 sim-tmp-old-site.krn panel 1.krn"},
        {"../..", 1, "2026-12-13 08-30-05 port panel 1.krn"},
        {"", 1, "2026-12-13 08-30-05 port panel 1.krn"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PanelBackupFileName(kWhen, c.Port, c.Panel), c.Name) << c.Port;
}

TEST(PanelBackups, AreWrittenAsDocumentsAndTheNewestFiftyKept)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path folder = fs::path(dir.path().toStdString()) / "panel backups";
    fs::create_directories(folder);
    // Fifty older backups, the first the oldest, and a file of the user's that only looks alike.
    const auto now = fs::file_time_type::clock::now();
    // Fifty files named like backups and aged by modification time: i = 0 is dated 100 hours ago
    // and i = 49 51 hours ago, so the file numbered 00 is the oldest.
    for (int i = 0; i < kPanelBackupsKept; ++i) {
        const fs::path old =
            folder / ("2020-01-01 00-00-" + std::string(i < 10 ? "0" : "") + std::to_string(i) + " COM1 panel 1.krn");
        std::ofstream(old) << "old";
        fs::last_write_time(old, now - std::chrono::hours(100 - i));
    }
    std::ofstream(folder / "my notes.krn") << "mine";

    auto site = NewRoot<TSiteFile>();
    site->New();
    site->SetQuiescentString("Riverside Depot");
    const std::string first = WritePanelBackup(*site, folder.string(), kWhen, "ttyUSB0", 1);
    EXPECT_EQ(first, (folder / "2026-12-13 08-30-05 ttyUSB0 panel 1.krn").string());
    // The same time, port and panel again gives a name ending in " (2)" instead of overwriting the
    // first backup.
    const std::string second = WritePanelBackup(*site, folder.string(), kWhen, "ttyUSB0", 1);
    EXPECT_EQ(second, (folder / "2026-12-13 08-30-05 ttyUSB0 panel 1 (2).krn").string());

    auto read = NewRoot<TSiteFile>();
    ASSERT_TRUE(read->Load(second));
    EXPECT_EQ(read->QuiescentString(), "Riverside Depot");
    // Fifty old backups plus two new ones make fifty-two. Keeping fifty removes the two oldest, 00
    // and 01, while my notes.krn is not named like a backup and is neither counted nor removed.
    int backups = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(folder))
        backups += e.path().filename() != "my notes.krn" ? 1 : 0;
    EXPECT_EQ(backups, kPanelBackupsKept);
    EXPECT_FALSE(fs::exists(folder / "2020-01-01 00-00-00 COM1 panel 1.krn"));
    EXPECT_FALSE(fs::exists(folder / "2020-01-01 00-00-01 COM1 panel 1.krn"));
    EXPECT_TRUE(fs::exists(folder / "2020-01-01 00-00-02 COM1 panel 1.krn"));
    EXPECT_TRUE(fs::exists(folder / "my notes.krn"));

    // A folder that cannot be made is an error with its reason.
    const fs::path blocked = folder / "my notes.krn" / "sub";
    // The folder would have to go under a regular file, so creating it fails and the write throws.
    EXPECT_THROW(WritePanelBackup(*site, blocked.string(), kWhen, "ttyUSB0", 1), ESigError);
}

} // namespace
