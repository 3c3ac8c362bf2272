/*
 * Builds and drives the cause and effect page: a strip of time-of-day edits and a grid of linked
 * drop-down lists for sixteen events, where the constructor builds only T1 and row 1 and
 * CreateC_EPage adds the rest. Each list's change handler writes its element of the row's
 * TC_EArray, taken through the context's site file, and then shows the next control of the row.
 * While Filling() is true the same handlers only show, hide and fill lists, so RefreshPage can
 * choose stored positions quietly and then call the handlers itself to rebuild the dependent
 * lists. The target and parameter lists carry a list number that eventFilter reads to route a
 * double-click or context menu to the loop's device choice. A diagnostic strip, hidden by default,
 * shows six raw stored values of one chosen row on each tick.
 */
#include "ui/pages/cepage.h"

#include "framework/sigstrings.h"
#include "platform/qstringconv.h"
#include "site/cecodec.h"
#include "site/sitefile.h"
#include "site/siterules.h"
#include "ui/pagecontext.h"
#include "ui/uidialogs.h"
#include "ui/valuemarks.h"
#include "widgets/timeofdayedit.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QVBoxLayout>

#include <algorithm>

namespace krn {

namespace {

// The columns of the rows.
enum TCEColumn : int {
    cecEvent,
    cecAction,
    cecTarget,
    cecStart,
    cecStartParameter,
    cecStartSense,
    cecReset,
    cecResetParameter,
    cecResetSense,
    // cecColumnCount is also the first grid column past the last control; the constructor
    // stretches it so the columns stay packed to the left.
    cecColumnCount
};

// Each row list stores its row number under this property so that eventFilter can tell which row a
// double-click or context menu belongs to.
constexpr const char* kRowProperty = "tag";
constexpr const char* kListProperty = "list";   // the parameter lists: 1 to 3
constexpr const char* kItemsProperty = "items"; // what a list was last filled with
// Positions in the sense lists, matching the order in which BuildCondition adds "= FALSE" and "=
// TRUE".
constexpr int kSenseFalse = 0;
constexpr int kSenseTrue = 1;

// For example RowName("Loop1", 5) gives "Loop15"; ShowPlace builds the same name to find a row's
// action list.
QString RowName(const char* pStem, int pRow)
{
    return QString::fromLatin1(pStem) + QString::number(pRow);
}

// The list takes its width from a one-character minimum rather than from its longest entry, so the
// grid's column minimum or a fixed width decides how wide it is.
QComboBox* NewList(const char* pStem, int pRow, const QString& pAccessibleName, QWidget* pParent)
{
    auto* list = new QComboBox(pParent);
    list->setObjectName(RowName(pStem, pRow));
    list->setProperty(kRowProperty, pRow);
    list->setAccessibleName(QStringLiteral("Event %1 %2").arg(pRow).arg(pAccessibleName));
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    list->setMinimumContentsLength(1);
    return list;
}

// Fills a list with pItems unless it holds them already; nothing is chosen afterwards.
void SetItems(QComboBox* pList, const std::vector<std::string>& pItems)
{
    // The key sums up the items as count, first and last, for example "3|A|C" for A, B, C; an
    // empty item list gives a null string, which equals the value read from a list that was never
    // filled.
    const QString key =
        pItems.empty()
            ? QString()
            : QStringLiteral("%1|%2|%3").arg(pItems.size()).arg(ToQString(pItems.front()), ToQString(pItems.back()));
    // The blocker keeps clear, addItems and the final setCurrentIndex from reaching the handlers
    // connected to currentIndexChanged, which would otherwise write to the rule.
    const QSignalBlocker block(pList);
    // The count is compared as well, so a list whose entries changed some other way is still
    // refilled.
    if (pList->property(kItemsProperty).toString() != key || pList->count() != static_cast<int>(pItems.size())) {
        pList->clear();
        QStringList items;
        items.reserve(static_cast<int>(pItems.size()));
        for (const std::string& item : pItems)
            items << ToQString(item);
        pList->addItems(items);
        pList->setProperty(kItemsProperty, key);
    }
    // The choice is cleared even when the items were kept, so callers must choose a position
    // afterwards, either quietly or by letting the user pick one.
    pList->setCurrentIndex(-1);
}

// Chooses position pIndex of a list without raising its change (-1 when the list has no such entry).
void SetIndexQuietly(QComboBox* pList, int pIndex)
{
    const QSignalBlocker block(pList);
    // An out-of-range index, for example 5 on a three-entry list, becomes -1; every handler
    // returns at once on a negative index.
    pList->setCurrentIndex(pIndex >= 0 && pIndex < pList->count() ? pIndex : -1);
}

int TextWidth(const QWidget* pWidget, const QString& pText)
{
    return pWidget->fontMetrics().horizontalAdvance(pText);
}

// The width of a closed drop-down list that shows pText whole, with the style's frame and arrow.
int ListWidth(const QWidget* pWidget, const QString& pText)
{
    // The style adds its frame and arrow to the bare text size, so the result is the width of a
    // closed list whose text fits exactly.
    QStyleOptionComboBox option;
    option.initFrom(pWidget);
    const QSize text(TextWidth(pWidget, pText), pWidget->fontMetrics().height());
    return pWidget->style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, pWidget).width();
}

} // namespace

