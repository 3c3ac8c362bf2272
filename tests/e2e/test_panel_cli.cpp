// krntools panel: the command line in process, and the program itself loading from and saving to a
// virtual panel, in process ("sim") and as a separate process (krntools simulate --pty) over a
// pseudo-terminal through QSerialPort.
#include "e2etesthelpers.h"

#include "app/platformcommands.h"
#include "comms/panelsitecompare.h"
#include "platform/pseudoterminal.h"
#include "platform/qstringconv.h"
#include "platform/qtserialdevice.h"
#include "site/sitefile.h"
#include "site/sitetesting.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <optional>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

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
// pDataHome: the user's data folder of the program (XDG_DATA_HOME; empty: the tests' own).
TRun RunProgram(const std::vector<std::string>& pArgs, const std::string& pDataHome = {})
{
    QProcess process;
    if (!pDataHome.empty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), QStringFromPath(pDataHome));
        process.setProcessEnvironment(environment);
    }
    QStringList args;
    for (const std::string& a : pArgs)
        args << QStringFromPath(a);
    process.start(QStringLiteral(KRN_KRNTOOLS_PATH), args);
    EXPECT_TRUE(process.waitForStarted(10000));
    EXPECT_TRUE(process.waitForFinished(120000));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput().toStdString(), process.readAllStandardError().toStdString()};
}

// krntools as a child process of its own, with its standard error going to a file: the test reads what it
// has written so far, and takes the process's resource use when it has ended. With a user given (the test
// then runs as root), the program runs as that user.
class TProgramRun {
public:
    struct TUser {
        uid_t Uid;
        gid_t Gid;
    };

