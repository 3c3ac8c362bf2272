#include "printer/pagemetrics.h"

#include <QGuiApplication>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>

#include <cmath>

namespace krn {

namespace {

constexpr int kDefaultScreenPixelsPerInch = 96;

// n / 2 rounded to the nearest integer, halves to even.
int HalfToEven(int pTwice)
{
    const int half = pTwice / 2;
    if (pTwice % 2 == 0)
        return half;
    return half % 2 == 0 ? half : half + 1;
}

} // namespace

TPageMetrics PrinterMetrics(const QPrinter& pPrinter)
{
    const QRectF paper = pPrinter.paperRect(QPrinter::DevicePixel);
    const QRectF page = pPrinter.pageRect(QPrinter::DevicePixel);
    TPageMetrics m;
    m.PixelsPerInchX = pPrinter.logicalDpiX();
    m.PixelsPerInchY = pPrinter.logicalDpiY();
    m.PageWidth = qRound(paper.width());
    m.PageHeight = qRound(paper.height());
    m.OffsetX = qRound(page.left() - paper.left());
    m.OffsetY = qRound(page.top() - paper.top());
    return m;
}

TPageMetrics ScreenFallbackMetrics(int pScreenPixelsPerInchX, int pScreenPixelsPerInchY)
{
    TPageMetrics m;
    m.PixelsPerInchX = pScreenPixelsPerInchX;
    m.PixelsPerInchY = pScreenPixelsPerInchY;
    m.PageWidth = HalfToEven(pScreenPixelsPerInchY * 17); // × 8.5
    m.PageHeight = pScreenPixelsPerInchY * 11;
    return m;
}

int ScreenPixelsPerInchX()
{
    const QScreen* screen =
        qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr;
    return screen ? qRound(screen->logicalDotsPerInchX()) : kDefaultScreenPixelsPerInch;
}

int ScreenPixelsPerInchY()
{
    const QScreen* screen =
        qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr;
    return screen ? qRound(screen->logicalDotsPerInchY()) : kDefaultScreenPixelsPerInch;
}

void ConfigurePdfPrinter(QPrinter& pPrinter)
{
    pPrinter.setOutputFormat(QPrinter::PdfFormat);
    pPrinter.setResolution(kPdfResolution);
    pPrinter.setFullPage(false);
    pPrinter.setPageOrientation(QPageLayout::Portrait);
    pPrinter.setPageMargins(QMarginsF(kPdfBorderInches, kPdfBorderInches, kPdfBorderInches, kPdfBorderInches),
                            QPageLayout::Inch);
}

bool HasInstalledPrinter()
{
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

bool PrinterCanPrint(const QPrinter& pPrinter)
{
    return pPrinter.outputFormat() != QPrinter::PdfFormat || !pPrinter.outputFileName().isEmpty();
}

std::unique_ptr<QPrinter> NewSystemPrinter()
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (printer->outputFormat() != QPrinter::NativeFormat || !HasInstalledPrinter())
        ConfigurePdfPrinter(*printer);
    return printer;
}

std::unique_ptr<QPrinter> NewPdfPrinter(const QString& pFileName, const QPageSize* pPageSize)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    ConfigurePdfPrinter(*printer);
    if (pPageSize)
        printer->setPageSize(*pPageSize);
    printer->setOutputFileName(pFileName);
    return printer;
}

} // namespace krn
