/*
 * Builds and runs a preview dialog over a TPreviewPrinter: a toolbar, a scroll area whose
 * container holds two TPageBox widgets, and a status bar. Every view change goes through
 * FormLayout, which reads the zoom box, the view buttons and the current page's sheet, derives the
 * zoom factor, sizes the container and places the boxes. GoPage moves the shared page index and
 * lays the view out again only when the sheet's width changes. The boxes paint by asking the form
 * for its page, view and grid state and the engine for each page's drawing, and the first box
 * hands mouse input back to the form for zooming and panning.
 */
#include "printer/previewform.h"

#include "printer/gopageform.h"
#include "printer/previewprinter.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <cmath>

namespace krn {

namespace {

// These texts must match the first three entries of ZoomChoices, because SelectZoom and the
// constructor pick entries with setCurrentText.
const QString kFitToPage = QStringLiteral("Fit To Page");
const QString kFitToWidth = QStringLiteral("Fit To Width");
const QString kCustom = QStringLiteral("Custom");

// The zoom factors of the percentage entries, after "Fit To Page", "Fit To Width" and "Custom".
constexpr std::array<double, 9> kPercentages = {0.25, 0.5, 0.75, 1, 1.25, 1.5, 2, 3, 4};
// The index of "25%" in ZoomChoices, so a box index minus this indexes kPercentages: "100%" is
// entry 6, which gives kPercentages[3] = 1.
constexpr int kFirstPercentage = 3;

// The zoom tool's step.
constexpr double kZoomStep = 1.5;
// Space around the page boxes, in screen pixels.
constexpr int kMargin = 10;

const QColor kGridColour(192, 192, 192);

// Gives a control its hint: tool tip and status bar text, and for a control without a caption also
// its accessible name.
void SetHint(QWidget* pWidget, const QString& pHint, bool pIconOnly)
{
    // The status tip also reaches fHintLabel, through the StatusTip handling in
    // TPreviewForm::event.
    pWidget->setToolTip(pHint);
    pWidget->setStatusTip(pHint);
    // An icon-only button has no text to be named by, so the hint becomes its accessible name; a
    // captioned control keeps its caption as the name and gets the hint as its description.
    if (pIconOnly)
        pWidget->setAccessibleName(pHint);
    else
        pWidget->setAccessibleDescription(pHint);
}

// When pPicture is given, pCaption is ignored and the icon is loaded from the ":/printer/"
// resource folder.
QToolButton* NewButton(QWidget* pParent, const char* pName, const QString& pCaption, const QString& pHint,
                       const char* pPicture = nullptr)
{
    auto* button = new QToolButton(pParent);
    button->setObjectName(QLatin1String(pName));
    if (pPicture) {
        button->setIcon(QIcon(QStringLiteral(":/printer/") + QLatin1String(pPicture)));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    } else {
        button->setText(pCaption);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
    SetHint(button, pHint, pPicture != nullptr);
    return button;
}

// A status field has no caption of its own, so the hint is also its accessible name.
QLabel* NewStatusField(QWidget* pParent, const char* pName, const QString& pHint)
{
    auto* label = new QLabel(pParent);
    label->setObjectName(QLatin1String(pName));
    label->setToolTip(pHint);
    label->setStatusTip(pHint);
    label->setAccessibleName(pHint);
    return label;
}

} // namespace

// A page box: a white sheet with a single border, showing one page of the document.
class TPageBox : public QFrame {
public:
    // pOffset is 0 for the first box and 1 for the second, which shows the page after the current
    // one.
    TPageBox(TPreviewForm& pForm, int pOffset, QWidget* pParent) : QFrame(pParent), fForm(pForm), fOffset(pOffset)
    {
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(1);
        // paintEvent fills the whole rectangle with white itself, so no background fill is needed.
        setAutoFillBackground(false);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        const TPreviewPrinter& engine = *fForm.PrevPrinter();
        // In the two-page view the second box shows CurrentPage() + 1, so on the last page it
        // stays a blank white sheet.
        const int index = fForm.CurrentPage() + fOffset;
        // The second box draws nothing unless the two-page view is on, even before FormLayout
        // hides it.
        const bool shown = index < engine.PageNumber() && (fOffset == 0 || fForm.TwoPageView());
        if (shown) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::TextAntialiasing);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            // The page is drawn into the part of the box that keeps its own proportions, and the
            // grid uses the same target so its lines line up with the drawing.
            const QRectF target = PageArea(engine.PageMetrics(index));
            engine.DrawPageScaled(painter, index, target);
            if (fForm.GridShown())
                DrawGrid(painter, engine.PageMetrics(index), target);
        }
        // The frame is drawn last so the page drawing cannot cover the border.
        drawFrame(&painter);
    }

