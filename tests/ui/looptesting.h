#pragma once

// The main window under test with its loop pages: choosing on a palette, clicking the cells of a loop
// view, and the device dialogs answered by a script instead of being run.
#include "site/zylloop.h"
#include "ui/dialogs/devicedialogs.h"
#include "ui/loop/deviceselectionframe.h"
#include "ui/loop/frmloop.h"
#include "ui/pages/looppage.h"
#include "ui/pagetable.h"
#include "uitesting.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QTest>

#include <functional>
#include <vector>

namespace krn::testing {

class TLoopWindowTest : public TWindowTest {
protected:
    // A started window on a new document of the protocol.
    void StartWith(TSystemType pProtocol)
    {
        Start();
        if (pProtocol != Site().SystemType()) {
            Site().SetSystemType(pProtocol);
            Form->RefreshProtocolControls();
        }
        Site().SetIsDirty(false);
    }
    TZYLLoop& Loop(int pLoop = 1) { return pLoop == 2 ? *Site().ZYLLoop2() : *Site().ZYLLoop1(); }
    TDeviceType& Device(int pIndex, int pLoop = 1) { return *Loop(pLoop).GetDevice(pIndex); }
    // Places a device in the document as a file would hold it.
    void Put(int pIndex, int pType, int pZone = 1, const std::string& pName = "Here", int pLoop = 1)
    {
        Device(pIndex, pLoop).SetDevType(pType);
        Loop(pLoop).SetDefaults(pIndex);
        Device(pIndex, pLoop).SetZone(pZone);
        Device(pIndex, pLoop).SetName(pName);
    }
    // The view of a loop page, shown.
    TfrmLoop* View(int pLoop = 1)
    {
        Form->SetActivePageIndex(pLoop == 2 ? kPageLoop2 : kPageLoop1);
        QApplication::processEvents();
        return Form->LoopPage(pLoop)->LoopView();
    }
    // Chooses a type from a palette's drop-down menus, as a click on the entry does.
    static bool Choose(TDevice_Selection_Frame& pFrame, int pType)
    {
        for (int i = 1; i <= TDevice_Selection_Frame::kButtonCount; ++i)
            for (QAction* action : pFrame.PopupMenu(i)->actions())
                if (action->data().toInt() == pType) {
                    action->trigger();
                    return true;
                }
        return false;
    }
    static void ClickCell(TfrmLoop& pView, int pCell)
    {
        QTest::mouseClick(pView.dwgLoop(), Qt::LeftButton, Qt::NoModifier, pView.CellRect(pCell).center());
    }
    // Every dialog of the device dialogs is handed to pScript instead of being run; its answer is the
    // dialog's result.
    void ScriptDialogs(std::function<int(QDialog&)> pScript)
    {
        Form->DeviceDialogs().SetModalRunner([this, pScript](QDialog& pDialog) {
            Opened.push_back(pDialog.objectName().toStdString());
            return pScript(pDialog);
        });
    }
    template <class T> static T* In(QWidget& pParent, const char* pName)
    {
        T* w = pParent.findChild<T*>(QString::fromLatin1(pName));
        EXPECT_NE(w, nullptr) << pName;
        return w;
    }

    std::vector<std::string> Opened;
};

} // namespace krn::testing
