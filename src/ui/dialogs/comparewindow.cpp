#include "ui/dialogs/comparewindow.h"

#include "platform/qstringconv.h"
#include "ui/pagetable.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <map>

namespace krn {

namespace {

constexpr int kPageRole = Qt::UserRole + 1;

} // namespace

TfrmCompare::TfrmCompare(QWidget* pParent) : QDialog(pParent)
{
    setObjectName(QStringLiteral("frmCompare"));
    setWindowTitle(QStringLiteral("Compare with Panel"));
    fSummary = new QLabel(this);
    fSummary->setObjectName(QStringLiteral("lblCompareSummary"));
    fSummary->setWordWrap(true);
    fList = new QTreeWidget(this);
    fList->setObjectName(QStringLiteral("lstDifferences"));
    fList->setColumnCount(4);
    fList->setHeaderLabels({QStringLiteral("Section"), QStringLiteral("Item"), QStringLiteral("In the document"),
                            QStringLiteral("In the panel")});
    fList->setAccessibleName(QStringLiteral("Differences"));
    fList->setRootIsDecorated(true);
    fList->setUniformRowHeights(true);
    fList->header()->setSectionResizeMode(QHeaderView::Interactive);
    fList->header()->setStretchLastSection(true);
    connect(fList, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        const QVariant page = item->data(0, kPageRole);
        if (page.isValid() && fOnShowPage)
            fOnShowPage(page.toInt());
    });
    auto* box = new QDialogButtonBox(QDialogButtonBox::Close, this);
    box->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("btnClose"));
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fSummary);
    layout->addWidget(fList, 1);
    layout->addWidget(box);
    resize(820, 460);
}

void TfrmCompare::SetDifferences(const std::vector<TSiteDifference>& pDifferences, int pPanelNumber)
{
    fList->clear();
    const QString panel = QStringLiteral("panel %1").arg(pPanelNumber);
    if (pDifferences.empty()) {
        fSummary->setText(QStringLiteral("The %1 holds the document: no differences.").arg(panel));
        return;
    }
    fSummary->setText(QStringLiteral("The %1 differs from the document in %2 %3. Double-click a line to see its page.")
                          .arg(panel)
                          .arg(pDifferences.size())
                          .arg(pDifferences.size() == 1 ? QStringLiteral("value") : QStringLiteral("values")));
    std::map<int, QTreeWidgetItem*> groups;
    for (const TSiteDifference& d : pDifferences) {
        QTreeWidgetItem*& group = groups[d.Page];
        if (!group) {
            QString caption = QString::number(d.Page);
            for (const TPageInfo& info : PageTable())
                if (info.Index == d.Page)
                    caption = QString::fromLatin1(info.Caption).replace(QStringLiteral("&&"), QStringLiteral("&"));
            group = new QTreeWidgetItem(fList, {caption});
            group->setData(0, kPageRole, d.Page);
            group->setFirstColumnSpanned(true);
            group->setExpanded(true);
        }
        auto* row = new QTreeWidgetItem(
            group, {ToQString(d.Section), ToQString(d.Item), ToQString(d.DocumentValue), ToQString(d.PanelValue)});
        row->setData(0, kPageRole, d.Page);
    }
    for (auto& [page, group] : groups)
        group->setText(0, group->text(0) + QStringLiteral(" (%1)").arg(group->childCount()));
    for (int c = 0; c < 3; ++c)
        fList->resizeColumnToContents(c);
}

} // namespace krn
