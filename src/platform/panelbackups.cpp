/*
 * Writes panel backups as documents named by time, port and panel, and keeps only the newest
 * kPanelBackupsKept of them. WritePanelBackup makes the folder, builds the name with
 * PanelBackupFileName, adds a number while a file of that name exists, saves the site, then
 * prunes. RemoveOldBackups counts only files whose names match IsBackupName, so other files in the
 * folder are left alone.
 */
#include "platform/panelbackups.h"

#include "framework/sigerror.h"
#include "framework/sigstrings.h"
#include "platform/qstringconv.h"
#include "site/sitefile.h"

#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <vector>

namespace krn {

namespace {

namespace fs = std::filesystem;

constexpr const char* kFolderName = "panel backups";

// The names PanelBackupFileName gives, with the number WritePanelBackup adds to a second one.
bool IsBackupName(const std::string& Name)
{
    // Matches "2024-05-01 14-03-22 ttyUSB0 panel 1.krn" and the numbered "... panel 1 (2).krn";
    // the port part may be any non-empty text.
    static const std::regex kName(R"(\d{4}-\d{2}-\d{2} \d{2}-\d{2}-\d{2} .+ panel \d+( \(\d+\))?\.krn)");
    return std::regex_match(Name, kName);
}

// Removes the oldest backups (by the time they were written, then by name) beyond the number kept.
void RemoveOldBackups(const fs::path& Folder)
{
    struct TBackup {
        fs::file_time_type Written;
        fs::path Path;
    };
    std::vector<TBackup> backups;
    std::error_code ec;
    // Errors land in ec and are ignored: an unreadable folder or entry only leaves fewer backups
    // to count.
    for (const fs::directory_entry& entry : fs::directory_iterator(Folder, ec)) {
        if (!entry.is_regular_file(ec) || !IsBackupName(entry.path().filename().string()))
            continue;
        backups.push_back({entry.last_write_time(ec), entry.path()});
    }
    if (static_cast<int>(backups.size()) <= kPanelBackupsKept)
        return;
    // Newest first, with ties broken by name in descending order, so the entries from index
    // kPanelBackupsKept on are the oldest; with 52 backups, indexes 50 and 51 are removed.
    std::sort(backups.begin(), backups.end(), [](const TBackup& a, const TBackup& b) {
        return a.Written != b.Written ? a.Written > b.Written : a.Path.filename() > b.Path.filename();
    });
    for (std::size_t i = kPanelBackupsKept; i < backups.size(); ++i)
        fs::remove(backups[i].Path, ec);
}

} // namespace

std::string DefaultPanelBackupFolder()
{
    const fs::path data = PathFromQString(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    return (data / kFolderName).string();
}

std::string PanelBackupFileName(const TLocalDateTime& When, const std::string& Port, int Panel)
{
    // 32 bytes hold the 19 characters of the stamp and its terminator.
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d-%02d-%02d", When.Year, When.Month, When.Day, When.Hour,
                  When.Minute, When.Second);
    std::string port;
    // Each run of characters other than letters, digits, '.', '_' and '-' becomes one '-', and
    // none is put at the start; "/dev/ttyUSB0" gives "dev-ttyUSB0".
    for (const char c : Port) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '_' || c == '-';
        if (plain)
            port += c;
        else if (!port.empty() && port.back() != '-')
            port += '-';
    }
    // Trailing '-' and '.' are dropped, and a port left empty, such as "//", is named "port".
    while (!port.empty() && (port.back() == '-' || port.back() == '.'))
        port.pop_back();
    if (port.empty())
        port = "port";
    return std::string(stamp) + " " + port + " panel " + IntToStr(Panel) + ".krn";
}

std::string WritePanelBackup(TSiteFile& Site, const std::string& Folder, const TLocalDateTime& When,
                             const std::string& Port, int Panel)
{
    const fs::path folder(Folder);
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec)
        throw ESigError("The folder \"" + Folder + "\" cannot be made: " + ec.message());
    const std::string name = PanelBackupFileName(When, Port, Panel);
    fs::path path = folder / name;
    // Numbering starts at 2; cutting the last 4 characters drops ".krn", so "x panel 1.krn"
    // becomes "x panel 1 (2).krn", then " (3)" and so on.
    for (int n = 2; fs::exists(path, ec); ++n)
        path = folder / (name.substr(0, name.size() - 4) + " (" + IntToStr(n) + ").krn");
    if (!Site.SaveAs(path.string()))
        throw ESigError("The backup \"" + path.string() + "\" cannot be written: " + Site.LastSaveError());
    // Pruning runs after the save, so the new backup is counted among those kept.
    RemoveOldBackups(folder);
    return path.string();
}

} // namespace krn
