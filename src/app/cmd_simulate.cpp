/*
 * Runs a virtual panel that answers the panel protocol on a new pseudo-terminal or on a named
 * serial port until a signal arrives or the port is lost. ParseOptions fills TSimulateOptions,
 * MakePanel builds the TVirtualPanel from them, and RunSimulate opens exactly one device, attaches
 * the panel, and runs the Qt event loop. The SIGINT/SIGTERM handler only sets gStopRequested; a 50
 * ms Qt timer reads that flag and the device's line-lost state and quits the loop. Afterwards the
 * panel is detached, the device closed, and the configuration optionally saved.
 */
#include "app/platformcommands.h"

#include "framework/sigerror.h"
#include "framework/sigstrings.h"
#include "framework/sigtextcodec.h"
#include "platform/qtpolltimer.h"
#include "platform/qtserialdevice.h"
#include "sim/virtualpanel.h"
#ifndef Q_OS_WIN
#include "platform/pseudoterminal.h"
#endif

#include <QCoreApplication>
#include <QTimer>

#include <csignal>
#include <memory>
#include <optional>
#include <ostream>

namespace krn::cli {

namespace {

// Usage text: to standard output for --help, to standard error after a command-line error.
const char* const kSimulateUsage =
    "Usage: krntools simulate (--pty | --port NAME) [options]\n"
    "\n"
    "Runs a virtual KRN panel: it answers the panel protocol on a serial line from its own memory, so that\n"
    "the tool (or anything else that speaks the protocol) can load from it and save to it without a panel.\n"
    "With --pty it creates a pseudo-terminal and prints its device path (e.g. /dev/pts/3) as the first line\n"
    "of standard output; open that path as the serial port. It serves until it is interrupted (SIGINT or\n"
    "SIGTERM, e.g. Ctrl+C) and then ends cleanly, writing its configuration when --save-on-exit is given.\n"
    "A serial port given with --port that is lost while it serves (its adapter unplugged) ends it too.\n"
    "\n"
    "Options:\n"
    "  --pty                 serve on a new pseudo-terminal (not on Windows)\n"
    "  --port NAME           serve on the serial port NAME (ttyUSB0, /dev/ttyS1, COM3)\n"
    "  --site FILE.krn       the panel's configuration (default: a new site of the protocol)\n"
    "  --protocol P          the panel's loop protocol: apollo, hochiki, syssensor, nittan or vant\n"
    "                        (default: that of the site, apollo for a new one)\n"
    "  --loops 1|2           the number of loops the panel has (default: that of the site, 2 for a new one)\n"
    "  --panel N             the panel number it answers to, 0 to 255 (default 1)\n"
    "  --faults LIST         faults to inject and situations to play, see below\n"
    "  --pace                deliver each reply no earlier than a 9600 bit/s line would (plus 5 ms)\n"
    "  --log                 print every frame received and every reply sent on standard error\n"
    "  --save-on-exit FILE   write the panel's configuration to FILE.krn when it ends\n"
    "  --help                show this help and exit\n"
    "\n"
    "Fault list: items separated by commas, for example\n"
    "    --faults seed=7,nak=5,noreply=2,at=I:3:truncate,handshake=11\n"
    "  seed=N              seed of the drawn faults (default 0): the same seed gives the same faults\n"
    "  noreply=P           P percent of the requests go unheard: nothing is stored, nothing is sent\n"
    "  nak=P               P percent are refused with NAK: nothing is stored\n"
    "  checksum=P          P percent are answered with a wrong checksum\n"
    "  garbage=P           P percent are answered with 1 to 8 stray bytes before the reply\n"
    "  truncate=P          P percent are answered with a reply cut short\n"
    "                      (P from 0 to 100, decimals allowed; the percentages add up to 100 at most)\n"
    "  commands=CHARS      the drawn faults hit only requests with these command characters (e.g. IJC)\n"
    "  at=C:K:FAULT        the K-th request with command character C (* for any command) gets FAULT:\n"
    "                      none, noreply, nak, checksum, garbage or truncate\n"
    "  nolink              the programming link is not fitted\n"
    "  looptype=N          the loop type request \"V\" answers loop type N (0 to 255; 5 is invalid)\n"
    "  handshake=N         the first N handshake requests go unanswered (11 moves the tool on to the\n"
    "                      old line variant)\n"
    "  loops=N             the panel has N loops (1 or 2)\n"
    "  protocol=NAME       the panel's loop protocol (as --protocol)\n"
    "\n"
    "Only the configuration is written by --save-on-exit; the device-name list, the event history and the\n"
    "display texts live in the panel's memory for the run. At the start the device-name list is built from\n"
    "the names of the site's devices.\n"
    "\n"
    "Exit status: 0 after an interruption, 1 when the line or a file could not be used, 2 when the command\n"
    "line was wrong.\n";

// The optional fields tell "not given" apart from a value, so a loaded site keeps its own protocol
// and loop count unless they are given.
struct TSimulateOptions {
    bool Pty = false;
    std::optional<std::string> Port;
    std::optional<std::string> Site;
    std::optional<TSystemType> Protocol;
    std::optional<int> Loops;
    int Panel = 1;
    TPanelFaultList Faults;
    bool Pace = false;
    bool Log = false;
    std::optional<std::string> SaveOnExit;
};

// Written by the signal handler and read by the stop-check timer; a volatile sig_atomic_t is the
// type a handler may write.
volatile std::sig_atomic_t gStopRequested = 0;

// C linkage, as std::signal expects a C handler; it does nothing but set the flag.
extern "C" void RequestStop(int)
{
    gStopRequested = 1;
}

// Installs the SIGINT and SIGTERM handlers for the life of the object.
class TStopSignals {
public:
    TStopSignals()
    {
        // Cleared so that a request left from an earlier use does not end this run at once.
        gStopRequested = 0;
        // The previous handlers are kept so the destructor can put them back.
        fOldInt = std::signal(SIGINT, RequestStop);
        fOldTerm = std::signal(SIGTERM, RequestStop);
    }
    ~TStopSignals()
    {
        // SIG_ERR means the install failed and nothing useful was saved, so the default handler is
        // restored instead.
        std::signal(SIGINT, fOldInt == SIG_ERR ? SIG_DFL : fOldInt);
        std::signal(SIGTERM, fOldTerm == SIG_ERR ? SIG_DFL : fOldTerm);
    }
    TStopSignals(const TStopSignals&) = delete;
    TStopSignals& operator=(const TStopSignals&) = delete;

private:
    void (*fOldInt)(int);
    void (*fOldTerm)(int);
};

// Reads the command line; false (with the message written) when it is wrong. pHelp is set for --help.
bool ParseOptions(const std::vector<std::string>& pArgs, TSimulateOptions& o, bool& pHelp, std::ostream& pErr)
{
    // This command takes no positional arguments: anything that is not a known option fails as
    // unexpected.
    pHelp = false;
    for (std::size_t i = 0; i < pArgs.size(); ++i) {
        const std::string& arg = pArgs[i];
        if (IsHelpOption(arg)) {
            pHelp = true;
            return true;
        }
        if (arg == "--pty") {
            o.Pty = true;
            continue;
        }
        if (arg == "--pace") {
            o.Pace = true;
            continue;
        }
        if (arg == "--log") {
            o.Log = true;
            continue;
        }
        static const char* const kValued[] = {"--port",  "--site",   "--protocol",    "--loops",
                                              "--panel", "--faults", "--save-on-exit"};
        const char* name = nullptr;
        for (const char* n : kValued)
            if (IsOption(arg, n))
                name = n;
        if (!name) {
            pErr << "krntools simulate: unexpected argument '" << arg << "'\n";
            return false;
        }
        const std::optional<std::string> value = TakeOptionValue(pArgs, i, name);
        if (!value) {
            pErr << "krntools simulate: " << name << " needs a value\n";
            return false;
        }
        const std::string option = name;
        if (option == "--port") {
            o.Port = *value;
        } else if (option == "--site") {
            o.Site = *value;
        } else if (option == "--save-on-exit") {
            o.SaveOnExit = *value;
        } else if (option == "--protocol") {
            // Empty for an unknown name, which is then reported.
            o.Protocol = LoopProtocolByName(*value);
            if (!o.Protocol) {
                pErr << "krntools simulate: unknown protocol '" << *value
                     << "' (apollo, hochiki, syssensor, nittan or vant)\n";
                return false;
            }
        } else if (option == "--loops") {
            const std::optional<int> loops = TryStrToInt(*value);
            if (!loops || (*loops != 1 && *loops != 2)) {
                pErr << "krntools simulate: --loops is 1 or 2\n";
                return false;
            }
            o.Loops = *loops;
        } else if (option == "--panel") {
            const std::optional<int> panel = TryStrToInt(*value);
            // 0 to 255 here, a wider range than the 1 to 8 of panel events.
            if (!panel || *panel < 0 || *panel > 255) {
                pErr << "krntools simulate: --panel is a number from 0 to 255\n";
                return false;
            }
            o.Panel = *panel;
        } else if (option == "--faults") {
            try {
                // A bad fault list throws ESigError; its text becomes the message.
                o.Faults = ParsePanelFaultList(*value);
            } catch (const ESigError& e) {
                pErr << "krntools simulate: " << e.what() << "\n";
                return false;
            }
        }
    }
    // True when both or neither were given, e.g. "--pty --port COM3" or no line at all.
    if (o.Pty == o.Port.has_value()) {
        pErr << "krntools simulate: give either --pty or --port NAME\n";
        return false;
    }
    // Checked only for options that were given: a missing --site is fine, "--site=" is not.
    if ((o.SaveOnExit && o.SaveOnExit->empty()) || (o.Site && o.Site->empty())) {
        pErr << "krntools simulate: a file name may not be empty\n";
        return false;
    }
#ifdef Q_OS_WIN
    // On Windows --pty parses but is refused, so the pseudo-terminal code below never runs there.
    if (o.Pty) {
        pErr << "krntools simulate: --pty is not available on this system; use --port\n";
        return false;
    }
#endif
    return true;
}

// Times are relative to the start of serving, e.g. TimeMs 1250 with pStartMs 1000 prints "[250 ms]
// ".
void WriteLogEntry(std::ostream& pErr, const TPanelLogEntry& e, std::uint64_t pStartMs)
{
    pErr << "[" << (e.TimeMs - pStartMs) << " ms] ";
    switch (e.Kind) {
    case TPanelLogKind::plkRequest:
        pErr << "<- " << HexBytes(e.Bytes);
        // A bad checksum is reported in preference to the frame being for another panel.
        if (!e.ChecksumOK)
            pErr << "  (bad checksum)";
        else if (!e.ForThisPanel)
            pErr << "  (for another panel)";
        break;
    case TPanelLogKind::plkReply:
        // A reply with no bytes, as from a noreply fault, is shown as "(nothing)".
        pErr << "-> " << (e.Bytes.empty() ? std::string("(nothing)") : HexBytes(e.Bytes));
        if (e.Fault != TPanelFault::pfNone)
            pErr << "  (fault: " << PanelFaultName(e.Fault) << ")";
        break;
    case TPanelLogKind::plkNoise:
        pErr << "<- " << HexBytes(e.Bytes) << "  (noise)";
        break;
    }
    pErr << std::endl;
}

// The panel's memory: the site given or a new one, with the protocol and loop count asked for.
std::unique_ptr<TVirtualPanel> MakePanel(const TSimulateOptions& o, std::ostream& pErr)
{
    // Returns nullptr only when the site file cannot be loaded; the load reports why.
    std::unique_ptr<TVirtualPanel> panel;
    if (o.Site) {
        auto site = NewRoot<TSiteFile>();
        if (!LoadDocument(*site, *o.Site, "simulate", pErr))
            return nullptr;
        panel = std::make_unique<TVirtualPanel>(std::move(site));
    } else {
        // Without a site, a new memory of the given protocol, or of the Apollo loop protocol when
        // none was given.
        panel = std::make_unique<TVirtualPanel>(o.Protocol.value_or(TSystemType::stApolloLoop));
    }
    // Applied after loading, so --protocol and --loops override the site's own values.
    if (o.Protocol)
        panel->Memory().SetProtocol(*o.Protocol);
    if (o.Loops)
        panel->Memory().SetNoOfLoops(*o.Loops);
    panel->SetPanelNumber(o.Panel);
    panel->ApplyFaultList(o.Faults);
    // 9600 bit/s plus 5 ms, the pacing the usage text describes.
    if (o.Pace)
        panel->SetPacing(TPanelPacing{true, 9600, 5});
    // A failure here only warns; the panel is still returned and used.
    try {
        panel->Memory().NameDevicesFromSite();
    } catch (const ESigError& e) {
        pErr << "krntools simulate: the device names are not loaded: " << e.what() << "\n";
    }
    return panel;
}

} // namespace

int RunSimulate(const std::vector<std::string>& pArgs, std::ostream& pOut, std::ostream& pErr)
{
    TSimulateOptions options;
    bool help = false;
    if (!ParseOptions(pArgs, options, help, pErr)) {
        pErr << "\n" << kSimulateUsage;
        return kExitUsage;
    }
    if (help) {
        pOut << kSimulateUsage;
        return kExitOK;
    }
    // The panel is built before any Qt application, so a bad site file ends without creating one.
    std::unique_ptr<TVirtualPanel> panel = MakePanel(options, pErr);
    if (!panel)
        return kExitFailure;

    const std::unique_ptr<QCoreApplication> ownApp = NewApplicationIfNone();

    TQtPollTimer pollTimer;
    std::unique_ptr<TSerialDevice> device;
    std::string lineName;
#ifndef Q_OS_WIN
    // ParseOptions lets through exactly one of --pty and --port (and no --pty on Windows), so
    // exactly one of these blocks sets device and it is non-null at Attach.
    if (options.Pty) {
        auto pty = std::make_unique<TPseudoTerminal>();
        // Both creating and opening must succeed; the error text comes from the pseudo-terminal
        // object.
        if (!pty->Create() || !pty->Open("")) {
            pErr << "krntools simulate: cannot create a pseudo-terminal: " << pty->ErrorText() << "\n";
            return kExitFailure;
        }
        pollTimer.PollOnReadyRead(*pty);
        lineName = pty->SlavePath();
        device = std::move(pty);
    }
#endif
    if (options.Port) {
        auto port = std::make_unique<TQtSerialDevice>();
        // The error text goes through the local 8-bit encoding to reach the stream.
        if (!port->Open(*options.Port)) {
            pErr << "krntools simulate: cannot open the port '" << *options.Port
                 << "': " << port->LastErrorText().toLocal8Bit().toStdString() << "\n";
            return kExitFailure;
        }
        pollTimer.PollOnReadyRead(*port);
        lineName = *options.Port;
        device = std::move(port);
    }
    if (!panel->Attach(*device)) {
        pErr << "krntools simulate: cannot use the line '" << lineName << "'\n";
        return kExitFailure;
    }

    // Start time for the relative times printed by WriteLogEntry.
    const std::uint64_t startMs = SystemClock().NowMs();
    panel->SetKeepLog(false);
    if (options.Log)
        panel->SetOnLog([&pErr, startMs](const TPanelLogEntry& e) { WriteLogEntry(pErr, e, startMs); });

    // Handlers are installed only once the line is attached; the object restores the old ones when
    // the function returns, on any path.
    TStopSignals stopSignals;
    QTimer stopCheck;
    bool lineLost = false;
    // The handler cannot stop the event loop itself, so this timer checks the flag; a stop can
    // take up to one 50 ms period to act.
    QObject::connect(&stopCheck, &QTimer::timeout, &stopCheck, [&] {
        // A serial port that is lost (its adapter unplugged) cannot come back under this program: it ends.
        lineLost = device->LineLost();
        if (gStopRequested || lineLost)
            QCoreApplication::quit();
    });
    stopCheck.start(50);
    panel->SetPollTimer(&pollTimer);

    // Only the pseudo-terminal path goes to standard output, as its first line, so a caller can
    // read which device to open.
    if (options.Pty)
        pOut << lineName << std::endl;
    pErr << "krntools simulate: panel " << panel->PanelNumber() << " (" << LoopProtocolName(panel->Memory().Protocol())
         << ", " << panel->Memory().NoOfLoops() << (panel->Memory().NoOfLoops() == 1 ? " loop" : " loops") << ") on "
         << lineName << "; stop it with Ctrl+C" << std::endl;

    // Blocks until the stop timer calls quit.
    QCoreApplication::exec();

    // The poll timer is cleared and the panel detached before the device is closed; the failure
    // reason is read before Close.
    panel->SetPollTimer(nullptr);
    panel->Detach();
    const TSerialFailure lossReason = device->LastFailure();
    device->Close();
    if (lineLost)
        pErr << "krntools simulate: " << SigCp1252ToUtf8(LineLostText(lineName, lossReason)) << std::endl;
    // A failed save gives exit status 1 even after a normal interruption.
    if (options.SaveOnExit && !SaveDocument(panel->Site(), *options.SaveOnExit, "simulate", pErr))
        return kExitFailure;
    pErr << "krntools simulate: stopped after " << panel->AnsweredFrames() << " requests" << std::endl;
    // A lost line ends with status 1 even when the save succeeded.
    return lineLost ? kExitFailure : kExitOK;
}

} // namespace krn::cli
