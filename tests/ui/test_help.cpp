// The manual: F1 on every page and in every dialog shows its topic, every help context has one, every link of
// the manual resolves, and the help window's search finds a word.
#include "comms/transferhost.h"
#include "help/helpmanual.h"
#include "help/helpwindow.h"
#include "ui/dialogs/portdialog.h"
#include "uitesting.h"

#include <QDialog>
#include <QFile>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpSearchEngine>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <map>
#include <set>

namespace krn::testing {
namespace {

class HelpTest : public TWindowTest {
protected:
    void SetUp() override
    {
        Start();
        Form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    }
    THelpWindow* Window() { return Form->Manual().Window(); }
    // The page the help window shows, as the manual's file name ("pages/zone-config.html").
    QString Shown()
    {
        if (!Window() || !Window()->isVisible())
            return QStringLiteral("(no help window)");
        return Window()->Topic().path().remove(QRegularExpression(QStringLiteral("^/doc/")));
    }
    // F1 pressed where the keyboard focus is in pWindow.
    void PressF1(QWidget* pWindow)
    {
        QWidget* focus = pWindow->focusWidget() ? pWindow->focusWidget() : pWindow;
        QTest::keyClick(focus, Qt::Key_F1);
        QApplication::processEvents();
    }
};

// The topic of each page, as an engineer expects it (the page table's contexts must lead there).
const std::map<int, const char*> kPageTopics = {
    {kPageLoopSummary, "pages/loop-summary.html"},
    {kPageLoop1, "pages/loop-view.html"},
    {kPageLoop2, "pages/loop-view.html"},
    {kPageZoneConfig, "pages/zone-config.html"},
    {kPageGroupConfig, "pages/group-config.html"},
    {kPageSetConfig, "pages/set-config.html"},
    {kPageSiteConfig, "pages/site-config.html"},
    {kPageCEConfig, "pages/cause-effect.html"},
    {kPageNetworkConfig, "pages/network-config.html"},
    {kPageViewEventLog, "pages/event-log.html"},
    {kPageComments, "pages/comments.html"},
};

TEST_F(HelpTest, F1OnEveryPageShowsThatPagesTopic)
{
    for (const TPageInfo& info : PageTable()) {
        if (!Form->PageShown(info.Index))
            continue;
        SCOPED_TRACE(info.ObjectName);
        Form->SetActivePageIndex(info.Index);
        Form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
        PressF1(Form.get());
        EXPECT_EQ(Shown().toStdString(), kPageTopics.at(info.Index));
        EXPECT_EQ(Window()->windowModality(), Qt::NonModal);
        Window()->close();
    }
}

TEST_F(HelpTest, EveryHelpContextAndEveryDialogHasATopic)
{
    THelpManual& manual = Form->Manual();
    ASSERT_TRUE(manual.Open()) << manual.Error().toStdString();
    std::set<int> contexts = {kDefaultHelpContext};
    for (const TPageInfo& info : PageTable())
        if (info.HelpContext > 0)
            contexts.insert(info.HelpContext);
    for (int context : contexts)
        EXPECT_FALSE(manual.TopicOfContext(context).isEmpty()) << "help context " << context;

    // Every dialog the window owns, and those made when they are needed; the translation dialog belongs to
    // the language page, which is never shown.
    std::set<QString> dialogs = {QStringLiteral("DlgSelCommPort"), QStringLiteral("FormFileNotSaved"),
                                 QStringLiteral("PreviewForm"), QStringLiteral("GoPageForm"),
                                 QStringLiteral("frmSaveChanges")};
    for (QDialog* dialog : Form->findChildren<QDialog*>())
        if (!dialog->objectName().isEmpty() && !qobject_cast<QMessageBox*>(dialog))
            dialogs.insert(dialog->objectName());
    dialogs.erase(QStringLiteral("Form1"));
    EXPECT_GE(dialogs.size(), 12u);
    for (const QString& name : dialogs)
        EXPECT_FALSE(manual.TopicOfDialog(name).isEmpty()) << name.toStdString();
    EXPECT_FALSE(manual.TopicOf(QString::fromLatin1(THelpManual::kMessagesTopic)).isEmpty());
}

TEST_F(HelpTest, F1InADialogShowsItsTopicAndIsUsableOverAModalDialog)
{
    struct TCase {
        QDialog* Dialog;
        const char* Topic;
    };
    TDlgSelCommPort port(Form.get());
    QMessageBox box(QMessageBox::Critical, QStringLiteral("KRN"), QStringLiteral("Error: cannot communicate with KRN"),
                    QMessageBox::Ok, Form.get());
    QMessageBox other(QMessageBox::Warning, QStringLiteral("KRN"), QStringLiteral("Disconnected"), QMessageBox::Ok,
                      Form.get());
    const std::vector<TCase> cases = {
        {Form->findChild<QDialog*>(QStringLiteral("frmStatus")), "dialogs/status.html"},
        {Form->findChild<QDialog*>(QStringLiteral("frmCompare")), "dialogs/compare-window.html"},
        {Form->findChild<QDialog*>(QStringLiteral("DeviceConfig")), "dialogs/device-config.html"},
        {&port, "dialogs/port.html"},
        {&box, "trouble/cannot-communicate.html"},
        {&other, "trouble/index.html"},
    };
    for (const TCase& c : cases) {
        ASSERT_NE(c.Dialog, nullptr) << c.Topic;
        SCOPED_TRACE(c.Topic);
        c.Dialog->setWindowModality(Qt::ApplicationModal);
        c.Dialog->show();
        c.Dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(c.Dialog));
        PressF1(c.Dialog);
        EXPECT_EQ(Shown().toStdString(), c.Topic);
        // The contents show where the page stands (once they are made, the first time).
        auto* contents = Window()->findChild<QHelpContentWidget*>();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return contents->currentIndex().data().toString() == Window()->Browser()->documentTitle(); }, 5000))
            << contents->currentIndex().data().toString().toStdString();
        // Over a modal dialog the help window is modal itself, so it takes input.
        EXPECT_EQ(Window()->windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(QApplication::activeModalWidget(), Window());
        Window()->close();
        c.Dialog->hide();
        c.Dialog->setWindowModality(Qt::NonModal);
    }
}

