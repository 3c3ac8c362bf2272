#pragma once

#include "printer/previewprinter.h"
#include "reports/reportoptions.h"
#include "reports/textpages.h"
#include "site/devicenamelist.h"

#include <QDateTime>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QPrinter;
class QWidget;

namespace krn {

class TSiteFile;
class TZYLLoop;

// The report's units (footer, margins, column steps of 110) assume a printer of about 600 dots per
// inch: the printer a report goes to is asked for that resolution.
inline constexpr int kReportResolution = kPdfResolution;

// The titles of the comments and the event log, as print jobs and in a PDF.
inline constexpr const char* kCommentsTitle = "ZYL Tools - Comments";
inline constexpr const char* kLogTitle = "ZYL Tools - Event log";

// Raised as a print job of the reports is about to start on pPrinter, with the job's document name.
using TReportJobEvent = std::function<void(QPrinter& pPrinter, const QString& pDocName)>;

// The configuration reports of a site: each section laid out page by page on the canvas of a print
// engine, which records against the printer the report goes to. Creating the reports begins the
// engine's document; the section operations add their pages; PrintOnPrinter or ShowThePunter end it.
//
// Geometry, in the engine's device units: the margins are the printer's offsets; the footer is 300
// high and ends 150 above the sheet's bottom, 150 in from its sides (or at the printable area's edge
// when that is further in), and the body runs down to the footer; tables start 60 right of the left
// margin and their columns are whole steps of 110, or of as much less as a table needs to end inside
// the printable area. A text too wide for its place shrinks, down to 6 points, and is cut short when
// even that is too wide; a value on the site page wraps onto a second line first.
class TReports {
public:
    // The report of pSite recorded against pPrinter, which must outlive it (nullptr: the screen).
    TReports(const TSiteFile& pSite, QPrinter* pPrinter);
    ~TReports();
    TReports(const TReports&) = delete;
    TReports& operator=(const TReports&) = delete;

    // The loop sections leave out the slots without a device.
    bool PrintOnlyFitted() const { return fPrintOnlyFitted; }
    void SetPrintOnlyFitted(bool pValue) { fPrintOnlyFitted = pValue; }
    // The time and date the footers show (by default the moment the reports were created).
    void SetNow(const QDateTime& pNow) { fNow = pNow; }
    // The lines of the event log, for PrintLog.
    void SetLogLines(const QStringList& pLines) { fLogLines = pLines; }

    // The sections. Each begins on a new page and ends with the footer.
    void PrintReportHeader();   // the site page
    void PrintByLoopReport();   // both loops, devices by number
    void PrintByDeviceReport(); // both loops, devices by type
    void PrintByZoneReport();   // both loops, devices by zone
    void PrintZoneData();
    void PrintGroupData();
    void PrintSetData();
    void PrintCauseEffectData();
    void PrintNetworkDetails();
    // The sections that pOptions choose, in their order, except the comments and the log.
    void PrintSections(const TReportOptions& pOptions);

    // What the preview shows and a PDF file holds: the sections pOptions choose, then, when chosen
    // and not empty, the comments and the event log as pages of their own (the log in landscape).
    void PrintDocument(const TReportOptions& pOptions);
    // The comments, and the log, as pages of the document, under their titles; nothing when empty.
    void PrintCommentsPages();
    void PrintLogPages();

    // The comments and the log go to the printer at once, each as a print job of its own (the log in
    // landscape, after which the printer returns to portrait); nothing is printed for an empty one. A
    // job that cannot start raises its reason.
    void PrintComments();
    void PrintLog();
    // Raised as each of those jobs (and that of PrintOnPrinter) is about to start on the printer.
    void SetOnPrintJob(TReportJobEvent pHandler);

    // Ends the document and prints it, or shows it in the preview window.
    void PrintOnPrinter();
    void ShowThePunter(QWidget* pParent = nullptr);
    // Ends the document (for a caller that prints or previews the engine itself).
    void EndDoc();

