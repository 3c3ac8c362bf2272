#pragma once

#include "printer/pagemetrics.h"
#include "printer/printercanvas.h"

#include <QPicture>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QPrinter;
class QWidget;

namespace krn {

class TPreviewForm;

enum class TPrinterOrientation : std::uint8_t { poPortrait, poLandscape };

// The first view of the preview window.
enum class TZoomOption : std::uint8_t { zoFitToPage, zoFitToWidth, zoTwoPages, zoCustom };

// What the system print dialog was confirmed with: a page range (1-based, inclusive) or all pages, and
// the number of copies.
struct TPrintChoice {
    bool PageRange = false;
    int FromPage = 1;
    int ToPage = 1;
    int Copies = 1;
};

// Shows a print dialog for pPrinter with the page limits 1 to pLastPage; nothing when it is cancelled.
using TPrintDialogRunner =
    std::function<std::optional<TPrintChoice>(QPrinter& pPrinter, int pLastPage, QWidget* pParent)>;
// Raised as a print job is about to start on pPrinter, for the pages pStartPage to pStopPage.
using TPrintJobEvent = std::function<void(QPrinter& pPrinter, int pStartPage, int pStopPage)>;
// Writes the document to the PDF file pFileName.
using TExportPdfEvent = std::function<void(const QString& pFileName)>;

// The print and preview engine: records a document page by page as vector pictures, drawn through a
// canvas in the device units of the printer (the reference device), and then shows the pages in the
// preview window or prints them, whole or as a page range.
//
// Calling order: BeginDoc, then any number of (Canvas drawing, NewPage), then EndDoc; after that
// Preview, Print, PrintDialog and PrintRange any number of times; a new BeginDoc starts a new document.
//
// The reference device is the engine's printer: the system's printer, or the 600 dpi PDF printer
// that stands in for a missing one. An engine without a printer, or whose printer cannot serve as
// reference device, records against the screen: a US Letter sheet at screen resolution.
class TPreviewPrinter {
public:
    // With a printer of its own (NewSystemPrinter).
    TPreviewPrinter();
    // With the caller's printer, which must outlive the engine; nullptr: no printer.
    explicit TPreviewPrinter(QPrinter* pPrinter);
    ~TPreviewPrinter();
    TPreviewPrinter(const TPreviewPrinter&) = delete;
    TPreviewPrinter& operator=(const TPreviewPrinter&) = delete;

    // Starts a new document: discards every page, then starts the first page as NewPage does.
    void BeginDoc();
    // Appends a new empty page and makes its canvas current. Only while printing, else "Assertion
    // failure". The metrics are read afresh from the reference device; font, pen and brush carry over
    // from the previous page (a document starts with Arial 10 points and no brush).
    void NewPage();
    // The current page's canvas, marking the page used; "Canvas is not available before BeginDoc"
    // while not printing.
    TPrinterCanvas& Canvas();
    // Ends the document; a last page that nobody asked the canvas of is removed.
    void EndDoc();

    // Shows the preview window modally; only after EndDoc ("Assertion failure" otherwise).
    void Preview(QWidget* pParent = nullptr);
    // Builds the preview window without showing it; only after EndDoc ("Assertion failure" otherwise).
    std::unique_ptr<TPreviewForm> GetPreviewForm(QWidget* pParent = nullptr);
    // Prints every page as one job.
    void Print();
    // Offers the system print dialog and prints what was chosen, each copy as a job of its own; false
    // when the dialog was cancelled.
    bool PrintDialog(QWidget* pParent = nullptr);
    // Prints the choice of a confirmed print dialog.
    void PrintChoice(const TPrintChoice& pChoice);
    // Prints the pages pStartPage to pStopPage (zero-based, inclusive) as one print job on the printer,
    // each at the scale at which it was recorded, its origin on the sheet's physical corner, on a sheet
    // turned as the page was recorded (a document may hold pages of both orientations). With
    // pStopPage below pStartPage the job has no page drawn. A job that cannot start raises its reason.
    bool PrintRange(int pStartPage, int pStopPage);
    // Writes the document to a PDF file: through OnExportPdf when set, else every page to a 600 dpi
    // PDF of the recorded sheet size, each page in its orientation. A file that cannot be written
    // raises its reason.
    void ExportPdf(const QString& pFileName);

