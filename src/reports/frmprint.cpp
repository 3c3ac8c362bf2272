/*
 * Builds the print options dialog and turns its check boxes and radio buttons into a
 * TReportOptions, which each action hands to TReports or ExportReportPdf. Print, preview and PDF
 * export each ask CodeOK first and then build a fresh report against the dialog's one printer, so
 * the printer chosen under Properties serves all three. The firmware gates run on every show. They
 * disable and uncheck the set and network boxes that the site's main version does not offer. The
 * screenshot helpers build the same dialog, or a preview without a main window, and keep the
 * preview's report alive through a child object of the preview form.
 */
#include "reports/frmprint.h"

#include "platform/qstringconv.h"
#include "printer/pagemetrics.h"
#include "printer/previewform.h"
#include "reports/reportpdf.h"
#include "reports/reports.h"
#include "site/sitefile.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace krn {

TLogLines::TLogLines(const std::vector<std::string>& pLines)
{
    // Each line is converted in order; an empty vector leaves Lines empty.
    for (const std::string& line : pLines)
        Lines << ToQString(line);
}

QString SuggestedPdfFile(const TSiteFile& pSite)
{
    // A site without a file name gets an empty suggestion rather than a path built from an empty
    // name.
    if (pSite.FileName().empty())
        return {};
    const QFileInfo document(QStringFromPath(pSite.FileName()));
    // For a site file /jobs/plant.cfg the suggestion is /jobs/plant.pdf; completeBaseName keeps
    // inner dots, so site.v2.cfg gives site.v2.pdf.
    return document.absoluteDir().filePath(document.completeBaseName() + QStringLiteral(".pdf"));
}

QString DocumentTitle(const TSiteFile& pSite)
{
    // The same base name as the suggested PDF file, without folder or extension; empty when the
    // site has no file.
    return pSite.FileName().empty() ? QString() : QFileInfo(QStringFromPath(pSite.FileName())).completeBaseName();
}

