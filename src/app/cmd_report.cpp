/*
 * Writes the configuration report of a site document to a PDF from a command line. ParseOptions
 * fills a TReportCommand; RunReport turns it into TReportOptions, with ParseSections replacing the
 * default sections when --sections is given. It then needs a Qt application that can render: it
 * makes its own, offscreen when there is no display, or uses the existing one only if that is a
 * QGuiApplication. After loading the document and the optional event log, it applies the firmware
 * gates, reports each section they dropped, and exports with the chosen or default paper.
 */
#include "app/platformcommands.h"

#include "comms/eventlogfile.h"
#include "framework/sigerror.h"
#include "framework/sigtextcodec.h"
#include "platform/qstringconv.h"
#include "printer/pagemetrics.h"
#include "reports/reportoptions.h"
#include "reports/reportpdf.h"
#include "site/sitefile.h"

#include <QApplication>
#include <QPageSize>

#include <array>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>

namespace krn::cli {

namespace {

// Usage text: to standard output for --help, to standard error after a command-line error.
const char* const kReportUsage =
    "Usage: krntools report FILE.krn -o OUT.pdf [--sections LIST] [--fitted-only]\n"
    "                       [--order number|type|zone] [--log FILE.log] [--paper a4|letter]\n"
    "\n"
    "Writes the configuration report of a site document to a PDF file, as the desktop tool's print\n"
    "options dialog does with \"Export PDF...\": the report's pages at 600 dpi, then the comments and the\n"
    "event log (when they hold anything) as pages under their titles. No display is needed.\n"
    "\n"
    "Options:\n"
    "  -o, --output FILE  the PDF file to write (an existing file is replaced once the new one is complete)\n"
    "  --sections LIST    the sections, separated by commas: site, loops, zones, groups, sets, ce, network,\n"
    "                     comments, log, or all (default: all but log; log too when --log is given).\n"
    "                     The output sets need firmware 08 00 or later and the network 04 00 or later\n"
    "                     (the document's MainVersion); for older firmware they are left out\n"
    "  --fitted-only      the loop sections leave out the slots without a device\n"
    "  --order ORDER      the order of the loop sections: number (default), type or zone\n"
    "  --log FILE.log     an event log file (one event per line) for the log section\n"
    "  --paper SIZE       the paper: a4 or letter (default: the system's default paper size, A4 when\n"
    "                     it is not known)\n"
    "  --help             show this help and exit\n"
    "\n"
    "Exit status: 0 when the PDF file was written, 1 when the document or the log could not be read or the\n"
    "PDF file could not be written (the message says which), 2 when the command line was wrong.\n";

// Sections is kept as raw text because ParseSections must know whether --log was given, and --log
// may come after --sections on the line.
struct TReportCommand {
    std::string File;
    std::string Output;
    std::optional<std::string> Sections;
    bool FittedOnly = false;
    TLoopOrder Order = TLoopOrder::loByNumber;
    std::optional<std::string> Log;
    std::optional<QPageSize> Paper;
};

// Sets the sections of a --sections list; false (with the message written) for an unknown one.
bool ParseSections(const std::string& pList, bool pHaveLog, TReportOptions& o, std::ostream& pErr)
{
    // Resets to defaults, then clears every section flag so that only the listed sections are
    // printed.
    o = TReportOptions{};
    o.Site = o.Loops = o.Zones = o.Groups = o.Sets = o.CauseEffect = o.Network = o.Comments = o.Log = false;
    // Maps each section name to the flag it sets; the pointers point into o.
    const std::array<std::pair<const char*, bool*>, 9> names = {{{"site", &o.Site},
                                                                 {"loops", &o.Loops},
                                                                 {"zones", &o.Zones},
                                                                 {"groups", &o.Groups},
                                                                 {"sets", &o.Sets},
                                                                 {"ce", &o.CauseEffect},
                                                                 {"network", &o.Network},
                                                                 {"comments", &o.Comments},
                                                                 {"log", &o.Log}}};
    std::istringstream list(pList);
    std::string name;
    bool any = false;
    // Splits at commas; empty items are skipped, so "site,,loops," is read as site and loops.
    while (std::getline(list, name, ',')) {
        if (name.empty())
            continue;
        any = true;
        // "all" sets every flag, with log only when --log was given; "all" without --log is
        // accepted and just leaves log out.
        if (name == "all") {
            for (const auto& [n, flag] : names)
                *flag = std::string(n) != "log" || pHaveLog;
            continue;
        }
        bool known = false;
        // Names add up and repeats do nothing; e.g. "zones,site,zones" prints site and zones.
        for (const auto& [n, flag] : names) {
            if (name == n) {
                *flag = true;
                known = true;
            }
        }
        if (!known) {
            pErr << "krntools report: unknown section '" << name
                 << "' (site, loops, zones, groups, sets, ce, network, comments, log or all)\n";
            return false;
        }
    }
    // Reached for "" or ",": the list held no item.
    if (!any) {
        pErr << "krntools report: --sections needs at least one section\n";
        return false;
    }
    // An explicit "log" (also "all,log") without --log is an error, unlike a bare "all".
    if (o.Log && !pHaveLog) {
        pErr << "krntools report: the log section needs --log FILE.log\n";
        return false;
    }
    return true;
}

// Reads the command line; false (with the message written) when it is wrong.
bool ParseOptions(const std::vector<std::string>& pArgs, TReportCommand& c, bool& pHelp, std::ostream& pErr)
{
    // Returns true with pHelp set on the first help option; any earlier argument has already been
    // checked.
    pHelp = false;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < pArgs.size(); ++i) {
        const std::string& arg = pArgs[i];
        if (IsHelpOption(arg)) {
            pHelp = true;
            return true;
        }
        if (arg == "--fitted-only") {
            c.FittedOnly = true;
            continue;
        }
        const char* name = nullptr;
        for (const char* n : {"-o", "--output", "--sections", "--order", "--log", "--paper"})
            if (IsOption(arg, n))
                name = n;
        if (!name) {
            if (arg.size() > 1 && arg[0] == '-') {
                pErr << "krntools report: unknown option '" << arg << "'\n";
                return false;
            }
            files.push_back(arg);
            continue;
        }
        const std::optional<std::string> value = TakeOptionValue(pArgs, i, name);
        // Unlike the events command, an empty value is rejected here too, e.g. "--log=" if
        // IsOption accepts that form.
        if (!value || value->empty()) {
            pErr << "krntools report: " << name << " needs a value\n";
            return false;
        }
        const std::string option = name;
        if (option == "-o" || option == "--output") {
            c.Output = *value;
        } else if (option == "--sections") {
            c.Sections = *value;
        } else if (option == "--log") {
            c.Log = *value;
        } else if (option == "--paper") {
            // Only the lowercase names are accepted; "A4" fails.
            if (*value != "a4" && *value != "letter") {
                pErr << "krntools report: --paper is a4 or letter\n";
                return false;
            }
            c.Paper = PaperSizeNamed(QString::fromStdString(*value));
        } else if (*value == "number") {
            c.Order = TLoopOrder::loByNumber;
        } else if (*value == "type") {
            c.Order = TLoopOrder::loByType;
        } else if (*value == "zone") {
            c.Order = TLoopOrder::loByZone;
        } else {
            pErr << "krntools report: --order is number, type or zone\n";
            return false;
        }
    }
    // Exactly one document file; zero and two or more get different messages.
    if (files.size() != 1) {
        pErr << "krntools report: " << (files.empty() ? "a FILE.krn is required" : "only one FILE.krn may be given")
             << "\n";
        return false;
    }
    c.File = files.front();
    // -o is checked after the file, so with both missing only the file is reported.
    if (c.Output.empty()) {
        pErr << "krntools report: -o OUT.pdf is required\n";
        return false;
    }
    return true;
}

// Whether a window system is there to connect to.
bool HasDisplay()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // On Unix other than macOS, either display variable being non-empty counts as a display; other
    // systems are assumed to have one.
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

// The report needs fonts and a printer, so a graphical application: its own one (on the offscreen
// platform when there is no display and nobody chose a platform), or the one that exists.
std::unique_ptr<QApplication> NewGraphicalApplicationIfNone(bool& pUsable)
{
    // With an existing instance nothing is created (nullptr returned); it is usable only if it is
    // a QGuiApplication, not a bare QCoreApplication.
    pUsable = true;
    if (QCoreApplication::instance()) {
        pUsable = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
        return nullptr;
    }
    // The offscreen platform is chosen only when neither a platform was set nor a display is
    // found.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !HasDisplay())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application keeps a reference to its argument count and list: they outlive it.
    static int argc = 1;
    // The argument storage is static, so it outlives the returned application.
    static char arg0[] = "krntools";
    static char* argv[] = {arg0, nullptr};
    return std::make_unique<QApplication>(argc, argv);
}

} // namespace

