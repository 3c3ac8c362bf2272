/*
 * Lets the transfers reach the main window through the TTransferHost interface. Nearly every
 * method forwards to the window, its status window, its dialogs or one of its pages, so a transfer
 * never touches a widget itself. Only two things are done here rather than passed on: the device
 * name list that the transfers fill and read, which is handed to the window when the name indexes
 * are applied, and the reading of the local clock. The pages' fields are reached through the
 * window's page pointers, so the window must have built its pages before a transfer calls in.
 */
#include "ui/mainformhost.h"

#include "site/sitefile.h"
#include "ui/dialogs/statuswindow.h"
#include "ui/mainform.h"
#include "ui/pages/eventlogpage.h"
#include "ui/pages/grouppage.h"
#include "ui/pages/languagepage.h"
#include "ui/pages/networkpage.h"
#include "ui/pages/setpage.h"
#include "ui/pages/sitepage.h"
#include "ui/pagetable.h"
#include "ui/portsetting.h"

#include <QDateTime>

namespace krn {

TSiteFile& TMainFormHost::SiteFile()
{
    return fForm.SiteFile();
}

bool TMainFormHost::VANT_Protocol_Available() const
{
    return fForm.VANT_Protocol_Available();
}

int TMainFormHost::Max_OutputDelay() const
{
    return fForm.Max_OutputDelay();
}

// ---- status window --------------------------------------------------------------------------------

void TMainFormHost::ShowStatus(bool CancelVisible)
{
    fForm.StatusWindow().ShowStatus(CancelVisible);
}

void TMainFormHost::HideStatus()
{
    fForm.StatusWindow().HideStatus();
}

void TMainFormHost::CloseStatus()
{
    // Unlike HideStatus, closing also refreshes every page, so the pages show the document as the
    // transfer left it.
    fForm.StatusWindow().HideStatus();
    fForm.RefreshAllPages();
}

void TMainFormHost::SetStatusText(const std::string& Text)
{
    fForm.StatusWindow().SetText(Text);
}

void TMainFormHost::SetProgressPosition(int Position)
{
    fForm.StatusWindow().SetPosition(Position);
}

void TMainFormHost::SetProgressMax(int Max)
{
    fForm.StatusWindow().SetMaximum(Max);
}

// ---- messages -------------------------------------------------------------------------------------

void TMainFormHost::ShowMessage(TMessageKind Kind, const std::string& Text)
{
    // The message goes through the window rather than straight to the dialogs, so a port that does
    // not open gets the window's text, which says where another port is chosen.
    fForm.ShowTransferMessage(Kind, Text);
}

TSiteRulesContext TMainFormHost::RulesContext() const
{
    return fForm.RulesContext();
}

void TMainFormHost::ShowRuleViolations(const TSiteRuleList& Violations)
{
    // The save-refused heading comes first, then a blank line, then the violations as
    // RuleViolationLines lists them.
    fForm.Dialogs().ShowMessage(TMessageKind::mkError,
                                std::string(kSaveRefusedText) + "\n\n" + RuleViolationLines(Violations));
}

bool TMainFormHost::AskYesNo(TMessageKind Kind, const std::string& Text)
{
    return fForm.Dialogs().AskYesNo(Kind, Text);
}

TAbortRetry TMainFormHost::AskAbortRetry(const std::string& Text)
{
    return fForm.Dialogs().AskAbortRetry(Text);
}

bool TMainFormHost::ConfirmLoad()
{
    // The window asks only while the document has unsaved changes, and Yes is the default answer.
    return fForm.ConfirmLoadOverUnsavedChanges();
}

void TMainFormHost::Beep()
{
    fForm.Dialogs().Beep();
}

// ---- the window -----------------------------------------------------------------------------------

int TMainFormHost::ActivePageIndex() const
{
    return fForm.ActivePageIndex();
}

int TMainFormHost::PanelNumber() const
{
    return fForm.PanelNumber();
}

int TMainFormHost::SummaryLoopChoice() const
{
    return fForm.SummaryLoopChoice();
}

void TMainFormHost::SetNoOfLoops(int Loops)
{
    fForm.SetNoOfLoops(Loops);
}

void TMainFormHost::RefreshProtocolControls()
{
    fForm.RefreshProtocolControls();
}

void TMainFormHost::RefreshControls()
{
    fForm.RefreshControls();
}

void TMainFormHost::RefreshAllPages()
{
    fForm.RefreshAllPages();
}

void TMainFormHost::RefreshActivePage()
{
    fForm.RefreshActivePage();
}

// ---- device names ---------------------------------------------------------------------------------

std::string TMainFormHost::DeviceName(int i) const
{
    // An index outside 0 to DeviceNameCount() - 1 gives an empty name rather than reading past the
    // list. For example, with three names held, both -1 and 3 give an empty name.
    return i >= 0 && i < DeviceNameCount() ? fNames[static_cast<std::size_t>(i)] : std::string();
}

void TMainFormHost::ApplyNameIndexes(bool Loop1, bool Loop2)
{
    // The window applies the names this host holds, as filled by AddDeviceName or SetDeviceNames,
    // to the loops whose flags are set.
    fForm.ApplyNameIndexes(fNames, Loop1, Loop2);
}

// ---- the pages' fields ----------------------------------------------------------------------------

std::string TMainFormHost::AccessLevel2Text() const
{
    return fForm.SitePage()->AccessLevel2Text();
}

void TMainFormHost::SetAccessLevel2Text(const std::string& Text)
{
    fForm.SitePage()->SetAccessLevel2Text(Text);
}

std::string TMainFormHost::AccessLevel3Text() const
{
    return fForm.SitePage()->AccessLevel3Text();
}

void TMainFormHost::SetAccessLevel3Text(const std::string& Text)
{
    fForm.SitePage()->SetAccessLevel3Text(Text);
}

int TMainFormHost::OutputSetDelayTime() const
{
    return fForm.SetPage()->DelayTime();
}

void TMainFormHost::SetOutputSetDelayTime(int Seconds)
{
    // The delay loaded with the sets is the site's: the editor shows it and the document keeps it.
    fForm.SiteFile().SetDelayTimer(Seconds);
    fForm.SetPage()->SetDelayTime(Seconds);
}

int TMainFormHost::AlertToneIndex(TSystemType Protocol) const
{
    return fForm.GroupPage()->AlertToneIndex(Protocol);
}

int TMainFormHost::EvacToneIndex(TSystemType Protocol) const
{
    return fForm.GroupPage()->EvacToneIndex(Protocol);
}

void TMainFormHost::SetToneSelections(int AlertIndex, int EvacIndex)
{
    fForm.GroupPage()->SetToneSelections(AlertIndex, EvacIndex);
}

std::string TMainFormHost::QuiescentText() const
{
    return fForm.SitePage()->QuiescentText();
}

std::string TMainFormHost::PanelNameText() const
{
    return fForm.NetworkPage()->PanelNameText();
}

void TMainFormHost::SetPanelNameText(const std::string& Text)
{
    fForm.NetworkPage()->SetPanelNameText(Text);
}

bool TMainFormHost::SendMaintenanceDate() const
{
    return fForm.SitePage()->SendMaintenanceDate();
}

bool TMainFormHost::SendClock() const
{
    return fForm.SitePage()->SendClock();
}

TLocalDateTime TMainFormHost::CurrentDateTime() const
{
    // The clock is read once and split into a date and a time, so the two halves cannot straddle
    // midnight as two separate readings could.
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    // Month and day are 1-based, as QDate gives them; the hour runs from 0 to 23.
    return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()};
}

void TMainFormHost::AppendEventLogLine(const std::string& Line)
{
    fForm.EventLogPage()->PanelLine(Line);
}

TPanelTextTable& TMainFormHost::TextTable()
{
    return fForm.LanguagePage()->TextTable();
}

int TMainFormHost::TextStartIndex() const
{
    return fForm.LanguagePage()->TextStartIndex();
}

// ---- the port -------------------------------------------------------------------------------------

std::optional<std::string> TMainFormHost::ChoosePort(const std::string& Current)
{
    // The port choices are passed as a function rather than as a list, so the dialog can fetch the
    // current ports itself whenever it needs them.
    return fForm.Dialogs().ChoosePort([this] { return fForm.PortChoices(); }, Current);
}

void TMainFormHost::StorePort(const std::string& Port)
{
    // The window keeps the chosen port as the one the link opens.
    fForm.StorePort(Port);
}

std::string TMainFormHost::PortInMessages(const std::string& Port) const
{
    // This returns the port's name as messages write it.
    return PortNameInMessages(Port);
}

} // namespace krn
