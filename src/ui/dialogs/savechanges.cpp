/*
 * Builds the whole save question once, in the constructor, from a TSaveQuestion. The layout holds
 * an optional warning row, the backup path, the change summary, a hidden change list filled
 * through TfrmCompare's helpers and shown or hidden by a checkable button, and then Save and
 * Cancel. Only the list and its toggle are kept as members. The caller reads the answer from exec,
 * where Save accepts and Cancel rejects.
 */
#include "ui/dialogs/savechanges.h"

#include "platform/qstringconv.h"
#include "ui/dialogs/comparewindow.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace krn {

TfrmSaveChanges::TfrmSaveChanges(const TSaveQuestion& pQuestion, QWidget* pParent) : QDialog(pParent)
{
    setObjectName(QStringLiteral("frmSaveChanges"));
    setWindowTitle(QStringLiteral("Save data to the Fire Panel"));
    auto* layout = new QVBoxLayout(this);

    // An empty warning leaves out the whole icon-and-text row.
    const bool warned = !pQuestion.Warning.empty();
    if (warned) {
        auto* row = new QHBoxLayout;
        auto* icon = new QLabel(this);
        const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(size, size));
        row->addWidget(icon, 0, Qt::AlignTop);
        auto* warning = new QLabel(ToQString(pQuestion.Warning), this);
        warning->setObjectName(QStringLiteral("lblAnotherSite"));
        warning->setWordWrap(true);
        warning->setStyleSheet(QStringLiteral("QLabel { color: #b00000; font-weight: bold; }"));
        QFont font = warning->font();
        // For example, a 10-point font becomes 12.5 points.
        font.setPointSizeF(font.pointSizeF() * 1.25);
        warning->setFont(font);
        row->addWidget(warning, 1);
        layout->addLayout(row);
    }

    auto* backup = new QLabel(QStringLiteral("What panel %1 held is kept in the backup:\n%2")
                                  .arg(pQuestion.PanelNumber)
                                  .arg(QStringFromPath(pQuestion.BackupPath)),
                              this);
    backup->setObjectName(QStringLiteral("lblBackup"));
    backup->setWordWrap(true);
    // Making the text selectable lets the backup path be copied out of the dialog.
    backup->setTextInteractionFlags(Qt::TextSelectableByMouse);
    backup->setMinimumWidth(600); // the layout keeps the dialog at least as wide as its labels
    layout->addWidget(backup);

    auto* changes = new QLabel(ToQString(pQuestion.Changes), this);
    changes->setObjectName(QStringLiteral("lblChanges"));
    changes->setWordWrap(true);
    layout->addWidget(changes);

    fShowList = new QPushButton(QStringLiteral("Show the &Changes"), this);
    fShowList->setObjectName(QStringLiteral("btnShowChanges"));
    fShowList->setCheckable(true);
    fShowList->setAutoDefault(false);
    layout->addWidget(fShowList, 0, Qt::AlignLeft);
    fList = TfrmCompare::NewList(QStringLiteral("lstChanges"), this);
    TfrmCompare::FillList(fList, pQuestion.Differences);
    // The list starts hidden; its minimum size of 720 by 240 only takes effect once it is shown.
    fList->setVisible(false);
    fList->setMinimumSize(720, 240);
    layout->addWidget(fList, 1);
    connect(fShowList, &QPushButton::toggled, this, [this](bool pShown) {
        fList->setVisible(pShown);
        fShowList->setText(pShown ? QStringLiteral("Hide the &Changes") : QStringLiteral("Show the &Changes"));
        // adjustSize makes the dialog grow to fit the shown list and shrink back once the list is
        // hidden again.
        adjustSize();
    });

    auto* question = new QLabel(QStringLiteral("Do you wish to continue?"), this);
    layout->addWidget(question);
    auto* box = new QDialogButtonBox(this);
    QPushButton* save = box->addButton(QStringLiteral("&Save"), QDialogButtonBox::AcceptRole);
    save->setObjectName(QStringLiteral("btnSaveChanges"));
    QPushButton* cancel = box->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    (warned ? cancel : save)->setDefault(true);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(box);
    // Unlike a fixed size, a minimum-size constraint lets the user enlarge the dialog; the list's
    // stretch of 1 gives it the extra room.
    layout->setSizeConstraint(QLayout::SetMinimumSize);
}

} // namespace krn