std::string CEBuildErrorText(int pPart, int pRow)
{
    return "Err 024/" + IntToStr(pPart) + "." + IntToStr(pRow);
}

// Only T1 and row 1 are built here; the other fifteen rows and timers wait for CreateC_EPage, and
// RefreshPage fills just the first until then.
TCEPage::TCEPage(TPageContext& pContext, QWidget* pParent) : TConfigPage(pContext, pParent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 0);
    layout->setSpacing(4);

    // The heading and the diagnostic strip.
    auto* heading = new QLabel(QStringLiteral("Special Cause and Effect events"), this);
    QFont big = heading->font();
    big.setBold(true);
    big.setPointSize(12);
    heading->setFont(big);
    fDiagnostics = new QWidget(this);
    fDiagnostics->setObjectName(QStringLiteral("CEDiagnostics"));
    auto* diagnostics = new QHBoxLayout(fDiagnostics);
    diagnostics->setContentsMargins(0, 0, 0, 0);
    fDiagnosticRow = new QComboBox(fDiagnostics);
    fDiagnosticRow->setObjectName(QStringLiteral("cboDiagnosticRow"));
    fDiagnosticRow->setAccessibleName(QStringLiteral("Diagnostic event"));
    // The entries are the row numbers 1 to 16, so DiagnosticsTick adds one to the current index to
    // get the row.
    for (int row = 1; row <= kRowCount; ++row)
        fDiagnosticRow->addItem(QString::number(row));
    diagnostics->addWidget(fDiagnosticRow);
    // Six read-only fields that show elements 1 to 6 of the chosen row's array.
    for (int k = 0; k < 6; ++k) {
        auto* value = new QLineEdit(fDiagnostics);
        value->setObjectName(QStringLiteral("edtDiagnostic%1").arg(k + 1));
        value->setReadOnly(true);
        value->setAccessibleName(QStringLiteral("Stored value %1").arg(k + 1));
        value->setMaximumWidth(TextWidth(value, QStringLiteral("000000")) + 12);
        diagnostics->addWidget(value);
        fDiagnosticValues[static_cast<std::size_t>(k)] = value;
    }
    // Hidden until SetDiagnosticsVisible(true); DiagnosticsTick does nothing while the strip is
    // hidden.
    fDiagnostics->hide();
    auto* top = new QHBoxLayout;
    top->addWidget(heading);
    top->addStretch(1);
    top->addWidget(fDiagnostics);
    layout->addLayout(top);

    // The timer events.
    fTimerPanel = new QWidget(this);
    fTimerPanel->setObjectName(QStringLiteral("TimerPanel"));
    auto* timers = new QGridLayout(fTimerPanel);
    timers->setContentsMargins(0, 0, 0, 0);
    timers->setHorizontalSpacing(0);
    timers->setVerticalSpacing(1);
    // Column 0 holds the two captions; BuildTimerEdit uses the event number as its column, and
    // column 17 is stretched so the timers stay packed to the left.
    timers->addWidget(new QLabel(QStringLiteral("Timer Event"), fTimerPanel), 0, 0);
    timers->addWidget(new QLabel(QStringLiteral("Occurs At"), fTimerPanel), 1, 0);
    timers->setColumnMinimumWidth(0, TextWidth(this, QStringLiteral("Timer Event")) + 10);
    timers->setColumnStretch(kRowCount + 1, 1);
    layout->addWidget(fTimerPanel);
    BuildTimerEdit(1);

    // The rows, in a scroll box.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("CEScrollBox"));
    scroll->setFocusPolicy(Qt::NoFocus); // the rows' controls take the focus; the box follows it
    scroll->setWidgetResizable(true);
    fRowPanel = new QWidget(scroll);
    fRowPanel->setObjectName(QStringLiteral("CERows"));
    auto* rows = new QGridLayout(fRowPanel);
    rows->setHorizontalSpacing(4);
    rows->setVerticalSpacing(5);
    QFont bold = font();
    bold.setBold(true);
    // Headings go in grid row 0, and each data row uses its event number as its grid row. "Action"
    // spans the action and target columns, and each condition heading spans its list, parameter
    // and sense columns.
    auto addHeading = [&](const QString& pText, int pColumn, int pSpan) {
        auto* label = new QLabel(pText, fRowPanel);
        label->setFont(bold);
        rows->addWidget(label, 0, pColumn, 1, pSpan);
    };
    addHeading(QStringLiteral("Event"), cecEvent, 1);
    addHeading(QStringLiteral("Action"), cecAction, 2);
    addHeading(QStringLiteral("Occurs when...."), cecStart, 3);
    addHeading(QStringLiteral("Resets when...."), cecReset, 3);
    rows->setColumnStretch(cecColumnCount, 1);
    // Stretching the row below the last event keeps the rows at the top when the scroll box is
    // taller than they are.
    rows->setRowStretch(kRowCount + 1, 1);
    scroll->setWidget(fRowPanel);
    layout->addWidget(scroll, 1);

    // A condition list is as wide as its longest entries; an AND condition leaves room beside it for
    // "AND" and the list of the first operand.
    fConditionWidth = 0;
    // The widest closed list needed to show any condition text whole.
    for (int position = 0; position < kCEConditionCount; ++position)
        fConditionWidth = std::max(fConditionWidth, ListWidth(this, ToQString(CEConditionText(position))));
    // The narrowed width leaves room for the AND list, the "AND" label and 12 pixels of spacing,
    // but is never narrower than "Zone AND". For example, with a full width of 200, an AND list of
    // 50 and a label of 25, it is 113, raised to 120 if "Zone AND" needs 120.
    fNarrowConditionWidth =
        std::max(ListWidth(this, QStringLiteral("Zone AND")),
                 fConditionWidth - ListWidth(this, QStringLiteral("32")) - TextWidth(this, QStringLiteral("AND")) - 12);
    const int targetWidth = ListWidth(this, QStringLiteral("All Groups"));
    const int senseWidth = ListWidth(this, QStringLiteral("= FALSE"));
    rows->setColumnMinimumWidth(cecEvent, TextWidth(this, QStringLiteral("Event")) + 6);
    rows->setColumnMinimumWidth(cecAction, ListWidth(this, QStringLiteral("Lp 1 Device Disable")));
    rows->setColumnMinimumWidth(cecTarget, targetWidth);
    rows->setColumnMinimumWidth(cecStart, fConditionWidth);
    rows->setColumnMinimumWidth(cecStartParameter, targetWidth);
    rows->setColumnMinimumWidth(cecStartSense, senseWidth);
    rows->setColumnMinimumWidth(cecReset, fConditionWidth);
    rows->setColumnMinimumWidth(cecResetParameter, targetWidth);
    rows->setColumnMinimumWidth(cecResetSense, senseWidth);

    BuildRow(1);
}

