/*
 * Lays out the configuration report on the preview engine's canvas. Each section starts a page
 * with a centred title, draws its tables row by row and ends with a footer box. A table is
 * described by column widths in steps, alignments and heading rows. BeginTable, Row and EndTable
 * share fY, fTable and fStep, and NeedRows breaks to a new page by closing the table's border,
 * drawing the footer and title, and repeating the headings. Comments and the event log are drawn
 * as text pages into the same document, or sent as separate print jobs. A report must be ended
 * with EndDoc before it is printed or previewed.
 */
#include "reports/reports.h"

#include "framework/sigdatetime.h"
#include "framework/sigerror.h"
#include "framework/sigstrings.h"
#include "platform/qstringconv.h"
#include "reports/reporttexts.h"
#include "reports/textpages.h"
#include "site/cecodec.h"
#include "site/sitefile.h"

#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <numeric>

namespace krn {

namespace {

constexpr int kStep = 110;                // column widths are whole steps
constexpr int kTableIndent = 60;          // tables start this far right of the left margin
constexpr int kFooterHeight = 300;        // the footer box
constexpr int kFooterBottom = 150;        // from the sheet's bottom to the footer box
constexpr int kFooterSide = 150;          // from the sheet's sides to the footer box
constexpr int kPageCellShare = 30;        // per cent of the footer's width, centred on the page
constexpr int kCellPadding = 20;          // between a cell's border and its text
constexpr int kSiteValueColumn = 20;      // steps from a site box's labels to their values
constexpr int kSiteHalfValueColumn = 10;  // the same in the two boxes side by side, at least
constexpr int kBoxGap = 60;               // between the two boxes side by side
constexpr double kUpperBoxesShare = 0.42; // of the body's height, for the two upper site boxes
// A site value or a footer text too wide for its place shrinks to this share of its size before it
// wraps onto a second line.
constexpr double kShrinkBeforeWrap = 0.7;

// Titles, tables and the site page are all set in one face.
const QString kReportFont = QStringLiteral("Times New Roman");

// A short name for converting the site's strings to Qt text.
QString Q(const std::string& pText)
{
    return ToQString(pText);
}

} // namespace

// The engine's document is begun at construction, so every section draws into an open document.
// The printer pointer may be null, and only the direct comments and log jobs check for that.
TReports::TReports(const TSiteFile& pSite, QPrinter* pPrinter)
    : fSite(pSite), fPrinter(pPrinter), fEngine(pPrinter), fNow(QDateTime::currentDateTime())
{
    try {
        // Building the name list can throw ESigError; the loop pages then pass null to
        // LoopReportDevice instead of the list.
        fNames.Build(*pSite.ZYLLoop1(), *pSite.ZYLLoop2());
        fNamesListed = true;
    } catch (const ESigError&) {
        // More names than the panel can hold: the devices' own names are printed.
        fNamesListed = false;
    }
    fEngine.BeginDoc();
}

TReports::~TReports() = default;

// One Qt string per comment line, in order; blank lines are kept, and HasText later decides
// whether anything prints.
QStringList TReports::CommentLines(const TSiteFile& pSite)
{
    QStringList lines;
    for (const std::string& line : pSite.Comments()->Lines())
        lines << Q(line);
    return lines;
}

// ---- fonts and page furniture ----------------------------------------------------------------------------

void TReports::SetTitleFont()
{
    Canvas().SetFont(TCanvasFont{kReportFont, 14, true, true, true});
}

void TReports::SetTableFont()
{
    Canvas().SetFont(TCanvasFont{kReportFont, 10});
}

void TReports::SetSiteFont(bool pBold)
{
    Canvas().SetFont(TCanvasFont{kReportFont, 14, pBold});
}

void TReports::BeginSection(const QString& pTitle)
{
    // The first section uses the page that BeginDoc opened, and each later one starts a new page,
    // so no two sections share a page.
    if (!fFirstSection)
        fEngine.NewPage();
    fFirstSection = false;
    fSectionTitle = pTitle;
    DrawTitle();
}

void TReports::DrawTitle()
{
    SetTitleFont();
    // fLineHeight comes from the title font and serves as the row height for the whole page, so
    // table rows keep the title's line spacing even in the smaller table font.
    fLineHeight = Canvas().TextHeight();
    Canvas().TextOut((fEngine.PageWidth() - Canvas().TextWidth(fSectionTitle)) / 2, TopMargin(), fSectionTitle);
    // The body starts two title lines below the top margin.
    fY = TopMargin() + 2 * fLineHeight;
}

QRect TReports::FooterBox() const
{
    // Inside the printable area also where the printer's border is wider than the footer's.
    const int left = std::max(kFooterSide, LeftMargin());
    const int right = std::min(fEngine.PageWidth() - kFooterSide, RightLimit());
    const int bottom = std::min(fEngine.PageHeight() - kFooterBottom, PrintableBottom());
    return QRect(QPoint(left, bottom - kFooterHeight), QPoint(right, bottom));
}

void TReports::Footer()
{
    // Each call counts one page, so the page number is the number of footers drawn so far. It must
    // run once per page, before the engine starts the next one.
    ++fFooters;
    SetTableFont();
    TPrinterCanvas& canvas = Canvas();
    const QRect box = FooterBox();
    const int left = box.left();
    const int right = box.right();
    const int top = box.top();
    const int bottom = box.bottom();
    canvas.Rectangle(left, top, right, bottom);

    // Service number, page, time and date, in cells separated by vertical lines; the page's cell is
    // centred on the sheet.
    const int centre = fEngine.PageWidth() / 2;
    // Example: a box from 150 to 4850 on a page 5000 wide gives centre 2500 and pageHalf
    // 4700*30/200 = 705, so the page cell spans 1795 to 3205. The time cell ends at (3205+4850)/2
    // = 4027, and the date takes the rest.
    const int pageHalf = (right - left) * kPageCellShare / 200;
    const int timeRight = (centre + pageHalf + right) / 2;
    const int edges[] = {left, centre - pageHalf, centre + pageHalf, timeRight, right};
    const QString texts[] = {
        QStringLiteral("Service Number : ") + Q(fSite.EngineerNo()),
        QStringLiteral("Page ") + QString::number(fFooters),
        Q(SigFormatTime(TSigTime(fNow.time().msecsSinceStartOfDay() / 1000))),
        Q(SigFormatDate(TSigDate(std::chrono::year(fNow.date().year()),
                                 std::chrono::month(static_cast<unsigned>(fNow.date().month())),
                                 std::chrono::day(static_cast<unsigned>(fNow.date().day()))))),
    };
    const int lineHeight = canvas.TextHeight();
    // Four cells lie between five edges; the first has no separator of its own, since the box's
    // side stands in for it.
    for (int c = 0; c < 4; ++c) {
        if (c > 0)
            canvas.Line(edges[c], top, edges[c], bottom);
        // The service number stands further in from the box's side.
        const int indent = c == 0 ? 2 * kCellPadding : kCellPadding;
        const int room = edges[c + 1] - edges[c] - indent - kCellPadding;
        const TFittedText text = canvas.FitText(texts[c], room, kShrinkBeforeWrap);
        const int lines = std::max(1, static_cast<int>(text.Lines.size()));
        // The text is centred vertically in the box by its number of fitted lines, counting at
        // least one.
        const int textTop = top + (kFooterHeight - lines * lineHeight) / 2;
        canvas.TextOut(edges[c] + indent, textTop, text, lineHeight, c == 0 ? 0 : room);
    }
}

void TReports::EndSection()
{
    // A section's last page gets its footer here; the earlier pages get theirs from NeedRows.
    Footer();
}

// ---- tables ----------------------------------------------------------------------------------------------

int TReports::ColumnLeft(int pColumn) const
{
    // Sums the steps of the columns before pColumn and needs fTable set. With steps {2,2,10} and
    // fStep 110, column 2 starts 440 right of TableLeft.
    const std::vector<int>& steps = fTable->Steps;
    return TableLeft() + fStep * std::accumulate(steps.begin(), steps.begin() + pColumn, 0);
}

int TReports::TableWidth() const
{
    // This is the left edge of the column one past the last, which equals the sum of all steps
    // times fStep.
    return ColumnLeft(static_cast<int>(fTable->Steps.size())) - TableLeft();
}

void TReports::BeginTable(const TTable& pTable)
{
    // fTable is cleared before NeedRows, so a page break here draws no border or headings for the
    // previous table. Room is asked for all heading rows plus one body row.
    fTable = nullptr;
    NeedRows(static_cast<int>(pTable.Headings.size()) + 1);
    fTable = &pTable;
    // A table wider than the printable area gets a narrower step.
    const int steps = std::max(1, std::accumulate(pTable.Steps.begin(), pTable.Steps.end(), 0));
    // Example: the loop table's 42 steps in 4000 of room give 4000/42 = 95, below the usual 110,
    // so the table shrinks to fit; the clamp keeps the step between 1 and kStep.
    fStep = std::clamp((RightLimit() - TableLeft()) / steps, 1, kStep);
    // The border starts a sixth of a line above the first row's text, the same offset as each
    // row's band.
    fTableTop = fY - fLineHeight / 6;
    DrawHeadings();
}

void TReports::DrawHeadings()
{
    for (const TRow& heading : fTable->Headings)
        Row(heading, true);
}

void TReports::NeedRows(int pRows)
{
    // The page breaks only when pRows more rows would pass BottomLimit. The open table is closed
    // on the old page and its headings are redrawn on the new one, so fTable must point at a live
    // table.
    if (fY + pRows * fLineHeight <= BottomLimit())
        return;
    if (fTable)
        CloseTable();
    Footer();
    fEngine.NewPage();
    DrawTitle();
    if (fTable) {
        fTableTop = fY - fLineHeight / 6;
        DrawHeadings();
    }
}

void TReports::Row(const TRow& pCells, bool pHeading)
{
    SetTableFont();
    TPrinterCanvas& canvas = Canvas();
    const int bandTop = fY - fLineHeight / 6;
    const int bandBottom = bandTop + fLineHeight;
    const int textTop = bandTop + (fLineHeight - canvas.TextHeight()) / 2;
    int column = 0;
    // Cells fill the columns from left to right, each taking Span columns (at least one). Cells
    // past the last column are dropped, and a span that runs past the end is cut off there.
    for (const TCell& cell : pCells) {
        const int columns = static_cast<int>(fTable->Steps.size());
        if (column >= columns)
            break;
        const int left = ColumnLeft(column);
        const int right = ColumnLeft(std::min(column + std::max(cell.Span, 1), columns));
        if (column > 0)
            canvas.Line(left, bandTop, left, bandBottom);
        // Headings are always centred; body cells follow their column's alignment.
        const bool centre = pHeading || fTable->Align[static_cast<std::size_t>(column)] == TAlign::alCentre;
        CellText(left, right, textTop, cell.Text, centre);
        column += std::max(cell.Span, 1);
    }
    // Cells not given are empty; their separators still stand.
    for (; column < static_cast<int>(fTable->Steps.size()); ++column)
        if (column > 0)
            canvas.Line(ColumnLeft(column), bandTop, ColumnLeft(column), bandBottom);
    // Each row draws only its inner separators and its bottom rule; the outer border comes from
    // CloseTable.
    canvas.Line(TableLeft(), bandBottom, TableLeft() + TableWidth(), bandBottom);
    fY += fLineHeight;
}

void TReports::CellText(int pLeft, int pRight, int pTextTop, const QString& pText, bool pCentre)
{
    TPrinterCanvas& canvas = Canvas();
    const int room = pRight - pLeft - 2 * kCellPadding;
    // Left-aligned text goes through TextOutFitted; centred text is first fitted to one line and
    // then drawn within the cell's room.
    if (!pCentre) {
        canvas.TextOutFitted(pLeft + kCellPadding, pTextTop, pText, room);
        return;
    }
    canvas.TextOut(pLeft + kCellPadding, pTextTop, canvas.FitLine(pText, room), 0, room);
}

void TReports::CloseTable()
{
    // The border runs from the table's top to the bottom of the last row drawn, using the same
    // sixth-line offset as the rows' bands.
    Canvas().Rectangle(TableLeft(), fTableTop, TableLeft() + TableWidth(), fY - fLineHeight / 6);
}

void TReports::EndTable()
{
    CloseTable();
    // Clearing fTable stops later page breaks from redrawing this table's border and headings.
    fTable = nullptr;
}

// ---- site page -------------------------------------------------------------------------------------------

void TReports::FitSiteBox(TSiteBox& pBox)
{
    // Fits each value into the room to the right of the label column, in the plain site font, and
    // sums the lines the box needs. Each value counts its fitted lines, at least one. This must
    // run before DrawSiteBox, which reads Values in step with Lines.
    const int valueX = pBox.Left + kTableIndent + pBox.ValueOffset;
    const int room = pBox.Right - kTableIndent - valueX;
    SetSiteFont(false);
    pBox.Values.clear();
    pBox.LineCount = 0;
    for (const TSiteLine& line : pBox.Lines) {
        pBox.Values.push_back(Canvas().FitText(Q(line.Value), room, kShrinkBeforeWrap));
        pBox.LineCount += std::max(1, static_cast<int>(pBox.Values.back().Lines.size()));
    }
}

void TReports::DrawSiteBox(const TSiteBox& pBox, int pTop, int pBottom)
{
    TPrinterCanvas& canvas = Canvas();
    canvas.Rectangle(pBox.Left, pTop, pBox.Right, pBottom);
    const int labelX = pBox.Left + kTableIndent;
    const int valueX = labelX + pBox.ValueOffset;
    int y = pTop + fLineHeight / 2;
    for (std::size_t i = 0; i < pBox.Lines.size(); ++i) {
        const TSiteLine& line = pBox.Lines[i];
        const TFittedText& value = pBox.Values[i];
        if (!line.Label.empty()) {
            SetSiteFont(true);
            // A label without a value may use the whole width (the switches).
            const int labelRight = value.Lines.isEmpty() ? pBox.Right - kTableIndent : valueX - kTableIndent / 2;
            canvas.TextOutFitted(labelX, y, Q(line.Label), labelRight - labelX);
        }
        SetSiteFont(false);
        canvas.TextOut(valueX, y, value, fLineHeight);
        // The row advances by the value's fitted line count, matching the LineCount that
        // FitSiteBox summed.
        y += fLineHeight * std::max(1, static_cast<int>(value.Lines.size()));
    }
}

void TReports::PrintReportHeader()
{
    BeginSection(QStringLiteral("Site Configuration"));
    const TSiteFile& s = fSite;
    const std::string version = s.MainVersion();
    // When the version is not available, every version-dependent line below is included.
    const bool notAvailable = version == kNotAvailable;

    const std::vector<TSiteLine> client = {
        {"Clients Name", s.ClientName()},
        {"Clients Address", s.ClientAddress1()},
        {"", s.ClientAddress2()},
        {"", s.ClientAddress3()},
        {"", s.ClientAddress4()},
        {"Postcode", s.ClientAddress5()},
        {"", ""},
        {"Location of Panel", s.PanelLocation()},
        {"", ""},
        {"Software Version", version},
    };
    const std::vector<TSiteLine> installer = {
        {"Installers Name", s.InstallerName()},
        {"Installers Address", s.InstallerAddress1()},
        {"", s.InstallerAddress2()},
        {"", s.InstallerAddress3()},
        {"", s.InstallerAddress4()},
        {"Postcode", s.InstallerAddress5()},
        {"", ""},
        {"Service Number", s.EngineerNo()},
        {"Engineer Name", s.Engineer()},
    };
    // Lines with an empty label and an empty value are blank spacer rows.
    std::vector<TSiteLine> panel = {
        {"Normal String", s.QuiescentString()},
        {"Maintenance String", s.MaintenanceString()},
        {"Maintenance Date", SigFormatDate(s.MaintenanceDate())},
        {"", ""},
        {"Phased Delay", ReportSeconds(s.PhasedDelay())},
        {"Input Delay", ReportSeconds(s.InvestigationPeriod())},
        {"Investigation Period", ReportSeconds(s.InvestigationPeriod1())},
        {"Night (Un-Occupied) Time", s.NightBegin()},
        {"Day (Occupied) Time", s.NightEnd()},
        {"Re-Calibration Time", s.ReCalTime()},
    };
    if (VersionAbove(version, "09A00") || notAvailable)
        panel.push_back({ReportSwitch("Auto BST correction", s.BST_Adjustment()), ""});
    if (VersionNotBelow(version, "09A07") || notAvailable)
        panel.push_back({ReportSwitch("Real Time Event Output", s.RealTime_Event_Output()), ""});
    // The polling LED line is printed for every version.
    panel.push_back({ReportSwitch("Polling LED", s.Discovery_Polling_LED()), ""});
    if (VersionAbove(version, "08A43") || notAvailable) {
        panel.push_back({"MCP Confirmation Delay", IntToStr(s.MCP_Delay())});
        panel.push_back({"IO Confirmation Delay", IntToStr(s.IO_Delay())});
        panel.push_back({"Detector Confirmation Delay", IntToStr(s.Detector_Delay())});
    }

    // The two upper boxes side by side, the third below them across the page, all between the
    // footer's edges and clear of it. The upper boxes take their share of the height, or what their
    // lines need, as long as the third keeps room for its own.
    const QRect footer = FooterBox();
    const int left = footer.left();
    const int right = footer.right();
    const int middle = (left + right) / 2;
    const int top = fY - fLineHeight / 2;
    const int bottom = footer.top() - fLineHeight / 2;
    SetSiteFont(true);
    int widest = 0;
    for (const std::vector<TSiteLine>* box : {&client, &installer})
        for (const TSiteLine& line : *box)
            widest = std::max(widest, Canvas().TextWidth(Q(line.Label)));
    // The half boxes' value column sits at least kSiteHalfValueColumn steps in, or one step past
    // the widest bold label. A widest label of 1500, for example, gives 1610 instead of 1100.
    const int halfOffset = std::max(kSiteHalfValueColumn * kStep, widest + kStep);
    TSiteBox clientBox{client, left, middle - kBoxGap / 2, halfOffset, {}, 0};
    TSiteBox installerBox{installer, middle + kBoxGap / 2, right, halfOffset, {}, 0};
    TSiteBox panelBox{panel, left, right, kSiteValueColumn * kStep, {}, 0};
    for (TSiteBox* box : {&clientBox, &installerBox, &panelBox})
        FitSiteBox(*box);
    // A box needs its lines and half a line above and below them.
    const auto needed = [this](int pLines) { return (pLines + 1) * fLineHeight; };
    const int upperNeeded = needed(std::max(clientBox.LineCount, installerBox.LineCount));
    const int lowerNeeded = needed(panelBox.LineCount);
    const int share = static_cast<int>((bottom - top) * kUpperBoxesShare);
    // Example: a body 5500 high with a line height of 200 gives a share of 2310. If the panel box
    // needs 2000, the limit is min(2310, 5500-100-2000) = 2310. The upper boxes' own need wins if
    // it is larger, even when the third box is then squeezed.
    const int upperBottom = top + std::max(upperNeeded, std::min(share, bottom - top - fLineHeight / 2 - lowerNeeded));
    DrawSiteBox(clientBox, top, upperBottom);
    DrawSiteBox(installerBox, top, upperBottom);
    // Half a line separates the third box from the two above it.
    DrawSiteBox(panelBox, upperBottom + fLineHeight / 2, bottom);
    EndSection();
}

// ---- loops -----------------------------------------------------------------------------------------------

void TReports::PrintLoop(const TZYLLoop& pLoop, int pNumber, TLoopOrder pOrder)
{
    BeginSection(QStringLiteral("Loop %1 Configuration").arg(pNumber));
    using A = TAlign;
    const TTable table{{2, 2, 10, 14, 14},
                       {A::alLeft, A::alLeft, A::alLeft, A::alLeft, A::alLeft},
                       {{{"Dev"}, {"Sub"}, {"Type"}, {"Zone/Group"}, {"Device Name"}}}};
    BeginTable(table);
    // Slots come in the chosen order, filtered to fitted devices when SetPrintOnlyFitted asked for
    // that. One device may give several rows, and NeedRows keeps those rows together on one page.
    for (const int slot : LoopReportSlots(pLoop, pOrder, fPrintOnlyFitted)) {
        const TLoopReportDevice rows = LoopReportDevice(pLoop, slot, fNamesListed ? &fNames : nullptr);
        NeedRows(static_cast<int>(rows.size()));
        for (const TLoopReportRow& r : rows)
            Row({{Q(r.Dev)}, {Q(r.Sub)}, {Q(r.Type)}, {Q(r.ZoneGroup)}, {Q(r.Name)}});
    }
    EndTable();
    EndSection();
}

void TReports::PrintLoops(TLoopOrder pOrder)
{
    // Loop 1 and then loop 2, each as its own section starting a new page.
    PrintLoop(*fSite.ZYLLoop1(), 1, pOrder);
    PrintLoop(*fSite.ZYLLoop2(), 2, pOrder);
}

void TReports::PrintByLoopReport()
{
    // These fixed-order shortcuts keep whatever fitted-only setting was last set.
    PrintLoops(TLoopOrder::loByNumber);
}

void TReports::PrintByDeviceReport()
{
    PrintLoops(TLoopOrder::loByType);
}

void TReports::PrintByZoneReport()
{
    PrintLoops(TLoopOrder::loByZone);
}

// ---- zones, groups, sets -----------------------------------------------------------------------------------

void TReports::PrintZoneData()
{
    BeginSection(QStringLiteral("Zone Configuration"));
    using A = TAlign;
    // The first heading row groups columns by span: Delays over four, Function With over two, then
    // >1 Alarm, 1+1+4+2+1 = 9 columns, matching the nine steps.
    const TTable table{{3, 9, 4, 4, 4, 4, 4, 4, 4},
                       {A::alLeft, A::alLeft, A::alCentre, A::alCentre, A::alCentre, A::alCentre, A::alCentre,
                        A::alCentre, A::alCentre},
                       {{{""}, {""}, {"Delays", 4}, {"Function With", 2}, {">1 Alarm"}},
                        {{""},
                         {"Name"},
                         {"Sounders"},
                         {"Relay 1"},
                         {"Relay 2"},
                         {"Outputs"},
                         {"Detectors"},
                         {"MCPs"},
                         {"ends Delay"}}}};
    BeginTable(table);
    // One row per zone from 1 to kLastZone, each checked for room before it is drawn.
    for (int z = 1; z <= kLastZone; ++z) {
        const TZone& zone = *fSite.ZoneList()->GetZone(z);
        NeedRows(1);
        Row({{Q(ZoneRowLabel(z))},
             {Q(zone.Name())},
             {Q(ReportTime(zone.SounderDelay()))},
             {Q(ReportTime(zone.Relay1Delay()))},
             {Q(ReportTime(zone.Relay2Delay()))},
             {Q(ReportTime(zone.RemoteDelay()))},
             {Q(ReportYesNo(zone.Detector()))},
             {Q(ReportYesNo(zone.MCP()))},
             {Q(ReportYesNo(zone.EndDelays()))}});
    }
    EndTable();
    EndSection();
}

void TReports::PrintGroupData()
{
    BeginSection(QStringLiteral("Group Configuration"));
    // The table is built at run time: a 4-step label column, one 2-step column per group and a
    // 6-step KEY column, with only the first and last columns aligned left.
    TTable table;
    table.Steps.push_back(4);
    TRow heading{{""}};
    for (int g = 1; g <= kLastGroup; ++g) {
        table.Steps.push_back(2);
        heading.push_back({QString::number(g)});
    }
    table.Steps.push_back(6);
    heading.push_back({QStringLiteral("KEY")});
    table.Align.assign(table.Steps.size(), TAlign::alCentre);
    table.Align.front() = TAlign::alLeft;
    table.Align.back() = TAlign::alLeft;
    table.Headings = {heading};
    const QString key[] = {QStringLiteral("- = Pulsed"), QStringLiteral("O = Continuous")};

    BeginTable(table);
    for (int z = 1; z <= kLastZone; ++z) {
        const TZone& zone = *fSite.ZoneList()->GetZone(z);
        TRow row{{Q(ZoneRowLabel(z))}};
        for (int g = 1; g <= kLastGroup; ++g)
            row.push_back({Q(GroupCell(zone.GetGroup(g)))});
        // The key's two lines fill the KEY cell of the first two zone rows; later rows leave that
        // cell empty.
        row.push_back({z <= 2 ? key[z - 1] : QString()});
        NeedRows(1);
        Row(row);
    }
    EndTable();
    EndSection();
}

void TReports::PrintSetData()
{
    BeginSection(QStringLiteral("Output Set Configuration"));
    TTable table;
    table.Steps.push_back(3);
    TRow heading{{""}};
    // One column per set up to kRelay2Set, with the two relay sets headed by name instead of by
    // number.
    for (int s = 1; s <= kRelay2Set; ++s) {
        table.Steps.push_back(2);
        heading.push_back({s == kRelay1Set   ? QStringLiteral("RLY 1")
                           : s == kRelay2Set ? QStringLiteral("RLY 2")
                                             : QString::number(s)});
    }
    table.Steps.push_back(4);
    heading.push_back({QStringLiteral("KEY")});
    table.Align.assign(table.Steps.size(), TAlign::alCentre);
    table.Align.front() = TAlign::alLeft;
    table.Align.back() = TAlign::alLeft;
    table.Headings = {heading};
    const QString key[] = {QStringLiteral("- = Pulsed"), QStringLiteral("O = Continuous"),
                           QStringLiteral("# = Delayed")};

    BeginTable(table);
    for (int z = 1; z <= kLastZone; ++z) {
        const TZone& zone = *fSite.ZoneList()->GetZone(z);
        TRow row{{Q(ZoneRowLabel(z))}};
        for (int s = 1; s <= kRelay2Set; ++s)
            row.push_back({Q(SetCell(zone.GetZoneSet(s)))});
        // The three key lines fill the first three zone rows.
        row.push_back({z <= 3 ? key[z - 1] : QString()});
        NeedRows(1);
        Row(row);
    }
    // Two rows are reserved so the blank spacer row and the Silence row stay together on one page.
    NeedRows(2);
    // An empty row draws only its separators and bottom rule, which makes a blank band.
    Row({});
    TRow silence{{QStringLiteral("Silence")}};
    for (int s = 1; s <= kRelay2Set; ++s)
        silence.push_back({fSite.ZoneList()->IsSilenceable(s) ? QStringLiteral("Y") : QString()});
    Row(silence);
    EndTable();
    EndSection();
}

// ---- cause and effect, network ----------------------------------------------------------------------------

void TReports::PrintCauseEffectData()
{
    BeginSection(QStringLiteral("Cause & Effect Configuration"));
    const TC_ETable& ce = *fSite.C_ETable();

    TTable timers;
    timers.Steps.push_back(5);
    TRow heading{{QStringLiteral("Timer Event")}};
    TRow times{{QStringLiteral("Occurs at ")}};
    // One timer column per rule number, each showing that timer's time.
    for (int t = 1; t <= kCERuleCount; ++t) {
        timers.Steps.push_back(2);
        heading.push_back({QStringLiteral("T%1").arg(t)});
        times.push_back({Q(ce.GetTime_Event(t))});
    }
    timers.Align.assign(timers.Steps.size(), TAlign::alCentre);
    timers.Align.front() = TAlign::alLeft;
    timers.Headings = {heading};
    BeginTable(timers);
    NeedRows(1);
    Row(times);
    EndTable();
    // One blank line between the two tables; the rules table's BeginTable then checks the room it
    // needs.
    fY += fLineHeight;

    using A = TAlign;
    // The heading spans are 1+2+4+4 = 11 columns, matching the eleven steps.
    const TTable rules{{2, 6, 4, 8, 1, 3, 3, 8, 1, 3, 3},
                       {A::alCentre, A::alLeft, A::alLeft, A::alLeft, A::alCentre, A::alLeft, A::alCentre, A::alLeft,
                        A::alCentre, A::alLeft, A::alCentre},
                       {{{""}, {"What happens", 2}, {"Occurs when", 4}, {"Resets when", 4}}}};
    const auto sense = [](bool pTrue) { return pTrue ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); };
    BeginTable(rules);
    for (int r = 1; r <= kCERuleCount; ++r) {
        const TCERuleTexts texts = CERuleTexts(ce.GetC_ETable(r)->RuleValues(), fSite.NoLoopDevices());
        NeedRows(1);
        // A rule with no content prints only its number and No Event; its remaining cells are
        // empty but keep their separators.
        if (texts.Empty) {
            Row({{QString::number(r)}, {QStringLiteral("No Event")}});
            continue;
        }
        Row({{QString::number(r)},
             {Q(texts.Action)},
             {Q(texts.Target)},
             {Q(texts.Start.Condition)},
             {Q(texts.Start.AndOperand)},
             {Q(texts.Start.Parameter)},
             {sense(texts.Start.IsTrue)},
             {Q(texts.Reset.Condition)},
             {Q(texts.Reset.AndOperand)},
             {Q(texts.Reset.Parameter)},
             {sense(texts.Reset.IsTrue)}});
    }
    EndTable();
    EndSection();
}

