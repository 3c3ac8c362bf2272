// The report as a reader of its PDF file sees it: the text of every page, extracted with pdftotext.
#include "pdftesting.h"
#include "reportsite.h"

#include "reports/reportpdf.h"
#include "reports/reports.h"

#include <QPageSize>
#include <QRegularExpression>

#include "framework/sigerror.h"

#include <fstream>

#include <gtest/gtest.h>

namespace krn {
namespace {

using namespace krn::testing;

// A fixed clock for the exports, so the footers carry a known time and date: 14:05:09 and
// 07/03/2031 in the footer pattern below.
const QDateTime kNow(QDate(2031, 3, 7), QTime(14, 5, 9));

// The text of each page of a PDF file, page 1 first.
QStringList PageTexts(const std::filesystem::path& pFile)
{
    // Pages are extracted one at a time so that each keeps its own text; index 0 holds page 1.
    QStringList pages;
    const int count = PdfPageCount(pFile);
    for (int p = 1; p <= count; ++p)
        pages << PdfText(pFile, p);
    return pages;
}

// The pages whose text contains pText (1-based).
std::vector<int> PagesWith(const QStringList& pPages, const QString& pText)
{
    std::vector<int> found;
    for (int p = 0; p < pPages.size(); ++p)
        if (pPages[p].contains(pText))
            found.push_back(p + 1);
    return found;
}

// The multiline option makes ^ and $ match at every line break, so an anchored pattern must match
// one whole extracted line.
bool HasLine(const QString& pText, const QString& pPattern)
{
    return QRegularExpression(pPattern, QRegularExpression::MultilineOption).match(pText).hasMatch();
}

class ReportPdf : public ::testing::Test {
protected:
    // Exports on A4 with the shared log lines and the fixed clock, then returns the page texts;
    // pName lets one test keep two exports apart.
    QStringList Export(const TReportOptions& pOptions, const char* pName = "report.pdf")
    {
        const QPageSize a4(QPageSize::A4);
        ExportReportPdf(*fSite, pOptions, ReportLogLines(), fDir.FileName(pName), &a4, kNow);
        return PageTexts(fDir.File(pName));
    }

