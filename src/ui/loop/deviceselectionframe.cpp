/*
 * Runs the device palette: kButtonCount checkable tool buttons, each with a drop-down menu, are
 * built once in the constructor. SetProtocol then relabels them from the protocol's set in the
 * page context's button catalogue, and buttons beyond the set's size are hidden. Button clicks and
 * menu entries both end in Select, which records the type, marks the selection and emits
 * deviceTypeSelected; SelectDeviceType enters the same path without a button. An event filter on
 * every button opens its menu from the keyboard.
 */
#include "ui/loop/deviceselectionframe.h"

#include "platform/qstringconv.h"
#include "site/devicecatalogue.h"
#include "site/protocolbuttonsfile.h"
#include "ui/pagecontext.h"
#include "ui/pictures.h"

#include <QAction>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QProxyStyle>
#include <QToolBar>
#include <QToolButton>

#include <vector>

namespace krn {

namespace {

// How the keyboard reaches a button's variants.
constexpr const char* kVariantsHint = "Alt+Down or F4: its variants";

// The designed button: 68 by 56 pixels around its 53 by 50 picture.
constexpr QSize kButtonSize{68, 56};

// The drop-down menus show their entries' pictures at the size of the drop-down image list.
class TDropDownMenuStyle final : public QProxyStyle {
public:
    // Menus draw their item icons at PM_SmallIconSize, so answering that metric with the drop-down
    // image width sizes every menu picture this style is given.
    int pixelMetric(PixelMetric pMetric, const QStyleOption* pOption, const QWidget* pWidget) const override
    {
        if (pMetric == PM_SmallIconSize)
            return kDropDownImageSize.width();
        return QProxyStyle::pixelMetric(pMetric, pOption, pWidget);
    }
};

// What a button places, in words: its variant of the same type, else the type's name.
QString ButtonText(const TProtocolButton& pButton, TSystemType pProtocol)
{
    // The first variant whose type equals the button's own type gives the text. For example, a
    // button of type 5 with variants typed 7 and 5 shows variant 2's description.
    for (int v = 1; v <= pButton.Max(); ++v)
        if (const TProtocolButtonVariant* variant = pButton.GetTypedItem(v);
            variant && variant->ButtonType() == pButton.ButtonType())
            return ToQString(variant->Description());
    return ToQString(FullDeviceName(pProtocol, pButton.ButtonType()));
}

} // namespace

TDevice_Selection_Frame::TDevice_Selection_Frame(const TPageContext& pContext, QWidget* pParent)
    : QWidget(pParent), fContext(pContext)
{
    setObjectName(QStringLiteral("Device_Selection_Frame1"));
    fToolBar = new QToolBar(this);
    fToolBar->setObjectName(QStringLiteral("DeviceToolBar"));
    fToolBar->setIconSize(kPaletteImageSize);
    fToolBar->setFloatable(false);
    fToolBar->setMovable(false);
    auto* menuStyle = new TDropDownMenuStyle;
    // One style object serves all the menus; it is parented to the frame because a widget does not
    // take ownership of the style it is given.
    menuStyle->setParent(this);
    fGroup = new QButtonGroup(this);
    fGroup->setExclusive(true);
    for (int i = 1; i <= kButtonCount; ++i) {
        auto* button = new QToolButton(fToolBar);
        button->setObjectName(QStringLiteral("ToolButton%1").arg(i));
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setIconSize(kPaletteImageSize);
        button->setMinimumSize(kButtonSize);
        // In this popup mode the arrow part opens the menu and the main part clicks the button.
        button->setPopupMode(QToolButton::MenuButtonPopup);
        button->setAccessibleName(QStringLiteral("Device button %1").arg(i));
        auto* menu = new QMenu(button);
        menu->setObjectName(QStringLiteral("PopupMenu%1").arg(i));
        menu->setStyle(menuStyle);
        button->setMenu(menu);
        button->installEventFilter(this);
        // The group ids run from 1 to kButtonCount, the same numbering as ToolButton and
        // PopupMenu, while the arrays are indexed from 0.
        fGroup->addButton(button, i);
        fButtons[static_cast<std::size_t>(i - 1)] = button;
        fMenus[static_cast<std::size_t>(i - 1)] = menu;
        // The tool bar's own action for the button, so that hiding a button hides its place too.
        fToolBar->addWidget(button)->setObjectName(QStringLiteral("ToolButton%1Action").arg(i));
    }
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(fToolBar);
    layout->addStretch(1);
}

void TDevice_Selection_Frame::SetProtocol(TSystemType pProtocol)
{
    // Unchecking every button needs the group to be non-exclusive for a moment, because an
    // exclusive group does not let its checked button be unchecked. The first call skips this
    // step, since there is nothing to drop yet.
    if (fBuilt && pProtocol != FProtocol) {
        FDevice_Type = 0;
        fSelected = false;
        fGroup->setExclusive(false);
        for (QToolButton* button : fButtons)
            button->setChecked(false);
        fGroup->setExclusive(true);
    }
    FProtocol = pProtocol;
    fBuilt = true;

    const TProtocolButtons* set = fContext.ProtocolButtons().ProtocolButtonsList()->GetProtocolButtons(pProtocol);
    // For example, a set of 12 buttons uses all 9, a set of 4 hides buttons 5 to 9, and a protocol
    // with no set hides all of them.
    const int count = set ? std::min(set->Max(), kButtonCount) : 0;
    // The actions come in the order of the addWidget calls, so places[i - 1] belongs to button i.
    const QList<QAction*> places = fToolBar->actions();
    for (int i = 1; i <= kButtonCount; ++i) {
        QToolButton* button = ToolButton(i);
        QMenu* menu = PopupMenu(i);
        const TProtocolButton* entry = i <= count ? set->GetTypedItem(i) : nullptr;
        places[i - 1]->setVisible(entry != nullptr);
        // Dropping the button's earlier connections to this frame stops a click from selecting the
        // type of a previous protocol as well.
        button->disconnect(this);
        // Clearing deletes the menu's own actions, and their connections go with them.
        menu->clear();
        if (!entry)
            continue;
        const int type = entry->ButtonType();
        const QString text = ButtonText(*entry, pProtocol);
        button->setToolTip(text + QStringLiteral("\n") + QString::fromLatin1(kVariantsHint));
        button->setAccessibleName(text);
        button->setAccessibleDescription(QString::fromLatin1(kVariantsHint));
        connect(button, &QToolButton::clicked, this, [this, button, type] { Select(type, button); });
        std::vector<int> offered;
        for (int v = 1; v <= entry->Max(); ++v) {
            const TProtocolButtonVariant* variant = entry->GetTypedItem(v);
            // Missing variants are skipped, so offered lists only the images the menu really
            // shows.
            if (!variant)
                continue;
            offered.push_back(variant->Image());
            const int variantType = variant->ButtonType();
            QAction* action =
                menu->addAction(DropDownIcon(pProtocol, variant->Image()), ToQString(variant->Description()));
            action->setData(variantType);
            connect(action, &QAction::triggered, this, [this, button, variantType] { Select(variantType, button); });
        }
        // The button shows the kinds of device its menu offers.
        button->setIcon(
            PaletteIcon(pProtocol, entry->ButtonImage(), PaletteOffersSecond(entry->ButtonImage(), offered)));
    }
}

bool TDevice_Selection_Frame::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // Alt+Down and F4 open the drop-down of the focused button, as they open a list.
    if (pEvent->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(pEvent);
        // The keypad flag is masked off so that a Down arrow from the keypad counts too; any other
        // modifier, such as Alt+Shift, does not match.
        const bool altDown = key->key() == Qt::Key_Down && (key->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier;
        const bool f4 = key->key() == Qt::Key_F4 && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        auto* button = qobject_cast<QToolButton*>(pWatched);
        // The key is consumed only when there is a non-empty menu to open; every other key and
        // event goes on to the base filter.
        if ((altDown || f4) && button && button->menu() && !button->menu()->isEmpty()) {
            button->showMenu();
            return true;
        }
    }
    return QWidget::eventFilter(pWatched, pEvent);
}

void TDevice_Selection_Frame::SelectDeviceType(int pType)
{
    // Without a button, Select leaves the checked button as it is.
    Select(pType, nullptr);
}

void TDevice_Selection_Frame::Select(int pType, QToolButton* pButton)
{
    FDevice_Type = pType;
    fSelected = true;
    // A menu entry checks its button here, because triggering a menu action does not check the
    // button on its own.
    if (pButton)
        pButton->setChecked(true);
    // The signal is emitted even when the type is the same as before.
    emit deviceTypeSelected(pType);
}

} // namespace krn
