#pragma once

#include "app/cli.h"

#include <iosfwd>
#include <string>

namespace krn {
class TMainForm;
}

namespace krn::cli {

// Renders the window on each page it shows, and each dialog that opens without a panel, into PNG
// files in pDir: pages as "<index>-<page>.png" ("03-tabZoneCfg.png"), dialogs as
// "dialog-<name>.png". Answers the exit code (1 when a file cannot be written, with the reason).
int RenderScreenshots(TMainForm& pForm, const std::string& pDir, std::ostream& pOut, std::ostream& pErr);

} // namespace krn::cli
