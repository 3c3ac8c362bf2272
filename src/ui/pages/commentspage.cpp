/*
 * Keeps a plain-text editor and the site file's comment lines in step both ways. RefreshPage joins
 * the document's lines with line feeds into the editor, and each edit splits the editor's text
 * back into lines and assigns them to the document. The fill guard around the refill keeps the
 * resulting textChanged from writing the same text back.
 */
#include "ui/pages/commentspage.h"

#include "platform/qstringconv.h"
#include "site/sitefile.h"
#include "ui/pagecontext.h"

#include <QTextEdit>
#include <QVBoxLayout>

namespace krn {

TCommentsPage::TCommentsPage(TPageContext& pContext, QWidget* pParent) : TConfigPage(pContext, pParent)
{
    fEditor = new QTextEdit(this);
    fEditor->setObjectName(QStringLiteral("memComments"));
    fEditor->setAcceptRichText(false);
    fEditor->setAccessibleName(QStringLiteral("Comments"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(fEditor);
    connect(fEditor, &QTextEdit::textChanged, this, &TCommentsPage::TextChanged);
}

void TCommentsPage::RefreshPage()
{
    QStringList lines;
    for (const std::string& line : Context().SiteFile().Comments()->Lines())
        lines << ToQString(line);
    const QString text = lines.join(u'\n');
    // An equal text leaves the editor untouched, since setPlainText would reset its caret and undo
    // history.
    if (text == fEditor->toPlainText())
        return;
    TFillGuard fill(*this);
    fEditor->setPlainText(text);
}

void TCommentsPage::TextChanged()
{
    if (Filling())
        return;
    std::vector<std::string> lines;
    const QString text = fEditor->toPlainText();
    // An empty editor gives no lines rather than one empty line, because splitting an empty text
    // yields one empty string.
    if (!text.isEmpty())
        for (const QString& line : text.split(u'\n'))
            lines.push_back(FromQString(line));
    Context().SiteFile().Comments()->AssignFrom(lines);
}

} // namespace krn
