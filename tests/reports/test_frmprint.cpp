// The print options dialog: its options, their gates, and what its actions produce.
#include "pdftesting.h"
#include "reportsite.h"

#include "printer/previewform.h"
#include "reports/frmprint.h"
#include "reports/reports.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace krn {
namespace {

using namespace krn::testing;

// Looks up a child by object name anywhere below pParent. A missing name is recorded as a
// non-fatal failure tagged with that name, and the null pointer is still returned, so callers that
// use the result at once depend on the name being present.
template <typename T> T* Find(const QWidget& pParent, const char* pName)
{
    T* widget = pParent.findChild<T*>(QLatin1String(pName));
    EXPECT_NE(widget, nullptr) << pName;
    return widget;
}

// Shorthand for the dialog's option check boxes, which every test reaches by object name.
QCheckBox* Box(const QWidget& pDialog, const char* pName)
{
    return Find<QCheckBox>(pDialog, pName);
}

TEST(FrmPrint, OptionsStartAsDesigned)
{
    auto site = NewReportSite();
    TfrmPrint dialog(*site);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select Print Options."));
    // Each option box with its expected caption and starting tick: every option starts ticked
    // except the log.
    const struct {
        const char* Name;
        const char* Caption;
        bool Checked;
    } boxes[] = {
        {"chkPrintSite", "Print site information", true},
        {"chkPrintLoop", "Print loop information", true},
        {"chkPrintZone", "Print zone information", true},
        {"chkPrintGroup", "Print group information", true},
        {"chkPrintSet", "Print output set information", true},
        {"chkPrintC_E", "Print Cause/Effect details", true},
        {"chkPrintNetwork", "Print network details", true},
        {"chkComments", "Print comments page", true},
        {"chkPrintLog", "Print log", false},
    };
    // The box is looked up twice per entry so that each failure message names the box; a wrong
    // name fails both lookups.
    for (const auto& b : boxes) {
        EXPECT_EQ(Box(dialog, b.Name)->text(), QLatin1String(b.Caption)) << b.Name;
        EXPECT_EQ(Box(dialog, b.Name)->isChecked(), b.Checked) << b.Name;
    }
    // The radio buttons are compared in the order findChildren returns them, and only the first
    // button of each group is expected to start checked.
    const struct {
        const char* Group;
        std::vector<const char*> Captions;
    } groups[] = {{"radgrpLoopInfo", {"Print all loop devices", "Print only fitted devices"}},
                  {"radgrpOrder", {"Order by device number", "Order by device type", "Order by zone number"}}};
    for (const auto& g : groups) {
        const QList<QRadioButton*> radios = Find<QGroupBox>(dialog, g.Group)->findChildren<QRadioButton*>();
        // ASSERT stops the test here, before the loop below indexes past the end, when a group
        // holds a different number of buttons.
        ASSERT_EQ(radios.size(), static_cast<qsizetype>(g.Captions.size())) << g.Group;
        for (std::size_t i = 0; i < g.Captions.size(); ++i) {
            EXPECT_EQ(radios[static_cast<qsizetype>(i)]->text(), QLatin1String(g.Captions[i])) << g.Group;
            EXPECT_EQ(radios[static_cast<qsizetype>(i)]->isChecked(), i == 0) << g.Group;
        }
    }
    // The ampersands mark mnemonic keys and are part of the expected button text.
    for (const auto& [name, caption] : {std::pair{"btnPrint", "&Print"}, std::pair{"btnPreview", "Print Pre&view"},
                                        std::pair{"btnProperties", "P&roperties"},
                                        std::pair{"btnExportPdf", "E&xport PDF..."}, std::pair{"btnCancel", "Cancel."}})
        EXPECT_EQ(Find<QPushButton>(dialog, name)->text(), QLatin1String(caption)) << name;
    // Untouched widgets must map to default-constructed options, so changing a widget's initial
    // state means changing TReportOptions' defaults as well.
    EXPECT_EQ(dialog.Options(), TReportOptions{});
    // The report's units are those of a 600 dpi printer.
    EXPECT_EQ(dialog.Printer().resolution(), 600);
}

TEST(FrmPrint, TheLogLinesMayComeInTheConfigurationsText)
{
    auto site = NewReportSite();
    // The lines arrive as std::string; the byte above ASCII must reach LogLines as a single
    // character rather than being dropped or replaced.
    const TfrmPrint dialog(*site, std::vector<std::string>{"Caf\xE9 alarm", "Reset"});
    EXPECT_EQ(dialog.LogLines(), (QStringList{QStringLiteral("Caf\u00e9 alarm"), QStringLiteral("Reset")}));
}

TEST(FrmPrint, TheLoopChoicesFollowTheLoopOption)
{
    auto site = NewReportSite();
    TfrmPrint dialog(*site);
    QCheckBox* loops = Box(dialog, "chkPrintLoop");
    // Unticking the loop option disables both radio groups; the second click ticks it again and
    // re-enables them.
    loops->click();
    EXPECT_FALSE(Find<QGroupBox>(dialog, "radgrpLoopInfo")->isEnabled());
    EXPECT_FALSE(Find<QGroupBox>(dialog, "radgrpOrder")->isEnabled());
    loops->click();
    EXPECT_TRUE(Find<QGroupBox>(dialog, "radgrpLoopInfo")->isEnabled());
    // The choices are made only after re-enabling, since clicking a disabled button has no effect.
    Find<QRadioButton>(dialog, "radFittedDevices")->click();
    Find<QRadioButton>(dialog, "radOrderZone")->click();
    Box(dialog, "chkPrintLog")->click();
    Box(dialog, "chkComments")->click();
    // Options() reads the widgets at the time of the call: here fitted-only, zone order, log on
    // and comments off.
    const TReportOptions o = dialog.Options();
    EXPECT_TRUE(o.OnlyFitted);
    EXPECT_EQ(o.Order, TLoopOrder::loByZone);
    EXPECT_TRUE(o.Log);
    EXPECT_FALSE(o.Comments);
}

TEST(FrmPrint, FirmwareGatesSwitchOffWhatThePanelLacksWhenTheDialogOpens)
{
    auto site = NewReportSite();
    TfrmPrint dialog(*site);
    // Per version string: whether the output-set and network options stay enabled once the dialog
    // is shown.
    const struct {
        const char* Version;
        bool Sets;
        bool Network;
    } cases[] = {{"03A00", false, false}, {"07A99", false, true}, {"Not Available", true, true}};
    // One dialog is shown and hidden for every case, so the gates must be applied on each show,
    // using the site's version at that moment rather than at construction.
    for (const auto& c : cases) {
        site->SetMainVersion(c.Version);
        dialog.show();
        EXPECT_EQ(Box(dialog, "chkPrintSet")->isEnabled(), c.Sets) << c.Version;
        EXPECT_EQ(Box(dialog, "chkPrintNetwork")->isEnabled(), c.Network) << c.Version;
        // A gated option must also be unticked, not just greyed out, so that a disabled box cannot
        // still add its section.
        if (!c.Sets) {
            EXPECT_FALSE(Box(dialog, "chkPrintSet")->isChecked()) << c.Version;
        }
        if (!c.Network) {
            EXPECT_FALSE(Box(dialog, "chkPrintNetwork")->isChecked()) << c.Version;
        }
        dialog.hide();
    }
    // An option switched off by a gate stays off until it is ticked again.
    EXPECT_FALSE(Box(dialog, "chkPrintSet")->isChecked());
}

TEST(FrmPrint, TheDialogDoesNotOpenWhileTheAccessCodesAreNotAcceptable)
{
    auto site = NewReportSite();
    bool codeOK = false;
    // The third argument is a check made when the dialog opens. Capturing codeOK by reference lets
    // the test change the answer between the two exec calls.
    TfrmPrint dialog(*site, {}, [&] { return codeOK; });
    // While the check fails, exec returns Rejected at once without showing the dialog, so no event
    // loop or timer is needed for this call.
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
    // Printing through the refused dialog must not write the output file either.
    TPdfScratchDir dir;
    dialog.Printer().setOutputFileName(dir.FileName("refused.pdf"));
    dialog.btnPrintClick();
    EXPECT_FALSE(std::filesystem::exists(dir.File("refused.pdf")));

    codeOK = true;
    bool shown = false;
    // With the check passing, exec blocks in its own event loop. The zero-delay timer runs inside
    // that loop, records whether the dialog is visible, and rejects it so that exec returns.
    QTimer::singleShot(0, [&] {
        shown = dialog.isVisible();
        dialog.reject();
    });
    dialog.exec();
    EXPECT_TRUE(shown);
}

TEST(FrmPrint, PrintSendsTheReportTheCommentsAndTheLogAsJobsOfTheirOwn)
{
    auto site = NewReportSite();
    TPdfScratchDir dir;
    // Saving gives the document a name, and that name becomes the report job's document name
    // ("North Works" in the expected list below).
    ASSERT_TRUE(site->SaveAs(dir.File("North Works.krn").string()));
    TfrmPrint dialog(*site, ReportLogLines());
    // The printer is a PDF printer: each job goes to a file of its own.
    QStringList jobs;
    // The hook runs before each job. It records the job's document name and points the printer at
    // jobN.pdf, where N is the number of jobs so far: the first job goes to job1.pdf, the second
    // to job2.pdf.
    dialog.SetOnPrintJob([&](QPrinter& pPrinter, const QString& pDocName) {
        jobs << pDocName;
        pPrinter.setOutputFileName(dir.FileName("job" + std::to_string(jobs.size()) + ".pdf"));
    });
    // The log starts unticked, so this click turns it on.
    Box(dialog, "chkPrintLog")->click();
    dialog.btnPrintClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Expected job order is comments, then log, then the report itself, each under its own
    // document name.
    ASSERT_EQ(jobs.join(QStringLiteral(" | ")).toStdString(),
              "ZYL Tools - Comments | ZYL Tools - Event log | North Works");

    const QString comments = PdfText(dir.File("job1.pdf"));
    EXPECT_TRUE(comments.contains(QStringLiteral("Commissioned in spring.")));
    EXPECT_TRUE(comments.contains(QStringLiteral("Keys with the caretaker.")));
    const QString log = PdfText(dir.File("job2.pdf"));
    EXPECT_TRUE(log.contains(QStringLiteral("FIRE Zone 2 Kitchen 12:00:01")));
    EXPECT_TRUE(log.contains(QStringLiteral("RESET 12:05:00")));
    // pdfinfo prints "Page size: W x H"; the regex captures both numbers, and a width greater than
    // the height means landscape.
    const QString logInfo = RunPopplerTool(QStringLiteral("pdfinfo"), {dir.FileName("job2.pdf")});
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Page size: +([\\d.]+) x ([\\d.]+)")).match(logInfo);
    ASSERT_TRUE(size.hasMatch()) << logInfo.toStdString();
    EXPECT_GT(size.captured(1).toDouble(), size.captured(2).toDouble()) << "the log is printed in landscape";
    // The report job carries only the configuration sections; neither comment text nor the log
    // title may appear in it.
    const QString report = PdfText(dir.File("job3.pdf"));
    for (const char* section : {"Site Configuration", "Loop 1 Configuration", "Network Configuration"})
        EXPECT_TRUE(report.contains(QLatin1String(section))) << section;
    EXPECT_FALSE(report.contains(QStringLiteral("Commissioned in spring.")));
    EXPECT_FALSE(report.contains(QString::fromUtf8(kLogTitle)));
    // The log job used landscape, yet the shared printer must end in portrait.
    EXPECT_EQ(dialog.Printer().pageLayout().orientation(), QPageLayout::Portrait);

    // Comments and a log without anything in them print nothing.
    site->Comments()->AssignFrom({"", "   "});
    // A list holding one empty string counts as an empty log, and blank or whitespace-only comment
    // lines count as no comments, so only the report job remains.
    dialog.SetLogLines(QStringList{QString()});
    jobs.clear();
    dialog.btnPrintClick();
    EXPECT_EQ(jobs.join(QStringLiteral(" | ")).toStdString(), "North Works");
}

TEST(FrmPrint, PreviewShowsThePagesOfThePdf)
{
    auto site = NewReportSite();
    TfrmPrint dialog(*site, ReportLogLines());
    // Everything except zones, network, comments and log is switched off, leaving four pages in
    // all.
    for (const char* off : {"chkPrintSite", "chkPrintLoop", "chkPrintGroup", "chkPrintSet", "chkPrintC_E"})
        Box(dialog, off)->click();
    Box(dialog, "chkPrintLog")->click();
    TPdfScratchDir dir;
    // PreviewReport builds the report without showing a window; its engine can then export the
    // recorded pages on its own.
    const std::unique_ptr<TReports> report = dialog.PreviewReport();
    ASSERT_TRUE(dialog.ExportPdf(dir.FileName("dialog.pdf")));
    // Exporting from the preview's engine must give the same page count as the dialog's own
    // export.
    report->Engine().ExportPdf(dir.FileName("from-preview.pdf"));
    // Zones, network, comments, log: the same pages in the preview and in either PDF file.
    EXPECT_EQ(report->Engine().PageNumber(), 4);
    EXPECT_EQ(PdfPageCount(dir.File("dialog.pdf")), 4);
    EXPECT_EQ(PdfPageCount(dir.File("from-preview.pdf")), 4);
    const QString text = PdfText(dir.File("from-preview.pdf"));
    for (const char* part : {"Zone Configuration", "Network Configuration", kCommentsTitle, kLogTitle})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part;

    // Without comments there is no comments page in either.
    site->Comments()->AssignFrom({});
    // Clearing the comments drops their page from the preview and from the export alike: 4 pages
    // become 3.
    EXPECT_EQ(dialog.PreviewReport()->Engine().PageNumber(), 3);
    ASSERT_TRUE(dialog.ExportPdf(dir.FileName("none.pdf")));
    EXPECT_EQ(PdfPageCount(dir.File("none.pdf")), 3);
    EXPECT_FALSE(PdfText(dir.File("none.pdf")).contains(QString::fromUtf8(kCommentsTitle)));

    // The button shows the preview and closes the dialog.
    bool previewed = false;
    // The preview is modal. The timer fires inside its event loop, checks that the page label
    // counts three pages, and rejects the preview so that the click returns.
    QTimer::singleShot(0, [&] {
        auto* preview = qobject_cast<TPreviewForm*>(QApplication::activeModalWidget());
        ASSERT_NE(preview, nullptr);
        previewed =
            preview->findChild<QLabel*>(QStringLiteral("CurPageLabel"))->text() == QStringLiteral("Page 1 of 3");
        preview->reject();
    });
    QTest::mouseClick(Find<QPushButton>(dialog, "btnPreview"), Qt::LeftButton);
    EXPECT_TRUE(previewed);
    // Closing the preview still leaves the options dialog accepted.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(FrmPrint, PropertiesOpensThePrintDialogOfTheSystem)
{
    auto site = NewReportSite();
    TfrmPrint dialog(*site);
    bool shown = false;
    // The system print dialog must be opened on the dialog's own printer object, compared here by
    // address, so that choices made in it apply to later printing.
    QTimer::singleShot(0, [&] {
        auto* printDialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(printDialog, nullptr);
        shown = printDialog->printer() == &dialog.Printer();
        printDialog->reject();
    });
    QTest::mouseClick(Find<QPushButton>(dialog, "btnProperties"), Qt::LeftButton);
    EXPECT_TRUE(shown);
    // Cancelling the system dialog leaves the resolution at 600.
    EXPECT_EQ(dialog.Printer().resolution(), 600);
}

TEST(FrmPrint, ExportSuggestsTheDocumentsNameWithPdf)
{
    auto site = NewReportSite();
    // Only the last suffix is replaced: "North Works.v2.krn" becomes "North Works.v2.pdf", keeping
    // the inner dot.
    EXPECT_EQ(SuggestedPdfFile(*site), QString()); // a new document has no name yet
    TPdfScratchDir dir;
    ASSERT_TRUE(site->SaveAs(dir.File("North Works.v2.krn").string()));
    EXPECT_EQ(SuggestedPdfFile(*site), dir.FileName("North Works.v2.pdf"));
    TfrmPrint dialog(*site);
    // The preview engine's PDF file name follows the same rule.
    EXPECT_EQ(dialog.PreviewReport()->Engine().PdfFileName(), dir.FileName("North Works.v2.pdf"));

    QString suggested;
    // If the active modal widget is not a QFileDialog, the lambda does nothing and suggested stays
    // empty, which fails the check below.
    QTimer::singleShot(0, [&] {
        if (auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            suggested = chooser->selectedFiles().value(0);
            chooser->reject();
        }
    });
    QTest::mouseClick(Find<QPushButton>(dialog, "btnExportPdf"), Qt::LeftButton);
    EXPECT_EQ(suggested, dir.FileName("North Works.v2.pdf"));
}

TEST(FrmPrint, ExportWritesTheChoiceAndReportsAFailure)
{
    auto site = NewReportSite();
    TfrmPrint dialog(*site, ReportLogLines());
    TPdfScratchDir dir;
    // Unticking loops removes every loop section, while site and comments remain; the log is off
    // by default.
    Box(dialog, "chkPrintLoop")->click();
    ASSERT_TRUE(dialog.ExportPdf(dir.FileName("options.pdf")));
    const QString text = PdfText(dir.File("options.pdf"));
    EXPECT_TRUE(text.contains(QStringLiteral("Site Configuration")));
    EXPECT_FALSE(text.contains(QStringLiteral("Loop 1 Configuration")));
    EXPECT_TRUE(text.contains(QString::fromUtf8(kCommentsTitle)));
    EXPECT_FALSE(text.contains(QString::fromUtf8(kLogTitle)));

    QString error;
    // A path inside a folder that does not exist must fail, and the message goes into the optional
    // error string.
    EXPECT_FALSE(dialog.ExportPdf(dir.FileName("no/such/folder.pdf"), &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Cannot write the PDF file"))) << error.toStdString();
}

TEST(FrmPrint, ScreenshotWindowsNeedNoMainWindow)
{
    auto site = NewReportSite();
    // Both factory helpers build standalone windows from the site alone.
    const std::unique_ptr<QDialog> options = NewPrintOptionsForScreenshot(*site);
    EXPECT_EQ(options->windowTitle(), QStringLiteral("Select Print Options."));
    options->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(options.get()));

    // The two-page zoom and the trailing true must leave the two-page and grid buttons checked.
    const std::unique_ptr<QDialog> preview = NewPreviewForScreenshot(*site, TZoomOption::zoTwoPages, true);
    preview->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(preview.get()));
    EXPECT_TRUE(Find<QToolButton>(*preview, "TwoPageBut")->isChecked());
    EXPECT_TRUE(Find<QToolButton>(*preview, "GridBut")->isChecked());
    EXPECT_TRUE(Find<QLabel>(*preview, "CurPageLabel")->text().startsWith(QStringLiteral("Page 1 of ")));
    // Once the window is exposed, grab must produce a non-null image.
    EXPECT_FALSE(preview->grab().isNull());
}

} // namespace
} // namespace krn
