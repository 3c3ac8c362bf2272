// krntools panel events: the panel's event history into an event log file.
#include "app/consolehost.h"
#include "app/paneltransferrun.h"
#include "app/platformcommands.h"

#include "comms/eventlogfile.h"
#include "comms/krnpanelcomms.h"
#include "comms/transfercontrol.h"
#include "framework/sigstrings.h"
#include "framework/sigtextcodec.h"
#include "framework/sigtextfile.h"
#include "site/sitefile.h"

#include <QCoreApplication>

#include <optional>
#include <ostream>

namespace krn::cli {

namespace {

// Usage text: written to standard output for --help and to standard error after a command-line
// error message.
const char* const kEventsUsage =
    "Usage: krntools panel events PORT -o FILE.log [--clear] [--panel N]\n"
    "\n"
    "Reads the event history of a KRN panel over a serial port into an event log file, as the desktop\n"
    "tool's \"Load Event History From Panel\" and \"Save Log to Disk\" do: one event a line, oldest first.\n"
    "\n"
    "PORT is a serial port by its name (ttyUSB0, COM3) or path (/dev/ttyUSB0, /dev/pts/3), or \"sim\" or\n"
    "\"sim:FILE.krn\" for a virtual panel inside this program (which holds no events).\n"
    "\n"
    "Options:\n"
    "  -o, --output FILE  the event log to write (replaced when it exists)\n"
    "  --clear            clear the events in the panel as they are read (the answer Yes to \"Do you want to\n"
    "                     clear the events as we go?\"); without it the panel keeps them\n"
    "  --panel N          the panel to address, 1 to 8 (default 1)\n"
    "  --help             show this help and exit\n"
    "\n"
    "The status texts and every message of the transfer go to standard error.\n"
    "\n"
    "Exit status: 0 when the history was read and written, 1 when the transfer or the file failed (the\n"
    "message says why), 2 when the command line was wrong.\n";

// Filled by ParseOptions; Panel keeps 1 and Clear keeps false unless the command line sets them.
struct TEventsOptions {
    std::string Port;
    std::string File;
    int Panel = 1;
    bool Clear = false;
};

// Fills o from the arguments and returns false after writing a message when they are wrong. A help
// option returns true at once with pHelp set, and no later argument is looked at. Earlier
// arguments are still checked, so "--bogus --help" fails on --bogus.
bool ParseOptions(const std::vector<std::string>& pArgs, TEventsOptions& o, bool& pHelp, std::ostream& pErr)
{
    pHelp = false;
    std::vector<std::string> positional;
    std::optional<std::string> output;
    for (std::size_t i = 0; i < pArgs.size(); ++i) {
        const std::string& arg = pArgs[i];
        if (IsHelpOption(arg)) {
            pHelp = true;
            return true;
        }
        // --clear takes no value and may be repeated.
        if (arg == "--clear") {
            o.Clear = true;
            continue;
        }
        const char* name = nullptr;
        // The loop does not stop at a match, so the last matching name in the list is the one
        // used.
        for (const char* n : {"-o", "--output", "--panel"})
            if (IsOption(arg, n))
                name = n;
        if (!name) {
            // A lone "-" is not an option (size check), so it is taken as a positional argument
            // like a port name.
            if (arg.size() > 1 && arg[0] == '-') {
                pErr << "krntools panel events: unknown option '" << arg << "'\n";
                return false;
            }
            positional.push_back(arg);
            continue;
        }
        const std::optional<std::string> value = TakeOptionValue(pArgs, i, name);
        if (!value) {
            pErr << "krntools panel events: " << name << " needs a value\n";
            return false;
        }
        // Only 1 to 8 is accepted: "--panel 0", "--panel 9" and "--panel x" all fail here.
        if (std::string(name) == "--panel") {
            const std::optional<int> panel = TryStrToInt(*value);
            if (!panel || *panel < 1 || *panel > 8) {
                pErr << "krntools panel events: --panel is a number from 1 to 8\n";
                return false;
            }
            o.Panel = *panel;
        } else {
            // -o and --output both end here; when given twice, the last value is kept.
            output = *value;
        }
    }
    // Exactly one positional (the port) and a non-empty output are required; e.g. "ttyUSB0" alone,
    // or "ttyUSB0 COM3 -o a.log", fails.
    if (positional.size() != 1 || !output || output->empty() || positional[0].empty()) {
        pErr << "krntools panel events: events takes PORT and -o FILE.log\n";
        return false;
    }
    o.Port = positional[0];
    o.File = *output;
    return true;
}

// The events host: the console's, collecting the events as the event log page shows them; --clear
// answers the question whether to clear them.
class TEventsHost final : public TConsoleHost {
public:
    TEventsHost(TSiteFile& Site, std::ostream& Err, bool Clear) : TConsoleHost(Site, Err, false, Clear, "--clear") {}

