/*
 * Builds the help window: a page pane that reads the manual through the help engine and, when an
 * engine is given, tabs holding the engine's contents, index and search widgets in a splitter
 * beside it. Contents links, index entries and search results all end in ShowTopic, which loads
 * the page into the browser. Every page change the browser reports is echoed into the contents
 * tree by SyncContents, and the tree is synced again once the engine finishes building it. The
 * Back and Forward buttons follow the browser's own history.
 */
#include "help/helpwindow.h"

#include <QHBoxLayout>
#include <QHelpContentModel>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QHelpSearchEngine>
#include <QHelpSearchQueryWidget>
#include <QHelpSearchResultWidget>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace krn {

// ---- THelpBrowser ----------------------------------------------------------------------------------

THelpBrowser::THelpBrowser(QHelpEngine* pEngine, QWidget* pParent) : QTextBrowser(pParent), fEngine(pEngine)
{
    setObjectName(QStringLiteral("HelpBrowser"));
    // Links are followed inside this pane rather than handed to the desktop, so qthelp links reach
    // loadResource below.
    setOpenExternalLinks(false);
    setOpenLinks(true);
}

QVariant THelpBrowser::loadResource(int pType, const QUrl& pName)
{
    // The manual's pages and pictures use the qthelp scheme and are read from the engine; any
    // other URL, or no engine at all, falls back to QTextBrowser's own loading.
    if (fEngine && pName.scheme() == QLatin1String("qthelp"))
        return fEngine->fileData(pName);
    return QTextBrowser::loadResource(pType, pName);
}

// ---- THelpWindow -----------------------------------------------------------------------------------

namespace {

// A flat tool button; an ampersand in pText marks its Alt mnemonic.
QToolButton* NewButton(const QString& pName, const QString& pText, const QString& pHint, QWidget* pParent)
{
    auto* button = new QToolButton(pParent);
    button->setObjectName(pName);
    button->setText(pText);
    button->setToolTip(pHint);
    button->setAutoRaise(true);
    return button;
}

} // namespace

