// krntools report: the command line in process, and the program itself without a display.
#include "pdftesting.h"
#include "reportsite.h"

#include "app/cli.h"
#include "app/platformcommands.h"
#include "comms/eventlogfile.h"
#include "printer/pagemetrics.h"

#include <QPageSize>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>

#include <gtest/gtest.h>

#include <sstream>

namespace krn {
namespace {

using namespace krn::testing;

// Result of one in-process run: the exit code and everything written to standard output and
// standard error.
struct TRun {
    int Code;
    std::string Out;
    std::string Err;
};

// Puts the report sub-command in front, so callers pass only its own arguments, then runs the
// command line with string streams in place of the console and returns both as strings.
TRun Report(std::vector<std::string> pArgs)
{
    pArgs.insert(pArgs.begin(), "report");
    std::ostringstream out;
    std::ostringstream err;
    const int code = cli::RunCommandLine(pArgs, out, err, cli::PlatformSubCommands());
    return {code, out.str(), err.str()};
}

class CmdReport : public ::testing::Test {
protected:
    // Every test starts from the fixture site saved in a scratch directory; the ASSERT stops the
    // test if saving fails, since each run below reads that file.
    void SetUp() override
    {
        fSiteFile = fDir.File("site.krn").string();
        ASSERT_TRUE(NewReportSite()->SaveAs(fSiteFile));
    }
    // Full path of a file in the scratch directory, as a string for the command line.
    std::string Out(const char* pName) const { return fDir.File(pName).string(); }

