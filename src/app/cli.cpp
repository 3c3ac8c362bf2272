#include "app/cli.h"

#include "app/commands.h"

#include <array>
#include <initializer_list>
#include <ostream>

#ifndef KRN_VERSION
#define KRN_VERSION "0.0.0"
#endif

namespace krn::cli {

namespace {

constexpr std::array<TSubCommand, 2> kSubCommands = {{
    {"new", "write a new site document of a loop protocol", RunNew},
    {"check", "open a site document and list the problems met while reading it", RunCheck},
}};

void WriteCommand(std::ostream& pOut, const TSubCommand& c)
{
    std::string name = c.Name;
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

int RunCommandLine(const std::vector<std::string>& pArgs, std::ostream& pOut, std::ostream& pErr,
                   std::span<const TSubCommand> pMoreCommands)
{
    if (pArgs.empty())
        return kStartDesktop;
    const std::string& first = pArgs.front();
    if (first == "--version") {
        pOut << "krntools " << KRN_VERSION << "\n";
        return kExitOK;
    }
    if (IsHelpOption(first)) {
        WriteUsage(pOut, pMoreCommands);
        return kExitOK;
    }
    for (const std::span<const TSubCommand> table : {std::span<const TSubCommand>(kSubCommands), pMoreCommands})
        for (const TSubCommand& c : table)
            if (first == c.Name)
                return c.Run(std::vector<std::string>(pArgs.begin() + 1, pArgs.end()), pOut, pErr);
    if (!first.empty() && first[0] == '-')
        pErr << "krntools: unknown option '" << first << "'\n\n";
    else
        pErr << "krntools: unknown command '" << first << "'\n\n";
    WriteUsage(pErr, pMoreCommands);
    return kExitUsage;
}

} // namespace krn::cli
