/*
 * Gathers the desktop and platform sub-commands into one table and lets RunCommandLine handle the
 * arguments. Only when it answers kStartDesktop does the desktop tool start, with no arguments.
 */
#include "app/cli.h"
#include "app/desktop.h"
#include "app/platformcommands.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char* argv[])
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::vector<krn::cli::TSubCommand> commands;
    for (const krn::cli::TSubCommand& c : krn::cli::DesktopSubCommands())
        commands.push_back(c);
    for (const krn::cli::TSubCommand& c : krn::cli::PlatformSubCommands())
        commands.push_back(c);
    const int code = krn::cli::RunCommandLine(args, std::cout, std::cerr, commands);
    if (code != krn::cli::kStartDesktop)
        return code;
    return krn::cli::RunDesktop({}, std::cout, std::cerr);
}
