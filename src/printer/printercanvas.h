#pragma once

#include <QBrush>
#include <QFont>
#include <QPainter>
#include <QPen>
#include <QString>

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
    // Text that fits its width into pMaxWidth: drawn smaller when the font is too wide for it.
    void TextOutFitted(int X, int Y, const QString& pText, int pMaxWidth);
    int TextWidth(const QString& pText) const;
    // The height of a line of text in the current font (ascent and descent).
    int TextHeight() const;

    void Line(int X1, int Y1, int X2, int Y2);
    // An outline with the pen, filled with the brush.
    void Rectangle(int X1, int Y1, int X2, int Y2);

    // The painter recording the page, for anything else.
    QPainter& Painter() { return fPainter; }

private:
    QPainter fPainter;
    int fPixelsPerInch;
    TCanvasFont fFont;
    QFont fDeviceFont;
    QPen fPen;
    QBrush fBrush;
};

} // namespace krn