    // Replays the pages pStartPage to pStopPage on pPainter, which paints on pPrinter, starting a new
    // sheet between pages, each turned as its page was recorded (unless UsePrinterOrientation).
    void ReplayPages(QPainter& pPainter, QPrinter& pPrinter, int pStartPage, int pStopPage) const;
    // Draws page pIndex scaled (not keeping its proportions) so that its whole sheet fills pTarget.
    void DrawPageScaled(QPainter& pPainter, int pIndex, const QRectF& pTarget) const;

    bool Printing() const { return fPrinting; }
    // The number of pages; both answer the same.
    int PageNumber() const { return static_cast<int>(fPages.size()); }
    int LastAvailPage() const { return PageNumber(); }
    const QPicture& Page(int pIndex) const;
    // The metrics with which page pIndex was recorded.
    const TPageMetrics& PageMetrics(int pIndex) const;

    // The metrics of the most recent page (or print job).
    const TPageMetrics& Metrics() const { return fMetrics; }
    int PixelsPerInchX() const { return fMetrics.PixelsPerInchX; }
    int PixelsPerInchY() const { return fMetrics.PixelsPerInchY; }
    int PageWidth() const { return fMetrics.PageWidth; }
    int PageHeight() const { return fMetrics.PageHeight; }
    int OffsetX() const { return fMetrics.OffsetX; }
    int OffsetY() const { return fMetrics.OffsetY; }

    // The orientation the engine imposes on the printer; with UsePrinterOrientation the printer's own.
    TPrinterOrientation Orientation() const;
    void SetOrientation(TPrinterOrientation pValue) { fOrientation = pValue; }
    bool UsePrinterOrientation() const { return fUsePrinterOrientation; }
    void SetUsePrinterOrientation(bool pValue) { fUsePrinterOrientation = pValue; }
    // The document name of print jobs.
    const QString& Title() const { return fTitle; }
    void SetTitle(const QString& pValue) { fTitle = pValue; }
    // The file the preview's "Export PDF..." suggests (none when empty).
    const QString& PdfFileName() const { return fPdfFileName; }
    void SetPdfFileName(const QString& pValue) { fPdfFileName = pValue; }
    // The first view of the preview window.
    bool ShowGrid() const { return fShowGrid; }
    void SetShowGrid(bool pValue) { fShowGrid = pValue; }
    TZoomOption ZoomOption() const { return fZoomOption; }
    void SetZoomOption(TZoomOption pValue) { fZoomOption = pValue; }
    int ZoomVal() const { return fZoomVal; }
    void SetZoomVal(int pValue) { fZoomVal = pValue; }

    // The printer (null for an engine without one).
    QPrinter* Printer() const { return fPrinter; }

    void SetOnPrintJob(TPrintJobEvent pHandler) { fOnPrintJob = std::move(pHandler); }
    void SetOnExportPdf(TExportPdfEvent pHandler) { fOnExportPdf = std::move(pHandler); }
    // The print dialog; the system's QPrintDialog unless replaced.
    void SetPrintDialogRunner(TPrintDialogRunner pRunner) { fPrintDialogRunner = std::move(pRunner); }

private:
    struct TPage {
        QPicture Picture;
        TPageMetrics Metrics;
    };

    // Starts the canvas of pPage against the printer; false when the printer cannot serve.
    bool StartOnPrinter(TPage& pPage, std::unique_ptr<TPrinterCanvas>& pCanvas);
    void ApplyOrientation();
    // Turns pPrinter's sheet to the orientation page pPage was recorded in (unless
    // UsePrinterOrientation).
    void TurnSheet(QPrinter& pPrinter, int pPage) const;
    void PrintJob(QPrinter& pPrinter, int pStartPage, int pStopPage) const;

    std::unique_ptr<QPrinter> fOwnPrinter;
    QPrinter* fPrinter;
    std::vector<std::unique_ptr<TPage>> fPages;
    std::unique_ptr<TPrinterCanvas> fCanvas;
    bool fPrinting = false;
    bool fPageUsed = false;
    TPageMetrics fMetrics;
    TPrinterOrientation fOrientation = TPrinterOrientation::poPortrait;
    bool fUsePrinterOrientation = false;
    QString fTitle;
    QString fPdfFileName;
    bool fShowGrid = false;
    TZoomOption fZoomOption = TZoomOption::zoFitToPage;
    int fZoomVal = 100;
    TPrintJobEvent fOnPrintJob;
    TExportPdfEvent fOnExportPdf;
    TPrintDialogRunner fPrintDialogRunner;
};

// The print dialog of the system for a document of pLastPage pages.
std::optional<TPrintChoice> RunSystemPrintDialog(QPrinter& pPrinter, int pLastPage, QWidget* pParent);

} // namespace krn
