#pragma once

#include "site/sitecompare.h"

#include <QDialog>

#include <functional>
#include <vector>

class QLabel;
class QTreeWidget;

namespace krn {

// The differences between the document and the panel ("Compare with Panel"): one group per page, each
// difference with its section, item, the document's value and the panel's. A double-click shows its
// page (OnShowPage).
class TfrmCompare : public QDialog {
    Q_OBJECT

public:
    explicit TfrmCompare(QWidget* pParent = nullptr);

    // Shows the differences found with panel pPanelNumber.
    void SetDifferences(const std::vector<TSiteDifference>& pDifferences, int pPanelNumber);
    void SetOnShowPage(std::function<void(int)> pEvent) { fOnShowPage = std::move(pEvent); }
    QTreeWidget* List() const { return fList; }

private:
    QLabel* fSummary;
    QTreeWidget* fList;
    std::function<void(int)> fOnShowPage;
};

} // namespace krn
