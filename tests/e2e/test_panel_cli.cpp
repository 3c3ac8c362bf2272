// krntools panel: the command line in process, and the program itself loading from and saving to a
// virtual panel, in process ("sim") and as a separate process (krntools simulate --pty) over a
// pseudo-terminal through QSerialPort.
#include "e2etesthelpers.h"

#include "app/platformcommands.h"
#include "comms/panelsitecompare.h"
#include "platform/qstringconv.h"
#include "site/sitefile.h"
#include "site/sitetesting.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>

namespace krn {
namespace {

using krn::test::RunEventsUntil;
using krn::test::TRun;
using namespace krn::testing;

TRun RunInProcess(const std::vector<std::string>& pArgs)
{
    return test::RunCaptured(pArgs, cli::PlatformSubCommands());
}

// Runs krntools as a program (beside its protocol button catalogue) and waits for it to end.
TRun RunProgram(const std::vector<std::string>& pArgs)
{
    QProcess process;
    QStringList args;
    for (const std::string& a : pArgs)
        args << QStringFromPath(a);
    process.start(QStringLiteral(KRN_KRNTOOLS_PATH), args);
    EXPECT_TRUE(process.waitForStarted(10000));
    EXPECT_TRUE(process.waitForFinished(120000));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput().toStdString(), process.readAllStandardError().toStdString()};
}

std::unique_ptr<TSiteFile> LoadSite(const std::string& pFile)
{
    auto site = NewRoot<TSiteFile>();
    EXPECT_TRUE(site->Load(pFile)) << pFile;
    return site;
}

void ExpectSameConfiguration(const TSiteFile& A, const TSiteFile& B)
{
    EXPECT_EQ(A.SystemType(), B.SystemType());
    EXPECT_EQ(A.NoOfLoops(), B.NoOfLoops());
    test::ExpectSameDevices(A, B, true, A.NoOfLoops());
    test::ExpectSameZones(A, B);
    test::ExpectSameSiteSettings(A, B);
    test::ExpectSameNetworkAndRules(A, B);
}

} // namespace

TEST(CliPanel, RefusesAWrongCommandLine)
{
    const struct {
        std::vector<std::string> Args;
        const char* Error;
    } cases[] = {
        {{"panel"}, "say 'load' or 'save'"},
        {{"panel", "fetch", "sim"}, "say 'load' or 'save'"},
        {{"panel", "load", "sim"}, "load takes PORT and -o FILE.krn"},
        {{"panel", "save", "site.krn"}, "save takes FILE.krn and PORT"},
        {{"panel", "save", "site.krn", "sim", "-o", "x.krn"}, "save takes FILE.krn and PORT"},
        {{"panel", "load", "sim", "-o", "x.krn", "--panel", "9"}, "--panel is a number from 1 to 8"},
        {{"panel", "load", "sim", "-o", "x.krn", "--section", "loops"}, "unknown section 'loops'"},
        {{"panel", "load", "sim", "-o", "x.krn", "--yes"}, "--yes and --send-date belong to save"},
        {{"panel", "load", "sim", "-o"}, "-o needs a value"},
        {{"panel", "save", "site.krn", "sim", "--fast"}, "unknown option '--fast'"},
    };
    for (const auto& c : cases) {
        const TRun run = RunInProcess(c.Args);
        EXPECT_EQ(run.Code, 2);
        EXPECT_NE(run.Err.find(c.Error), std::string::npos) << run.Err;
        EXPECT_NE(run.Err.find("Usage: krntools panel"), std::string::npos);
    }
    const TRun help = RunInProcess({"panel", "--help"});
    EXPECT_EQ(help.Code, 0);
    for (const char* text : {"krntools panel load PORT -o FILE.krn", "--section", "sim:FILE.krn", "--yes"})
        EXPECT_NE(help.Out.find(text), std::string::npos) << text;
    EXPECT_NE(RunInProcess({"--help"}).Out.find("panel"), std::string::npos);
}

