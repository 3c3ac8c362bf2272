/*
 * Records one page's drawing into a QPicture through a QPainter that the constructor begins on the
 * picture and the destructor ends, so the picture must outlive the canvas. Fonts are chosen in
 * points and turned into a pixel-sized fDeviceFont at fPixelsPerInch. That font is the base of
 * every measurement, and FontAtPixelSize copies it at other sizes. The fitting methods measure
 * widths at candidate sizes, then shrink, break into two lines or elide, and return a TFittedText
 * that the second TextOut draws before putting the device font back on the painter.
 */
#include "printer/printercanvas.h"

#include <QFontMetricsF>
#include <QPicture>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace krn {

namespace {

QFont DeviceFontOf(const TCanvasFont& pFont, int pPixelsPerInch)
{
    QFont f(pFont.Name);
    // Points become pixels as size × resolution / 72, rounded and at least 1: 10 pt at 600 ppi
    // gives 83.33, so 83 px.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(pFont.Size * pPixelsPerInch / 72.0))));
    f.setBold(pFont.Bold);
    f.setItalic(pFont.Italic);
    f.setUnderline(pFont.Underline);
    return f;
}

// Where pText is best broken into two lines: the break whose wider line is narrowest, at a space
// when the text has one (the space itself is dropped). pWidth measures a text. Empty when the text
// cannot be broken.
QStringList BreakInTwo(const QString& pText, const std::function<int(const QString&)>& pWidth)
{
    const QString text = pText.trimmed();
    // After trimming, a text of fewer than two characters has no break.
    if (text.size() < 2)
        return {};
    // The binary search ends with low in 1..size, the shortest prefix length whose width reaches
    // half the full width.
    const int half = pWidth(text) / 2;
    // The first character whose end lies past the middle (the widths of the prefixes grow with them).
    qsizetype low = 1;
    qsizetype high = text.size();
    while (low < high) {
        const qsizetype mid = (low + high) / 2;
        if (pWidth(text.left(mid)) < half)
            low = mid + 1;
        else
            high = mid;
    }
    std::vector<qsizetype> breaks; // a break before the character at the index
    const bool spaces = text.contains(u' ');
    if (spaces) {
        // lastIndexOf from low finds a space at or before low, and indexOf one at or after it; -1
        // (none found) is dropped by the test at > 0.
        const qsizetype before = text.lastIndexOf(u' ', low);
        const qsizetype after = text.indexOf(u' ', low);
        for (const qsizetype at : {before, after})
            if (at > 0)
                breaks.push_back(at);
    } else {
        // Without spaces the break is tried just before and just after the middle character; low -
        // 1 may be 0, which the loop skips.
        breaks = {low - 1, low};
    }
    QStringList best;
    int bestWidth = 0;
    for (const qsizetype at : breaks) {
        if (at <= 0 || at >= text.size())
            continue;
        const QString first = text.left(at).trimmed();
        const QString second = text.mid(at).trimmed();
        if (first.isEmpty() || second.isEmpty())
            continue;
        const int width = std::max(pWidth(first), pWidth(second));
        // On equal widths the earlier candidate stays.
        if (best.isEmpty() || width < bestWidth) {
            best = {first, second};
            bestWidth = width;
        }
    }
    return best;
}

} // namespace

// The painter is begun here, so the picture must outlive the canvas; a resolution of 0 or below
// falls back to 96.
TPrinterCanvas::TPrinterCanvas(QPicture& pPicture, int pPixelsPerInchY)
    : fPixelsPerInch(pPixelsPerInchY > 0 ? pPixelsPerInchY : 96), fPen(Qt::black, 1), fBrush(Qt::NoBrush)
{
    fPainter.begin(&pPicture);
    // Setting font, pen and brush through the setters stores them and hands them to the recording
    // painter.
    SetFont(TCanvasFont());
    SetPen(fPen);
    SetBrush(fBrush);
}

TPrinterCanvas::~TPrinterCanvas()
{
    if (fPainter.isActive())
        fPainter.end();
}

void TPrinterCanvas::SetFont(const TCanvasFont& pFont)
{
    fFont = pFont;
    fDeviceFont = DeviceFontOf(pFont, fPixelsPerInch);
    fPainter.setFont(fDeviceFont);
}

void TPrinterCanvas::SetPen(const QPen& pPen)
{
    fPen = pPen;
    fPainter.setPen(fPen);
}

void TPrinterCanvas::SetBrush(const QBrush& pBrush)
{
    fBrush = pBrush;
    fPainter.setBrush(fBrush);
}

void TPrinterCanvas::CopyStateFrom(const TPrinterCanvas& pOther)
{
    SetFont(pOther.fFont);
    SetPen(pOther.fPen);
    SetBrush(pOther.fBrush);
}

void TPrinterCanvas::TextOut(int X, int Y, const QString& pText)
{
    if (pText.isEmpty())
        return;
    const QFontMetricsF metrics(fDeviceFont);
    // drawText takes a baseline point; adding the ascent makes Y the top of the text cell.
    fPainter.drawText(QPointF(X, Y + metrics.ascent()), pText);
}

void TPrinterCanvas::TextOutFitted(int X, int Y, const QString& pText, int pMaxWidth)
{
    TextOut(X, Y, FitLine(pText, pMaxWidth), 0);
}

