// The configuration pages on a full site: the window's start (which builds the 40 zone rows and the 16
// cause and effect rows), building those rows alone, and refilling the pages from a full site
// (RefreshAllPages and the pages one by one). Goals: the start within 1 s, RefreshAllPages within 50 ms.
// And the window left alone for 30 s after a load (BM_IdleWindow): goal under 0.1 s of processor time.
// Runs on the offscreen platform unless another is named.
#include "ui/pagesite.h"

#include "framework/sigregistry.h"
#include "site/sitefile.h"
#include "ui/mainform.h"
#include "ui/pages/cepage.h"
#include "ui/pages/grouppage.h"
#include "ui/pages/networkpage.h"
#include "ui/pages/setpage.h"
#include "ui/pages/sitepage.h"
#include "ui/pages/zonepage.h"

#include <QApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <ctime>
#include <map>
#include <memory>

namespace krn {
namespace {

// Every question answered No, every file chooser cancelled, nothing shown.
class TSilentDialogs final : public IUiDialogs {
public:
    void ShowMessage(TMessageKind, const std::string&, const std::string&) override {}
    bool AskYesNo(TMessageKind, const std::string&) override { return false; }
    TAbortRetry AskAbortRetry(const std::string&) override { return TAbortRetry::arAbort; }
    void Beep() override {}
    std::optional<std::string> ChoosePort(const std::function<std::vector<TPortChoice>()>&, const std::string&) override
    {
        return std::nullopt;
    }
    bool AskSaveChanges(const TSaveQuestion&) override { return false; }
    bool ExecuteSave(TSigFileChoice&) override { return false; }
    bool ExecuteOpen(TSigFileChoice&) override { return false; }
    TSigPromptResult ShowNotSaved(const TSigNotSavedTexts&) override { return TSigPromptResult::prNo; }
};

// A started window, with a full site opened when asked.
class TWindow {
public:
    explicit TWindow(bool pFullSite)
    {
        TMainFormOptions options;
        options.Dialogs = &fDialogs;
        options.Settings = &fStore;
        options.ProtocolButtonsPath = KRN_PROTOCOL_BUTTONS_FILE;
        options.SerialPorts = [] { return std::vector<TSerialPortEntry>(); };
        Form = std::make_unique<TMainForm>(options);
        Form->FormInitialise();
        Form->show();
        QApplication::processEvents();
        if (pFullSite)
            Form->OpenFile(FullSiteFile());
    }
    ~TWindow()
    {
        if (Form)
            Form->SiteFile().SetIsDirty(false);
    }

    // A full two-loop Hochiki site, written once.
    static std::string FullSiteFile()
    {
        static QTemporaryDir dir;
        static const std::string file = [] {
            auto site = NewRoot<TSiteFile>();
            site->New();
            site->SetSystemType(TSystemType::stHochikiLoop);
            testing::PopulatePagesSite(*site);
            const std::string name = (dir.path() + "/full.krn").toStdString();
            site->SaveAs(name);
            return name;
        }();
        return file;
    }

