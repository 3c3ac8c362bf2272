// The preview window: its controls, page navigation, the views and the zoom and hand tools.
#include "printer/gopageform.h"
#include "printer/pagemetrics.h"
#include "printer/previewform.h"
#include "printer/previewprinter.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace krn {
namespace {

// An engine with a document of pPages pages recorded against the screen.
std::unique_ptr<TPreviewPrinter> NewDocument(int pPages)
{
    // A null printer makes the engine record against the screen's sheet. With pPages 0 the
    // document is only BeginDoc and EndDoc, with no page drawn on.
    auto engine = std::make_unique<TPreviewPrinter>(nullptr);
    engine->BeginDoc();
    for (int i = 1; i <= pPages; ++i) {
        // BeginDoc starts page 1, so only the pages after the first need NewPage.
        if (i > 1)
            engine->NewPage();
        engine->Canvas().TextOut(100, 100, QStringLiteral("Page %1").arg(i));
    }
    engine->EndDoc();
    return engine;
}

class PreviewForm : public ::testing::Test {
protected:
    // Waits until the window is exposed, so that sizes, grabs and mouse events act on a window
    // that has been laid out.
    void Open(int pPages)
    {
        fEngine = NewDocument(pPages);
        fForm = fEngine->GetPreviewForm();
        fForm->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fForm.get()));
    }
    template <typename T> T* Find(const char* pName) const
    {
        // Looks the child up by object name; a missing child is reported under its name, and null
        // is returned.
        T* widget = fForm->findChild<T*>(QLatin1String(pName));
        EXPECT_NE(widget, nullptr) << pName;
        return widget;
    }
    QToolButton* Button(const char* pName) const { return Find<QToolButton>(pName); }
    QString Label(const char* pName) const { return Find<QLabel>(pName)->text(); }
    void Choose(const QString& pZoom)
    {
        QComboBox* box = Find<QComboBox>("ZoomBox");
        // setCurrentText alone does not emit activated, which Qt sends only for a user's choice,
        // so the signal is emitted here to run the form's zoom handling.
        box->setCurrentText(pZoom);
        emit box->activated(box->currentIndex());
    }
    QWidget* Page(const char* pName = "PagePanel") const { return Find<QWidget>(pName); }

    // fForm is declared after fEngine, so it is destroyed first.
    std::unique_ptr<TPreviewPrinter> fEngine;
    std::unique_ptr<TPreviewForm> fForm;
};

TEST_F(PreviewForm, EveryControlHasItsNameCaptionAndHint)
{
    Open(2);
    EXPECT_EQ(fForm->windowTitle(), QStringLiteral("Preview Form"));
    struct TControl {
        const char* Name;
        const char* Caption; // empty for a picture
        const char* Hint;
    };
    // Each button's tool tip and status tip must equal its hint. Buttons with a caption show it as
    // their text; the others show an icon and take the hint as their accessible name.
    const TControl controls[] = {
        {"PrintBut", "&Print...", "Print the Current Document"},
        {"PrevPageBut", "Pre&v", "Move to Previous Page in Document"},
        {"NextPageBut", "&Next", "Advance to Next Page in Document"},
        {"FitPageBut", "", "Fit to Page"},
        {"FitWidthBut", "", "Fit to Width"},
        {"GridBut", "Grid", "Turns Grid On/Off"},
        {"ZoomCursorBut", "", "Selects the Zoom Tool to zoom in or out"},
        {"HandCursorBut", "", "Selects the Hand Tool to pan across the Page"},
        {"OnePageBut", "&1", "Display One page at a time"},
        {"TwoPageBut", "&2", "Display Two pages side by side"},
        {"CloseBut", "&Close", "Close the Print Preview window"},
        {"FirstPageSpeed", "", "Go to First Page in Document"},
        {"PrevPageSpeed", "", "Move to Previous Page in Document"},
        {"NextPageSpeed", "", "Advance to Next Page in Document"},
        {"LastPageSpeed", "", "Go to Last Page in Document"},
        {"PageNumSpeed", "", "Go to Page by Page Number"},
    };
    for (const TControl& c : controls) {
        QToolButton* button = Button(c.Name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->toolTip(), QLatin1String(c.Hint)) << c.Name;
        EXPECT_EQ(button->statusTip(), QLatin1String(c.Hint)) << c.Name;
        if (*c.Caption) {
            EXPECT_EQ(button->text(), QLatin1String(c.Caption)) << c.Name;
        } else {
            EXPECT_FALSE(button->icon().isNull()) << c.Name;
            EXPECT_EQ(button->accessibleName(), QLatin1String(c.Hint)) << c.Name;
        }
    }
    EXPECT_EQ(Find<QLabel>("CurPageLabel")->toolTip(), QStringLiteral("Displays the Current Page of the Document"));
    EXPECT_EQ(Find<QLabel>("ZoomLabel")->toolTip(), QStringLiteral("Displays the Current Zoom Level (100% = normal)"));
    EXPECT_EQ(Find<QLabel>("HintLabel")->toolTip(), QStringLiteral("Displays Help for the object beneath the mouse"));
    EXPECT_EQ(Page()->toolTip(), QStringLiteral("Page View.  With Zoom Tool, left or right click to zoom in/out.  "
                                                "Click & drag with Hand Tool to pan."));
    QStringList zooms;
    QComboBox* zoomBox = Find<QComboBox>("ZoomBox");
    for (int i = 0; i < zoomBox->count(); ++i)
        zooms << zoomBox->itemText(i);
    // The zoom list in order: the two fits, Custom, then the fixed percentages.
    EXPECT_EQ(zooms, (QStringList{"Fit To Page", "Fit To Width", "Custom", "25%", "50%", "75%", "100%", "125%", "150%",
                                  "200%", "300%", "400%"}));
    // The first view: fit to page, one page, the zoom tool, no grid, maximised.
    EXPECT_EQ(zoomBox->currentText(), QStringLiteral("Fit To Page"));
    EXPECT_TRUE(Button("FitPageBut")->isChecked());
    EXPECT_TRUE(Button("OnePageBut")->isChecked());
    EXPECT_TRUE(Button("ZoomCursorBut")->isChecked());
    EXPECT_FALSE(Button("GridBut")->isChecked());
    EXPECT_TRUE(fForm->windowState() & Qt::WindowMaximized);
}