void TReports::PrintNetworkDetails()
{
    BeginSection(QStringLiteral("Network Configuration"));
    using A = TAlign;
    const TTable panels{{3, 14, 3}, {A::alCentre, A::alLeft, A::alCentre}, {{{"Panel"}, {"Name"}, {"Fitted"}}}};
    BeginTable(panels);
    for (int p = 1; p <= kNetworkPanelCount; ++p) {
        const TNetwork& repeater = *fSite.RepeaterList()->GetRepeater(p);
        NeedRows(1);
        Row({{QString::number(p)}, {Q(repeater.Name())}, {Q(ReportYesNo(repeater.Fitted()))}});
    }
    EndTable();
    fY += fLineHeight;

    TTable accepts;
    accepts.Steps.push_back(8);
    TRow numbers{{""}};
    for (int p = 1; p <= kNetworkPanelCount; ++p) {
        accepts.Steps.push_back(2);
        numbers.push_back({QString::number(p)});
    }
    accepts.Align.assign(accepts.Steps.size(), TAlign::alCentre);
    accepts.Align.front() = TAlign::alLeft;
    // Two heading rows: the first spans From Panel over every panel column, and the second numbers
    // those columns.
    accepts.Headings = {{{QStringLiteral("Accepts")}, {QStringLiteral("From Panel"), kNetworkPanelCount}}, numbers};
    const TKRN_Network& network = *fSite.KRN_Network();
    // Each kind holds a member function pointer, called once per panel to give that panel's Yes/No
    // cell.
    const struct {
        const char* Label;
        bool (TKRN_Network::*Flag)(int) const;
    } kinds[] = {
        {"Faults", &TKRN_Network::GetPAccept_Faults},
        {"Alarms", &TKRN_Network::GetPAccept_Alarms},
        {"Controls", &TKRN_Network::GetPAccept_Controls},
        {"Disablements", &TKRN_Network::GetPAccept_Disablements},
        {"Occupied/Un-Uccupied", &TKRN_Network::GetPAccept_Occupied},
    };
    BeginTable(accepts);
    for (const auto& kind : kinds) {
        TRow row{{QLatin1String(kind.Label)}};
        for (int p = 1; p <= kNetworkPanelCount; ++p)
            row.push_back({Q(ReportYesNo((network.*kind.Flag)(p)))});
        NeedRows(1);
        Row(row);
    }
    EndTable();
    EndSection();
}