// ---- building ------------------------------------------------------------------------------------

void TCEPage::BuildTimerEdit(int pEvent)
{
    // The cast relies on the panel's layout being the QGridLayout set up in the constructor.
    auto* grid = static_cast<QGridLayout*>(fTimerPanel->layout());
    auto* label = new QLabel(QStringLiteral("T%1").arg(pEvent), fTimerPanel);
    label->setAlignment(Qt::AlignHCenter);
    auto* edit = new TTimeOfDayEdit(fTimerPanel);
    edit->setObjectName(QStringLiteral("T%1").arg(pEvent));
    edit->setAccessibleName(QStringLiteral("Timer event T%1").arg(pEvent));
    edit->setAlignment(Qt::AlignHCenter);
    edit->setFixedWidth(TextWidth(edit, QStringLiteral("00:00")) + 14);
    label->setBuddy(edit);
    grid->addWidget(label, 0, pEvent);
    grid->addWidget(edit, 1, pEvent);
    // A time is stored when it is taken (typed and checked): only a time of day.
    edit->SetOnChange([this, pEvent, edit] {
        if (Filling())
            return;
        Context().SiteFile().C_ETable()->SetTime_Event(pEvent, edit->Time());
        MarkValue(edit, std::string());
    });
    // The array is indexed by event number, so entry 0 is never used.
    fTimers[static_cast<std::size_t>(pEvent)] = edit;
}

// Only std::exception is caught; the warning goes through the context's dialogs and the caller
// goes on to the next part.
void TCEPage::GuardedPart(int pPart, int pRow, const std::function<void()>& pBuild)
{
    try {
        pBuild();
    } catch (const std::exception&) {
        Context().Dialogs().ShowMessage(TMessageKind::mkWarning, CEBuildErrorText(pPart, pRow));
    }
}

