#pragma once

#include "site/systemtype.h"

#include <QWidget>

#include <array>

class QButtonGroup;
class QMenu;
class QToolBar;
class QToolButton;

namespace krn {

class TPageContext;

// The device palette above a loop view and the loop summary: one check button per button of the
// protocol's set in the protocol button catalogue, each with a drop-down menu of its variants. A click
// on a button selects the type the button places, a menu entry the type of its variant; the loop view
// and the summary place the selected type (Device_Type). The buttons take the focus: Space chooses the
// button's type, Alt+Down and F4 open its drop-down.
class TDevice_Selection_Frame : public QWidget {
    Q_OBJECT

public:
    // The palette has nine buttons: the most a protocol's set may have.
    static constexpr int kButtonCount = 9;

    // The buttons come from the window's protocol button catalogue.
    explicit TDevice_Selection_Frame(const TPageContext& pContext, QWidget* pParent = nullptr);

    TSystemType Protocol() const { return FProtocol; }
    // Rebuilds the buttons and menus from the protocol's set. Another protocol than before also
    // drops the selection: a type of the old protocol is never placed on a loop of the new one.
    void SetProtocol(TSystemType pProtocol);

    // The type selected by the last click on a button or menu entry; 0 before the first.
    int Device_Type() const { return FDevice_Type; }
    // Whether anything was selected since the protocol was set.
    bool HasSelection() const { return fSelected; }
    // Selects a type as a click on a button or menu entry does.
    void SelectDeviceType(int pType);

    QToolButton* ToolButton(int i) const { return fButtons[static_cast<std::size_t>(i - 1)]; }
    QMenu* PopupMenu(int i) const { return fMenus[static_cast<std::size_t>(i - 1)]; }

signals:
    void deviceTypeSelected(int pType);

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void Select(int pType, QToolButton* pButton);

    const TPageContext& fContext;
    TSystemType FProtocol = TSystemType::stApolloLoop;
    int FDevice_Type = 0;
    bool fSelected = false;
    bool fBuilt = false;
    QToolBar* fToolBar;
    QButtonGroup* fGroup;
    std::array<QToolButton*, kButtonCount> fButtons{};
    std::array<QMenu*, kButtonCount> fMenus{};
};

} // namespace krn
