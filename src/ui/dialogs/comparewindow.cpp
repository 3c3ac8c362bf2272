/*
 * Shows the differences between the document and a panel as a tree, with one top-level item per
 * page and one row per difference. FillList builds the tree and tags every item with an index in
 * kIndexRole: a row's position in the list, or -1 - page for a group. SetDifferences keeps a copy
 * of the list and sets the summary. When a tree item is activated, ShowItem turns the tag back
 * into a difference or a bare page and passes it to the OnShowPlace callback.
 */
#include "ui/dialogs/comparewindow.h"

#include "platform/qstringconv.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <map>

namespace krn {

namespace {

// This role of column 0 holds the tag that ShowItem reads back.
constexpr int kIndexRole = Qt::UserRole + 1;

} // namespace

QTreeWidget* TfrmCompare::NewList(const QString& pName, QWidget* pParent)
{
    auto* list = new QTreeWidget(pParent);
    list->setObjectName(pName);
    list->setColumnCount(4);
    list->setHeaderLabels({QStringLiteral("Place"), QStringLiteral("Item"), QStringLiteral("In the document"),
                           QStringLiteral("In the panel")});
    list->setAccessibleName(QStringLiteral("Differences"));
    list->setRootIsDecorated(true);
    list->setUniformRowHeights(true);
    list->header()->setSectionResizeMode(QHeaderView::Interactive);
    list->header()->setStretchLastSection(true);
    return list;
}

void TfrmCompare::FillList(QTreeWidget* pList, const std::vector<TPanelDifference>& pDifferences)
{
    pList->clear();
    // std::map keeps one group per page, so the count loop visits each group once. The tree gets
    // its groups in the order each page is first met.
    std::map<int, QTreeWidgetItem*> groups;
    for (std::size_t i = 0; i < pDifferences.size(); ++i) {
        const TPanelDifference& d = pDifferences[i];
        // operator[] inserts a null pointer for a page not yet seen, so the first difference of
        // each page creates that page's group.
        QTreeWidgetItem*& group = groups[d.Page];
        if (!group) {
            group = new QTreeWidgetItem(pList, {ToQString(PageName(d.Page))});
            // A group's tag is negative (page 0 gives -1, page 3 gives -4), so it can never clash
            // with a row index, which is 0 or more.
            group->setData(0, kIndexRole, -1 - d.Page);
            group->setFirstColumnSpanned(true);
            group->setExpanded(true);
        }
        auto* row = new QTreeWidgetItem(
            group, {ToQString(d.Place), ToQString(d.Item), ToQString(d.DocumentValue), ToQString(d.PanelValue)});
        row->setData(0, kIndexRole, static_cast<int>(i));
        row->setToolTip(2, row->text(2));
        row->setToolTip(3, row->text(3));
    }
    // Counts are appended only after all rows exist. A page with four differences gets " (4)"
    // after its name.
    for (auto& [page, group] : groups)
        group->setText(0, group->text(0) + QStringLiteral(" (%1)").arg(group->childCount()));
    // Only the first three columns are fitted to their contents; the last one stretches.
    for (int c = 0; c < 3; ++c)
        pList->resizeColumnToContents(c);
    // Makes the first group current so the keyboard has a starting item. An empty list is left
    // with no current item.
    if (pList->topLevelItemCount() > 0)
        pList->setCurrentItem(pList->topLevelItem(0));
}

TfrmCompare::TfrmCompare(QWidget* pParent) : QDialog(pParent)
{
    setObjectName(QStringLiteral("frmCompare"));
    setWindowTitle(QStringLiteral("Compare with Panel"));
    fSummary = new QLabel(this);
    fSummary->setObjectName(QStringLiteral("lblCompareSummary"));
    fSummary->setWordWrap(true);
    fList = NewList(QStringLiteral("lstDifferences"), this);
    fSummary->setBuddy(fList);
    connect(fList, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* pItem) { ShowItem(pItem->data(0, kIndexRole).toInt()); });
    auto* box = new QDialogButtonBox(QDialogButtonBox::Close, this);
    box->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("btnClose"));
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fSummary);
    layout->addWidget(fList, 1);
    layout->addWidget(box);
    resize(900, 480);
}

QString TfrmCompare::Summary() const
{
    return fSummary->text();
}

void TfrmCompare::SetDifferences(const std::vector<TPanelDifference>& pDifferences, int pPanelNumber)
{
    // The copy lets ShowItem find a difference from the index stored in its row.
    fDifferences = pDifferences;
    FillList(fList, fDifferences);
    if (fDifferences.empty()) {
        fSummary->setText(
            QStringLiteral("Panel %1 holds the document: saving it would change nothing.").arg(pPanelNumber));
        return;
    }
    fSummary->setText(QStringLiteral("Saving the document to panel %1 would change %2. Double-click a line to see "
                                     "it on its page.")
                          .arg(pPanelNumber)
                          .arg(ToQString(ChangeCountText(fDifferences))));
}

void TfrmCompare::ShowItem(int pIndex)
{
    // Without a callback, activating an item does nothing.
    if (!fOnShowPlace)
        return;
    // A row index in range gives its difference. A group's tag is mapped back to a page (-4 gives
    // page 3), and a difference with only that page set is passed. Non-negative indexes beyond the
    // list are ignored.
    if (pIndex >= 0 && pIndex < static_cast<int>(fDifferences.size())) {
        fOnShowPlace(fDifferences[static_cast<std::size_t>(pIndex)]);
    } else if (pIndex < 0) {
        TPanelDifference page;
        page.Page = -1 - pIndex;
        fOnShowPlace(page);
    }
}

} // namespace krn
