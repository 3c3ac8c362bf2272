#pragma once

#include "printer/previewprinter.h"
#include "reports/reportoptions.h"
#include "reports/reports.h"

#include <QDialog>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QGroupBox;
class QPrinter;
class QPushButton;
class QRadioButton;

namespace krn {

class TSiteFile;

// The lines of the event log view, given as Qt text or in the configuration's Windows-1252 text.
struct TLogLines {
    TLogLines() = default;
    TLogLines(QStringList pLines) : Lines(std::move(pLines)) {}
    TLogLines(const std::vector<std::string>& pLines);
    TLogLines(std::initializer_list<QString> pLines) : Lines(pLines) {}

    QStringList Lines;
};

// "Select Print Options.": the sections of the configuration report, printed, previewed or written to
// a PDF file. The main window creates it once and shows it from its print button.
//
// Printing is refused while the access codes of the site page are not acceptable (FCodeOK): the
// dialog then does not open, and none of its actions runs.
class TfrmPrint : public QDialog {
    Q_OBJECT
public:
    // pLogLines: the lines of the event log view; pCodeOK answers FCodeOK (always acceptable when
    // empty).
    explicit TfrmPrint(TSiteFile& pSite, TLogLines pLogLines = {}, std::function<bool()> pCodeOK = {},
                       QWidget* pParent = nullptr);
    ~TfrmPrint() override;

    void SetLogLines(TLogLines pLines) { fLogLines = std::move(pLines.Lines); }
    const QStringList& LogLines() const { return fLogLines; }
    void SetCodeOK(std::function<bool()> pCodeOK) { fCodeOK = std::move(pCodeOK); }
    bool CodeOK() const { return !fCodeOK || fCodeOK(); }

    // The printer the report goes to ("Properties" sets it up).
    QPrinter& Printer() const { return *fPrinter; }
    // The sections as the controls choose them.
    TReportOptions Options() const;

    // Shows the dialog modally; refused (Rejected, nothing shown) while the access codes are not
    // acceptable.
    int exec() override;

    // The buttons' actions.
    void btnPrintClick();
    void btnPreviewClick();
    void btnPropertiesClick();
    void btnExportPdfClick();

    // The report of the chosen sections, the comments and the log as a PDF file holds them, recorded
    // against the printer, its document ended: what "Print Preview" shows.
    std::unique_ptr<TReports> PreviewReport() const;
    // Writes the chosen sections to a PDF file; false with the reason in pError when it cannot.
    bool ExportPdf(const QString& pFileName, QString* pError = nullptr) const;
    // Raised as each job of "Print" (the report, the comments, the log) is about to start.
    void SetOnPrintJob(TReportJobEvent pHandler) { fOnPrintJob = std::move(pHandler); }

protected:
    void showEvent(QShowEvent* pEvent) override;

private:
    QCheckBox* NewCheckBox(const char* pName, const char* pCaption, bool pChecked);
    QPushButton* NewButton(const char* pName, const QString& pCaption);
    void ApplyFirmwareGates();
    void UpdateLoopOptions();
    void ShowError(const QString& pTitle, const char* pReason);

    TSiteFile& fSite;
    QStringList fLogLines;
    std::function<bool()> fCodeOK;
    std::unique_ptr<QPrinter> fPrinter;
    TReportJobEvent fOnPrintJob;

    QCheckBox* fChkPrintSite = nullptr;
    QCheckBox* fChkPrintLoop = nullptr;
    QGroupBox* fRadgrpLoopInfo = nullptr;
    QRadioButton* fRadAllDevices = nullptr;
    QRadioButton* fRadFittedDevices = nullptr;
    QGroupBox* fRadgrpOrder = nullptr;
    QRadioButton* fRadOrderNumber = nullptr;
    QRadioButton* fRadOrderType = nullptr;
    QRadioButton* fRadOrderZone = nullptr;
    QCheckBox* fChkPrintZone = nullptr;
    QCheckBox* fChkPrintGroup = nullptr;
    QCheckBox* fChkPrintSet = nullptr;
    QCheckBox* fChkPrintC_E = nullptr;
    QCheckBox* fChkPrintNetwork = nullptr;
    QCheckBox* fChkComments = nullptr;
    QCheckBox* fChkPrintLog = nullptr;
};

// The PDF file "Export PDF..." suggests for pSite: the document's name with ".pdf", beside it (nothing
// for a document without a file).
QString SuggestedPdfFile(const TSiteFile& pSite);
// The document name of the report's print jobs: the document's name without folder and extension.
QString DocumentTitle(const TSiteFile& pSite);

// For the screenshots of the desktop tool, without a main window: the print options dialog for pSite
// (access codes taken as acceptable; the firmware gates apply when it is shown), and the preview window
// of pSite's report with the dialog's initial sections, recorded against the 600 dpi PDF printer, in
// the first view pZoom with or without the grid. The preview owns its report.
std::unique_ptr<QDialog> NewPrintOptionsForScreenshot(TSiteFile& pSite);
std::unique_ptr<QDialog> NewPreviewForScreenshot(TSiteFile& pSite, TZoomOption pZoom = TZoomOption::zoFitToPage,
                                                 bool pGrid = false);

} // namespace krn
