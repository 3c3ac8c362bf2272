#pragma once

#include <QDialog>

namespace krn {

class TfrmLoop;
class TPageContext;
class TZYLLoop;

// The device choice dialog ("Device Selection"): a loop view without its palette, in which a click on
// a fitted device chooses it and closes the dialog (Index); a click on an empty address does nothing.
class TfrmChoose_Device : public QDialog {
    Q_OBJECT

public:
    explicit TfrmChoose_Device(TPageContext& pContext, QWidget* pParent = nullptr);

    void SetLoop(TZYLLoop* pLoop);
    // Prepares the view (what showing it does).
    void Open();
    // The device chosen; 0 before a choice.
    int Index() const { return FIndex; }
    TfrmLoop* frmLoop1() const { return fLoop; }

private:
    TfrmLoop* fLoop;
    int FIndex = 0;
};

} // namespace krn