    // Only the first box forwards mouse input to the form, so in the two-page view the zoom and
    // hand tools act only on the left page.
    void mousePressEvent(QMouseEvent* pEvent) override
    {
        if (fOffset == 0)
            fForm.PageBoxMousePress(pEvent);
    }
    void mouseMoveEvent(QMouseEvent* pEvent) override
    {
        if (fOffset == 0)
            fForm.PageBoxMouseMove(pEvent);
    }
    void mouseReleaseEvent(QMouseEvent* pEvent) override
    {
        if (fOffset == 0)
            fForm.PageBoxMouseRelease(pEvent);
    }

private:
    // The box is laid out for the sheet of the current page and filled by it. A page on a sheet of
    // another shape (the next page in the two-page view, turned) keeps its proportions inside it.
    QRectF PageArea(const TPageMetrics& m) const
    {
        // A box or a sheet with no size gets the whole box.
        const QRectF box(rect());
        if (m.PageWidth <= 0 || m.PageHeight <= 0 || box.isEmpty())
            return box;
        // page is the sheet's width over its height. A ratio within 2% of the box's counts as the
        // same shape, which absorbs the whole-pixel rounding of the box size in FormLayout.
        const double page = static_cast<double>(m.PageWidth) / m.PageHeight;
        if (std::abs(page - box.width() / box.height()) < 0.02 * page)
            return box;
        // The sheet is fitted to the box width first and to the height only if it is too tall.
        // Example: a 850 by 1100 box and a 1100 by 850 sheet (ratio 1.294) give 850 by 656.8,
        // centred at y = 550 - 328.4 = 221.6.
        QSizeF size(box.width(), box.width() / page);
        if (size.height() > box.height())
            size = QSizeF(box.height() * page, box.height());
        return QRectF(QPointF(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2), size);
    }

    // An inch grid counted from the sheet's corner, in page units, without lines on the edges.
    void DrawGrid(QPainter& pPainter, const TPageMetrics& m, const QRectF& pTarget) const
    {
        // The inch spacing depends on the resolution, so a zero resolution or sheet size skips the
        // grid.
        if (m.PageWidth <= 0 || m.PageHeight <= 0 || m.PixelsPerInchX <= 0 || m.PixelsPerInchY <= 0)
            return;
        // save and restore keep the translation and scaling from reaching drawFrame.
        pPainter.save();
        pPainter.setRenderHint(QPainter::Antialiasing, false);
        pPainter.translate(pTarget.topLeft());
        // After this transform, page units map onto the target, so the lines are given in page
        // units.
        pPainter.scale(pTarget.width() / m.PageWidth, pTarget.height() / m.PageHeight);
        QPen pen(kGridColour, 0);
        // A cosmetic pen of width 0 stays one screen pixel wide at any zoom.
        pen.setCosmetic(true);
        pPainter.setPen(pen);
        // One line per whole inch from the corner: a 5100-unit wide Letter sheet at 600 dpi gives
        // 5100 / 600 = 8 lines, at 600 to 4800.
        for (int i = 1; i <= m.PageWidth / m.PixelsPerInchX; ++i)
            pPainter.drawLine(QLineF(i * m.PixelsPerInchX, 0, i * m.PixelsPerInchX, m.PageHeight));
        for (int j = 1; j <= m.PageHeight / m.PixelsPerInchY; ++j)
            pPainter.drawLine(QLineF(0, j * m.PixelsPerInchY, m.PageWidth, j * m.PixelsPerInchY));
        pPainter.restore();
    }

    // The form owns the box through fContainer, so the reference outlives it.
    TPreviewForm& fForm;
    int fOffset;
};

