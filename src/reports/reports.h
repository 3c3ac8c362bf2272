#pragma once

#include "printer/previewprinter.h"
#include "reports/reportoptions.h"
#include "site/devicenamelist.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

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

// The configuration reports of a site: each section laid out page by page on the canvas of a print
// engine, which records against the printer the report goes to. Creating the reports begins the
// engine's document; the section operations add their pages; PrintOnPrinter or ShowThePunter end it.
//
// Geometry, in the engine's device units: the margins are the printer's offsets; the footer is 300
// high and ends 150 above the sheet's bottom, so the body runs down to the page height minus 450;
// tables start 60 right of the left margin and their columns are whole steps of 110.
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

    // The comments and the log go to the printer at once, each as a print job of its own (the log in
    // landscape, after which the printer returns to portrait). A job that cannot start raises its
    // reason.
    void PrintComments();
    void PrintLog();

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
    int BottomLimit() const { return fEngine.PageHeight() - 450; }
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

    void PrintLoop(const TZYLLoop& pLoop, int pNumber, TLoopOrder pOrder);
    void PrintLoops(TLoopOrder pOrder);
    // A box of labelled values on the site page.
    struct TSiteLine {
        std::string Label;
        std::string Value;
    };
    void SiteBox(int pLeft, int pTop, int pRight, int pBottom, const std::vector<TSiteLine>& pLines, int pValueOffset);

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
};

} // namespace krn
