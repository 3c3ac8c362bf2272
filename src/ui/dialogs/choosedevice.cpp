/*
 * Wraps a loop view in a modal dialog for picking a device. The view runs in choosing mode, and
 * its deviceChosen signal records the index and closes the dialog with mrOK.
 */
#include "ui/dialogs/choosedevice.h"

#include "ui/dialogs/modalresult.h"
#include "ui/loop/frmloop.h"

#include <QVBoxLayout>

namespace krn {

TfrmChoose_Device::TfrmChoose_Device(TPageContext& pContext, QWidget* pParent) : QDialog(pParent)
{
    setObjectName(QStringLiteral("frmChoose_Device"));
    setWindowTitle(QStringLiteral("Device Selection"));
    setModal(true);
    fLoop = new TfrmLoop(pContext, this);
    fLoop->setObjectName(QStringLiteral("frmLoop1"));
    fLoop->SetChoosing(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fLoop);
    resize(854, 431);
    // The index comes from the view's signal, and closing with mrOK tells the caller that a device
    // was picked.
    connect(fLoop, &TfrmLoop::deviceChosen, this, [this](int pIndex) {
        FIndex = pIndex;
        done(mrOK);
    });
}

void TfrmChoose_Device::SetLoop(TZYLLoop* pLoop)
{
    fLoop->SetZYLLoop(pLoop);
}

void TfrmChoose_Device::Open()
{
    // Clearing the index here means a dialog closed without a pick reports 0, not the previous
    // choice.
    FIndex = 0;
    fLoop->RefreshLoop();
}

} // namespace krn
