// The desktop tool's main window: from construction to the first shown window (start-up as the program
// runs it, with the catalogue beside the program), and RefreshAllPages on a fully populated two-loop
// site. Offscreen; the settings store is an empty one in memory.
#include "site/populatedsite.h"
#include "ui/mainform.h"

#include <QApplication>

#include <benchmark/benchmark.h>

using namespace krn;

namespace {

TMainFormOptions Options(TSigMemoryStore& pStore)
{
    TMainFormOptions options;
    options.Settings = &pStore;
    options.ProtocolButtonsPath = KRN_PROTOCOL_BUTTONS_FILE;
    options.SerialPorts = [] { return std::vector<TSerialPortEntry>(); };
    return options;
}

void BM_StartToFirstShownWindow(benchmark::State& state)
{
    for (auto _ : state) {
        TSigMemoryStore store;
        TMainForm form(Options(store));
        form.FormInitialise();
        form.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(form.Shown());
        state.PauseTiming();
        form.close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToFirstShownWindow)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_RefreshAllPagesPopulatedSite(benchmark::State& state)
{
    TSigMemoryStore store;
    TMainForm form(Options(store));
    form.FormInitialise();
    form.show();
    QApplication::processEvents();
    testing::PopulateSite(form.SiteFile());
    form.SiteFile().SetIsDirty(false);
    for (auto _ : state)
        form.RefreshAllPages();
}
BENCHMARK(BM_RefreshAllPagesPopulatedSite)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
