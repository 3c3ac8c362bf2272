// The loop pages with a full loop: every one of the 255 addresses of a VANT loop fitted with a catalogued
// device. Measured: painting the whole loop view (all 255 cells, at scale 1 and at scale 2), the goal
// being one frame (16 ms); and refilling the loop summary of that loop (alone, and with the grid drawn),
// the goal being 20 ms.
#include "framework/sigregistry.h"
#include "framework/sigstrings.h"
#include "site/devicecatalogue.h"
#include "site/sitefile.h"
#include "ui/loop/frmloop.h"
#include "ui/mainform.h"
#include "ui/pages/looppage.h"
#include "ui/pages/loopsummarypage.h"
#include "ui/pagetable.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace krn {
namespace {

// The main window on a VANT site whose loop 1 is full.
class TFullLoopWindow {
public:
    TFullLoopWindow()
    {
        TMainFormOptions options;
        options.Settings = &fStore;
        options.ProtocolButtonsPath = KRN_PROTOCOL_BUTTONS_FILE;
        options.SerialPorts = [] { return std::vector<TSerialPortEntry>(); };
        fForm = std::make_unique<TMainForm>(options);
        fForm->FormInitialise();
        fForm->show();
        QApplication::processEvents();
        TSiteFile& site = fForm->SiteFile();
        site.SetSystemType(TSystemType::stVANTLoop);
        fForm->RefreshProtocolControls();
        const auto catalogue = DeviceCatalogue(TSystemType::stVANTLoop);
        TZYLLoop& loop = *site.ZYLLoop1();
        for (int i = 1; i <= kLoopSlotCount; ++i) {
            TDeviceType& device = *loop.GetDevice(i);
            device.SetDevType(catalogue[static_cast<std::size_t>(i) % catalogue.size()].Code);
            loop.SetDefaults(i);
            device.SetZone(i % 33);
            device.SetName("Device " + IntToStr(i));
            device.SetTypeChanged(i % 17 == 0);
        }
        fForm->RefreshControls();
    }
    ~TFullLoopWindow() { fForm->SiteFile().SetIsDirty(false); }

    TMainForm& Form() { return *fForm; }

private:
    TSigMemoryStore fStore;
    std::unique_ptr<TMainForm> fForm;
};

// Made once for all benchmarks and never destroyed: a static destroyed at exit would destroy its widgets
// after the application they belong to has gone.
TFullLoopWindow& Window()
{
    static TFullLoopWindow* const window = new TFullLoopWindow;
    return *window;
}

void BM_PaintFullLoopView(benchmark::State& State)
{
    TMainForm& form = Window().Form();
    form.SetActivePageIndex(kPageLoop1);
    TfrmLoop& view = *form.LoopPage(1)->LoopView();
    view.RefreshLoop();
    QWidget& grid = *view.dwgLoop();
    const qreal scale = static_cast<qreal>(State.range(0));
    QImage image(grid.size() * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    for (auto _ : State) {
        grid.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    State.counters["cells"] = view.MaxCellIndex();
}
BENCHMARK(BM_PaintFullLoopView)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_RefillLoopSummaryOfAFullLoop(benchmark::State& State)
{
    TMainForm& form = Window().Form();
    form.SetActivePageIndex(kPageLoopSummary);
    TLoopSummaryPage& page = *form.LoopSummaryPage();
    for (auto _ : State)
        page.RefreshLoopSummary();
    State.counters["rows"] = form.SiteFile().ZYLLoop1()->MaxCellCount();
}
BENCHMARK(BM_RefillLoopSummaryOfAFullLoop)->Unit(benchmark::kMillisecond);

// The refill as the engineer sees it: the rows refilled, then the grid drawn.
void BM_RefillAndDrawLoopSummaryOfAFullLoop(benchmark::State& State)
{
    TMainForm& form = Window().Form();
    form.SetActivePageIndex(kPageLoopSummary);
    TLoopSummaryPage& page = *form.LoopSummaryPage();
    QWidget& grid = *page.findChild<QWidget*>(QStringLiteral("sgrdLoop"));
    QImage image(grid.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : State) {
        page.RefreshLoopSummary();
        grid.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_RefillAndDrawLoopSummaryOfAFullLoop)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace krn