TFittedText TPrinterCanvas::FitLine(const QString& pText, int pMaxWidth) const
{
    const int full = fDeviceFont.pixelSize();
    if (pText.isEmpty())
        return {{}, full, 0};
    // Taking the minimum keeps pSmallest no larger than pLargest, which the clamp in
    // FittingPixelSize needs when the font is already below kSmallestPoints.
    const int size = FittingPixelSize({pText}, pMaxWidth, full, std::min(full, SmallestPixelSize()));
    TFittedText fitted{{pText}, size, TextWidthAt(pText, size)};
    // Still too wide at the smallest size: the text is cut with an ellipsis and its width measured
    // again.
    if (fitted.Width > pMaxWidth) {
        fitted.Lines = {QFontMetricsF(FontAtPixelSize(size)).elidedText(pText, Qt::ElideRight, pMaxWidth)};
        fitted.Width = TextWidthAt(fitted.Lines.front(), size);
    }
    return fitted;
}

TFittedText TPrinterCanvas::FitText(const QString& pText, int pMaxWidth, double pShrinkFirst) const
{
    const int full = fDeviceFont.pixelSize();
    if (pText.isEmpty())
        return {{}, full, 0};
    const int width = TextWidthAt(pText, full);
    if (width <= pMaxWidth)
        return {{pText}, full, width};
    const int smallest = std::min(full, SmallestPixelSize());
    // The first shrink is capped: full 83 and pShrinkFirst 0.8 give ceil(66.4) = 67, but never
    // below the smallest size.
    const int shrunk = std::max(smallest, static_cast<int>(std::ceil(full * pShrinkFirst)));
    const int oneLine = FittingPixelSize({pText}, pMaxWidth, full, shrunk);
    if (TextWidthAt(pText, oneLine) <= pMaxWidth)
        return {{pText}, oneLine, TextWidthAt(pText, oneLine)};

    // The break is chosen by widths at full size; both lines are then shrunk to one common size.
    QStringList lines = BreakInTwo(pText, [&](const QString& pPart) { return TextWidthAt(pPart, full); });
    // A text that cannot be broken stays one line, shrunk to the smallest size and elided.
    if (lines.isEmpty())
        lines = {pText};
    const int size = FittingPixelSize(lines, pMaxWidth, full, smallest);
    const QFontMetricsF metrics(FontAtPixelSize(size));
    TFittedText fitted{{}, size, 0};
    for (const QString& line : lines) {
        fitted.Lines << (TextWidthAt(line, size) > pMaxWidth ? metrics.elidedText(line, Qt::ElideRight, pMaxWidth)
                                                             : line);
        fitted.Width = std::max(fitted.Width, TextWidthAt(fitted.Lines.back(), size));
    }
    return fitted;
}

void TPrinterCanvas::TextOut(int X, int Y, const TFittedText& pText, int pLineHeight, int pCentreWidth)
{
    if (pText.Lines.isEmpty())
        return;
    const QFontMetricsF full(fDeviceFont);
    const QFont font = FontAtPixelSize(pText.PixelSize);
    fPainter.setFont(font);
    for (qsizetype i = 0; i < pText.Lines.size(); ++i) {
        const QString& line = pText.Lines[i];
        // Centring uses integer division: width 200 and a line of 150 put the line at X + 25.
        const int x = pCentreWidth > 0 ? X + (pCentreWidth - TextWidthAt(line, pText.PixelSize)) / 2 : X;
        // On the baseline of the full-size text.
        fPainter.drawText(QPointF(x, Y + static_cast<int>(i) * pLineHeight + full.ascent()), line);
    }
    // The painter's font was changed for the fitted size, so the device font is restored for later
    // drawing.
    fPainter.setFont(fDeviceFont);
}

QFont TPrinterCanvas::FontAtPixelSize(int pPixelSize) const
{
    QFont font = fDeviceFont;
    font.setPixelSize(std::max(1, pPixelSize));
    return font;
}

int TPrinterCanvas::TextWidthAt(const QString& pText, int pPixelSize) const
{
    // Rounding up makes a fractional advance count as a whole pixel.
    return static_cast<int>(std::ceil(QFontMetricsF(FontAtPixelSize(pPixelSize)).horizontalAdvance(pText)));
}

int TPrinterCanvas::SmallestPixelSize() const
{
    // 6 points at 600 ppi give 50 px; at 96 ppi they give 8 px.
    return static_cast<int>(std::ceil(kSmallestPoints * fPixelsPerInch / 72.0));
}

int TPrinterCanvas::FittingPixelSize(const QStringList& pLines, int pMaxWidth, int pLargest, int pSmallest) const
{
    const auto widest = [&](int pSize) {
        int width = 0;
        for (const QString& line : pLines)
            width = std::max(width, TextWidthAt(line, pSize));
        return width;
    };
    const int atLargest = widest(pLargest);
    if (atLargest <= pMaxWidth)
        return pLargest;
    // Widths grow about in proportion to the size: start from that guess, then step to the largest that fits.
    int size = std::clamp(static_cast<int>(static_cast<double>(pLargest) * std::max(pMaxWidth, 0) / atLargest),
                          pSmallest, pLargest);
    while (size > pSmallest && widest(size) > pMaxWidth)
        --size;
    while (size < pLargest && widest(size + 1) <= pMaxWidth)
        ++size;
    return size;
}

int TPrinterCanvas::TextWidth(const QString& pText) const
{
    return static_cast<int>(std::ceil(QFontMetricsF(fDeviceFont).horizontalAdvance(pText)));
}

int TPrinterCanvas::TextHeight() const
{
    return static_cast<int>(std::ceil(QFontMetricsF(fDeviceFont).height()));
}

void TPrinterCanvas::Line(int X1, int Y1, int X2, int Y2)
{
    fPainter.drawLine(X1, Y1, X2, Y2);
}

void TPrinterCanvas::Rectangle(int X1, int Y1, int X2, int Y2)
{
    // The corners give the size: X1 10 and X2 110 draw a rectangle 100 wide.
    fPainter.drawRect(QRectF(X1, Y1, X2 - X1, Y2 - Y1));
}

} // namespace krn