void TCEPage::BuildRow(int pRow)
{
    // Twelve parts: the event number with the action list, the target list, and five parts of each
    // condition.
    auto* grid = static_cast<QGridLayout*>(fRowPanel->layout());
    // fRows is indexed by row number, so entry 0 is never used.
    TCERow& row = fRows[static_cast<std::size_t>(pRow)];
    GuardedPart(1, pRow, [&] {
        row.Event = new QLabel(QString::number(pRow), fRowPanel);
        QFont bold = row.Event->font();
        bold.setBold(true);
        row.Event->setFont(bold);
        grid->addWidget(row.Event, pRow, cecEvent);
        row.Action = NewList("Loop1", pRow, QStringLiteral("action"), fRowPanel);
        for (int position = 0; position < kCEActionCount; ++position)
            row.Action->addItem(ToQString(CEActionText(position)));
        row.Action->setMaxVisibleItems(19);
        // addItem makes the first entry current, so the choice is cleared to leave the row blank;
        // the connect comes afterwards, so none of this reaches ActionChanged.
        row.Action->setCurrentIndex(-1);
        grid->addWidget(row.Action, pRow, cecAction);
        connect(row.Action, &QComboBox::currentIndexChanged, this, [this, pRow] { ActionChanged(pRow); });
    });
    GuardedPart(2, pRow, [&] {
        row.Target = NewList("Device_Selection1CE", pRow, QStringLiteral("action target"), fRowPanel);
        // List number 1 is how eventFilter and ChooseDeviceFor recognise the action target list.
        row.Target->setProperty(kListProperty, 1);
        row.Target->installEventFilter(this);
        row.Target->hide();
        grid->addWidget(row.Target, pRow, cecTarget);
        connect(row.Target, &QComboBox::currentIndexChanged, this, [this, pRow] { TargetChanged(pRow); });
    });
    // Parts 3 to 7 are the start condition and parts 8 to 12 the reset condition, which makes the
    // twelve parts of a row.
    BuildCondition(pRow, TWhich::wStart, 3);
    BuildCondition(pRow, TWhich::wReset, 8);
}

void TCEPage::BuildCondition(int pRow, TWhich pWhich, int pFirstPart)
{
    auto* grid = static_cast<QGridLayout*>(fRowPanel->layout());
    TConditionControls& c = Condition(pRow, pWhich);
    const bool start = pWhich == TWhich::wStart;
    const QString what = start ? QStringLiteral("occurs when") : QStringLiteral("resets when");
    GuardedPart(pFirstPart, pRow, [&] {
        c.Cell = new QWidget(fRowPanel);
        auto* cell = new QHBoxLayout(c.Cell);
        cell->setContentsMargins(0, 0, 0, 0);
        cell->setSpacing(3);
        c.List = NewList(start ? "Loop2" : "Loop3", pRow, what, c.Cell);
        for (int position = 0; position < kCEConditionCount; ++position)
            c.List->addItem(ToQString(CEConditionText(position)));
        c.List->setMaxVisibleItems(16);
        c.List->setCurrentIndex(-1);
        // The width is fixed; ConditionChanged narrows it to fNarrowConditionWidth when an AND
        // condition is chosen, and FillCondition restores it.
        c.List->setFixedWidth(fConditionWidth);
        // Dropped down, the list shows every entry whole, also while it is narrowed.
        c.List->view()->setMinimumWidth(fConditionWidth);
        cell->addWidget(c.List);
        // The whole cell, including the AND label and list added below, stays hidden until
        // ShowCondition reveals it.
        c.Cell->hide();
        // Left alignment keeps the narrowed list and its AND controls at the start of the column.
        grid->addWidget(c.Cell, pRow, start ? cecStart : cecReset, Qt::AlignLeft);
        connect(c.List, &QComboBox::currentIndexChanged, this,
                [this, pRow, pWhich] { ConditionChanged(pRow, pWhich); });
    });
    GuardedPart(pFirstPart + 1, pRow, [&] {
        c.AndLabel = new QLabel(QStringLiteral("AND"), c.Cell);
        c.AndLabel->setObjectName(RowName(start ? "lblAND1CE" : "lblAND2CE", pRow));
        QFont bold = c.AndLabel->font();
        bold.setBold(true);
        c.AndLabel->setFont(bold);
        c.AndLabel->hide();
        c.Cell->layout()->addWidget(c.AndLabel);
    });
    GuardedPart(pFirstPart + 2, pRow, [&] {
        c.And = NewList(start ? "AND_Event1CE" : "AND_Event2CE", pRow, what + QStringLiteral(" first operand"), c.Cell);
        // The AND list is only as wide as a two-digit entry.
        c.And->setFixedWidth(ListWidth(c.And, QStringLiteral("32")));
        c.And->hide();
        c.Cell->layout()->addWidget(c.And);
        c.AndLabel->setBuddy(c.And);
        connect(c.And, &QComboBox::currentIndexChanged, this, [this, pRow, pWhich] { AndChanged(pRow, pWhich); });
    });
    GuardedPart(pFirstPart + 3, pRow, [&] {
        c.Parameter = NewList(start ? "Device_Selection2CE" : "Device_Selection3CE", pRow,
                              what + QStringLiteral(" parameter"), fRowPanel);
        // List numbers 2 and 3 select the start and reset parameter lists in ChooseDeviceFor.
        c.Parameter->setProperty(kListProperty, start ? 2 : 3);
        c.Parameter->installEventFilter(this);
        c.Parameter->hide();
        grid->addWidget(c.Parameter, pRow, start ? cecStartParameter : cecResetParameter);
        connect(c.Parameter, &QComboBox::currentIndexChanged, this,
                [this, pRow, pWhich] { ParameterChanged(pRow, pWhich); });
    });
    GuardedPart(pFirstPart + 4, pRow, [&] {
        c.Sense = NewList(start ? "T_F1CE" : "T_F2CE", pRow, what + QStringLiteral(" sense"), fRowPanel);
        c.Sense->addItems({QStringLiteral("= FALSE"), QStringLiteral("= TRUE")});
        // A new start condition defaults to "= TRUE" and a new reset condition to "= FALSE";
        // ConditionChanged reads this sense when it first encodes the condition. The connect comes
        // later, so setting the default writes nothing.
        c.Sense->setCurrentIndex(start ? kSenseTrue : kSenseFalse);
        c.Sense->hide();
        grid->addWidget(c.Sense, pRow, start ? cecStartSense : cecResetSense);
        connect(c.Sense, &QComboBox::currentIndexChanged, this, [this, pRow, pWhich] { SenseChanged(pRow, pWhich); });
    });
}

