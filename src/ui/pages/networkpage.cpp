/*
 * Shows the network settings. There is a row per panel from 1 to kPanelCount with a name edit and
 * a fitted box, a grid of accept boxes (one per message kind and panel), and a read-only edit with
 * this panel's name. The constructor wires every control to write straight into the site file.
 * Each handler does nothing while Filling() is set, so RefreshPage can load every control under a
 * TFillGuard without writing values back. RefreshPage also disables the accept boxes of the
 * panel's own number and marks names that break the network rules.
 */
#include "ui/pages/networkpage.h"

#include "framework/sigstrings.h"
#include "platform/qstringconv.h"
#include "site/sitefile.h"
#include "ui/pagecontext.h"
#include "ui/valuemarks.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace krn {

namespace {

// The five kinds of messages this panel accepts from another, in the order of the rows.
struct TAcceptRow {
    // The row label shown in the grid.
    const char* Caption;
    const char* Name; // for screen readers
    // Get and Set are called on the site's TKRN_Network with the panel number and, for Set, the
    // box's new state.
    bool (TKRN_Network::*Get)(int) const;
    void (TKRN_Network::*Set)(int, bool);
};
// The order of this table fixes each kind's row and the numbering of its check boxes' object
// names.
constexpr TAcceptRow kAcceptKinds[TNetworkPage::kAcceptRows] = {
    {"Faults", "faults", &TKRN_Network::GetPAccept_Faults, &TKRN_Network::SetPAccept_Faults},
    {"Alarms", "alarms", &TKRN_Network::GetPAccept_Alarms, &TKRN_Network::SetPAccept_Alarms},
    {"Controls", "controls", &TKRN_Network::GetPAccept_Controls, &TKRN_Network::SetPAccept_Controls},
    {"Disablements", "disablements", &TKRN_Network::GetPAccept_Disablements, &TKRN_Network::SetPAccept_Disablements},
    {"Occupied/\nUnoccupied", "occupied/unoccupied", &TKRN_Network::GetPAccept_Occupied,
     &TKRN_Network::SetPAccept_Occupied},
};

// A bold, centred label used for the column headings of both grids.
QLabel* Heading(const QString& pText, QWidget* pParent)
{
    auto* label = new QLabel(pText, pParent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

TNetworkPage::TNetworkPage(TPageContext& pContext, QWidget* pParent) : TConfigPage(pContext, pParent)
{
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("NetworkPanel"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(panel);
    grid->setVerticalSpacing(3);
    grid->addWidget(Heading(QStringLiteral("Panel\nNumber"), panel), 0, 0);
    grid->addWidget(Heading(QStringLiteral("Panel Name"), panel), 0, 1);
    grid->addWidget(Heading(QStringLiteral("Fitted"), panel), 0, 2);
    // Panels are numbered from 1, and fNames and fFitted are indexed by that number. Index 0 is
    // not filled here.
    for (int p = 1; p <= kPanelCount; ++p) {
        auto* number = new QLabel(QString::number(p), panel);
        number->setAlignment(Qt::AlignCenter);
        auto* name = new QLineEdit(panel);
        name->setObjectName(QStringLiteral("PanelName%1").arg(p));
        name->setProperty("tag", p);
        LimitText(name, kNetworkNameLength);
        // Wide enough for kNetworkNameLength + 1 average characters, plus 12 pixels for the frame.
        name->setMinimumWidth(name->fontMetrics().averageCharWidth() * (kNetworkNameLength + 1) + 12);
        name->setAccessibleName(QStringLiteral("Panel %1 name").arg(p));
        auto* fitted = new QCheckBox(panel);
        fitted->setObjectName(QStringLiteral("RepFitted%1").arg(p));
        fitted->setProperty("tag", p);
        fitted->setAccessibleName(QStringLiteral("Panel %1 fitted").arg(p));
        grid->addWidget(number, p, 0);
        grid->addWidget(name, p, 1);
        grid->addWidget(fitted, p, 2, Qt::AlignHCenter);
        // Writes the name to the site, marks the edit with any length or text problem, then
        // re-reads this panel's name. That name comes from the zone list and may depend on the
        // name just set.
        connect(name, &QLineEdit::textChanged, this, [this, p, name](const QString& pText) {
            if (Filling())
                return;
            const std::string text = FromQString(pText);
            Context().SiteFile().SetNetworkPanelName(p, text);
            MarkValue(name, TextProblem("Network panel " + IntToStr(p) + " name", text, kNetworkNameLength));
            ShowOwnName();
        });
        connect(fitted, &QCheckBox::toggled, this, [this, p](bool pOn) {
            if (!Filling())
                Context().SiteFile().RepeaterList()->GetRepeater(p)->SetFitted(pOn);
        });
        fNames[static_cast<std::size_t>(p)] = name;
        fFitted[static_cast<std::size_t>(p)] = fitted;
    }

    // What this panel accepts from each panel: a column per panel, a row per kind of message.
    auto* acceptPanel = new QFrame(this);
    acceptPanel->setObjectName(QStringLiteral("AcceptPanel"));
    acceptPanel->setFrameShape(QFrame::StyledPanel);
    auto* accepts = new QGridLayout(acceptPanel);
    accepts->setVerticalSpacing(3);
    accepts->addWidget(Heading(QStringLiteral("Accepts\nFrom Panels"), acceptPanel), 0, 0);
    for (int p = 1; p <= kPanelCount; ++p)
        accepts->addWidget(Heading(QString::number(p), acceptPanel), 0, p);
    for (int row = 0; row < kAcceptRows; ++row) {
        const TAcceptRow& kind = kAcceptKinds[row];
        accepts->addWidget(new QLabel(QString::fromLatin1(kind.Caption), acceptPanel), row + 1, 0);
        for (int p = 1; p <= kPanelCount; ++p) {
            auto* box = new QCheckBox(acceptPanel);
            // The names count on row by row. The first row runs from 1 to kPanelCount, and the
            // second row starts at kPanelCount + 1.
            box->setObjectName(QStringLiteral("CheckBox%1").arg(row * kPanelCount + p));
            box->setProperty("tag", p);
            box->setAccessibleName(
                QStringLiteral("Accept %1 from panel %2").arg(QString::fromLatin1(kind.Name)).arg(p));
            accepts->addWidget(box, row + 1, p, Qt::AlignHCenter);
            // The setter is copied out of the table row, so the lambda holds only the member
            // pointer and the panel number.
            const auto set = kind.Set;
            connect(box, &QCheckBox::toggled, this, [this, p, set](bool pOn) {
                if (!Filling())
                    (Context().SiteFile().KRN_Network()->*set)(p, pOn);
            });
            fAccepts[static_cast<std::size_t>(row)][static_cast<std::size_t>(p)] = box;
        }
    }

    fOwnName = new QLineEdit(this);
    fOwnName->setObjectName(QStringLiteral("PanelNameEdit"));
    fOwnName->setReadOnly(true);
    fOwnName->setAccessibleName(QStringLiteral("This panel's name"));
    fOwnName->setToolTip(QStringLiteral("The name of this panel (the panel number chosen in the tool bar)"));
    // Takes the width of the first panel's name edit, which exists because the loop above starts
    // at panel 1.
    fOwnName->setMinimumWidth(fNames[1]->minimumWidth());

    // The caption, so that the edit does not read as a stray box.
    auto* ownCaption = new QLabel(QStringLiteral("This panel's name"), this);
    ownCaption->setObjectName(QStringLiteral("lblPanelNameEdit"));
    ownCaption->setBuddy(fOwnName);
    auto* ownRow = new QHBoxLayout;
    ownRow->addWidget(ownCaption);
    ownRow->addWidget(fOwnName);
    ownRow->addStretch(1);

    auto* column = new QVBoxLayout;
    column->addWidget(panel);
    column->addLayout(ownRow);
    column->addStretch(1);
    auto* acceptColumn = new QVBoxLayout;
    acceptColumn->addWidget(acceptPanel);
    acceptColumn->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(column);
    layout->addSpacing(12);
    layout->addLayout(acceptColumn);
    layout->addStretch(1);
}

void TNetworkPage::RefreshPage()
{
    // While the guard is alive, Filling() is true and the handlers connected in the constructor
    // write nothing back.
    TFillGuard fill(*this);
    const TSiteFile& site = Context().SiteFile();
    const TSiteRuleList rules = Context().CheckRules(rsNetwork);
    const int own = Context().PanelNumber();
    for (int p = 1; p <= kPanelCount; ++p) {
        const TNetwork& repeater = *site.RepeaterList()->GetRepeater(p);
        fFitted[static_cast<std::size_t>(p)]->setChecked(repeater.Fitted());
        for (int row = 0; row < kAcceptRows; ++row) {
            QCheckBox* box = fAccepts[static_cast<std::size_t>(row)][static_cast<std::size_t>(p)];
            box->setChecked((site.KRN_Network()->*kAcceptKinds[row].Get)(p));
            // The panel chosen in the tool bar cannot be set to accept messages from itself. Every
            // other panel's boxes are re-enabled on each refresh.
            box->setEnabled(p != own);
        }
        QLineEdit* name = fNames[static_cast<std::size_t>(p)];
        SetLimitedText(name, repeater.Name());
        // The mark comes from the rules checked for rsNetwork, as applied to the repeater's "Name"
        // child.
        MarkValue(name, rules, repeater.Children().FindChild("Name", "", false));
    }
    ShowOwnName();
}

void TNetworkPage::ShowOwnName()
{
    const int own = Context().PanelNumber();
    const TSiteFile& site = Context().SiteFile();
    // The name is read from zone kLastPanelZone + own. A panel number outside 1..kPanelCount shows
    // an empty edit instead of reading the zone list.
    fOwnName->setText(own >= 1 && own <= kPanelCount ? ToQString(site.ZoneList()->GetZone(kLastPanelZone + own)->Name())
                                                     : QString());
}

// The page's panel name text is kept in the repeater list rather than in a zone.
std::string TNetworkPage::PanelNameText() const
{
    return Context().SiteFile().RepeaterList()->PanelName();
}

void TNetworkPage::SetPanelNameText(const std::string& pText)
{
    Context().SiteFile().RepeaterList()->SetPanelName(pText);
}

// Row 0 is the heading row and is ignored. Row p moves focus to panel p's name edit by its object
// name, whatever the column.
void TNetworkPage::ShowPlace(int pRow, int /*pColumn*/)
{
    if (pRow >= 1)
        FocusControl(QStringLiteral("PanelName%1").arg(pRow));
}

} // namespace krn
