/*
 * Keeps the shown text and the held time fTime apart. SetTime writes both without notice. TakeTime
 * writes both and calls OnChange only when the time differs. CheckTypedText runs on Enter or when
 * the focus moves to another widget of the same window: it takes a readable typed time through
 * TakeTime, or it shows an error and puts the held time back.
 */
#include "widgets/timeofdayedit.h"

#include "platform/qstringconv.h"
#include "site/siterules.h"
#include "widgets/widgeterrors.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace krn {

TTimeOfDayEdit::TTimeOfDayEdit(QWidget* pParent) : QLineEdit(pParent)
{
    setInputMask(QStringLiteral("99:99; "));
    SetTime("00:00");
}

void TTimeOfDayEdit::SetTime(const std::string& pTime)
{
    fTime = pTime;
    const QString text = ToQString(pTime);
    if (this->text() != text)
        setText(text);
}

void TTimeOfDayEdit::TakeTime(const std::string& pTime)
{
    const bool changed = pTime != fTime;
    SetTime(pTime);
    if (changed && fOnChange)
        fOnChange();
}

bool TTimeOfDayEdit::CheckTypedText()
{
    const std::string typed = FromQString(text());
    // fChecking is true while the error box is up, so a check nested in that moment accepts at
    // once and no second message appears.
    if (typed == fTime || fChecking)
        return true;
    if (const std::optional<int> minutes = ReadTimeOfDay(typed)) {
        // The time taken is rebuilt from the minutes read, so fTime holds the "hh:mm" form rather
        // than the text as typed.
        TakeTime(TimeOfDayText(*minutes));
        return true;
    }
    fChecking = true;
    const std::string field = FromQString(accessibleName());
    ShowWidgetError(this, TimeOfDayMessage(field.empty() ? std::string("Time") : field, typed));
    // SetTime and not TakeTime, so restoring the held time raises no OnChange.
    SetTime(fTime);
    selectAll();
    fChecking = false;
    return false;
}

void TTimeOfDayEdit::keyPressEvent(QKeyEvent* pEvent)
{
    if (pEvent->key() == Qt::Key_Return || pEvent->key() == Qt::Key_Enter) {
        CheckTypedText();
        pEvent->accept();
        return;
    }
    QLineEdit::keyPressEvent(pEvent);
}

void TTimeOfDayEdit::focusOutEvent(QFocusEvent* pEvent)
{
    // Another window taking the focus (the error box of a check, a menu) is no leaving of the edit.
    const Qt::FocusReason reason = pEvent->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        CheckTypedText();
    QLineEdit::focusOutEvent(pEvent);
}

} // namespace krn
