#pragma once

#include <QDialog>

#include <functional>
#include <string>

class QLabel;
class QProgressBar;
class QPushButton;

namespace krn {

// The status window ("Status"): the text StatusText, the progress bar Progress and the button Cancel.
// It is modal but does not block: it is shown while a transfer runs on the event loop. Hiding it
// clears its text and resets the bar.
class TfrmStatus : public QDialog {
    Q_OBJECT

public:
    explicit TfrmStatus(QWidget* pParent = nullptr);

    // Shows it centred on the screen (or its parent), with or without its Cancel button.
    void ShowStatus(bool pCancelVisible);
    void HideStatus();

    void SetText(const std::string& pText);
    std::string Text() const;
    // A line above the text that says what a transfer is for (the reading of the panel for a backup
    // before a save); empty hides it.
    void SetPurpose(const std::string& pText);
    std::string Purpose() const;
    void SetPosition(int pPosition);
    void SetMaximum(int pMaximum);
    void SetCancelVisible(bool pVisible);
    // The text's point size (the start-up text is shown larger).
    void SetTextPointSize(int pPointSize);
    // What Cancel does (the transfer's cancel question).
    void SetOnCancel(std::function<void()> pEvent) { fOnCancel = std::move(pEvent); }

protected:
    void reject() override; // Esc and the window's close: as Cancel while it is offered, else nothing

private:
    void Centre();

    QLabel* fPurpose;
    QLabel* fText;
    QProgressBar* fProgress;
    QPushButton* fCancel;
    std::function<void()> fOnCancel;
};

} // namespace krn