TEST_F(PreviewForm, HintsOfTheControlsShowInTheStatusBar)
{
    Open(1);
    // The mouse over a control brings its own tip to the status bar.
    for (QWidget* control : std::initializer_list<QWidget*>{Button("GridBut"), Page(), Button("NextPageSpeed")}) {
        // Each mouse move replaces the hint label's text with the status tip of the control under
        // the mouse.
        QTest::mouseMove(control, control->rect().center());
        EXPECT_EQ(Label("HintLabel"), control->statusTip()) << control->objectName().toStdString();
    }
    // After the loop, the tip of the last control visited stays shown.
    EXPECT_EQ(Label("HintLabel"), QStringLiteral("Advance to Next Page in Document"));
}

TEST_F(PreviewForm, AnEmptyDocumentShowsNoPageAndOffersNoNavigation)
{
    Open(0);
    // With no pages, the label still counts from page 1, and every navigation button is disabled,
    // the page-number button included.
    EXPECT_EQ(Label("CurPageLabel"), QStringLiteral("Page 1 of 0"));
    for (const char* name : {"PrevPageBut", "NextPageBut", "FirstPageSpeed", "PrevPageSpeed", "NextPageSpeed",
                             "LastPageSpeed", "PageNumSpeed"})
        EXPECT_FALSE(Button(name)->isEnabled()) << name;
}

TEST_F(PreviewForm, NavigationButtonsFollowThePage)
{
    Open(3);
    struct TStep {
        const char* Click;
        const char* Label;
        bool Back; // Prev, First
        bool On;   // Next, Last
    };
    // Each step clicks a button, or nothing for the first step, then gives the expected label and
    // whether the back and forward buttons are enabled. On page 3 of 3, for example, NextPageBut,
    // NextPageSpeed and LastPageSpeed are off.
    const TStep steps[] = {
        {nullptr, "Page 1 of 3", false, true},          {"NextPageBut", "Page 2 of 3", true, true},
        {"LastPageSpeed", "Page 3 of 3", true, false},  {"PrevPageSpeed", "Page 2 of 3", true, true},
        {"FirstPageSpeed", "Page 1 of 3", false, true}, {"NextPageSpeed", "Page 2 of 3", true, true},
        {"PrevPageBut", "Page 1 of 3", false, true},
    };
    for (const TStep& s : steps) {
        if (s.Click)
            QTest::mouseClick(Button(s.Click), Qt::LeftButton);
        const char* after = s.Click ? s.Click : "start";
        EXPECT_EQ(Label("CurPageLabel"), QLatin1String(s.Label)) << after;
        for (const char* name : {"PrevPageBut", "PrevPageSpeed", "FirstPageSpeed"})
            EXPECT_EQ(Button(name)->isEnabled(), s.Back) << name << " after " << after;
        for (const char* name : {"NextPageBut", "NextPageSpeed", "LastPageSpeed"})
            EXPECT_EQ(Button(name)->isEnabled(), s.On) << name << " after " << after;
        // The page-number button stays enabled on every page of a document that has pages.
        EXPECT_TRUE(Button("PageNumSpeed")->isEnabled());
    }
}

