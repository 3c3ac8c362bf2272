/*
 * Shows one loop's devices as a grid, row r for device r + 1, beside a zone or group list and the
 * alarm-verification counts. A device's type, zone or group, name and base-sounder group can be
 * changed in place. RefreshLoopSummary and FillLoopSummaryRow fill the rows from the document.
 * Clicks go through SelectSummaryCell, which opens the device dialog, writes the palette's type,
 * starts a name edit, or lays a pick list over the row; each change writes to the loop and
 * refreshes through the context. Fills run under TFillGuard and QSignalBlocker, and the handlers
 * check Filling(), so refilling widgets never writes back. FLoop holds the shown loop (1, 2 or 0);
 * fSelectedSummaryDevice and fPickRow hold the device and row that an open pick list acts on.
 */
#include "ui/pages/loopsummarypage.h"

#include "framework/sigstrings.h"
#include "platform/qstringconv.h"
#include "site/devicecatalogue.h"
#include "site/devicenamelist.h"
#include "site/sitefile.h"
#include "site/zone.h"
#include "site/zonelist.h"
#include "site/zylloop.h"
#include "ui/dialogs/devicedialogs.h"
#include "ui/loop/deviceselectionframe.h"
#include "ui/pagecontext.h"
#include "ui/pages/loopsummaryrows.h"
#include "ui/uidialogs.h"
#include "widgets/sigspinedit.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <functional>

namespace krn {

namespace {

// The designed widths of the summary's columns and of the zone list's.
constexpr std::array<int, kSummaryColumnCount> kColumnWidths = {32, 34, 162, 153, 181, 24, 74};
constexpr std::array<int, 2> kZoneColumnWidths = {30, 120};
// The least row height of both grids; where the font is taller it rises to the font height plus 4.
constexpr int kDesignedRowHeight = 16;
// The lengths the panel stores, and the most a cell takes while it is typed into.
constexpr int kCellTextLimit = 999;
// The rows a pick list shows at most.
constexpr int kPickListRows = 12;
// What the summary grid remembers of a name cell: the text it was filled with.
constexpr int kFilledTextRole = Qt::UserRole + 1;

const char* const kEnableChangesWarning = "You must check the Enable Changes option";

// True for a key that would alter the text: Backspace, Delete, or a printable character typed
// without Ctrl or Alt. For example Shift+A gives true and Ctrl+C false.
bool ChangesText(const QKeyEvent& pKey)
{
    return pKey.key() == Qt::Key_Backspace || pKey.key() == Qt::Key_Delete ||
           (!pKey.text().isEmpty() && pKey.text().at(0).isPrint() &&
            !(pKey.modifiers() & (Qt::ControlModifier | Qt::AltModifier)));
}

bool IsEnter(const QKeyEvent& pKey)
{
    return pKey.key() == Qt::Key_Return || pKey.key() == Qt::Key_Enter;
}

// The in-place editor of a grid: the page sees its keys first (OnKey answers true when it took the
// key), and the editor being shown is known (Editor).
class TGridEditDelegate final : public QStyledItemDelegate {
public:
    using TOnKey = std::function<bool(QWidget*, QKeyEvent&)>;

    // OnKey sees every key press in an editor before the standard delegate filtering does.
    TGridEditDelegate(QObject* pParent, TOnKey pOnKey) : QStyledItemDelegate(pParent), fOnKey(std::move(pOnKey)) {}

    QWidget* createEditor(QWidget* pParent, const QStyleOptionViewItem& pOption,
                          const QModelIndex& pIndex) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(pParent, pOption, pIndex);
        // Each editor is named after its grid, e.g. "sgrdLoopEditor", and is remembered as that
        // grid's editor, replacing any earlier one.
        editor->setObjectName(QStringLiteral("%1Editor").arg(parent()->objectName()));
        fEditor = editor;
        return editor;
    }
    // Null once the editor is destroyed (the QPointer clears itself) or when it is not a line
    // edit.
    QLineEdit* Editor() const { return qobject_cast<QLineEdit*>(fEditor.data()); }
    // Writes the editor's text to its cell and closes it.
    void Commit(QWidget* pEditor)
    {
        // commitData is sent before closeEditor so the typed text reaches the item before the
        // editor goes away.
        emit commitData(pEditor);
        emit closeEditor(pEditor, QAbstractItemDelegate::NoHint);
    }

protected:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        // A key OnKey takes stops here. Every other key and event goes to the standard filtering,
        // which handles Tab, Escape and the like.
        if (pEvent->type() == QEvent::KeyPress)
            if (auto* editor = qobject_cast<QWidget*>(pObject);
                editor && fOnKey(editor, *static_cast<QKeyEvent*>(pEvent)))
                return true;
        return QStyledItemDelegate::eventFilter(pObject, pEvent);
    }

private:
    TOnKey fOnKey;
    mutable QPointer<QWidget> fEditor;
};

TGridEditDelegate* DelegateOf(QTableWidget* pGrid)
{
    // The cast holds only for the two grids of this page, each of which was given a
    // TGridEditDelegate.
    return static_cast<TGridEditDelegate*>(pGrid->itemDelegate());
}

TSigSpinEdit* NewCount(const char* pName, int pMax, QWidget* pParent)
{
    // Every count runs from 1 to pMax and starts at 1.
    auto* spin = new TSigSpinEdit(pParent);
    spin->setObjectName(QString::fromLatin1(pName));
    spin->SetMinValue(1);
    spin->SetMaxValue(pMax);
    spin->SetValue(1);
    return spin;
}

} // namespace

