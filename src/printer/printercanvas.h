#pragma once

#include <QBrush>
#include <QFont>
#include <QPainter>
#include <QPen>
#include <QString>
#include <QStringList>

class QPicture;

namespace krn {

// A font as the print engine's clients choose it: a family and a size in points, which the canvas
// turns into device units at its own resolution, so that a size gives the same height on paper
// whatever the reference device.
struct TCanvasFont {
    QString Name = QStringLiteral("Arial");
    double Size = 10; // points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;

    bool operator==(const TCanvasFont&) const = default;
};

// Nothing is drawn smaller than this, in points: a text fitted into a width shrinks no further.
inline constexpr double kSmallestPoints = 6;

// A text laid out to fit a width (TPrinterCanvas::FitText): its lines, one or two, the pixel size of
// the font they are drawn in, and the width of the widest.
struct TFittedText {
    QStringList Lines;
    int PixelSize = 0;
    int Width = 0;
};

// The drawing surface of one page: it records everything drawn on it into the page's picture, in
// device units of the reference device, origin at the sheet's physical corner. The picture is complete
// when the canvas is destroyed.
class TPrinterCanvas {
public:
    TPrinterCanvas(QPicture& pPicture, int pPixelsPerInchY);
    ~TPrinterCanvas();
    TPrinterCanvas(const TPrinterCanvas&) = delete;
    TPrinterCanvas& operator=(const TPrinterCanvas&) = delete;

    // The resolution at which point sizes become device units.
    int PixelsPerInch() const { return fPixelsPerInch; }

    const TCanvasFont& Font() const { return fFont; }
    void SetFont(const TCanvasFont& pFont);
    // The Qt font the canvas draws with (its size in device units).
    const QFont& DeviceFont() const { return fDeviceFont; }
    const QPen& Pen() const { return fPen; }
    void SetPen(const QPen& pPen);
    const QBrush& Brush() const { return fBrush; }
    void SetBrush(const QBrush& pBrush);
    // Takes over the font, pen and brush of another page's canvas.
    void CopyStateFrom(const TPrinterCanvas& pOther);

    // Text whose cell has its top-left corner at (X, Y), drawn without a background.
    void TextOut(int X, int Y, const QString& pText);
    // Text that fits its width into pMaxWidth: drawn smaller when the font is too wide for it, down to
    // kSmallestPoints; a text still too wide then ends in an ellipsis at its width. A shrunk text stands
    // on the baseline of the full-size text, so that a row's texts stand on one line.
    void TextOutFitted(int X, int Y, const QString& pText, int pMaxWidth);
    // pText laid out on one line into pMaxWidth as TextOutFitted draws it.
    TFittedText FitLine(const QString& pText, int pMaxWidth) const;
    // pText laid out into pMaxWidth on one line or, only when it must, two: at full size when it fits;
    // else shrunk, down to pShrinkFirst of its size (and kSmallestPoints); else wrapped onto two lines
    // (at a space when it has one) that are shrunk alike as far as they need, down to kSmallestPoints;
    // a line still too wide ends in an ellipsis at the width.
    TFittedText FitText(const QString& pText, int pMaxWidth, double pShrinkFirst) const;
    // Draws a fitted text in the current font's face, its first line's cell at the top-left corner
    // (X, Y), the lines pLineHeight apart; with pCentreWidth above 0 each line is centred in the
    // width pCentreWidth from X.
    void TextOut(int X, int Y, const TFittedText& pText, int pLineHeight, int pCentreWidth = 0);
    int TextWidth(const QString& pText) const;
    // The height of a line of text in the current font (ascent and descent).
    int TextHeight() const;

    void Line(int X1, int Y1, int X2, int Y2);
    // An outline with the pen, filled with the brush.
    void Rectangle(int X1, int Y1, int X2, int Y2);

    // The painter recording the page, for anything else.
    QPainter& Painter() { return fPainter; }

private:
    // The current font at another pixel size.
    QFont FontAtPixelSize(int pPixelSize) const;
    int TextWidthAt(const QString& pText, int pPixelSize) const;
    // The largest pixel size, at most pLargest and not below pSmallest, at which every line of pLines
    // fits into pMaxWidth (pSmallest when none does).
    int FittingPixelSize(const QStringList& pLines, int pMaxWidth, int pLargest, int pSmallest) const;
    int SmallestPixelSize() const;

    QPainter fPainter;
    int fPixelsPerInch;
    TCanvasFont fFont;
    QFont fDeviceFont;
    QPen fPen;
    QBrush fBrush;
};

} // namespace krn