void TCEPage::CreateC_EPage()
{
    // Repeated calls do nothing, so rows and timers are never built twice.
    if (fCreated)
        return;
    fCreated = true;
    for (int event = 2; event <= kRowCount; ++event)
        BuildTimerEdit(event);
    for (int row = 2; row <= kRowCount; ++row)
        BuildRow(row);
}

// ---- the row's values ----------------------------------------------------------------------------

TC_EArray& TCEPage::Rule(int pRow) const
{
    // Looks up the row's array through the context on every call, so the page holds no copy of the
    // document's values.
    return *Context().SiteFile().C_ETable()->GetC_ETable(pRow);
}

TCEPage::TConditionControls& TCEPage::Condition(int pRow, TWhich pWhich)
{
    TCERow& row = fRows[static_cast<std::size_t>(pRow)];
    return pWhich == TWhich::wStart ? row.Start : row.Reset;
}

int TCEPage::ConditionElement(TWhich pWhich) const
{
    // The parameter of a condition is always the element that follows it (ConditionElement + 1),
    // as the handlers below assume.
    return pWhich == TWhich::wStart ? kCEStartCondition : kCEResetCondition;
}

// ---- the handlers --------------------------------------------------------------------------------

void TCEPage::HideRowAfterAction(int pRow)
{
    // Hiding the cell also hides the AND label and list inside it; the action list itself stays
    // visible.
    TCERow& row = fRows[static_cast<std::size_t>(pRow)];
    row.Target->hide();
    for (TConditionControls* c : {&row.Start, &row.Reset}) {
        c->Cell->hide();
        c->Parameter->hide();
        c->Sense->hide();
    }
}

void TCEPage::ShowCondition(int pRow, TWhich pWhich)
{
    Condition(pRow, pWhich).Cell->show();
}

void TCEPage::ActionChanged(int pRow)
{
    TCERow& row = fRows[static_cast<std::size_t>(pRow)];
    const int position = row.Action->currentIndex();
    // A negative index comes from a cleared or quietly reset list and changes nothing.
    if (position < 0)
        return;
    TC_EArray& rule = Rule(pRow);
    if (!Filling())
        rule.SetC_EArray(kCEAction, CEActionCode(static_cast<TCEAction>(position)));
    // Choosing no event clears every element from the action to the reset parameter, including the
    // action code written just above.
    if (position == static_cast<int>(TCEAction::ceaNoEvent)) {
        HideRowAfterAction(pRow);
        if (!Filling())
            for (int k = kCEAction; k <= kCEResetParameter; ++k)
                rule.SetC_EArray(k, 0);
        return;
    }
    // The target entries depend on the action and on the document's loop devices.
    const std::vector<std::string> targets = CEActionTargetList(position, Context().SiteFile().NoLoopDevices());
    // An action without targets goes straight to the start condition.
    if (targets.empty()) {
        row.Target->hide();
        ShowCondition(pRow, TWhich::wStart);
        return;
    }
    // SetItems leaves nothing chosen, so the start condition appears only once a target is picked
    // in TargetChanged.
    SetItems(row.Target, targets);
    row.Target->show();
}

