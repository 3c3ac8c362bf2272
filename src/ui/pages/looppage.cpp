/*
 * Places one loop's drawn view on a page and keeps it bound to loop 1 or loop 2 of the site
 * document. Binding is redone at construction, on every refresh and on a document reset, so the
 * view always follows the document's current loop objects.
 */
#include "ui/pages/looppage.h"

#include "site/sitefile.h"
#include "ui/loop/frmloop.h"
#include "ui/pagecontext.h"

#include <QVBoxLayout>

namespace krn {

namespace {

// On the window's pages the status bar's last panel is wide.
constexpr int kLoopTypePanelWidth = 262;

} // namespace

TLoopPage::TLoopPage(TPageContext& pContext, int pLoopNumber, QWidget* pParent)
    : TConfigPage(pContext, pParent), fLoopNumber(pLoopNumber)
{
    fView = new TfrmLoop(pContext, this);
    fView->setObjectName(QStringLiteral("frmLoop%1").arg(pLoopNumber));
    fView->SetLoopTypePanelWidth(kLoopTypePanelWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(fView);
    BindLoop();
}

void TLoopPage::BindLoop()
{
    TSiteFile& site = Context().SiteFile();
    // Any loop number other than 2 binds loop 1.
    fView->SetZYLLoop(fLoopNumber == 2 ? site.ZYLLoop2() : site.ZYLLoop1());
}

void TLoopPage::RefreshPage()
{
    BindLoop();
    fView->RefreshLoop();
}

void TLoopPage::PageEntered()
{
    RefreshPage();
}

void TLoopPage::DocumentReset()
{
    BindLoop();
}

void TLoopPage::ShowPlace(int pRow, int /*pColumn*/)
{
    // Rows start at 1. A row whose CellOf is below 1 has no cell and is ignored; otherwise that
    // cell becomes current, is pointed at, and the drawing takes the focus.
    if (pRow < 1)
        return;
    const int cell = fView->Cells().CellOf(pRow);
    if (cell < 1)
        return;
    fView->SetCurrentCell(cell);
    fView->PointAt(cell);
    fView->dwgLoop()->setFocus(Qt::OtherFocusReason);
}

} // namespace krn
