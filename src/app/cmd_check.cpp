/*
 * Implements "krntools check": it takes exactly one file name and loads it as a site document. It
 * prints every reading problem, then every value CheckSiteRules reports, in the reading problems'
 * line form. The two counts decide the exit status: 0 when both are empty, 1 otherwise, and 2 for
 * a wrong command line or a document that cannot be read.
 */
#include "app/cli.h"
#include "app/commands.h"

#include "framework/errorlist.h"
#include "framework/sigtextcodec.h"
#include "site/sitefile.h"
#include "site/siterules.h"

#include <algorithm>
#include <filesystem>
#include <ostream>

namespace krn::cli {

namespace {

const char* const kCheckUsage =
    "Usage: krntools check FILE\n"
    "\n"
    "Opens a site document and prints each problem met while reading it, one per line, then each value\n"
    "beyond what the desktop tool's editors allow (\"Zone 3 name: 120 characters, at most 14\"), with the\n"
    "line of the document it was read from. A save to the panel refuses a document with such a value in\n"
    "the sections it sends. An Access Level 2 code of 6284 stands for the panel's key switch.\n"
    "Exit status: 0 when the document was read without problems and holds no such value, 1 when it was\n"
    "read with problems or holds such values, 2 when it could not be read.\n"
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
        // A lone "-" counts as a file name, not as an option.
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
    // This is only a message; the load still runs, and its failure decides the exit status.
    if (!std::filesystem::is_regular_file(fileName, ec))
        pErr << "krntools check: cannot read '" << fileName << "'\n";

    auto site = NewRoot<TSiteFile>();
    const bool ok = site->Load(fileName);
    for (const std::string& line : site->ErrorList().Assign())
        pOut << SigCp1252ToUtf8(line) << "\n";
    // A document that could not be read is not checked against the rules and ends with 2, the same
    // as a wrong command line.
    if (!ok)
        return kExitUsage;
    // The values beyond the rules, in the form of the reading problems ("Line 12:  ...").
    const TSiteRuleList rules = CheckSiteRules(*site, {});
    tErrorList violations;
    for (const TRuleViolation& v : rules.Items())
        violations.Add(std::max(v.Line(), 0), v.Text);
    for (const std::string& line : violations.Assign())
        pOut << SigCp1252ToUtf8(line) << "\n";
    // A problem in either list gives 1.
    return site->ErrorList().Count() == 0 && violations.Count() == 0 ? kExitOK : kExitFailure;
}

} // namespace krn::cli