    int Events() const { return fEvents; }
    const TSigLines& Lines() const { return fLines; }

    // Counts one event per call, but appends however many lines EventLogLinesOf yields, so
    // Events() and Lines().size() can differ.
    void AppendEventLogLine(const std::string& Line) override
    {
        ++fEvents;
        for (const std::string& line : EventLogLinesOf(Line))
            fLines.push_back(line);
    }

private:
    int fEvents = 0;
    TSigLines fLines;
};

} // namespace

// Parses the command line, checks the log file is writable, runs the load-event-history transfer
// against the port through a TTransferControl, and writes the collected lines only when the
// transfer completed without an error shown.
int RunPanelEvents(const std::vector<std::string>& pArgs, std::ostream& pOut, std::ostream& pErr)
{
    TEventsOptions o;
    bool help = false;
    if (!ParseOptions(pArgs, o, help, pErr)) {
        pErr << "\n" << kEventsUsage;
        return kExitUsage;
    }
    if (help) {
        pOut << kEventsUsage;
        return kExitOK;
    }

    // The event log must be writable before the history is read (and, with --clear, cleared in the panel).
    if (const std::string reason = SigCheckWritable(o.File); !reason.empty()) {
        pErr << "krntools panel events: " << reason << "; nothing was read from the panel\n";
        return kExitFailure;
    }

    // Holds an application only when none existed; it is destroyed when this function returns.
    const std::unique_ptr<QCoreApplication> ownApp = NewApplicationIfNone();
    auto site = NewRoot<TSiteFile>();
    // A new, empty site document; its SystemType() is what the transfer is given.
    site->New();
    TEventsHost host(*site, pErr, o.Clear);
    host.SetPanelNumber(o.Panel);
    // The event log page leaves the link to the engineer watching it (no tick there reports a connection
    // that failed); the command line has it reported and ends.
    host.SetActivePageIndex(kPageSiteConfig);

    TKRNPanelComms link;
    ConfigureKRNPanelLink(link);
    // Stays empty if the end-of-transfer callback never runs, which the check below treats as a
    // failure.
    std::optional<TTransferOutcome> outcome;
    {
        // The control lives only for the transfer; the callback writes into outcome, which
        // outlives it.
        TTransferControl control(link, host);
        control.SetOnTransferEnd([&](TTransferOutcome Outcome) { outcome = Outcome; });
        // A false return ends with failure straight away, without the "not read" message below.
        if (!RunTransferOnPort(
                control, link, o.Port, o.Panel, site->SystemType(), [&] { control.btnLoadEventHistoryClick(); }, pErr))
            return kExitFailure;
    }
    // All three must hold: the callback ran, it reported completion, and the host showed no error.
    if (!outcome || *outcome != TTransferOutcome::toCompleted || host.ErrorShown()) {
        pErr << "krntools panel events: the event history was not read\n";
        return kExitFailure;
    }
    const std::string error = SaveEventLog(o.File, host.Lines());
    if (!error.empty()) {
        pErr << "krntools panel events: cannot write '" << o.File << "': " << error << "\n";
        return kExitFailure;
    }
    // E.g. with two events, --panel 3 and --clear: "2 events read from panel 3 and cleared there".
    pErr << "krntools panel events: " << host.Events() << (host.Events() == 1 ? " event" : " events")
         << " read from panel " << o.Panel << (o.Clear ? " and cleared there" : "") << std::endl;
    return kExitOK;
}

} // namespace krn::cli
