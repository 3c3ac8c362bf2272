#include "app/cli.h"
#include "app/commands.h"

#include "framework/sigtextcodec.h"
#include "site/sitefile.h"

#include <filesystem>
#include <ostream>

namespace krn::cli {

namespace {

const char* const kCheckUsage = "Usage: krntools check FILE\n"
                                "\n"
                                "Opens a site document and prints each problem met while reading it, one per line.\n"
                                "Exit status: 0 when the document was read without problems, 1 when it was read\n"
                                "with problems, 2 when it could not be read.\n"
                                "\n"
                                "Options:\n"
                                "  --help  show this help and exit\n";

} // namespace

int RunCheck(const std::vector<std::string>& pArgs, std::ostream& pOut, std::ostream& pErr)
{
    std::vector<std::string> files;
    for (const std::string& arg : pArgs) {
        if (IsHelpOption(arg)) {
            pOut << kCheckUsage;
            return kExitOK;
        }
        if (arg.size() > 1 && arg[0] == '-') {
            pErr << "krntools check: unknown option '" << arg << "'\n\n" << kCheckUsage;
            return kExitUsage;
        }
        files.push_back(arg);
    }
    if (files.size() != 1) {
        pErr << "krntools check: " << (files.empty() ? "a FILE is required" : "only one FILE may be given") << "\n\n"
             << kCheckUsage;
        return kExitUsage;
    }
    const std::string& fileName = files.front();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fileName, ec))
        pErr << "krntools check: cannot read '" << fileName << "'\n";

    auto site = NewRoot<TSiteFile>();
    const bool ok = site->Load(fileName);
    for (const std::string& line : site->ErrorList().Assign())
        pOut << SigCp1252ToUtf8(line) << "\n";
    if (!ok)
        return kExitUsage;
    return site->ErrorList().Count() == 0 ? kExitOK : kExitFailure;
}

} // namespace krn::cli
