// The layout of the report's pages as the print engine recorded them: every text and line of the full
// report of a site holding the longest values lies inside the printable area of A4 and of US Letter,
// no text is smaller than 6 points, crosses a line or is cut short, nothing of a page's body reaches
// the footer, and the footer's page number stands in the middle of the sheet.
#include "pdftesting.h"
#include "reportsite.h"

#include "printer/pagemetrics.h"
#include "reports/reports.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPrinter>
#include <QTextItem>

#include <gtest/gtest.h>

#include <vector>

namespace krn {
namespace {

using namespace krn::testing;

// What a page draws: its texts with their boxes and pixel sizes, and its lines (rectangles as their
// four sides), in the page's device units.
struct TDrawnText {
    // The text exactly as the item reported it, which is what the ellipsis check inspects.
    QString Text;
    // The glyph box in device units, after the painter's transform has been applied.
    QRectF Box;
    // Font size scaled by the transform's vertical factor.
    double PixelSize = 0;
};
struct TDrawnPage {
    std::vector<TDrawnText> Texts;
    std::vector<QLineF> Lines;
};

// A paint engine that draws nothing. It keeps the transform from the latest state update and maps
// each text box and line segment through it, so a TDrawnPage ends up in device units.
class TRecordingEngine : public QPaintEngine {
public:
    // Claiming every feature keeps QPainter from emulating primitives, so texts, lines, rects and
    // paths reach the overrides below as drawn.
    explicit TRecordingEngine(TDrawnPage& pPage) : QPaintEngine(AllFeatures), fPage(pPage) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }
    // Only transform changes matter; pen, brush and font changes are ignored.
    void updateState(const QPaintEngineState& pState) override
    {
        if (pState.state() & DirtyTransform)
            fTransform = pState.transform();
    }
    // Pixmaps, like polygons below, are dropped: the layout checks concern only texts and lines.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF& p, const QTextItem& pItem) override
    {
        // The box runs from baseline minus ascent down to baseline plus descent and spans the
        // item's width. For example, baseline 100, ascent 30 and descent 8 give top 70 and height
        // 38.
        const QRectF box(p.x(), p.y() - pItem.ascent(), pItem.width(), pItem.ascent() + pItem.descent());
        const QFont font = pItem.font();
        // A font set in points reports a non-positive pixel size, so the point size is used
        // instead.
        const double size = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF();
        // m22 is the vertical scale: under a scale of 2, a size of 10 is recorded as 20.
        fPage.Texts.push_back({pItem.text(), fTransform.mapRect(box), size * fTransform.m22()});
    }
    void drawLines(const QLineF* pLines, int pCount) override
    {
        for (int i = 0; i < pCount; ++i)
            fPage.Lines.push_back(fTransform.map(pLines[i]));
    }
    // Rectangles are split into their four sides so that the crossing and containment checks treat
    // them as lines.
    void drawRects(const QRectF* pRects, int pCount) override
    {
        for (int i = 0; i < pCount; ++i) {
            const QRectF r = pRects[i];
            for (const QLineF& side : {QLineF(r.topLeft(), r.topRight()), QLineF(r.topRight(), r.bottomRight()),
                                       QLineF(r.bottomRight(), r.bottomLeft()), QLineF(r.bottomLeft(), r.topLeft())})
                fPage.Lines.push_back(fTransform.map(side));
        }
    }
    // Paths are flattened to polygons through fTransform, and each pair of consecutive points
    // becomes one recorded segment.
    void drawPath(const QPainterPath& pPath) override
    {
        for (const QPolygonF& polygon : pPath.toSubpathPolygons(fTransform))
            for (qsizetype i = 1; i < polygon.size(); ++i)
                fPage.Lines.emplace_back(polygon[i - 1], polygon[i]);
    }
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}

private:
    TDrawnPage& fPage;
    QTransform fTransform;
};