    // Each test gets a fresh site and its own scratch folder.
    std::unique_ptr<TSiteFile> fSite = NewReportSite();
    TPdfScratchDir fDir;
};

TEST_F(ReportPdf, EverySectionWithItsTitleAndFooters)
{
    // Default options plus the log select every section.
    TReportOptions all;
    all.Log = true;
    const QStringList pages = Export(all);
    ASSERT_FALSE(pages.isEmpty());

    // Each section begins on a page of its own, in the order of the options.
    const char* titles[] = {"Site Configuration",
                            "Loop 1 Configuration",
                            "Loop 2 Configuration",
                            "Zone Configuration",
                            "Group Configuration",
                            "Output Set Configuration",
                            "Cause & Effect Configuration",
                            "Network Configuration",
                            kCommentsTitle,
                            kLogTitle};
    int previous = 0;
    // Each title's first page must come after the previous title's last page, so sections appear
    // in this order and never share a page.
    for (const char* title : titles) {
        const std::vector<int> on = PagesWith(pages, QString::fromUtf8(title));
        ASSERT_FALSE(on.empty()) << title;
        EXPECT_GT(on.front(), previous) << title;
        previous = on.back();
    }
    // 126 Apollo slots need more than one page: the loop's title and headings are repeated.
    const std::vector<int> loop1 = PagesWith(pages, QStringLiteral("Loop 1 Configuration"));
    // The loop's title must appear on two or more pages, and each of those pages must repeat the
    // column headings line.
    ASSERT_GE(loop1.size(), 2u);
    for (const int p : loop1)
        EXPECT_TRUE(HasLine(pages[p - 1], QStringLiteral("^\\s*Dev\\s+Sub\\s+Type\\s+Zone/Group\\s+Device Name"))) << p;

    // Every report page has the footer with the running page number; the comments and the log, printed
    // as the editors print them, have none.
    const int reportPages = PagesWith(pages, QString::fromUtf8(kCommentsTitle)).front() - 1;
    for (int p = 1; p <= reportPages; ++p) {
        const QString& text = pages[p - 1];
        // The footer carries the service number, page p, and the time and date from kNow, with the
        // date written day first.
        EXPECT_TRUE(
            HasLine(text, QStringLiteral("Service Number : SN-4471\\s+Page %1\\s+14:05:09\\s+07/03/2031").arg(p)))
            << "page " << p << "\n"
            << text.toStdString();
    }
    // Pages after the report, comments and log alike, carry no footer.
    for (int p = reportPages + 1; p <= pages.size(); ++p)
        EXPECT_FALSE(pages[p - 1].contains(QStringLiteral("Service Number :"))) << p;

    EXPECT_TRUE(pages.join(QString()).contains(QStringLiteral("Commissioned in spring.")));
    // The log comes last, so its line must be on the final page.
    EXPECT_TRUE(pages.last().contains(QStringLiteral("FIRE Zone 2 Kitchen 12:00:01")));
    // The log is in landscape.
    const QString info = RunPopplerTool(QStringLiteral("pdfinfo"),
                                        {QStringLiteral("-f"), QString::number(pages.size()), QStringLiteral("-l"),
                                         QString::number(pages.size()), fDir.FileName("report.pdf")});
    EXPECT_TRUE(info.contains(QStringLiteral("842 x 595 pts"))) << info.toStdString();
}

TEST_F(ReportPdf, LoopRowsShowTypeZoneAndName)
{
    // The braces set the leading members in declaration order; the remaining sections are cleared
    // explicitly so that only loop sections print.
    TReportOptions loops{false, true};
    loops.Zones = loops.Groups = loops.Sets = loops.CauseEffect = loops.Network = loops.Comments = false;
    const QString text = Export(loops).join(QString());
    // Row patterns are anchored at both ends, so an extra or missing column fails the match.
    EXPECT_TRUE(
        HasLine(text, QStringLiteral("^\\s*5\\s+XP95/S90 Opt \\+ Base Sounder \\(Group 3\\)\\s+Zone 2- Kitchen\\s+"
                                     "Hall smoke\\s*$")))
        << text.toStdString();
    EXPECT_TRUE(HasLine(text, QStringLiteral("^\\s*7\\s+0\\s+I/O Unit\\s+Zone 2- Kitchen\\s+Plant room\\s*$")));
    EXPECT_TRUE(HasLine(text, QStringLiteral("^\\s*1\\s+Fan plant\\s+Fan stop\\s*$")));
    EXPECT_TRUE(HasLine(text, QStringLiteral("^\\s*2\\s+Not Used\\s+Spare\\s*$")));
    EXPECT_TRUE(HasLine(text, QStringLiteral("^\\s*3\\s+Zone 32- Lift shaft\\s+LIFT RECALL\\s*$")));
    EXPECT_TRUE(HasLine(text, QStringLiteral("^\\s*9\\s+Sndr/SCU\\s+Ground floor bells\\s+Hall smoke\\s*$")));
}

TEST_F(ReportPdf, AnOnlyFittedZoneOrderedLoopWithoutDevicesHasOnlyItsHeadingAndFooter)
{
    // The third and fourth values add fitted-only and zone order to the loops-only selection.
    TReportOptions loops{false, true, true, TLoopOrder::loByZone};
    loops.Zones = loops.Groups = loops.Sets = loops.CauseEffect = loops.Network = loops.Comments = false;
    const QStringList pages = Export(loops);
    // Exactly two pages are expected, one per loop.
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Loop 1 Configuration")));
    EXPECT_TRUE(HasLine(pages[0], QStringLiteral("^\\s*7\\s+0\\s+I/O Unit")));
    const QString loop2 = pages[1];
    EXPECT_TRUE(loop2.contains(QStringLiteral("Loop 2 Configuration")));
    // Loop 2 keeps its title, headings and footer, but has no "Not Fitted" entries and no row
    // starting with a number.
    EXPECT_TRUE(HasLine(loop2, QStringLiteral("^\\s*Dev\\s+Sub\\s+Type\\s+Zone/Group\\s+Device Name\\s*$")));
    EXPECT_TRUE(loop2.contains(QStringLiteral("Page 2")));
    EXPECT_FALSE(loop2.contains(QStringLiteral("Not Fitted")));
    EXPECT_FALSE(HasLine(loop2, QStringLiteral("^\\s*\\d+\\s")));
}

TEST_F(ReportPdf, SitePageDelaysAndFirmwareGatedLines)
{
    // Only the site section is selected.
    TReportOptions site{true, false};
    site.Zones = site.Groups = site.Sets = site.CauseEffect = site.Network = site.Comments = false;
    const char* gated[] = {"Auto BST correction:ENABLED", "Real Time Event Output:disabled", "MCP Confirmation Delay",
                           "IO Confirmation Delay", "Detector Confirmation Delay"};

    // "Not Available" opens every gate.
    QString text = Export(site).join(QString());
    // Each gated line must be present with the gates open.
    for (const char* line : gated)
        EXPECT_TRUE(text.contains(QLatin1String(line))) << line;
    EXPECT_TRUE(text.contains(QStringLiteral("Polling LED:ENABLED")));
    EXPECT_TRUE(HasLine(text, QStringLiteral("Phased Delay\\s+Infinity")));
    EXPECT_TRUE(HasLine(text, QStringLiteral("Input Delay\\s+150\\s+Seconds")));
    EXPECT_TRUE(HasLine(text, QStringLiteral("Investigation Period\\s+240\\s+Seconds")));
    EXPECT_TRUE(
        HasLine(text, QStringLiteral("Clients Name\\s+North Works Ltd\\s+Installers Name\\s+Fire Systems plc")));
    EXPECT_TRUE(HasLine(text, QStringLiteral("Software Version\\s+Not Available")));

    // An old firmware closes them; the polling LED is always printed.
    fSite->SetMainVersion("08A00");
    // The second export goes to another file so that the first one is left as it was.
    text = Export(site, "old.pdf").join(QString());
    // "Confirmation Delay" covers all three delay lines at once.
    for (const char* line : {"Auto BST correction", "Real Time Event Output", "Confirmation Delay"})
        EXPECT_FALSE(text.contains(QLatin1String(line))) << line;
    EXPECT_TRUE(text.contains(QStringLiteral("Polling LED:ENABLED")));
}

TEST_F(ReportPdf, ZoneGroupSetRuleAndNetworkTables)
{
    // Neither site nor loops are selected and comments are off, leaving the zone through network
    // tables.
    TReportOptions tables{false, false};
    tables.Comments = false;
    const QStringList pages = Export(tables);
    // Each table is read from the first page that carries its title.
    const QString zones = pages[PagesWith(pages, QStringLiteral("Zone Configuration")).front() - 1];
    EXPECT_TRUE(HasLine(zones, QStringLiteral("^\\s*Delays\\s+Function With\\s+>1 Alarm\\s*$")));
    EXPECT_TRUE(HasLine(
        zones, QStringLiteral("Name\\s+Sounders\\s+Relay 1\\s+Relay 2\\s+Outputs\\s+Detectors\\s+MCPs\\s+ends Delay")));
    EXPECT_TRUE(
        HasLine(zones, QStringLiteral("^\\s*Zone 1\\s+Reception\\s+10:0\\s+1:5\\s+0:0\\s+0:0\\s+Y\\s+N\\s+N\\s*$")))
        << zones.toStdString();
    EXPECT_TRUE(HasLine(zones, QStringLiteral("^\\s*Panel 8\\s+Panel 8\\s")));

    const QString groups = pages[PagesWith(pages, QStringLiteral("Group Configuration")).front() - 1];
    // Group rows end with their key text, so the legend is checked on the same line as the
    // symbols.
    EXPECT_TRUE(HasLine(groups, QStringLiteral("^\\s*Zone 1\\s+-\\s+O\\s+\\?\\s+O\\s+O\\s+- = Pulsed\\s*$")))
        << groups.toStdString();
    EXPECT_TRUE(HasLine(groups, QStringLiteral("^\\s*Zone 2\\s.*O = Continuous\\s*$")));

    const QString sets = pages[PagesWith(pages, QStringLiteral("Output Set Configuration")).front() - 1];
    EXPECT_TRUE(HasLine(sets, QStringLiteral("RLY 1\\s+RLY 2\\s+KEY")));
    EXPECT_TRUE(HasLine(sets, QStringLiteral("^\\s*Zone 1\\s+#\\s+-\\s+O\\s+O\\s+- = Pulsed\\s*$")))
        << sets.toStdString();
    EXPECT_TRUE(HasLine(sets, QStringLiteral("^\\s*Zone 3\\s.*# = Delayed\\s*$")));
    // Set 4 is silenceable, as is relay 1 after a new document.
    EXPECT_TRUE(HasLine(sets, QStringLiteral("^\\s*Silence\\s+Y\\s+Y\\s*$")));

    const QString rules = pages[PagesWith(pages, QStringLiteral("Cause & Effect Configuration")).front() - 1];
    EXPECT_TRUE(HasLine(rules, QStringLiteral("Timer Event\\s+T1\\s+T2\\s+T3")));
    EXPECT_TRUE(HasLine(rules, QStringLiteral("Occurs at\\s+00:00\\s+07:45\\s+00:00")));
    EXPECT_TRUE(HasLine(rules, QStringLiteral("What happens\\s+Occurs when\\s+Resets when")));
    EXPECT_TRUE(
        HasLine(rules, QStringLiteral("^\\s*1\\s+Sounder Evac\\s+All Groups\\s+Panel Input\\s+Input 1\\s+TRUE\\s+"
                                      "Panel Input\\s+Input 1\\s+FALSE\\s*$")))
        << rules.toStdString();
    EXPECT_TRUE(
        HasLine(rules, QStringLiteral("^\\s*3\\s+Trig Output Set\\s+Set 4\\s+Event AND\\s+3\\s+Event 5\\s+TRUE\\s+"
                                      "Panel Reset\\s+TRUE\\s*$")));
    // An unused rule prints as "No Event".
    EXPECT_TRUE(HasLine(rules, QStringLiteral("^\\s*16\\s+No Event\\s*$")));

    const QString network = pages[PagesWith(pages, QStringLiteral("Network Configuration")).front() - 1];
    EXPECT_TRUE(HasLine(network, QStringLiteral("^\\s*Panel\\s+Name\\s+Fitted\\s*$")));
    EXPECT_TRUE(HasLine(network, QStringLiteral("^\\s*2\\s+Annex\\s+Y\\s*$")));
    EXPECT_TRUE(HasLine(network, QStringLiteral("^\\s*3\\s+Panel 3\\s+N\\s*$")));
    EXPECT_TRUE(HasLine(network, QStringLiteral("^\\s*Accepts\\s+From Panel\\s*$")));
    EXPECT_TRUE(HasLine(network, QStringLiteral("^\\s*Faults\\s+N\\s+Y\\s+N\\s+N\\s+N\\s+N\\s+N\\s+N\\s*$")));
    // (\s+N){8} expects eight N entries after the label.
    EXPECT_TRUE(HasLine(network, QStringLiteral("^\\s*Occupied/Un-Uccupied(\\s+N){8}\\s*$")));
}

TEST_F(ReportPdf, AFailedExportLeavesTheOldFile)
{
    const std::filesystem::path old = fDir.File("kept.pdf");
    {
        // A three-byte file stands in for an earlier export.
        std::ofstream file(old);
        file << "old";
    }
    // A folder of that name cannot be replaced by a file.
    std::filesystem::create_directory(fDir.File("folder.pdf"));
    // Both failing targets must throw ESigError.
    EXPECT_THROW(ExportReportPdf(*fSite, TReportOptions{}, {}, fDir.FileName("folder.pdf")), ESigError);
    EXPECT_THROW(ExportReportPdf(*fSite, TReportOptions{}, {}, fDir.FileName("missing/x.pdf")), ESigError);
    // Still three bytes: the failed exports left the existing file untouched.
    EXPECT_EQ(std::filesystem::file_size(old), 3u);
    // Exporting onto the file itself replaces it with the new report.
    ExportReportPdf(*fSite, TReportOptions{}, {}, fDir.FileName("kept.pdf"));
    EXPECT_GT(std::filesystem::file_size(old), 3u);
    // No file is left beside it.
    int files = 0;
    // Counts every entry in the scratch folder, folder.pdf included; a temporary file left behind
    // would raise the count.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(fDir.File("")))
        ++files;
    EXPECT_EQ(files, 2); // kept.pdf and folder.pdf
}

} // namespace
} // namespace krn