TEST_F(PreviewForm, ThePageNumberDialogGoesToTheEnteredPage)
{
    Open(5);
    int maximum = 0;
    int offered = 0;
    // The click below blocks inside the dialog's own event loop, so the checks are queued with a
    // zero timer and run once the modal dialog is up.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<TGoPageForm*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Go to Page Number"));
        QSpinBox* pageNum = dialog->findChild<QSpinBox*>(QStringLiteral("PageNum"));
        ASSERT_NE(pageNum, nullptr);
        maximum = pageNum->maximum();
        offered = pageNum->value();
        EXPECT_EQ(pageNum->minimum(), 1);
        pageNum->setValue(4);
        // Accepting ends the modal loop and lets the click return.
        dialog->accept();
    });
    QTest::mouseClick(Button("PageNumSpeed"), Qt::LeftButton);
    // The dialog offers pages 1 to the page count, 5 here, and starts at 1.
    EXPECT_EQ(maximum, 5);
    EXPECT_EQ(offered, 1);
    // CurrentPage counts from zero: the entered page 4 is index 3, shown as Page 4 of 5.
    EXPECT_EQ(fForm->CurrentPage(), 3);
    EXPECT_EQ(Label("CurPageLabel"), QStringLiteral("Page 4 of 5"));
}

TEST_F(PreviewForm, PageBoxesHaveTheSizeOfTheSheetAtTheZoom)
{
    Open(1);
    Choose(QStringLiteral("100%"));
    // At 100%, a page box is its sheet in screen pixels: the engine's page size divided by its
    // pixels per inch, times the screen's logical DPI. A Letter sheet recorded at 96 ppi, shown on
    // a 96 DPI screen, gives 816 by 1056.
    const int screen = fForm->logicalDpiY();
    EXPECT_DOUBLE_EQ(fForm->Zoom(), 1.0);
    EXPECT_EQ(Page()->width(), screen * fEngine->PageWidth() / fEngine->PixelsPerInchX());
    EXPECT_EQ(Page()->height(), screen * fEngine->PageHeight() / fEngine->PixelsPerInchY());
    EXPECT_EQ(Label("ZoomLabel"), QStringLiteral("100%"));
    // A fixed percentage unchecks both fit buttons.
    EXPECT_FALSE(Button("FitPageBut")->isChecked());
    EXPECT_FALSE(Button("FitWidthBut")->isChecked());

    // Fit to page: the page's height fills the scroll box but for the margins.
    QTest::mouseClick(Button("FitPageBut"), Qt::LeftButton);
    EXPECT_EQ(Find<QComboBox>("ZoomBox")->currentText(), QStringLiteral("Fit To Page"));
    EXPECT_TRUE(Button("FitPageBut")->isChecked());
    const int client = Find<QScrollArea>("ScrollBox")->viewport()->height();
    // The tolerance of one pixel absorbs the rounding of the zoom; 20 pixels of the viewport's
    // height go to the margins.
    EXPECT_NEAR(Page()->height(), client - 20, 1);

    // Fit to width: the page's width fills it.
    QTest::mouseClick(Button("FitWidthBut"), Qt::LeftButton);
    EXPECT_EQ(Find<QComboBox>("ZoomBox")->currentText(), QStringLiteral("Fit To Width"));
    EXPECT_TRUE(Button("FitWidthBut")->isChecked());
    EXPECT_FALSE(Button("FitPageBut")->isChecked());
    EXPECT_NEAR(Page()->width(), Find<QScrollArea>("ScrollBox")->viewport()->width() - 20, 1);
}