    TPreviewPrinter& Engine() { return fEngine; }
    QPrinter* Printer() const { return fPrinter; }

    // The comments of the site as lines of text.
    static QStringList CommentLines(const TSiteFile& pSite);

private:
    struct TCell {
        QString Text;
        int Span = 1;
    };
    using TRow = std::vector<TCell>;
    enum class TAlign : std::uint8_t { alLeft, alCentre };
    // A table: the widths of its columns in steps, their alignment and its heading rows.
    struct TTable {
        std::vector<int> Steps;
        std::vector<TAlign> Align;
        std::vector<TRow> Headings;
    };

    TPrinterCanvas& Canvas() { return fEngine.Canvas(); }
    int LeftMargin() const { return fEngine.OffsetX(); }
    int TopMargin() const { return fEngine.OffsetY(); }
    // The right and bottom edges of the printable area.
    int RightLimit() const { return fEngine.OffsetX() + fEngine.Metrics().PrintableWidth; }
    int PrintableBottom() const { return fEngine.OffsetY() + fEngine.Metrics().PrintableHeight; }
    // The footer's box; the body runs down to its top.
    QRect FooterBox() const;
    int BottomLimit() const { return FooterBox().top(); }
    int TableLeft() const { return LeftMargin() + 60; }

    void SetTitleFont();
    void SetTableFont();
    void SetSiteFont(bool pBold);

    // Starts a section: a new page (but for the document's first), the title, the body's first line.
    void BeginSection(const QString& pTitle);
    void DrawTitle();
    void Footer();
    void EndSection();

    // Starts a table below the current line with its heading rows (on a new page when they and one
    // row do not fit).
    void BeginTable(const TTable& pTable);
    // Closes the page and goes on with the section's title (and the table's headings) on a new one when
    // pRows more rows would run past the bottom limit.
    void NeedRows(int pRows);
    // A row of cells (left to right, each over its span of columns); a heading row is centred.
    void Row(const TRow& pCells, bool pHeading = false);
    // Draws the outline of the table's part on this page.
    void CloseTable();
    void EndTable();
    void DrawHeadings();
    int ColumnLeft(int pColumn) const;
    int TableWidth() const;
    // Draws a cell's text between pLeft and pRight, centred or from the left.
    void CellText(int pLeft, int pRight, int pTextTop, const QString& pText, bool pCentre);

    void PrintLoop(const TZYLLoop& pLoop, int pNumber, TLoopOrder pOrder);
    void PrintLoops(TLoopOrder pOrder);
    // A box of labelled values on the site page: its lines, and where its labels and values go.
    struct TSiteLine {
        std::string Label;
        std::string Value;
    };
    struct TSiteBox {
        std::vector<TSiteLine> Lines;
        int Left = 0;
        int Right = 0;
        int ValueOffset = 0; // from the labels to the values
        std::vector<TFittedText> Values;
        int LineCount = 0; // of text, with the values' second lines
    };
    // Lays out the values of a box whose edges and value column are set.
    void FitSiteBox(TSiteBox& pBox);
    void DrawSiteBox(const TSiteBox& pBox, int pTop, int pBottom);
    // Prints pLines as pages of the document under pTitle, in pOrientation.
    void PrintTextPages(const QStringList& pLines, const TTextPagesStyle& pStyle, const QString& pTitle,
                        TPrinterOrientation pOrientation);

    const TSiteFile& fSite;
    QPrinter* fPrinter;
    TPreviewPrinter fEngine;
    TDeviceNameList fNames;
    bool fNamesListed = false;
    bool fPrintOnlyFitted = false;
    QDateTime fNow;
    QStringList fLogLines;

    bool fFirstSection = true;
    QString fSectionTitle;
    int fLineHeight = 0;
    int fY = 0;
    int fFooters = 0;

    const TTable* fTable = nullptr;
    int fTableTop = 0;
    int fStep = 110; // the current table's column step
    TReportJobEvent fOnPrintJob;
};

} // namespace krn