// A paint device with one page's size and dpi, so the painter sees the same geometry that the
// print engine recorded.
class TRecordingDevice : public QPaintDevice {
public:
    TRecordingDevice(const TPageMetrics& pMetrics, TDrawnPage& pPage) : fMetrics(pMetrics), fEngine(pPage) {}
    // paintEngine is const, so it hands out fEngine, which is mutable for that reason.
    QPaintEngine* paintEngine() const override { return &fEngine; }

protected:
    int metric(PaintDeviceMetric pMetric) const override
    {
        switch (pMetric) {
        case PdmWidth:
            return fMetrics.PageWidth;
        case PdmHeight:
            return fMetrics.PageHeight;
        case PdmDpiX:
        case PdmPhysicalDpiX:
            return fMetrics.PixelsPerInchX;
        case PdmDpiY:
        case PdmPhysicalDpiY:
            return fMetrics.PixelsPerInchY;
        case PdmWidthMM:
            // Millimetres are computed in integers as pixels * 25.4 / dpi: 4961 px at 600 dpi
            // gives 4961*254/6000 = 210.
            return fMetrics.PageWidth * 254 / (10 * fMetrics.PixelsPerInchX);
        case PdmHeightMM:
            return fMetrics.PageHeight * 254 / (10 * fMetrics.PixelsPerInchY);
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // With a ratio of 1, the scaled ratio equals the scale factor itself.
            return static_cast<int>(devicePixelRatioFScale());
        }
        // Metrics not listed read as zero.
        return 0;
    }

private:
    TPageMetrics fMetrics;
    mutable TRecordingEngine fEngine;
};

// Replays page pIndex onto a recording device of that page's own size and returns what it drew.
TDrawnPage DrawnPage(const TPreviewPrinter& pEngine, int pIndex)
{
    TDrawnPage page;
    const TPageMetrics& m = pEngine.PageMetrics(pIndex);
    TRecordingDevice device(m, page);
    QPainter painter(&device);
    // The target is the full page, so the scale is 1 and recorded coordinates line up with the
    // page metrics.
    pEngine.DrawPageScaled(painter, pIndex, QRectF(0, 0, m.PageWidth, m.PageHeight));
    return page;
}

// Whether pLine runs through the inside of pBox (a line along its edge does not).
bool Crosses(const QLineF& pLine, const QRectF& pBox)
{
    // The box is shrunk by one unit on each side, so lines lying along an edge, or within a unit
    // of it, do not count as crossing.
    constexpr double kEdge = 1.0;
    const QRectF inside = pBox.adjusted(kEdge, kEdge, -kEdge, -kEdge);
    // A vertical line crosses when its x is strictly inside and its y span overlaps the inner
    // height; the horizontal case below mirrors this.
    if (pLine.x1() == pLine.x2())
        return pLine.x1() > inside.left() && pLine.x1() < inside.right() &&
               std::max(pLine.y1(), pLine.y2()) > inside.top() && std::min(pLine.y1(), pLine.y2()) < inside.bottom();
    if (pLine.y1() == pLine.y2())
        return pLine.y1() > inside.top() && pLine.y1() < inside.bottom() &&
               std::max(pLine.x1(), pLine.x2()) > inside.left() && std::min(pLine.x1(), pLine.x2()) < inside.right();
    return false; // the reports draw no slanted lines
}

class ReportLayout : public ::testing::TestWithParam<QPageSize::PageSizeId> {};

