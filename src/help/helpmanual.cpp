/*
 * Opens the program's Qt Help manual when it is first needed and shows its topics in a single help
 * window, and picks topics for message boxes and dialogs when F1 is pressed. Open chooses the
 * manual file and rebuilds a private help collection so that it registers only that manual, then
 * creates the QHelpEngine that the window shows. The first failure is kept in fError, and later
 * calls return false without trying again. Every topic lookup goes through Open, so any request to
 * show a topic opens the manual first. ShowTopic creates the window once, fits its modality to
 * what is in front, and shows either the topic or the error.
 */
#include "help/helpmanual.h"

#include "framework/sigcfgfile.h"
#include "help/helpwindow.h"
#include "platform/qstringconv.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QHelpEngine>
#include <QHelpLink>
#include <QHelpSearchEngine>
#include <QKeyEvent>
#include <QMessageBox>
#include <QStandardPaths>

#include <filesystem>

namespace krn {

namespace {

constexpr const char* kContentsIdentifier = "krntools.contents";
constexpr const char* kCollectionName = "krntools.qhc";

// The file name is taken relative to the folder that holds the program file.
std::string InProgramFolder(const std::string& pFileName)
{
    return (std::filesystem::path(TSigCfgFile::ProgramPath()).parent_path() / pFileName).string();
}

bool IsQtHelpFile(const std::string& pPath)
{
    // A file counts only if it ends in ".qch" in any case, is a regular file, and declares a
    // namespace.
    const QString path = QStringFromPath(pPath);
    return path.endsWith(QStringLiteral(".qch"), Qt::CaseInsensitive) && QFileInfo(path).isFile() &&
           !QHelpEngineCore::namespaceName(path).isEmpty();
}

// The troubleshooting topic of a message, by words the message holds (the first that matches). The
// refusals of values come first: their lists name any place ("Panel number - ...", a protocol).
struct TMessageTopic {
    const char* Words;
    const char* Topic;
};
// The first match wins, so a message holding both "Illegal Value" and "protocol" leads to the
// refused-value topic.
constexpr TMessageTopic kMessageTopics[] = {
    {"Nothing was sent to the panel", "krntools.message.refused-value"},
    {"beyond what the editors allow", "krntools.message.refused-value"},
    {"Range Error", "krntools.message.refused-value"},
    {"Illegal Value", "krntools.message.refused-value"},
    {"is no time of day", "krntools.message.refused-value"},
    {"holds a mix of old and new settings", "krntools.message.save-stopped"},
    {"cannot communicate", "krntools.message.cannot-communicate"},
    {"the panel refused", "krntools.message.cannot-communicate"},
    {"opening the connection", "krntools.message.no-contact"},
    {"was lost", "krntools.message.lost-line"},
    {"cannot be opened", "krntools.message.cannot-open-port"},
    {"Cannot open serial port", "krntools.message.cannot-open-port"},
    {"Loading replaces the unsaved changes", "krntools.message.load-over-changes"},
    {"for its backup", "krntools.message.backup"},
    {"panel number", "krntools.message.wrong-panel"},
    {"output delays exceeding", "krntools.message.output-delay-limit"},
    {"NVM Program link", "krntools.message.panel-refusals"},
    {"protocol", "krntools.message.panel-refusals"},
    {"loop type", "krntools.message.panel-refusals"},
};

} // namespace

THelpManual::THelpManual(THelpOptions Options, QWidget* pWindowParent)
    : QObject(nullptr), fOptions(std::move(Options)), fWindowParent(pWindowParent)
{
}

THelpManual::~THelpManual()
{
    // The filter is removed first, so the application stops sending events to this object before
    // it goes away.
    if (fDialogKeyInstalled && qApp)
        qApp->removeEventFilter(this);
    // The window shows the engine's models: it goes first.
    delete fWindow.data();
    fEngine.reset();
}

THelpWindow* THelpManual::Window() const
{
    return fWindow.data();
}

void THelpManual::SetCatalogueHelpFile(const std::string& pFileName)
{
    fCatalogueHelpFile = pFileName;
}

std::string THelpManual::ManualFile() const
{
    // Choices in order: the file given in the options, then the catalogue's file when it is a real
    // Qt help file in the program folder, then the built-in name. The built-in file is not checked
    // here, and Open reports it when it is missing.
    if (!fOptions.ManualFile.empty())
        return fOptions.ManualFile;
    if (!fCatalogueHelpFile.empty()) {
        const std::string named = InProgramFolder(fCatalogueHelpFile);
        if (IsQtHelpFile(named))
            return named;
    }
    return InProgramFolder(kBuiltInFileName);
}

bool THelpManual::Open()
{
    // Once the engine exists, later calls succeed at once. Once an error is kept, later calls fail
    // without trying again.
    if (fEngine)
        return true;
    if (!fError.isEmpty())
        return false;
    const QString manual = QFileInfo(QStringFromPath(ManualFile())).absoluteFilePath();
    // An empty namespace stands for a file that is missing or cannot be read.
    const QString space = QFileInfo(manual).isFile() ? QHelpEngineCore::namespaceName(manual) : QString();
    if (space.isEmpty()) {
        fError = QStringLiteral("The manual %1 is missing or cannot be read.").arg(QDir::toNativeSeparators(manual));
        return false;
    }
    QString folder = QStringFromPath(fOptions.CollectionFolder);
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/manual");
    if (!QDir().mkpath(folder)) {
        fError = QStringLiteral("The help folder %1 cannot be made.").arg(QDir::toNativeSeparators(folder));
        return false;
    }
    const QString collection = folder + QLatin1Char('/') + QLatin1String(kCollectionName);
    {
        // The collection shows this manual only, registered from this file (a manual that moved, or
        // another one shown in an earlier run, is replaced). Done before the engine of the window opens
        // it, so that its contents and index are made from what is registered.
        QHelpEngineCore core(collection);
        core.setReadOnly(false);
        if (!core.setupData()) {
            fError = QStringLiteral("The help collection cannot be opened: %1").arg(core.error());
            return false;
        }
        // Any registration with another namespace, or with the same namespace but another path, is
        // removed. When the manual has moved, its old path no longer matches, so it is
        // unregistered here and registered again below.
        for (const QString& registered : core.registeredDocumentations())
            if (registered != space || QFileInfo(core.documentationFileName(registered)).absoluteFilePath() != manual)
                core.unregisterDocumentation(registered);
        if (!core.registeredDocumentations().contains(space) && !core.registerDocumentation(manual)) {
            fError = QStringLiteral("The manual cannot be registered: %1").arg(core.error());
            return false;
        }
    }
    auto engine = std::make_unique<QHelpEngine>(collection);
    engine->setReadOnly(false); // its search index is kept beside the collection
    engine->setUsesFilterEngine(true);
    if (!engine->setupData()) {
        fError = QStringLiteral("The help collection cannot be opened: %1").arg(engine->error());
        return false;
    }
    // Both fields are set only after every step has succeeded, so a non-null fEngine means the
    // manual is ready.
    fNamespace = space;
    fEngine = std::move(engine);
    // The full-text index is built in the background the first time (and again for a new manual).
    fEngine->searchEngine()->scheduleIndexDocumentation();
    return true;
}

QUrl THelpManual::TopicOf(const QString& pIdentifier)
{
    if (!Open())
        return {};
    const QList<QHelpLink> links = fEngine->documentsForIdentifier(pIdentifier);
    return links.isEmpty() ? QUrl() : links.first().url;
}

QUrl THelpManual::TopicOfMessage(const QString& pText)
{
    // Phrases are tested without regard to case, in table order. A phrase whose topic the manual
    // lacks passes on to the next one, and when none matches the general messages topic is used.
    for (const TMessageTopic& m : kMessageTopics)
        if (pText.contains(QLatin1String(m.Words), Qt::CaseInsensitive))
            if (const QUrl topic = TopicOf(QLatin1String(m.Topic)); !topic.isEmpty())
                return topic;
    return TopicOf(QLatin1String(kMessagesTopic));
}

QUrl THelpManual::ContentsTopic()
{
    const QUrl contents = TopicOf(QLatin1String(kContentsIdentifier));
    // When the engine could not be opened, the empty result is returned as it is.
    if (!contents.isEmpty() || !fEngine)
        return contents;
    // A manual of another making: its first page.
    const QList<QUrl> files = fEngine->files(fNamespace, QString(), QStringLiteral("html"));
    return files.isEmpty() ? QUrl() : files.first();
}

void THelpManual::ShowTopic(const QUrl& pTopic, QWidget* pFrom)
{
    // The window is created even when Open fails, with a null engine, and it then shows fError.
    const bool open = Open();
    if (!fWindow) {
        fWindow = new THelpWindow(fEngine.get(), fWindowParent);
        fWindow->SetOnHome([this] { ShowContents(); });
    }
    // Over a modal dialog the help window must be modal itself, or the dialog's modality blocks it.
    QWidget* modal = QApplication::activeModalWidget();
    // The window of pFrom counts as the modal one whenever it is modal itself.
    if (pFrom && pFrom->window() != fWindow && pFrom->window()->isModal())
        modal = pFrom->window();
    const Qt::WindowModality wanted = modal && modal != fWindow ? Qt::ApplicationModal : Qt::NonModal;
    // Qt does not apply a change of modality to a visible window, so the window is hidden first
    // and shown again below.
    if (fWindow->windowModality() != wanted) {
        fWindow->hide();
        fWindow->setWindowModality(wanted);
    }
    if (!open)
        fWindow->ShowError(fError);
    else
        fWindow->ShowTopic(pTopic.isEmpty() ? ContentsTopic() : pTopic);
    fWindow->show();
    fWindow->raise();
    fWindow->activateWindow();
}

void THelpManual::ShowContext(int pHelpContext, QWidget* pFrom)
{
    ShowTopic(TopicOfContext(pHelpContext), pFrom);
}

void THelpManual::ShowContents(QWidget* pFrom)
{
    ShowTopic(ContentsTopic(), pFrom);
}

void THelpManual::ShowWindowTopic(QWidget* pWindow)
{
    QUrl topic;
    // A message box is looked up by its text and any other window by its object name. With no
    // window the topic stays empty, and ShowTopic then shows the contents.
    if (const auto* box = qobject_cast<QMessageBox*>(pWindow))
        topic = TopicOfMessage(box->text());
    else if (pWindow)
        topic = TopicOfDialog(pWindow->objectName());
    ShowTopic(topic, pWindow);
}

void THelpManual::InstallDialogKey()
{
    if (fDialogKeyInstalled || !qApp)
        return;
    qApp->installEventFilter(this);
    fDialogKeyInstalled = true;
}

bool THelpManual::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // The filter sees events for every object in the application, but it acts only on a plain F1
    // with no modifiers.
    if (pEvent->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(pEvent);
    if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier)
        return false;
    auto* widget = qobject_cast<QWidget*>(pWatched);
    if (!widget)
        return false;
    QWidget* window = widget->window();
    if (window == fWindow)
        return true; // the help is already in front
    if (!qobject_cast<QDialog*>(window))
        return false; // the main window's F1 is its Help menu's
    ShowWindowTopic(window);
    return true;
}

} // namespace krn
