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

// The value of an option given as "--name value" or "--name=value"; advances i past it.
bool TakeOptionValue(const std::vector<std::string>& pArgs, std::size_t& i, const std::string& pName,
                     std::optional<std::string>& pValue, std::ostream& pErr)
{
    const std::string& arg = pArgs[i];
    if (arg.size() > pName.size() && arg.compare(0, pName.size() + 1, pName + "=") == 0) {
        pValue = arg.substr(pName.size() + 1);
        return true;
    }
    if (i + 1 >= pArgs.size()) {
        pErr << "krntools new: " << pName << " needs a value\n";
        return false;
    }
    pValue = pArgs[++i];
    return true;
}

bool IsOption(const std::string& pArg, const std::string& pName)
{
    return pArg == pName || pArg.compare(0, pName.size() + 1, pName + "=") == 0;
}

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
        bool ok = true;
        if (IsOption(arg, "--protocol"))
            ok = TakeOptionValue(pArgs, i, "--protocol", protocolName, pErr);
        else if (arg == "-o" || IsOption(arg, "--output"))
            ok = TakeOptionValue(pArgs, i, arg == "-o" ? "-o" : "--output", fileName, pErr);
        else {
            pErr << "krntools new: unexpected argument '" << arg << "'\n";
            ok = false;
        }
        if (!ok) {
            pErr << "\n" << kNewUsage;
            return kExitUsage;
        }
    }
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
    if (!site->SaveAs(*fileName)) {
        const std::string& reason = site->LastSaveError();
        pErr << "krntools new: " << (reason.empty() ? "cannot write '" + *fileName + "'" : reason) << "\n";
        return kExitFailure;
    }
    return kExitOK;
}

} // namespace krn::cli
