#pragma once

#include <QWidget>

namespace krn {

class TPageContext;

// A page of the main window's page control. It owns its controls and their handlers, refills itself
// from the document (RefreshPage) and writes every edit to the document at once; it reaches the
// document and the window only through its context. The window calls the page's operations in its
// refresh order; it never edits a page's controls itself.
class TConfigPage : public QWidget {
    Q_OBJECT

public:
    TConfigPage(TPageContext& pContext, QWidget* pParent = nullptr);

    // Refills the page from the document.
    virtual void RefreshPage() {}
    // The page became the active one (after the window's own page-change steps).
    virtual void PageEntered() {}
    // The loop protocol changed: protocol-dependent controls follow it.
    virtual void ProtocolChanged() {}
    // A new, opened or imported document replaced the old one.
    virtual void DocumentReset() {}
    // The diagnostic fields revealed from the About box: shown, and refreshed every 100 ms.
    virtual void SetDiagnosticsVisible(bool) {}
    virtual void DiagnosticsTick() {}
    // Every 100 ms while NameBeingTyped (and once when it ends): names being typed are held to their
    // lengths.
    virtual void EnforceNameLengths() {}
    // Shows a place of the page, as a difference with the panel names it (TPanelDifference's Row and
    // Column): the focus goes to its row or cell, scrolled into sight. 0 and 0: the page as it is.
    virtual void ShowPlace(int /*pRow*/, int /*pColumn*/) {}
    virtual bool NameBeingTyped() const { return false; }

protected:
    TPageContext& Context() const { return fContext; }
    // Gives the focus to the page's control named pName, scrolled into sight; false when there is none.
    bool FocusControl(const QString& pName);
    // True while the page fills its controls from the document: their change handlers write nothing.
    bool Filling() const { return fFilling > 0; }

    // Marks a fill: change handlers of the page's controls see Filling() until it ends.
    class TFillGuard {
    public:
        explicit TFillGuard(TConfigPage& Page) : fPage(Page) { ++fPage.fFilling; }
        ~TFillGuard() { --fPage.fFilling; }
        TFillGuard(const TFillGuard&) = delete;
        TFillGuard& operator=(const TFillGuard&) = delete;

    private:
        TConfigPage& fPage;
    };

private:
    TPageContext& fContext;
    int fFilling = 0;
};

} // namespace krn
