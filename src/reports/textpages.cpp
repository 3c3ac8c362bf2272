#include "reports/textpages.h"

#include "framework/sigerror.h"
#include "printer/pagemetrics.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextCursor>
#include <QTextDocument>

namespace krn {

namespace {

// The white space around the text inside the printable area.
constexpr double kTextMarginInches = 0.5;
constexpr double kHeadingPoints = 14;

} // namespace

TTextPagesStyle CommentsStyle()
{
    return {QStringLiteral("Arial"), 10};
}

TTextPagesStyle LogStyle()
{
    return {QStringLiteral("Courier New"), 10};
}

void DrawTextPages(QPainter& pPainter, QPrinter& pPrinter, const QStringList& pLines, const TTextPagesStyle& pStyle,
                   const QString& pHeading)
{
    QTextDocument document;
    document.documentLayout()->setPaintDevice(&pPrinter);
    QFont font(pStyle.FontName);
    font.setPointSizeF(pStyle.PointSize);
    document.setDefaultFont(font);
    QTextOption option = document.defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document.setDefaultTextOption(option);
    // With the printer as its paint device the document lays out in printer dots; the margins are
    // kept by the drawing, outside the document.
    const QSizeF printable = pPrinter.pageRect(QPrinter::DevicePixel).size();
    const QPointF margin(kTextMarginInches * pPrinter.logicalDpiX(), kTextMarginInches * pPrinter.logicalDpiY());
    const QSizeF page(printable.width() - 2 * margin.x(), printable.height() - 2 * margin.y());
    document.setDocumentMargin(0);
    document.setPageSize(page);

    QTextCursor cursor(&document);
    if (!pHeading.isEmpty()) {
        QTextCharFormat heading;
        heading.setFontPointSize(kHeadingPoints);
        heading.setFontWeight(QFont::Bold);
        cursor.insertText(pHeading, heading);
        cursor.insertBlock();
        cursor.insertBlock();
    }
    cursor.insertText(pLines.join(QLatin1Char('\n')), QTextCharFormat());

    const int pages = document.pageCount();
    for (int p = 0; p < pages; ++p) {
        if (p > 0)
            pPrinter.newPage();
        pPainter.save();
        pPainter.translate(margin.x(), margin.y() - p * page.height());
        document.drawContents(&pPainter, QRectF(QPointF(0, p * page.height()), page));
        pPainter.restore();
    }
}

void PrintTextJob(QPrinter& pPrinter, const QString& pTitle, const QStringList& pLines, const TTextPagesStyle& pStyle)
{
    if (!PrinterCanPrint(pPrinter))
        throw ESigError(kNoPrinterInstalled);
    pPrinter.setDocName(pTitle);
    QPainter painter;
    if (!painter.begin(&pPrinter))
        throw ESigError("The print job could not be started");
    DrawTextPages(painter, pPrinter, pLines, pStyle);
    if (!painter.end())
        throw ESigError("The print job could not be completed");
}

} // namespace krn
