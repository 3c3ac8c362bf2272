// krntools panel events: the event history of a virtual panel on a pseudo-terminal, read by the command
// line in process through QSerialPort.
#include "e2etesthelpers.h"

#include "app/platformcommands.h"
#include "framework/sigtextfile.h"
#include "platform/pseudoterminal.h"
#include "platform/qtpolltimer.h"
#include "sim/virtualpanel.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace krn {
namespace {

using krn::test::TRun;

// Runs the command line inside this process with the platform subcommands registered, and returns
// the exit code and the captured stdout and stderr as a TRun.
TRun RunInProcess(const std::vector<std::string>& pArgs)
{
    return test::RunCaptured(pArgs, cli::PlatformSubCommands());
}

// A virtual panel with an event history on the far side of a pseudo-terminal, served by the event loop
// the command runs.
class PanelOnPty {
public:
    // The order matters: the pseudo-terminal must exist before the panel attaches to it, and the
    // timer must poll on ready-read before the panel is given it. EXPECT rather than ASSERT
    // records a failure and carries on building.
    PanelOnPty()
    {
        EXPECT_TRUE(fLine.Create()) << fLine.ErrorText();
        EXPECT_TRUE(fPanel.Attach(fLine));
        fTimer.PollOnReadyRead(fLine);
        fPanel.SetPollTimer(&fTimer);
        // Three entries, so the test further down expects "3 events read" and three CRLF-ended
        // lines in the log.
        fPanel.Memory().SetEventHistory({"FIRE Zone 1", "FAULT Loop 2", "RESET"});
    }
    // Clears the panel's pointer to fTimer before the members are destroyed in reverse order:
    // panel first, then timer, then line.
    ~PanelOnPty() { fPanel.SetPollTimer(nullptr); }

    std::string Path() const { return fLine.SlavePath(); }
    TVirtualPanel& Panel() { return fPanel; }

private:
    // Declared before fPanel, so the line exists when the constructor attaches the panel to it.
    TPseudoTerminal fLine;
    TQtPollTimer fTimer;
    TVirtualPanel fPanel;
};

// Every malformed command line exits with code 2 and prints its own error followed by the usage
// text.
TEST(CliPanelEvents, RefusesAWrongCommandLine)
{
    const struct {
        std::vector<std::string> Args;
        const char* Error;
    } cases[] = {
        {{"panel", "events"}, "events takes PORT and -o FILE.log"},
        {{"panel", "events", "sim"}, "events takes PORT and -o FILE.log"},
        {{"panel", "events", "sim", "ttyS0", "-o", "x.log"}, "events takes PORT and -o FILE.log"},
        {{"panel", "events", "sim", "-o"}, "-o needs a value"},
        {{"panel", "events", "sim", "-o", "x.log", "--panel", "0"}, "--panel is a number from 1 to 8"},
        {{"panel", "events", "sim", "-o", "x.log", "--yes"}, "unknown option '--yes'"},
    };
    // Each case runs in a fresh in-process call, so one case's output cannot leak into the next.
    for (const auto& c : cases) {
        const TRun run = RunInProcess(c.Args);
        EXPECT_EQ(run.Code, 2);
        EXPECT_NE(run.Err.find(c.Error), std::string::npos) << run.Err;
        EXPECT_NE(run.Err.find("Usage: krntools panel events"), std::string::npos);
    }
    // Help is not an error: it exits 0 on stdout. The group help lists the events synopsis.
    const TRun help = RunInProcess({"panel", "events", "--help"});
    EXPECT_EQ(help.Code, 0);
    EXPECT_NE(help.Out.find("--clear"), std::string::npos);
    EXPECT_NE(RunInProcess({"panel", "--help"}).Out.find("krntools panel events PORT -o FILE.log"), std::string::npos);
}

TEST(CliPanelEvents, WritesTheHistoryAsTheEventLogPageSavesIt)
{
    QTemporaryDir dir;
    PanelOnPty panel;
    const std::string kept = (dir.path() + "/kept.log").toStdString();
    // Without --clear the prompt is answered "No" on stderr, and the panel keeps all three events,
    // as the size check shows.
    const TRun keep = RunInProcess({"panel", "events", panel.Path(), "-o", kept});
    ASSERT_EQ(keep.Code, 0) << keep.Err;
    EXPECT_NE(keep.Err.find("Do you want to clear the events as we go? No"), std::string::npos) << keep.Err;
    EXPECT_NE(keep.Err.find("krntools panel events: 3 events read from panel 1"), std::string::npos) << keep.Err;
    // The log holds one line per event in history order, each ending in CRLF.
    EXPECT_EQ(SigReadFileBytes(kept), "FIRE Zone 1\r\nFAULT Loop 2\r\nRESET\r\n");
    EXPECT_EQ(panel.Panel().Memory().EventHistory().size(), 3u);

    const std::string cleared = (dir.path() + "/cleared.log").toStdString();
    // With --clear the log matches the first one byte for byte, and the panel's history ends up
    // empty.
    const TRun clear = RunInProcess({"panel", "events", panel.Path(), "-o", cleared, "--clear"});
    ASSERT_EQ(clear.Code, 0) << clear.Err;
    EXPECT_EQ(SigReadFileBytes(cleared), SigReadFileBytes(kept));
    EXPECT_TRUE(panel.Panel().Memory().EventHistory().empty());

    // An empty history is an empty log.
    const TRun empty = RunInProcess({"panel", "events", "sim", "-o", cleared});
    EXPECT_EQ(empty.Code, 0) << empty.Err;
    // cleared.log held three lines before this run, so the command replaces the file rather than
    // appending to it.
    EXPECT_EQ(SigReadFileBytes(cleared), "");
}

TEST(CliPanelEvents, FailsWhenThePortOrTheFileCannotBeUsed)
{
    QTemporaryDir dir;
    const TRun port = RunInProcess(
        {"panel", "events", (dir.path() + "/no-such-port").toStdString(), "-o", (dir.path() + "/x.log").toStdString()});
    // A port that cannot be opened exits 1, and no log file is left behind.
    EXPECT_EQ(port.Code, 1);
    EXPECT_NE(port.Err.find("error: Cannot open serial port"), std::string::npos) << port.Err;
    EXPECT_FALSE(QFile::exists(dir.path() + "/x.log"));

    const TRun file =
        RunInProcess({"panel", "events", "sim", "-o", (dir.path() + "/no-such-folder/x.log").toStdString()});
    EXPECT_EQ(file.Code, 1);
    // A missing folder for the output file is also reported with exit code 1.
    EXPECT_NE(file.Err.find("Cannot create a file in the folder of"), std::string::npos) << file.Err;
}

} // namespace
} // namespace krn
