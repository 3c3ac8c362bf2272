#pragma once

#include <QPageSize>
#include <QString>

#include <memory>

class QPrinter;

namespace krn {

// The geometry of one page as the print engine and its clients see it, in device units of the reference
// device (the printer, or the screen when there is none). The origin is the sheet's physical corner.
struct TPageMetrics {
    int PixelsPerInchX = 0;
    int PixelsPerInchY = 0;
    int PageWidth = 0; // the physical sheet
    int PageHeight = 0;
    int OffsetX = 0; // the corner of the printable area, from the sheet's corner
    int OffsetY = 0;
    int PrintableWidth = 0; // the size of the printable area
    int PrintableHeight = 0;

    bool operator==(const TPageMetrics&) const = default;
};

// The resolution of the PDF printer that stands in for a missing printer and that the PDF export
// writes: the report units assume a printer of about 600 dots per inch.
inline constexpr int kPdfResolution = 600;

// A PDF page has no unprintable border, but the reports place their footer 150 units from the
// sheet's edges and their tables from the printable area's corner, as on an office printer with a
// border of a few millimetres. The PDF printer keeps a border of this many inches on every side.
inline constexpr double kPdfBorderInches = 1.0 / 6.0;

// The metrics of a printer: its resolution, its sheet and the offsets of its printable area.
TPageMetrics PrinterMetrics(const QPrinter& pPrinter);

// The metrics of a display as reference device: a device without a physical page (a width of 0) is
// taken as a US Letter sheet at the screen's resolution (its vertical one, as the screen's single
// pixels-per-inch figure): 8.5 by 11 inches, the width rounded to the nearest unit with halves to
// even; no offsets, the whole sheet printable.
TPageMetrics ScreenFallbackMetrics(int pScreenPixelsPerInchX, int pScreenPixelsPerInchY);

// The logical resolution of the screen (96 when there is no screen).
int ScreenPixelsPerInchX();
int ScreenPixelsPerInchY();

// Makes pPrinter the 600 dpi PDF printer: PDF output, 600 dots per inch, portrait, the border above,
// on the default paper size.
void ConfigurePdfPrinter(QPrinter& pPrinter);

// The system's default paper size: the default printer's, else the one the system names (the
// PAPERSIZE variable or /etc/papersize, as the print system reads them), else A4.
QPageSize DefaultPaperSize();
// The paper size a name gives ("a4", "letter", in any case); an invalid size for another name.
QPageSize PaperSizeNamed(const QString& pName);

// Whether the system has at least one printer installed.
bool HasInstalledPrinter();

// Whether a print job can start on pPrinter: the PDF printer that stands in for a missing printer has
// no file to write to.
bool PrinterCanPrint(const QPrinter& pPrinter);
// The reason given when it cannot.
inline constexpr const char* kNoPrinterInstalled = "No printer is installed";

// The printer of the system: the default printer at its high resolution, or, when none is installed,
// the 600 dpi PDF printer on the default paper size.
std::unique_ptr<QPrinter> NewSystemPrinter();
// A 600 dpi PDF printer writing pFileName, on the paper size pPageSize (the default one when null).
std::unique_ptr<QPrinter> NewPdfPrinter(const QString& pFileName, const QPageSize* pPageSize = nullptr);

} // namespace krn