// The printer is created here and owned by the dialog for its whole life, so Properties, Print,
// Preview and Export all work on one printer and its setup.
TfrmPrint::TfrmPrint(TSiteFile& pSite, TLogLines pLogLines, std::function<bool()> pCodeOK, QWidget* pParent)
    : QDialog(pParent), fSite(pSite), fLogLines(std::move(pLogLines.Lines)), fCodeOK(std::move(pCodeOK)),
      fPrinter(NewSystemPrinter())
{
    setObjectName(QStringLiteral("frmPrint"));
    setWindowTitle(QStringLiteral("Select Print Options."));
    // The report lays out its pages in the units of kReportResolution, so this resolution is set
    // before any report is recorded against the printer; Properties sets it again after the system
    // dialog.
    fPrinter->setResolution(kReportResolution);

    fChkPrintSite = NewCheckBox("chkPrintSite", "Print site information", true);
    fChkPrintLoop = NewCheckBox("chkPrintLoop", "Print loop information", true);

    // Each radio group has its own QGroupBox as parent, so Qt's auto-exclusivity keeps one choice
    // per group: one device filter and one order.
    fRadgrpLoopInfo = new QGroupBox(this);
    fRadgrpLoopInfo->setObjectName(QStringLiteral("radgrpLoopInfo"));
    fRadgrpLoopInfo->setAccessibleName(QStringLiteral("Loop devices"));
    fRadAllDevices = new QRadioButton(QStringLiteral("Print all loop devices"), fRadgrpLoopInfo);
    fRadAllDevices->setObjectName(QStringLiteral("radAllDevices"));
    fRadFittedDevices = new QRadioButton(QStringLiteral("Print only fitted devices"), fRadgrpLoopInfo);
    fRadFittedDevices->setObjectName(QStringLiteral("radFittedDevices"));
    // All devices is the initial choice, which matches the OnlyFitted default of false in
    // TReportOptions.
    fRadAllDevices->setChecked(true);
    auto* loopInfo = new QVBoxLayout(fRadgrpLoopInfo);
    loopInfo->addWidget(fRadAllDevices);
    loopInfo->addWidget(fRadFittedDevices);
    loopInfo->addStretch();

    fRadgrpOrder = new QGroupBox(this);
    fRadgrpOrder->setObjectName(QStringLiteral("radgrpOrder"));
    fRadgrpOrder->setAccessibleName(QStringLiteral("Device order"));
    fRadOrderNumber = new QRadioButton(QStringLiteral("Order by device number"), fRadgrpOrder);
    fRadOrderNumber->setObjectName(QStringLiteral("radOrderNumber"));
    fRadOrderType = new QRadioButton(QStringLiteral("Order by device type"), fRadgrpOrder);
    fRadOrderType->setObjectName(QStringLiteral("radOrderType"));
    fRadOrderZone = new QRadioButton(QStringLiteral("Order by zone number"), fRadgrpOrder);
    fRadOrderZone->setObjectName(QStringLiteral("radOrderZone"));
    // Device number is the initial order, which matches the default Order of TReportOptions.
    fRadOrderNumber->setChecked(true);
    auto* order = new QVBoxLayout(fRadgrpOrder);
    order->addWidget(fRadOrderNumber);
    order->addWidget(fRadOrderType);
    order->addWidget(fRadOrderZone);

    // These initial states match the defaults of TReportOptions, so an untouched dialog yields
    // default options; only the log starts unchecked.
    fChkPrintZone = NewCheckBox("chkPrintZone", "Print zone information", true);
    fChkPrintGroup = NewCheckBox("chkPrintGroup", "Print group information", true);
    fChkPrintSet = NewCheckBox("chkPrintSet", "Print output set information", true);
    fChkPrintC_E = NewCheckBox("chkPrintC_E", "Print Cause/Effect details", true);
    fChkPrintNetwork = NewCheckBox("chkPrintNetwork", "Print network details", true);
    fChkComments = NewCheckBox("chkComments", "Print comments page", true);
    fChkPrintLog = NewCheckBox("chkPrintLog", "Print log", false);

    QPushButton* print = NewButton("btnPrint", QStringLiteral("&Print"));
    QPushButton* preview = NewButton("btnPreview", QStringLiteral("Print Pre&view"));
    QPushButton* properties = NewButton("btnProperties", QStringLiteral("P&roperties"));
    QPushButton* exportPdf = NewButton("btnExportPdf", QStringLiteral("E&xport PDF..."));
    QPushButton* cancel = NewButton("btnCancel", QStringLiteral("Cancel."));
    // Print is the default button, so Enter in the dialog prints.
    print->setDefault(true);

    auto* loopOptions = new QHBoxLayout;
    // The left margin sets the two loop option groups in under the loop check box that controls
    // them.
    loopOptions->setContentsMargins(20, 0, 0, 0);
    loopOptions->addWidget(fRadgrpLoopInfo);
    loopOptions->addWidget(fRadgrpOrder);

    auto* sections = new QVBoxLayout;
    sections->addWidget(fChkPrintSite);
    sections->addWidget(fChkPrintLoop);
    sections->addLayout(loopOptions);
    for (QCheckBox* box :
         {fChkPrintZone, fChkPrintGroup, fChkPrintSet, fChkPrintC_E, fChkPrintNetwork, fChkComments, fChkPrintLog})
        sections->addWidget(box);
    sections->addStretch();

    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {print, preview, properties, exportPdf, cancel})
        buttons->addWidget(button);
    buttons->addStretch();

    auto* layout = new QHBoxLayout(this);
    // A stretch factor of 1 gives the sections column any extra width, while the button column
    // keeps its natural size.
    layout->addLayout(sections, 1);
    layout->addLayout(buttons);

    // Toggling the loop box enables or disables both radio groups together.
    connect(fChkPrintLoop, &QCheckBox::toggled, this, &TfrmPrint::UpdateLoopOptions);
    connect(print, &QPushButton::clicked, this, &TfrmPrint::btnPrintClick);
    connect(preview, &QPushButton::clicked, this, &TfrmPrint::btnPreviewClick);
    connect(properties, &QPushButton::clicked, this, &TfrmPrint::btnPropertiesClick);
    connect(exportPdf, &QPushButton::clicked, this, &TfrmPrint::btnExportPdfClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Run once after connecting, so the groups' enabled state matches the loop box before the
    // first show.
    UpdateLoopOptions();
}

TfrmPrint::~TfrmPrint() = default;

QCheckBox* TfrmPrint::NewCheckBox(const char* pName, const char* pCaption, bool pChecked)
{
    // Captions and names are ASCII literals read as Latin-1. Each box is parented to the dialog,
    // which deletes it.
    auto* box = new QCheckBox(QLatin1String(pCaption), this);
    box->setObjectName(QLatin1String(pName));
    box->setChecked(pChecked);
    return box;
}

QPushButton* TfrmPrint::NewButton(const char* pName, const QString& pCaption)
{
    auto* button = new QPushButton(pCaption, this);
    button->setObjectName(QLatin1String(pName));
    return button;
}