// The order defines the indexes that FormLayout reads: 0 fits the page, 1 fits the width, 2 keeps
// fZoom, and 3 to 11 are the nine kPercentages in order.
const QStringList& TPreviewForm::ZoomChoices()
{
    static const QStringList choices = {kFitToPage,
                                        kFitToWidth,
                                        kCustom,
                                        QStringLiteral("25%"),
                                        QStringLiteral("50%"),
                                        QStringLiteral("75%"),
                                        QStringLiteral("100%"),
                                        QStringLiteral("125%"),
                                        QStringLiteral("150%"),
                                        QStringLiteral("200%"),
                                        QStringLiteral("300%"),
                                        QStringLiteral("400%")};
    return choices;
}

// The order matters: the widgets must exist before the defaults are set, and the engine's first
// view must be applied before FormLayout and GoPage.
TPreviewForm::TPreviewForm(TPreviewPrinter& pPrevPrinter, QWidget* pParent)
    : QDialog(pParent), fPrevPrinter(&pPrevPrinter)
{
    setObjectName(QStringLiteral("PreviewForm"));
    setWindowTitle(QStringLiteral("Preview Form"));
    setSizeGripEnabled(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    BuildToolBar(layout);
    BuildPageArea(layout);
    BuildStatusBar(layout);

    const QPixmap zoomPicture = QIcon(QStringLiteral(":/printer/zoom_cursor.svg")).pixmap(QSize(32, 32));
    // The hot spot (13, 13) lies inside the 32 by 32 picture.
    fZoomCursor = QCursor(zoomPicture, 13, 13);

    // On creation: "Fit To Page", maximised, the zoom tool.
    fZoomBox->setCurrentIndex(0);
    // Set on the hidden dialog, the maximised state takes effect when it is shown.
    setWindowState(windowState() | Qt::WindowMaximized);
    fZoomCursorBut->setChecked(true);
    UpdateCursors();

    // Then the engine's first view.
    fGridBut->setChecked(fPrevPrinter->ShowGrid());
    switch (fPrevPrinter->ZoomOption()) {
    case TZoomOption::zoFitToPage:
        break;
    case TZoomOption::zoFitToWidth:
        fZoomBox->setCurrentText(kFitToWidth);
        break;
    // The two-page view only holds under "Fit To Page", which the zoom box already shows;
    // FormLayout would turn it off under any other choice.
    case TZoomOption::zoTwoPages:
        fTwoPageBut->setChecked(true);
        break;
    case TZoomOption::zoCustom:
        // ZoomVal is a percentage: 150 gives a factor of 1.5, which FormLayout keeps because the
        // Custom entry does not compute a zoom.
        fZoom = fPrevPrinter->ZoomVal() / 100.0;
        fZoomBox->setCurrentText(kCustom);
        break;
    }
    FormLayout();
    GoPage(0);
}

TPreviewForm::~TPreviewForm() = default;

void TPreviewForm::BuildToolBar(QLayout* pLayout)
{
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar"));
    bar->setMovable(false);
    bar->setFloatable(false);

    fPrintBut = NewButton(bar, "PrintBut", QStringLiteral("&Print..."), QStringLiteral("Print the Current Document"));
    fExportPdfBut = NewButton(bar, "ExportPdfBut", QStringLiteral("E&xport PDF..."),
                              QStringLiteral("Write the Document to a PDF File"));
    fPrevPageBut =
        NewButton(bar, "PrevPageBut", QStringLiteral("Pre&v"), QStringLiteral("Move to Previous Page in Document"));
    fNextPageBut =
        NewButton(bar, "NextPageBut", QStringLiteral("&Next"), QStringLiteral("Advance to Next Page in Document"));
    // The view opens on the first page, so there is nothing before it; SetNavigationButtons keeps
    // this state up to date later.
    fPrevPageBut->setEnabled(false);

    fZoomBox = new QComboBox(bar);
    fZoomBox->setObjectName(QStringLiteral("ZoomBox"));
    fZoomBox->setEditable(false);
    fZoomBox->addItems(ZoomChoices());
    fZoomBox->setAccessibleName(QStringLiteral("Zoom"));
    fZoomBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);

    fFitPageBut = NewButton(bar, "FitPageBut", QString(), QStringLiteral("Fit to Page"), "fit_page.svg");
    fFitWidthBut = NewButton(bar, "FitWidthBut", QString(), QStringLiteral("Fit to Width"), "fit_width.svg");
    fGridBut = NewButton(bar, "GridBut", QStringLiteral("Grid"), QStringLiteral("Turns Grid On/Off"));
    fZoomCursorBut = NewButton(bar, "ZoomCursorBut", QString(),
                               QStringLiteral("Selects the Zoom Tool to zoom in or out"), "zoom.svg");
    fHandCursorBut = NewButton(bar, "HandCursorBut", QString(),
                               QStringLiteral("Selects the Hand Tool to pan across the Page"), "hand.svg");
    fOnePageBut = NewButton(bar, "OnePageBut", QStringLiteral("&1"), QStringLiteral("Display One page at a time"));
    fTwoPageBut = NewButton(bar, "TwoPageBut", QStringLiteral("&2"), QStringLiteral("Display Two pages side by side"));
    fCloseBut = NewButton(bar, "CloseBut", QStringLiteral("&Close"), QStringLiteral("Close the Print Preview window"));

    // The fit buttons may be all up; the tools and the views are one of two.
    for (QToolButton* toggle :
         {fFitPageBut, fFitWidthBut, fGridBut, fZoomCursorBut, fHandCursorBut, fOnePageBut, fTwoPageBut})
        toggle->setCheckable(true);
    // QButtonGroup is exclusive by default, so exactly one tool and one view are checked. The fit
    // buttons stay outside any group, and FormLayout sets their state from the zoom box.
    auto* tools = new QButtonGroup(this);
    tools->addButton(fZoomCursorBut);
    tools->addButton(fHandCursorBut);
    auto* views = new QButtonGroup(this);
    views->addButton(fOnePageBut);
    views->addButton(fTwoPageBut);
    fOnePageBut->setChecked(true);

    bar->addWidget(fPrintBut);
    bar->addWidget(fExportPdfBut);
    bar->addSeparator();
    bar->addWidget(fPrevPageBut);
    bar->addWidget(fNextPageBut);
    bar->addSeparator();
    bar->addWidget(fZoomBox);
    bar->addWidget(fFitPageBut);
    bar->addWidget(fFitWidthBut);
    bar->addSeparator();
    bar->addWidget(fGridBut);
    bar->addSeparator();
    bar->addWidget(fZoomCursorBut);
    bar->addWidget(fHandCursorBut);
    bar->addSeparator();
    bar->addWidget(fOnePageBut);
    bar->addWidget(fTwoPageBut);
    // The expanding spacer pushes the Close button to the right end of the bar.
    auto* spring = new QWidget(bar);
    spring->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bar->addWidget(spring);
    bar->addWidget(fCloseBut);
    pLayout->addWidget(bar);

    connect(fPrintBut, &QToolButton::clicked, this, &TPreviewForm::PrintClick);
    connect(fExportPdfBut, &QToolButton::clicked, this, &TPreviewForm::ExportPdfClick);
    connect(fPrevPageBut, &QToolButton::clicked, this, [this] { GoPage(fCurrentPage - 1); });
    connect(fNextPageBut, &QToolButton::clicked, this, [this] { GoPage(fCurrentPage + 1); });
    // activated fires only on a choice made by the user, so the setCurrentText calls elsewhere do
    // not come back here.
    connect(fZoomBox, &QComboBox::activated, this, &TPreviewForm::ZoomBoxChanged);
    connect(fFitPageBut, &QToolButton::clicked, this, [this] { SelectZoom(kFitToPage); });
    connect(fFitWidthBut, &QToolButton::clicked, this, [this] { SelectZoom(kFitToWidth); });
    // The grid state is read while painting, so a repaint is all the toggle needs.
    connect(fGridBut, &QToolButton::clicked, this, &TPreviewForm::RepaintPages);
    connect(fZoomCursorBut, &QToolButton::clicked, this, &TPreviewForm::UpdateCursors);
    connect(fHandCursorBut, &QToolButton::clicked, this, &TPreviewForm::UpdateCursors);
    connect(fOnePageBut, &QToolButton::clicked, this, [this] {
        // The first pass lays out the single page at the old zoom and hides the second box; the
        // second pass fits that page.
        FormLayout();
        // Releasing the button also fits the page.
        fZoomBox->setCurrentText(kFitToPage);
        FormLayout();
    });
    connect(fTwoPageBut, &QToolButton::clicked, this, [this] {
        // Fit To Page must be selected before the layout, because FormLayout forces the one-page
        // view under any other choice.
        fZoomBox->setCurrentText(kFitToPage);
        FormLayout();
    });
    connect(fCloseBut, &QToolButton::clicked, this, &QDialog::reject);
}