TLoopSummaryPage::TLoopSummaryPage(TPageContext& pContext, QWidget* pParent) : TConfigPage(pContext, pParent)
{
    fToolFrame = new TDevice_Selection_Frame(pContext, this);

    // The grid with its header (the header bar's panels are its column captions) and the loop type.
    fGrid = new QTableWidget(0, kSummaryColumnCount, this);
    fGrid->setObjectName(QStringLiteral("sgrdLoop"));
    fGrid->setAccessibleName(QStringLiteral("Loop summary"));
    fGrid->setHorizontalHeaderLabels({QStringLiteral("Loop"), QStringLiteral("Dev"), QStringLiteral("Type"),
                                      QStringLiteral("Zone/Group/Set"), QStringLiteral("Device Name"), QString(),
                                      QStringLiteral("Base Sounder")});
    fGrid->verticalHeader()->hide();
    fGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    fGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Any key starts an edit, so typing always passes the delegate's key check. Cells without
    // ItemIsEditable stay read-only, and that is every cell but the name of a fitted device.
    fGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    fGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fGrid->setWordWrap(false);
    // The designed widths, widened where the font needs more for the column's longest text.
    const QFontMetrics metrics = fGrid->fontMetrics();
    const std::array<QString, kSummaryColumnCount> longest = {QStringLiteral("Loop"),
                                                              QStringLiteral("M99+"),
                                                              QStringLiteral("Un-supported type (0xFF)"),
                                                              QStringLiteral("Click for I/O Configuration."),
                                                              QString(),
                                                              QStringLiteral("255"),
                                                              QStringLiteral("Base Sounder")};
    // For example, if the type text's advance is 170 pixels, column 2 gets max(162, 170 + 12) =
    // 182.
    for (int c = 0; c < kSummaryColumnCount; ++c)
        fGrid->setColumnWidth(c, std::max(kColumnWidths[static_cast<std::size_t>(c)],
                                          metrics.horizontalAdvance(longest[static_cast<std::size_t>(c)]) + 12));
    fGrid->horizontalHeader()->setSectionResizeMode(scName, QHeaderView::Stretch);
    fGrid->horizontalHeader()->setHighlightSections(false);
    fGrid->verticalHeader()->setDefaultSectionSize(std::max(kDesignedRowHeight, fontMetrics().height() + 4));
    // Enter commits the editor and moves on as EnterKey does. Any other key goes to RefuseNameKey
    // with the length of the text in the editor.
    fGrid->setItemDelegate(new TGridEditDelegate(fGrid, [this](QWidget* pEditor, QKeyEvent& pKey) {
        if (IsEnter(pKey)) {
            DelegateOf(fGrid)->Commit(pEditor);
            EnterKey();
            return true;
        }
        auto* line = qobject_cast<QLineEdit*>(pEditor);
        return RefuseNameKey(&pKey, line ? static_cast<int>(line->text().size()) : 0);
    }));
    // The page also filters the grid's own keys and focus loss (eventFilter).
    fGrid->installEventFilter(this);
    fLoopType = new QLabel(this);
    fLoopType->setObjectName(QStringLiteral("stbarLoopInfo"));
    fLoopType->setFrameShape(QFrame::StyledPanel);
    fLoopType->setFrameShadow(QFrame::Sunken);

    // The pick lists laid over a row.
    fZGSList = new QListWidget(fGrid->viewport());
    fZGSList->setObjectName(QStringLiteral("ZGSGroupBox"));
    fZGSList->setAccessibleName(QStringLiteral("Zone, group or set"));
    fZGSList->hide();
    fBSList = new QListWidget(fGrid->viewport());
    fBSList->setObjectName(QStringLiteral("BSGroupBox"));
    fBSList->setAccessibleName(QStringLiteral("Base sounder group"));
    // Row 0 is None and row n is group n, so ApplyBaseSounderPick passes the row number straight
    // to SetBaseSounder.
    fBSList->addItem(QStringLiteral("None"));
    for (int g = 1; g <= kLastGroup; ++g)
        fBSList->addItem(QStringLiteral("Group %1").arg(g));
    fBSList->hide();

    // The diagnostic fields under the grid.
    fDiagnostics = new QWidget(this);
    fDiagnostics->setObjectName(QStringLiteral("pnlDiagnostics"));
    auto* diagnostics = new QHBoxLayout(fDiagnostics);
    diagnostics->setContentsMargins(0, 0, 0, 0);
    const std::array<const char*, 3> diagnosticNames = {"txtNamesUsed", "txtTotalChars", "txtCharactersLeft"};
    const std::array<const char*, 3> diagnosticCaptions = {"Names used", "Total characters", "Characters left"};
    for (std::size_t i = 0; i < fDiagnosticEdits.size(); ++i) {
        auto* edit = new QLineEdit(fDiagnostics);
        edit->setObjectName(QString::fromLatin1(diagnosticNames[i]));
        edit->setAccessibleName(QString::fromLatin1(diagnosticCaptions[i]));
        edit->setReadOnly(true);
        diagnostics->addWidget(edit);
        fDiagnosticEdits[i] = edit;
    }
    fDiagnosticEdits[0]->setToolTip(QStringLiteral("Click to see the device names"));
    // Pressing the mouse on the names-used field opens the device-name list (see eventFilter).
    fDiagnosticEdits[0]->installEventFilter(this);
    fDiagnostics->hide();

    // Beside the grid.
    fLoopGroup = new QGroupBox(QStringLiteral("Show summary for"), this);
    fLoopGroup->setObjectName(QStringLiteral("radgrpLoop"));
    fLoop1 = new QRadioButton(QStringLiteral("Loop 1 "), fLoopGroup);
    fLoop1->setObjectName(QStringLiteral("radLoop1"));
    fLoop1->setChecked(true);
    fLoop2 = new QRadioButton(QStringLiteral("Loop 2"), fLoopGroup);
    fLoop2->setObjectName(QStringLiteral("radLoop2"));
    auto* loops = new QHBoxLayout(fLoopGroup);
    loops->addWidget(fLoop1);
    loops->addWidget(fLoop2);
    for (QRadioButton* b : {fLoop1, fLoop2})
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            // Only the button being turned on acts, so each switch refreshes once. During
            // SetLoopCount's guarded switch nothing is refreshed.
            if (on && !Filling()) {
                FLoop = LoopChoice();
                Context().UpdateTransferButtons();
                RefreshLoopSummary();
            }
        });

    fEnableChanges = new QCheckBox(QStringLiteral("&Enable Type/Zone changes"), this);
    fEnableChanges->setObjectName(QStringLiteral("chkEnableZoneChanges"));
    connect(fEnableChanges, &QCheckBox::toggled, this, &TLoopSummaryPage::EnableChangesClicked);

    fVerification = new QGroupBox(QStringLiteral("Alarm verification count"), this);
    fVerification->setObjectName(QStringLiteral("pnlMCP_Confirmation"));
    fMCPDelay = NewCount("spnMCP_Delay", 15, fVerification);
    fIODelay = NewCount("spnIO_Delay", 15, fVerification);
    fDetectorDelay = NewCount("spnDetector_Delay", 60, fVerification);
    auto* counts = new QFormLayout(fVerification);
    counts->addRow(QStringLiteral("&Manual Callpoints"), fMCPDelay);
    counts->addRow(QStringLiteral("&Interface units"), fIODelay);
    counts->addRow(QStringLiteral("De&tectors"), fDetectorDelay);
    // The counts write to the document only on the user's changes, not while RefreshPage loads
    // them under its guard.
    fMCPDelay->SetOnChange([this] {
        if (!Filling())
            Context().SiteFile().SetMCP_Delay(fMCPDelay->Value());
    });
    fIODelay->SetOnChange([this] {
        if (!Filling())
            Context().SiteFile().SetIO_Delay(fIODelay->Value());
    });
    fDetectorDelay->SetOnChange([this] {
        if (!Filling())
            Context().SiteFile().SetDetector_Delay(fDetectorDelay->Value());
    });

    fZoneGroup = new QGroupBox(QStringLiteral("Show zones or groups"), this);
    fZoneGroup->setObjectName(QStringLiteral("radgrpZoneGroup"));
    fZones = new QRadioButton(QStringLiteral("Zones"), fZoneGroup);
    fZones->setObjectName(QStringLiteral("radZones"));
    fZones->setChecked(true);
    fGroups = new QRadioButton(QStringLiteral("Groups"), fZoneGroup);
    fGroups->setObjectName(QStringLiteral("radGroups"));
    auto* zoneOrGroup = new QHBoxLayout(fZoneGroup);
    zoneOrGroup->addWidget(fZones);
    zoneOrGroup->addWidget(fGroups);
    connect(fZones, &QRadioButton::toggled, this, [this] { RefreshZoneList(); });

    // One row per zone, 0..kLastPanelZone; the name of zone 0 is never editable.
    fZoneGrid = new QTableWidget(kLastPanelZone + 1, 2, this);
    fZoneGrid->setObjectName(QStringLiteral("sgrdZone"));
    fZoneGrid->setAccessibleName(QStringLiteral("Zones"));
    fZoneGrid->setHorizontalHeaderLabels({QStringLiteral("No."), QStringLiteral("Description")});
    fZoneGrid->verticalHeader()->hide();
    fZoneGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    fZoneGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fZoneGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fZoneGrid->setColumnWidth(0, kZoneColumnWidths[0]);
    fZoneGrid->setColumnWidth(1, kZoneColumnWidths[1]);
    fZoneGrid->horizontalHeader()->setStretchLastSection(true);
    fZoneGrid->verticalHeader()->setDefaultSectionSize(std::max(kDesignedRowHeight, fontMetrics().height() + 4));
    // Enter commits and moves one row down, staying put on the last row. A growing key once the
    // text holds kCellTextLimit characters beeps and is dropped.
    fZoneGrid->setItemDelegate(new TGridEditDelegate(fZoneGrid, [this](QWidget* pEditor, QKeyEvent& pKey) {
        if (IsEnter(pKey)) {
            DelegateOf(fZoneGrid)->Commit(pEditor);
            const int row = fZoneGrid->currentRow();
            if (row + 1 < fZoneGrid->rowCount())
                fZoneGrid->setCurrentCell(row + 1, fZoneGrid->currentColumn());
            return true;
        }
        auto* line = qobject_cast<QLineEdit*>(pEditor);
        if (line && ChangesText(pKey) && pKey.key() != Qt::Key_Backspace && pKey.key() != Qt::Key_Delete &&
            line->text().size() >= kCellTextLimit) {
            Context().Dialogs().Beep();
            return true;
        }
        return false;
    }));
    fZoneGrid->installEventFilter(this);
    for (int z = 0; z <= kLastPanelZone; ++z) {
        auto* number = new QTableWidgetItem(QString::number(z));
        number->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        fZoneGrid->setItem(z, 0, number);
        auto* name = new QTableWidgetItem;
        name->setFlags(z == 0 ? Qt::ItemIsSelectable | Qt::ItemIsEnabled
                              : Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable);
        fZoneGrid->setItem(z, 1, name);
    }
    connect(fZoneGrid, &QTableWidget::cellClicked, this, &TLoopSummaryPage::SelectZoneCell);
    connect(fZoneGrid, &QTableWidget::currentCellChanged, this,
            [this](int pRow, int pColumn) { SelectZoneCell(pRow, pColumn); });
    // The name of a zone edited by the user reaches the document through ZoneNameCommitted.
    connect(fZoneGrid, &QTableWidget::itemChanged, this, &TLoopSummaryPage::ZoneNameCommitted);

    fGroupList = new QListWidget(this);
    fGroupList->setObjectName(QStringLiteral("lstGroups"));
    fGroupList->setAccessibleName(QStringLiteral("Groups"));
    // Row 0 is the special name and row g is group g, matching the group pick list of
    // ZoneCellClick, which starts at this list's current row.
    fGroupList->addItem(QString::fromLatin1(kSpecialCEName));
    for (int g = 1; g <= kLastGroup; ++g)
        fGroupList->addItem(QStringLiteral("Group %1").arg(g));
    fZoneOrGroupList = new QStackedWidget(this);
    fZoneOrGroupList->addWidget(fZoneGrid);
    fZoneOrGroupList->addWidget(fGroupList);

    auto* side = new QVBoxLayout;
    side->addWidget(fLoopGroup);
    side->addWidget(fEnableChanges);
    side->addWidget(fVerification);
    side->addWidget(fZoneGroup);
    side->addWidget(fZoneOrGroupList, 1);
    auto* left = new QVBoxLayout;
    left->addWidget(fLoopType);
    left->addWidget(fGrid, 1);
    left->addWidget(fDiagnostics);
    auto* body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->addWidget(fToolFrame);
    layout->addLayout(body, 1);

    connect(fGrid, &QTableWidget::cellClicked, this, &TLoopSummaryPage::SelectSummaryCell);
    connect(fGrid, &QTableWidget::itemChanged, this, &TLoopSummaryPage::NameCommitted);
    connect(fZGSList, &QListWidget::currentRowChanged, this, [this] {
        if (!Filling())
            ApplyZonePick(true);
    });
    connect(fZGSList, &QListWidget::itemClicked, this, [this] {
        if (!Filling())
            ApplyZonePick(false);
    });
    connect(fBSList, &QListWidget::currentRowChanged, this, [this] {
        if (!Filling())
            ApplyBaseSounderPick();
    });
}

