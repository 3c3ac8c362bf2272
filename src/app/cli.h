#pragma once

#include <iosfwd>
#include <span>
#include <string>
#include <vector>

namespace krn::cli {

// The command line of krntools: a sub-command name and its arguments. Sub-commands run headless;
// without any argument the desktop tool starts (the caller's business: RunCommandLine answers
// kStartDesktop).
inline constexpr int kStartDesktop = -1;

// Exit codes shared by the sub-commands.
inline constexpr int kExitOK = 0;
inline constexpr int kExitFailure = 1; // the command ran and failed (or found problems)
inline constexpr int kExitUsage = 2;   // the command line was wrong

// One sub-command: its name, a one-line summary for the general help, and its entry point, which
// receives the arguments after the name and writes its results to pOut and its errors to pErr.
struct TSubCommand {
    const char* Name;
    const char* Summary;
    int (*Run)(const std::vector<std::string>& pArgs, std::ostream& pOut, std::ostream& pErr);
};

// Runs the command line (pArgs without the program name) and answers the exit code. The sub-commands of
// this library need no Qt; the program adds those that need the platform layer (a serial device, an
// event loop) as pMoreCommands, which the general help lists after the others.
int RunCommandLine(const std::vector<std::string>& pArgs, std::ostream& pOut, std::ostream& pErr,
                   std::span<const TSubCommand> pMoreCommands = {});

// Whether an argument asks for help.
bool IsHelpOption(const std::string& pArg);

} // namespace krn::cli