void TPreviewForm::BuildPageArea(QLayout* pLayout)
{
    fScrollBox = new QScrollArea(this);
    fScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    // The container is not resized by the scroll area: FormLayout sets its size, and its size
    // decides whether scroll bars appear.
    fScrollBox->setWidgetResizable(false);
    fScrollBox->setFrameShape(QFrame::NoFrame);

    fContainer = new QWidget;
    fContainer->setObjectName(QStringLiteral("PageContainer"));
    fContainer->setAutoFillBackground(true);
    fContainer->setBackgroundRole(QPalette::Dark); // the button-shadow colour

    const QString hint = QStringLiteral("Page View.  With Zoom Tool, left or right click to zoom in/out.  Click & "
                                        "drag with Hand Tool to pan.");
    // The boxes have no layout; FormLayout places them with setGeometry inside the container.
    fPagePanel = new TPageBox(*this, 0, fContainer);
    fPagePanel->setObjectName(QStringLiteral("PagePanel"));
    fPagePanel2 = new TPageBox(*this, 1, fContainer);
    fPagePanel2->setObjectName(QStringLiteral("PagePanel2"));
    for (TPageBox* box : {fPagePanel, fPagePanel2}) {
        box->setToolTip(hint);
        box->setStatusTip(hint);
        box->setAccessibleName(box == fPagePanel ? QStringLiteral("Page") : QStringLiteral("Next page"));
        box->setAccessibleDescription(hint);
    }
    fPagePanel2->hide();

    fScrollBox->setWidget(fContainer);
    // A resize of the viewport, by the window or by scroll bars coming or going, reaches
    // eventFilter and triggers a new layout.
    fScrollBox->viewport()->installEventFilter(this);
    pLayout->addWidget(fScrollBox);
}

