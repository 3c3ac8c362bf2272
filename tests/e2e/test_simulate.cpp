// krntools simulate: the command line in process, and the program itself as a separate process serving a
// pseudo-terminal, talked to through QSerialPort with request frames built by hand.
#include "e2etesthelpers.h"

#include "app/platformcommands.h"
#include "platform/pseudoterminal.h"
#include "platform/qstringconv.h"
#include "platform/qtserialdevice.h"
#include "sim/simtesthelpers.h"
#include "site/sitefile.h"
#include "site/sitetesting.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

namespace krn {
namespace {

using krn::simtest::Frame;
using krn::simtest::Packet;
using krn::test::RunEventsUntil;
using krn::test::TRun;
using namespace krn::testing;

TRun RunKrntools(const std::vector<std::string>& pArgs)
{
    return test::RunCaptured(pArgs, cli::PlatformSubCommands());
}

TEST(CliSimulate, RefusesAWrongCommandLine)
{
    const struct {
        std::vector<std::string> Args;
        const char* Error;
    } cases[] = {
        {{"simulate"}, "give either --pty or --port NAME"},
        {{"simulate", "--pty", "--port", "ttyS0"}, "give either --pty or --port NAME"},
        {{"simulate", "--pty", "--loops", "3"}, "--loops is 1 or 2"},
        {{"simulate", "--pty", "--panel", "256"}, "--panel is a number from 0 to 255"},
        {{"simulate", "--pty", "--protocol", "smoke"}, "unknown protocol 'smoke'"},
        {{"simulate", "--pty", "--faults", "nak=200"}, "\"nak=200\": a percentage"},
        {{"simulate", "--pty", "--faults"}, "--faults needs a value"},
        {{"simulate", "--pty", "--verbose"}, "unexpected argument '--verbose'"},
    };
    for (const auto& c : cases) {
        const TRun run = RunKrntools(c.Args);
        EXPECT_EQ(run.Code, 2);
        EXPECT_NE(run.Err.find(c.Error), std::string::npos) << run.Err;
        EXPECT_NE(run.Err.find("Usage: krntools simulate"), std::string::npos);
        EXPECT_EQ(run.Out, "");
    }
}

TEST(CliSimulate, HelpDocumentsTheFaultList)
{
    const TRun help = RunKrntools({"simulate", "--help"});
    EXPECT_EQ(help.Code, 0);
    for (const char* text : {"Usage: krntools simulate", "--pty", "--save-on-exit", "seed=N", "at=C:K:FAULT",
                             "handshake=N", "looptype=N", "nolink"})
        EXPECT_NE(help.Out.find(text), std::string::npos) << text;
    EXPECT_NE(RunKrntools({"--help"}).Out.find("simulate"), std::string::npos);
}

TEST(CliSimulate, ReportsASiteOrPortItCannotUse)
{
    TScratchDir dir;
    const TRun site = RunKrntools({"simulate", "--pty", "--site", dir.File("missing.krn")});
    EXPECT_EQ(site.Code, 1);
    EXPECT_NE(site.Err.find("cannot read the site"), std::string::npos) << site.Err;
    const TRun port = RunKrntools({"simulate", "--port", dir.File("no-such-port")});
    EXPECT_EQ(port.Code, 1);
    EXPECT_NE(port.Err.find("cannot open the port"), std::string::npos) << port.Err;
}

// The simulator's own serial port goes away (its adapter unplugged): it says so and ends.
TEST(CliSimulate, EndsWhenItsPortIsLost)
{
    auto line = std::make_unique<TPseudoTerminal>();
    ASSERT_TRUE(line->Create()) << line->ErrorText();
    ASSERT_TRUE(line->Open(""));
    const std::string path = line->SlavePath();
    QProcess simulator;
    simulator.start(QStringLiteral(KRN_KRNTOOLS_PATH), {"simulate", "--port", QStringFromPath(path)});
    ASSERT_TRUE(simulator.waitForStarted(10000));
    std::string err;
    ASSERT_TRUE(RunEventsUntil([&] {
        err += simulator.readAllStandardError().toStdString();
        return err.find("stop it with Ctrl+C") != std::string::npos;
    })) << err;

    line.reset();
    ASSERT_TRUE(simulator.waitForFinished(10000));
    err += simulator.readAllStandardError().toStdString();
    EXPECT_EQ(simulator.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(simulator.exitCode(), 1);
    EXPECT_NE(err.find("krntools simulate: The serial port " + path + " was lost: "), std::string::npos) << err;
}

// krntools simulate --pty in its own process, and the test as the tool on the pseudo-terminal.
class SimulateProcess : public ::testing::Test {
protected:
    void TearDown() override
    {
        fLine.Close();
        if (fProcess.state() != QProcess::NotRunning) {
            fProcess.kill();
            fProcess.waitForFinished(5000);
        }
    }

    void Start(const std::vector<std::string>& pArgs)
    {
        QStringList args{"simulate", "--pty"};
        for (const std::string& a : pArgs)
            args << QStringFromPath(a);
        fProcess.start(QStringLiteral(KRN_KRNTOOLS_PATH), args);
        ASSERT_TRUE(fProcess.waitForStarted(10000));
        ASSERT_TRUE(RunEventsUntil([&] { return fProcess.canReadLine(); }));
        fPath = fProcess.readLine().trimmed().toStdString();
        ASSERT_EQ(fPath.rfind("/dev/", 0), 0u) << fPath;
        ASSERT_TRUE(fLine.Open(fPath)) << fLine.LastErrorText().toStdString();
        ASSERT_EQ(fLine.ApplySettings(TSerialLineSettings{}), 0);
    }

    // Sends a frame and returns the Count bytes that come back (what came within pLimitMs).
    std::string Exchange(const std::string& pFrame, std::size_t Count, int pLimitMs = 10000)
    {
        EXPECT_EQ(fLine.Write(pFrame.data(), pFrame.size()), static_cast<std::int64_t>(pFrame.size()));
        std::string got;
        RunEventsUntil(
            [&] {
                char buf[256];
                const std::int64_t n = fLine.Read(buf, sizeof buf);
                if (n > 0)
                    got.append(buf, static_cast<std::size_t>(n));
                return got.size() >= Count;
            },
            pLimitMs);
        return got;
    }
    // The simulated panel answers a frame within a few milliseconds.
    static constexpr int kWellPastTheReplyMs = 500;

    // Ends the process with a signal and returns its exit code (-1 when it did not end normally).
    int Stop(int pSignal)
    {
        fLine.Close();
        ::kill(static_cast<pid_t>(fProcess.processId()), pSignal);
        if (!fProcess.waitForFinished(10000) || fProcess.exitStatus() != QProcess::NormalExit)
            return -1;
        return fProcess.exitCode();
    }

    QProcess fProcess;
    TQtSerialDevice fLine;
    std::string fPath;
};

TEST_F(SimulateProcess, ServesAPseudoTerminalAndWritesItsMemoryWhenTerminated)
{
    TScratchDir dir;
    const std::string saved = dir.File("panel.krn");
    Start({"--faults", "at=V:1:nak", "--save-on-exit", saved});
    EXPECT_EQ(Exchange(Frame(0, 'A'), 3), std::string("A\0A", 3));
    EXPECT_EQ(Exchange(Frame(1, 'F', std::string("\x07Hall\0", 6)), 1), "\x06");
    EXPECT_EQ(Exchange(Frame(1, 'V'), 1), "\x15"); // the scripted refusal
    EXPECT_EQ(Exchange(Frame(1, 'V'), 5), Packet('V', std::string("\0\x02", 2)));
    EXPECT_EQ(Exchange(Frame(1, 'E', "\x07"), 8), Packet('E', std::string("Hall\0", 5)));

    EXPECT_EQ(Stop(SIGTERM), 0) << fProcess.readAllStandardError().toStdString();
    auto site = NewRoot<TSiteFile>();
    ASSERT_TRUE(site->Load(saved));
    EXPECT_EQ(site->ZoneList()->GetZone(7)->Name(), "Hall");
}

TEST_F(SimulateProcess, ServesASiteAsTheNumberedPanelAndEndsOnInterrupt)
{
    Start({"--site", SiteFixture("new_hochiki.krn").string(), "--loops", "1", "--panel", "4"});
    // A frame for panel 1 goes unanswered: nothing comes back in many times the panel's reply time
    // (a few milliseconds); then panel 4 answers.
    EXPECT_EQ(Exchange(Frame(1, 'V'), 1, kWellPastTheReplyMs), "");
    EXPECT_EQ(Exchange(Frame(4, 'V'), 5), Packet('V', std::string("\x01\x01", 2)));
    EXPECT_EQ(Stop(SIGINT), 0) << fProcess.readAllStandardError().toStdString();
}

// The tool closes its end of the line after each transfer, and during the handshake: the virtual panel
// serves on.
TEST_F(SimulateProcess, KeepsServingWhenTheToolClosesAndReopensTheLine)
{
    Start({});
    EXPECT_EQ(Exchange(Frame(0, 'A'), 3), std::string("A\0A", 3));
    for (int i = 0; i < 3; ++i) {
        fLine.Close();
        ASSERT_TRUE(fLine.Open(fPath)) << fLine.LastErrorText().toStdString();
        ASSERT_EQ(fLine.ApplySettings(TSerialLineSettings{}), 0);
        EXPECT_EQ(Exchange(Frame(1, 'V'), 5), Packet('V', std::string("\0\x02", 2))) << i;
        EXPECT_FALSE(fLine.LineLost());
    }
    EXPECT_EQ(Stop(SIGTERM), 0) << fProcess.readAllStandardError().toStdString();
}

} // namespace
} // namespace krn