// ---- the window's operations ---------------------------------------------------------------------

int TLoopSummaryPage::LoopChoice() const
{
    // 1 when Loop 1 is checked; 2 only while Loop 2 is shown and checked; otherwise 0, which
    // ShownLoop turns into no loop.
    if (fLoop1->isChecked())
        return 1;
    if (!fLoop2->isHidden())
        return fLoop2->isChecked() ? 2 : 0;
    return 0;
}

void TLoopSummaryPage::SetLoopCount(int pLoops)
{
    // Under the guard, the forced switch to Loop 1 does not run the toggled handler's refresh, so
    // FLoop is set directly below.
    TFillGuard fill(*this);
    if (pLoops < 2) {
        if (fLoop2->isChecked())
            fLoop1->setChecked(true);
        fLoop2->hide();
    } else {
        fLoop2->show();
    }
    FLoop = LoopChoice();
}

void TLoopSummaryPage::ClearEnableChanges()
{
    fEnableChanges->setChecked(false);
}

void TLoopSummaryPage::ResetCursor()
{
    HidePickLists();
    // Row 1 (device 2 by RowToDeviceIndex) becomes current only when the grid has at least two
    // rows.
    if (fGrid->rowCount() > 1)
        fGrid->setCurrentCell(1, 0);
}

