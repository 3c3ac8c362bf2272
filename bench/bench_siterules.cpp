// Checking a site against the document rules, as every save to the panel does before it opens the
// port: a fully populated two-loop site within the rules (every slot of both loops fitted and named,
// every zone, rule and network entry set), and the same site with a value beyond the rules in each
// section, as the list on opening it is made.
#include "comms/panelsite.h"

#include "site/sitefile.h"
#include "site/siterules.h"

#include <benchmark/benchmark.h>

using namespace krn;

namespace {

// Everything, as the save of everything and "krntools check" check it.
void BM_CheckPopulatedSite(benchmark::State& state)
{
    const auto site = test::NewPanelSite(static_cast<TSystemType>(state.range(0)), 2);
    if (!CheckSiteRules(*site, {}).Empty())
        state.SkipWithError("the populated site is not within the rules");
    for (auto _ : state)
        benchmark::DoNotOptimize(CheckSiteRules(*site, {}));
}
BENCHMARK(BM_CheckPopulatedSite)
    ->Arg(static_cast<int>(TSystemType::stApolloLoop))
    ->Arg(static_cast<int>(TSystemType::stVANTLoop))
    ->Unit(benchmark::kMillisecond);

// One section, as the save of a page checks it.
void BM_CheckZoneSection(benchmark::State& state)
{
    const auto site = test::NewPanelSite(TSystemType::stApolloLoop, 2);
    for (auto _ : state)
        benchmark::DoNotOptimize(CheckSiteRules(*site, {}, rsAddress | rsZones | rsPhased | rsQuiescent | rsDayNight));
}
BENCHMARK(BM_CheckZoneSection)->Unit(benchmark::kMillisecond);

// A document edited elsewhere: a violation in every section, and every device name too long.
void BM_CheckSiteBeyondTheRules(benchmark::State& state)
{
    auto site = test::NewPanelSite(TSystemType::stApolloLoop, 2);
    for (int i = 1; i <= kLoopSlotCount; ++i)
        site->ZYLLoop1()->GetDevice(i)->SetName(std::string(30, 'n') + std::to_string(i));
    site->ZoneList()->GetZone(3)->SetName(std::string(120, 'x'));
    site->ZoneList()->GetZone(4)->SetSounderDelay(99999);
    site->C_ETable()->GetC_ETable(3)->SetC_EArray(kCEAction, 55);
    site->SetNightEnd("77:88");
    site->RepeaterList()->GetRepeater(2)->SetName(std::string(20, 'r'));
    std::size_t count = 0;
    for (auto _ : state) {
        const TSiteRuleList list = CheckSiteRules(*site, {});
        count = list.Count();
        benchmark::DoNotOptimize(list);
    }
    state.counters["violations"] = static_cast<double>(count);
}
BENCHMARK(BM_CheckSiteBeyondTheRules)->Unit(benchmark::kMillisecond);

} // namespace
