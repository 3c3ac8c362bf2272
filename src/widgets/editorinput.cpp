#include "widgets/editorinput.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <cstdint>

namespace krn {

namespace {

enum class TEditEntry : std::uint8_t { eeUndo, eeRedo, eeOther };

// The Undo and Redo entries of the toolkit's standard context menus: named "edit-undo" and "edit-redo" by
// newer versions, known by their texts ("&Undo", then the short cut after a tab) before.
TEditEntry EditEntryOf(const QAction& pAction)
{
    const QString name = pAction.objectName();
    const QString text = pAction.text().section(u'\t', 0, 0);
    if (name == QLatin1String("edit-undo") || text == QCoreApplication::translate("QLineEdit", "&Undo") ||
        text == QCoreApplication::translate("QWidgetTextControl", "&Undo"))
        return TEditEntry::eeUndo;
    if (name == QLatin1String("edit-redo") || text == QCoreApplication::translate("QLineEdit", "&Redo") ||
        text == QCoreApplication::translate("QWidgetTextControl", "&Redo"))
        return TEditEntry::eeRedo;
    return TEditEntry::eeOther;
}

bool SteppedByWheel(const QWidget* pWidget)
{
    return qobject_cast<const QAbstractSpinBox*>(pWidget) || qobject_cast<const QComboBox*>(pWidget);
}

} // namespace

// ---- the wheel ------------------------------------------------------------------------------------------

QWidget* TFocusedWheelFilter::WheelEditor(QObject* pObject)
{
    auto* widget = qobject_cast<QWidget*>(pObject);
    if (!widget)
        return nullptr;
    if (SteppedByWheel(widget))
        return widget;
    // The text field inside a spin box or an editable list (not a list's pop-up, a window of its own).
    QWidget* parent = widget->parentWidget();
    if (parent && !widget->isWindow() && SteppedByWheel(parent))
        return parent;
    return nullptr;
}

bool TFocusedWheelFilter::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    switch (pEvent->type()) {
    case QEvent::Polish:
        // The wheel gives no editor the focus (the toolkit's default for these).
        if (auto* widget = qobject_cast<QWidget*>(pWatched);
            widget && SteppedByWheel(widget) && widget->focusPolicy() == Qt::WheelFocus)
            widget->setFocusPolicy(Qt::StrongFocus);
        break;
    case QEvent::Wheel:
        if (QWidget* editor = WheelEditor(pWatched); editor && !editor->hasFocus()) {
            // Not taken here: the toolkit offers the wheel to the widgets under this one, up to the
            // page's scroll area.
            pEvent->ignore();
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(pWatched, pEvent);
}

// ---- undo and redo --------------------------------------------------------------------------------------

TDocumentUndoKeys::TDocumentUndoKeys(QWidget* pWindow, std::function<void()> pUndo, std::function<void()> pRedo,
                                     std::function<bool()> pCanUndo, std::function<bool()> pCanRedo)
    : QObject(pWindow), fWindow(pWindow), fUndo(std::move(pUndo)), fRedo(std::move(pRedo)),
      fCanUndo(std::move(pCanUndo)), fCanRedo(std::move(pCanRedo))
{
}

namespace {

QKeyCombination KeysOf(const QKeyEvent& pEvent)
{
    return QKeyCombination(pEvent.modifiers() & ~Qt::KeypadModifier, static_cast<Qt::Key>(pEvent.key()));
}

} // namespace

bool TDocumentUndoKeys::IsUndoKey(const QKeyEvent& pEvent)
{
    return pEvent.matches(QKeySequence::Undo) || KeysOf(pEvent) == QKeyCombination(Qt::AltModifier, Qt::Key_Backspace);
}

bool TDocumentUndoKeys::IsRedoKey(const QKeyEvent& pEvent)
{
    const QKeyCombination keys = KeysOf(pEvent);
    return pEvent.matches(QKeySequence::Redo) || keys == QKeyCombination(Qt::ControlModifier, Qt::Key_Y) ||
           keys == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z) ||
           keys == QKeyCombination(Qt::ShiftModifier | Qt::AltModifier, Qt::Key_Backspace);
}

bool TDocumentUndoKeys::InWindow(QObject* pObject) const
{
    auto* widget = qobject_cast<QWidget*>(pObject);
    return widget && widget->window() == fWindow;
}

bool TDocumentUndoKeys::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    switch (pEvent->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
        if (!InWindow(pWatched))
            break;
        auto& key = static_cast<QKeyEvent&>(*pEvent);
        const bool undo = IsUndoKey(key);
        if (!undo && !IsRedoKey(key))
            break;
        if (pEvent->type() == QEvent::ShortcutOverride) {
            // The field does not claim the key: the window's Edit command takes it.
            pEvent->ignore();
            return true;
        }
        // A key press that reached a field (no command took it): the document's command, never the
        // field's own.
        if (undo)
            fUndo();
        else
            fRedo();
        return true;
    }
    case QEvent::Show:
        if (qobject_cast<QMenu*>(pWatched))
            RetargetContextMenu(pWatched);
        break;
    default:
        break;
    }
    return QObject::eventFilter(pWatched, pEvent);
}

void TDocumentUndoKeys::RetargetContextMenu(QObject* pMenu)
{
    auto* menu = static_cast<QMenu*>(pMenu);
    QWidget* field = menu->parentWidget();
    if (!field || field->window() != fWindow)
        return;
    if (!qobject_cast<QLineEdit*>(field) && !qobject_cast<QTextEdit*>(field) && !qobject_cast<QPlainTextEdit*>(field))
        return;
    for (QAction* action : menu->actions()) {
        const TEditEntry entry = EditEntryOf(*action);
        if (entry == TEditEntry::eeOther)
            continue;
        const bool undo = entry == TEditEntry::eeUndo;
        QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
        connect(action, &QAction::triggered, this, [this, undo] { undo ? fUndo() : fRedo(); });
        action->setEnabled(undo ? fCanUndo() : fCanRedo());
    }
}

} // namespace krn