// F1 in a message box: the topic that explains the message, also where the message's list names a place
// whose words another topic is found by ("Panel number - ...", "the loop protocol").
TEST_F(HelpTest, EachMessageLeadsToTheTopicThatExplainsIt)
{
    THelpManual& manual = Form->Manual();
    ASSERT_TRUE(manual.Open());
    const struct {
        std::string Text;
        const char* Topic;
    } cases[] = {
        {std::string(kSaveRefusedText) + "\n\nPanel number - Panel number: 9, allowed 1 to 8\n",
         "trouble/refused-value.html"},
        {"The document holds values beyond what the editors allow. They are kept until you change them on the page "
         "named, which marks them; no save to the panel sends them:\n\nPanel number - Loop protocol: VANT, which "
         "this installation does not offer\n",
         "trouble/refused-value.html"},
        {"Range Error ", "trouble/refused-value.html"},
        {"Range Error - Zone 3 sounder delay: 12:00, allowed 00:00 to 10:00 in steps of 00:30",
         "trouble/refused-value.html"},
        {TimeOfDayMessage("Occupied (Day) begins at", "25:61"), "trouble/refused-value.html"},
        {"Error: the panel refused the loop protocol.\nNothing was written to the panel: it holds what it held "
         "before.",
         "trouble/cannot-communicate.html"},
        {"Error: cannot communicate with KRN\nThe panel did not answer the name of zone 3.\nLoop 1 and the device "
         "names were written, the zones in part (stopped at the name of zone 3); the sounder groups were not: the "
         "panel holds a mix of old and new settings. Save everything again.",
         "trouble/save-stopped.html"},
        {"The serial port ttyUSB0 was lost: the device was removed.", "trouble/lost-line.html"},
        {"A panel answers on ttyUSB0, but not as panel 3. Please check the panel number: it must be the number the "
         "panel is set to.",
         "trouble/wrong-panel.html"},
        {"Loading replaces the unsaved changes of site.krn. Do you wish to continue?", "tasks/load-save.html"},
        {"The panel could not be read for its backup: nothing was saved.", "tasks/load-save.html"},
        {"The panel protocol does not match the tools", "trouble/panel-refusals.html"},
        {"Disconnected", "trouble/index.html"},
    };
    for (const auto& c : cases) {
        const QUrl topic = manual.TopicOfMessage(QString::fromStdString(c.Text));
        EXPECT_EQ(topic.path().remove(QRegularExpression(QStringLiteral("^/doc/"))).toStdString(), c.Topic) << c.Text;
    }
}

