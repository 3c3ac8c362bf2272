#pragma once

#include "comms/panelcompare.h"

#include <QDialog>

#include <functional>
#include <vector>

class QLabel;
class QTreeWidget;

namespace krn {

// What a save of everything would change in the panel ("Compare with Panel"): one group per page with
// its count, each difference with its place, item, the document's value and the panel's. A double-click
// (or Enter) on a difference shows its page at its row or cell (OnShowPlace); on a page's group, the page.
class TfrmCompare : public QDialog {
    Q_OBJECT

public:
    explicit TfrmCompare(QWidget* pParent = nullptr);

    // Shows the differences found with panel pPanelNumber.
    void SetDifferences(const std::vector<TPanelDifference>& pDifferences, int pPanelNumber);
    void SetOnShowPlace(std::function<void(const TPanelDifference&)> pEvent) { fOnShowPlace = std::move(pEvent); }
    QTreeWidget* List() const { return fList; }
    QString Summary() const;

    // Fills a list with differences grouped by page ("Loop 1 (4)"), each group expanded; the item data
    // (role Qt::UserRole + 1 of column 0) is the difference's index, -1 - page on a group. Shared with the
    // question before a save of everything.
    static void FillList(QTreeWidget* pList, const std::vector<TPanelDifference>& pDifferences);
    // A list of the four columns, named pName.
    static QTreeWidget* NewList(const QString& pName, QWidget* pParent);

private:
    void ShowItem(int pIndex);

    QLabel* fSummary;
    QTreeWidget* fList;
    std::vector<TPanelDifference> fDifferences;
    std::function<void(const TPanelDifference&)> fOnShowPlace;
};

} // namespace krn
