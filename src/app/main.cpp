#include <cstring>
#include <iostream>

namespace {

const char* const kUsage =
    "Usage: krntools [--help] [--version]\n"
    "\n"
    "KRN Programming Tools: configures an addressable fire-alarm control panel of the KRN family.\n"
    "\n"
    "Options:\n"
    "  --help      show this help and exit\n"
    "  --version   show the version and exit\n";

} // namespace

int main(int argc, char* argv[])
{
    if (argc >= 2 && std::strcmp(argv[1], "--version") == 0) {
        std::cout << "krntools " << KRN_VERSION << "\n";
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "--help") == 0) {
        std::cout << kUsage;
        return 0;
    }
    if (argc >= 2) {
        std::cerr << "krntools: unknown option '" << argv[1] << "'\n\n" << kUsage;
        return 2;
    }
    std::cerr << "krntools: the desktop tool is not available in this build yet\n\n" << kUsage;
    return 2;
}