void TCEPage::TargetChanged(int pRow)
{
    const int position = fRows[static_cast<std::size_t>(pRow)].Target->currentIndex();
    if (position < 0)
        return;
    if (!Filling())
        Rule(pRow).SetC_EArray(kCEActionTarget, position);
    ShowCondition(pRow, TWhich::wStart);
}

void TCEPage::ConditionChanged(int pRow, TWhich pWhich)
{
    TConditionControls& c = Condition(pRow, pWhich);
    const int position = c.List->currentIndex();
    if (position < 0)
        return;
    const bool start = pWhich == TWhich::wStart;
    const int code = CEConditionCode(static_cast<TCECondition>(position));
    TC_EArray& rule = Rule(pRow);
    if (!Filling()) {
        // The new condition is encoded with the sense the row currently shows, so a sense chosen
        // earlier is kept.
        const bool isTrue = c.Sense->currentIndex() == kSenseTrue;
        rule.SetC_EArray(ConditionElement(pWhich),
                         start ? EncodeCEStartCondition(code, isTrue) : EncodeCEResetCondition(code, isTrue));
    }
    c.Sense->show();
    const bool isAnd = IsCEAndCondition(code);
    // An AND condition narrows the list to make room for the AND label and first-operand list.
    c.List->setFixedWidth(isAnd ? fNarrowConditionWidth : fConditionWidth);
    c.AndLabel->setVisible(isAnd);
    c.And->setVisible(isAnd);
    const std::vector<std::string> parameters =
        CEConditionParameterList(position, Context().SiteFile().NoLoopDevices());
    if (parameters.empty()) {
        // A condition without parameters stores 0 as its parameter, and a start condition then
        // reveals the reset condition.
        if (!Filling())
            rule.SetC_EArray(ConditionElement(pWhich) + 1, 0);
        c.Parameter->hide();
        if (start)
            ShowCondition(pRow, TWhich::wReset);
        return;
    }
    SetItems(c.Parameter, parameters);
    // The parameter list is filled now but stays hidden until AndChanged sees a first operand
    // chosen.
    if (isAnd) {
        // The parameter list follows once the first operand is chosen.
        SetItems(c.And, CEConditionAndList(position));
        c.Parameter->hide();
        return;
    }
    // Emptying the AND list leaves its index at -1, so ParameterChanged encodes 0 as the first
    // operand for a timer event.
    if (position == static_cast<int>(TCECondition::cecTimerEvent))
        SetItems(c.And, {});
    c.Parameter->show();
}

void TCEPage::AndChanged(int pRow, TWhich pWhich)
{
    TConditionControls& c = Condition(pRow, pWhich);
    const int position = c.And->currentIndex();
    if (position < 0)
        return;
    // The parameter list is shown even while filling, because FillCondition relies on this call to
    // reveal it.
    c.Parameter->show();
    if (Filling())
        return;
    TC_EArray& rule = Rule(pRow);
    const int element = ConditionElement(pWhich) + 1;
    // The AND position goes in the multiples of 256 and the parameter position below. For example,
    // AND position 2 with a stored parameter position of 5 gives 517.
    rule.SetC_EArray(element, 256 * position + CEParameterPosition(rule.GetC_EArray(element)));
}

void TCEPage::ParameterChanged(int pRow, TWhich pWhich)
{
    TConditionControls& c = Condition(pRow, pWhich);
    const int position = c.Parameter->currentIndex();
    if (position < 0)
        return;
    // Choosing a start parameter reveals the reset condition, also during a refill.
    if (pWhich == TWhich::wStart)
        ShowCondition(pRow, TWhich::wReset);
    if (Filling())
        return;
    TC_EArray& rule = Rule(pRow);
    // The parameter is encoded against the stored condition element and the AND list's position,
    // which is 0 when nothing is chosen there.
    const int condition = rule.GetC_EArray(ConditionElement(pWhich));
    rule.SetC_EArray(ConditionElement(pWhich) + 1,
                     EncodeCEParameter(condition, std::max(0, c.And->currentIndex()), position));
}

void TCEPage::SenseChanged(int pRow, TWhich pWhich)
{
    if (Filling())
        return;
    const bool isTrue = Condition(pRow, pWhich).Sense->currentIndex() == kSenseTrue;
    TC_EArray& rule = Rule(pRow);
    // The stored element is re-encoded with the new sense; its parameter element is left as it is.
    const int element = rule.GetC_EArray(ConditionElement(pWhich));
    rule.SetC_EArray(ConditionElement(pWhich), pWhich == TWhich::wStart ? EncodeCEStartCondition(element, isTrue)
                                                                        : EncodeCEResetCondition(element, isTrue));
}

// ---- device choice -------------------------------------------------------------------------------