void TReports::PrintSections(const TReportOptions& pOptions)
{
    // Sections run in this fixed order whatever order the options were set in, and each enabled
    // section starts its own page.
    if (pOptions.Site)
        PrintReportHeader();
    if (pOptions.Loops) {
        // The fitted filter must be set before PrintLoops, because PrintLoop reads it for every
        // loop.
        SetPrintOnlyFitted(pOptions.OnlyFitted);
        PrintLoops(pOptions.Order);
    }
    if (pOptions.Zones)
        PrintZoneData();
    if (pOptions.Groups)
        PrintGroupData();
    if (pOptions.Sets)
        PrintSetData();
    if (pOptions.CauseEffect)
        PrintCauseEffectData();
    if (pOptions.Network)
        PrintNetworkDetails();
}

// ---- output ------------------------------------------------------------------------------------------------

void TReports::PrintDocument(const TReportOptions& pOptions)
{
    // The comments and log pages are added to the same recorded document, unlike Print, which
    // sends them as separate jobs.
    PrintSections(pOptions);
    if (pOptions.Comments)
        PrintCommentsPages();
    if (pOptions.Log)
        PrintLogPages();
}

void TReports::PrintTextPages(const QStringList& pLines, const TTextPagesStyle& pStyle, const QString& pTitle,
                              TPrinterOrientation pOrientation)
{
    // Text with nothing in it adds no pages and leaves the orientation unchanged.
    if (!HasText(pLines))
        return;
    fEngine.SetOrientation(pOrientation);
    // The first page of the document was started before its orientation was known: it starts again.
    if (fFirstSection)
        fEngine.BeginDoc();
    else
        fEngine.NewPage();
    fFirstSection = false;
    const TPageMetrics& m = fEngine.Metrics();
    // The pages are laid out for the printable area in the orientation just set, at the engine's
    // vertical resolution.
    const TTextPages pages(pLines, pStyle, pTitle, m.PixelsPerInchY, QSizeF(m.PrintableWidth, m.PrintableHeight));
    for (int p = 0; p < pages.PageCount(); ++p) {
        if (p > 0)
            fEngine.NewPage();
        QPainter& painter = Canvas().Painter();
        painter.save();
        // Each page is drawn with its origin moved to the margins, and the painter is restored
        // afterwards so the translation does not carry over.
        painter.translate(LeftMargin(), TopMargin());
        pages.DrawPage(painter, p);
        painter.restore();
    }
    // The orientation goes back to portrait, so any section recorded after these pages is
    // portrait.
    fEngine.SetOrientation(TPrinterOrientation::poPortrait);
}

