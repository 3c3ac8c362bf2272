/*
 * Starts the desktop tool for the gui sub-command. It parses the options, makes sure a display can
 * be reached (or switches to the offscreen platform for screenshots), and builds the QApplication
 * while a handler turns a fatal platform error into one line. A status window is shown while the
 * main form initialises. The run then ends either by rendering screenshots, with settings, ports
 * and recovery folder kept away from the user's own, or by running the event loop until the window
 * closes.
 */
#include "app/desktop.h"

#include "app/screenshots.h"
#include "framework/sigcfgfile.h"
#include "framework/sigerror.h"
#include "platform/applicationtitle.h"
#include "platform/qstringconv.h"
#include "ui/dialogs/statuswindow.h"
#include "ui/mainform.h"

#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>

#include <array>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <ostream>

namespace krn::cli {

namespace {

const char* const kGuiUsage =
    "Usage: krntools gui [FILE.krn] [--screenshot DIR]\n"
    "\n"
    "Starts the desktop tool (as krntools without arguments does), opening FILE.krn when it is given.\n"
    "\n"
    "Options:\n"
    "  --screenshot DIR  render the window on each of its pages, and each dialog that opens without a\n"
    "                    panel, to PNG files in DIR (03-tabZoneCfg.png, dialog-AboutBox.png, ...), then\n"
    "                    exit; works without a display (the offscreen platform)\n"
    "  --help            show this help and exit\n"
    "\n"
    "The desktop tool needs a display. Exit status: 0 when it was closed normally, 1 when it could not start,\n"
    "2 when the command line was wrong.\n";

constexpr const char* kLoadingText = " Loading KRN Programming Tools - Please wait";

// Whether this process can reach a display, or has been told which platform to use.
bool HasDisplay()
{
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    // These platforms always have a window system, so the check is only made elsewhere.
    return true;
#else
    // A platform named explicitly counts as reachable; if it is not, StartupMessageHandler reports
    // that once QApplication starts.
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return true;
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#endif
}

// Qt ends the program when no window system can be reached even though one was named: say so in one
// line instead of a crash report.
QtMessageHandler gPreviousHandler = nullptr;
void StartupMessageHandler(QtMsgType pType, const QMessageLogContext& pContext, const QString& pMessage)
{
    if (pType == QtFatalMsg) {
        // Only the first line of Qt's message is shown.
        std::cerr << "krntools: cannot open the desktop tool's window: " << pMessage.split(u'\n').first().toStdString()
                  << "\n";
        // Ends at once with status 1, without running destructors or letting Qt's fatal handling
        // go on.
        std::_Exit(kExitFailure);
    }
    // Messages that are not fatal go on to the handler that was installed before, if there was
    // one.
    if (gPreviousHandler)
        gPreviousHandler(pType, pContext, pMessage);
}

struct TGuiOptions {
    std::optional<std::string> File;
    std::optional<std::string> ScreenshotDir;
};

} // namespace

std::span<const TSubCommand> DesktopSubCommands()
{
    static constexpr std::array<TSubCommand, 1> kCommands = {{
        {"gui", "start the desktop tool (what krntools without arguments does)", RunDesktop},
    }};
    return kCommands;
}

int RunDesktop(const std::vector<std::string>& pArgs, std::ostream& pOut, std::ostream& pErr)
{
    TGuiOptions o;
    for (std::size_t i = 0; i < pArgs.size(); ++i) {
        const std::string& arg = pArgs[i];
        if (IsHelpOption(arg)) {
            pOut << kGuiUsage;
            return kExitOK;
        }
        if (IsOption(arg, "--screenshot")) {
            const std::optional<std::string> dir = TakeOptionValue(pArgs, i, "--screenshot");
            if (!dir || dir->empty()) {
                pErr << "krntools gui: --screenshot needs a folder\n\n" << kGuiUsage;
                return kExitUsage;
            }
            o.ScreenshotDir = *dir;
        } else if (!arg.empty() && arg[0] == '-') {
            pErr << "krntools gui: unknown option '" << arg << "'\n\n" << kGuiUsage;
            return kExitUsage;
        } else if (!o.File) {
            o.File = arg;
        } else {
            pErr << "krntools gui: one file at most\n\n" << kGuiUsage;
            return kExitUsage;
        }
    }

    if (!HasDisplay()) {
        // Without a display, only screenshot mode can go on.
        if (!o.ScreenshotDir) {
            pErr << "krntools: no display to open the desktop tool on (DISPLAY is not set); run it on a desktop "
                    "or under xvfb-run. 'krntools --help' lists the command-line use.\n";
            return kExitFailure;
        }
        // Set before QApplication is constructed, because the platform plugin is chosen at
        // construction.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }

    // The handler covers only the construction of QApplication, where the platform is loaded; the
    // previous handler is put back right after.
    gPreviousHandler = qInstallMessageHandler(StartupMessageHandler);
    // Static because QApplication keeps references to argc and argv for its whole life.
    static int argc = 1;
    static char arg0[] = "krntools";
    static char* argv[] = {arg0, nullptr};
    QApplication app(argc, argv);
    qInstallMessageHandler(gPreviousHandler);
    QApplication::setOrganizationName(QStringLiteral("Vesk"));
    QApplication::setApplicationName(QStringLiteral("KRNTools"));
    // A program path set earlier is kept.
    if (TSigCfgFile::ProgramPath().empty())
        TSigCfgFile::SetProgramPath(PathFromQString(QApplication::applicationFilePath()));

    // The start-up status window, shown while the window is built.
    auto status = std::make_unique<TfrmStatus>();
    status->SetTextPointSize(10);
    status->SetText(kLoadingText);
    status->ShowStatus(false);
    // Lets the status window paint before FormInitialise, which can take a while.
    QApplication::processEvents();
    status->SetTextPointSize(8);

    // Screenshots leave the user's settings, ports and recovery copy alone: the simulated panel is the
    // port, the settings live in memory and the recovery folder and the help collection are temporary.
    TSigMemoryStore screenshotSettings;
    // Declared before the form, so the temporary folder outlives the form and is deleted with its
    // contents when RunDesktop returns.
    QTemporaryDir screenshotRecovery;
    TMainFormOptions options;
    if (o.ScreenshotDir) {
        options.Settings = &screenshotSettings;
        options.SerialPorts = [] { return std::vector<TSerialPortEntry>(); };
        options.RecoveryFolder = PathFromQString(screenshotRecovery.path());
        options.Help.CollectionFolder = PathFromQString(screenshotRecovery.path() + QStringLiteral("/help"));
    }
    TMainForm form(options);
    try {
        form.FormInitialise();
    } catch (const ESigError& e) {
        // The status window goes away before the error is reported.
        status.reset();
        pErr << "krntools: " << e.what() << "\n";
        // A message box appears only in interactive use; screenshot runs report on pErr alone.
        if (!o.ScreenshotDir)
            QMessageBox::critical(nullptr, ApplicationTitle(), ToQString(e.what()));
        return kExitFailure;
    }
    status->SetCancelVisible(true);
    status.reset();

    if (o.ScreenshotDir) {
        form.show();
        // In screenshot mode a file that fails to open ends the run with status 1; in normal use
        // (below) the window stays open anyway.
        if (o.File && !form.OpenFile(*o.File))
            return kExitFailure;
        return RenderScreenshots(form, *o.ScreenshotDir, pOut, pErr);
    }
    form.show();
    if (o.File)
        form.OpenFile(*o.File);
    // The exit status is whatever the event loop returns when the window closes.
    return QApplication::exec();
}

} // namespace krn::cli
