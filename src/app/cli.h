#pragma once

#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace krn {
class TSiteFile;
}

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

// Whether an argument is the option pName, alone ("--name") or with its value ("--name=value").
bool IsOption(const std::string& pArg, const std::string& pName);
// The value of the option pName standing at pArgs[i]: what follows "=" in "--name=value", or else the
// next argument, which i then moves to. Nothing when "--name" is the last argument.
std::optional<std::string> TakeOptionValue(const std::vector<std::string>& pArgs, std::size_t& i,
                                           const std::string& pName);

// Reads a site document for the sub-command pCommand: every problem met goes to pErr as
// "krntools COMMAND: FILE: problem", and a document that cannot be read is reported too (false).
bool LoadDocument(TSiteFile& pSite, const std::string& pFile, const std::string& pCommand, std::ostream& pErr);
// Writes a site document for the sub-command pCommand; when it cannot, the reason goes to pErr (false).
bool SaveDocument(TSiteFile& pSite, const std::string& pFile, const std::string& pCommand, std::ostream& pErr);

} // namespace krn::cli
