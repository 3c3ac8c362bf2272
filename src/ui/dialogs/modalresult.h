#pragma once

class QHBoxLayout;
class QPushButton;
class QWidget;

namespace krn {

// The results the device dialogs close with. "<- Prev" closes with mrNo and "Next ->" with mrYes, and
// the loop view then opens the previous or next device; "Accept" closes with mrOK ("Accept" of the
// device name dialog with mrYes); "Cancel" and closing the window with mrCancel (QDialog::Rejected).
enum TModalResult : int { mrCancel = 0, mrOK = 1, mrYes = 6, mrNo = 7 };

// The buttons along the bottom of the device dialogs: "<- Prev" and "Next ->" on the left, "Accept"
// (the default) and "Cancel" on the right, laid out in Row.
struct TWalkButtons {
    QPushButton* Accept;
    QPushButton* Cancel;
    QPushButton* Prev;
    QPushButton* Next;
    QHBoxLayout* Row;
};
TWalkButtons NewWalkButtons(QWidget* pDialog);

} // namespace krn