void TPreviewForm::BuildStatusBar(QLayout* pLayout)
{
    auto* status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar"));
    status->setSizeGripEnabled(false);

    fFirstPageSpeed = NewButton(status, "FirstPageSpeed", QString(), QStringLiteral("Go to First Page in Document"),
                                "first_page.svg");
    fPrevPageSpeed = NewButton(status, "PrevPageSpeed", QString(), QStringLiteral("Move to Previous Page in Document"),
                               "prev_page.svg");
    fNextPageSpeed = NewButton(status, "NextPageSpeed", QString(), QStringLiteral("Advance to Next Page in Document"),
                               "next_page.svg");
    fLastPageSpeed =
        NewButton(status, "LastPageSpeed", QString(), QStringLiteral("Go to Last Page in Document"), "last_page.svg");
    fPageNumSpeed =
        NewButton(status, "PageNumSpeed", QString(), QStringLiteral("Go to Page by Page Number"), "page_number.svg");
    for (QToolButton* button : {fFirstPageSpeed, fPrevPageSpeed, fNextPageSpeed, fLastPageSpeed, fPageNumSpeed}) {
        button->setAutoRaise(true);
        status->addWidget(button);
    }

    fCurPageLabel = NewStatusField(status, "CurPageLabel", QStringLiteral("Displays the Current Page of the Document"));
    fZoomLabel = NewStatusField(status, "ZoomLabel", QStringLiteral("Displays the Current Zoom Level (100% = normal)"));
    fHintLabel = NewStatusField(status, "HintLabel", QStringLiteral("Displays Help for the object beneath the mouse"));
    for (QLabel* field : {fCurPageLabel, fZoomLabel})
        field->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    status->addWidget(fCurPageLabel);
    status->addWidget(fZoomLabel);
    // The stretch of 1 gives the hint field all the width left over.
    status->addWidget(fHintLabel, 1);
    pLayout->addWidget(status);

    connect(fFirstPageSpeed, &QToolButton::clicked, this, [this] { GoPage(0); });
    connect(fPrevPageSpeed, &QToolButton::clicked, this, [this] { GoPage(fCurrentPage - 1); });
    connect(fNextPageSpeed, &QToolButton::clicked, this, [this] { GoPage(fCurrentPage + 1); });
    // With no pages this asks for page -1, which GoPage turns into page 0.
    connect(fLastPageSpeed, &QToolButton::clicked, this, [this] { GoPage(fPrevPrinter->PageNumber() - 1); });
    connect(fPageNumSpeed, &QToolButton::clicked, this, &TPreviewForm::PageNumClick);
}

