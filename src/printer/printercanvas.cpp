#include "printer/printercanvas.h"

#include <QFontMetricsF>
#include <QPicture>

#include <cmath>

namespace krn {

namespace {

// A fitted text is never drawn below half its size; one still too wide then runs past its width.
constexpr double kSmallestFit = 0.5;

QFont DeviceFontOf(const TCanvasFont& pFont, int pPixelsPerInch, double pScale = 1.0)
{
    QFont f(pFont.Name);
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(pFont.Size * pPixelsPerInch / 72.0 * pScale))));
    f.setBold(pFont.Bold);
    f.setItalic(pFont.Italic);
    f.setUnderline(pFont.Underline);
    return f;
}

} // namespace

TPrinterCanvas::TPrinterCanvas(QPicture& pPicture, int pPixelsPerInchY)
    : fPixelsPerInch(pPixelsPerInchY > 0 ? pPixelsPerInchY : 96), fPen(Qt::black, 1), fBrush(Qt::NoBrush)
{
    fPainter.begin(&pPicture);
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
    fPainter.drawText(QPointF(X, Y + metrics.ascent()), pText);
}

void TPrinterCanvas::TextOutFitted(int X, int Y, const QString& pText, int pMaxWidth)
{
    const int width = TextWidth(pText);
    if (width <= pMaxWidth || width <= 0) {
        TextOut(X, Y, pText);
        return;
    }
    const double scale = std::max(kSmallestFit, static_cast<double>(pMaxWidth) / width);
    const QFontMetricsF full(fDeviceFont);
    fPainter.setFont(DeviceFontOf(fFont, fPixelsPerInch, scale));
    // On the baseline of the full-size text, so that a row's texts stand on one line.
    fPainter.drawText(QPointF(X, Y + full.ascent()), pText);
    fPainter.setFont(fDeviceFont);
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
    fPainter.drawRect(QRectF(X1, Y1, X2 - X1, Y2 - Y1));
}

} // namespace krn
