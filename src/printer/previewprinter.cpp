#include "printer/previewprinter.h"

#include "framework/sigerror.h"
#include "printer/previewform.h"

#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>

namespace krn {

namespace {

const char* const kAssertionFailure = "Assertion failure";

// The hourglass while a job is sent; the normal cursor returns also when the job fails.
class THourglass {
public:
    THourglass()
    {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else
            fShown = false;
    }
    ~THourglass()
    {
        if (fShown)
            QGuiApplication::restoreOverrideCursor();
    }
    THourglass(const THourglass&) = delete;
    THourglass& operator=(const THourglass&) = delete;

private:
    bool fShown = true;
};

bool UsableMetrics(const TPageMetrics& m)
{
    return m.PixelsPerInchX > 0 && m.PixelsPerInchY > 0 && m.PageWidth > 0 && m.PageHeight > 0;
}

QPageLayout::Orientation OrientationOf(const TPageMetrics& m)
{
    return m.PageWidth > m.PageHeight ? QPageLayout::Landscape : QPageLayout::Portrait;
}

// Replays a page picture with one picture unit to one unit of the painter's current coordinates.
// QPicture itself scales its units from its own resolution to that of the device it plays on; that
// is undone here, since the pages are recorded in the reference device's units. A picture does not
// record the state its painter started with (a painter leaves out a pen, brush or font equal to its
// current one): the replaying painter starts from the same state.
void PlayPicture(QPainter& pPainter, const QPicture& pPicture)
{
    pPainter.setPen(QPen());
    pPainter.setBrush(QBrush());
    pPainter.setFont(QFont());
    pPainter.setBackgroundMode(Qt::TransparentMode);
    const QPaintDevice* device = pPainter.device();
    if (device && device->logicalDpiX() > 0 && device->logicalDpiY() > 0)
        pPainter.scale(static_cast<double>(pPicture.logicalDpiX()) / device->logicalDpiX(),
                       static_cast<double>(pPicture.logicalDpiY()) / device->logicalDpiY());
    pPainter.drawPicture(0, 0, pPicture);
}

} // namespace

TPreviewPrinter::TPreviewPrinter() : fOwnPrinter(NewSystemPrinter()), fPrinter(fOwnPrinter.get()) {}

TPreviewPrinter::TPreviewPrinter(QPrinter* pPrinter) : fPrinter(pPrinter) {}

TPreviewPrinter::~TPreviewPrinter()
{
    fCanvas.reset();
    fPages.clear();
}

void TPreviewPrinter::BeginDoc()
{
    fPrinting = true;
    fCanvas.reset();
    fPages.clear();
    NewPage();
}

void TPreviewPrinter::ApplyOrientation()
{
    if (fPrinter && !fUsePrinterOrientation)
        fPrinter->setPageOrientation(fOrientation == TPrinterOrientation::poLandscape ? QPageLayout::Landscape
                                                                                      : QPageLayout::Portrait);
}

bool TPreviewPrinter::StartOnPrinter(TPage& pPage, std::unique_ptr<TPrinterCanvas>& pCanvas)
{
    if (!fPrinter || !fPrinter->isValid())
        return false;
    ApplyOrientation();
    const TPageMetrics metrics = PrinterMetrics(*fPrinter);
    if (!UsableMetrics(metrics))
        return false;
    pPage.Metrics = metrics;
    pCanvas = std::make_unique<TPrinterCanvas>(pPage.Picture, metrics.PixelsPerInchY);
    return true;
}

void TPreviewPrinter::NewPage()
{
    if (!fPrinting)
        throw ESigError(kAssertionFailure);
    fPages.push_back(std::make_unique<TPage>());
    TPage& page = *fPages.back();
    std::unique_ptr<TPrinterCanvas> canvas;
    if (!StartOnPrinter(page, canvas)) {
        canvas.reset();
        page.Metrics = ScreenFallbackMetrics(ScreenPixelsPerInchX(), ScreenPixelsPerInchY());
        canvas = std::make_unique<TPrinterCanvas>(page.Picture, page.Metrics.PixelsPerInchY);
    }
    fMetrics = page.Metrics;
    if (fCanvas) {
        canvas->CopyStateFrom(*fCanvas);
    } else {
        canvas->SetFont(TCanvasFont{QStringLiteral("Arial"), 10});
        canvas->SetBrush(Qt::NoBrush);
    }
    fCanvas = std::move(canvas); // discarding the previous canvas completes the previous page
    fPageUsed = false;
}

TPrinterCanvas& TPreviewPrinter::Canvas()
{
    if (!fPrinting || !fCanvas)
        throw ESigError("Canvas is not available before BeginDoc");
    fPageUsed = true;
    return *fCanvas;
}

void TPreviewPrinter::EndDoc()
{
    fPrinting = false;
    fCanvas.reset();
    if (!fPageUsed && !fPages.empty())
        fPages.pop_back();
}

const QPicture& TPreviewPrinter::Page(int pIndex) const
{
    return fPages.at(static_cast<std::size_t>(pIndex))->Picture;
}

const TPageMetrics& TPreviewPrinter::PageMetrics(int pIndex) const
{
    return fPages.at(static_cast<std::size_t>(pIndex))->Metrics;
}

TPrinterOrientation TPreviewPrinter::Orientation() const
{
    if (fUsePrinterOrientation && fPrinter)
        return fPrinter->pageLayout().orientation() == QPageLayout::Landscape ? TPrinterOrientation::poLandscape
                                                                              : TPrinterOrientation::poPortrait;
    return fOrientation;
}

std::unique_ptr<TPreviewForm> TPreviewPrinter::GetPreviewForm(QWidget* pParent)
{
    if (fPrinting)
        throw ESigError(kAssertionFailure);
    return std::make_unique<TPreviewForm>(*this, pParent);
}

void TPreviewPrinter::Preview(QWidget* pParent)
{
    const std::unique_ptr<TPreviewForm> form = GetPreviewForm(pParent);
    form->exec();
}

void TPreviewPrinter::Print()
{
    PrintRange(0, LastAvailPage() - 1);
}

bool TPreviewPrinter::PrintDialog(QWidget* pParent)
{
    if (!fPrinter)
        throw ESigError(kNoPrinterInstalled);
    const std::optional<TPrintChoice> choice = fPrintDialogRunner
                                                   ? fPrintDialogRunner(*fPrinter, LastAvailPage(), pParent)
                                                   : RunSystemPrintDialog(*fPrinter, LastAvailPage(), pParent);
    if (!choice)
        return false;
    PrintChoice(*choice);
    return true;
}

void TPreviewPrinter::PrintChoice(const TPrintChoice& pChoice)
{
    const int start = pChoice.PageRange ? pChoice.FromPage - 1 : 0;
    const int stop = pChoice.PageRange ? pChoice.ToPage - 1 : LastAvailPage() - 1;
    // Each copy is a job of its own: the printer itself makes one copy of each.
    if (fPrinter)
        fPrinter->setCopyCount(1);
    for (int copy = 0; copy < std::max(1, pChoice.Copies); ++copy)
        PrintRange(start, stop);
}

bool TPreviewPrinter::PrintRange(int pStartPage, int pStopPage)
{
    const THourglass hourglass;
    if (!fPrinter)
        throw ESigError(kNoPrinterInstalled);
    ApplyOrientation();
    fPrinter->setDocName(fTitle);
    if (fOnPrintJob)
        fOnPrintJob(*fPrinter, pStartPage, pStopPage);
    if (!PrinterCanPrint(*fPrinter))
        throw ESigError(kNoPrinterInstalled);
    fMetrics = PrinterMetrics(*fPrinter);
    PrintJob(*fPrinter, pStartPage, pStopPage);
    // A page of the other orientation may have turned the printer.
    ApplyOrientation();
    return true;
}

void TPreviewPrinter::TurnSheet(QPrinter& pPrinter, int pPage) const
{
    if (!fUsePrinterOrientation && pPage >= 0 && pPage < PageNumber())
        pPrinter.setPageOrientation(OrientationOf(PageMetrics(pPage)));
}

void TPreviewPrinter::PrintJob(QPrinter& pPrinter, int pStartPage, int pStopPage) const
{
    // The first sheet is turned to its page before the job starts, every further one before it begins.
    TurnSheet(pPrinter, std::max(pStartPage, 0));
    QPainter painter;
    if (!painter.begin(&pPrinter))
        throw ESigError("The print job could not be started");
    ReplayPages(painter, pPrinter, pStartPage, pStopPage);
    if (!painter.end())
        throw ESigError("The print job could not be completed");
}

void TPreviewPrinter::ExportPdf(const QString& pFileName)
{
    if (fOnExportPdf) {
        fOnExportPdf(pFileName);
        return;
    }
    const THourglass hourglass;
    // The sheet on which the pages were recorded, upright; each page turns it as it was recorded.
    const TPageMetrics& m = fPages.empty() ? fMetrics : fPages.front()->Metrics;
    std::unique_ptr<QPrinter> pdf;
    if (UsableMetrics(m)) {
        const double width = static_cast<double>(m.PageWidth) / m.PixelsPerInchX;
        const double height = static_cast<double>(m.PageHeight) / m.PixelsPerInchY;
        const QPageSize sheet(QSizeF(std::min(width, height), std::max(width, height)), QPageSize::Inch);
        pdf = NewPdfPrinter(pFileName, &sheet);
    } else {
        pdf = NewPdfPrinter(pFileName);
    }
    pdf->setDocName(fTitle);
    PrintJob(*pdf, 0, LastAvailPage() - 1);
}

void TPreviewPrinter::ReplayPages(QPainter& pPainter, QPrinter& pPrinter, int pStartPage, int pStopPage) const
{
    const int first = std::max(pStartPage, 0);
    const int last = std::min(pStopPage, LastAvailPage() - 1);
    for (int i = first; i <= last; ++i) {
        if (i > first) {
            TurnSheet(pPrinter, i);
            pPrinter.newPage();
        }
        const TPage& page = *fPages[static_cast<std::size_t>(i)];
        const TPageMetrics target = PrinterMetrics(pPrinter);
        pPainter.save();
        // The painter's origin is the printable area's corner: the picture's origin goes to the sheet's.
        pPainter.translate(-target.OffsetX, -target.OffsetY);
        // One picture unit to one printer dot when the printer has the recorded resolution.
        pPainter.scale(static_cast<double>(target.PixelsPerInchX) / page.Metrics.PixelsPerInchX,
                       static_cast<double>(target.PixelsPerInchY) / page.Metrics.PixelsPerInchY);
        PlayPicture(pPainter, page.Picture);
        pPainter.restore();
    }
}

void TPreviewPrinter::DrawPageScaled(QPainter& pPainter, int pIndex, const QRectF& pTarget) const
{
    const TPage& page = *fPages.at(static_cast<std::size_t>(pIndex));
    if (!UsableMetrics(page.Metrics))
        return;
    pPainter.save();
    pPainter.translate(pTarget.topLeft());
    pPainter.scale(pTarget.width() / page.Metrics.PageWidth, pTarget.height() / page.Metrics.PageHeight);
    PlayPicture(pPainter, page.Picture);
    pPainter.restore();
}

std::optional<TPrintChoice> RunSystemPrintDialog(QPrinter& pPrinter, int pLastPage, QWidget* pParent)
{
    const int last = std::max(1, pLastPage);
    QPrintDialog dialog(&pPrinter, pParent);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setMinMax(1, last);
    pPrinter.setFromTo(1, last);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    TPrintChoice choice;
    choice.PageRange = pPrinter.printRange() == QPrinter::PageRange;
    choice.FromPage = pPrinter.fromPage();
    choice.ToPage = pPrinter.toPage();
    choice.Copies = pPrinter.copyCount();
    return choice;
}

} // namespace krn