void TReports::PrintCommentsPages()
{
    PrintTextPages(CommentLines(fSite), CommentsStyle(), QLatin1String(kCommentsTitle),
                   TPrinterOrientation::poPortrait);
}

void TReports::PrintLogPages()
{
    PrintTextPages(fLogLines, LogStyle(), QLatin1String(kLogTitle), TPrinterOrientation::poLandscape);
}

void TReports::SetOnPrintJob(TReportJobEvent pHandler)
{
    fOnPrintJob = std::move(pHandler);
    // A null handler clears the engine's callback; otherwise each engine job event is passed on
    // with the printer's document name as the job's title.
    if (!fOnPrintJob) {
        fEngine.SetOnPrintJob({});
        return;
    }
    fEngine.SetOnPrintJob([this](QPrinter& pPrinter, int, int) { fOnPrintJob(pPrinter, pPrinter.docName()); });
}

void TReports::PrintComments()
{
    // Throws the no-printer message when the report was built without a printer. Comments without
    // text print nothing and raise no job event.
    if (!fPrinter)
        throw ESigError(kNoPrinterInstalled);
    const QStringList lines = CommentLines(fSite);
    if (!HasText(lines))
        return;
    if (fOnPrintJob)
        fOnPrintJob(*fPrinter, QLatin1String(kCommentsTitle));
    PrintTextJob(*fPrinter, QLatin1String(kCommentsTitle), lines, CommentsStyle());
}

