// Opening and saving a fully populated site document (every slot of both loops fitted and named,
// every zone, rule and network entry changed): 17,804 lines, 466,879 bytes.
#include "site/populatedsite.h"

#include "framework/sigtextfile.h"
#include "site/sitefile.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

using namespace krn;

namespace {

// A populated site saved once into a scratch folder, shared by the benchmarks.
struct TSavedSite {
    std::filesystem::path Folder;
    std::string FileName;
    std::string Text;

    TSavedSite()
    {
        std::random_device seed;
        Folder = std::filesystem::temp_directory_path() / ("krn_bench_site_" + std::to_string(seed()));
        std::filesystem::create_directories(Folder);
        FileName = (Folder / "populated.krn").string();
        auto site = testing::NewPopulatedSite();
        if (!site->SaveAs(FileName))
            throw std::runtime_error(site->LastSaveError());
        Text = SigReadFileBytes(FileName).value_or(std::string());
    }
    ~TSavedSite()
    {
        std::error_code ec;
        std::filesystem::remove_all(Folder, ec);
    }
};

const TSavedSite& Saved()
{
    static const TSavedSite saved;
    return saved;
}

// Open: a new document, the file read and decoded, every line parsed into the tree.
void BM_SiteOpen(benchmark::State& state)
{
    const TSavedSite& saved = Saved();
    auto site = NewRoot<TSiteFile>();
    for (auto _ : state) {
        if (!site->Load(saved.FileName) || site->ErrorList().Count() != 0)
            state.SkipWithError("the populated site did not open cleanly");
        benchmark::DoNotOptimize(site.get());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(saved.Text.size()));
}
BENCHMARK(BM_SiteOpen)->Unit(benchmark::kMillisecond);

// Save: the tree written as lines and stored with a safe replace (written beside, flushed to the
// disk, renamed over the old file).
void BM_SiteSave(benchmark::State& state)
{
    const TSavedSite& saved = Saved();
    auto site = testing::NewPopulatedSite();
    const std::string fileName = (saved.Folder / "saved.krn").string();
    for (auto _ : state) {
        site->SetIsDirty(true);
        if (!site->SaveAs(fileName))
            state.SkipWithError(site->LastSaveError().c_str());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(saved.Text.size()));
}
BENCHMARK(BM_SiteSave)->Unit(benchmark::kMillisecond);

// The same two without the disk: the text parsed into a new document, and the document written as text.
void BM_SiteReadText(benchmark::State& state)
{
    const TSavedSite& saved = Saved();
    auto site = NewRoot<TSiteFile>();
    for (auto _ : state) {
        site->New();
        if (!site->LoadFromLines(SigSplitLines(saved.Text)))
            state.SkipWithError("the populated site did not read");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(saved.Text.size()));
}
BENCHMARK(BM_SiteReadText)->Unit(benchmark::kMillisecond);

void BM_SiteWriteText(benchmark::State& state)
{
    const TSavedSite& saved = Saved();
    auto site = testing::NewPopulatedSite();
    for (auto _ : state) {
        std::string text = SigJoinLines(site->SaveToLines());
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(saved.Text.size()));
}
BENCHMARK(BM_SiteWriteText)->Unit(benchmark::kMillisecond);

} // namespace
