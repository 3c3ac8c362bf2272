#pragma once

#include <QLineEdit>

#include <functional>
#include <string>

namespace krn {

// An editor of a time of day, "hh:mm" (hours 00 to 23, minutes 00 to 59), in a masked edit.
//
// It holds a time: the one the page filled it with (SetTime, which may be the document's value even when
// that is no time of day) or the last one taken. Typed text is checked and taken on Enter or on leaving
// the edit; a text that is no time of day ("77:88", "24:00") is refused with a message that names the
// field (the edit's accessible name) and the allowed range, and the edit then shows the time it holds
// again. The owner hears of a time taken through OnChange, so it never stores a time the edit did not
// show, nor one half typed. Errors reach the user through ShowWidgetError, once.
class TTimeOfDayEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TTimeOfDayEdit(QWidget* pParent = nullptr);

    // The time held.
    const std::string& Time() const { return fTime; }
    // Shows and holds pTime as it is, without OnChange (a page filling the edit).
    void SetTime(const std::string& pTime);
    // Takes pTime as if typed and checked (the time steppers): shown, held, and OnChange raised.
    void TakeTime(const std::string& pTime);

    // Raised after a time was taken.
    void SetOnChange(std::function<void()> pEvent) { fOnChange = std::move(pEvent); }

    // Checks the typed text: a time of day is taken (and shown as "hh:mm"), any other text is refused
    // with its message and the held time shown again. True when nothing was refused.
    bool CheckTypedText();

protected:
    void keyPressEvent(QKeyEvent* pEvent) override;
    void focusOutEvent(QFocusEvent* pEvent) override;

private:
    std::string fTime;
    std::function<void()> fOnChange;
    bool fChecking = false;
};

} // namespace krn
