#pragma once

#include "reports/reportoptions.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

class QPageSize;

namespace krn {

class TSiteFile;

// Writes the report of pSite with the sections of pOptions to the PDF file pFileName, recorded and
// written at 600 dpi on the paper size pPageSize (the default paper size when null): the report's
// pages, then, when chosen, the comments and the event log pLogLines (in landscape), each as pages
// under its title. pNow is the time the footers show (now when invalid). The file is written beside
// pFileName and renamed over it once complete, so a failed export leaves an existing file as it was.
// A file that cannot be written raises ESigError with the reason (UTF-8 text).
void ExportReportPdf(const TSiteFile& pSite, const TReportOptions& pOptions, const QStringList& pLogLines,
                     const QString& pFileName, const QPageSize* pPageSize = nullptr,
                     const QDateTime& pNow = QDateTime());

} // namespace krn