int TCEPage::DeviceLoopOf(int pRow, int pList) const
{
    const TC_EArray& rule = Rule(pRow);
    // List 1 is the action target, which holds a loop's devices only for the two trigger-device
    // actions.
    if (pList == 1) {
        const int action = rule.GetC_EArray(kCEAction);
        return action == CEActionCode(TCEAction::ceaTrigLoop1Device)   ? 1
               : action == CEActionCode(TCEAction::ceaTrigLoop2Device) ? 2
                                                                       : 0;
    }
    // The condition without its sense: a device condition chosen "= FALSE" is still one of a loop.
    const int code = rule.GetC_EArray(pList == 2 ? kCEStartCondition : kCEResetCondition) & 127;
    return code == CEConditionCode(TCECondition::cecLoop1DeviceTriggered)   ? 1
           : code == CEConditionCode(TCECondition::cecLoop2DeviceTriggered) ? 2
                                                                            : 0;
}

void TCEPage::ChooseDeviceFor(int pRow, int pList)
{
    // Out-of-range arguments are ignored, since the method is public and also reached from the
    // list properties.
    if (pRow < 1 || pRow > kRowCount || pList < 1 || pList > 3)
        return;
    const int loop = DeviceLoopOf(pRow, pList);
    // A list that does not hold a loop's devices opens no dialog.
    if (loop == 0)
        return;
    const std::optional<int> device = Context().ChooseDevice(loop);
    if (!device)
        return;
    TCERow& row = fRows[static_cast<std::size_t>(pRow)];
    QComboBox* list = pList == 1 ? row.Target : pList == 2 ? row.Start.Parameter : row.Reset.Parameter;
    // The chosen device index is one-based against the list, so device 1 becomes entry 0; indices
    // beyond the list are ignored. The change is not quiet, so the list's handler writes the rule.
    if (*device >= 1 && *device <= list->count())
        list->setCurrentIndex(*device - 1);
}

bool TCEPage::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    auto* list = qobject_cast<QComboBox*>(pWatched);
    // Only lists carrying a list number (the target and both parameter lists) are handled here.
    if (list && list->property(kListProperty).isValid()) {
        const int row = list->property(kRowProperty).toInt();
        const int which = list->property(kListProperty).toInt();
        if (pEvent->type() == QEvent::MouseButtonDblClick) {
            ChooseDeviceFor(row, which);
            // Returning true swallows the double-click, so the list does not also react to it.
            return true;
        }
        if (pEvent->type() == QEvent::ContextMenu) {
            // A closed drop-down list hardly ever sees a double-click (the first click drops it down):
            // its context menu offers the same choice.
            QMenu menu(list);
            QAction* choose = menu.addAction(QStringLiteral("Choose Device..."));
            // The entry is disabled rather than hidden when the list holds no loop's devices, so
            // the menu always appears.
            choose->setEnabled(DeviceLoopOf(row, which) != 0);
            if (menu.exec(static_cast<QContextMenuEvent*>(pEvent)->globalPos()) == choose)
                ChooseDeviceFor(row, which);
            return true;
        }
    }
    // Every other object and event goes to the base class.
    return TConfigPage::eventFilter(pWatched, pEvent);
}

// ---- refilling -----------------------------------------------------------------------------------

void TCEPage::FillCondition(int pRow, TWhich pWhich)
{
    TConditionControls& c = Condition(pRow, pWhich);
    const TC_EArray& rule = Rule(pRow);
    const int element = rule.GetC_EArray(ConditionElement(pWhich));
    const int parameter = rule.GetC_EArray(ConditionElement(pWhich) + 1);
    // A condition element of 0 was never chosen: the list shows no entry.
    const int position = element == 0 ? -1 : CEConditionPosition(element);
    SetIndexQuietly(c.List, position);
    // A condition with nothing chosen hides everything after its list and restores the full width,
    // so nothing is left over from the previous contents.
    if (c.List->currentIndex() < 0) {
        c.Sense->hide();
        c.Parameter->hide();
        c.AndLabel->hide();
        c.And->hide();
        c.List->setFixedWidth(fConditionWidth);
        return;
    }
    // Called while filling, ConditionChanged only shows controls and fills the AND and parameter
    // lists.
    ConditionChanged(pRow, pWhich);
    // A condition without a parameter list leaves nothing more to choose.
    if (CEConditionParameterList(position, 1).empty())
        return;
    const TCEConditionParts parts =
        pWhich == TWhich::wStart ? DecodeCEStart(element, parameter) : DecodeCEReset(element, parameter);
    // The first operand is chosen before the parameter, because AndChanged is what reveals the
    // parameter list.
    if (parts.IsAnd) {
        SetIndexQuietly(c.And, parts.AndPosition);
        AndChanged(pRow, pWhich);
        c.Parameter->show();
    }
    SetIndexQuietly(c.Parameter, parts.ParameterPosition);
    // During the refill this only reveals the reset condition when the start condition is being
    // filled.
    ParameterChanged(pRow, pWhich);
}

