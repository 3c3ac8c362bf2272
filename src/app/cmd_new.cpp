/*
 * Implements "krntools new": it reads --protocol and -o/--output, each as "--name value" or
 * "--name=value". It maps the protocol name through LoopProtocolByName and writes a new site
 * document of that system type. Any other argument, a missing value, a missing option or an
 * unknown protocol ends with exit 2; a failed write ends with 1.
 */
#include "app/cli.h"
#include "app/commands.h"

#include "site/sitefile.h"

#include <optional>
#include <ostream>

namespace krn::cli {

namespace {

const char* const kNewUsage = "Usage: krntools new --protocol apollo|hochiki|syssensor|nittan|vant -o FILE\n"
                              "\n"
                              "Writes a new site document for panels of the given loop protocol, as the desktop\n"
                              "tool writes it after New and a change of protocol. An existing FILE is replaced.\n"
                              "\n"
                              "Options:\n"
                              "  --protocol NAME     the loop protocol: apollo, hochiki, syssensor, nittan or vant\n"
                              "  -o, --output FILE   the document to write\n"
                              "  --help              show this help and exit\n";

} // namespace

int RunNew(const std::vector<std::string>& pArgs, std::ostream& pOut, std::ostream& pErr)
{
    std::optional<std::string> protocolName;
    std::optional<std::string> fileName;
    for (std::size_t i = 0; i < pArgs.size(); ++i) {
        const std::string& arg = pArgs[i];
        if (IsHelpOption(arg)) {
            pOut << kNewUsage;
            return kExitOK;
        }
        // Every argument must be one of the options; a lone file name is "unexpected". "-o=x" is
        // not matched here, though "--output=x" is.
        const std::string name = IsOption(arg, "--protocol") ? "--protocol"
                                 : arg == "-o"               ? "-o"
                                 : IsOption(arg, "--output") ? "--output"
                                                             : "";
        if (name.empty()) {
            pErr << "krntools new: unexpected argument '" << arg << "'\n\n" << kNewUsage;
            return kExitUsage;
        }
        // A value taken from the next argument moves i past it.
        std::optional<std::string> value = TakeOptionValue(pArgs, i, name);
        if (!value) {
            pErr << "krntools new: " << name << " needs a value\n\n" << kNewUsage;
            return kExitUsage;
        }
        (name == "--protocol" ? protocolName : fileName) = std::move(value);
    }
    // An empty file name ("--output=") counts as missing. When both options are missing, only
    // --protocol is named.
    if (!protocolName || !fileName || fileName->empty()) {
        pErr << "krntools new: " << (!protocolName ? "--protocol" : "-o FILE") << " is required\n\n" << kNewUsage;
        return kExitUsage;
    }
    const auto protocol = LoopProtocolByName(*protocolName);
    if (!protocol) {
        pErr << "krntools new: unknown protocol '" << *protocolName
             << "' (apollo, hochiki, syssensor, nittan or vant)\n";
        return kExitUsage;
    }

    // As the desktop tool switches protocol: a new document, then the protocol written.
    auto site = NewRoot<TSiteFile>();
    site->New();
    site->SetSystemType(*protocol);
    // A write that fails has already been reported by SaveDocument and gives 1.
    return SaveDocument(*site, *fileName, "new", pErr) ? kExitOK : kExitFailure;
}

} // namespace krn::cli