    std::unique_ptr<TMainForm> Form;

private:
    TSilentDialogs fDialogs;
    TSigMemoryStore fStore;
};

void BM_WindowStart(benchmark::State& State)
{
    for (auto _ : State) {
        auto window = std::make_unique<TWindow>(false);
        benchmark::DoNotOptimize(window->Form.get());
        State.PauseTiming();
        window.reset();
        State.ResumeTiming();
    }
}
BENCHMARK(BM_WindowStart)->Unit(benchmark::kMillisecond)->Iterations(5);

// The rows the window builds at its first show, on their own.
void BM_CreateZonePage(benchmark::State& State)
{
    TWindow window(true);
    for (auto _ : State) {
        auto page = std::make_unique<TZonePage>(*window.Form);
        page->CreateZonePage();
        page->RefreshPage();
        State.PauseTiming();
        page.reset();
        State.ResumeTiming();
    }
}
BENCHMARK(BM_CreateZonePage)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_CreateC_EPage(benchmark::State& State)
{
    TWindow window(true);
    for (auto _ : State) {
        auto page = std::make_unique<TCEPage>(*window.Form);
        page->CreateC_EPage();
        page->RefreshPage();
        State.PauseTiming();
        page.reset();
        State.ResumeTiming();
    }
}
BENCHMARK(BM_CreateC_EPage)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_RefreshAllPages(benchmark::State& State)
{
    TWindow window(true);
    for (auto _ : State)
        window.Form->RefreshAllPages();
}
BENCHMARK(BM_RefreshAllPages)->Unit(benchmark::kMillisecond)->Iterations(20);

// Changes every value the zone, group, set, cause and effect, site and network pages show: variant 0 and
// 1 differ everywhere, so that a refill after it sets every control again.
void Vary(TSiteFile& pSite, int pVariant)
{
    const int v = pVariant % 2;
    TZoneList& zones = *pSite.ZoneList();
    for (int z = 1; z <= kLastZone; ++z) {
        TZone& zone = *zones.GetZone(z);
        zone.SetName((v ? "Wing " : "Area ") + std::to_string(z));
        zone.SetSounderDelay(30 * ((z + v) % 4));
        zone.SetRemoteDelay(30 * ((z + v) % 5));
        zone.SetRelay1Delay(30 * ((z + v) % 6));
        zone.SetRelay2Delay(30 * ((z + v) % 7));
        zone.SetDetector(v == 0);
        zone.SetMCP(v == 1);
        zone.SetEndDelays(v == 1);
        zone.SetDependancy(kDayDependancyKind, v ? kDependancyA : kDependancyNormal);
        for (int g = 1; g <= kLastGroup; ++g)
            zone.SetGroup(g, (z + g + v) % 3);
        for (int s = 1; s <= kRelay2Set; ++s)
            zone.SetZoneSet(s, (z + s + v) % 4);
    }
    for (int s = 1; s <= kRelay2Set; ++s)
        zones.SetSilenceable(s, (s + v) % 2 == 0);
    for (int r = 1; r <= kCERuleCount; ++r) {
        testing::SetRule(pSite, r,
                         v ? std::array<int, 6>{10, r, 5, r + 1, 10, r + 2}
                           : std::array<int, 6>{40, r, 15, r, 65, r * 256 + 3});
        pSite.C_ETable()->SetTime_Event(r, v ? "07:30" : "18:45");
    }
    pSite.SetClientName(v ? "North Works Ltd" : "South Works Ltd");
    pSite.SetQuiescentString(v ? "North" : "South");
    pSite.SetNightBegin(v ? "22:00" : "21:30");
    pSite.SetDay_Enable_Flags(v ? 31 : 96);
    pSite.SetAL3Code(v ? "3333" : "2222");
    for (int p = 1; p <= kNetworkPanelCount; ++p) {
        pSite.SetNetworkPanelName(p, (v ? "Block " : "Site ") + std::to_string(p));
        pSite.KRN_Network()->SetPAccept_Alarms(p, v == 1);
    }
}

// RefreshAllPages after every value changed (a document opened, a load from the panel).
void BM_RefreshAllPagesChangedSite(benchmark::State& State)
{
    TWindow window(true);
    int variant = 0;
    for (auto _ : State) {
        State.PauseTiming();
        Vary(window.Form->SiteFile(), ++variant);
        State.ResumeTiming();
        window.Form->RefreshAllPages();
    }
}
BENCHMARK(BM_RefreshAllPagesChangedSite)->Unit(benchmark::kMillisecond)->Iterations(20);

template <class TPage> void RefreshChangedPage(benchmark::State& State, TPage* (TMainForm::*pPage)() const)
{
    TWindow window(true);
    TPage* page = (window.Form.get()->*pPage)();
    int variant = 0;
    for (auto _ : State) {
        State.PauseTiming();
        Vary(window.Form->SiteFile(), ++variant);
        State.ResumeTiming();
        page->RefreshPage();
    }
}
void BM_RefillZonePageChangedSite(benchmark::State& State)
{
    RefreshChangedPage(State, &TMainForm::ZonePage);
}
void BM_RefillCEPageChangedSite(benchmark::State& State)
{
    RefreshChangedPage(State, &TMainForm::CEPage);
}
BENCHMARK(BM_RefillZonePageChangedSite)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_RefillCEPageChangedSite)->Unit(benchmark::kMillisecond)->Iterations(20);

template <class TPage> void RefreshOnePage(benchmark::State& State, TPage* (TMainForm::*pPage)() const)
{
    TWindow window(true);
    TPage* page = (window.Form.get()->*pPage)();
    for (auto _ : State)
        page->RefreshPage();
}
void BM_RefreshZonePage(benchmark::State& State)
{
    RefreshOnePage(State, &TMainForm::ZonePage);
}
void BM_RefreshGroupPage(benchmark::State& State)
{
    RefreshOnePage(State, &TMainForm::GroupPage);
}
void BM_RefreshSetPage(benchmark::State& State)
{
    RefreshOnePage(State, &TMainForm::SetPage);
}
void BM_RefreshSitePage(benchmark::State& State)
{
    RefreshOnePage(State, &TMainForm::SitePage);
}
void BM_RefreshCEPage(benchmark::State& State)
{
    RefreshOnePage(State, &TMainForm::CEPage);
}
void BM_RefreshNetworkPage(benchmark::State& State)
{
    RefreshOnePage(State, &TMainForm::NetworkPage);
}
BENCHMARK(BM_RefreshZonePage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshGroupPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshSetPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshSitePage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshCEPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshNetworkPage)->Unit(benchmark::kMillisecond);

// Counts the timer events the application delivers: each is a wake-up of the program.
class TTimerEvents final : public QObject {
public:
    TTimerEvents() { qApp->installEventFilter(this); }
    ~TTimerEvents() override { qApp->removeEventFilter(this); }
    int Count = 0;

protected:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Timer)
            ++Count;
        return QObject::eventFilter(pObject, pEvent);
    }
};

// The window left alone for 30 s with a full document open, after a load of everything from the
// simulated panel (so the port is open and the panel in contact), on the page given: the site page,
// whose clock is shown, or the zone page. The time reported is the processor time the whole program
// took in those 30 s (goal: under 0.1 s); "wakeups_per_s" counts the timer events delivered (goal: at
// most one a second).
void BM_IdleWindow(benchmark::State& State)
{
    constexpr int kIdleMs = 30000;
    TWindow window(true);
    TMainForm& form = *window.Form;
    form.SiteFile().SetIsDirty(false);
    form.LoadAllClick();
    while (form.TransferRunning())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    form.SetActivePageIndex(static_cast<int>(State.range(0)));
    QApplication::processEvents();
    for (auto _ : State) {
        TTimerEvents wakeups;
        const std::clock_t before = std::clock();
        QEventLoop idle;
        QTimer::singleShot(kIdleMs, &idle, &QEventLoop::quit);
        idle.exec();
        const double cpu = static_cast<double>(std::clock() - before) / CLOCKS_PER_SEC;
        State.SetIterationTime(cpu);
        State.counters["cpu_s"] = cpu;
        State.counters["wakeups_per_s"] = (wakeups.Count - 1) * 1000.0 / kIdleMs; // less the 30 s timer's own
    }
}
BENCHMARK(BM_IdleWindow)
    ->Arg(kPageSiteConfig)
    ->Arg(kPageZoneConfig)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace krn