void TLoopSummaryPage::SelectFirstGroup()
{
    fGroupList->setCurrentRow(0);
}

TZYLLoop* TLoopSummaryPage::ShownLoop() const
{
    TSiteFile& site = Context().SiteFile();
    // Null when FLoop is neither 1 nor 2.
    if (FLoop == 1)
        return site.ZYLLoop1();
    if (FLoop == 2)
        return site.ZYLLoop2();
    return nullptr;
}

// ---- filling -------------------------------------------------------------------------------------

void TLoopSummaryPage::RefreshPage()
{
    // The zone list and the grid refill under their own guards. The guard here covers only the
    // counts, so their change handlers don't write the loaded values back.
    RefreshZoneList();
    RefreshLoopSummary();
    TFillGuard fill(*this);
    const TSiteFile& site = Context().SiteFile();
    fMCPDelay->SetValue(site.MCP_Delay());
    fIODelay->SetValue(site.IO_Delay());
    fDetectorDelay->SetValue(site.Detector_Delay());
    // The counts box shows only when the document offers alarm verification.
    fVerification->setVisible(site.OffersAlarmVerification());
}

void TLoopSummaryPage::ProtocolChanged()
{
    fToolFrame->SetProtocol(Context().SiteFile().SystemType());
}

void TLoopSummaryPage::RefreshZoneList()
{
    // Zone names are refilled only while Zones is chosen; the group list never changes.
    if (fZones->isChecked()) {
        TFillGuard fill(*this);
        // The blocker keeps itemChanged from calling ZoneNameCommitted for every filled name.
        const QSignalBlocker block(fZoneGrid);
        const TZoneList& zones = *Context().SiteFile().ZoneList();
        for (int z = 0; z <= kLastPanelZone; ++z)
            fZoneGrid->item(z, 1)->setText(ToQString(zones.GetZone(z)->Name()));
        fZoneOrGroupList->setCurrentWidget(fZoneGrid);
    } else {
        fZoneOrGroupList->setCurrentWidget(fGroupList);
    }
}