TEST_P(ReportLayout, EveryTextAndLineKeepsInsideThePrintableAreaAndThePageNumberIsCentred)
{
    // A site filled with the longest values pushes every column to its widest.
    auto site = NewLongestValuesSite();
    const QPageSize paper(GetParam());
    // An empty file name is passed: the PDF printer supplies page geometry, and the pages are
    // checked from the engine's recording.
    const std::unique_ptr<QPrinter> pdf = NewPdfPrinter(QString(), &paper);
    TReports reports(*site, pdf.get());
    reports.SetLogLines(LongestLogLines());
    TReportOptions all;
    all.Log = true;
    reports.PrintDocument(all);
    // EndDoc completes the recording, so that every page can be read back from the engine.
    reports.EndDoc();
    const TPreviewPrinter& engine = reports.Engine();
    ASSERT_GT(engine.PageNumber(), 10);

    // Points are converted to device units: at a resolution of R units per inch, P points is
    // P*R/72, so 6 points at 600 is 50.
    const double smallest = kSmallestPoints * kPdfResolution / 72.0;
    int footers = 0;
    for (int p = 0; p < engine.PageNumber(); ++p) {
        const TPageMetrics& m = engine.PageMetrics(p);
        const QRectF printable(m.OffsetX, m.OffsetY, m.PrintableWidth, m.PrintableHeight);
        ASSERT_GT(printable.width(), 0);
        const TDrawnPage page = DrawnPage(engine, p);
        ASSERT_FALSE(page.Texts.empty()) << "page " << p + 1;
        for (const TDrawnText& text : page.Texts) {
            const std::string where = "page " + std::to_string(p + 1) + ": \"" + text.Text.toStdString() + "\"";
            EXPECT_TRUE(printable.contains(text.Box)) << where;
            // The 0.01 allowance absorbs floating-point rounding in the scaled size.
            EXPECT_GE(text.PixelSize, smallest - 0.01) << where;
            // U+2026 is the ellipsis character, which elided text would contain.
            EXPECT_FALSE(text.Text.contains(QChar(0x2026))) << where << " is cut short";
            // Every line is tested against every text box on the page.
            for (const QLineF& line : page.Lines)
                EXPECT_FALSE(Crosses(line, text.Box))
                    << where << " crosses a line at " << line.x1() << "," << line.y1();
        }
        for (const QLineF& line : page.Lines)
            EXPECT_TRUE(printable.contains(line.p1()) && printable.contains(line.p2())) << "page " << p + 1;

        // A report page: "Page n" in the middle of the sheet, in the footer, and nothing else reaches
        // the footer.
        const auto number = std::find_if(page.Texts.begin(), page.Texts.end(), [](const TDrawnText& t) {
            return t.Text.startsWith(QStringLiteral("Page "));
        });
        // Pages without a "Page " text skip the footer checks.
        if (number == page.Texts.end())
            continue;
        ++footers;
        // Footer numbers run 1, 2, 3 over the numbered pages only, counted by footers rather than
        // by p.
        EXPECT_EQ(number->Text, QStringLiteral("Page %1").arg(footers));
        // The number is measured against half the sheet's width, not the printable area's, and
        // must lie within 3 units of it.
        EXPECT_NEAR(number->Box.center().x(), m.PageWidth / 2.0, 3.0) << "page " << p + 1;
        // The footer's top: the lowest line above the number that spans it.
        double footerTop = -1;
        // y grows downward, so the largest y among the rules above the number that span its whole
        // width is the rule nearest to it.
        for (const QLineF& line : page.Lines)
            if (line.y1() == line.y2() && line.y1() < number->Box.top() &&
                std::min(line.x1(), line.x2()) < number->Box.left() &&
                std::max(line.x1(), line.x2()) > number->Box.right())
                footerTop = std::max(footerTop, line.y1());
        // footerTop stays at -1 when no horizontal rule spans the number.
        ASSERT_GT(footerTop, 0) << "page " << p + 1;
        for (const TDrawnText& text : page.Texts) {
            // Text that starts above the footer's top must also end above it; text lying wholly
            // below it, such as the number itself, is exempt.
            if (text.Box.top() < footerTop) {
                EXPECT_LT(text.Box.bottom(), footerTop) << "page " << p + 1 << ": " << text.Text.toStdString();
            }
        }
        for (const QLineF& line : page.Lines) {
            if (std::min(line.y1(), line.y2()) < footerTop) {
                EXPECT_LT(std::max(line.y1(), line.y2()), footerTop)
                    << "page " << p + 1 << ": a line reaches the footer at " << line.x1() << "," << line.y1();
            }
        }
    }
    // At least eight pages must carry a footer number.
    EXPECT_GE(footers, 8);

    // The PDF file holds the recorded pages on the paper.
    TPdfScratchDir dir;
    // The export must hold the recorded pages, and pdfinfo must report the paper size in whole
    // points, e.g. A4 as 595 x 842.
    reports.Engine().ExportPdf(dir.FileName("report.pdf"));
    EXPECT_EQ(PdfPageCount(dir.File("report.pdf")), engine.PageNumber());
    const QSizeF points = paper.size(QPageSize::Point);
    const QString info = RunPopplerTool(QStringLiteral("pdfinfo"), {dir.FileName("report.pdf")});
    EXPECT_TRUE(info.contains(QStringLiteral("%1 x %2 pts").arg(qRound(points.width())).arg(qRound(points.height()))))
        << info.toStdString();
}

// The lambda gives the two instances the readable names A4 and Letter.
INSTANTIATE_TEST_SUITE_P(Paper, ReportLayout, ::testing::Values(QPageSize::A4, QPageSize::Letter),
                         [](const ::testing::TestParamInfo<QPageSize::PageSizeId>& pInfo) {
                             return pInfo.param == QPageSize::A4 ? std::string("A4") : std::string("Letter");
                         });

} // namespace
} // namespace krn
