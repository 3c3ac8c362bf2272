#pragma once

#include "comms/transfertypes.h"

#include <string>

namespace krn {

class TSiteFile;

// The backups of what panels held, written before a save of everything overwrites a panel: documents in
// the folder "panel backups" of the user's data folder, named by the date and time, the port and the
// panel number ("2024-05-01 14-03-22 ttyUSB0 panel 1.krn"). A backup opens like any document, and saving
// it to the panel restores what the panel held. The newest kPanelBackupsKept are kept.
inline constexpr int kPanelBackupsKept = 50;

// <the user's application data folder>/panel backups (~/.local/share/Vesk/KRNTools/panel backups).
std::string DefaultPanelBackupFolder();

// The file name of a backup: date and time, the port (its characters that do not belong in a file name
// replaced by "-") and the panel number.
std::string PanelBackupFileName(const TLocalDateTime& When, const std::string& Port, int Panel);

// Writes Site into Folder (created when missing) under PanelBackupFileName (with " (2)", " (3)" ... when
// a backup of that name exists already), then removes the oldest backups beyond kPanelBackupsKept;
// files of other names in the folder are never touched. The path written; raises ESigError with the
// reason when the backup cannot be written.
std::string WritePanelBackup(TSiteFile& Site, const std::string& Folder, const TLocalDateTime& When,
                             const std::string& Port, int Panel);

} // namespace krn