    TProgramRun(const std::vector<std::string>& pArgs, std::string pErrFile, std::optional<TUser> pAsUser = {})
        : fErrFile(std::move(pErrFile))
    {
        std::vector<std::string> all = {KRN_KRNTOOLS_PATH};
        all.insert(all.end(), pArgs.begin(), pArgs.end());
        std::vector<char*> argv;
        for (std::string& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        const int err = ::open(fErrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const int none = ::open("/dev/null", O_RDWR | O_CLOEXEC);
        fPid = ::fork();
        if (fPid == 0) {
            // Only calls that are safe between fork and exec.
            ::dup2(none, STDIN_FILENO);
            ::dup2(none, STDOUT_FILENO);
            ::dup2(err, STDERR_FILENO);
            if (pAsUser && (::setgroups(0, nullptr) != 0 || ::setgid(pAsUser->Gid) != 0 || ::setuid(pAsUser->Uid) != 0))
                ::_exit(126);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(err);
        ::close(none);
        EXPECT_GT(fPid, 0);
    }
    ~TProgramRun()
    {
        if (fPid > 0 && !fEnded) {
            ::kill(fPid, SIGKILL);
            WaitForEnd(10000);
        }
    }
    TProgramRun(const TProgramRun&) = delete;
    TProgramRun& operator=(const TProgramRun&) = delete;

    // What the program has written to standard error so far.
    std::string Err() const
    {
        std::ifstream in(fErrFile, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Waits until Done answers true or the program has ended (at most LimitMs, a guard against a hanging
    // test). Returns Done().
    bool WaitUntil(const std::function<bool()>& Done, int LimitMs)
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(LimitMs);
        while (!Done() && !Ended() && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return Done();
    }
    bool WaitForEnd(int LimitMs)
    {
        return WaitUntil([this] { return fEnded; }, LimitMs);
    }
    bool Ended()
    {
        if (!fEnded && fPid > 0 && ::wait4(fPid, &fStatus, WNOHANG, &fUsage) == fPid)
            fEnded = true;
        return fEnded;
    }
    int ExitCode() const { return fEnded && WIFEXITED(fStatus) ? WEXITSTATUS(fStatus) : -1; }
    // User and system time of the ended process, in seconds.
    double CpuSeconds() const
    {
        const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
        return seconds(fUsage.ru_utime) + seconds(fUsage.ru_stime);
    }

private:
    std::string fErrFile;
    pid_t fPid = -1;
    int fStatus = 0;
    rusage fUsage{};
    bool fEnded = false;
};

// krntools simulate --pty as a process of its own; Path is the pseudo-terminal it serves.
struct TSimulatorProcess {
    explicit TSimulatorProcess(const QStringList& pArgs)
    {
        Process.start(QStringLiteral(KRN_KRNTOOLS_PATH), QStringList{"simulate", "--pty"} + pArgs);
        EXPECT_TRUE(Process.waitForStarted(10000));
        EXPECT_TRUE(RunEventsUntil([&] { return Process.canReadLine(); }));
        Path = Process.readLine().trimmed().toStdString();
        EXPECT_EQ(Path.rfind("/dev/", 0), 0u) << Path;
    }
    ~TSimulatorProcess()
    {
        if (Process.state() != QProcess::NotRunning) {
            Process.kill();
            Process.waitForFinished(10000);
        }
    }

    QProcess Process;
    std::string Path;
};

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
        {{"panel"}, "say 'load', 'save' or 'diff'"},
        {{"panel", "fetch", "sim"}, "say 'load', 'save' or 'diff'"},
        {{"panel", "diff", "site.krn"}, "diff takes FILE.krn and PORT"},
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
    const TRun refused = RunProgram({"panel", "save", source, "sim", "--no-backup"});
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

// What a save of the document would change in a panel: nothing for a panel that holds the document;
// exactly the three values changed in the panel otherwise, in the pages' words, with the document's file
// untouched.
TEST(CliPanel, DiffListsWhatASaveWouldChangeInThePanel)
{
    TScratchDir dir;
    auto site = test::NewPanelSite(TSystemType::stApolloLoop, 2);
    const std::string document = dir.File("document.krn");
    ASSERT_TRUE(site->SaveAs(document));
    const std::string before = FileBytes(document);

    const TRun same = RunProgram({"panel", "diff", document, "sim:" + document});
    EXPECT_EQ(same.Code, 0) << same.Err;
    EXPECT_EQ(same.Out.substr(0, 2000), "");
    EXPECT_NE(same.Err.find("0 differences"), std::string::npos) << same.Err;

    site->ZYLLoop1()->GetDevice(2)->SetDevType(254);
    site->ZoneList()->GetZone(4)->SetName("Plant Room");
    site->C_ETable()->GetC_ETable(2)->SetC_EArray(1, 70);
    const std::string changed = dir.File("changed.krn");
    ASSERT_TRUE(site->SaveAs(changed));

    const TRun diff = RunProgram({"panel", "diff", document, "sim:" + changed});
    EXPECT_EQ(diff.Code, 1) << diff.Err;
    const auto original = LoadSite(document);
    std::istringstream lines(diff.Out);
    std::vector<std::string> fields[3];
    std::string line;
    for (auto& f : fields) {
        ASSERT_TRUE(std::getline(lines, line)) << diff.Out;
        std::istringstream columns(line);
        for (std::string column; std::getline(columns, column, '\t');)
            f.push_back(column);
        ASSERT_EQ(f.size(), 5u) << line;
    }
    EXPECT_EQ(fields[0][0], "Loop 1");
    EXPECT_EQ(fields[0][1], "Loop 1, address 2");
    EXPECT_EQ(fields[0][2], "device");
    EXPECT_EQ(fields[0][4], "not fitted");
    EXPECT_EQ(fields[1],
              (std::vector<std::string>{"Zone Config", "Zone 4", "name",
                                        "\"" + original->ZoneList()->GetZone(4)->Name() + "\"", "\"Plant Room\""}));
    EXPECT_EQ(fields[2][0], "C & E Config");
    EXPECT_EQ(fields[2][1], "Cause and effect rule 2");
    EXPECT_EQ(fields[2][2], "rule");
    EXPECT_FALSE(std::getline(lines, line)) << diff.Out;
    EXPECT_NE(diff.Err.find("3 differences"), std::string::npos) << diff.Err;
    EXPECT_EQ(FileBytes(document), before);

    const TRun failed = RunProgram({"panel", "diff", dir.File("missing.krn"), "sim"});
    EXPECT_EQ(failed.Code, 2);
}

// A save of everything first keeps what the panel held as a backup, says what it will change and asks;
// the backup holds what the panel held, and a panel that holds the document already is left alone.
TEST(CliPanel, SavingEverythingKeepsABackupAndSaysWhatChanges)
{
    TScratchDir dir;
    const std::string data = dir.File("data");
    const std::string backups = data + "/Vesk/KRNTools/panel backups";
    auto mine = test::NewPanelSite(TSystemType::stApolloLoop, 2);
    const std::string document = dir.File("document.krn");
    ASSERT_TRUE(mine->SaveAs(document));
    auto theirs = test::NewPanelSite(TSystemType::stApolloLoop, 2);
    theirs->SetQuiescentString("Riverside Depot");
    for (int z = 1; z <= 32; ++z)
        theirs->ZoneList()->GetZone(z)->SetName("Room " + std::to_string(z));
    theirs->ZYLLoop1()->GetDevice(3)->SetZone(9);
    const std::string other = dir.File("other.krn");
    ASSERT_TRUE(theirs->SaveAs(other));

    // Asked without --yes: the backup is written, nothing is saved.
    const TRun asked = RunProgram({"panel", "save", document, "sim:" + other}, data);
    EXPECT_EQ(asked.Code, 1) << asked.Err;
    EXPECT_NE(asked.Out.find("Backup of panel 1: " + backups + "/"), std::string::npos) << asked.Out;
    EXPECT_NE(asked.Out.find("Saving changes "), std::string::npos) << asked.Out;
    EXPECT_NE(asked.Out.find("Zone Config (32 names"), std::string::npos) << asked.Out;
    EXPECT_NE(asked.Err.find("WARNING: THIS PANEL MAY BELONG TO ANOTHER SITE."), std::string::npos) << asked.Err;
    EXPECT_NE(asked.Err.find("Save these changes into panel 1? No (give --yes to answer Yes)"), std::string::npos)
        << asked.Err;
    EXPECT_EQ(asked.Err.find("Saving data for Loop"), std::string::npos) << asked.Err;

    // The backup holds what the panel held: a save of it would change nothing in that panel.
    const std::size_t at = asked.Out.find(backups);
    const std::string backup = asked.Out.substr(at, asked.Out.find('\n', at) - at);
    const TRun equal = RunProgram({"panel", "diff", backup, "sim:" + other});
    EXPECT_EQ(equal.Code, 0) << equal.Out << equal.Err;

    // With --yes the save goes on; a panel that holds the document already is not written.
    const TRun saved = RunProgram({"panel", "save", document, "sim:" + other, "--yes"}, data);
    EXPECT_EQ(saved.Code, 0) << saved.Err;
    EXPECT_NE(saved.Err.find("Saving data for Loop 2 - Point 1"), std::string::npos) << saved.Err;
    const TRun held = RunProgram({"panel", "save", document, "sim:" + document, "--yes"}, data);
    EXPECT_EQ(held.Code, 0) << held.Err;
    EXPECT_NE(held.Out.find("Panel 1 holds " + document + " already: nothing was written."), std::string::npos)
        << held.Out;
    EXPECT_EQ(held.Err.find("Saving data"), std::string::npos) << held.Err;

    // --no-backup reads nothing first and asks as before.
    const TRun plain = RunProgram({"panel", "save", document, "sim:" + other, "--yes", "--no-backup"}, data);
    EXPECT_EQ(plain.Code, 0) << plain.Err;
    EXPECT_EQ(plain.Out.find("Backup"), std::string::npos) << plain.Out;
    EXPECT_NE(plain.Err.find("This will replace ALL data in the Panel. Do you wish to continue? Yes"),
              std::string::npos)
        << plain.Err;
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(backups))
        files += e.path().extension() == ".krn" ? 1 : 0;
    EXPECT_EQ(files, 3);
}

// Save and compare over a pseudo-terminal, krntools simulate --pty as a process of its own: the panel
// holds the document after the save, and a second save writes nothing.
TEST(CliPanel, AComparisonAfterASaveOverAPseudoTerminalFindsNothing)
{
    TScratchDir dir;
    const std::string data = dir.File("data");
    const std::string document = dir.File("document.krn");
    ASSERT_TRUE(test::NewPanelSite(TSystemType::stHochikiLoop, 2)->SaveAs(document));
    TSimulatorProcess simulator({"--protocol", "hochiki"});
    ASSERT_FALSE(simulator.Path.empty());

    const TRun saved = RunProgram({"panel", "save", document, simulator.Path, "--yes"}, data);
    EXPECT_EQ(saved.Code, 0) << saved.Err;
    const TRun diff = RunProgram({"panel", "diff", document, simulator.Path});
    EXPECT_EQ(diff.Code, 0) << diff.Out << diff.Err;
    EXPECT_EQ(diff.Out.substr(0, 2000), "");
    const TRun again = RunProgram({"panel", "save", document, simulator.Path, "--yes"}, data);
    EXPECT_EQ(again.Code, 0) << again.Err;
    EXPECT_NE(again.Out.find("already: nothing was written."), std::string::npos) << again.Out;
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
    EXPECT_NE(port.Err.find("error: Cannot open serial port\nThe serial port " + dir.File("no-such-port") +
                            " cannot be opened: there is no such device.\n"),
              std::string::npos)
        << port.Err;
}

// A load or an event history that could not be written is refused before the port is opened: nothing
// is read from the panel (and, with --clear, nothing is cleared in it).
TEST(CliPanel, AnOutputThatCannotBeWrittenIsRefusedBeforeThePortOpens)
{
    TScratchDir dir;
    TPseudoTerminal line;
    ASSERT_TRUE(line.Create()) << line.ErrorText();
    ASSERT_TRUE(line.Open(""));
    const std::string missing = dir.File("no-such-folder");
    const std::vector<std::vector<std::string>> commands = {
        {"panel", "load", line.SlavePath(), "-o", missing + "/x.krn"},
        {"panel", "events", line.SlavePath(), "-o", missing + "/x.log", "--clear"},
        {"panel", "load", line.SlavePath(), "-o", dir.File("")}, // a folder
    };
    for (const std::vector<std::string>& command : commands) {
        const TRun run = RunInProcess(command);
        EXPECT_EQ(run.Code, 1) << command[4];
        EXPECT_NE(run.Err.find("; nothing was read from the panel"), std::string::npos) << run.Err;
        EXPECT_EQ(run.Err.find("Establishing communications"), std::string::npos) << run.Err;
        char byte = 0;
        EXPECT_LE(line.Read(&byte, 1), 0) << command[4]; // nothing went on the line
    }
    EXPECT_FALSE(std::filesystem::exists(missing));
}

// A document edited outside the tool is refused before the port opens, with the lines of what stands in
// the way, whether everything or a section is saved.
TEST(CliPanel, ASaveOfValuesBeyondTheRulesSendsNothingAndListsThem)
{
    TScratchDir dir;
    auto site = test::NewPanelSite(TSystemType::stApolloLoop, 2);
    site->ZoneList()->GetZone(3)->SetName(std::string(120, 'x'));
    site->ZYLLoop1()->GetDevice(12)->SetDevType(250);
    const std::string file = dir.File("edited.krn");
    ASSERT_TRUE(site->SaveAs(file));
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"panel", "save", file, "sim", "--yes"},
          std::vector<std::string>{"panel", "save", file, "sim", "--section", "zones"}}) {
        const TRun run = RunProgram(args);
        EXPECT_EQ(run.Code, 1);
        EXPECT_NE(run.Err.find("error: Nothing was sent to the panel"), std::string::npos) << run.Err;
        EXPECT_NE(run.Err.find("\nZone 3 name: 120 characters, at most 14\n"), std::string::npos) << run.Err;
        EXPECT_EQ(run.Err.find("Establishing communications"), std::string::npos) << run.Err;
    }
    const TRun all = RunProgram({"panel", "save", file, "sim", "--yes"});
    EXPECT_NE(all.Err.find("\nLoop 1, address 12: device type 250 is not an Apollo device"), std::string::npos)
        << all.Err;
    // A section that sends neither value goes ahead.
    EXPECT_EQ(RunProgram({"panel", "save", file, "sim", "--section", "ce"}).Code, 0);
}

// A port that another program holds, and one the user may not open: "Cannot open serial port", then the
// port and the reason on a line of its own.
TEST(CliPanel, APortThatCannotBeOpenedIsNamedWithTheReason)
{
    TScratchDir dir;
    TPseudoTerminal line;
    ASSERT_TRUE(line.Create()) << line.ErrorText();
    const std::string path = line.SlavePath();
    {
        TQtSerialDevice holder; // another program using the port
        ASSERT_TRUE(holder.Open(path)) << holder.LastErrorText().toStdString();
        TProgramRun run({"panel", "load", path, "-o", dir.File("x.krn")}, dir.File("in-use.err"));
        ASSERT_TRUE(run.WaitForEnd(60000));
        EXPECT_EQ(run.ExitCode(), 1);
        EXPECT_NE(run.Err().find("error: Cannot open serial port\nThe serial port " + path +
                                 " cannot be opened: it is in use by another program.\n"),
                  std::string::npos)
            << run.Err();
    }

    // No permission: the device allows its owner only, and the program runs as another user (as nobody
    // when the test runs as root, who may open anything).
    std::optional<TProgramRun::TUser> asUser;
    if (::geteuid() == 0) {
        ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
        asUser = TProgramRun::TUser{65534, 65534};
    } else {
        ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    }
    // The document goes where that user may write it: the port is what is refused.
    const std::string out = dir.File("out");
    std::filesystem::create_directory(out);
    std::filesystem::permissions(out, std::filesystem::perms::all);
    TProgramRun run({"panel", "load", path, "-o", out + "/x.krn"}, dir.File("no-permission.err"), asUser);
    ASSERT_TRUE(run.WaitForEnd(60000));
    if (run.ExitCode() == 126)
        GTEST_SKIP() << "this system does not let the test run a program as another user";
    EXPECT_EQ(run.ExitCode(), 1);
    EXPECT_NE(
        run.Err().find("error: Cannot open serial port\nThe serial port " + path + " cannot be opened: no permission"),
        std::string::npos)
        << run.Err();
}

// The simulator's process ends in the middle of a load, as an unplugged adapter or a pulled cable looks to
// the tool: the load ends at once with a message that names the port, and costs next to no processor
// time (a busy loop on the dead line would cost a whole processor until the transfer gave up).
TEST(CliPanel, ALoadWhoseLineDiesEndsAtOnceNamingThePortWithoutSpinning)
{
    TScratchDir dir;
    TSimulatorProcess simulator({"--pace"});
    ASSERT_FALSE(simulator.Path.empty());
    TProgramRun load({"panel", "load", simulator.Path, "-o", dir.File("x.krn")}, dir.File("load.err"));
    ASSERT_TRUE(load.WaitUntil([&] { return load.Err().find("Loading data for Loop 1") != std::string::npos; }, 60000))
        << load.Err();
    ::kill(static_cast<pid_t>(simulator.Process.processId()), SIGKILL);
    ASSERT_TRUE(simulator.Process.waitForFinished(10000));

    // A guard, not a measurement: giving up after ten silent attempts would take some 45 seconds.
    ASSERT_TRUE(load.WaitForEnd(20000)) << load.Err();
    EXPECT_EQ(load.ExitCode(), 1);
    const std::string err = load.Err();
    EXPECT_NE(err.find("error: The serial port " + simulator.Path + " was lost: "), std::string::npos) << err;
    EXPECT_EQ(err.find("cannot communicate"), std::string::npos) << err;
    EXPECT_LT(load.CpuSeconds(), 2.0) << err;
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
    EXPECT_NE(load.Err.find("krntools panel: Loaded everything from panel 1 on " + path + " in "), std::string::npos)
        << load.Err;
    ExpectSameConfiguration(*LoadSite(loaded), *LoadSite(source));
}

} // namespace krn