// Parses, builds the report options, ensures a usable graphical application, loads the document
// and log, applies firmware gates, then exports; it returns the usage, failure or success exit
// code.
int RunReport(const std::vector<std::string>& pArgs, std::ostream& pOut, std::ostream& pErr)
{
    TReportCommand c;
    bool help = false;
    if (!ParseOptions(pArgs, c, help, pErr)) {
        pErr << "\n" << kReportUsage;
        return kExitUsage;
    }
    if (help) {
        pOut << kReportUsage;
        return kExitOK;
    }
    TReportOptions options;
    // Without --sections the defaults stand, with the log section on exactly when --log was given.
    options.Log = c.Log.has_value();
    // ParseSections rewrites the whole options object, so OnlyFitted and Order are set after it.
    if (c.Sections && !ParseSections(*c.Sections, c.Log.has_value(), options, pErr)) {
        pErr << "\n" << kReportUsage;
        return kExitUsage;
    }
    options.OnlyFitted = c.FittedOnly;
    options.Order = c.Order;

    bool usable = true;
    const std::unique_ptr<QApplication> ownApp = NewGraphicalApplicationIfNone(usable);
    if (!usable) {
        pErr << "krntools report: needs a graphical application, not a console one\n";
        return kExitFailure;
    }

    auto site = NewRoot<TSiteFile>();
    if (!LoadDocument(*site, c.File, "report", pErr))
        return kExitFailure;
    // Stays empty without --log, which the export receives as an empty log.
    QStringList logLines;
    if (c.Log) {
        TSigLines lines;
        std::string error;
        if (!LoadEventLog(*c.Log, lines, error)) {
            pErr << "krntools report: cannot read the event log '" << *c.Log << "'"
                 << (error.empty() ? std::string() : ": " + SigCp1252ToUtf8(error)) << "\n";
            return kExitFailure;
        }
        for (const std::string& line : lines)
            logLines << ToQString(line);
    }

    // A copy from before the gates, so each section the firmware removed can be reported by
    // comparing the two.
    const TReportOptions chosen = options;
    ApplyFirmwareGates(options, *site);
    if (chosen.Sets && !options.Sets)
        pErr << "krntools report: the output sets are left out: the panel's firmware " << site->MainVersion()
             << " is older than 08 00\n";
    if (chosen.Network && !options.Network)
        pErr << "krntools report: the network is left out: the panel's firmware " << site->MainVersion()
             << " is older than 04 00\n";

    try {
        // The system default paper is used only when --paper was not given.
        const QPageSize paper = c.Paper.value_or(DefaultPaperSize());
        ExportReportPdf(*site, options, logLines, QStringFromPath(c.Output), &paper);
    } catch (const ESigError&) {
        pErr << "krntools report: cannot write '" << c.Output << "'\n";
        return kExitFailure;
    }
    return kExitOK;
}

} // namespace krn::cli