bool TPreviewForm::TwoPageView() const
{
    return fTwoPageBut->isChecked();
}

bool TPreviewForm::GridShown() const
{
    return fGridBut->isChecked();
}

void TPreviewForm::ZoomBoxChanged()
{
    FormLayout();
    // While the first pass runs, fInLayout makes FormLayout ignore a viewport resize, so the
    // second pass is the one that sees the final viewport size.
    FormLayout();
}

void TPreviewForm::SelectZoom(const QString& pChoice)
{
    // setCurrentText does not emit activated, so the layout is started directly.
    fZoomBox->setCurrentText(pChoice);
    ZoomBoxChanged();
}

void TPreviewForm::FormLayout()
{
    // The guard stops a viewport resize, caused by the container resize below, from starting a
    // nested layout.
    if (fInLayout)
        return;
    fInLayout = true;

    // The fit buttons follow the zoom box.
    if (fZoomBox->currentIndex() < 0)
        fZoomBox->setCurrentIndex(0);
    const int choice = fZoomBox->currentIndex();
    fFitPageBut->setChecked(choice == 0);
    fFitWidthBut->setChecked(choice == 1);

    const double screen = logicalDpiY();
    // The zoom is derived from the viewport, the area inside any scroll bars.
    const QSize client = fScrollBox->viewport()->size();
    // The sheet of the current page (the pages of a document may be turned differently).
    const TPageMetrics& m =
        fCurrentPage < fPrevPrinter->PageNumber() ? fPrevPrinter->PageMetrics(fCurrentPage) : fPrevPrinter->Metrics();
    const bool usable = m.PageWidth > 0 && m.PageHeight > 0 && m.PixelsPerInchX > 0 && m.PixelsPerInchY > 0;
    const double sheetWidth = usable ? static_cast<double>(m.PageWidth) / m.PixelsPerInchX : 1.0;
    // A sheet with no size or resolution counts as one inch square, and its boxes get a size of 0
    // below.
    const double sheetHeight = usable ? static_cast<double>(m.PageHeight) / m.PixelsPerInchY : 1.0;

    double z = fZoom;
    // Fit To Page fills the viewport height less the two margins. Example: 980 pixels at 96 dpi
    // and an 11 inch sheet give 960 / 96 / 11 = 0.909, shown as 91%.
    if (choice == 0)
        z = (client.height() - 2 * kMargin) / screen / sheetHeight;
    else if (choice == 1)
        z = (client.width() - 2 * kMargin) / screen / sheetWidth;
    else if (choice >= kFirstPercentage)
        z = kPercentages[static_cast<std::size_t>(choice - kFirstPercentage)];
    // The check also catches NaN; a viewport smaller than the margins gives a negative factor, so
    // the last good zoom is kept, or 1.0.
    if (!(z > 0))
        z = fZoom > 0 ? fZoom : 1.0;

    // Two pages side by side only under "Fit To Page".
    if (choice != 0)
        fOnePageBut->setChecked(true);
    const bool two = fTwoPageBut->isChecked();

    const int boxHeight = usable ? static_cast<int>(screen * z * sheetHeight) : 0;
    const int boxWidth = usable ? static_cast<int>(screen * z * sheetWidth) : 0;
    // Two boxes take a margin on each outer side and two margins between them, which is the
    // 20-pixel gap used for the second box below.
    const int contentWidth = two ? 2 * boxWidth + 4 * kMargin : boxWidth + 2 * kMargin;
    const int contentHeight = boxHeight + 2 * kMargin;
    // Content that fits is given a container one pixel short of the viewport; larger content sets
    // the container's size and brings in the scroll bars.
    const int containerHeight = contentHeight < client.height() ? client.height() - 1 : contentHeight;
    const int containerWidth = contentWidth < client.width() ? client.width() - 1 : contentWidth;
    fContainer->resize(containerWidth, containerHeight);

    const int top = boxHeight + 2 * kMargin < containerHeight ? containerHeight / 2 - boxHeight / 2 : kMargin;
    // contentWidth minus the outer margins is the span of the boxes and their gap, so this centres
    // them. Example: a 1899 pixel container and one 742 pixel box give left = 949 - 371 = 578.
    const int left = contentWidth < containerWidth ? containerWidth / 2 - (contentWidth - 2 * kMargin) / 2 : kMargin;
    fPagePanel->setGeometry(left, top, boxWidth, boxHeight);
    fPagePanel2->setGeometry(left + boxWidth + 2 * kMargin, top, boxWidth, boxHeight);
    fPagePanel2->setVisible(two);

    fZoom = z;
    // The label rounds to whole percent in the user's locale.
    fZoomLabel->setText(QLocale().toString(z * 100, 'f', 0) + QLatin1Char('%'));
    RepaintPages();
    fInLayout = false;
}

