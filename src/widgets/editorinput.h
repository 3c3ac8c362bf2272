#pragma once

#include <QObject>

#include <functional>

class QKeyEvent;
class QWidget;

namespace krn {

// The mouse wheel changes an editor's value only while the editor has the keyboard focus. A spin
// editor, a duration editor or a drop-down list under the pointer without the focus lets the wheel go on
// to what lies under it (the page scrolls), and the wheel never gives an editor the focus: an engineer
// scrolling a page must not change the delays and lists the pointer passes over. Installed once on the
// application, it looks after every window.
class TFocusedWheelFilter : public QObject {
    Q_OBJECT

public:
    explicit TFocusedWheelFilter(QObject* pParent = nullptr) : QObject(pParent) {}

    // An editor whose value the wheel steps (a spin box of any kind, a drop-down list), or the field
    // inside one: the editor itself; otherwise nullptr.
    static QWidget* WheelEditor(QObject* pObject);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
};

// Undo and redo are the document's wherever the keyboard focus is in the window: Ctrl+Z and Alt+Backspace,
// Ctrl+Y, Ctrl+Shift+Z and Shift+Alt+Backspace reach the window's Edit commands also from inside a text
// field, a spin editor or a list,
// and the Undo and Redo entries of a field's context menu run them too. A field keeps no undo of its own:
// its own undo would put an older text back, which the page then writes to the document as a new edit,
// and the document's redo history would be lost. Installed on the application for one window.
class TDocumentUndoKeys : public QObject {
    Q_OBJECT

public:
    TDocumentUndoKeys(QWidget* pWindow, std::function<void()> pUndo, std::function<void()> pRedo,
                      std::function<bool()> pCanUndo, std::function<bool()> pCanRedo);

    static bool IsUndoKey(const QKeyEvent& pEvent);
    static bool IsRedoKey(const QKeyEvent& pEvent);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    bool InWindow(QObject* pObject) const;
    // The Undo and Redo entries of a field's standard context menu run the document's commands.
    void RetargetContextMenu(QObject* pMenu);

    QWidget* fWindow;
    std::function<void()> fUndo;
    std::function<void()> fRedo;
    std::function<bool()> fCanUndo;
    std::function<bool()> fCanRedo;
};

} // namespace krn
