/*
 * Runs the krntools command line. RunCommandLine answers --version and --help itself, then looks
 * the first argument up in the built-in sub-command table and then in the caller's table, and
 * hands the remaining arguments to the match. IsOption and TakeOptionValue let every sub-command
 * accept both "--name value" and "--name=value". LoadDocument and SaveDocument wrap the site
 * document's load and save with the "krntools COMMAND: ..." messages the sub-commands print.
 */
#include "app/cli.h"

#include "app/commands.h"

#include "framework/sigtextcodec.h"
#include "site/sitefile.h"

#include <array>
#include <initializer_list>
#include <ostream>

#ifndef KRN_VERSION
// The version --version prints when the build defines none.
#define KRN_VERSION "0.0.0"
#endif

namespace krn::cli {

namespace {

// Sub-commands that need nothing beyond this library. RunCommandLine searches this table first, so
// a name here wins over the same name in the caller's table.
constexpr std::array<TSubCommand, 3> kSubCommands = {{
    {"new", "write a new site document of a loop protocol", RunNew},
    {"check", "open a site document and list the problems met while reading it", RunCheck},
    {"import", "import a configuration file of version 5 or earlier (*.ZYL) into a site document", RunImport},
}};

void WriteCommand(std::ostream& pOut, const TSubCommand& c)
{
    std::string name = c.Name;
    // Pads the name to ten columns so the summaries line up; a longer name is cut to ten
    // characters.
    name.resize(10, ' ');
    pOut << "  " << name << "  " << c.Summary << "\n";
}

void WriteUsage(std::ostream& pOut, std::span<const TSubCommand> pMoreCommands)
{
    pOut << "Usage: krntools [--help] [--version]\n"
            "       krntools <command> [<arguments>]\n"
            "\n"
            "KRN Programming Tools: configures an addressable fire-alarm control panel of the KRN family.\n"
            "Without arguments the desktop tool starts.\n"
            "\n"
            "Commands:\n";
    // The built-in commands come first, then those the program adds, in table order.
    for (const TSubCommand& c : kSubCommands)
        WriteCommand(pOut, c);
    for (const TSubCommand& c : pMoreCommands)
        WriteCommand(pOut, c);
    pOut << "\n"
            "Options:\n"
            "  --help      show this help and exit\n"
            "  --version   show the version and exit\n"
            "\n"
            "'krntools <command> --help' describes a command.\n";
}

} // namespace

bool IsHelpOption(const std::string& pArg)
{
    return pArg == "--help" || pArg == "-h";
}

bool IsOption(const std::string& pArg, const std::string& pName)
{
    // The compared prefix includes the "=", so for pName "--output" the argument "--outputx" does
    // not match, while "--output" and "--output=a.krn" do.
    return pArg == pName || pArg.compare(0, pName.size() + 1, pName + "=") == 0;
}

std::optional<std::string> TakeOptionValue(const std::vector<std::string>& pArgs, std::size_t& i,
                                           const std::string& pName)
{
    const std::string& arg = pArgs[i];
    // "--output=a.krn" gives "a.krn". "--output=" gives an empty string, which the callers treat
    // as missing where it matters.
    if (arg.size() > pName.size() && arg.compare(0, pName.size() + 1, pName + "=") == 0)
        return arg.substr(pName.size() + 1);
    // Otherwise the next argument is the value whatever it looks like, even one starting with "-".
    // Moving i past it makes the caller's loop skip it.
    if (i + 1 >= pArgs.size())
        return std::nullopt;
    return pArgs[++i];
}

bool LoadDocument(TSiteFile& pSite, const std::string& pFile, const std::string& pCommand, std::ostream& pErr)
{
    const bool read = pSite.Load(pFile);
    // Problems are printed even when Load succeeds, each with the command and file, converted from
    // CP1252 to UTF-8.
    for (const std::string& problem : pSite.ErrorList().Assign())
        pErr << "krntools " << pCommand << ": " << pFile << ": " << SigCp1252ToUtf8(problem) << "\n";
    if (!read)
        pErr << "krntools " << pCommand << ": cannot read the site '" << pFile << "'\n";
    return read;
}

bool SaveDocument(TSiteFile& pSite, const std::string& pFile, const std::string& pCommand, std::ostream& pErr)
{
    if (pSite.SaveAs(pFile))
        return true;
    const std::string& reason = pSite.LastSaveError();
    // With no reason from the site, a generic message names the file.
    pErr << "krntools " << pCommand << ": " << (reason.empty() ? "cannot write '" + pFile + "'" : reason) << "\n";
    return false;
}

int RunCommandLine(const std::vector<std::string>& pArgs, std::ostream& pOut, std::ostream& pErr,
                   std::span<const TSubCommand> pMoreCommands)
{
    // kStartDesktop (-1) is not an exit status; the caller starts the desktop tool.
    if (pArgs.empty())
        return kStartDesktop;
    const std::string& first = pArgs.front();
    // --version and --help count only as the first argument; after a command name they go to that
    // command.
    if (first == "--version") {
        pOut << "krntools " << KRN_VERSION << "\n";
        return kExitOK;
    }
    if (IsHelpOption(first)) {
        WriteUsage(pOut, pMoreCommands);
        return kExitOK;
    }
    // The sub-command gets the arguments without its own name.
    for (const std::span<const TSubCommand> table : {std::span<const TSubCommand>(kSubCommands), pMoreCommands})
        for (const TSubCommand& c : table)
            if (first == c.Name)
                return c.Run(std::vector<std::string>(pArgs.begin() + 1, pArgs.end()), pOut, pErr);
    // An unknown first argument, option or command, prints the usage to pErr and ends with exit 2.
    if (!first.empty() && first[0] == '-')
        pErr << "krntools: unknown option '" << first << "'\n\n";
    else
        pErr << "krntools: unknown command '" << first << "'\n\n";
    WriteUsage(pErr, pMoreCommands);
    return kExitUsage;
}

} // namespace krn::cli