// Reads the current state of every control and does not look at whether a control is enabled, so
// the firmware gates must uncheck the boxes they disable.
TReportOptions TfrmPrint::Options() const
{
    TReportOptions o;
    o.Site = fChkPrintSite->isChecked();
    o.Loops = fChkPrintLoop->isChecked();
    o.OnlyFitted = fRadFittedDevices->isChecked();
    // Only one radio in the group is checked; when it is neither type nor zone, the order is by
    // number, the default.
    o.Order = fRadOrderType->isChecked()   ? TLoopOrder::loByType
              : fRadOrderZone->isChecked() ? TLoopOrder::loByZone
                                           : TLoopOrder::loByNumber;
    o.Zones = fChkPrintZone->isChecked();
    o.Groups = fChkPrintGroup->isChecked();
    o.Sets = fChkPrintSet->isChecked();
    o.CauseEffect = fChkPrintC_E->isChecked();
    o.Network = fChkPrintNetwork->isChecked();
    o.Comments = fChkComments->isChecked();
    o.Log = fChkPrintLog->isChecked();
    return o;
}

void TfrmPrint::UpdateLoopOptions()
{
    // Both loop option groups follow the loop box, so the filter and the order can only be changed
    // while loops are printed.
    fRadgrpLoopInfo->setEnabled(fChkPrintLoop->isChecked());
    fRadgrpOrder->setEnabled(fChkPrintLoop->isChecked());
}

// Reads the site's main version and disables the set and network boxes the version does not offer,
// clearing them so Options leaves those sections out. A version that does offer a section enables
// the box again but does not re-check it.
void TfrmPrint::ApplyFirmwareGates()
{
    const std::string version = fSite.MainVersion();
    const struct {
        QCheckBox* Box;
        bool Offered;
    } gates[] = {{fChkPrintSet, OffersSetReport(version)}, {fChkPrintNetwork, OffersNetworkReport(version)}};
    for (const auto& gate : gates) {
        gate.Box->setEnabled(gate.Offered);
        if (!gate.Offered)
            gate.Box->setChecked(false);
    }
}

void TfrmPrint::showEvent(QShowEvent* pEvent)
{
    // The gates run on every show, not once in the constructor, so each show reads the site's
    // version afresh for the one dialog that is shown again and again.
    ApplyFirmwareGates();
    QDialog::showEvent(pEvent);
}

int TfrmPrint::exec()
{
    // CodeOK is true when no check was given; otherwise a failing check returns Rejected without
    // showing the dialog.
    if (!CodeOK())
        return QDialog::Rejected;
    return QDialog::exec();
}

void TfrmPrint::ShowError(const QString& pTitle, const char* pReason)
{
    QString text = QString::fromUtf8(pReason);
    // Only the exact no-printer message gets the hint to export a PDF; any other reason is shown
    // unchanged.
    if (text == QLatin1String(kNoPrinterInstalled))
        text += QStringLiteral(".\nUse \"Export PDF...\" to write the report to a PDF file.");
    QMessageBox::warning(this, pTitle, text);
}

// Records the whole document, the sections and then the comments and log pages, against the
// dialog's printer and ends it, so the returned report is ready to preview.
std::unique_ptr<TReports> TfrmPrint::PreviewReport() const
{
    auto reports = std::make_unique<TReports>(fSite, fPrinter.get());
    reports->SetLogLines(fLogLines);
    reports->PrintDocument(Options());
    reports->EndDoc();
    TPreviewPrinter& engine = reports->Engine();
    engine.SetTitle(DocumentTitle(fSite));
    engine.SetPdfFileName(SuggestedPdfFile(fSite));
    // The preview's "Export PDF..." writes the pages it shows, as the dialog's own would.
    const TReportOptions options = Options();
    // The options, log lines and paper size are copied now, so a PDF exported later from the
    // preview matches what it shows even if the dialog's controls change meanwhile.
    const QStringList logLines = fLogLines;
    const QPageSize pageSize = fPrinter->pageLayout().pageSize();
    // The site is captured by reference, so it must outlive the preview engine's export callback.
    TSiteFile& site = fSite;
    engine.SetOnExportPdf([&site, options, logLines, pageSize](const QString& pFileName) {
        ExportReportPdf(site, options, logLines, pFileName, &pageSize);
    });
    return reports;
}

bool TfrmPrint::ExportPdf(const QString& pFileName, QString* pError) const
{
    // Any std::exception from the export becomes false with its message. pError may be null, and
    // then the reason is dropped.
    try {
        const QPageSize pageSize = fPrinter->pageLayout().pageSize();
        ExportReportPdf(fSite, Options(), fLogLines, pFileName, &pageSize);
    } catch (const std::exception& e) {
        if (pError)
            *pError = QString::fromUtf8(e.what());
        return false;
    }
    return true;
}

