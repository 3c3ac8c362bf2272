// The print engine: recording pages, their metrics, and printing them at their recorded scale.
#include "pdftesting.h"

#include "framework/sigerror.h"
#include "printer/previewform.h"
#include "printer/previewprinter.h"

#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace krn {
namespace {

using namespace krn::testing;

// Draws a line of text on the current page, which marks it used.
void Write(TPreviewPrinter& pEngine, const QString& pText, int pX = 600, int pY = 600)
{
    // Any drawing marks the page as used. At 600 pixels per inch, the default 600, 600 is one inch
    // in from each edge of the sheet.
    pEngine.Canvas().TextOut(pX, pY, pText);
}

// A document of pPages pages, each saying "Page body N".
void RecordNumberedPages(TPreviewPrinter& pEngine, int pPages)
{
    pEngine.BeginDoc();
    // BeginDoc starts page 1, so NewPage comes only before page 2 and the pages after it.
    for (int i = 1; i <= pPages; ++i) {
        if (i > 1)
            pEngine.NewPage();
        Write(pEngine, QStringLiteral("Page body %1").arg(i));
    }
    pEngine.EndDoc();
}

// Runs the call and returns the message of the ESigError it throws, or a fixed text when nothing
// is thrown, so that tests can compare messages with EXPECT_EQ. Other exceptions pass through.
std::string Message(const std::function<void()>& pCall)
{
    try {
        pCall();
    } catch (const ESigError& e) {
        return e.what();
    }
    return "(nothing raised)";
}

// ---- pages ------------------------------------------------------------------------------------------

struct TPageCase {
    const char* Steps; // after BeginDoc: C draws on the page, N starts a new page
    int Pages;         // after EndDoc
};

class PageCount : public ::testing::TestWithParam<TPageCase> {};

TEST_P(PageCount, OnlyAnUnusedLastPageIsDropped)
{
    TPreviewPrinter engine(nullptr);
    engine.BeginDoc();
    int started = 1;
    // Walks the step letters; any letter other than C starts a new page.
    for (const char* s = GetParam().Steps; *s; ++s) {
        if (*s == 'C') {
            Write(engine, QStringLiteral("x"));
        } else {
            engine.NewPage();
            ++started;
        }
    }
    // PageNumber counts every page started while recording: "CNCNN" gives 4 here and 3 after
    // EndDoc, which drops only the trailing unused page.
    EXPECT_EQ(engine.PageNumber(), started); // nothing is dropped while recording
    engine.EndDoc();
    EXPECT_EQ(engine.PageNumber(), GetParam().Pages);
    EXPECT_EQ(engine.LastAvailPage(), GetParam().Pages);
}

INSTANTIATE_TEST_SUITE_P(PreviewPrinter, PageCount,
                         ::testing::Values(TPageCase{"", 0},       // the only page never drawn on
                                           TPageCase{"C", 1},      // one page
                                           TPageCase{"CN", 1},     // NewPage right before EndDoc
                                           TPageCase{"CNC", 2},    // two pages
                                           TPageCase{"CNNC", 3},   // a blank page inside stays
                                           TPageCase{"CNCNN", 3}), // only the last unused page goes
                         [](const ::testing::TestParamInfo<TPageCase>& pInfo) {
                             // Parameter names must not be empty, so the empty step string is
                             // named StepsNone.
                             return std::string("Steps") + (*pInfo.param.Steps ? pInfo.param.Steps : "None");
                         });

TEST(PreviewPrinter, ANewDocumentDiscardsThePagesOfTheLast)
{
    TPreviewPrinter engine(nullptr);
    RecordNumberedPages(engine, 3);
    ASSERT_EQ(engine.PageNumber(), 3);
    // A second BeginDoc starts over at page 1; ending with that page unused leaves no pages at
    // all.
    engine.BeginDoc();
    EXPECT_TRUE(engine.Printing());
    EXPECT_EQ(engine.PageNumber(), 1);
    engine.EndDoc();
    EXPECT_FALSE(engine.Printing());
    EXPECT_EQ(engine.PageNumber(), 0);
}

TEST(PreviewPrinter, ContractBreachesRaiseTheirMessages)
{
    TPreviewPrinter engine(nullptr);
    // NewPage before BeginDoc raises the engine's generic assertion message.
    EXPECT_EQ(Message([&] { engine.NewPage(); }), "Assertion failure");
    EXPECT_EQ(Message([&] { engine.Canvas(); }), "Canvas is not available before BeginDoc");
    engine.BeginDoc();
    // The preview form is refused while a document is being recorded, and is given once EndDoc has
    // run.
    EXPECT_EQ(Message([&] { engine.GetPreviewForm(); }), "Assertion failure");
    engine.EndDoc();
    // After EndDoc the canvas is unavailable again, with the same message as before BeginDoc.
    EXPECT_EQ(Message([&] { engine.Canvas(); }), "Canvas is not available before BeginDoc");
    EXPECT_NE(engine.GetPreviewForm(), nullptr);
}

TEST(PreviewPrinter, FontPenAndBrushCarryOverToTheNextPage)
{
    TPreviewPrinter engine(nullptr);
    engine.BeginDoc();
    // A new document starts with 10-point Arial and no brush.
    EXPECT_EQ(engine.Canvas().Font(), (TCanvasFont{QStringLiteral("Arial"), 10}));
    EXPECT_EQ(engine.Canvas().Brush().style(), Qt::NoBrush);
    engine.NewPage();
    engine.NewPage();
    const TCanvasFont font{QStringLiteral("Times New Roman"), 14, true, true, true};
    const QPen pen(Qt::red, 3);
    const QBrush brush(Qt::blue, Qt::Dense4Pattern);
    engine.Canvas().SetFont(font);
    engine.Canvas().SetPen(pen);
    engine.Canvas().SetBrush(brush);
    // The state set on page 3 is still in force on page 4.
    engine.NewPage();
    EXPECT_EQ(engine.Canvas().Font(), font);
    EXPECT_EQ(engine.Canvas().Pen(), pen);
    EXPECT_EQ(engine.Canvas().Brush(), brush);
    engine.EndDoc();
    EXPECT_EQ(engine.PageNumber(), 4);
}

// ---- metrics ------------------------------------------------------------------------------------------

TEST(PageMetrics, TheScreenFallbackIsALetterSheetAtScreenResolution)
{
    struct TCase {
        int Ppi;
        int Width;
        int Height;
    };
    // 8.5 × 97 = 824.5 and 8.5 × 99 = 841.5: halves go to the even neighbour.
    for (const TCase c : {TCase{96, 816, 1056}, TCase{120, 1020, 1320}, TCase{97, 824, 1067}, TCase{99, 842, 1089}}) {
        // The fallback is an 8.5 by 11 inch sheet at the given resolution with no unprintable
        // border: offsets of 0 and a printable size equal to the page. At 120 ppi that is 1020 by
        // 1320.
        const TPageMetrics m = ScreenFallbackMetrics(c.Ppi, c.Ppi);
        EXPECT_EQ(m, (TPageMetrics{c.Ppi, c.Ppi, c.Width, c.Height, 0, 0, c.Width, c.Height})) << c.Ppi;
    }
}

TEST(PageMetrics, AnEngineWithoutAPrinterRecordsAgainstTheScreen)
{
    TPreviewPrinter engine(nullptr);
    engine.BeginDoc();
    EXPECT_EQ(engine.Metrics(), ScreenFallbackMetrics(ScreenPixelsPerInchX(), ScreenPixelsPerInchY()));
    // The exact sizes are checked only on a 96 DPI screen; elsewhere the metrics are compared with
    // the fallback alone.
    if (ScreenPixelsPerInchX() == 96 && ScreenPixelsPerInchY() == 96) {
        EXPECT_EQ(engine.PageWidth(), 816);
        EXPECT_EQ(engine.PageHeight(), 1056);
        EXPECT_EQ(engine.OffsetX(), 0);
        EXPECT_EQ(engine.OffsetY(), 0);
    }
    // The canvas takes its pixels per inch from the vertical resolution.
    EXPECT_EQ(engine.Canvas().PixelsPerInch(), engine.PixelsPerInchY());
    engine.EndDoc();
}

TEST(PageMetrics, ThePdfPrinterIs600DotsPerInchOnItsSheetWithASixthOfAnInchBorder)
{
    for (const QPageSize::PageSizeId size : {QPageSize::A4, QPageSize::Letter}) {
        const QPageSize sheet(size);
        std::unique_ptr<QPrinter> pdf = NewPdfPrinter(QString(), &sheet);
        TPreviewPrinter engine(pdf.get());
        engine.BeginDoc();
        const QSizeF points = sheet.size(QPageSize::Point);
        EXPECT_EQ(engine.PixelsPerInchX(), 600);
        EXPECT_EQ(engine.PixelsPerInchY(), 600);
        // The sheet's size in points, divided by 72 and multiplied by 600, gives its pixels: A4's
        // 595 points of width make about 4960.
        EXPECT_NEAR(engine.PageWidth(), points.width() / 72 * 600, 1.0);
        EXPECT_NEAR(engine.PageHeight(), points.height() / 72 * 600, 1.0);
        // A sixth of an inch at 600 ppi is 100 pixels, so the printable size is the page less 200
        // pixels on each axis.
        EXPECT_EQ(engine.OffsetX(), 100);
        EXPECT_EQ(engine.OffsetY(), 100);
        EXPECT_EQ(engine.Metrics().PrintableWidth, engine.PageWidth() - 200);
        EXPECT_EQ(engine.Metrics().PrintableHeight, engine.PageHeight() - 200);
        engine.EndDoc();
    }
}

TEST(PageMetrics, TheOrientationIsImposedOnThePrinterUnlessItsOwnIsUsed)
{
    std::unique_ptr<QPrinter> pdf = NewPdfPrinter(QString());
    TPreviewPrinter engine(pdf.get());
    // Set before BeginDoc, the orientation is imposed on the printer for the whole document.
    engine.SetOrientation(TPrinterOrientation::poLandscape);
    engine.BeginDoc();
    EXPECT_GT(engine.PageWidth(), engine.PageHeight());
    engine.EndDoc();

    pdf->setPageOrientation(QPageLayout::Portrait);
    // With the printer's own orientation in use, Orientation reports the printer's portrait, and
    // the page is taller than it is wide.
    engine.SetUsePrinterOrientation(true);
    EXPECT_EQ(engine.Orientation(), TPrinterOrientation::poPortrait);
    engine.BeginDoc();
    EXPECT_LT(engine.PageWidth(), engine.PageHeight());
    engine.EndDoc();
}

// ---- replay ------------------------------------------------------------------------------------------

// The box of the dark pixels of an image.
QRect DarkBox(const QImage& pImage)
{
    // An empty QRect grows by union with each dark pixel, so the result stays empty when no pixel
    // has a grey value below 128.
    QRect box;
    for (int y = 0; y < pImage.height(); ++y)
        for (int x = 0; x < pImage.width(); ++x)
            if (qGray(pImage.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
    return box;
}

QImage Rendered(const TPreviewPrinter& pEngine, double pScale)
{
    // An image the size of the recorded page times pScale, filled white before page 0 is drawn
    // scaled into its whole rectangle.
    QImage image(static_cast<int>(pEngine.PageWidth() * pScale), static_cast<int>(pEngine.PageHeight() * pScale),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    pEngine.DrawPageScaled(painter, 0, QRectF(image.rect()));
    return image;
}

TEST(Replay, APageDrawsTheSameContentAtEveryScale)
{
    TPreviewPrinter engine(nullptr);
    engine.BeginDoc();
    TPrinterCanvas& canvas = engine.Canvas();
    canvas.SetBrush(Qt::black);
    canvas.Rectangle(96, 96, 192, 288);
    canvas.SetFont(TCanvasFont{QStringLiteral("Arial"), 36, true});
    canvas.TextOut(300, 500, QStringLiteral("Scale"));
    engine.EndDoc();

    const QImage full = Rendered(engine, 1.0);
    const QImage half = Rendered(engine, 0.5);
    const QRect fullBox = DarkBox(full);
    const QRect halfBox = DarkBox(half);
    ASSERT_FALSE(fullBox.isEmpty());
    // Each edge of the half-scale box lies near half of the full-scale one; 1.5 pixels allow for
    // rounding and antialiasing.
    EXPECT_NEAR(halfBox.left(), fullBox.left() / 2.0, 1.5);
    EXPECT_NEAR(halfBox.top(), fullBox.top() / 2.0, 1.5);
    EXPECT_NEAR(halfBox.right(), fullBox.right() / 2.0, 1.5);
    EXPECT_NEAR(halfBox.bottom(), fullBox.bottom() / 2.0, 1.5);
    // The text is there at both scales, in the same place relative to the page.
    const QRect textFull = DarkBox(full.copy(250, 450, 566, 200));
    const QRect textHalf = DarkBox(half.copy(125, 225, 283, 100));
    ASSERT_FALSE(textFull.isEmpty());
    EXPECT_NEAR(textHalf.width(), textFull.width() / 2.0, 3);
    EXPECT_NEAR(textHalf.left(), textFull.left() / 2.0, 2);
}

TEST(Replay, PrintingARangeSendsOnlyThosePagesAsOneJob)
{
    TPdfScratchDir dir;
    std::unique_ptr<QPrinter> pdf = NewPdfPrinter(dir.FileName("range.pdf"));
    TPreviewPrinter engine(pdf.get());
    engine.SetTitle(QStringLiteral("Range test"));
    RecordNumberedPages(engine, 4);
    // PrintRange counts pages from zero and includes both ends: 1 to 2 prints the second and third
    // pages, Page body 2 and Page body 3.
    ASSERT_TRUE(engine.PrintRange(1, 2));
    EXPECT_EQ(pdf->docName(), QStringLiteral("Range test"));
    EXPECT_EQ(PdfPageCount(dir.File("range.pdf")), 2);
    EXPECT_TRUE(PdfText(dir.File("range.pdf"), 1).contains(QStringLiteral("Page body 2")));
    EXPECT_TRUE(PdfText(dir.File("range.pdf"), 2).contains(QStringLiteral("Page body 3")));
    const QString all = PdfText(dir.File("range.pdf"));
    // Pages outside the range appear nowhere in the file.
    EXPECT_FALSE(all.contains(QStringLiteral("Page body 1")));
    EXPECT_FALSE(all.contains(QStringLiteral("Page body 4")));

    // A range that ends before it begins is a job without a page drawn.
    pdf->setOutputFileName(dir.FileName("none.pdf"));
    // A range from 2 to 1 still returns true and produces a file, but no page body is in it.
    EXPECT_TRUE(engine.PrintRange(2, 1));
    EXPECT_FALSE(PdfText(dir.File("none.pdf")).contains(QStringLiteral("Page body")));
}

TEST(Replay, ThePicturesOriginIsTheSheetsCornerAtAnyPrinterResolution)
{
    TPdfScratchDir dir;
    std::unique_ptr<QPrinter> printer = NewPdfPrinter(QString());
    TPreviewPrinter engine(printer.get());
    engine.BeginDoc();
    ASSERT_EQ(engine.PixelsPerInchX(), 600);
    engine.Canvas().SetFont(TCanvasFont{QStringLiteral("Arial"), 12});
    engine.Canvas().TextOut(1200, 1200, QStringLiteral("Corner")); // two inches from the sheet's corner
    engine.EndDoc();

    // Printed on a printer of another resolution and another printable area.
    struct TCase {
        int Resolution;
        double Border; // inches
    };
    for (const TCase c : {TCase{600, 1.0 / 6}, TCase{300, 0.5}, TCase{1200, 0.25}}) {
        const std::string name = "corner" + std::to_string(c.Resolution) + ".pdf";
        printer->setResolution(c.Resolution);
        // The margins are set in inches, with the same value for all four sides.
        printer->setPageMargins(QMarginsF(c.Border, c.Border, c.Border, c.Border), QPageLayout::Inch);
        printer->setOutputFileName(dir.FileName(name));
        // PrintRange(0, 0) prints the first page only.
        ASSERT_TRUE(engine.PrintRange(0, 0));
        const std::optional<TWordBox> box = PdfWordBox(dir.File(name), QStringLiteral("Corner"));
        ASSERT_TRUE(box) << name;
        // Two inches are 144 points whatever the printer's resolution and border, so the recording
        // is placed from the sheet's corner and not from the printable area.
        EXPECT_NEAR(box->XMin, 144.0, 2.0) << name; // 2 inches
        EXPECT_NEAR(box->YMin, 144.0, 3.0) << name;
        // 1.15 times the point size, about 13.8 points, is the expected height of the word's box.
        EXPECT_NEAR(box->YMax - box->YMin, 12 * 1.15, 3.0) << name; // 12 points on paper
    }
}

TEST(Replay, PagesOfEitherOrientationGoOnASheetTurnedAsTheyWereRecorded)
{
    TPdfScratchDir dir;
    const QPageSize a4(QPageSize::A4);
    std::unique_ptr<QPrinter> pdf = NewPdfPrinter(dir.FileName("printed.pdf"), &a4);
    TPreviewPrinter engine(pdf.get());
    engine.BeginDoc();
    Write(engine, QStringLiteral("Upright"));
    // The orientation set before NewPage applies to the new page, so the three pages are portrait,
    // landscape and portrait.
    engine.SetOrientation(TPrinterOrientation::poLandscape);
    engine.NewPage();
    Write(engine, QStringLiteral("Turned"));
    engine.SetOrientation(TPrinterOrientation::poPortrait);
    engine.NewPage();
    Write(engine, QStringLiteral("Upright again"));
    engine.EndDoc();
    // PageMetrics is indexed from zero: index 1 is the turned second page.
    ASSERT_GT(engine.PageMetrics(1).PageWidth, engine.PageMetrics(1).PageHeight);

    ASSERT_TRUE(engine.PrintRange(0, 2));
    engine.ExportPdf(dir.FileName("exported.pdf"));
    for (const char* file : {"printed.pdf", "exported.pdf"}) {
        const QString info =
            RunPopplerTool(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                       QStringLiteral("3"), dir.FileName(file)});
        // An A4 sheet is 595 by 842 points, and the turned page swaps them. Both the printed and
        // the exported file are checked.
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page +1 size: +595(\\.\\d+)? x 842"))))
            << file << "\n"
            << info.toStdString();
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page +2 size: +842(\\.\\d+)? x 595")))) << file;
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page +3 size: +595(\\.\\d+)? x 842")))) << file;
        const std::optional<TWordBox> turned = PdfWordBox(dir.File(file), QStringLiteral("Turned"));
        ASSERT_TRUE(turned) << file;
        // The default x of 600 pixels at 600 ppi is one inch, 72 points, from the corner of the
        // turned sheet.
        EXPECT_NEAR(turned->XMin, 72.0, 2.0) << file; // one inch from the turned sheet's corner
    }
    // The printer is left as the engine sets it.
    EXPECT_EQ(pdf->pageLayout().orientation(), QPageLayout::Portrait);
}

// ---- fitting text ------------------------------------------------------------------------------------------

TEST(Canvas, ATextTooWideShrinksThenWrapsAndIsNeverSmallerThanSixPoints)
{
    QPicture picture;
    TPrinterCanvas canvas(picture, 600);
    canvas.SetFont(TCanvasFont{QStringLiteral("Times New Roman"), 14});
    // The 14-point font's pixel size at 600 dpi; any fit that is not shrunk keeps this size.
    const int full = canvas.DeviceFont().pixelSize();
    // For six points this is 6 × 600 / 72 = 50 pixels.
    const int smallest = static_cast<int>(std::ceil(kSmallestPoints * 600 / 72.0));
    const QString word = QStringLiteral("WWWWWWWWWW");
    const int wordWidth = canvas.TextWidth(word);
    struct TCase {
        const char* Name;
        QString Text;
        int Room;
        QStringList Lines; // empty: the text itself on one line
        bool Shrunk;
        bool CutShort;
    };
    // The rooms are fractions of one word's width. Two words in 12/10 of a word cannot share a
    // line even at 0.7 of the size, about 1.5 words wide, so they wrap. 6/10 needs wrapping and
    // shrinking, and 1/5 is too narrow even at the smallest size.
    const TCase cases[] = {
        {"fits", word, wordWidth, {}, false, false},
        {"shrinks", word, wordWidth * 8 / 10, {}, true, false},
        {"wraps at the space", word + QStringLiteral(" ") + word, wordWidth * 12 / 10, {word, word}, false, false},
        {"wraps and shrinks", word + QStringLiteral(" ") + word, wordWidth * 6 / 10, {word, word}, true, false},
        {"wraps anywhere", word + word, wordWidth, {word, word}, false, false},
        {"cut short at six points", word + word, wordWidth / 5, {}, true, true},
    };
    for (const TCase& c : cases) {
        // The third argument is the smallest fraction of the size the text shrinks to before
        // wrapping is tried.
        const TFittedText fitted = canvas.FitText(c.Text, c.Room, 0.7);
        // The lines of a text that is cut short are not compared; only its ellipsis is checked
        // below.
        if (!c.CutShort) {
            EXPECT_EQ(fitted.Lines, c.Lines.isEmpty() ? QStringList{c.Text} : c.Lines) << c.Name;
        }
        EXPECT_LE(fitted.Width, c.Room) << c.Name;
        EXPECT_EQ(fitted.PixelSize < full, c.Shrunk) << c.Name;
        EXPECT_GE(fitted.PixelSize, smallest) << c.Name;
        if (c.Lines.size() < 2 && !c.CutShort) {
            // For a text that is not wrapped, 0.7 of the full size, less one pixel for rounding,
            // is the floor.
            EXPECT_GE(fitted.PixelSize, full * 0.7 - 1) << c.Name << ": shrinks only so far before it wraps";
        }
        // U+2026 is the horizontal ellipsis; it appears in the lines only when the text is cut
        // short.
        EXPECT_EQ(fitted.Lines.join(QString()).contains(QChar(0x2026)), c.CutShort) << c.Name;
    }
    // On one line: shrunk down to six points, then cut short.
    const TFittedText line = canvas.FitLine(word, wordWidth / 2);
    // FitLine never wraps: half a word's width is met by shrinking alone.
    EXPECT_EQ(line.Lines, QStringList{word});
    EXPECT_LT(line.PixelSize, full);
    EXPECT_LE(line.Width, wordWidth / 2);
    // A fifth of the width is too narrow even at six points, so the size stops at the smallest and
    // the line ends in an ellipsis.
    const TFittedText cut = canvas.FitLine(word, wordWidth / 5);
    EXPECT_EQ(cut.PixelSize, smallest);
    EXPECT_TRUE(cut.Lines.front().endsWith(QChar(0x2026)));
    EXPECT_LE(cut.Width, wordWidth / 5);
}

// ---- print dialog ------------------------------------------------------------------------------------------

TEST(PrintDialog, EachCopyOfTheChosenRangeIsAJobOfItsOwn)
{
    TPdfScratchDir dir;
    std::unique_ptr<QPrinter> pdf = NewPdfPrinter(dir.FileName("unused.pdf"));
    TPreviewPrinter engine(pdf.get());
    RecordNumberedPages(engine, 4);

    int shownWithLastPage = 0;
    // The runner replaces the real dialog. It receives the last page as a one-based number, 4 for
    // four pages, and returns the choice.
    engine.SetPrintDialogRunner([&](QPrinter&, int pLastPage, QWidget*) -> std::optional<TPrintChoice> {
        shownWithLastPage = pLastPage;
        // This choice is expected to become pages 2 to 3, zero-based 1 to 2, sent as two separate
        // jobs.
        return TPrintChoice{true, 2, 3, 2};
    });
    std::vector<std::pair<int, int>> jobs;
    // Called before each job, so each copy can go to a file of its own.
    engine.SetOnPrintJob([&](QPrinter& pPrinter, int pStart, int pStop) {
        jobs.emplace_back(pStart, pStop);
        pPrinter.setOutputFileName(dir.FileName("job" + std::to_string(jobs.size()) + ".pdf"));
    });
    EXPECT_TRUE(engine.PrintDialog());
    EXPECT_EQ(shownWithLastPage, 4);
    EXPECT_EQ(jobs, (std::vector<std::pair<int, int>>{{1, 2}, {1, 2}}));
    for (const char* job : {"job1.pdf", "job2.pdf"}) {
        EXPECT_EQ(PdfPageCount(dir.File(job)), 2) << job;
        EXPECT_TRUE(PdfText(dir.File(job), 1).contains(QStringLiteral("Page body 2"))) << job;
        EXPECT_TRUE(PdfText(dir.File(job), 2).contains(QStringLiteral("Page body 3"))) << job;
    }

    // Without a range: every page; cancelled: nothing.
    jobs.clear();
    // A default choice means the whole document, zero-based 0 to 3 for four pages, as one job.
    engine.SetPrintDialogRunner([](QPrinter&, int, QWidget*) { return std::optional<TPrintChoice>(TPrintChoice{}); });
    EXPECT_TRUE(engine.PrintDialog());
    EXPECT_EQ(jobs, (std::vector<std::pair<int, int>>{{0, 3}}));
    jobs.clear();
    // An empty optional is a cancelled dialog: PrintDialog returns false and no job starts.
    engine.SetPrintDialogRunner([](QPrinter&, int, QWidget*) { return std::optional<TPrintChoice>(); });
    EXPECT_FALSE(engine.PrintDialog());
    EXPECT_TRUE(jobs.empty());
}

TEST(PrintDialog, WithoutAPrinterTheJobIsRefusedWithAReason)
{
    std::unique_ptr<QPrinter> pdf = NewPdfPrinter(QString()); // the stand-in without a file
    TPreviewPrinter engine(pdf.get());
    RecordNumberedPages(engine, 1);
    // A PDF printer with no output file counts as no printer, just as a null one does.
    EXPECT_EQ(Message([&] { engine.Print(); }), "No printer is installed");
    TPreviewPrinter none(nullptr);
    RecordNumberedPages(none, 1);
    EXPECT_EQ(Message([&] { none.Print(); }), "No printer is installed");
}

TEST(ExportPdf, ThePagesGoToAPdfOfTheirSheet)
{
    TPdfScratchDir dir;
    TPreviewPrinter engine(nullptr); // recorded against the screen: a Letter sheet
    RecordNumberedPages(engine, 2);
    engine.ExportPdf(dir.FileName("export.pdf"));
    EXPECT_EQ(PdfPageCount(dir.File("export.pdf")), 2);
    const QString info = RunPopplerTool(QStringLiteral("pdfinfo"), {dir.FileName("export.pdf")});
    // A Letter sheet is 612 by 792 points.
    EXPECT_TRUE(info.contains(QStringLiteral("612 x 792 pts"))) << info.toStdString();
    EXPECT_TRUE(PdfText(dir.File("export.pdf"), 2).contains(QStringLiteral("Page body 2")));

    QString handled;
    // Once a handler is set, ExportPdf passes the file name to it.
    engine.SetOnExportPdf([&](const QString& pFile) { handled = pFile; });
    engine.ExportPdf(QStringLiteral("elsewhere.pdf"));
    EXPECT_EQ(handled, QStringLiteral("elsewhere.pdf"));
}

} // namespace
} // namespace krn