void TPreviewForm::GoPage(int k)
{
    const int count = fPrevPrinter->PageNumber();
    // Any requested page is clamped into the document, and an empty document stays on page 0.
    if (count > 0)
        k = std::clamp(k, 0, count - 1);
    else
        k = 0;
    // fCurrentPage still holds the old page here. A change of sheet width (a turned page) calls
    // for a new layout, because the boxes are sized for the old sheet.
    const bool turned = k < count && fCurrentPage < count &&
                        fPrevPrinter->PageMetrics(k).PageWidth != fPrevPrinter->PageMetrics(fCurrentPage).PageWidth;
    // fCurrentPage must be set before FormLayout, which reads the current page's metrics.
    fCurrentPage = k;
    fCurPageLabel->setText(QStringLiteral("Page %1 of %2").arg(k + 1).arg(count));
    if (turned)
        FormLayout();
    RepaintPages();
    SetNavigationButtons();
}

void TPreviewForm::SetNavigationButtons()
{
    const int count = fPrevPrinter->PageNumber();
    // Next and Last need a page after the current one, Previous and First need one before it, and
    // Go To Page needs at least two pages.
    const bool next = fCurrentPage + 1 < count;
    const bool prev = fCurrentPage > 0;
    fNextPageBut->setEnabled(next);
    fNextPageSpeed->setEnabled(next);
    fLastPageSpeed->setEnabled(next);
    fPrevPageBut->setEnabled(prev);
    fPrevPageSpeed->setEnabled(prev);
    fFirstPageSpeed->setEnabled(prev);
    fPageNumSpeed->setEnabled(count > 1);
}

void TPreviewForm::UpdateCursors()
{
    // The hand tool shows the system pointing hand, and the zoom tool the picture made in the
    // constructor.
    const QCursor cursor = fHandCursorBut->isChecked() ? QCursor(Qt::PointingHandCursor) : fZoomCursor;
    fPagePanel->setCursor(cursor);
    fPagePanel2->setCursor(cursor);
}

void TPreviewForm::RepaintPages()
{
    fPagePanel->update();
    fPagePanel2->update();
}

void TPreviewForm::PageBoxMousePress(QMouseEvent* pEvent)
{
    const QPoint at = pEvent->position().toPoint();
    // The hand tool only records the start point; PageBoxMouseMove does the panning.
    if (fHandCursorBut->isChecked()) {
        fDragStart = at;
        fDragging = true;
        return;
    }
    if (!fZoomCursorBut->isChecked())
        return;
    const int oldWidth = fPagePanel->width();
    const int oldHeight = fPagePanel->height();
    // Left click zooms in by 1.5 and right click zooms out by 1.5: from 0.909, a left click gives
    // 1.364.
    if (pEvent->button() == Qt::LeftButton)
        fZoom *= kZoomStep;
    else if (pEvent->button() == Qt::RightButton)
        fZoom /= kZoomStep;
    else
        return;
    // Switching to Custom makes FormLayout keep the new fZoom. Because only Fit To Page allows two
    // pages, it also ends the two-page view.
    fZoomBox->setCurrentText(kCustom);
    FormLayout();
    // The clicked point to the middle.
    if (oldWidth > 0 && oldHeight > 0) {
        // The click is stored as a fraction of the old box size, because the box is bigger or
        // smaller after the layout. Example: x = 371 of 742 is 0.5; at the new width of 1113 that
        // is 556, minus half the scroll area's width.
        const float x = static_cast<float>(at.x()) / static_cast<float>(oldWidth);
        const float y = static_cast<float>(at.y()) / static_cast<float>(oldHeight);
        fScrollBox->horizontalScrollBar()->setValue(static_cast<int>(fPagePanel->width() * x) -
                                                    fScrollBox->width() / 2);
        fScrollBox->verticalScrollBar()->setValue(static_cast<int>(fPagePanel->height() * y) -
                                                  fScrollBox->height() / 2);
    }
}

