// The time F1 takes to show a page's topic in the help window, and the size of the manual.
//
// BM_F1FirstInARun: the first F1 of a run (the help engine is opened, the window made, the topic laid
// out and painted) on a warm start: the help collection was made by an earlier run. BM_F1Again: F1 on
// another page with the help window open.
#include "help/helpmanual.h"
#include "help/helpwindow.h"
#include "memorystore.h"
#include "ui/mainform.h"

#include <QAction>
#include <QApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace krn {
namespace {

struct TBenchWindow {
    testing::TMemoryStore Store;
    std::unique_ptr<TMainForm> Form;

    explicit TBenchWindow(const QString& pCollection)
    {
        TMainFormOptions options;
        options.Settings = &Store;
        options.ProtocolButtonsPath = KRN_PROTOCOL_BUTTONS_FILE;
        options.SerialPorts = [] { return std::vector<TSerialPortEntry>(); };
        options.Help.ManualFile = KRN_MANUAL_FILE;
        options.Help.CollectionFolder = pCollection.toStdString();
        options.RecoveryFolder = (pCollection + QStringLiteral("/recovery")).toStdString();
        Form = std::make_unique<TMainForm>(options);
        Form->FormInitialise();
        Form->show();
        QApplication::processEvents();
    }
    ~TBenchWindow() { Form->SiteFile().SetIsDirty(false); }

    void PressF1()
    {
        Form->findChild<QAction*>(QStringLiteral("HelpTopic"))->trigger();
        QApplication::processEvents(); // laid out and painted
    }
};

qint64 FolderBytes(const QString& pFolder)
{
    qint64 bytes = 0;
    for (QDirIterator it(pFolder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
        bytes += QFileInfo(it.next()).size();
    return bytes;
}

QTemporaryDir& Collection()
{
    static QTemporaryDir dir;
    return dir;
}

void BM_F1FirstInARun(benchmark::State& state)
{
    {
        // An earlier run: the collection is made and the search index built.
        TBenchWindow earlier(Collection().path());
        earlier.PressF1();
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<TBenchWindow>(Collection().path());
        window->Form->SetActivePageIndex(kPageZoneConfig);
        state.ResumeTiming();
        window->PressF1();
        state.PauseTiming();
        if (!window->Form->Manual().Window() || !window->Form->Manual().Window()->isVisible())
            state.SkipWithError("F1 showed no help window");
        window.reset();
        state.ResumeTiming();
    }
    state.counters["manual_bytes"] = static_cast<double>(QFileInfo(QStringLiteral(KRN_MANUAL_FILE)).size());
    state.counters["collection_bytes"] = static_cast<double>(FolderBytes(Collection().path()));
}
BENCHMARK(BM_F1FirstInARun)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_F1Again(benchmark::State& state)
{
    TBenchWindow window(Collection().path());
    window.PressF1();
    const int pages[] = {kPageLoopSummary, kPageZoneConfig, kPageSiteConfig, kPageCEConfig};
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        window.Form->SetActivePageIndex(pages[i++ % 4]);
        state.ResumeTiming();
        window.PressF1();
    }
}
BENCHMARK(BM_F1Again)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace krn
