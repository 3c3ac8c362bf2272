/*
 * Implements a transfer host with no window. Editor values are read from and written to the site
 * document directly, while status, messages, questions, refreshes, beeps and event-log lines are
 * recorded in members for later inspection. Questions take queued answers first and fall back to a
 * default once the queue is empty. RefreshControls replaces the device name list with one built
 * from both loops, and ApplyNameIndexes writes into the loops from whatever list is held at that
 * moment. CurrentDateTime returns a fixed time when one is set, and the local clock otherwise.
 */
#include "comms/modeltransferhost.h"

#include "comms/loadmessages.h"
#include "framework/sigstrings.h"
#include "site/devicenamelist.h"
#include "site/sitefile.h"

#include <chrono>
#include <ctime>

namespace krn {

TModelTransferHost::TModelTransferHost(TSiteFile& Site) : fSite(Site) {}

void TModelTransferHost::SetPanelNumber(int Value)
{
    fSite.SetPanelNumber(Value);
}

void TModelTransferHost::ClearRecords()
{
    // Only the recorded history, messages and questions are cleared; counters, the event log,
    // stored ports and queued answers stay.
    fStatusHistory.clear();
    fMessages.clear();
    fQuestions.clear();
}

// ---- status window --------------------------------------------------------------------------------

void TModelTransferHost::ShowStatus(bool CancelVisible)
{
    fStatusVisible = true;
    fCancelVisible = CancelVisible;
}

void TModelTransferHost::HideStatus()
{
    fStatusVisible = false;
    // The text and progress are reset so the next ShowStatus starts blank; the progress maximum is
    // kept as last set.
    fStatusText.clear();
    fProgressPosition = 0;
}

void TModelTransferHost::CloseStatus()
{
    // Hiding comes first, then one page refresh is counted.
    HideStatus();
    RefreshAllPages();
}

void TModelTransferHost::SetStatusText(const std::string& Text)
{
    fStatusText = Text;
    // The history keeps every text, repeats included, while fStatusText holds only the latest.
    fStatusHistory.push_back(Text);
}

// ---- messages -------------------------------------------------------------------------------------

void TModelTransferHost::ShowMessage(TMessageKind Kind, const std::string& Text)
{
    fMessages.push_back({Kind, Text});
}

bool TModelTransferHost::AskYesNo(TMessageKind Kind, const std::string& Text)
{
    // The question is recorded before it is answered, so it appears in Questions even when the
    // default answers it.
    fQuestions.push_back({Kind, Text});
    // After AddYesNoAnswer(true), for example, the first question gets Yes and every later one
    // gets fDefaultYesNo.
    if (fYesNoAnswers.empty())
        return fDefaultYesNo;
    const bool yes = fYesNoAnswers.front();
    fYesNoAnswers.pop_front();
    return yes;
}

TAbortRetry TModelTransferHost::AskAbortRetry(const std::string& Text)
{
    // This question has no kind of its own, so it is recorded as a warning.
    fQuestions.push_back({TMessageKind::mkWarning, Text});
    if (fAbortRetryAnswers.empty())
        return fDefaultAbortRetry;
    const TAbortRetry answer = fAbortRetryAnswers.front();
    fAbortRetryAnswers.pop_front();
    return answer;
}

// ---- main window ----------------------------------------------------------------------------------

int TModelTransferHost::PanelNumber() const
{
    const int n = fSite.PanelNumber();
    // The site's value is clamped to 1..8 without changing it: 0 reads as 1 and 12 as 8.
    return n < 1 ? 1 : (n > 8 ? 8 : n);
}

void TModelTransferHost::SetNoOfLoops(int Loops)
{
    fSite.SetNoOfLoops(Loops);
}

void TModelTransferHost::RefreshControls()
{
    ++fRefreshControls;
    TDeviceNameList list;
    list.Rebuild_List(*fSite.ZYLLoop1(), *fSite.ZYLLoop2());
    // The list is replaced wholesale, so names added with AddDeviceName are lost here.
    fDeviceNames = list.Names();
}

std::string TModelTransferHost::DeviceName(int i) const
{
    // A negative index or one past the end gives an empty string.
    return i >= 0 && i < DeviceNameCount() ? fDeviceNames[static_cast<std::size_t>(i)] : std::string();
}

void TModelTransferHost::ApplyNameIndexes(bool Loop1, bool Loop2)
{
    // Each loop is updated only when its flag is set; the qualified call reaches the namespace
    // function, not this member.
    if (Loop1)
        krn::ApplyNameIndexes(*fSite.ZYLLoop1(), fDeviceNames);
    if (Loop2)
        krn::ApplyNameIndexes(*fSite.ZYLLoop2(), fDeviceNames);
}

// ---- editor values --------------------------------------------------------------------------------

std::string TModelTransferHost::AccessLevel2Text() const
{
    return fSite.AL2Code();
}

void TModelTransferHost::SetAccessLevel2Text(const std::string& Text)
{
    fSite.SetAL2Code(Text);
}

std::string TModelTransferHost::AccessLevel3Text() const
{
    return fSite.AL3Code();
}

void TModelTransferHost::SetAccessLevel3Text(const std::string& Text)
{
    fSite.SetAL3Code(Text);
}

int TModelTransferHost::OutputSetDelayTime() const
{
    return fSite.DelayTimer();
}

void TModelTransferHost::SetOutputSetDelayTime(int Seconds)
{
    fSite.SetDelayTimer(Seconds);
}

// The protocol is ignored: every protocol reads the same tone field.
int TModelTransferHost::AlertToneIndex(TSystemType) const
{
    return fSite.IntermittentTone();
}

int TModelTransferHost::EvacToneIndex(TSystemType) const
{
    return fSite.ContinuousTone();
}

void TModelTransferHost::SetToneSelections(int AlertIndex, int EvacIndex)
{
    fSite.SetIntermittentTone(AlertIndex);
    fSite.SetContinuousTone(EvacIndex);
}

std::string TModelTransferHost::QuiescentText() const
{
    return fSite.QuiescentString();
}

std::string TModelTransferHost::PanelNameText() const
{
    return fSite.RepeaterList()->PanelName();
}

void TModelTransferHost::SetPanelNameText(const std::string& Text)
{
    fSite.RepeaterList()->SetPanelName(Text);
}

bool TModelTransferHost::SendClock() const
{
    // A value given to SetSendClock wins; without one, the site's CopyTime decides.
    return fSendClock.value_or(fSite.CopyTime());
}

TLocalDateTime TModelTransferHost::CurrentDateTime() const
{
    if (fNow)
        return *fNow;
    // tm_year counts from 1900 and tm_mon from 0, hence the added 1900 and 1; for example, tm_mon
    // 0 becomes month 1.
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

std::optional<std::string> TModelTransferHost::ChoosePort(const std::string&)
{
    // The current port is ignored, and an empty optional comes back unless SetChosenPort gave one.
    return fChosenPort;
}

} // namespace krn