void TPreviewForm::PageBoxMouseMove(QMouseEvent* pEvent)
{
    if (!fDragging)
        return;
    const QPoint at = pEvent->position().toPoint();
    QScrollBar* h = fScrollBox->horizontalScrollBar();
    QScrollBar* v = fScrollBox->verticalScrollBar();
    // Positions are in the box's own coordinates, which move with the scrolled container, so
    // fDragStart stays fixed while the press point follows the pointer. setValue clamps each value
    // to the scroll bar's range.
    h->setValue(h->value() + fDragStart.x() - at.x());
    v->setValue(v->value() + fDragStart.y() - at.y());
}

void TPreviewForm::PageBoxMouseRelease(QMouseEvent*)
{
    fDragging = false;
}

void TPreviewForm::PageNumClick()
{
    TGoPageForm dialog(this);
    // The spin box counts from 1 and GoPage from 0; a maximum of at least 1 keeps the range valid
    // for an empty document.
    dialog.PageNum()->setMaximum(std::max(1, fPrevPrinter->PageNumber()));
    dialog.PageNum()->setValue(fCurrentPage + 1);
    if (dialog.exec() == QDialog::Accepted)
        GoPage(dialog.PageNum()->value() - 1);
}

void TPreviewForm::PrintClick()
{
    // A failure of the engine's print dialog is shown as a warning, and the preview stays open.
    try {
        fPrevPrinter->PrintDialog(this);
    } catch (const std::exception& e) {
        QMessageBox::warning(this, QStringLiteral("Print"), QString::fromUtf8(e.what()));
    }
}

QString ChoosePdfFile(QWidget* pParent, const QString& pSuggested)
{
    QString file = QFileDialog::getSaveFileName(pParent, QStringLiteral("Export PDF"), pSuggested,
                                                QStringLiteral("PDF files (*.pdf);;All files (*)"));
    // A name without an extension gets ".pdf", so "report" becomes "report.pdf"; an empty result
    // means the dialog was cancelled.
    if (!file.isEmpty() && QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".pdf");
    return file;
}

void TPreviewForm::ExportPdfClick()
{
    // The engine's PDF file name is offered as the suggestion.
    const QString file = ChoosePdfFile(this, fPrevPrinter->PdfFileName());
    if (file.isEmpty())
        return;
    try {
        fPrevPrinter->ExportPdf(file);
    } catch (const std::exception& e) {
        QMessageBox::warning(this, QStringLiteral("Export PDF"), QString::fromUtf8(e.what()));
    }
}

void TPreviewForm::showEvent(QShowEvent* pEvent)
{
    QDialog::showEvent(pEvent);
    // Each showing starts over on the first page.
    GoPage(0);
}

bool TPreviewForm::event(QEvent* pEvent)
{
    // The hints of the controls go to the status bar.
    if (pEvent->type() == QEvent::StatusTip) {
        // Status tips from the hovered child controls reach the dialog here; an empty tip, such as
        // when the mouse leaves a control, clears the field.
        fHintLabel->setText(static_cast<QStatusTipEvent*>(pEvent)->tip());
        return true;
    }
    return QDialog::event(pEvent);
}

bool TPreviewForm::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // The filter only watches the viewport for resizes and lets every event pass on.
    if (pWatched == fScrollBox->viewport() && pEvent->type() == QEvent::Resize)
        FormLayout();
    return QDialog::eventFilter(pWatched, pEvent);
}

} // namespace krn
