// Load-all and save-all of a fully populated two-loop site against the virtual panel on a pseudo-terminal,
// the line paced at 9600 bit/s (10 bits a byte, in both directions, one byte after the other), the tool on
// the pseudo-terminal's slave side through QSerialPort as in the program. Reported: the wall time, the
// line-rate bound (every byte that went over the line in either direction x 10 bits / 9600) and their
// ratio, which shows what the tool's handling adds to the time the line itself needs. Also: a comparison
// with the panel (a load of everything and the comparison of its replies with what a save would write),
// and a save of everything with the backup before it (the load, the backup document written, the
// comparison, then the save).
#include "comms/panelsite.h"

#include "comms/krnpanelcomms.h"
#include "comms/modeltransferhost.h"
#include "comms/panelcompare.h"
#include "comms/transfercontrol.h"
#include "platform/panelbackups.h"
#include "platform/pseudoterminal.h"
#include "platform/qtpolltimer.h"
#include "platform/qtserialdevice.h"
#include "platform/qtwaithost.h"
#include "sim/virtualpanel.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <deque>
#include <memory>
#include <thread>

namespace krn {
namespace {

using TClock = std::chrono::steady_clock;
constexpr std::chrono::nanoseconds kByteTime{10 * 1000000000LL / 9600};

// The pseudo-terminal's master side as a 9600 bit/s line: a byte the tool writes reaches the panel one
// byte time after the one before it (or after it was written), a byte the panel writes reaches the tool
// the same way. Service() moves the bytes whose time has come.
class TPacedLine final : public TSerialDevice {
public:
    explicit TPacedLine(TPseudoTerminal& Master) : fMaster(Master) {}

    bool Open(const std::string& Name) override { return fMaster.Open(Name); }
    void Close() override { fMaster.Close(); }
    bool IsOpen() const override { return fMaster.IsOpen(); }
    int ApplySettings(const TSerialLineSettings& Settings) override { return fMaster.ApplySettings(Settings); }
    int SetQueueSizes(std::uint32_t In, std::uint32_t Out) override { return fMaster.SetQueueSizes(In, Out); }
    void Purge(bool Input, bool Output) override { fMaster.Purge(Input, Output); }
    std::size_t BytesToWrite() override { return 0; }
    void SetDTR(bool) override {}
    void SetRTS(bool) override {}

    // The panel reads the bytes that have arrived.
    std::int64_t Read(char* Data, std::size_t MaxSize) override
    {
        Take();
        std::size_t n = 0;
        const TClock::time_point now = TClock::now();
        while (n < MaxSize && !fIn.empty() && fIn.front().Due <= now) {
            Data[n++] = fIn.front().Value;
            fIn.pop_front();
        }
        return static_cast<std::int64_t>(n);
    }
    // The panel's bytes go on the line one after the other.
    std::int64_t Write(const char* Data, std::size_t Size) override
    {
        for (std::size_t i = 0; i < Size; ++i)
            fOut.push_back(Next(fOutFree, TClock::now(), Data[i]));
        fBytes += Size;
        return static_cast<std::int64_t>(Size);
    }

    // Moves due bytes; true when a byte for the panel has arrived (it should poll).
    bool Service()
    {
        Take();
        const TClock::time_point now = TClock::now();
        std::string due;
        while (!fOut.empty() && fOut.front().Due <= now) {
            due += fOut.front().Value;
            fOut.pop_front();
        }
        if (!due.empty())
            fMaster.Write(due.data(), due.size());
        return !fIn.empty() && fIn.front().Due <= now;
    }
    // Whether a byte is on its way in either direction.
    bool Busy() const { return !fIn.empty() || !fOut.empty(); }
    std::uint64_t Bytes() const { return fBytes; }

private:
    struct TByte {
        char Value;
        TClock::time_point Due;
    };