    TPdfScratchDir fDir;
    std::string fSiteFile;
};

TEST_F(CmdReport, HelpAndWrongCommandLines)
{
    const TRun help = Report({"--help"});
    EXPECT_EQ(help.Code, cli::kExitOK);
    EXPECT_NE(help.Out.find("Usage: krntools report FILE.krn -o OUT.pdf"), std::string::npos);

    // Each wrong command line must exit with the usage code and print both its own message and the
    // usage text on standard error.
    const struct {
        std::vector<std::string> Args;
        const char* Message;
    } wrong[] = {
        {{}, "a FILE.krn is required"},
        {{"site.krn"}, "-o OUT.pdf is required"},
        {{"a.krn", "b.krn", "-o", "x.pdf"}, "only one FILE.krn may be given"},
        {{"site.krn", "-o"}, "-o needs a value"},
        {{"site.krn", "-o", "x.pdf", "--colour"}, "unknown option '--colour'"},
        {{"site.krn", "-o", "x.pdf", "--order", "name"}, "--order is number, type or zone"},
        {{"site.krn", "-o", "x.pdf", "--sections", "site,zone"}, "unknown section 'zone'"},
        {{"site.krn", "-o", "x.pdf", "--sections", ","}, "needs at least one section"},
        {{"site.krn", "-o", "x.pdf", "--sections", "log"}, "the log section needs --log FILE.log"},
        {{"site.krn", "-o", "x.pdf", "--paper", "a5"}, "--paper is a4 or letter"},
    };
    for (const auto& w : wrong) {
        const TRun run = Report(w.Args);
        EXPECT_EQ(run.Code, cli::kExitUsage) << w.Message;
        EXPECT_NE(run.Err.find(w.Message), std::string::npos) << run.Err;
        EXPECT_NE(run.Err.find("Usage: krntools report"), std::string::npos) << w.Message;
    }
}

TEST_F(CmdReport, WritesTheChosenSections)
{
    const TRun run = Report({fSiteFile, "-o", Out("zones.pdf"), "--sections", "zones,network"});
    ASSERT_EQ(run.Code, cli::kExitOK) << run.Err;
    // With only zones and network chosen, the small fixture fills two pages and the site section
    // is absent.
    EXPECT_EQ(PdfPageCount(fDir.File("zones.pdf")), 2);
    const QString text = PdfText(fDir.File("zones.pdf"));
    EXPECT_TRUE(text.contains(QStringLiteral("Zone Configuration")));
    EXPECT_TRUE(text.contains(QStringLiteral("Network Configuration")));
    EXPECT_FALSE(text.contains(QStringLiteral("Site Configuration")));
}

TEST_F(CmdReport, EveryDefaultSectionAndTheLogFromItsFile)
{
    TSigLines log{"FIRE Zone 2 Kitchen 12:00:01", "RESET 12:05:00"};
    // An empty string back from the log writer means the save succeeded.
    ASSERT_EQ(SaveEventLog(Out("events.log"), log), "");
    // The option=value forms are used here, beside the separate-value forms used elsewhere.
    const TRun run =
        Report({fSiteFile, "--output=" + Out("all.pdf"), "--fitted-only", "--order=zone", "--log", Out("events.log")});
    ASSERT_EQ(run.Code, cli::kExitOK) << run.Err;
    const QString text = PdfText(fDir.File("all.pdf"));
    // Without --sections every default section is written, the event log section comes in because
    // --log is given, and its lines come from the file.
    for (const char* part : {"Site Configuration", "Loop 1 Configuration", "Zone Configuration", "Group Configuration",
                             "Output Set Configuration", "Cause & Effect Configuration", "Network Configuration",
                             "ZYL Tools - Comments", "ZYL Tools - Event log", "FIRE Zone 2 Kitchen 12:00:01"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part;
    // With --fitted-only, devices that are not fitted are left out, so that text must not appear.
    EXPECT_FALSE(text.contains(QStringLiteral("Not Fitted")));
}

TEST_F(CmdReport, ThePaperIsChosenOrTheSystemsDefault)
{
    const struct {
        std::vector<std::string> Paper;
        const char* Environment; // PAPERSIZE, the system's default paper where no printer names one
        QPageSize::PageSizeId Size;
    } cases[] = {
        {{"--paper", "a4"}, "letter", QPageSize::A4},
        {{"--paper=letter"}, "a4", QPageSize::Letter},
        {{}, "letter", QPageSize::Letter},
        {{}, "a4", QPageSize::A4},
    };
    // PAPERSIZE is changed for each case, so its earlier value is kept here; a null value means it
    // was unset.
    const QByteArray saved = qgetenv("PAPERSIZE");
    for (const auto& c : cases) {
        qputenv("PAPERSIZE", c.Environment);
        std::vector<std::string> args{fSiteFile, "-o", Out("paper.pdf"), "--sections", "site"};
        args.insert(args.end(), c.Paper.begin(), c.Paper.end());
        const TRun run = Report(args);
        ASSERT_EQ(run.Code, cli::kExitOK) << run.Err;
        // A default printer's paper comes before the named one.
        const QPageSize expected = c.Paper.empty() && HasInstalledPrinter() ? DefaultPaperSize() : QPageSize(c.Size);
        const QSize points = expected.sizePoints();
        // The page size is read from the written file in points, for example A4 as 595 x 842 pts.
        const QString info = RunPopplerTool(QStringLiteral("pdfinfo"), {QString::fromStdString(Out("paper.pdf"))});
        EXPECT_TRUE(info.contains(QStringLiteral("%1 x %2 pts").arg(points.width()).arg(points.height())))
            << c.Environment << "\n"
            << info.toStdString();
    }
    // Put the variable back as it was, unsetting it if it was absent.
    if (saved.isNull())
        qunsetenv("PAPERSIZE");
    else
        qputenv("PAPERSIZE", saved);
}

TEST_F(CmdReport, OldFirmwareLeavesOutTheSetsWithANote)
{
    auto site = NewReportSite();
    // An older main version: the run must still succeed, warn on standard error that output sets
    // are left out, and write the other chosen sections.
    site->SetMainVersion("07A00");
    ASSERT_TRUE(site->SaveAs(Out("old.krn")));
    const TRun run = Report({Out("old.krn"), "-o", Out("old.pdf"), "--sections", "sets,zones"});
    ASSERT_EQ(run.Code, cli::kExitOK) << run.Err;
    EXPECT_NE(run.Err.find("the output sets are left out"), std::string::npos) << run.Err;
    const QString text = PdfText(fDir.File("old.pdf"));
    EXPECT_FALSE(text.contains(QStringLiteral("Output Set Configuration")));
    EXPECT_TRUE(text.contains(QStringLiteral("Zone Configuration")));
}

TEST_F(CmdReport, WhatCannotBeReadOrWrittenFailsWithItsMessage)
{
    const struct {
        std::vector<std::string> Args;
        const char* Message;
    } failures[] = {
        {{"missing.krn", "-o", "x.pdf"}, "cannot read the site 'missing.krn'"},
        {{"SITE", "-o", "OUTDIR/no/such/folder.pdf"}, "cannot write 'OUTDIR/no/such/folder.pdf'"},
        {{"SITE", "-o", "OUTDIR/x.pdf", "--log", "OUTDIR/none.log"}, "cannot read the event log 'OUTDIR/none.log'"},
    };
    // The scratch directory path replaces the whole OUTDIR/ prefix, slash included.
    const std::string outDir = fDir.File("").string();
    for (const auto& f : failures) {
        std::vector<std::string> args;
        std::string message = f.Message;
        // SITE becomes the saved fixture, and a leading OUTDIR/ (7 characters) becomes the scratch
        // directory; arg is a copy, so the table is left as it is.
        for (std::string arg : f.Args) {
            if (arg == "SITE")
                arg = fSiteFile;
            if (arg.rfind("OUTDIR/", 0) == 0)
                arg = outDir + arg.substr(7);
            args.push_back(arg);
        }
        // The expected message names the same real path, so its placeholder is replaced the same
        // way.
        if (message.find("OUTDIR/") != std::string::npos)
            message.replace(message.find("OUTDIR/"), 7, outDir);
        const TRun run = Report(args);
        // Files that cannot be read or written give the failure code, not the usage code.
        EXPECT_EQ(run.Code, cli::kExitFailure) << message;
        EXPECT_NE(run.Err.find(message), std::string::npos) << run.Err;
    }
}

TEST_F(CmdReport, TheProgramRunsWithoutADisplay)
{
    // Runs the built program as its own process with every display variable removed, so it must
    // start and write the PDF without a display.
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(KRN_KRNTOOLS_PATH),
                  {QStringLiteral("report"), QString::fromStdString(fSiteFile), QStringLiteral("-o"),
                   fDir.FileName("program.pdf"), QStringLiteral("--sections"), QStringLiteral("site")});
    // Waits at most 60 seconds; a timeout fails the test at once.
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    // The fixture's client name in the text shows the site section really was rendered.
    EXPECT_TRUE(PdfText(fDir.File("program.pdf")).contains(QStringLiteral("North Works Ltd")));
}

} // namespace
} // namespace krn
