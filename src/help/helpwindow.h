#pragma once

#include <QTextBrowser>
#include <QWidget>

#include <functional>

class QHelpEngine;
class QLineEdit;
class QTabWidget;
class QToolButton;

namespace krn {

// The text pane of the help window: it reads the manual's pages and pictures from the help engine.
class THelpBrowser : public QTextBrowser {
    Q_OBJECT

public:
    THelpBrowser(QHelpEngine* pEngine, QWidget* pParent);
    QVariant loadResource(int pType, const QUrl& pName) override;

private:
    QHelpEngine* fEngine;
};

// The help window: the manual's contents, its index and a full-text search beside the page shown.
// Back and Forward (Alt+Left, Alt+Right) walk the pages seen, Home shows the contents, Escape closes.
class THelpWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr const char* kCaption = "KRN Programming Tools - Help";

    // Without an engine (the manual cannot be read) the window shows only its page pane.
    THelpWindow(QHelpEngine* pEngine, QWidget* pParent);

    void ShowTopic(const QUrl& pTopic);
    void ShowError(const QString& pText);
    // The page shown.
    QUrl Topic() const;
    THelpBrowser* Browser() const { return fBrowser; }
    QTabWidget* Tabs() const { return fTabs; }
    void SetOnHome(std::function<void()> pHandler) { fOnHome = std::move(pHandler); }

private:
    // Selects the topic in the contents.
    void SyncContents(const QUrl& pTopic);

    QHelpEngine* fEngine;
    THelpBrowser* fBrowser = nullptr;
    QTabWidget* fTabs = nullptr;
    QLineEdit* fIndexFilter = nullptr;
    std::function<void()> fOnHome;
};

} // namespace krn
