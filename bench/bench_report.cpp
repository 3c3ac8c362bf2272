// The full configuration report of a fully populated two-loop site, written to a PDF file: every
// section, the comments and an event log.
#include "site/populatedsite.h"

#include "reports/reportpdf.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void BM_FullReportToPdf(benchmark::State& state)
{
    auto site = krn::testing::NewPopulatedSite(krn::TSystemType::stVANTLoop);
    site->SetNoOfLoops(2);
    QStringList log;
    for (int i = 0; i < 200; ++i)
        log << QStringLiteral("%1 FIRE Zone %2 detector %3").arg(i).arg(i % 32 + 1).arg(i % 126 + 1);
    krn::TReportOptions options;
    options.Log = true;
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("report.pdf"));
    for (auto _ : state)
        krn::ExportReportPdf(*site, options, log, file);
    state.counters["bytes"] = static_cast<double>(QFileInfo(file).size());
}
BENCHMARK(BM_FullReportToPdf)->Unit(benchmark::kMillisecond);

} // namespace
