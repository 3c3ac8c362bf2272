#include "reports/reportpdf.h"

#include "framework/sigerror.h"
#include "printer/pagemetrics.h"
#include "reports/reports.h"
#include "reports/textpages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryFile>

#include <filesystem>

namespace krn {

namespace {

std::string CannotWrite(const QString& pFileName)
{
    return ("Cannot write the PDF file '" + QDir::toNativeSeparators(pFileName) + "'").toStdString();
}

// The parts of the PDF file after one another on the printer's pages: the first part begins the job,
// every further one a new sheet, each in its own orientation.
class TPdfParts {
public:
    TPdfParts(QPrinter& pPrinter, const QString& pFileName) : fPrinter(pPrinter), fFileName(pFileName) {}

    QPainter& Begin(QPageLayout::Orientation pOrientation)
    {
        fPrinter.setPageOrientation(pOrientation);
        if (fPainter.isActive()) {
            fPrinter.newPage();
        } else if (!fPainter.begin(&fPrinter)) {
            throw ESigError(CannotWrite(fFileName));
        }
        return fPainter;
    }
    void End()
    {
        if (!fPainter.isActive())
            Begin(QPageLayout::Portrait); // an empty report is a blank page
        if (!fPainter.end())
            throw ESigError(CannotWrite(fFileName));
    }

private:
    QPrinter& fPrinter;
    QString fFileName;
    QPainter fPainter;
};

} // namespace

void ExportReportPdf(const TSiteFile& pSite, const TReportOptions& pOptions, const QStringList& pLogLines,
                     const QString& pFileName, const QPageSize* pPageSize, const QDateTime& pNow)
{
    const QFileInfo target(pFileName);
    QTemporaryFile temporary(target.absoluteDir().filePath(target.fileName() + QStringLiteral(".XXXXXX")));
    if (!temporary.open())
        throw ESigError(CannotWrite(pFileName));
    temporary.close();

    {
        const std::unique_ptr<QPrinter> pdf = NewPdfPrinter(temporary.fileName(), pPageSize);
        pdf->setDocName(target.completeBaseName());
        TReports reports(pSite, pdf.get());
        if (pNow.isValid())
            reports.SetNow(pNow);
        reports.PrintSections(pOptions);
        reports.EndDoc();

        TPdfParts parts(*pdf, pFileName);
        TPreviewPrinter& engine = reports.Engine();
        if (engine.PageNumber() > 0)
            engine.ReplayPages(parts.Begin(QPageLayout::Portrait), *pdf, 0, engine.PageNumber() - 1);
        if (pOptions.Comments)
            DrawTextPages(parts.Begin(QPageLayout::Portrait), *pdf, TReports::CommentLines(pSite), CommentsStyle(),
                          QLatin1String(kCommentsTitle));
        if (pOptions.Log)
            DrawTextPages(parts.Begin(QPageLayout::Landscape), *pdf, pLogLines, LogStyle(), QLatin1String(kLogTitle));
        parts.End();
    }

    // The file keeps the permissions of the one it replaces; a new one gets the usual ones of a document.
    const QFileDevice::Permissions permissions = target.exists() ? QFile::permissions(target.absoluteFilePath())
                                                                 : QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                       QFileDevice::ReadUser | QFileDevice::WriteUser |
                                                                       QFileDevice::ReadGroup | QFileDevice::ReadOther;
    QFile::setPermissions(temporary.fileName(), permissions);
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(temporary.fileName()).toStdString()),
                            std::filesystem::path(QFile::encodeName(target.absoluteFilePath()).toStdString()), error);
    if (error)
        throw ESigError(CannotWrite(pFileName));
    temporary.setAutoRemove(false);
}

} // namespace krn