THelpWindow::THelpWindow(QHelpEngine* pEngine, QWidget* pParent) : QWidget(pParent, Qt::Window), fEngine(pEngine)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QString::fromLatin1(kCaption));
    // Closing, Escape included, hides the window instead of deleting it, so it keeps its page
    // history and can be shown again.
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    auto* row = new QHBoxLayout;
    QToolButton* back = NewButton(QStringLiteral("HelpBack"), QStringLiteral("< &Back"),
                                  QStringLiteral("The page shown before (Alt+Left)"), this);
    QToolButton* forward = NewButton(QStringLiteral("HelpForward"), QStringLiteral("&Forward >"),
                                     QStringLiteral("The next page (Alt+Right)"), this);
    QToolButton* home =
        NewButton(QStringLiteral("HelpHome"), QStringLiteral("&Home"), QStringLiteral("The manual's first page"), this);
    row->addWidget(back);
    row->addWidget(forward);
    row->addWidget(home);
    row->addStretch(1);
    column->addLayout(row);

    fBrowser = new THelpBrowser(fEngine, this);
    // Both start disabled because the browser has no history yet; backwardAvailable and
    // forwardAvailable enable them as pages are visited.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(back, &QToolButton::clicked, fBrowser, &QTextBrowser::backward);
    connect(forward, &QToolButton::clicked, fBrowser, &QTextBrowser::forward);
    connect(fBrowser, &QTextBrowser::backwardAvailable, back, &QToolButton::setEnabled);
    connect(fBrowser, &QTextBrowser::forwardAvailable, forward, &QToolButton::setEnabled);
    // Home is left to the window's owner through SetOnHome; with no handler set the button does
    // nothing.
    connect(home, &QToolButton::clicked, this, [this] {
        if (fOnHome)
            fOnHome();
    });

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("HelpSplitter"));
    column->addWidget(splitter, 1);
    // Without an engine there is nothing to list, so no tabs are built and fTabs stays null, which
    // also decides the splitter sizes below.
    if (fEngine) {
        fTabs = new QTabWidget(splitter);
        fTabs->setObjectName(QStringLiteral("HelpTabs"));

        QHelpContentWidget* contents = fEngine->contentWidget();
        contents->setObjectName(QStringLiteral("HelpContents"));
        fTabs->addTab(contents, QStringLiteral("&Contents"));
        connect(contents, &QHelpContentWidget::linkActivated, this, &THelpWindow::ShowTopic);
        // The contents model can be built after a page is already shown; once it exists, the
        // current page is selected in it.
        connect(fEngine->contentModel(), &QHelpContentModel::contentsCreated, this,
                [this] { SyncContents(fBrowser->source()); });

        auto* indexPage = new QWidget(fTabs);
        auto* indexColumn = new QVBoxLayout(indexPage);
        auto* lookFor = new QLabel(QStringLiteral("&Look for:"), indexPage);
        fIndexFilter = new QLineEdit(indexPage);
        fIndexFilter->setObjectName(QStringLiteral("HelpIndexFilter"));
        lookFor->setBuddy(fIndexFilter);
        QHelpIndexWidget* index = fEngine->indexWidget();
        index->setObjectName(QStringLiteral("HelpIndex"));
        indexColumn->addWidget(lookFor);
        indexColumn->addWidget(fIndexFilter);
        indexColumn->addWidget(index, 1);
        fTabs->addTab(indexPage, QStringLiteral("&Index"));
        // Typing narrows the index as it goes, and Return opens the highlighted entry.
        connect(fIndexFilter, &QLineEdit::textChanged, index,
                [index](const QString& pText) { index->filterIndices(pText); });
        connect(fIndexFilter, &QLineEdit::returnPressed, index, &QHelpIndexWidget::activateCurrentItem);
        connect(index, &QHelpIndexWidget::documentActivated, this,
                [this](const QHelpLink& pDocument, const QString&) { ShowTopic(pDocument.url); });
        // A keyword shared by several pages gives a list, of which the first page is shown.
        connect(index, &QHelpIndexWidget::documentsActivated, this,
                [this](const QList<QHelpLink>& pDocuments, const QString&) {
                    if (!pDocuments.isEmpty())
                        ShowTopic(pDocuments.first().url);
                });

        QHelpSearchEngine* search = fEngine->searchEngine();
        auto* searchPage = new QWidget(fTabs);
        auto* searchColumn = new QVBoxLayout(searchPage);
        QHelpSearchQueryWidget* query = search->queryWidget();
        query->setObjectName(QStringLiteral("HelpSearchQuery"));
        QHelpSearchResultWidget* results = search->resultWidget();
        results->setObjectName(QStringLiteral("HelpSearchResults"));
        searchColumn->addWidget(query);
        searchColumn->addWidget(results, 1);
        fTabs->addTab(searchPage, QStringLiteral("&Search"));
        // The search runs when the query widget asks for it; its results appear in the result
        // widget, whose links open through ShowTopic.
        connect(query, &QHelpSearchQueryWidget::search, search,
                [search, query] { search->search(query->searchInput()); });
        connect(results, &QHelpSearchResultWidget::requestShowLink, this, &THelpWindow::ShowTopic);
        splitter->addWidget(fTabs);
    }
    splitter->addWidget(fBrowser);
    // With tabs, widget 0 is the tabs and widget 1 the browser, so only the page pane grows when
    // the window widens.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    // (the browser's source() is still the page before while it tells of the new one)
    connect(fBrowser, &QTextBrowser::sourceChanged, this, &THelpWindow::SyncContents);
    // The shortcuts belong to the whole window, so Alt+Left, Alt+Right and Escape work whichever
    // pane has the focus.
    auto* backKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Left), this);
    connect(backKey, &QShortcut::activated, fBrowser, &QTextBrowser::backward);
    auto* forwardKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Right), this);
    connect(forwardKey, &QShortcut::activated, fBrowser, &QTextBrowser::forward);
    auto* closeKey = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(closeKey, &QShortcut::activated, this, &QWidget::close);
    resize(900, 620);
    // 260 plus 640 shares the 900-pixel width between the tabs and the page.
    if (fTabs)
        splitter->setSizes({260, 640});
}

// An empty URL is ignored; the page already shown is reloaded rather than set again.
void THelpWindow::ShowTopic(const QUrl& pTopic)
{
    if (pTopic.isEmpty())
        return;
    if (fBrowser->source() == pTopic)
        fBrowser->reload();
    else
        fBrowser->setSource(pTopic);
}

void THelpWindow::ShowError(const QString& pText)
{
    // The text is escaped, so a message holding < or & shows as written instead of being read as
    // markup.
    fBrowser->setHtml(QStringLiteral("<h2>The manual cannot be shown</h2><p>%1</p>").arg(pText.toHtmlEscaped()));
}

QUrl THelpWindow::Topic() const
{
    return fBrowser->source();
}

// Looks the URL up in the contents tree; a page with no entry there leaves the selection as it
// was.
void THelpWindow::SyncContents(const QUrl& pTopic)
{
    if (!fEngine)
        return;
    QHelpContentWidget* contents = fEngine->contentWidget();
    const QModelIndex item = contents->indexOf(pTopic);
    if (item.isValid()) {
        // The tree's signals are blocked while the selection moves, so this change made by code
        // sends nothing to the tree's listeners.
        const QSignalBlocker block(contents);
        contents->setCurrentIndex(item);
        contents->scrollTo(item);
    }
}

} // namespace krn