    TByte Next(TClock::time_point& Free, TClock::time_point Now, char Value)
    {
        Free = std::max(Free, Now) + kByteTime;
        return {Value, Free};
    }
    // The tool's bytes from the master side, timed from the moment they were written.
    void Take()
    {
        char buffer[512];
        for (std::int64_t n; (n = fMaster.Read(buffer, sizeof buffer)) > 0;) {
            const TClock::time_point now = TClock::now();
            for (std::int64_t i = 0; i < n; ++i)
                fIn.push_back(Next(fInFree, now, buffer[i]));
            fBytes += static_cast<std::uint64_t>(n);
        }
    }

    TPseudoTerminal& fMaster;
    std::deque<TByte> fIn;
    std::deque<TByte> fOut;
    TClock::time_point fInFree{};
    TClock::time_point fOutFree{};
    std::uint64_t fBytes = 0;
};

QCoreApplication& App()
{
    static int argc = 1;
    static char arg0[] = "bench_transfer";
    static char* argv[] = {arg0, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

enum class TRun : std::uint8_t { rLoad, rSave, rCompare, rSaveWithBackup };

// Runs the transfer of Control until it ends, serving the paced line and the panel.
std::optional<TTransferOutcome> RunUntilEnd(TTransferControl& Control, TPacedLine& Line, TVirtualPanel& Panel)
{
    std::optional<TTransferOutcome> outcome;
    Control.SetOnTransferEnd([&](TTransferOutcome o) { outcome = o; });
    while (Control.Running()) {
        QCoreApplication::processEvents();
        if (Line.Service())
            Panel.Poll();
        if (!Line.Busy())
            std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    return outcome;
}

// rLoad loads everything from a panel holding the populated site into a new document; rSave saves the
// populated document into a blank panel; rCompare loads everything from a panel holding the populated
// site and compares it with the populated document; rSaveWithBackup reads the blank panel, writes its
// backup, compares, then saves the populated document.
void RunTransfer(benchmark::State& State, TRun Run)
{
    App();
    const bool save = Run == TRun::rSave || Run == TRun::rSaveWithBackup;
    for (auto _ : State) {
        State.PauseTiming();
        TPseudoTerminal master;
        if (!master.Create() || !master.Open("")) {
            State.SkipWithError("no pseudo-terminal");
            return;
        }
        TPacedLine line(master);
        std::unique_ptr<TVirtualPanel> panel;
        auto document = NewRoot<TSiteFile>();
        document->New();
        if (save) {
            panel = std::make_unique<TVirtualPanel>(TSystemType::stVANTLoop);
        } else {
            panel = std::make_unique<TVirtualPanel>(test::NewPanelSite(TSystemType::stVANTLoop, 2));
            panel->Memory().NameDevicesFromSite();
        }
        if (Run != TRun::rLoad)
            document->LoadFromLines(test::NewPanelSite(TSystemType::stVANTLoop, 2)->SaveToLines());
        panel->SetKeepLog(false);
        panel->Attach(line);

        TModelTransferHost host(*document);
        host.SetVANT_Protocol_Available(true);
        host.SetSendMaintenanceDate(true);
        host.AddYesNoAnswer(true);
        host.RefreshControls();
        auto copy = NewRoot<TSiteFile>();
        copy->New();
        TModelTransferHost copyHost(*copy);
        copyHost.SetVANT_Protocol_Available(true);
        TQtSerialDevice device;
        TQtPollTimer pollTimer;
        TQtWaitHost waitHost;
        pollTimer.PollOnReadyRead(device);
        TKRNPanelComms link;
        ConfigureKRNPanelLink(link);
        link.SetDevice(&device);
        link.SetPollTimer(&pollTimer);
        link.SetWaitHost(&waitHost);
        link.SetPortName(master.SlavePath());
        QTemporaryDir backups;
        State.ResumeTiming();

        const TClock::time_point start = TClock::now();
        std::optional<TTransferOutcome> outcome = TTransferOutcome::toCompleted;
        double compareMs = 0;
        if (Run == TRun::rCompare || Run == TRun::rSaveWithBackup) {
            // The read: a load of everything into the copy, its replies kept.
            TPanelImage image;
            {
                TTransferControl reader(link, copyHost);
                reader.SetOnReply([&](const std::string& r, const std::string& p) { image.AddReply(r, p); });
                reader.btnLoadAllFromPanelClick();
                outcome = RunUntilEnd(reader, line, *panel);
            }
            const TClock::time_point compareStart = TClock::now();
            if (Run == TRun::rSaveWithBackup) {
                ApplyUndecodedReplies(image, *copy);
                WritePanelBackup(*copy, backups.path().toStdString(), {2026, 12, 13, 8, 30, 5}, "bench", 1);
            }
            const std::vector<TPanelDifference> differences = CompareWithPanel(*document, host, image);
            compareMs = std::chrono::duration<double, std::milli>(TClock::now() - compareStart).count();
            benchmark::DoNotOptimize(differences.data());
        }
        if (outcome == TTransferOutcome::toCompleted && Run != TRun::rCompare) {
            TTransferControl control(link, Run == TRun::rLoad ? copyHost : host);
            if (Run == TRun::rLoad)
                control.btnLoadAllFromPanelClick();
            else if (Run == TRun::rSaveWithBackup)
                control.SaveAllToPanel();
            else
                control.btnSaveAllToPanelClick();
            outcome = RunUntilEnd(control, line, *panel);
        }
        const double wall = std::chrono::duration<double>(TClock::now() - start).count();

        State.PauseTiming();
        if (outcome != TTransferOutcome::toCompleted)
            State.SkipWithError("the transfer did not complete");
        const double bound = static_cast<double>(line.Bytes()) * 10.0 / 9600.0;
        State.counters["bytes"] = static_cast<double>(line.Bytes());
        State.counters["wall_s"] = wall;
        State.counters["bound_s"] = bound;
        State.counters["ratio"] = wall / bound;
        if (Run == TRun::rCompare || Run == TRun::rSaveWithBackup)
            State.counters["compare_ms"] = compareMs; // the comparison (and backup) after the read
        link.CloseComms();
        panel->Detach();
        State.ResumeTiming();
    }
}

void BM_LoadAllOverPacedPseudoTerminal(benchmark::State& State)
{
    RunTransfer(State, TRun::rLoad);
}
BENCHMARK(BM_LoadAllOverPacedPseudoTerminal)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_SaveAllOverPacedPseudoTerminal(benchmark::State& State)
{
    RunTransfer(State, TRun::rSave);
}
BENCHMARK(BM_SaveAllOverPacedPseudoTerminal)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// Compare with Panel: the read of everything and the comparison; against BM_LoadAll.
void BM_CompareOverPacedPseudoTerminal(benchmark::State& State)
{
    RunTransfer(State, TRun::rCompare);
}
BENCHMARK(BM_CompareOverPacedPseudoTerminal)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// Save All with the backup before it; against BM_SaveAll.
void BM_SaveAllWithBackupOverPacedPseudoTerminal(benchmark::State& State)
{
    RunTransfer(State, TRun::rSaveWithBackup);
}
BENCHMARK(BM_SaveAllWithBackupOverPacedPseudoTerminal)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The comparison alone, of the records of a fully populated two-loop site (no line).
void BM_ComparePanelImages(benchmark::State& State)
{
    auto site = test::NewPanelSite(TSystemType::stVANTLoop, 2);
    TModelTransferHost host(*site);
    host.RefreshControls();
    const TPanelImage panel = ImageOfSave(*site, host, 2);
    for (auto _ : State) {
        const std::vector<TPanelDifference> differences = CompareWithPanel(*site, host, panel);
        benchmark::DoNotOptimize(differences.data());
    }
}
BENCHMARK(BM_ComparePanelImages)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace krn
