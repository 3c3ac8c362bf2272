#pragma once

#include "app/cli.h"

#include <iosfwd>
#include <memory>
#include <span>
#include <string>
#include <vector>

class QCoreApplication;

namespace krn::cli {

// The sub-commands that need the platform layer: a serial device or a pseudo-terminal and an event loop.
// They live in the library krn_cli_platform (which links Qt), one source file each like the others; the
// program hands them to RunCommandLine.
std::span<const TSubCommand> PlatformSubCommands();

// A sub-command builds its own application object for its event loop, or uses the one that exists (in
// tests): a new one, owned by the caller, when there is none; nothing otherwise.
std::unique_ptr<QCoreApplication> NewApplicationIfNone();

// krntools panel load PORT -o FILE.krn [--panel N] [--section S]
// krntools panel save FILE.krn PORT [--panel N] [--section S] [--yes] [--send-date]
int RunPanel(const std::vector<std::string>& pArgs, std::ostream& pOut, std::ostream& pErr);
// krntools panel events PORT -o FILE.log [--clear] [--panel N] (RunPanel hands it the arguments after
// "events")
int RunPanelEvents(const std::vector<std::string>& pArgs, std::ostream& pOut, std::ostream& pErr);

// krntools report FILE.krn -o OUT.pdf [--sections LIST] [--fitted-only] [--order number|type|zone]
//                 [--log FILE.log]
int RunReport(const std::vector<std::string>& pArgs, std::ostream& pOut, std::ostream& pErr);

// krntools simulate [--pty | --port NAME] [--site FILE.krn] [--protocol P] [--loops 1|2] [--panel N]
//                   [--faults LIST] [--pace] [--log] [--save-on-exit FILE.krn]
int RunSimulate(const std::vector<std::string>& pArgs, std::ostream& pOut, std::ostream& pErr);

} // namespace krn::cli