// Unlike the preview, Print uses PrintSections with separate comments and log calls rather than
// PrintDocument, so each goes out as its own print job. Any std::exception stops the rest and
// shows the reason with the dialog still open; only a full success closes it.
void TfrmPrint::btnPrintClick()
{
    if (!CodeOK())
        return;
    // The options are read once, so every job of this print uses the same choice.
    const TReportOptions options = Options();
    try {
        // The report lives only in this block, but the printer is the dialog's, so its setup
        // carries over to the next action.
        TReports reports(fSite, fPrinter.get());
        reports.SetLogLines(fLogLines);
        reports.SetOnPrintJob(fOnPrintJob);
        // The jobs carry the site file's base name as their document title.
        reports.Engine().SetTitle(DocumentTitle(fSite));
        reports.PrintSections(options);
        if (options.Comments)
            reports.PrintComments();
        if (options.Log)
            reports.PrintLog();
        reports.PrintOnPrinter();
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("Print"), e.what());
        return;
    }
    accept();
}

void TfrmPrint::btnPreviewClick()
{
    if (!CodeOK())
        return;
    // The report is destroyed when this function returns, and the dialog then closes as accepted.
    const std::unique_ptr<TReports> reports = PreviewReport();
    reports->ShowThePunter();
    accept();
}

void TfrmPrint::btnPropertiesClick()
{
    // The system's print dialog chooses the printer and its properties; confirming it only keeps the
    // choice.
    QPrintDialog dialog(fPrinter.get(), this);
    dialog.setObjectName(QStringLiteral("PrinterSetupDialog"));
    dialog.setWindowTitle(QStringLiteral("Printer Setup"));
    // Print to file and the page choices are switched off in the system dialog, so it only picks
    // the printer and its properties.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    // The OK button is relabelled only when the platform's dialog has a button box with one;
    // otherwise the label stays as it is.
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText(QStringLiteral("OK"));
    // The result is not checked: the resolution below is reset whether the dialog was confirmed or
    // cancelled.
    dialog.exec();
    // The report's units stay those of a 600 dpi printer, whichever printer was chosen.
    fPrinter->setResolution(kReportResolution);
}

void TfrmPrint::btnExportPdfClick()
{
    if (!CodeOK())
        return;
    const QString file = ChoosePdfFile(this, SuggestedPdfFile(fSite));
    // An empty choice writes nothing and leaves the dialog open.
    if (file.isEmpty())
        return;
    QString error;
    if (!ExportPdf(file, &error)) {
        // The error is passed as UTF-8, and ShowError decodes it back with fromUtf8.
        ShowError(QStringLiteral("Export PDF"), error.toUtf8().constData());
        return;
    }
    accept();
}

// ---- screenshots -------------------------------------------------------------------------------------------

namespace {

// Keeps an object alive as long as the QObject it is a child of.
template <typename T> class TKeeper : public QObject {
public:
    // When the parent QObject is deleted, Qt's object tree deletes this child, and the kept object
    // is destroyed with it.
    TKeeper(std::unique_ptr<T> pKept, QObject* pParent) : QObject(pParent), fKept(std::move(pKept)) {}

private:
    std::unique_ptr<T> fKept;
};

// The report together with the PDF printer it was recorded against.
struct TScreenshotReport {
    // Printer is declared before Reports, and members are destroyed in reverse order, so the
    // reports go first while the printer they point at still exists.
    std::unique_ptr<QPrinter> Printer;
    std::unique_ptr<TReports> Reports;
};

} // namespace

std::unique_ptr<QDialog> NewPrintOptionsForScreenshot(TSiteFile& pSite)
{
    // Uses the constructor's defaults: no log lines and no code check, so CodeOK is always true
    // here.
    return std::make_unique<TfrmPrint>(pSite);
}

std::unique_ptr<QDialog> NewPreviewForScreenshot(TSiteFile& pSite, TZoomOption pZoom, bool pGrid)
{
    auto report = std::make_unique<TScreenshotReport>();
    report->Printer = NewPdfPrinter(QString());
    report->Reports = std::make_unique<TReports>(pSite, report->Printer.get());
    TReportOptions options;
    // The default options pass through the same firmware gates that the dialog applies to its
    // boxes, so the preview shows the sections the dialog would start with.
    ApplyFirmwareGates(options, pSite);
    report->Reports->PrintDocument(options);
    report->Reports->EndDoc();
    TPreviewPrinter& engine = report->Reports->Engine();
    engine.SetPdfFileName(SuggestedPdfFile(pSite));
    engine.SetZoomOption(pZoom);
    engine.SetShowGrid(pGrid);
    std::unique_ptr<TPreviewForm> form = engine.GetPreviewForm();
    // The keeper takes the printer and the reports and becomes a child of the form. The form owns
    // this raw new, so the report lives exactly as long as the preview form.
    new TKeeper<TScreenshotReport>(std::move(report), form.get());
    return form;
}

} // namespace krn
