/*
 * Implements "krntools import": it needs one .ZYL file name and -o, and takes an optional
 * conversion answer. It runs the ZYL import into a fresh site document through a host that answers
 * the import's questions from those options, without asking anyone. For every outcome except a
 * file that is not an import file, the document is written with whatever was read. Errors and
 * problems from the result go to pErr. The exit status separates a complete import (0), a partial
 * import or failed write (1), and a wrong command line or non-import file (2).
 */
#include "app/cli.h"
#include "app/commands.h"

#include "framework/sigtextcodec.h"
#include "site/sitefile.h"
#include "site/zylimport.h"

#include <filesystem>
#include <optional>
#include <ostream>

namespace krn::cli {

namespace {

const char* const kImportUsage =
    "Usage: krntools import FILE.ZYL -o FILE.krn [--convert | --no-convert]\n"
    "\n"
    "Imports a configuration file of the tool's version 5 or earlier, or of the older ZYL panel family,\n"
    "into a new site document, as the desktop tool's \"Version 5 or earlier File...\" does, and writes\n"
    "the document. The comments file of the same name with the extension RTF is imported with it when\n"
    "there is one. An existing FILE.krn is replaced.\n"
    "\n"
    "A file of the ZYL panel family comes with the question whether its device types, zones and loop\n"
    "protocol are converted: --convert answers Yes, --no-convert No. Without either the answer is No,\n"
    "and a line says so.\n"
    "\n"
    "Options:\n"
    "  -o, --output FILE   the document to write\n"
    "  --convert           convert a ZYL-family file\n"
    "  --no-convert        import a ZYL-family file without conversion\n"
    "  --help              show this help and exit\n"
    "\n"
    "Exit status: 0 when the file was imported and the document written; 1 when the import met an\n"
    "error part of the way (the document is written with what was read) or the document could not be\n"
    "written; 2 for a wrong command line or a file that is not an import file (nothing is written).\n";

// The import's window on the command line: the file and the conversion answer are given in advance;
// the errors are reported from the result.
class TCommandLineImportHost : public IZYLImportHost {
public:
    // pConvert is nullopt when neither --convert nor --no-convert was given.
    TCommandLineImportHost(std::string pFileName, std::optional<bool> pConvert)
        : fFileName(std::move(pFileName)), fConvert(pConvert)
    {
    }

    bool ChooseImportFile(TSigFileChoice& pChoice) override
    {
        // Gives the import the file from the command line and answers that a file was chosen.
        pChoice.FileName = fFileName;
        return true;
    }
    // Nothing is shown while importing; RunImport reports the errors from the result.
    void ShowStatus(const std::string&) override {}
    void CloseStatus() override {}
    // The conversion question gets the option's answer, or No when there was none; RunImport then
    // prints a line saying so.
    bool Confirm(const std::string&) override { return fConvert.value_or(false); }
    void ShowError(const std::string&) override {}

private:
    std::string fFileName;
    std::optional<bool> fConvert;
};

} // namespace

int RunImport(const std::vector<std::string>& pArgs, std::ostream& pOut, std::ostream& pErr)
{
    std::vector<std::string> files;
    std::optional<std::string> output;
    std::optional<bool> convert;
    for (std::size_t i = 0; i < pArgs.size(); ++i) {
        const std::string& arg = pArgs[i];
        if (IsHelpOption(arg)) {
            pOut << kImportUsage;
            return kExitOK;
        }
        std::string error;
        if (arg == "--convert" || arg == "--no-convert") {
            // A second conversion option is refused, even a repeat of the same one.
            if (convert)
                error = "give only one of --convert and --no-convert";
            convert = arg == "--convert";
        } else if (arg == "-o" || IsOption(arg, "--output")) {
            // "-o" takes its value only from the next argument ("-o=x" falls through to unknown
            // option); "--output" also accepts "--output=x".
            const std::string name = arg == "-o" ? "-o" : "--output";
            if (std::optional<std::string> value = TakeOptionValue(pArgs, i, name))
                output = std::move(value);
            else
                error = name + " needs a value";
        } else if (arg.size() > 1 && arg[0] == '-') {
            error = "unknown option '" + arg + "'";
        } else {
            files.push_back(arg);
        }
        if (!error.empty()) {
            pErr << "krntools import: " << error << "\n\n" << kImportUsage;
            return kExitUsage;
        }
    }
    // An empty value such as "--output=" counts as no output.
    if (files.size() != 1 || !output || output->empty()) {
        // The messages are checked in this order: missing file, then too many files, then missing
        // output.
        const char* missing = files.empty()      ? "a FILE.ZYL is required"
                              : files.size() > 1 ? "only one FILE.ZYL may be given"
                                                 : "-o FILE.krn is required";
        pErr << "krntools import: " << missing << "\n\n" << kImportUsage;
        return kExitUsage;
    }
    const std::string& fileName = files.front();
    std::error_code ec;
    // Only a message; the import's own result decides what happens.
    if (!std::filesystem::is_regular_file(fileName, ec))
        pErr << "krntools import: cannot read '" << fileName << "'\n";

    auto site = NewRoot<TSiteFile>();
    // The host carries the file name and the conversion answer into the import.
    TCommandLineImportHost host(fileName, convert);
    TZYLImport import(*site, host);
    const TZYLImportResult result = import.Execute();
    // Nothing is written for a file that is not an import file.
    if (result.Outcome == TZYLImportOutcome::ioNotImportFile) {
        pErr << "krntools import: " << SigCp1252ToUtf8(result.Error) << "\n";
        return kExitUsage;
    }
    // Printed only when the import asked the question and no option answered it.
    if (result.ConversionAsked && !convert)
        pOut << "krntools import: a ZYL-family file, imported without conversion (--convert converts it)\n";

    // Complete only for ioImported with no problems. An error or a problem gives exit 1, yet the
    // partial document is still saved below.
    bool complete = result.Outcome == TZYLImportOutcome::ioImported && result.Problems.empty();
    if (!result.Error.empty())
        pErr << "krntools import: " << SigCp1252ToUtf8(result.Error)
             << " (the import ended there; the document holds what was read before)\n";
    for (const std::string& problem : result.Problems)
        pErr << "krntools import: " << SigCp1252ToUtf8(problem) << "\n";
    // A failed write also gives 1, even after a complete import.
    if (!SaveDocument(*site, *output, "import", pErr))
        complete = false;
    return complete ? kExitOK : kExitFailure;
}

} // namespace krn::cli