QTableWidgetItem* TLoopSummaryPage::Cell(int pRow, int pColumn)
{
    // A missing item is created read-only; FillLoopSummaryRow then makes the name cell editable
    // for a fitted device.
    QTableWidgetItem* item = fGrid->item(pRow, pColumn);
    if (!item) {
        item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        fGrid->setItem(pRow, pColumn, item);
    }
    return item;
}

void TLoopSummaryPage::RefreshLoopSummary()
{
    TFillGuard fill(*this);
    HidePickLists();
    // The current cell and Enable Changes are saved here: the box is cleared for the fill and set
    // back at the end.
    const int row = fGrid->currentRow();
    const int column = fGrid->currentColumn();
    const bool enabled = fEnableChanges->isChecked();
    fEnableChanges->setChecked(false);

    TSiteFile& site = Context().SiteFile();
    FLoop = LoopChoice();
    TZYLLoop* loop = ShownLoop();
    fGrid->setUpdatesEnabled(false);
    {
        const QSignalBlocker block(fGrid);
        // The row count comes from loop 1's MaxCellCount whichever loop is shown. With no loop
        // shown, the rows are sized but none is filled.
        fGrid->setRowCount(site.ZYLLoop1()->MaxCellCount());
        if (loop) {
            loop->RefreshBaseSounderFlags();
            FCurrentRow = -1;
            const int devices = loop->NoLoopDevices();
            for (int k = 1; k <= devices; ++k)
                FillLoopSummaryRow(*loop, k);
        }
    }
    fGrid->setUpdatesEnabled(true);
    fLoopType->setText(ToQString(SummaryLoopTypeText(site.SystemType(), site.NoOfLoops())));

    // For example, a current row of 40 in a grid now 32 rows long becomes row 31, and a column of
    // -1 becomes 0.
    if (row >= 0 && fGrid->rowCount() > 0)
        fGrid->setCurrentCell(std::min(row, fGrid->rowCount() - 1), std::max(column, 0));
    fEnableChanges->setChecked(enabled);
}

