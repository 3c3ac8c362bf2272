// Writing and reading a document of about 18,000 lines: two arrays of 255 records of ten leaves
// and two small arrays each, plus a few hundred other lines.
#include "framework/sigarrayproperty.h"
#include "framework/sigbooleanproperty.h"
#include "framework/sigfileproperty.h"
#include "framework/sigintegerarray.h"
#include "framework/sigintegerproperty.h"
#include "framework/sigstringarray.h"
#include "framework/sigstrings.h"
#include "framework/sigtextfile.h"
#include "framework/sigtextproperty.h"

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace krn;

namespace {

class TDevice : public TSigCompoundProperty {
public:
    TDevice(const std::string& pName, const std::string& pIndex, TSigCompoundProperty* pOwner)
        : TSigCompoundProperty(pName, pIndex, pOwner)
    {
        // Five integer, three text and two boolean properties make the ten leaves of each record;
        // Populate later tells them apart by their property type, not by these names.
        for (const char* n : {"Device Type", "Zone", "Group", "Name Index", "Flags"})
            NewProperty<TSigIntegerProperty>(n, this);
        for (const char* n : {"Name", "Hint", "Location"})
            NewProperty<TSigTextProperty>(n, this);
        for (const char* n : {"Has Base Sounder", "Type Changed"})
            NewProperty<TSigBooleanProperty>(n, this);
        // Both small arrays get SetMax(7), and Populate fills indices 0 through Max, so each array
        // holds eight items.
        NewProperty<TSigIntegerArray>("Shared Data", this)->SetMax(7);
        NewProperty<TSigStringArray>("SubName", this)->SetMax(7);
    }
};

class TDeviceArray : public TSigArrayProperty {
public:
    using TSigArrayProperty::TSigArrayProperty;
    // When a child line is read, only a child named "Item" is built, as a full TDevice with its
    // fields in place; any other name gets nullptr.
    TSigBaseProperty* CreateChild(const std::string& pName, const std::string& pIndex, const std::string&,
                                  const std::string&, tErrorList*, int, int) override
    {
        return SameText(pName, "Item") ? NewProperty<TDevice>("Item", pIndex, this) : nullptr;
    }
};

class TBenchDocument : public TSigFileProperty {
public:
    TBenchDocument() : TSigFileProperty("KRNTools")
    {
        // SetMax(254) gives indices 0 to 254, so each loop holds 255 records. Populate reaches the
        // loops as entries 0 and 1, so they must stay the first two properties made here.
        for (const char* loop : {"Loop 1", "Loop 2"})
            NewProperty<TDeviceArray>(loop, this)->SetMax(254);
        auto* names = NewProperty<TSigStringArray>("Names", this);
        names->SetMax(255);
        // The hundred site fields stay empty: Populate fills only the two loops.
        for (int i = 0; i < 100; ++i)
            NewProperty<TSigTextProperty>("Site Field " + IntToStr(i), this);
    }
};

// Every value depends on the record index, so no two records write the same text.
void Populate(TBenchDocument& doc)
{
    for (int a = 0; a < 2; ++a) {
        auto* loop = dynamic_cast<TDeviceArray*>(doc.GetEntry(a));
        for (int i = 0; i <= loop->Max(); ++i) {
            auto* dev = dynamic_cast<TSigCompoundProperty*>(loop->GetItem(i));
            for (int c = 0; c < dev->Count(); ++c) {
                TSigBaseProperty* p = dev->GetEntry(c);
                // Arrays are tested first so their items are filled one by one. For example, item
                // 2 of record 3 gets "9" (2 * 3 + 3).
                if (auto* arr = dynamic_cast<TSigArrayProperty*>(p)) {
                    for (int k = 0; k <= arr->Max(); ++k)
                        arr->GetItem(k)->SetValue(IntToStr(k * 3 + i));
                } else if (dynamic_cast<TSigBooleanProperty*>(p)) {
                    p->SetValue(i % 2 ? "TRUE" : "FALSE");
                } else if (dynamic_cast<TSigIntegerProperty*>(p)) {
                    // For record 3, "Zone" (entry 1) gets "4" and "Device Type" (entry 0) gets
                    // "3".
                    p->SetValue(IntToStr(i + c));
                } else {
                    p->SetValue("Device " + IntToStr(i) + " on loop " + IntToStr(a + 1) + " corridor");
                }
            }
        }
    }
}

// The same populated document as text, made once so that BM_ReadDocument times only the reading.
std::string DocumentText()
{
    auto doc = NewRoot<TBenchDocument>();
    Populate(*doc);
    return SigJoinLines(doc->SaveToLines());
}

void BM_WriteDocument(benchmark::State& state)
{
    auto doc = NewRoot<TBenchDocument>();
    Populate(*doc);
    // The byte and line totals build up over all iterations; the kIsRate counter divides the line
    // total by the elapsed time.
    std::size_t lines = 0, bytes = 0;
    for (auto _ : state) {
        const std::string text = SigJoinLines(doc->SaveToLines());
        benchmark::DoNotOptimize(text.data());
        bytes += text.size();
        lines += static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    state.counters["lines/s"] = benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
}

void BM_ReadDocument(benchmark::State& state)
{
    const std::string text = DocumentText();
    const auto lineCount = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    for (auto _ : state) {
        // A new root each iteration keeps every read starting from an empty tree.
        auto doc = NewRoot<TBenchDocument>();
        const bool ok = doc->LoadFromLines(SigSplitLines(text));
        // A read that returns true but logs errors still counts as a failure.
        if (!ok || doc->ErrorList().Count() != 0)
            state.SkipWithError("the document did not read back cleanly");
        benchmark::DoNotOptimize(doc.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * lineCount), benchmark::Counter::kIsRate);
    state.counters["lines"] = static_cast<double>(lineCount);
}

BENCHMARK(BM_WriteDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDocument)->Unit(benchmark::kMillisecond);

} // namespace
