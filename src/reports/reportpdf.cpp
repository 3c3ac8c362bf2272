/*
 * Writes a report to PDF by recording it against a temporary PDF printer and exporting the pages
 * to a temporary file beside the target. That file is then renamed over the target. Every failure
 * raises ESigError with one message that names the target. The temporary file removes itself
 * unless the rename succeeded.
 */
#include "reports/reportpdf.h"

#include "framework/sigerror.h"
#include "printer/pagemetrics.h"
#include "reports/reports.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryFile>

#include <filesystem>

namespace krn {

namespace {

std::string CannotWrite(const QString& pFileName)
{
    return ("Cannot write the PDF file '" + QDir::toNativeSeparators(pFileName) + "'").toStdString();
}

} // namespace

void ExportReportPdf(const TSiteFile& pSite, const TReportOptions& pOptions, const QStringList& pLogLines,
                     const QString& pFileName, const QPageSize* pPageSize, const QDateTime& pNow)
{
    const QFileInfo target(pFileName);
    // The temporary file sits in the target's folder so the final rename stays on one file system;
    // QTemporaryFile replaces the six X characters to make the name unique.
    QTemporaryFile temporary(target.absoluteDir().filePath(target.fileName() + QStringLiteral(".XXXXXX")));
    if (!temporary.open())
        throw ESigError(CannotWrite(pFileName));
    // Closed straight after creation; from here on only its reserved name is used.
    temporary.close();

    {
        // Recorded against the 600 dpi PDF printer of the paper size, then written as the preview
        // shows it.
        const std::unique_ptr<QPrinter> pdf = NewPdfPrinter(QString(), pPageSize);
        TReports reports(pSite, pdf.get());
        if (pNow.isValid())
            reports.SetNow(pNow);
        reports.SetLogLines(pLogLines);
        reports.PrintDocument(pOptions);
        reports.EndDoc();
        TPreviewPrinter& engine = reports.Engine();
        engine.SetTitle(target.completeBaseName());
        try {
            engine.ExportPdf(temporary.fileName());
        } catch (const ESigError&) {
            // An export failure is reported under the target's name, not the temporary file's
            // name.
            throw ESigError(CannotWrite(pFileName));
        }
    }

    // The file keeps the permissions of the one it replaces; a new one gets the usual ones of a document.
    const QFileDevice::Permissions permissions = target.exists() ? QFile::permissions(target.absoluteFilePath())
                                                                 : QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                       QFileDevice::ReadUser | QFileDevice::WriteUser |
                                                                       QFileDevice::ReadGroup | QFileDevice::ReadOther;
    // The permissions are set on the temporary file before the rename, so the target never appears
    // with the temporary file's own permissions.
    QFile::setPermissions(temporary.fileName(), permissions);
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(temporary.fileName()).toStdString()),
                            std::filesystem::path(QFile::encodeName(target.absoluteFilePath()).toStdString()), error);
    if (error)
        throw ESigError(CannotWrite(pFileName));
    // Auto-removal is turned off only after a successful rename, since the file now lives under
    // the target's name.
    temporary.setAutoRemove(false);
}

} // namespace krn
