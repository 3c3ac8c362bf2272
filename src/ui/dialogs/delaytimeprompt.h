#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;

namespace krn {

// The zone page's warning that a zone's total output delay is over the panel's limit: "Total output
// delay cannot exceed", the limit in minutes, "Do Not show this message again" and "OK".
class TfrmDelay_Time_Prompt : public QDialog {
    Q_OBJECT

public:
    explicit TfrmDelay_Time_Prompt(QWidget* pParent = nullptr);

    // Shows the limit (pMaxOutputDelay seconds) and runs the prompt; true when "Do Not show this
    // message again" was ticked.
    bool Execute(int pMaxOutputDelay);
    // What Execute shows, without running the prompt (tests, screenshots).
    void Fill(int pMaxOutputDelay);
    bool DoNotShowAgain() const;

private:
    QLabel* fLimit;
    QCheckBox* fDoNotShow;
};

} // namespace krn