void TLoopSummaryPage::FillLoopSummaryRow(const TZYLLoop& pLoop, int pIndex)
{
    // A device index past the loop's cell count is skipped; device k fills row k - 1.
    if (pIndex > pLoop.MaxCellCount())
        return;
    FCurrentRow = pIndex - 1;
    const TSummaryRowTexts texts = SummaryRowTexts(pLoop, FLoop, pIndex, Context().DeviceNames(), fDiagnosticsVisible);
    for (int c = 0; c < kSummaryColumnCount; ++c)
        Cell(FCurrentRow, c)->setText(ToQString(texts[static_cast<std::size_t>(c)]));
    QTableWidgetItem* name = Cell(FCurrentRow, scName);
    const bool fitted = !IsNotFitted(pLoop.GetDevice(pIndex)->DevType());
    name->setFlags(fitted ? Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable
                          : Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    // The filled text is kept under kFilledTextRole, so NameCommitted and
    // Update_Device_Names_Database can tell a typed name from the one filled in.
    name->setData(kFilledTextRole, name->text());
}

int TLoopSummaryPage::RowToDeviceIndex(int pRow) const
{
    // Row r shows device r + 1 (the rows are filled in device order).
    return pRow >= 0 && pRow < fGrid->rowCount() ? pRow + 1 : 0;
}

// ---- names -----------------------------------------------------------------------------------------

void TLoopSummaryPage::Update_Device_Names_Database()
{
    TZYLLoop* loop = ShownLoop();
    if (!loop)
        return;
    // Only rows that exist in the grid and show a device of the loop are read.
    const int last = std::min(loop->NoLoopDevices(), fGrid->rowCount());
    for (int k = 1; k <= last; ++k) {
        QTableWidgetItem* item = fGrid->item(k - 1, scName);
        TDeviceType& device = *loop->GetDevice(k);
        // Only a name typed into the grid is written back: a listed spelling is not forced on a device.
        if (item && !IsNotFitted(device.DevType()) && item->text() != item->data(kFilledTextRole).toString())
            device.SetName(FromQString(item->text()));
    }
}

void TLoopSummaryPage::NameCommitted(QTableWidgetItem* pItem)
{
    // Only a user change to a name cell acts here; fills run under Filling() or a signal blocker.
    if (Filling() || pItem->column() != scName)
        return;
    TZYLLoop* loop = ShownLoop();
    const int index = RowToDeviceIndex(pItem->row());
    if (!loop || index == 0 || IsNotFitted(loop->GetDevice(index)->DevType()))
        return;
    // The same text as was filled means nothing was typed.
    if (pItem->text() == pItem->data(kFilledTextRole).toString())
        return;
    // A longer text, e.g. a pasted one, is cut to kDeviceNameLength with a beep before the device
    // sees it.
    HoldToLength(pItem, kDeviceNameLength);
    TDeviceType& device = *loop->GetDevice(index);
    const std::string before = device.Name();
    device.SetName(FromQString(pItem->text()));
    // If the name list can't be rebuilt with the new name, the old name is put back and the list
    // rebuilt again, so the device and the list agree.
    if (!Context().RebuildDeviceNames()) {
        device.SetName(before);
        Context().RebuildDeviceNames();
    }
    // The row is refilled so the cell and its remembered filled text match the device's stored
    // name.
    TFillGuard fill(*this);
    const QSignalBlocker block(fGrid);
    FillLoopSummaryRow(*loop, index);
}

bool TLoopSummaryPage::RefuseNameKey(QEvent* pEvent, int pCellLength)
{
    // Returns true to swallow the key. A key that changes no text always passes. While the name
    // list is full, every text change is refused with a message, Backspace and Delete included. A
    // growing key is refused with a beep once the cell holds kCellTextLimit characters.
    const auto& key = *static_cast<QKeyEvent*>(pEvent);
    if (!ChangesText(key))
        return false;
    if (Context().DeviceNames().Count() >= TDeviceNameList::kMaxNames) {
        Context().Dialogs().ShowMessage(TMessageKind::mkError, DeviceNameLimitMessage());
        return true;
    }
    if (key.key() != Qt::Key_Backspace && key.key() != Qt::Key_Delete && pCellLength >= kCellTextLimit) {
        Context().Dialogs().Beep();
        return true;
    }
    return false;
}

bool TLoopSummaryPage::NameBeingTyped() const
{
    // Checks both grids: an editor counts only while it is visible.
    for (QTableWidget* grid : {fGrid, fZoneGrid})
        if (QLineEdit* editor = DelegateOf(grid)->Editor(); editor && editor->isVisible())
            return true;
    return false;
}

void TLoopSummaryPage::HoldToLength(QTableWidgetItem* pItem, int pMax)
{
    // A name edited in a cell is held to its length, as while it is typed; a name the page filled in is
    // never cut.
    if (pItem->text().size() <= pMax)
        return;
    // The blocker keeps the cut from calling the same itemChanged handler again.
    const QSignalBlocker block(pItem->tableWidget());
    pItem->setText(pItem->text().left(pMax));
    Context().Dialogs().Beep();
}

void TLoopSummaryPage::EnforceNameLengths()
{
    // Only a name being typed is held to its length: a longer name the document holds (written
    // elsewhere) is kept until the engineer changes it, and the document rules tell of it.
    if (QLineEdit* editor = DelegateOf(fGrid)->Editor();
        editor && editor->isVisible() && editor->text().size() > kDeviceNameLength) {
        editor->setText(editor->text().left(kDeviceNameLength));
        Context().Dialogs().Beep();
    }
    // Zone 0's name is fixed, so its editor is not checked, and nothing is checked with no current
    // zone row.
    if (fZoneGrid->currentRow() < 1)
        return;
    if (QLineEdit* editor = DelegateOf(fZoneGrid)->Editor();
        editor && editor->isVisible() && editor->text().size() > kZoneNameLength) {
        editor->setText(editor->text().left(kZoneNameLength));
        Context().Dialogs().Beep();
    }
}

// ---- selecting cells -------------------------------------------------------------------------------

bool TLoopSummaryPage::WarnChangesDisabled()
{
    if (fEnableChanges->isChecked())
        return false;
    Context().Dialogs().ShowMessage(TMessageKind::mkWarning, kEnableChangesWarning);
    return true;
}

void TLoopSummaryPage::HidePickLists()
{
    fZGSList->hide();
    fBSList->hide();
}

void TLoopSummaryPage::SelectSummaryCell(int pRow, int pColumn)
{
    // Nothing happens while no loop is shown.
    if (FLoop != 1 && FLoop != 2)
        return;
    TZYLLoop* loop = ShownLoop();
    const int index = RowToDeviceIndex(pRow);
    if (!loop || index == 0)
        return;
    // Remembered for ApplyZonePick, which acts on this device rather than on the pick list's row.
    fSelectedSummaryDevice = index;
    // Names typed into other rows are written back before the click acts.
    Update_Device_Names_Database();
    HidePickLists();
    const int type = loop->GetDevice(index)->DevType();
    switch (pColumn) {
    case scDev:
        // The device dialog opens only for a supported type numbered below 253.
        if (loop->ShortDeviceName(type) != kUnsupportedTypeName && type < 253)
            EditDevice(index);
        break;
    case scType:
        if (!WarnChangesDisabled())
            TypeCellClick(index, pRow);
        break;
    case scZone:
        if (!WarnChangesDisabled())
            ZoneCellClick(index, pRow);
        break;
    case scName:
        // For a fitted device the name list is rebuilt and the cell opened for editing; a
        // not-fitted device's name can't be edited.
        if (!IsNotFitted(type)) {
            Context().RebuildDeviceNames();
            FCurrentRow = pRow;
            if (QTableWidgetItem* item = fGrid->item(pRow, scName); item && (item->flags() & Qt::ItemIsEditable))
                fGrid->editItem(item);
        }
        break;
    case scBaseSounder:
        BaseSounderCellClick(index, pRow);
        break;
    default:
        break;
    }
}

void TLoopSummaryPage::EnterKey()
{
    // Enter moves one row down in the same column, staying on the last row, and then acts as a
    // click on the new cell. For example, Enter on row 3 of the Dev column opens the dialog for
    // device 5 (row 4).
    const int row = fGrid->currentRow();
    const int column = std::max(fGrid->currentColumn(), 0);
    if (row < 0)
        return;
    if (row + 1 < fGrid->rowCount())
        fGrid->setCurrentCell(row + 1, column);
    SelectSummaryCell(fGrid->currentRow(), column);
}

void TLoopSummaryPage::EditDevice(int pIndex)
{
    TZYLLoop* loop = ShownLoop();
    Context().DeviceDialogs().EditPointDevice(*loop, pIndex);
    // The cursor returns to column 0 of its row before the page is refreshed through the context.
    fGrid->setCurrentCell(fGrid->currentRow(), 0);
    Context().RefreshLoopSummaryPage();
}

void TLoopSummaryPage::TypeCellClick(int pIndex, int pRow)
{
    TZYLLoop& loop = *ShownLoop();
    // Nothing is placed before a type was chosen on the palette.
    if (!fToolFrame->HasSelection())
        return;
    const TUndoStep step(Context()); // the whole change of type is undone in one go
    TDeviceType& device = *loop.GetDevice(pIndex);
    const TSystemType protocol = loop.SystemType();
    const int oldType = device.DevType();
    const bool wasDetector = loop.IsDetector(pIndex);
    const bool wasSet = loop.IsSet(pIndex);
    int type = fToolFrame->Device_Type();
    // A palette type above 253 removes the device before the new type is set.
    if (type > 253)
        loop.RemoveDevice(pIndex);
    device.SetDevType(type);
    // In a group-command slot, fitting anything not classed as a sounder needs the user's yes; a
    // no leaves the slot not fitted.
    if (IsGroupCommandSlot(protocol, pIndex) && !IsNotFitted(type) && loop.Classify_Device(pIndex) != kClassSounder &&
        !Context().Dialogs().AskYesNo(TMessageKind::mkConfirmation,
                                      "Group commands will be disabled to this Sounder Group, Continue?")) {
        type = kNotFittedType;
        device.SetDevType(type);
    }
    // A device without a name, or one that became or stopped being a set device, takes all the type's
    // parameters; any other keeps those that mean the same for its new type. Both keep zone and name.
    loop.ApplyTypeChange(pIndex, oldType, device.GetSharedData(2) == 0 || wasSet != loop.IsSet(pIndex));
    const bool detector = loop.IsDetector(pIndex);
    // On an Apollo loop the base-sounder group is kept only when the device was a detector and
    // still is; any other change clears it.
    if (protocol == TSystemType::stApolloLoop && (!detector || detector != wasDetector))
        loop.SetBaseSounder(pIndex, 0);
    device.SetHasBaseSounder(loop.BaseSounderFitted(pIndex));
    device.SetTypeChanged(false);
    Context().RebuildDeviceNames();
    TFillGuard fill(*this);
    const QSignalBlocker block(fGrid);
    FCurrentRow = pRow;
    FillLoopSummaryRow(loop, pIndex);
}

void TLoopSummaryPage::ZoneCellClick(int pIndex, int pRow)
{
    TZYLLoop& loop = *ShownLoop();
    // A not-fitted device has no zone, and a device with sub-addresses is changed in the device
    // dialog instead.
    if (IsNotFitted(loop.GetDevice(pIndex)->DevType()))
        return;
    if (loop.Has_SubAddresses(pIndex)) {
        EditDevice(pIndex);
        return;
    }
    const bool group = loop.IsGroup(pIndex);
    {
        TFillGuard fill(*this);
        fZGSList->clear();
        // Row 0 is the special name, then groups 1..kLastGroup or zones 1..kLastPanelZone with
        // their names, so a list row equals the zone or group number that SetZone receives.
        fZGSList->addItem(QString::fromLatin1(kSpecialCEName));
        const TZoneList& zones = *Context().SiteFile().ZoneList();
        if (group) {
            for (int g = 1; g <= kLastGroup; ++g)
                fZGSList->addItem(QStringLiteral("Group %1").arg(g));
        } else {
            for (int z = 1; z <= kLastPanelZone; ++z)
                fZGSList->addItem(QStringLiteral("Zone %1- %2").arg(z).arg(ToQString(zones.GetZone(z)->Name())));
        }
        // For groups the start is the group list's selection, for zones the last zone row
        // selected. The clamp keeps it inside the list, e.g. -1 becomes 0.
        const int chosen = group ? std::max(fGroupList->currentRow(), 0) : FZoneGroupIndex;
        fZGSList->setCurrentRow(std::clamp(chosen, 0, fZGSList->count() - 1));
        PlaceOverRow(fZGSList, pRow, scZone);
    }
    fPickRow = pRow;
    fZGSList->show();
    fZGSList->setFocus();
    // The preselected row is written to the device at once, and the list stays open.
    ApplyZonePick(false);
}

void TLoopSummaryPage::ApplyZonePick(bool pHide)
{
    TZYLLoop* loop = ShownLoop();
    const int index = fSelectedSummaryDevice;
    if (!loop || index <= 0 || fZGSList->currentRow() < 0)
        return;
    // The list row is stored as the device's zone or group number.
    loop->GetDevice(index)->SetZone(fZGSList->currentRow());
    if (pHide)
        fZGSList->hide();
    // Whether to reopen is read before the refresh hides the list.
    const bool shown = !fZGSList->isHidden();
    Context().RefreshLoopSummaryPage();
    // The refill hides the pick lists; one that was left open stays open.
    if (shown && fPickRow >= 0) {
        PlaceOverRow(fZGSList, fPickRow, scZone);
        fZGSList->show();
    }
}

void TLoopSummaryPage::BaseSounderCellClick(int pIndex, int pRow)
{
    TZYLLoop& loop = *ShownLoop();
    // Only a device that allows a base sounder and has a base-sounder slot gets the list.
    if (!loop.BS_Allowed(pIndex) || loop.BaseSounderSlot(pIndex) == 0) {
        fBSList->hide();
        return;
    }
    {
        TFillGuard fill(*this);
        // The list starts at the device's current group, where row 0 is None.
        fBSList->setCurrentRow(loop.BaseSounderGroup(pIndex));
        PlaceOverRow(fBSList, pRow, scBaseSounder);
    }
    fPickRow = pRow;
    fBSList->show();
    fBSList->setFocus();
}

void TLoopSummaryPage::ApplyBaseSounderPick()
{
    TZYLLoop* loop = ShownLoop();
    // Acts on the row the list was opened over, not on the current grid row.
    const int index = RowToDeviceIndex(fPickRow);
    if (!loop || index == 0 || fBSList->currentRow() < 0)
        return;
    {
        const TUndoStep step(Context());
        loop->SetBaseSounder(index, fBSList->currentRow());
    }
    fBSList->hide();
    Context().RefreshLoopSummaryPage();
}

void TLoopSummaryPage::PlaceOverRow(QListWidget* pList, int pRow, int pColumn)
{
    // For example, with rows 16 high and a 1-pixel frame the list is min(12 * 16 + 2, viewport
    // height) = 194 high at most. The position is then clamped so the whole list stays inside the
    // viewport, shifted up near the bottom and left near the right edge.
    const int rowHeight = fGrid->rowHeight(std::max(pRow, 0));
    const int height = std::min(kPickListRows * rowHeight + 2 * pList->frameWidth(), fGrid->viewport()->height());
    const int width = std::max(fGrid->columnWidth(pColumn), pList->sizeHintForColumn(0) + 2 * pList->frameWidth() +
                                                                pList->verticalScrollBar()->sizeHint().width());
    int top = fGrid->rowViewportPosition(pRow) + 1;
    top = std::max(0, std::min(top, fGrid->viewport()->height() - height));
    int left = fGrid->columnViewportPosition(pColumn);
    left = std::max(0, std::min(left, fGrid->viewport()->width() - width));
    pList->setGeometry(left, top, width, height);
    pList->raise();
}

// ---- the zone list -------------------------------------------------------------------------------

void TLoopSummaryPage::SelectZoneCell(int pRow, int)
{
    // Clicks and cursor moves made while filling don't change the remembered zone.
    if (pRow < 0 || Filling())
        return;
    FZoneGroupIndex = pRow;
    // A renamed zone refreshes the summary only once the zone cursor moves, so the rows pick up
    // the new name then.
    if (FZoneModified) {
        FZoneModified = false;
        RefreshLoopSummary();
    }
}

void TLoopSummaryPage::ZoneNameCommitted(QTableWidgetItem* pItem)
{
    // Zone 0, other columns and fill-time changes are ignored.
    if (Filling() || pItem->column() != 1 || pItem->row() < 1)
        return;
    HoldToLength(pItem, kZoneNameLength);
    Context().SiteFile().ZoneList()->GetZone(pItem->row())->SetName(FromQString(pItem->text()));
    FZoneModified = true;
}

void TLoopSummaryPage::EnableChangesClicked(bool pOn)
{
    // Zone names can be edited only while Enable Changes is checked, then also by clicking a
    // selected cell.
    fZoneGrid->setEditTriggers(pOn ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                         QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked
                                   : QAbstractItemView::NoEditTriggers);
}

// ---- keys and clicks -----------------------------------------------------------------------------

bool TLoopSummaryPage::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // Pressing on the names-used field opens the device-name list and consumes the click.
    if (pWatched == fDiagnosticEdits[0] && pEvent->type() == QEvent::MouseButtonPress) {
        Context().DeviceDialogs().ShowDeviceNames();
        return true;
    }
    if (pEvent->type() == QEvent::KeyPress) {
        auto& key = *static_cast<QKeyEvent*>(pEvent);
        if (pWatched == fGrid) {
            if (IsEnter(key)) {
                EnterKey();
                return true;
            }
            if (fGrid->currentColumn() == scName) {
                const QTableWidgetItem* item = fGrid->currentItem();
                if (RefuseNameKey(pEvent, item ? static_cast<int>(item->text().size()) : 0))
                    return true;
            }
        } else if (pWatched == fZoneGrid) {
            // On zone 0, only the cursor keys from Left through PageDown, Tab and Backtab get
            // through.
            if (fZoneGrid->currentRow() == 0 && !(key.key() >= Qt::Key_Left && key.key() <= Qt::Key_PageDown) &&
                key.key() != Qt::Key_Tab && key.key() != Qt::Key_Backtab)
                return true; // zone 0's name is fixed
            // Enter outside an editor moves the zone cursor one row down, staying on the last row.
            if (IsEnter(key)) {
                const int row = fZoneGrid->currentRow();
                if (row + 1 < fZoneGrid->rowCount())
                    fZoneGrid->setCurrentCell(row + 1, fZoneGrid->currentColumn());
                return true;
            }
        }
    }
    // Focus moving to the grid's own editor doesn't count as leaving the grid.
    if (pWatched == fGrid && pEvent->type() == QEvent::FocusOut && !fGrid->isAncestorOf(QApplication::focusWidget())) {
        // Leaving the grid: the names go back to their devices and into the list, whose indexes the
        // diagnostic column shows.
        Update_Device_Names_Database();
        Context().RebuildDeviceNames();
        if (fDiagnosticsVisible)
            RefreshLoopSummary();
    }
    return TConfigPage::eventFilter(pWatched, pEvent);
}

// ---- diagnostics ---------------------------------------------------------------------------------

void TLoopSummaryPage::SetDiagnosticsVisible(bool pVisible)
{
    fDiagnosticsVisible = pVisible;
    fDiagnostics->setVisible(pVisible);
    // The text fields are filled first, and the rows are then refilled because SummaryRowTexts
    // takes fDiagnosticsVisible.
    DiagnosticsTick();
    RefreshLoopSummary();
}

void TLoopSummaryPage::DiagnosticsTick()
{
    if (!fDiagnosticsVisible)
        return;
    const TDeviceNameList& names = Context().DeviceNames();
    // For example, 12 names give "12/256 Names used".
    fDiagnosticEdits[0]->setText(QString::number(names.Count()) + QStringLiteral("/256 Names used"));
    fDiagnosticEdits[1]->setText(QString::number(names.TotalChars()) + QStringLiteral(" Total Characters"));
    fDiagnosticEdits[2]->setText(QString::number(names.CharactersLeft()) + QStringLiteral(" Characters Left"));
}

} // namespace krn