TEST_F(PreviewForm, APageOnATurnedSheetIsShownTurned)
{
    // A PDF printer with no output file. The engine records at this printer's resolution, so the
    // page sizes are in its pixels and not the screen's.
    const std::unique_ptr<QPrinter> pdf = NewPdfPrinter(QString());
    fEngine = std::make_unique<TPreviewPrinter>(pdf.get());
    fEngine->BeginDoc();
    fEngine->Canvas().TextOut(100, 100, QStringLiteral("Upright"));
    // The orientation set here applies to the page that NewPage starts next, so the first page
    // stays upright.
    fEngine->SetOrientation(TPrinterOrientation::poLandscape);
    fEngine->NewPage();
    fEngine->Canvas().TextOut(100, 100, QStringLiteral("Turned"));
    fEngine->EndDoc();
    fForm = fEngine->GetPreviewForm();
    fForm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fForm.get()));
    Choose(QStringLiteral("100%"));
    // At 100%, the first box is taller than it is wide, and the turned second page is wider than
    // it is tall.
    EXPECT_LT(Page()->width(), Page()->height());
    QTest::mouseClick(Button("NextPageBut"), Qt::LeftButton);
    EXPECT_GT(Page()->width(), Page()->height());
    // The turned page's box follows its own recorded width, at the PDF printer's 600 pixels per
    // inch, and not the width of the first page.
    EXPECT_EQ(Page()->width(), fForm->logicalDpiX() * fEngine->PageMetrics(1).PageWidth / 600);
    QTest::mouseClick(Button("PrevPageBut"), Qt::LeftButton);
    EXPECT_LT(Page()->width(), Page()->height());
    // The form goes first, then the engine, both before pdf, a local destroyed at the end of this
    // body while the engine holds its raw pointer; the fixture's members would otherwise outlive
    // it.
    fForm.reset();
    fEngine.reset();
}

TEST_F(PreviewForm, ExportSuggestsTheEnginesPdfFile)
{
    Open(1);
    // The export dialog is expected to open on this file name.
    fEngine->SetPdfFileName(QStringLiteral("/tmp/North Works.pdf"));
    QString suggested;
    // Queued as in the page-number test. The dialog is rejected, so nothing is written; if no file
    // dialog opens, suggested stays empty and the check below fails.
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            suggested = dialog->selectedFiles().value(0);
            dialog->reject();
        }
    });
    QTest::mouseClick(Button("ExportPdfBut"), Qt::LeftButton);
    EXPECT_EQ(suggested, QStringLiteral("/tmp/North Works.pdf"));
}

