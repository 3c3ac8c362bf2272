#pragma once

#include "app/cli.h"

#include <iosfwd>
#include <span>
#include <string>
#include <vector>

namespace krn::cli {

// The sub-commands that open windows (Qt Widgets): krntools gui.
std::span<const TSubCommand> DesktopSubCommands();

// krntools gui [FILE.krn] [--screenshot DIR]: starts the desktop tool (also what krntools does without
// arguments). Without a display it says so in one line and answers 1.
int RunDesktop(const std::vector<std::string>& pArgs, std::ostream& pOut, std::ostream& pErr);

} // namespace krn::cli