TEST(CliPanel, SavesToAndLoadsFromItsOwnVirtualPanel)
{
    TScratchDir dir;
    const std::string source = dir.File("populated.krn");
    ASSERT_TRUE(test::NewPanelSite(TSystemType::stApolloLoop, 2)->SaveAs(source));

    // Saving everything asks first: without --yes nothing is sent.
    const TRun refused = RunProgram({"panel", "save", source, "sim"});
    EXPECT_EQ(refused.Code, 1);
    EXPECT_NE(refused.Err.find("This will replace ALL data in the Panel. Do you wish to continue? No"),
              std::string::npos)
        << refused.Err;
    const TRun saved = RunProgram({"panel", "save", source, "sim", "--yes", "--send-date"});
    EXPECT_EQ(saved.Code, 0) << saved.Err;
    EXPECT_NE(saved.Err.find("Saving data for Loop 2 - Point 1"), std::string::npos) << saved.Err;

    // Loading everything from a panel that holds the document gives the document's configuration.
    const std::string loaded = dir.File("loaded.krn");
    const TRun load = RunProgram({"panel", "load", "sim:" + source, "-o", loaded});
    EXPECT_EQ(load.Code, 0) << load.Err;
    ExpectSameConfiguration(*LoadSite(loaded), *LoadSite(source));

    // One section into an existing document: the rest of the document stays.
    auto other = test::NewPanelSite(TSystemType::stApolloLoop, 2);
    other->SetClientName("Keep me");
    other->ZoneList()->GetZone(3)->SetName("Old name");
    const std::string target = dir.File("target.krn");
    ASSERT_TRUE(other->SaveAs(target));
    auto zones = test::NewPanelSite(TSystemType::stApolloLoop, 2);
    zones->ZoneList()->GetZone(3)->SetName("New name");
    const std::string zonesFile = dir.File("zones.krn");
    ASSERT_TRUE(zones->SaveAs(zonesFile));
    const TRun section = RunProgram({"panel", "load", "sim:" + zonesFile, "-o", target, "--section", "zones"});
    EXPECT_EQ(section.Code, 0) << section.Err;
    auto updated = LoadSite(target);
    EXPECT_EQ(updated->ZoneList()->GetZone(3)->Name(), "New name");
    EXPECT_EQ(updated->ClientName(), "Keep me");
}

TEST(CliPanel, ReportsAFailedTransferWithItsMessage)
{
    TScratchDir dir;
    auto site = test::NewPanelSite(TSystemType::stApolloLoop, 2);
    site->ZoneList()->GetZone(5)->SetDependancy(kDayDependancyKind, kDependancyInvestigation);
    site->ZoneList()->GetZone(5)->SetSounderDelay(3000);
    const std::string file = dir.File("late.krn");
    ASSERT_TRUE(site->SaveAs(file));
    const TRun run = RunProgram({"panel", "save", file, "sim", "--section", "zones"});
    EXPECT_EQ(run.Code, 1);
    EXPECT_NE(run.Err.find("error: There are output delays exceeding 10 Minutes which MUST be resolved"),
              std::string::npos)
        << run.Err;

    const TRun port = RunProgram({"panel", "load", dir.File("no-such-port"), "-o", dir.File("x.krn")});
    EXPECT_EQ(port.Code, 1);
    EXPECT_NE(port.Err.find("error: Cannot open serial port"), std::string::npos) << port.Err;
}

// krntools panel load as one process, krntools simulate --pty as another, over a pseudo-terminal.
TEST(CliPanel, LoadsOverAPseudoTerminalFromTheSimulatorProcess)
{
    TScratchDir dir;
    const std::string source = dir.File("panel.krn");
    ASSERT_TRUE(test::NewPanelSite(TSystemType::stVANTLoop, 2)->SaveAs(source));

    QProcess simulator;
    simulator.start(QStringLiteral(KRN_KRNTOOLS_PATH), {"simulate", "--pty", "--site", QStringFromPath(source)});
    ASSERT_TRUE(simulator.waitForStarted(10000));
    ASSERT_TRUE(RunEventsUntil([&] { return simulator.canReadLine(); }));
    const std::string path = simulator.readLine().trimmed().toStdString();
    ASSERT_EQ(path.rfind("/dev/", 0), 0u) << path;

    const std::string loaded = dir.File("loaded.krn");
    const TRun load = RunProgram({"panel", "load", path, "-o", loaded, "--panel", "1"});
    ::kill(static_cast<pid_t>(simulator.processId()), SIGTERM);
    EXPECT_TRUE(simulator.waitForFinished(10000));
    ASSERT_EQ(load.Code, 0) << load.Err;
    EXPECT_NE(load.Err.find("Establishing communications with the KRN"), std::string::npos) << load.Err;
    EXPECT_NE(load.Err.find("krntools panel: loaded all from panel 1"), std::string::npos) << load.Err;
    ExpectSameConfiguration(*LoadSite(loaded), *LoadSite(source));
}

} // namespace krn
