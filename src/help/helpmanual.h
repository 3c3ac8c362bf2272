#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <memory>
#include <string>

class QHelpEngine;
class QWidget;

namespace krn {

class THelpWindow;

// Where the manual comes from. Empty members take the installed defaults.
struct THelpOptions {
    // The manual (a compressed Qt help file, *.qch). Empty: the catalogue's help file when it names one
    // that can be shown, else the manual built with the program (krntools.qch beside it).
    std::string ManualFile;
    // The folder of the help collection and its search index, which the tool writes (empty: the user's
    // cache folder).
    std::string CollectionFolder;
};

// The tool's own manual, shown in the help window. Topics are found by identifiers that the manual's
// help project gives them: a page by its help context ("krntools.context.30"), a dialog by its object
// name ("krntools.dialog.DeviceConfig"). The help engine is opened on first use, so the window's start
// pays nothing for it.
class THelpManual : public QObject {
    Q_OBJECT

public:
    static constexpr const char* kBuiltInFileName = "krntools.qch";
    static constexpr const char* kContextPrefix = "krntools.context.";
    static constexpr const char* kDialogPrefix = "krntools.dialog.";
    static constexpr const char* kMessagesTopic = "krntools.dialog.QMessageBox";

    // The help window is a window of its own over pWindowParent (it closes with it).
    explicit THelpManual(THelpOptions Options = {}, QWidget* pWindowParent = nullptr);
    ~THelpManual() override;

    // The help file the catalogue names (a name beside the program, as the catalogue gives it). It is
    // shown when it is a Qt help file; anything else (the old compiled help, a missing file) leaves the
    // built-in manual in use.
    void SetCatalogueHelpFile(const std::string& pFileName);
    // The manual in use: the options' file, the catalogue's when it can be shown, else the built-in one.
    std::string ManualFile() const;

    // The topic of an identifier; an empty URL when the manual has none.
    QUrl TopicOf(const QString& pIdentifier);
    QUrl TopicOfContext(int pHelpContext) { return TopicOf(kContextPrefix + QString::number(pHelpContext)); }
    QUrl TopicOfDialog(const QString& pObjectName) { return TopicOf(kDialogPrefix + pObjectName); }
    // The troubleshooting topic of a message box's text, by the words it holds; the list of messages for
    // one without a topic of its own.
    QUrl TopicOfMessage(const QString& pText);
    // The manual's first page (its contents).
    QUrl ContentsTopic();

    // Shows the help window at a topic (its contents page when the topic is empty). pFrom is the window
    // the request came from: over a modal dialog the help window is modal too, so it can be used.
    void ShowTopic(const QUrl& pTopic, QWidget* pFrom = nullptr);
    void ShowContext(int pHelpContext, QWidget* pFrom = nullptr);
    void ShowContents(QWidget* pFrom = nullptr);
    // The topic of a window that has the keyboard focus: a dialog's own topic, the troubleshooting topic of
    // a message box's message (the list of messages for one without a topic of its own), else the contents.
    void ShowWindowTopic(QWidget* pWindow);

    // Opens the help engine (the first call registers the manual in the collection); false when the
    // manual cannot be read, with Error() saying why.
    bool Open();
    QString Error() const { return fError; }
    QHelpEngine* Engine() const { return fEngine.get(); }
    QString Namespace() const { return fNamespace; }
    // The window, once a topic has been shown.
    THelpWindow* Window() const;

    // Takes F1 in every dialog of the application (the main window's own F1 is its Help menu's).
    void InstallDialogKey();

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    THelpOptions fOptions;
    std::string fCatalogueHelpFile;
    QPointer<QWidget> fWindowParent;
    std::unique_ptr<QHelpEngine> fEngine;
    QPointer<THelpWindow> fWindow;
    QString fNamespace;
    QString fError;
    bool fDialogKeyInstalled = false;
};

} // namespace krn
