/*
 * Lays out lines of plain text as printed pages with a Qt text document and prints them as a job
 * of their own. TTextPages builds one QTextDocument whose page size is the printable area less a
 * margin on each side, so the document's own pagination splits the text into pages. DrawPage then
 * moves the painter so that page pIndex of that one long document lands inside the margin of the
 * current sheet. PrintTextJob checks the printer, reads its metrics, builds the pages at the
 * printer's vertical resolution and draws them one per printer page.
 */
#include "reports/textpages.h"

#include "framework/sigerror.h"
#include "printer/pagemetrics.h"

#include <QPainter>
#include <QPrinter>
#include <QTextCursor>

#include <cmath>

namespace krn {

namespace {

// The white space around the text inside the printable area.
constexpr double kTextMarginInches = 0.5;
// The heading's size in points; the body text uses the size of the style.
constexpr double kHeadingPoints = 14;

// A font of pPoints at the resolution of the pages: the document lays out in their device units.
QFont PageFont(const QString& pName, double pPoints, int pPixelsPerInch)
{
    QFont font(pName);
    // Points are 1/72 inch, so 10 points at 600 pixels per inch is lround(83.33) = 83 pixels; the
    // floor of 1 keeps a tiny size or a low resolution from giving a pixel size of zero.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pPoints * pPixelsPerInch / 72.0))));
    return font;
}

} // namespace

TTextPagesStyle CommentsStyle()
{
    return {QStringLiteral("Arial"), 10};
}

TTextPagesStyle LogStyle()
{
    return {QStringLiteral("Courier New"), 10};
}

bool HasText(const QStringList& pLines)
{
    return std::any_of(pLines.begin(), pLines.end(), [](const QString& pLine) { return !pLine.trimmed().isEmpty(); });
}

// fMargin is declared before fPage, so it is set first and fPage can subtract it: a printable
// width of 4800 at 600 pixels per inch leaves 4800 - 2 * 300 = 4200 for the text.
TTextPages::TTextPages(const QStringList& pLines, const TTextPagesStyle& pStyle, const QString& pHeading,
                       int pPixelsPerInch, const QSizeF& pPrintable)
    : fMargin(kTextMarginInches * pPixelsPerInch, kTextMarginInches * pPixelsPerInch),
      fPage(pPrintable.width() - 2 * fMargin.width(), pPrintable.height() - 2 * fMargin.height())
{
    fDocument.setDefaultFont(PageFont(pStyle.FontName, pStyle.PointSize, pPixelsPerInch));
    QTextOption option = fDocument.defaultTextOption();
    // Breaks at spaces, and breaks a word longer than the line anywhere instead of letting it run
    // past the right edge.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    fDocument.setDefaultTextOption(option);
    // The margins are kept by the drawing, outside the document.
    fDocument.setDocumentMargin(0);
    // A page size makes the document paginate, which is what PageCount counts and what DrawPage's
    // offsets rely on.
    fDocument.setPageSize(fPage);

    QTextCursor cursor(&fDocument);
    if (!pHeading.isEmpty()) {
        QTextCharFormat heading;
        QFont font = PageFont(pStyle.FontName, kHeadingPoints, pPixelsPerInch);
        font.setBold(true);
        heading.setFont(font);
        cursor.insertText(pHeading, heading);
        // Two block breaks leave one empty line between the heading and the text.
        cursor.insertBlock();
        cursor.insertBlock();
    }
    // The lines become one text joined by line breaks, in an empty format, so they take the
    // document's default font and not the bold heading font.
    cursor.insertText(pLines.join(QLatin1Char('\n')), QTextCharFormat());
}

void TTextPages::DrawPage(QPainter& pPainter, int pIndex) const
{
    pPainter.save();
    // Page pIndex starts pIndex page heights down in the document; shifting up by that much puts
    // its top at the top margin.
    pPainter.translate(fMargin.width(), fMargin.height() - pIndex * fPage.height());
    // The rectangle limits drawing to this page's band of the document, so the next page's lines
    // are not drawn below it.
    fDocument.drawContents(&pPainter, QRectF(QPointF(0, pIndex * fPage.height()), fPage));
    pPainter.restore();
}

void PrintTextJob(QPrinter& pPrinter, const QString& pTitle, const QStringList& pLines, const TTextPagesStyle& pStyle)
{
    if (!PrinterCanPrint(pPrinter))
        throw ESigError(kNoPrinterInstalled);
    pPrinter.setDocName(pTitle);
    const TPageMetrics metrics = PrinterMetrics(pPrinter);
    // Only the vertical resolution is passed, so one pixel count stands for an inch both ways; no
    // heading is printed.
    const TTextPages pages(pLines, pStyle, QString(), metrics.PixelsPerInchY,
                           QSizeF(metrics.PrintableWidth, metrics.PrintableHeight));
    QPainter painter;
    if (!painter.begin(&pPrinter))
        throw ESigError("The print job could not be started");
    for (int p = 0; p < pages.PageCount(); ++p) {
        // A new page is started only between pages, so the job never ends with a blank sheet.
        if (p > 0)
            pPrinter.newPage();
        pages.DrawPage(painter, p);
    }
    if (!painter.end())
        throw ESigError("The print job could not be completed");
}

} // namespace krn
