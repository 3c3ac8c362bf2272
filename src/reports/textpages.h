#pragma once

#include <QString>
#include <QStringList>

class QPainter;
class QPrinter;

namespace krn {

// The comments and the event log are printed as plain text pages, as their editors print them.
struct TTextPagesStyle {
    QString FontName;
    double PointSize = 10;
};
// The comments in the proportional font of the comments editor, the log in the fixed-pitch font of
// the event log view.
TTextPagesStyle CommentsStyle();
TTextPagesStyle LogStyle();

// Lays pLines out on the printable area of pPrinter's pages, wrapping long lines, and draws them with
// pPainter (printing on pPrinter) from the current sheet on, starting a new sheet for each further
// page. A non-empty pHeading stands above the text on the first page.
void DrawTextPages(QPainter& pPainter, QPrinter& pPrinter, const QStringList& pLines, const TTextPagesStyle& pStyle,
                   const QString& pHeading = QString());

// Prints pLines as a print job of their own whose document name is pTitle. A job that cannot start
// raises its reason.
void PrintTextJob(QPrinter& pPrinter, const QString& pTitle, const QStringList& pLines, const TTextPagesStyle& pStyle);

} // namespace krn
