#pragma once

#include "ui/uidialogs.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace krn {

// The question before a save of everything overwrites the panel: where the backup of what the panel
// held was written, what the save will change counted per page (the list of changes one click away,
// "Show the Changes"), and, in red above all, the warning that the panel may belong to another site.
// "Save" goes on; "Cancel" (the default button while the warning shows) writes nothing.
class TfrmSaveChanges : public QDialog {
    Q_OBJECT

public:
    TfrmSaveChanges(const TSaveQuestion& pQuestion, QWidget* pParent = nullptr);

    QTreeWidget* List() const { return fList; }

private:
    QTreeWidget* fList;
    QPushButton* fShowList;
};

} // namespace krn
