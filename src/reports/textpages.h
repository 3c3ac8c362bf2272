#pragma once

#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTextDocument>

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

// Whether pLines hold anything to print: a line with more than white space.
bool HasText(const QStringList& pLines);

// Lines of plain text laid out on pages: wrapped to the width of a printable area, with a white
// margin inside it, and a heading above the text on the first page when one is given. Sizes are in
// the device units of a reference device of pPixelsPerInch.
class TTextPages {
public:
    TTextPages(const QStringList& pLines, const TTextPagesStyle& pStyle, const QString& pHeading, int pPixelsPerInch,
               const QSizeF& pPrintable);
    TTextPages(const TTextPages&) = delete;
    TTextPages& operator=(const TTextPages&) = delete;

    int PageCount() const { return fDocument.pageCount(); }
    // Draws page pIndex (zero-based) with pPainter, whose origin is the printable area's corner.
    void DrawPage(QPainter& pPainter, int pIndex) const;

private:
    mutable QTextDocument fDocument;
    QSizeF fMargin;
    QSizeF fPage;
};

// Prints pLines as a print job of their own whose document name is pTitle. A job that cannot start
// raises its reason.
void PrintTextJob(QPrinter& pPrinter, const QString& pTitle, const QStringList& pLines, const TTextPagesStyle& pStyle);

} // namespace krn
