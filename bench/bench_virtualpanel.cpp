// The virtual panel's own cost: answering requests from a populated site, directly from its memory and
// through the in-memory line (frame assembly, log, reply), and storing save records. Virtual time, so
// the figures are the panel's processing time only, not a line's.
#include "sim/simtesthelpers.h"
#include "site/populatedsite.h"

#include "comms/memoryserialpair.h"
#include "comms/virtualtime.h"
#include "sim/virtualpanel.h"

#include <benchmark/benchmark.h>

using namespace krn;

namespace {

using krn::simtest::Frame;

// The "I" requests of both loops of a VANT panel: 2 x 255 points.
std::vector<std::string> LoopRequests()
{
    std::vector<std::string> frames;
    for (int loop = 0; loop <= 1; ++loop)
        for (int point = 1; point <= 255; ++point)
            frames.push_back(Frame(1, 'I', {static_cast<char>(point), static_cast<char>(loop)}));
    return frames;
}

void BM_MemoryAnswersPointRequests(benchmark::State& state)
{
    TPanelMemory memory(testing::NewPopulatedSite(TSystemType::stVANTLoop));
    memory.SetNoOfLoops(2);
    std::int64_t answered = 0;
    for (auto _ : state)
        for (int point = 1; point <= 255; ++point) {
            const TPanelAnswer a = memory.Answer('I', std::string{static_cast<char>(point), '\0'});
            benchmark::DoNotOptimize(a.Bytes.data());
            ++answered;
        }
    state.SetItemsProcessed(answered);
}
BENCHMARK(BM_MemoryAnswersPointRequests);

void BM_PanelAnswersBothLoopsThroughTheLine(benchmark::State& state)
{
    TVirtualTime time;
    TMemorySerialPair pair(&time);
    pair.A().Open("tool");
    TVirtualPanel panel(testing::NewPopulatedSite(TSystemType::stVANTLoop));
    panel.Memory().SetNoOfLoops(2);
    panel.SetClock(&time);
    panel.Attach(pair.B());
    panel.SetKeepLog(false);
    const std::vector<std::string> frames = LoopRequests();
    std::int64_t answered = 0;
    for (auto _ : state) {
        for (const std::string& f : frames) {
            pair.A().Send(f);
            panel.Poll();
            benchmark::DoNotOptimize(pair.A().ReceiveAll());
        }
        answered += static_cast<std::int64_t>(frames.size());
    }
    state.SetItemsProcessed(answered);
}
BENCHMARK(BM_PanelAnswersBothLoopsThroughTheLine);

void BM_MemoryStoresZoneTimerRecords(benchmark::State& state)
{
    TPanelMemory memory(TSystemType::stApolloLoop);
    std::string record(20, '\0');
    record[9] = 'A';
    record[10] = 'N';
    std::int64_t stored = 0;
    for (auto _ : state)
        for (int zone = 0; zone <= 40; ++zone) {
            record[0] = static_cast<char>(zone);
            record[1] = static_cast<char>(stored);
            benchmark::DoNotOptimize(memory.Answer('[', record).Kind);
            ++stored;
        }
    state.SetItemsProcessed(stored);
}
BENCHMARK(BM_MemoryStoresZoneTimerRecords);

} // namespace