TEST_F(HelpTest, HelpContentsShowsTheFirstPage)
{
    Form->findChild<QAction*>(QStringLiteral("HelpContents"))->trigger();
    EXPECT_EQ(Shown().toStdString(), "index.html");
    Window()->Browser()->setSource(Form->Manual().TopicOfContext(30));
    Window()->findChild<QToolButton*>(QStringLiteral("HelpHome"))->click();
    EXPECT_EQ(Shown().toStdString(), "index.html");
}

// Every link and picture of every page leads to a page of the manual (and to an anchor that is there); the
// manual links nothing outside itself, so it works on a machine without a network.
TEST_F(HelpTest, EveryLinkOfTheManualResolves)
{
    THelpManual& manual = Form->Manual();
    ASSERT_TRUE(manual.Open());
    QHelpEngine& engine = *manual.Engine();
    const QList<QUrl> files = engine.files(manual.Namespace(), QString(), QStringLiteral("html"));
    ASSERT_GE(files.size(), 40);
    const QRegularExpression link(QStringLiteral("(?:href|src)=\"([^\"]+)\""));
    int links = 0;
    for (const QUrl& file : files) {
        const QString text = QString::fromUtf8(engine.fileData(file));
        ASSERT_FALSE(text.isEmpty()) << file.toString().toStdString();
        for (auto it = link.globalMatch(text); it.hasNext();) {
            const QString target = it.next().captured(1);
            SCOPED_TRACE(file.toString().toStdString() + " -> " + target.toStdString());
            const QUrl resolved = file.resolved(QUrl(target));
            ASSERT_EQ(resolved.scheme(), QStringLiteral("qthelp"));
            QUrl page = resolved;
            page.setFragment(QString());
            const QByteArray data = engine.fileData(page);
            EXPECT_FALSE(data.isEmpty());
            if (resolved.hasFragment()) {
                const QString anchor = QStringLiteral("id=\"%1\"").arg(resolved.fragment());
                EXPECT_TRUE(QString::fromUtf8(data).contains(anchor));
            }
            ++links;
        }
    }
    EXPECT_GT(links, 100);
}

TEST_F(HelpTest, TheSearchFindsAWordOfTheManual)
{
    // Opening the manual builds the index of a new collection in the background.
    THelpManual& manual = Form->Manual();
    ASSERT_TRUE(manual.Open());
    QHelpSearchEngine* search = manual.Engine()->searchEngine();
    QSignalSpy indexed(search, &QHelpSearchEngine::indexingFinished);
    ASSERT_TRUE(indexed.wait(30000));
    QSignalSpy searched(search, &QHelpSearchEngine::searchingFinished);
    search->search(QStringLiteral("dialout"));
    ASSERT_TRUE(searched.wait(30000));
    std::set<std::string> found;
    for (const QHelpSearchResult& r : search->searchResults(0, search->searchResultCount()))
        found.insert(r.url().path().toStdString());
    EXPECT_TRUE(found.count("/doc/trouble/cannot-open-port.html")) << found.size();
}

// The catalogue names the help file: a Qt help file is shown, anything else (the old compiled help the
// installed catalogue names, a file that is no help file) leaves the built-in manual.
TEST(HelpManual, TheCataloguesHelpFileIsShownOnlyWhenItCanBe)
{
    QTemporaryDir dir;
    const std::string own = (dir.path() + "/site.qch").toStdString();
    ASSERT_TRUE(QFile::copy(QStringLiteral(KRN_MANUAL_FILE), QString::fromStdString(own)));
    const std::string junk = (dir.path() + "/junk.qch").toStdString();
    {
        QFile f(QString::fromStdString(junk));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a help file");
    }
    THelpOptions options;
    options.CollectionFolder = (dir.path() + "/collection").toStdString();
    THelpManual manual(options);
    const auto builtIn = [&] {
        return std::filesystem::path(manual.ManualFile()).filename() == THelpManual::kBuiltInFileName;
    };
    for (const std::string& name :
         {std::string("cheese.chm"), std::string(), junk, dir.path().toStdString() + "/none.qch"}) {
        manual.SetCatalogueHelpFile(name);
        EXPECT_TRUE(builtIn()) << name;
    }
    manual.SetCatalogueHelpFile(own);
    EXPECT_EQ(manual.ManualFile(), own);
    ASSERT_TRUE(manual.Open()) << manual.Error().toStdString();
    EXPECT_FALSE(manual.TopicOfContext(60).isEmpty());
}

} // namespace
} // namespace krn::testing