void TCEPage::FillRow(int pRow)
{
    TCERow& row = fRows[static_cast<std::size_t>(pRow)];
    // What the row shows is what is stored and sent: a code the lists show by its position is
    // rewritten as that entry's code ("Sounder Evac" stored as 55 becomes 50).
    NormaliseCERule(Rule(pRow));
    const TC_EArray& rule = Rule(pRow);
    // Everything after the action is hidden first, so controls shown for the row's previous
    // contents do not remain.
    HideRowAfterAction(pRow);
    const int action = rule.GetC_EArray(kCEAction);
    SetIndexQuietly(row.Action, action >= 0 ? CEActionPosition(action) : -1);
    // With nothing chosen, or the first entry, the row shows only its action list.
    if (row.Action->currentIndex() <= 0)
        return;
    ActionChanged(pRow);
    // The target is visible only when ActionChanged found target entries for this action.
    if (!row.Target->isHidden()) {
        SetIndexQuietly(row.Target, rule.GetC_EArray(kCEActionTarget));
        TargetChanged(pRow);
    }
    ShowCondition(pRow, TWhich::wStart);
    // Both senses are set from the stored elements before the conditions are filled, so the shown
    // sense matches what is stored.
    SetIndexQuietly(row.Start.Sense, CEStartIsTrue(rule.GetC_EArray(kCEStartCondition)) ? kSenseTrue : kSenseFalse);
    SetIndexQuietly(row.Reset.Sense, CEResetIsTrue(rule.GetC_EArray(kCEResetCondition)) ? kSenseTrue : kSenseFalse);
    FillCondition(pRow, TWhich::wStart);
    // A reset condition of 0 leaves the reset cell hidden unless filling the start condition has
    // already revealed it.
    if (rule.GetC_EArray(kCEResetCondition) != 0)
        ShowCondition(pRow, TWhich::wReset);
    FillCondition(pRow, TWhich::wReset);
}

void TCEPage::RefreshPage()
{
    // While the guard lives, Filling() holds, so the handlers called by FillRow and the timer
    // edits write nothing.
    TFillGuard fill(*this);
    // Before CreateC_EPage only row 1 and T1 exist, so only they are refilled.
    const int rows = fCreated ? kRowCount : 1;
    const TC_ETable& table = *Context().SiteFile().C_ETable();
    for (int row = 1; row <= rows; ++row)
        FillRow(row);
    // The rules are read after the refill has stored the codes it shows.
    const TSiteRuleList rules = Context().CheckRules(rsCE);
    for (int event = 1; event <= rows; ++event) {
        TTimeOfDayEdit* edit = fTimers[static_cast<std::size_t>(event)];
        edit->SetTime(table.GetTime_Event(event));
        MarkValue(edit, rules, table.Time_Events()->GetItem(event));
        // The event's number carries what is wrong with its stored values.
        std::string problems;
        const TC_EArray& rule = Rule(event);
        // The texts of all violations found among the row's stored elements are joined, one per
        // line, into the event number's mark.
        for (int k = kCEAction; k <= kCEResetParameter; ++k)
            if (const TRuleViolation* v = rules.For(rule.GetItem(k)))
                problems += (problems.empty() ? "" : "\n") + v->Text;
        // The label is null if part 1 of the row failed to build, and the mark is then skipped.
        if (QLabel* number = fRows[static_cast<std::size_t>(event)].Event)
            MarkValue(number, problems);
    }
}

// ---- diagnostics ---------------------------------------------------------------------------------

void TCEPage::SetDiagnosticsVisible(bool pVisible)
{
    fDiagnostics->setVisible(pVisible);
}

void TCEPage::DiagnosticsTick()
{
    if (fDiagnostics->isHidden())
        return;
    const int row = fDiagnosticRow->currentIndex() + 1;
    if (row < 1 || row > kRowCount)
        return;
    const TC_EArray& rule = Rule(row);
    for (int k = 0; k < 6; ++k) {
        // Field k shows element k + 1 of the row's array as a plain number.
        const QString value = QString::number(rule.GetC_EArray(k + 1));
        QLineEdit* edit = fDiagnosticValues[static_cast<std::size_t>(k)];
        // The text is set only when it changes, so a field being read or selected is not disturbed
        // on every tick.
        if (edit->text() != value)
            edit->setText(value);
    }
}

void TCEPage::ShowPlace(int pRow, int pColumn)
{
    // A row place focuses that row's action list, while a place with no row treats pColumn as a
    // timer number.
    if (pRow >= 1)
        FocusControl(RowName("Loop1", pRow));
    else if (pColumn >= 1)
        FocusControl(QStringLiteral("T%1").arg(pColumn));
}

} // namespace krn
