#pragma once

#include <QCursor>
#include <QDialog>
#include <QPoint>

class QComboBox;
class QLabel;
class QMouseEvent;
class QScrollArea;
class QToolButton;

namespace krn {

class TPreviewPrinter;
class TPageBox;

// The preview window ("Preview Form"): the pages of a finished document of the print engine, with
// zoom, a one-page or two-page view, a one-inch grid, page navigation, printing and PDF export.
class TPreviewForm : public QDialog {
    Q_OBJECT
public:
    // The zoom box's entries, in order.
    static const QStringList& ZoomChoices();

    // A window showing the pages of pPrevPrinter, which must outlive it.
    explicit TPreviewForm(TPreviewPrinter& pPrevPrinter, QWidget* pParent = nullptr);
    ~TPreviewForm() override;

    TPreviewPrinter* PrevPrinter() const { return fPrevPrinter; }
    // The page shown in the first page box (zero-based).
    int CurrentPage() const { return fCurrentPage; }
    // 1.0 shows a page at its real size on the screen.
    double Zoom() const { return fZoom; }
    // Whether two pages are shown side by side, and whether the grid is on.
    bool TwoPageView() const;
    bool GridShown() const;

    // Shows page k and sets the navigation buttons.
    void GoPage(int k);
    // Computes the zoom factor, the view and the place of the page boxes.
    void FormLayout();

    // The page boxes' mouse handling (only the first page box reacts).
    void PageBoxMousePress(QMouseEvent* pEvent);
    void PageBoxMouseMove(QMouseEvent* pEvent);
    void PageBoxMouseRelease(QMouseEvent* pEvent);

protected:
    void showEvent(QShowEvent* pEvent) override;
    bool event(QEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void BuildToolBar(QLayout* pLayout);
    void BuildStatusBar(QLayout* pLayout);
    void BuildPageArea(QLayout* pLayout);
    // A choice of the zoom box: the layout twice (the scroll bars may come or go with the first).
    void ZoomBoxChanged();
    void SelectZoom(const QString& pChoice);
    void SetNavigationButtons();
    void UpdateCursors();
    void RepaintPages();
    void PrintClick();
    void ExportPdfClick();
    void PageNumClick();

    TPreviewPrinter* fPrevPrinter;
    int fCurrentPage = 0;
    double fZoom = 1.0;
    QPoint fDragStart;
    bool fDragging = false;
    bool fInLayout = false;
    QCursor fZoomCursor;

    QToolButton* fPrintBut = nullptr;
    QToolButton* fExportPdfBut = nullptr;
    QToolButton* fPrevPageBut = nullptr;
    QToolButton* fNextPageBut = nullptr;
    QComboBox* fZoomBox = nullptr;
    QToolButton* fFitPageBut = nullptr;
    QToolButton* fFitWidthBut = nullptr;
    QToolButton* fGridBut = nullptr;
    QToolButton* fZoomCursorBut = nullptr;
    QToolButton* fHandCursorBut = nullptr;
    QToolButton* fOnePageBut = nullptr;
    QToolButton* fTwoPageBut = nullptr;
    QToolButton* fCloseBut = nullptr;
    QToolButton* fFirstPageSpeed = nullptr;
    QToolButton* fPrevPageSpeed = nullptr;
    QToolButton* fNextPageSpeed = nullptr;
    QToolButton* fLastPageSpeed = nullptr;
    QToolButton* fPageNumSpeed = nullptr;
    QLabel* fCurPageLabel = nullptr;
    QLabel* fZoomLabel = nullptr;
    QLabel* fHintLabel = nullptr;
    QScrollArea* fScrollBox = nullptr;
    QWidget* fContainer = nullptr;
    TPageBox* fPagePanel = nullptr;
    TPageBox* fPagePanel2 = nullptr;
};

// Asks for the PDF file to write, suggesting pSuggested; ".pdf" is added to a name without an
// extension. Empty when cancelled.
QString ChoosePdfFile(QWidget* pParent, const QString& pSuggested);

} // namespace krn