void TReports::PrintLog()
{
    if (!fPrinter)
        throw ESigError(kNoPrinterInstalled);
    if (!HasText(fLogLines))
        return;
    // The printer is in landscape only for this job and goes back to portrait afterwards, also
    // when the job throws.
    fPrinter->setPageOrientation(QPageLayout::Landscape);
    try {
        if (fOnPrintJob)
            fOnPrintJob(*fPrinter, QLatin1String(kLogTitle));
        PrintTextJob(*fPrinter, QLatin1String(kLogTitle), fLogLines, LogStyle());
    } catch (...) {
        fPrinter->setPageOrientation(QPageLayout::Portrait);
        throw;
    }
    fPrinter->setPageOrientation(QPageLayout::Portrait);
}

void TReports::EndDoc()
{
    // Ends the document only while the engine is still printing, so an earlier EndDoc call and the
    // one in PrintOnPrinter or ShowThePunter do not end it twice.
    if (fEngine.Printing())
        fEngine.EndDoc();
}

void TReports::PrintOnPrinter()
{
    // The document is ended before the recorded pages are sent to the printer.
    EndDoc();
    fEngine.Print();
}

void TReports::ShowThePunter(QWidget* pParent)
{
    EndDoc();
    fEngine.Preview(pParent);
}

} // namespace krn
