#include "app/cli.h"
#include "app/platformcommands.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char* argv[])
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    const int code = krn::cli::RunCommandLine(args, std::cout, std::cerr, krn::cli::PlatformSubCommands());
    if (code != krn::cli::kStartDesktop)
        return code;
    std::cerr << "krntools: the desktop tool is not available in this build yet\n"
                 "'krntools --help' lists the commands.\n";
    return krn::cli::kExitUsage;
}