// Whether a page box shows nothing but white inside its border.
bool Blank(QWidget* pBox)
{
    // The two-pixel ring at the edge is skipped, so the box's border does not count as content.
    const QImage image = pBox->grab().toImage();
    for (int y = 2; y < image.height() - 2; ++y)
        for (int x = 2; x < image.width() - 2; ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return false;
    return true;
}

TEST_F(PreviewForm, TwoPagesStandSideBySideOnlyWhenFittedToThePage)
{
    Open(3);
    // Choosing two pages keeps the zoom at Fit To Page.
    QTest::mouseClick(Button("TwoPageBut"), Qt::LeftButton);
    EXPECT_TRUE(Button("TwoPageBut")->isChecked());
    EXPECT_EQ(Find<QComboBox>("ZoomBox")->currentText(), QStringLiteral("Fit To Page"));
    QWidget* second = Page("PagePanel2");
    EXPECT_TRUE(second->isVisible());
    // The second box matches the first in size and stands 20 pixels to its right.
    EXPECT_EQ(second->size(), Page()->size());
    EXPECT_EQ(second->x(), Page()->x() + Page()->width() + 20);
    // Page 1 is on the left, so the right box shows page 2 and has content.
    EXPECT_FALSE(Blank(second)); // page 2

    // On the last page the second box is empty.
    QTest::mouseClick(Button("LastPageSpeed"), Qt::LeftButton);
    // On page 3 of 3, the left box shows the last page, and no page is left for the right box.
    EXPECT_FALSE(Blank(Page()));
    EXPECT_TRUE(Blank(second));

    // Any zoom but "Fit To Page" returns to one page.
    Choose(QStringLiteral("100%"));
    EXPECT_TRUE(Button("OnePageBut")->isChecked());
    EXPECT_FALSE(Button("TwoPageBut")->isChecked());
    EXPECT_FALSE(second->isVisible());
}

TEST_F(PreviewForm, TheZoomToolZoomsInWithTheLeftButtonAndOutWithTheRight)
{
    Open(1);
    Choose(QStringLiteral("100%"));
    // At 100%, a left click with the zoom tool goes to 150%, and a right click at the same point
    // goes back to 100%. After the left click, the combo box shows Custom.
    QTest::mouseClick(Page(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_DOUBLE_EQ(fForm->Zoom(), 1.5);
    EXPECT_EQ(Find<QComboBox>("ZoomBox")->currentText(), QStringLiteral("Custom"));
    EXPECT_EQ(Label("ZoomLabel"), QStringLiteral("150%"));
    QTest::mouseClick(Page(), Qt::RightButton, {}, QPoint(20, 20));
    EXPECT_DOUBLE_EQ(fForm->Zoom(), 1.0);
    EXPECT_EQ(Label("ZoomLabel"), QStringLiteral("100%"));
}

TEST_F(PreviewForm, TheHandToolPansTheView)
{
    Open(1);
    // At 400% the page is larger than the viewport, so both scroll bars have room to move.
    Choose(QStringLiteral("400%"));
    QTest::mouseClick(Button("HandCursorBut"), Qt::LeftButton);
    EXPECT_TRUE(Button("HandCursorBut")->isChecked());
    EXPECT_FALSE(Button("ZoomCursorBut")->isChecked());
    // Choosing the hand tool unchecks the zoom tool and gives the page a pointing-hand cursor.
    EXPECT_EQ(Page()->cursor().shape(), Qt::PointingHandCursor);
    QScrollArea* scroll = Find<QScrollArea>("ScrollBox");
    scroll->horizontalScrollBar()->setValue(100);
    scroll->verticalScrollBar()->setValue(100);
    QTest::mousePress(Page(), Qt::LeftButton, {}, QPoint(300, 300));
    // Built by hand so that the event carries the held left button in its buttons, which the drag
    // relies on.
    QMouseEvent move(QEvent::MouseMove, QPointF(250, 260), Page()->mapToGlobal(QPointF(250, 260)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Page(), &move);
    QTest::mouseRelease(Page(), Qt::LeftButton, {}, QPoint(250, 260));
    // Dragging from (300, 300) to (250, 260) moves the pointer by -50 and -40, and the view
    // scrolls the other way: 100 + 50 = 150 and 100 + 40 = 140.
    EXPECT_EQ(scroll->horizontalScrollBar()->value(), 150);
    EXPECT_EQ(scroll->verticalScrollBar()->value(), 140);
    EXPECT_DOUBLE_EQ(fForm->Zoom(), 4.0); // the hand tool does not zoom
}

TEST_F(PreviewForm, TheGridMarksEveryInchOfTheSheet)
{
    Open(1);
    Choose(QStringLiteral("100%"));
    const QImage plain = Page()->grab().toImage();
    QTest::mouseClick(Button("GridBut"), Qt::LeftButton);
    const QImage grid = Page()->grab().toImage();
    const int inch = fForm->logicalDpiY() * fEngine->PixelsPerInchX() / fEngine->PixelsPerInchX();
    // A vertical line one inch in, none on the edge.
    EXPECT_EQ(grid.pixel(inch, plain.height() / 2), qRgb(192, 192, 192));
    // Grid lines are light grey, 192 in each channel, one inch in. The same pixel without the grid
    // is white, and so is the pixel half an inch in with the grid on.
    EXPECT_EQ(plain.pixel(inch, plain.height() / 2), qRgb(255, 255, 255));
    EXPECT_EQ(grid.pixel(inch / 2, plain.height() / 2), qRgb(255, 255, 255));
}

TEST(PreviewFormOptions, TheEnginesFirstViewIsApplied)
{
    // Each GetPreviewForm builds a new form from the engine's current grid and zoom options.
    std::unique_ptr<TPreviewPrinter> engine = NewDocument(2);
    engine->SetShowGrid(true);
    engine->SetZoomOption(TZoomOption::zoTwoPages);
    std::unique_ptr<TPreviewForm> form = engine->GetPreviewForm();
    EXPECT_TRUE(form->findChild<QToolButton*>(QStringLiteral("GridBut"))->isChecked());
    EXPECT_TRUE(form->findChild<QToolButton*>(QStringLiteral("TwoPageBut"))->isChecked());

    engine->SetShowGrid(false);
    engine->SetZoomOption(TZoomOption::zoFitToWidth);
    // Assigning the second form destroys the first; its options are read again from the engine.
    form = engine->GetPreviewForm();
    EXPECT_FALSE(form->findChild<QToolButton*>(QStringLiteral("GridBut"))->isChecked());
    EXPECT_EQ(form->findChild<QComboBox*>(QStringLiteral("ZoomBox"))->currentText(), QStringLiteral("Fit To Width"));
    EXPECT_TRUE(form->findChild<QToolButton*>(QStringLiteral("FitWidthBut"))->isChecked());
}

} // namespace
} // namespace krn
