#pragma once

#include <QWidget>

#include <functional>

class QToolButton;

namespace krn {

// A pair of small up and down arrow buttons that step something beside them (the hours or the
// minutes of a time edit). Holding a button down repeats it.
class TUpDown : public QWidget {
    Q_OBJECT

public:
    // pWhat names what is stepped ("Hours"): the buttons are "Hours up" and "Hours down" to screen
    // readers and in their hints.
    explicit TUpDown(const QString& pWhat, QWidget* pParent = nullptr);

    void SetOnUp(std::function<void()> pEvent) { fOnUp = std::move(pEvent); }
    void SetOnDown(std::function<void()> pEvent) { fOnDown = std::move(pEvent); }
    QToolButton* UpButton() const { return fUp; }
    QToolButton* DownButton() const { return fDown; }

private:
    QToolButton* fUp;
    QToolButton* fDown;
    std::function<void()> fOnUp;
    std::function<void()> fOnDown;
};

} // namespace krn
