/*
 * Gives page measurements for printing and preview, taken either from a real QPrinter or derived
 * from the screen's resolution for a letter-size page. It also chooses the paper size, configures
 * PDF output, and creates system or PDF printers.
 */
#include "printer/pagemetrics.h"

#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>

#include <cmath>

namespace krn {

namespace {

// Used when there is no GUI application or no primary screen.
constexpr int kDefaultScreenPixelsPerInch = 96;

// n / 2 rounded to the nearest integer, halves to even.
int HalfToEven(int pTwice)
{
    // For 1615 the integer half is 807, which is odd, so 808 is returned (807.5 rounds to even).
    // For 1649 the half is 824, which is already even, so 824 is returned.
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
    // The offsets are the margins between the paper edge and the printable area, in device pixels.
    m.OffsetX = qRound(page.left() - paper.left());
    m.OffsetY = qRound(page.top() - paper.top());
    m.PrintableWidth = qRound(page.width());
    m.PrintableHeight = qRound(page.height());
    return m;
}

TPageMetrics ScreenFallbackMetrics(int pScreenPixelsPerInchX, int pScreenPixelsPerInchY)
{
    TPageMetrics m;
    m.PixelsPerInchX = pScreenPixelsPerInchX;
    m.PixelsPerInchY = pScreenPixelsPerInchY;
    // At 96 pixels per inch the page is 1632 / 2 = 816 pixels wide and 1056 pixels high; the
    // offsets are not set here.
    m.PageWidth = HalfToEven(pScreenPixelsPerInchY * 17); // × 8.5
    m.PageHeight = pScreenPixelsPerInchY * 11;
    m.PrintableWidth = m.PageWidth;
    m.PrintableHeight = m.PageHeight;
    return m;
}

int ScreenPixelsPerInchX()
{
    // The cast fails without an application or with a console QCoreApplication, so primaryScreen
    // is only called in a GUI application.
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
    // With full page off, pageRect excludes the margins, so PrinterMetrics reports the border as
    // offsets.
    pPrinter.setFullPage(false);
    pPrinter.setPageSize(DefaultPaperSize());
    pPrinter.setPageOrientation(QPageLayout::Portrait);
    pPrinter.setPageMargins(QMarginsF(kPdfBorderInches, kPdfBorderInches, kPdfBorderInches, kPdfBorderInches),
                            QPageLayout::Inch);
}

QPageSize PaperSizeNamed(const QString& pName)
{
    static const struct {
        const char* Name;
        QPageSize::PageSizeId Id;
    } kSizes[] = {{"a3", QPageSize::A3},
                  {"a4", QPageSize::A4},
                  {"a5", QPageSize::A5},
                  {"b5", QPageSize::B5},
                  {"letter", QPageSize::Letter},
                  {"legal", QPageSize::Legal},
                  {"executive", QPageSize::Executive}};
    // Trimming and lowercasing let " Letter\n" match; an unknown name gives an invalid QPageSize.
    const QString name = pName.trimmed().toLower();
    for (const auto& size : kSizes)
        if (name == QLatin1String(size.Name))
            return QPageSize(size.Id);
    return QPageSize();
}

QPageSize DefaultPaperSize()
{
    // The order is the default printer's page size, then PAPERSIZE, then the first non-empty line
    // of /etc/papersize that does not start with '#', and finally A4.
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (!printer.isNull() && printer.defaultPageSize().isValid())
        return printer.defaultPageSize();
    QString named = qEnvironmentVariable("PAPERSIZE");
    if (named.trimmed().isEmpty()) {
        QFile file(QStringLiteral("/etc/papersize"));
        if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            while (!file.atEnd()) {
                const QString line = QString::fromLatin1(file.readLine()).trimmed();
                if (!line.isEmpty() && !line.startsWith(u'#')) {
                    named = line;
                    break;
                }
            }
        }
    }
    const QPageSize size = PaperSizeNamed(named);
    // An empty, unknown or unreadable name ends in A4.
    return size.isValid() ? size : QPageSize(QPageSize::A4);
}

bool HasInstalledPrinter()
{
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

bool PrinterCanPrint(const QPrinter& pPrinter)
{
    // A PDF printer with no file name cannot print; any other output format counts as able to
    // print.
    return pPrinter.outputFormat() != QPrinter::PdfFormat || !pPrinter.outputFileName().isEmpty();
}

std::unique_ptr<QPrinter> NewSystemPrinter()
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // When Qt does not default to native output, or when no printer is installed, the printer is
    // set up for PDF, and the caller must still give it a file name.
    if (printer->outputFormat() != QPrinter::NativeFormat || !HasInstalledPrinter())
        ConfigurePdfPrinter(*printer);
    return printer;
}

std::unique_ptr<QPrinter> NewPdfPrinter(const QString& pFileName, const QPageSize* pPageSize)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    ConfigurePdfPrinter(*printer);
    // Applied after the PDF defaults so it replaces their paper size; a null pointer keeps the
    // default size.
    if (pPageSize)
        printer->setPageSize(*pPageSize);
    printer->setOutputFileName(pFileName);
    return printer;
}

} // namespace krn
