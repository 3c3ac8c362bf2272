/*
 * Sends the status, progress and message calls of a load into a document copy first to the model
 * host base and then to the main window's status window and messages. The status window also shows
 * a purpose line for as long as it is open. Questions, the beep, the active page and the panel
 * number come from the main window alone, without any call to the base.
 */
#include "ui/comparehost.h"

#include "ui/dialogs/statuswindow.h"
#include "ui/mainform.h"
#include "ui/portsetting.h"

namespace krn {

// The protocol availability and the output delay limit are copied from the window once, when the
// host is built.
TCompareHost::TCompareHost(TMainForm& Form, TSiteFile& Copy, std::string Purpose)
    : TModelTransferHost(Copy), fForm(Form), fPurpose(std::move(Purpose))
{
    SetVANT_Protocol_Available(Form.VANT_Protocol_Available());
    SetMax_OutputDelay(Form.Max_OutputDelay());
}

void TCompareHost::ShowStatus(bool CancelVisible)
{
    TModelTransferHost::ShowStatus(CancelVisible);
    // The purpose is set before the window shows, so it opens with it. Hiding or closing clears
    // it, so a later status of another job does not show it.
    fForm.StatusWindow().SetPurpose(fPurpose);
    fForm.StatusWindow().ShowStatus(CancelVisible);
}

void TCompareHost::HideStatus()
{
    TModelTransferHost::HideStatus();
    fForm.StatusWindow().HideStatus();
    fForm.StatusWindow().SetPurpose({});
}

void TCompareHost::CloseStatus()
{
    TModelTransferHost::CloseStatus();
    fForm.StatusWindow().HideStatus();
    fForm.StatusWindow().SetPurpose({});
}

void TCompareHost::SetStatusText(const std::string& Text)
{
    TModelTransferHost::SetStatusText(Text);
    fForm.StatusWindow().SetText(Text);
}

void TCompareHost::SetProgressPosition(int Position)
{
    TModelTransferHost::SetProgressPosition(Position);
    fForm.StatusWindow().SetPosition(Position);
}

void TCompareHost::SetProgressMax(int Max)
{
    TModelTransferHost::SetProgressMax(Max);
    fForm.StatusWindow().SetMaximum(Max);
}

void TCompareHost::ShowMessage(TMessageKind Kind, const std::string& Text)
{
    TModelTransferHost::ShowMessage(Kind, Text);
    fForm.ShowTransferMessage(Kind, Text);
}

// The answer comes from the window's dialogs only; the base host is not asked.
bool TCompareHost::AskYesNo(TMessageKind Kind, const std::string& Text)
{
    return fForm.Dialogs().AskYesNo(Kind, Text);
}

TAbortRetry TCompareHost::AskAbortRetry(const std::string& Text)
{
    return fForm.Dialogs().AskAbortRetry(Text);
}

void TCompareHost::Beep()
{
    fForm.Dialogs().Beep();
}

int TCompareHost::ActivePageIndex() const
{
    return fForm.ActivePageIndex();
}

int TCompareHost::PanelNumber() const
{
    return fForm.PanelNumber();
}

std::string TCompareHost::PortInMessages(const std::string& Port) const
{
    return PortNameInMessages(Port);
}

} // namespace krn
