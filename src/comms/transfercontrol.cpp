/*
 * Moves a site's settings between the document and a panel over the fLink link, and builds the
 * texts that report it. A user action sets the flags and the first step in FDataType,
 * StartTransfer makes contact, and each link event (reply packet, ACK, NAK, silence, lost line)
 * moves the step chains of the load and save sections forward until Finish records the outcome.
 * Every event and button runs inside Guarded, whose TCallScope counts nesting so that the end
 * event Finish queues is raised only once the outermost call returns, since its handler may
 * destroy the control. FDataCount and FDataRetry track the record in hand and its re-sends,
 * FRecordSent keeps it for re-sending and for matching replies, and fProgress turns the sections
 * of ProgressPlan into one bar position.
 */
#include "comms/transfercontrol.h"

#include "comms/paneltexttable.h"
#include "comms/savemessages.h"
#include "framework/sigerror.h"
#include "framework/sigstrings.h"
#include "site/devicenamelist.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <vector>

namespace krn {

namespace {

// The first line of RetryRecord's failure message once a record has used up its re-sends; a line
// naming the record follows when RecordText can name it.
constexpr const char* kCannotCommunicate = "Error: cannot communicate with KRN";
// StartTransfer's message when OpenComms fails; the port's LastErrorText follows on its own line
// when it is not empty.
constexpr const char* kCannotOpen = "Cannot open serial port";
// Asked by DecodePacket when the 'B' reply says the link is not fitted: Retry asks 'B' again,
// Abort cancels the transfer.
constexpr const char* kNVMQuestion =
    "The NVM Program link is not fitted in the Fire panel. Please fit the link and select Retry. Press Abort to exit.";
// Asked by CancelClick while the link is held, so the transfer stands still while it is open.
constexpr const char* kCancelQuestion = " Are you sure that you want to cancel the current operation?";
// Shown as a warning once the user has confirmed the cancel.
constexpr const char* kAborted = "The current function has been aborted by the user.";
// Asked by btnSaveAllToPanelClick only after SaveAllAllowed has passed.
constexpr const char* kSaveAllQuestion = "This will replace ALL data in the Panel. Do you wish to continue?";
// Asked before an event history load; the answer becomes FEvent_Clear and goes into every
// EventRequest of that load.
constexpr const char* kClearEventsQuestion = "Do you want to clear the events as we go?";

// The command byte of a record.
char CommandOf(const std::string& Record)
{
    // An empty record yields '\0', the byte PanelCommsPacketReceived and PanelCommsInvalidChecksum
    // compare with a received command byte.
    return Record.empty() ? '\0' : Record[0];
}

// The handshake's progress bar, which ended the last line variant: at most 130 ticks of the poll.
constexpr int kLastVariantTicks = 130;
// The handshake answered while the first record goes unanswered this often: the panel number is wrong.
constexpr int kWrongPanelProbes = 2;

} // namespace

// Status text shown while StartTransfer opens the port and the link makes contact; Port is the
// text PortText gives.
std::string ContactStatusText(int Panel, const std::string& Port)
{
    return "Establishing communications with the KRN (panel " + IntToStr(Panel) + " on " + Port + ")";
}

// Status text ShowContactTry shows as the link's handshake attempt advances, e.g. "try 3 of 8" for
// the third attempt of a limit of eight.
std::string NoAnswerYetText(int Panel, const std::string& Port, int Try, int Tries)
{
    return "No answer yet from panel " + IntToStr(Panel) + " on " + Port + ": try " + IntToStr(Try) + " of " +
           IntToStr(Tries);
}

// Shown by PanelCommsTick when the link reports a comms fault; the port is named in each of the
// three checks it asks for.
std::string ConnectionErrorText(const std::string& Port)
{
    return "An error occurred opening the connection to the KRN. Please check that the panel is connected to " + Port +
           ", that " + Port + " is the correct port, and that nothing else is using " + Port + ".";
}

namespace {

// What a transfer starting at Step transfers, in the words of its button ("the zone configuration").
std::string TransferredSection(TDataType Step)
{
    // A load step and the save step that starts the same section map to the same words, so
    // TransferDoneText reads alike both ways; any step not listed (dtLoadNetworkData, for one)
    // reads "data".
    switch (Step) {
    case TDataType::dtLoadLoop1:
    case TDataType::dtSavePData1:
        return "loop 1";
    case TDataType::dtLoadLoop2:
    case TDataType::dtSavePData2:
        return "loop 2";
    case TDataType::dtLoadZoneList:
    case TDataType::dtSaveZoneTimer:
        return "the zone configuration";
    case TDataType::dtLoadGroupList:
    case TDataType::dtSaveZGroup:
        return "the group configuration";
    case TDataType::dtLoadSetList:
    case TDataType::dtSaveZoneSet:
        return "the set configuration";
    case TDataType::dtLoadSite:
    case TDataType::dtSaveMaintName:
        return "the site configuration";
    case TDataType::dtLoadRepeaterList:
    case TDataType::dtSaveRepeaterFitted:
        return "the network configuration";
    case TDataType::dtLoadCE_Event:
    case TDataType::dtSaveCE_Event:
        return "the cause and effect table";
    case TDataType::dtLoadPName:
    case TDataType::dtSavePName1:
        return "the device names";
    case TDataType::dtLoadEventHistory:
        return "the event history";
    case TDataType::dtLoadFlashMemory:
    case TDataType::dtSaveFlashMemory:
        return "the panel texts";
    default:
        return "data";
    }
}

bool IsLoadStep(TDataType Step)
{
    // Ordinals 1 to 9 count as loads together with the named load steps; every other step, dtNone
    // included, reads as a save in TransferDoneText.
    const auto ordinal = static_cast<int>(Step);
    return (ordinal >= 1 && ordinal <= 9) || Step == TDataType::dtLoadEventHistory || Step == TDataType::dtLoadPName ||
           Step == TDataType::dtLoadCE_Event || Step == TDataType::dtLoadNetworkData ||
           Step == TDataType::dtLoadFlashMemory;
}

std::string Duration(std::uint64_t Ms)
{
    // Ten seconds and more are rounded to whole seconds: 12499 ms gives (12499 + 500) / 1000 = 12,
    // "12 s".
    if (Ms >= 10000)
        return IntToStr(static_cast<int>((Ms + 500) / 1000)) + " s";
    // Below ten seconds, rounded tenths: 1249 ms gives (1249 + 50) / 100 = 12 tenths, "1.2 s";
    // 9960 ms gives 100 tenths, "10.0 s".
    const auto tenths = static_cast<int>((Ms + 50) / 100);
    return IntToStr(tenths / 10) + "." + IntToStr(tenths % 10) + " s";
}

} // namespace

// Example: dtLoadZoneList, not All, completed, panel 3 on COM2 after 1249 ms reads "Loaded the
// zone configuration from panel 3 on COM2 in 1.2 s"; a failed save of everything reads "Saving
// everything to panel 3 on COM2 failed after ...".
std::string TransferDoneText(TDataType Step, bool All, TTransferOutcome Outcome, int Panel, const std::string& Port,
                             std::uint64_t Ms)
{
    const bool load = IsLoadStep(Step);
    const std::string what = All ? "everything" : TransferredSection(Step);
    const std::string where = (load ? " from panel " : " to panel ") + IntToStr(Panel) + " on " + Port;
    switch (Outcome) {
    case TTransferOutcome::toCompleted:
        return (load ? "Loaded " : "Saved ") + what + where + " in " + Duration(Ms);
    case TTransferOutcome::toFailed:
        return (load ? "Loading " : "Saving ") + what + where + " failed after " + Duration(Ms);
    case TTransferOutcome::toCancelled:
        return (load ? "Loading " : "Saving ") + what + where + " was cancelled after " + Duration(Ms);
    }
    // Reached only for an outcome value the switch does not name: the text is then empty.
    return {};
}

// Shown by HandshakeAnsweredWhileProbing once kWrongPanelProbes handshakes have been answered
// while records addressed to Panel went unanswered.
std::string WrongPanelText(int Panel, const std::string& Port)
{
    return "A panel answers on " + Port + ", but not as panel " + IntToStr(Panel) +
           ". Please check the panel number: it must be the number the panel is set to.";
}

TTransferControl::TTransferControl(TKRNPanelComms& Link, TTransferHost& Host) : fLink(Link), fHost(Host)
{
    // The handlers go in at construction, so every link event from then on reaches this control.
    AttachToLink();
}

void TTransferControl::AttachToLink()
{
    // The owner is recorded first, so DetachFromLink can tell later whether the installed handlers
    // are still this control's; each lambda captures this.
    fLink.SetEventsOwner(this);
    fLink.SetOnTick([this] { PanelCommsTick(); });
    fLink.SetOnHandshakeReceived([this] { PanelCommsHandshakeReceived(); });
    fLink.SetOnPacketReceived([this](char c, const std::string& p) { PanelCommsPacketReceived(c, p); });
    fLink.SetOnAck([this] { PanelCommsAck(); });
    fLink.SetOnNak([this] { PanelCommsNak(); });
    fLink.SetOnTimeOut([this] { PanelCommsTimeOut(); });
    fLink.SetOnInvalidChecksum([this] { PanelCommsInvalidChecksum(); });
    fLink.SetOnOutputTimeout([this] { PanelCommsOutputTimeout(); });
    fLink.SetOnInput([this](const std::string& s) { PanelCommsInput(s); });
    fLink.SetOnLineLost([this] { PanelCommsLineLost(); });
}

TTransferControl::~TTransferControl()
{
    DetachFromLink();
}

void TTransferControl::DetachFromLink()
{
    if (fLink.EventsOwner() != this)
        return; // another control's handlers are installed: they stay
    // Once cleared, nothing on the link refers to this control any more, which matters because
    // every handler installed by AttachToLink captures this.
    fLink.SetEventsOwner(nullptr);
    fLink.SetOnTick(nullptr);
    fLink.SetOnHandshakeReceived(nullptr);
    fLink.SetOnPacketReceived(nullptr);
    fLink.SetOnAck(nullptr);
    fLink.SetOnNak(nullptr);
    fLink.SetOnTimeOut(nullptr);
    fLink.SetOnInvalidChecksum(nullptr);
    fLink.SetOnOutputTimeout(nullptr);
    fLink.SetOnInput(nullptr);
    fLink.SetOnLineLost(nullptr);
}

// ---- helpers --------------------------------------------------------------------------------------

// Runs a handler. An error raised in it is shown as an error message (as the user interface shows an
// error that escapes an event); when the handler sent nothing, the running transfer would only wait
// for a time-out that re-sends a record it has already had answered, so it ends there. A transfer that
// had already come to its end when the error was raised (a refresh at its end) counts as failed.
TTransferControl::TCallScope::~TCallScope()
{
    // The last of the control's functions is being left: nothing of it runs after the end event, whose
    // handler may destroy the control.
    if (--fControl.fCallDepth == 0)
        fControl.RaisePendingEnd();
}

template <class F> void TTransferControl::Guarded(F&& Body)
{
    // The scope is made before Body runs, so fCallDepth covers every nested call, and its
    // destructor, run after the catch, raises the pending end event.
    const TCallScope scope(*this);
    // fSendCount taken before Body: a handler that sent a record before throwing has left the
    // transfer waiting on that record's answer, so the transfer is not stopped.
    const std::uint64_t sent = fSendCount;
    try {
        Body();
    } catch (const std::exception& e) {
        // Stalled only when nothing went out during Body and a step is in hand; without this the
        // transfer would wait for a time-out to re-send an answered record.
        const bool stalled = fSendCount == sent && FDataType != TDataType::dtNone;
        std::string message = e.what();
        if (stalled) {
            const std::string stopped = StoppedSaveText();
            if (!stopped.empty())
                message += "\n" + stopped;
            CloseStatus();
            FDataType = TDataType::dtNone;
        }
        fHost.ShowMessage(TMessageKind::mkError, message);
        // Finish does nothing when no transfer runs, so an error raised outside a transfer only
        // shows the message.
        if (FDataType == TDataType::dtNone)
            Finish(TTransferOutcome::toFailed);
    }
}

void TTransferControl::Finish(TTransferOutcome Outcome)
{
    // Only the first Finish of a transfer counts: fRunning is cleared at once, so a later call in
    // the same handler leaves the first outcome standing.
    if (!fRunning)
        return;
    fRunning = false;
    // The event log page's live output comes back once the transfer has ended.
    if (fHost.ActivePageIndex() == kPageViewEventLog)
        fLink.SetIsASCIIOnly(true);
    // The outcome waits in fPendingEnd; while any of the control's functions is on the stack the
    // TCallScope destructor raises it when the outermost returns.
    fPendingEnd = Outcome;
    if (fCallDepth == 0)
        RaisePendingEnd();
}

void TTransferControl::RaisePendingEnd()
{
    // Nothing pending: the outcome was raised already, or no transfer has ended.
    if (!fPendingEnd)
        return;
    const TTransferOutcome outcome = *fPendingEnd;
    // Cleared before the handler runs, so a handler that starts and ends a new transfer can queue
    // an outcome of its own.
    fPendingEnd.reset();
    // From a copy, and nothing of the control is touched afterwards: the handler may destroy it.
    const auto event = fOnTransferEnd;
    if (event)
        event(outcome);
}

bool TTransferControl::ConfirmLoad()
{
    // A refused load starts nothing: each load button tests this before StartSection.
    return fHost.ConfirmLoad();
}

void TTransferControl::BeginUserTransfer()
{
    // Restarted for each user action, so NamesLoaded applies names only to the loops of this
    // transfer; zero there means both loops.
    fLoadedLoops = 0;
}

void TTransferControl::Stop(TTransferOutcome Outcome)
{
    // Ends without a message of its own; CloseStatus stamps the end time before FDataType is
    // cleared.
    CloseStatus();
    FDataType = TDataType::dtNone;
    Finish(Outcome);
}

void TTransferControl::EndLoad()
{
    CloseStatus();
    FDataType = TDataType::dtNone;
    // The controls show the loaded data before the end event is queued.
    fHost.RefreshControls();
    Finish(TTransferOutcome::toCompleted);
}

void TTransferControl::EndSave()
{
    // Unlike EndLoad, no refresh: a save changes nothing in the document.
    CloseStatus();
    FDataType = TDataType::dtNone;
    Finish(TTransferOutcome::toCompleted);
}

// The status window closes when a transfer ends, before any message about the end: that moment is the
// transfer's end for DoneText.
void TTransferControl::CloseStatus()
{
    StampEnd();
    fHost.CloseStatus();
}

void TTransferControl::HideStatus()
{
    // A cancelled transfer only hides the status window; its end is stamped just as CloseStatus
    // stamps it.
    StampEnd();
    fHost.HideStatus();
}

void TTransferControl::StampEnd()
{
    // Only the first stamp of a running transfer counts; a later CloseStatus leaves fEndedMs
    // alone. BeginProgress clears fEndStamped for the next transfer.
    if (fRunning && !fEndStamped) {
        fEndStamped = true;
        // Read from the port's clock, the same clock BeginProgress and DoneText read, so a clock
        // set on the port drives all three.
        fEndedMs = fLink.ComPort1().Clock().NowMs();
    }
}

void TTransferControl::SetStatus(const std::string& Text)
{
    fHost.SetStatusText(Text);
}

void TTransferControl::SetProgressPosition(int Position)
{
    // fProgress maps the position within the current section onto its overall scale; ShowProgress
    // then passes on only a changed value.
    fProgress.SetSectionPosition(Position);
    ShowProgress();
}

void TTransferControl::SetProgressMax(int Max)
{
    fProgress.SetSectionMax(Max);
    ShowProgress();
}

void TTransferControl::ShowProgress()
{
    // Positions are on TTransferProgress::kScale; an unchanged one is not passed to the host, so a
    // section of many small records does not repaint the bar each time.
    if (fProgress.Position() == fShownProgress)
        return;
    fShownProgress = fProgress.Position();
    fHost.SetProgressPosition(fShownProgress);
}

void TTransferControl::BeginProgress()
{
    // What DoneText reports is kept at the start, since FDataType moves through the steps and is
    // dtNone by the end.
    fStartedStep = FDataType;
    fStartedAll = FLoadAll || FSaveAll;
    fStartedPanel = fHost.PanelNumber();
    fStartedMs = fLink.ComPort1().Clock().NowMs();
    fEndStamped = false;
    fProgress.Start(ProgressPlan());
    // A position the bar never holds, so the ShowProgress just below always passes the start
    // position on.
    fShownProgress = -1;
    fHost.SetProgressMax(TTransferProgress::kScale);
    ShowProgress();
}

// The sections the transfer about to start will run, in order, weighed by about the records each
// exchanges. It follows the chains of the load and save steps below (LoopLoaded, NamesLoaded,
// SectionLoaded, LoopSaved, NamesSaved, the ACK steps); a step it does not list only holds the bar.
std::vector<TTransferProgress::TSection> TTransferControl::ProgressPlan() const
{
    using S = TTransferProgress::TSection;
    TSiteFile& site = fHost.SiteFile();
    // Both loops weigh NoLoopDevices records each, one per point.
    const int devices = site.NoLoopDevices();
    const bool twoLoops = site.NoOfLoops() >= 2;
    // A loop or names save from the loop summary goes on with the zones (NamesSaved), so its plan
    // adds the zone sections.
    const bool fromSummary = fHost.ActivePageIndex() == kPageLoopSummary;
    const int names = fHost.DeviceNameCount();
    // Names weigh the document's name count plus two: SendName sends records 0 to the count, the
    // last empty, then the end record; a load weighs the same, as the panel's count is not yet
    // known.
    const S loadNames{TDataType::dtLoadPName, names + 2};
    // Each zone loads as two requests, 'E' then 'Z'.
    const S loadZones{TDataType::dtLoadZoneList, 2 * kZoneCount};
    // Groups ask zones 1 to kZoneCount and one more request whose reply ends the section; sets
    // start at zone 0, so two more.
    const S loadGroups{TDataType::dtLoadGroupList, kZoneCount + 1};
    const S loadSets{TDataType::dtLoadSetList, kZoneCount + 2};
    // The eight site requests G, K, O, Q, X, S, m and o.
    const S loadSite{TDataType::dtLoadSite, 8};
    const S saveNames{TDataType::dtSavePName1, names + 2};
    // Zone timers for zone 0, then a name and timers record for each zone 1 to kZoneCount: 2 *
    // kZoneCount + 1 records.
    const S saveZones{TDataType::dtSaveZoneTimer, 2 * kZoneCount + 1};
    const S saveNonFire{TDataType::dtSaveZoneNonFire, 4}; // and the site records that may follow it
    if (FLoadAll) {
        std::vector<S> plan{{TDataType::dtLoadLoop1, devices}};
        if (twoLoops)
            plan.push_back({TDataType::dtLoadLoop2, devices});
        // The repeater section weighs a name and a fitted request per network panel, then 'u', 'e'
        // and 'g': 2 * kNetworkPanels + 3.
        plan.insert(plan.end(), {loadNames, loadZones, loadGroups, loadSets, loadSite,
                                 S{TDataType::dtLoadRepeaterList, 2 * kNetworkPanels + 3},
                                 S{TDataType::dtLoadCE_Event, FMAX_CE_EVENTS}});
        return plan;
    }
    if (FSaveAll) {
        std::vector<S> plan{{TDataType::dtSavePData1, devices}};
        if (twoLoops)
            plan.push_back({TDataType::dtSavePData2, devices});
        // Save weights follow AckReceived: groups 1 to kZoneCount, sets 0 to kZoneCount, nine site
        // records, and a name and fitted record per panel followed by segment, matrix and panel
        // name.
        plan.insert(plan.end(), {saveNames, saveZones, saveNonFire, S{TDataType::dtSaveZGroup, kZoneCount},
                                 S{TDataType::dtSaveZoneSet, kZoneCount + 1}, S{TDataType::dtSaveMaintName, 9},
                                 S{TDataType::dtSaveRepeaterFitted, 2 * kNetworkPanels + 3},
                                 S{TDataType::dtSaveCE_Event, FMAX_CE_EVENTS}});
        return plan;
    }
    switch (FDataType) {
    case TDataType::dtLoadLoop1:
    case TDataType::dtLoadLoop2:
        return {{FDataType, devices}, loadNames}; // from any page: the zones are not the loop's
    case TDataType::dtLoadZoneList:
        // A zone load ends with the site section: ZoneSettingsReceived names dtLoadSite as the
        // single load's next step.
        return {loadZones, loadSite};
    case TDataType::dtLoadGroupList:
        return {loadGroups, loadSite};
    case TDataType::dtSavePData1:
    case TDataType::dtSavePData2:
        if (fromSummary)
            return {{FDataType, devices}, saveNames, saveZones, saveNonFire};
        return {{FDataType, devices}, saveNames};
    case TDataType::dtSaveZoneTimer:
        return {saveZones, saveNonFire};
    default:
        // Any other start gets one section of weight 1, so the bar still has something to fill.
        return {{FDataType, 1}};
    }
}

void TTransferControl::SendRecord(const std::string& Record)
{
    // Kept so RetryRecord can re-send it byte for byte and PanelCommsPacketReceived can match a
    // reply by its command byte.
    FRecordSent = Record;
    // Read from the host for each record, so a change of panel number takes effect with the next
    // record sent.
    fLink.SetPanelNumber(fHost.PanelNumber());
    // Counted before the early return below: Guarded treats a record held back for the handshake
    // as sent.
    ++fSendCount;
    // Before contact the link has no line variant yet; the handshake it starts on its next tick goes
    // first, and the transfer continues from its reply.
    if (fLink.ProtocolType() == TPanelProtocol::ppNone && !fLink.HandshakeReceived())
        return;
    fLink.SendString(Record);
}

void TTransferControl::SendRequest(const std::string& Record)
{
    // A request waits for a packet with its own command byte; ACK and NAK bytes are ignored while
    // it does (IsAckIgnored).
    fExpectPacket = true;
    SendRecord(Record);
}

void TTransferControl::SendSave(const std::string& Record, TDataType Step)
{
    // Each save record starts with no re-sends and no refusal; FDataType becomes the step whose
    // ACK AckReceived turns into the next record.
    FDataRetry = 0;
    fRefused = false;
    FDataType = Step;
    fExpectPacket = false;
    SendRecord(Record);
}

std::string TTransferControl::PointText(int i) const
{
    // On sensor-loop sites points below 100 read "S" and the rest "M" counted from 1: point 100
    // gives "M1", point 105 "M6".
    if (fHost.SiteFile().SystemType() == TSystemType::stSysSensorLoop)
        return i < 100 ? "S" + IntToStr(i) : "M" + IntToStr(i - 99);
    return IntToStr(i);
}

std::string TTransferControl::ZoneText(const std::string& Prefix, int i) const
{
    // Numbers beyond kLastPanelZone name panels: kLastPanelZone + 2 gives "panel 2".
    return i > kLastPanelZone ? Prefix + "panel " + IntToStr(i - kLastPanelZone) : Prefix + "zone " + IntToStr(i);
}

std::string TTransferControl::RecordText() const
{
    // Names the record FDataType and FDataCount point at, for failure messages; an empty result
    // leaves RetryRecord with the bare kCannotCommunicate.
    const int i = FDataCount;
    const std::string n = IntToStr(i);
    const std::string zone = ZoneText("", i); // "zone 3", "panel 2"
    switch (FDataType) {
    case TDataType::dtSavePData1:
    case TDataType::dtSavePData2:
        // While a loop save's loop type record waits for its ACK, FDataCount is 0 (BeginDataType
        // sets it after sending), so point 0 names that record.
        if (i == 0)
            return "the loop protocol";
        return "point " + PointText(i) + " of loop " + IntToStr(FDataType == TDataType::dtSavePData2 ? 2 : 1);
    case TDataType::dtSavePName1:
        // SendName sends the end record for the count past the last name, so that count names it.
        return i > fHost.DeviceNameCount() ? std::string("the end of the device names") : "device name " + n;
    case TDataType::dtSaveZoneName:
        return "the name of " + zone;
    case TDataType::dtSaveZoneTimer:
        return "the delays and dependency options of " + zone;
    case TDataType::dtSaveZoneNonFire:
        return "the non-fire flags of the zones";
    case TDataType::dtSaveZGroup:
        return "the sounder groups of " + zone;
    case TDataType::dtSaveZoneSet:
        return "the output sets of " + zone;
    case TDataType::dtSaveMaintName:
        return "the maintenance string";
    case TDataType::dtSaveMaintDate:
        return "the maintenance date";
    case TDataType::dtSaveAL2Code:
        return "the Access Level 2 code";
    case TDataType::dtSaveAL3Code:
        return "the Access Level 3 code and the alarm verification counts";
    case TDataType::dtSaveFaultLockoutTime:
        return "the fault lockout time";
    case TDataType::dtSavePCTime:
        return "the panel clock";
    case TDataType::dtSavePhasedSettings:
        return "the phased delay and the investigation periods";
    case TDataType::dtSaveQuiesName:
        return "the normal string";
    case TDataType::dtSaveDayNight:
        return "the day and night settings";
    case TDataType::dtSaveRepeaterName:
        return "the name of network panel " + n;
    case TDataType::dtSaveRepeaterFitted:
        return "whether network panel " + n + " is fitted";
    // The step names the record that follows the one sent: the segment goes out as dtSaveNetworkData,
    // the matrix as dtSaveSegmentNumber.
    case TDataType::dtSaveNetworkData:
        return "the network segment";
    case TDataType::dtSaveSegmentNumber:
        return "the network matrix";
    case TDataType::dtSavePanelName:
        return "this panel's name";
    case TDataType::dtSaveOutputName:
        return "the name of zonal output " + n;
    case TDataType::dtSaveOutputFitted:
        return "whether zonal output " + n + " is fitted";
    case TDataType::dtSaveCE_Event:
        return "cause and effect event " + n;
    case TDataType::dtSaveFlashMemory:
        return "panel text " + n;
    default:
        return {};
    }
}

std::string TTransferControl::StoppedSaveText() const
{
    // Only a save of everything that stopped inside a step has a text; a single section, or one
    // that ended, gets none.
    if (!FSaveAll || FDataType == TDataType::dtNone)
        return {};
    // The sections of the save of everything, in the order they are sent.
    struct TSavedSection {
        const char* Text;
        bool Sent;
    };
    const bool twoLoops = fHost.SiteFile().NoOfLoops() >= 2;
    // Listed in the order the save of everything sends them; loop 2 counts as sent only on a
    // two-loop site, so it otherwise falls in neither list below.
    const TSavedSection sections[] = {
        {"loop 1", true},
        {"loop 2", twoLoops},
        {"the device names", true},
        {"the zones", true},
        {"the sounder groups", true},
        {"the output sets", true},
        {"the site settings", true},
        {"the network", true},
        {"the cause and effect rules", true},
    };
    // Each save step maps to its section; steps outside the save of everything (zonal outputs,
    // panel texts) give no text.
    int current = -1;
    switch (FDataType) {
    case TDataType::dtSavePData1:
        current = 0;
        break;
    case TDataType::dtSavePData2:
        current = 1;
        break;
    case TDataType::dtSavePName1:
        current = 2;
        break;
    case TDataType::dtSaveZoneTimer:
    case TDataType::dtSaveZoneName:
    case TDataType::dtSaveZoneNonFire:
        current = 3;
        break;
    case TDataType::dtSaveZGroup:
        current = 4;
        break;
    case TDataType::dtSaveZoneSet:
        current = 5;
        break;
    case TDataType::dtSaveMaintName:
    case TDataType::dtSaveMaintDate:
    case TDataType::dtSaveAL2Code:
    case TDataType::dtSaveAL3Code:
    case TDataType::dtSaveFaultLockoutTime:
    case TDataType::dtSavePCTime:
    case TDataType::dtSavePhasedSettings:
    case TDataType::dtSaveQuiesName:
    case TDataType::dtSaveDayNight:
        current = 6;
        break;
    case TDataType::dtSaveRepeaterName:
    case TDataType::dtSaveRepeaterFitted:
    case TDataType::dtSaveNetworkData:
    case TDataType::dtSaveSegmentNumber:
    case TDataType::dtSavePanelName:
        current = 7;
        break;
    case TDataType::dtSaveCE_Event:
        current = 8;
        break;
    default:
        return {};
    }
    // Nothing written yet: contact, the version, the loop protocol or the first point failed.
    if (current == 0 && FDataCount <= 1)
        return "Nothing was written to the panel: it holds what it held before.";
    // Joins as "a", "a and b", "a, b and c".
    const auto join = [](const std::vector<std::string>& pItems) {
        std::string text;
        for (std::size_t k = 0; k < pItems.size(); ++k)
            text += (k == 0 ? "" : k + 1 == pItems.size() ? " and " : ", ") + pItems[k];
        return text;
    };
    std::vector<std::string> written;
    std::vector<std::string> rest;
    // Sections before the current one count as written, those after as not; the current one is
    // named in part.
    for (int k = 0; k < static_cast<int>(std::size(sections)); ++k) {
        if (sections[k].Sent && k < current)
            written.push_back(sections[k].Text);
        else if (sections[k].Sent && k > current)
            rest.push_back(sections[k].Text);
    }
    const auto capitalised = [](std::string pText) {
        // Only the first letter is raised, for the start of the sentence; every text here is
        // nonempty.
        pText[0] = AsciiUpper(pText[0]);
        return pText;
    };
    const std::string part = std::string(sections[current].Text) + " in part (stopped at " + RecordText() + ")";
    // Example with two loops, stopped at the name of zone 3: "Loop 1, loop 2 and the device names
    // were written, the zones in part (stopped at the name of zone 3); the sounder groups, ... and
    // the cause and effect rules were not: ...".
    std::string text =
        written.empty() ? capitalised(std::string(sections[current].Text)) + " was written in part (stopped at " +
                              RecordText() + ")"
                        : capitalised(join(written)) + (written.size() == 1 ? " was" : " were") + " written, " + part;
    if (!rest.empty())
        text += "; " + join(rest) + (rest.size() == 1 ? " was" : " were") + " not";
    return text + ": the panel holds a mix of old and new settings. Save everything again.";
}

// ---- user actions ---------------------------------------------------------------------------------

void TTransferControl::StartSection(TDataType Step, bool LoadLoopType, bool SaveLoopType, bool CheckNVM)
{
    // Saves pass CheckNVM true: the rule checks of exactly the sections this step writes run
    // before anything starts; loads skip them.
    if (CheckNVM && !SaveAllowed(SaveSections(Step, false)))
        return;
    BeginUserTransfer();
    // Single-section flags, so nothing of an earlier save or load of everything is left behind.
    FLoadAll = false;
    FSaveAll = false;
    FLoadLoopType = LoadLoopType;
    FSaveLoopType = SaveLoopType;
    FCheckNVM = CheckNVM;
    FDataType = Step;
    // BeginProgress reads FDataType and the all flags, so it comes after they are set.
    BeginProgress();
    StartTransfer();
}

void TTransferControl::btnLoadAllFromPanelClick()
{
    Guarded([&] {
        // Nothing starts unless FCodeOK is set and the user agrees to replace the document's data.
        if (!FCodeOK || !ConfirmLoad())
            return;
        BeginUserTransfer();
        FLoadAll = true;
        FSaveAll = false;
        // The loop type is read first; its reply sets the number of loops, and may change the
        // site's system type, before any point is asked.
        FLoadLoopType = true;
        FSaveLoopType = false;
        FCheckNVM = false;
        FDataType = TDataType::dtLoadLoop1;
        BeginProgress();
        StartTransfer();
    });
}

void TTransferControl::btnSaveAllToPanelClick()
{
    // What stands in the way is told before the question: nothing is asked that cannot be done.
    bool confirmed = false;
    // The check and the question run inside Guarded, so an error there is shown; the save itself
    // starts in its own Guarded call.
    Guarded([&] { confirmed = SaveAllAllowed() && fHost.AskYesNo(TMessageKind::mkConfirmation, kSaveAllQuestion); });
    if (confirmed)
        SaveAllToPanel();
}

void TTransferControl::SaveAllToPanel()
{
    Guarded([&] {
        // Checked again here, so a call that did not come through the button is refused the same
        // way.
        if (!SaveAllAllowed())
            return;
        if (!FCodeOK)
            return;
        BeginUserTransfer();
        FSaveAll = true;
        FLoadAll = false;
        // A save of everything asks 'B' first, then reads the loop type and writes it back, which
        // LoopTypeReceived allows only when the panel's protocol equals the site's.
        FLoadLoopType = true;
        FSaveLoopType = true;
        FCheckNVM = true;
        FDataType = TDataType::dtSavePData1;
        FLoop = 1;
        BeginProgress();
        StartTransfer();
    });
}

void TTransferControl::LoadFromPanel(int PageIndex)
{
    // Dispatch by page: on the loop summary only a choice of 1 or 2 loads anything; a page not
    // listed does nothing.
    switch (PageIndex) {
    case kPageLoopSummary:
        if (fHost.SummaryLoopChoice() == 1)
            btnLoadLoop1Click();
        else if (fHost.SummaryLoopChoice() == 2)
            btnLoadLoop2Click();
        break;
    case kPageLoop1:
        btnLoadLoop1Click();
        break;
    case kPageLoop2:
        btnLoadLoop2Click();
        break;
    case kPageZoneConfig:
        btnLoadZoneConfigClick();
        break;
    case kPageGroupConfig:
        btnLoadGroupConfigClick();
        break;
    case kPageSetConfig:
        btnLoadSetConfigClick();
        break;
    case kPageSiteConfig:
        if (FCodeOK)
            btnLoadSiteConfigClick();
        break;
    case kPageCEConfig:
        btnLoadCE_DataClick();
        break;
    case kPageNetworkConfig:
        btnLoadNetworkConfigClick();
        break;
    // The event log page loads the event history, which has no counterpart in SaveToPanel.
    case kPageViewEventLog:
        btnLoadEventHistoryClick();
        break;
    default:
        break;
    }
}

void TTransferControl::SaveToPanel(int PageIndex)
{
    // Mirrors LoadFromPanel for saves; the site page's FCodeOK test sits in
    // btnSaveSiteConfigClick.
    switch (PageIndex) {
    case kPageLoopSummary:
        if (fHost.SummaryLoopChoice() == 1)
            btnSaveLoop1Click();
        else if (fHost.SummaryLoopChoice() == 2)
            btnSaveLoop2Click();
        break;
    case kPageLoop1:
        btnSaveLoop1Click();
        break;
    case kPageLoop2:
        btnSaveLoop2Click();
        break;
    case kPageZoneConfig:
        btnSaveZoneConfigClick(); // the output delay check is part of the zones' check
        break;
    case kPageGroupConfig:
        btnSaveGroupConfigClick();
        break;
    case kPageSetConfig:
        btnSaveSetConfigClick();
        break;
    case kPageSiteConfig:
        btnSaveSiteConfigClick();
        break;
    case kPageCEConfig:
        btnSaveCE_DataClick();
        break;
    case kPageNetworkConfig:
        btnSaveNetworkConfigClick();
        break;
    default:
        break;
    }
}

void TTransferControl::btnLoadLoop1Click()
{
    Guarded([&] {
        // Each load asks before replacing document data; a refusal starts nothing.
        if (ConfirmLoad())
            StartSection(TDataType::dtLoadLoop1, true, false, false);
    });
}

void TTransferControl::btnLoadLoop2Click()
{
    Guarded([&] {
        if (ConfirmLoad())
            StartSection(TDataType::dtLoadLoop2, true, false, false);
    });
}

void TTransferControl::btnLoadZoneConfigClick()
{
    Guarded([&] {
        if (ConfirmLoad())
            StartSection(TDataType::dtLoadZoneList, false, false, false);
    });
}

void TTransferControl::btnLoadGroupConfigClick()
{
    Guarded([&] {
        if (ConfirmLoad())
            StartSection(TDataType::dtLoadGroupList, false, false, false);
    });
}

void TTransferControl::btnLoadSetConfigClick()
{
    Guarded([&] {
        if (ConfirmLoad())
            StartSection(TDataType::dtLoadSetList, false, false, false);
    });
}

void TTransferControl::btnLoadSiteConfigClick()
{
    Guarded([&] {
        if (ConfirmLoad())
            StartSection(TDataType::dtLoadSite, false, false, false);
    });
}

void TTransferControl::btnLoadNetworkConfigClick()
{
    Guarded([&] {
        if (ConfirmLoad())
            StartSection(TDataType::dtLoadRepeaterList, false, false, false);
    });
}

void TTransferControl::btnLoadCE_DataClick()
{
    Guarded([&] {
        if (ConfirmLoad())
            StartSection(TDataType::dtLoadCE_Event, false, false, false);
    });
}

void TTransferControl::btnLoadEventHistoryClick()
{
    Guarded([&] {
        // No ConfirmLoad here: the history goes to the event log rather than into the site data.
        FEvent_Clear = fHost.AskYesNo(TMessageKind::mkWarning, kClearEventsQuestion) ? kEventClearYes : kEventClearNo;
        // Packets, not plain text, must be read for the replies; EventReceived switches plain text
        // back on at the end.
        fLink.SetIsASCIIOnly(false);
        StartSection(TDataType::dtLoadEventHistory, false, false, false);
    });
}

void TTransferControl::btnSaveLoop1Click()
{
    // Loop saves read and write the loop type and pass CheckNVM true, so the rule checks run and
    // StartTransfer asks 'B' first.
    Guarded([&] { StartSection(TDataType::dtSavePData1, true, true, true); });
}

void TTransferControl::btnSaveLoop2Click()
{
    Guarded([&] { StartSection(TDataType::dtSavePData2, true, true, true); });
}

void TTransferControl::btnSaveZoneConfigClick()
{
    Guarded([&] { StartSection(TDataType::dtSaveZoneTimer, false, false, true); });
}

void TTransferControl::btnSaveGroupConfigClick()
{
    Guarded([&] { StartSection(TDataType::dtSaveZGroup, false, false, true); });
}

void TTransferControl::btnSaveSetConfigClick()
{
    Guarded([&] { StartSection(TDataType::dtSaveZoneSet, false, false, true); });
}

void TTransferControl::btnSaveSiteConfigClick()
{
    Guarded([&] {
        // The site save needs FCodeOK, as the site load on LoadFromPanel does.
        if (FCodeOK)
            StartSection(TDataType::dtSaveMaintName, false, false, true);
    });
}

void TTransferControl::btnSaveCE_DataClick()
{
    Guarded([&] { StartSection(TDataType::dtSaveCE_Event, false, false, true); });
}

void TTransferControl::btnSaveNetworkConfigClick()
{
    Guarded([&] { StartSection(TDataType::dtSaveRepeaterFitted, false, false, true); });
}

void TTransferControl::ReadFlashBtnClick()
{
    // Panel texts pass no rule check and no 'B' check.
    Guarded([&] { StartSection(TDataType::dtLoadFlashMemory, false, false, false); });
}

void TTransferControl::WriteStringsClick()
{
    Guarded([&] { StartSection(TDataType::dtSaveFlashMemory, false, false, false); });
}

void TTransferControl::LoadDeviceNames()
{
    Guarded([&] {
        if (ConfirmLoad())
            StartSection(TDataType::dtLoadPName, false, false, false);
    });
}

void TTransferControl::SaveDeviceNames()
{
    Guarded([&] { StartSection(TDataType::dtSavePName1, false, false, true); });
}

bool TTransferControl::DelayCheck()
{
    // One error message per offending zone, all with the same text; the check passes only when no
    // zone exceeds the host's Max_OutputDelay.
    const std::vector<int> zones = Site().ZonesExceedingOutputDelayLimit(fHost.Max_OutputDelay());
    for (std::size_t k = 0; k < zones.size(); ++k)
        fHost.ShowMessage(TMessageKind::mkError, kOutputDelayLimitError);
    return zones.empty();
}

unsigned TTransferControl::SaveSections(TDataType Step, bool SaveAll)
{
    // The zones' own continuation: phased delay, normal string and day/night.
    constexpr unsigned kAfterZones = rsZones | rsPhased | rsQuiescent | rsDayNight;
    // A save of everything checks every section except loop 2 on a one-loop site.
    if (SaveAll) {
        unsigned sections = rsAllRecords;
        if (Site().NoOfLoops() < 2)
            sections &= ~unsigned{rsLoop2};
        return sections;
    }
    // A loop or names save from the loop summary goes on with the zones.
    const unsigned fromSummary = fHost.ActivePageIndex() == kPageLoopSummary ? kAfterZones : 0u;
    switch (Step) {
    case TDataType::dtSavePData1:
        return rsAddress | rsLoop1 | rsNames | fromSummary;
    case TDataType::dtSavePData2:
        return rsAddress | rsLoop2 | rsNames | fromSummary;
    case TDataType::dtSavePName1:
        return rsAddress | rsNames | fromSummary;
    case TDataType::dtSaveZoneTimer:
        // A zone save goes on with the non-fire flags and then the phased, normal string and
        // day/night records (AckReceived), so they are checked too.
        return rsAddress | kAfterZones;
    case TDataType::dtSaveZGroup:
        // A group save ends with the same three site records, sent after the last group.
        return rsAddress | rsGroups | rsPhased | rsQuiescent | rsDayNight;
    case TDataType::dtSaveZoneSet:
        return rsAddress | rsSets;
    case TDataType::dtSaveMaintName:
        // The site save writes all nine site records, the three shared ones included.
        return rsAddress | rsSite | rsPhased | rsQuiescent | rsDayNight;
    case TDataType::dtSaveRepeaterFitted:
        return rsAddress | rsNetwork;
    case TDataType::dtSaveCE_Event:
        return rsAddress | rsCE;
    default:
        // Any other step checks only rsAddress.
        return rsAddress;
    }
}

bool TTransferControl::SaveAllAllowed()
{
    return SaveAllowed(SaveSections(TDataType::dtSavePData1, true));
}

bool TTransferControl::SaveAllowed(unsigned Sections)
{
    // Zone sections run DelayCheck first; when it fails its messages stand and no rule list is
    // shown.
    if ((Sections & rsZones) != 0 && !DelayCheck())
        return false;
    const TSiteRuleList violations = CheckSiteRules(Site(), fHost.RulesContext(), Sections);
    if (violations.Empty())
        return true;
    fHost.ShowRuleViolations(violations);
    return false;
}

void TTransferControl::CancelClick()
{
    Guarded([&] {
        if (fCancelAsked)
            return; // the question is open already
        // The transfer pauses while the question is open: nothing is read, so no reply is decoded and no
        // record sent, and no silence is timed, so nothing is re-sent.
        const bool wasRunning = fRunning;
        // A modal question lets events run, so a second click can reach this function while it is
        // open; the flag turns it away.
        fCancelAsked = true;
        fLink.SetHeld(true);
        bool yes = false;
        // The hold is undone before an error from the question goes on, so the link is never left
        // held.
        try {
            yes = fHost.AskYesNo(TMessageKind::mkConfirmation, kCancelQuestion);
        } catch (...) {
            fCancelAsked = false;
            fLink.SetHeld(false);
            throw;
        }
        fCancelAsked = false;
        fLink.SetHeld(false);
        if (wasRunning && !fRunning)
            return; // it ended while the question was open (the line was lost): nothing left to cancel
        if (!yes)
            return; // it goes on where it stood
        // With Cancel set, the tick, packet and ACK handlers drop whatever still arrives.
        fLink.SetCancel(true);
        FDataType = TDataType::dtNone;
        // Only hidden: the end time is stamped, and the warning follows.
        HideStatus();
        fHost.ShowMessage(TMessageKind::mkWarning, kAborted);
        Finish(TTransferOutcome::toCancelled);
    });
}

void TTransferControl::SelectCommPort1Click()
{
    Guarded([&] {
        // The port is closed while the user chooses, and reopened afterwards only if it was open
        // before.
        const bool wasOpen = fLink.IsOpen();
        fLink.CloseComms();
        const std::optional<std::string> port = fHost.ChoosePort(fLink.PortName());
        if (port) {
            // Choosing the same port keeps the contact already made.
            if (*port != fLink.PortName()) {
                // Another line may lead to another panel: contact is made afresh.
                fLink.SetProtocolType(TPanelProtocol::ppNone);
                fLink.SetHandshakeReceived(false);
                fLink.SetCommsFault(false);
            }
            fLink.SetPortName(*port);
            // The host keeps the chosen port.
            fHost.StorePort(*port);
        }
        if (wasOpen)
            fLink.OpenComms();
    });
}

void TTransferControl::Disconnect1Click()
{
    Guarded([&] {
        fLink.CloseComms();
        fHost.ShowMessage(TMessageKind::mkPlain, "Disconnected");
    });
}

void TTransferControl::ShowEventLogPage()
{
    Guarded([&] {
        // The live log needs an open port; plain text mode makes the link pass lines to
        // PanelCommsInput.
        if (!fLink.IsOpen())
            fLink.OpenComms();
        fLink.SetIsASCIIOnly(true);
        // Emptied so earlier bytes do not show up as a log line.
        fLink.ClearASCIIBuffer();
    });
}

void TTransferControl::LeavePlainTextMode()
{
    fLink.SetIsASCIIOnly(false);
}

// ---- transfer logic -------------------------------------------------------------------------------

void TTransferControl::StartTransfer()
{
    // Set first: Finish ignores a transfer that is not running, and the failure paths below end
    // through it.
    fRunning = true;
    // Started on the event log page too: packets are read again while the transfer runs.
    fLink.SetIsASCIIOnly(false);
    // Per-transfer answer tracking, which drives the wrong-panel probe in PanelCommsTimeOut.
    fExpectPacket = false;
    fAnsweredThisPoll = false;
    fPanelAnswered = false;
    fProbing = false;
    fProbeFailed = false;
    fProbesAnswered = 0;
    fHost.ShowStatus(true);
    // Line queues and any partial packet go, so no bytes of an earlier exchange are taken for a
    // reply.
    fLink.SetCancel(false);
    fLink.FlushBuffers(true, true);
    fLink.SetRxBuffer(std::string());
    // An open port without a handshake is closed, so contact is made afresh below.
    if (!fLink.HandshakeReceived() && fLink.IsOpen())
        fLink.CloseComms();
    // Contact stands already: 'B' first for a checked save, straight to the first step when the
    // version is known, else the version request.
    if (fLink.IsOpen()) {
        if (FCheckNVM) {
            FCheckNVM = false;
            FDataRetry = 0;
            SendRequest(Request('B'));
        } else if (Site().MainVersion() != kNotAvailable) {
            BeginDataType();
        } else {
            SendRequest(Request('\\'));
        }
        return;
    }
    // Fresh contact: no line variant and no handshake yet, so the link starts its handshake on its
    // next tick.
    fLink.SetProtocolType(TPanelProtocol::ppNone);
    fLink.SetCommsFault(false);
    fLink.SetHandshakeReceived(false);
    fLink.SetHandshakeTryLimit(ContactTries());
    // ShowContactTry shows an attempt only when it differs from this, so try 1 is never shown.
    fShownTry = 1;
    SetStatus(ContactStatusText(fHost.PanelNumber(), PortText()));
    if (fLink.OpenComms()) {
        // SendRecord only stores this request while there is no handshake;
        // PanelCommsHandshakeReceived sends the first request once contact is made.
        SendRequest(Request('\\'));
        return;
    }
    // The port would not open: the transfer fails at once, with the port's reason when it has one.
    CloseStatus();
    FDataType = TDataType::dtNone;
    fLink.SetCommsFault(true);
    // The port and the reason, when the device can tell them, follow on a line of their own.
    std::string message = kCannotOpen;
    if (!fLink.LastErrorText().empty())
        message += "\n" + fLink.LastErrorText();
    fHost.ShowMessage(TMessageKind::mkError, message);
    Finish(TTransferOutcome::toFailed);
}

void TTransferControl::BeginDataType()
{
    TSiteFile& site = Site();
    // The loop type exchanged first belongs to the section it leads to.
    fProgress.EnterSection(FDataType);
    // The loop type exchange comes before the section's records; LoopTypeReceived clears
    // FLoadLoopType and calls back here.
    if (FLoadLoopType) {
        SetStatus("Loading loop type");
        FDataCount = 1;
        SendRequest(Request('V'));
        return;
    }
    // The loop type record is sent with fExpectPacket cleared so its ACK counts; FDataCount 0 then
    // makes SendNextPoint's first increment point 1.
    if (FSaveLoopType) {
        FDataCount = 1;
        SetStatus("Saving loop type");
        FDataRetry = 0;
        fExpectPacket = false;
        SendRecord(EncodeLoopTypeRecord(site.SystemType()));
        FSaveLoopType = false;
        FDataCount = 0;
        return;
    }
    switch (FDataType) {
    case TDataType::dtLoadLoop1:
    case TDataType::dtLoadLoop2: {
        FLoop = FDataType == TDataType::dtLoadLoop2 ? 2 : 1;
        SetProgressPosition(1);
        SetProgressMax(site.NoLoopDevices());
        FDataCount = 1;
        SetStatus("Loading data for Loop " + IntToStr(FLoop) + " - Point 1");
        SendRequest(PointRequest(site.SystemType(), FLoop, 1));
        break;
    }
    case TDataType::dtLoadZoneList:
        SetProgressPosition(1);
        SetProgressMax(kZoneCount);
        FDataCount = 1;
        SetStatus("Loading data for zone 1");
        SendRequest(ItemRequest('E', 1));
        break;
    case TDataType::dtLoadGroupList:
        SetProgressPosition(1);
        SetProgressMax(kZoneCount);
        FDataCount = 1;
        SetStatus("Loading group data for zone 1");
        SendRequest(ItemRequest('M', 1));
        break;
    case TDataType::dtLoadSetList:
        SetProgressPosition(1);
        SetProgressMax(kZoneCount);
        // Sets and names start at item 0, the other item sections at 1.
        FDataCount = 0;
        SetStatus("Loading output set data for zone 1");
        SendRequest(ItemRequest('i', 0));
        break;
    case TDataType::dtLoadSite:
        SetProgressPosition(1);
        SetProgressMax(4);
        SetStatus("Loading site configuration");
        SendRequest(Request('G'));
        break;
    case TDataType::dtLoadRepeaterList:
        SetProgressPosition(1);
        SetProgressMax(kNetworkPanels);
        FDataCount = 1;
        SetStatus("Loading Network data for Panel 1");
        SendRequest(ItemRequest(']', 1));
        break;
    // No maximum for names: the panel's count is unknown until an empty name ends the load.
    case TDataType::dtLoadPName:
        SetProgressPosition(1);
        FDataCount = 0;
        SetStatus("Loading Device Names");
        SendRequest(ItemRequest('C', 0));
        break;
    case TDataType::dtLoadCE_Event:
        SetProgressPosition(1);
        SetProgressMax(FMAX_CE_EVENTS);
        FDataCount = 1;
        SetStatus("Loading data for Event 1");
        SendRequest(ItemRequest('s', 1));
        break;
    case TDataType::dtLoadNetworkData:
        SetProgressPosition(1);
        SetProgressMax(1);
        FDataCount = 1;
        SetStatus("Loading Network Matrix");
        SendRequest(Request('u'));
        break;
    case TDataType::dtLoadEventHistory:
        SetProgressPosition(1);
        // The bar is scaled to 500 events; the load itself ends on a reply with N() of zero, not
        // at 500.
        SetProgressMax(500);
        FDataCount = 1;
        SetStatus("Loading Event History");
        SendRequest(EventRequest(FEvent_Clear == kEventClearYes, 0));
        break;
    case TDataType::dtLoadFlashMemory:
        // The table is cut to one row; each reply fills its last row (TextReceived).
        fHost.TextTable().ReduceToOneRow();
        FDataCount = fHost.TextStartIndex();
        SetProgressPosition(1);
        SetProgressMax(500);
        SetStatus("Loading Texts");
        SendRequest(TextRequest(0));
        break;
    case TDataType::dtSavePName1:
        SetProgressMax(fHost.DeviceNameCount());
        FDataCount = 0;
        SendName(0);
        break;
    case TDataType::dtSavePData1:
    case TDataType::dtSavePData2:
        SetProgressMax(site.NoLoopDevices());
        FLoop = FDataType == TDataType::dtSavePData2 ? 2 : 1;
        FDataCount = 0;
        SendNextPoint();
        break;
    case TDataType::dtSaveZoneNonFire:
        FDataCount = 0;
        // The non-fire record waits under its own input time-out; AckReceived sets
        // kAfterNonFireInputTimeOut once it is acknowledged.
        fLink.SetInputTimeOut(kNonFireInputTimeOut);
        SendSave(EncodeNonFireRecord(*site.ZoneList()), TDataType::dtSaveZoneNonFire);
        break;
    case TDataType::dtSaveZoneTimer:
        SetProgressMax(kZoneCount);
        FDataCount = 0;
        SendZoneTimers(0);
        break;
    case TDataType::dtSaveZGroup:
        SetProgressMax(kZoneCount);
        FDataCount = 1;
        SendGroup(1);
        break;
    case TDataType::dtSaveZoneSet:
        SetProgressMax(kZoneCount);
        FDataCount = 0;
        SendSet(0);
        break;
    case TDataType::dtSaveMaintName:
        SetStatus("Saving site configuration");
        SetProgressMax(9);
        // SendSiteRecord sets the bar from the record's place among the nine site records.
        SendSiteRecord(TDataType::dtSaveMaintName);
        break;
    case TDataType::dtSaveRepeaterFitted:
        SetProgressMax(kNetworkPanels);
        FDataCount = 1;
        SendRepeaterName(1);
        break;
    case TDataType::dtSaveCE_Event:
        SetProgressPosition(1);
        SetProgressMax(FMAX_CE_EVENTS);
        FDataCount = 1;
        SetStatus("Saving data for Event 1");
        SendCERule(1);
        break;
    case TDataType::dtSaveNetworkData:
        SetProgressMax(1);
        FDataCount = 0;
        // Sent under dtSaveSegmentNumber, so its ACK moves on to the panel name record.
        SendSave(EncodeNetworkMatrixRecord(site), TDataType::dtSaveSegmentNumber);
        break;
    case TDataType::dtSaveFlashMemory:
        if (FSaveAll)
            break;
        SetProgressPosition(1);
        SetProgressMax(fHost.TextTable().RowCount());
        SetStatus("Saving Texts");
        FDataCount = 0;
        SendText(0);
        break;
    default:
        break;
    }
}

void TTransferControl::RetryRecord(int Attempt)
{
    // Without a line variant no record can be re-sent: contact restarts from the beginning.
    if (fLink.ProtocolType() == TPanelProtocol::ppNone) {
        fLink.CloseComms();
        fLink.SetHandshakeReceived(false);
        StartTransfer();
        return;
    }
    if (FDataType == TDataType::dtNone)
        return;
    FDataRetry = Attempt;
    // FDataRetry counts from 1, so the record fails after kMaxRetries re-sends; DecodePacket sets
    // it back to 0 for each reply.
    if (Attempt > kMaxRetries) {
        // A record the panel refuses is named: the line works, the panel will not take the record.
        // One that draws no answer is named after the message about the line.
        const std::string record = RecordText();
        std::string message = kCannotCommunicate;
        if (!record.empty())
            message = fRefused ? "Error: the panel refused " + record + "."
                               : message + "\nThe panel did not answer " + record + ".";
        FailWithMessage(message);
        return;
    }
    // Callers pass FDataRetry + 1, so the outstanding record goes out again.
    if (Attempt > 0)
        fLink.SendString(FRecordSent);
}

// Ends the transfer as failed with an error message: the port is closed and contact ends.
void TTransferControl::FailWithMessage(const std::string& Text)
{
    // A save of everything stopped part way says what the panel holds now.
    std::string message = Text;
    // The save-of-everything text, when there is one, follows the error on its own line.
    if (const std::string stopped = StoppedSaveText(); !stopped.empty())
        message += "\n" + stopped;
    // The state is settled before the message: a modal message box lets the link's events run.
    fLink.SetCancel(true);
    FDataRetry = 0;
    fProbing = false;
    CloseStatus();
    FDataType = TDataType::dtNone;
    // Variant cleared and port closed, so the next transfer makes contact afresh.
    fLink.SetProtocolType(TPanelProtocol::ppNone);
    fLink.CloseComms();
    fHost.ShowMessage(TMessageKind::mkError, message);
    // Every page shows what was loaded before the failure.
    fHost.RefreshAllPages();
    Finish(TTransferOutcome::toFailed);
}

std::string TTransferControl::DoneText(TTransferOutcome Outcome) const
{
    // The stamped end when the status window closed, else now: started at 1000 and stamped at
    // 13499 gives 12499 ms, "12 s".
    const std::uint64_t end = fEndStamped ? fEndedMs : fLink.ComPort1().Clock().NowMs();
    return TransferDoneText(fStartedStep, fStartedAll, Outcome, fStartedPanel, PortText(), end - fStartedMs);
}

int TTransferControl::ContactTries() const
{
    // Contact allows two full line variants and a last one cut down to the attempts that fit into
    // kLastVariantTicks polls.
    const int perVariant = TPanelComms::kHandshakeRetries + 1;
    const auto turn = static_cast<std::uint64_t>(kLastVariantTicks) * fLink.ComPort1().ComPortPollingDelay();
    // At least 1 ms, so the division below never divides by zero.
    const std::uint64_t timeout = std::max<std::uint64_t>(fLink.InputTimeOut(), 1);
    // Example: 50 ms polls and a 4000 ms input time-out give 130 * 50 = 6500, 1 + 6500 / 4000 = 2
    // attempts for the last variant, capped at perVariant.
    const int last = static_cast<int>(std::min<std::uint64_t>(1 + turn / timeout, perVariant));
    return 2 * perVariant + last;
}

// The record outstanding met silence before any byte came from the panel: the handshake, which every
// panel answers, tells a silent line from a panel that is not the one addressed.
void TTransferControl::ProbeForAnyPanel()
{
    fProbing = true;
    const int panel = fLink.PanelNumber();
    fLink.SendString(TPanelComms::HandshakeRequest()); // addressed to every panel
    // The number is restored after the probe is sent, so re-sends of the record go to the panel
    // the transfer addresses.
    fLink.SetPanelNumber(panel);
}

void TTransferControl::HandshakeAnsweredWhileProbing()
{
    fProbing = false;
    // Counted over the whole transfer: the record meets silence, the probe is answered (1), the
    // re-send meets silence again, the next probe is answered (2), and the transfer fails.
    if (++fProbesAnswered >= kWrongPanelProbes) {
        FailWithMessage(WrongPanelText(fLink.PanelNumber(), PortText()));
        return;
    }
    // Fewer answered probes than the limit: the outstanding record is re-sent as an ordinary
    // retry.
    RetryRecord(FDataRetry + 1);
}

void TTransferControl::ShowContactTry()
{
    const int attempt = fLink.HandshakeTry();
    // Only tries from 2 on, each shown once.
    if (attempt <= 1 || attempt == fShownTry)
        return;
    fShownTry = attempt;
    SetStatus(NoAnswerYetText(fHost.PanelNumber(), PortText(), attempt, fLink.HandshakeTryLimit()));
}

// ---- link events ----------------------------------------------------------------------------------

void TTransferControl::PanelCommsTick()
{
    // Cleared on each tick of the link, outside Guarded; IsAckIgnored and
    // PanelCommsInvalidChecksum count answers from here.
    fAnsweredThisPoll = false;
    Guarded([&] {
        // The event log page's live contact needs no tick; a transfer runs on every page.
        if (fLink.Cancel() || (!fRunning && fHost.ActivePageIndex() == kPageViewEventLog) || !fLink.IsOpen())
            return;
        // A reported comms fault ends any transfer with the connection message and drops the line
        // variant, so contact starts afresh next time.
        if (fLink.CommsFault()) {
            fLink.CloseComms();
            fHost.Beep();
            CloseStatus();
            FDataType = TDataType::dtNone;
            fLink.SetProtocolType(TPanelProtocol::ppNone);
            fHost.ShowMessage(TMessageKind::mkError, ConnectionErrorText(PortText()));
            Finish(TTransferOutcome::toFailed);
            return;
        }
        // The attempt count shows only while the link tries a variant without a handshake.
        if (fRunning && !fLink.HandshakeReceived() && fLink.ProtocolType() != TPanelProtocol::ppNone)
            ShowContactTry();
    });
}

void TTransferControl::PanelCommsHandshakeReceived()
{
    Guarded([&] {
        // Same choice as StartTransfer's open branch, except that a known version does not skip
        // the version request.
        if (FCheckNVM) {
            FCheckNVM = false;
            FDataRetry = 0;
            SendRequest(Request('B'));
        } else {
            SetStatus("Loading version information");
            SendRequest(Request('\\'));
        }
    });
}

void TTransferControl::PanelCommsPacketReceived(char CmdChar, const std::string& Packet)
{
    // Set before Guarded, so even a packet dropped below counts as this poll's answer.
    fAnsweredThisPoll = true;
    Guarded([&] {
        // Cancelled: the step is cleared and the packet dropped.
        if (fLink.Cancel()) {
            CloseStatus();
            FDataType = TDataType::dtNone;
            return;
        }
        if (!fLink.HandshakeReceived() || FDataType == TDataType::dtNone)
            return;
        if (CmdChar == 'A') {
            // The handshake reply: contact made, or the answer to a probe.
            if (fProbing)
                HandshakeAnsweredWhileProbing();
            return;
        }
        // A panel at this address speaks, so later silence is no longer probed.
        fPanelAnswered = true;
        // A 'k' packet is taken whatever was asked; any other must answer the outstanding request
        // by its command byte, or it is stray.
        if (CmdChar != 'k' && (!fExpectPacket || CmdChar != CommandOf(FRecordSent)))
            return;
        fExpectPacket = false;
        // fOnReply, when set, sees the record and the raw packet before decoding.
        if (fOnReply)
            fOnReply(FRecordSent, Packet);
        DecodePacket(TReply(Packet));
    });
}

// An ACK or NAK byte is the answer to a save record only while one is outstanding, and only the first
// answer of a poll counts: one record is outstanding, so a second answer in the same chunk of bytes (or
// one after a reply packet) was a byte of that packet or a stray byte.
bool TTransferControl::IsAckIgnored() const
{
    return fExpectPacket || fAnsweredThisPoll;
}

void TTransferControl::PanelCommsAck()
{
    // Set before Guarded: any ACK, ignored or not, shows that a panel answers.
    fPanelAnswered = true;
    Guarded([&] {
        if (fLink.Cancel()) {
            CloseStatus();
            FDataType = TDataType::dtNone;
            return;
        }
        if (IsAckIgnored())
            return;
        // Marked so that a second ACK or NAK in the same poll is ignored.
        fAnsweredThisPoll = true;
        AckReceived();
    });
}

void TTransferControl::PanelCommsNak()
{
    fPanelAnswered = true;
    Guarded([&] {
        if (fLink.Cancel())
            return;
        const auto step = static_cast<int>(FDataType);
        // Only steps with ordinals 11 to 44 take a NAK, less the steps listed below; any other NAK
        // is ignored.
        if (step <= 10 || step > 44)
            return;
        switch (FDataType) {
        case TDataType::dtSavePName2:
        case TDataType::dtSaveZoneNameOnly:
        case TDataType::dtZoneNonFire:
        case TDataType::dtLoadEventHistory:
        case TDataType::dtLoadPName:
        case TDataType::dtLoadCE_Event:
        case TDataType::dtLoadNetworkData:
        case TDataType::dtLoadFlashMemory:
            return;
        default:
            break;
        }
        if (IsAckIgnored())
            return;
        fAnsweredThisPoll = true;
        // Refusal noted so that, if re-sends run out, RetryRecord's message says the panel refused
        // the record.
        fRefused = true;
        RetryRecord(FDataRetry + 1);
    });
}

void TTransferControl::PanelCommsTimeOut()
{
    Guarded([&] {
        // Whatever part of a packet came before the silence belongs to no reply that can still complete.
        fLink.SetRxBuffer(std::string());
        // Silence after a NAK names the record as unanswered, not refused.
        fRefused = false;
        if (fProbing) {
            // Not even the handshake is answered: a silent line, whose attempts go on as ever.
            fProbing = false;
            fProbeFailed = true;
        } else if (fRunning && !fPanelAnswered && !fProbeFailed && FDataType != TDataType::dtNone &&
                   fLink.HandshakeReceived()) {
            ProbeForAnyPanel();
            return;
        }
        RetryRecord(FDataRetry + 1);
    });
}

void TTransferControl::PanelCommsInvalidChecksum()
{
    fPanelAnswered = true;
    Guarded([&] {
        // A damaged reply to the request outstanding re-sends it at once. A damaged "packet" with another
        // command byte, or one while a save record waits for its ACK, is stray bytes taken for a packet:
        // the rest of a reply may still be on its way, and a re-send now would draw a second reply that
        // could be taken for the answer to the next request. The input time-out re-sends the record once
        // the line has gone quiet.
        const std::string& bad = fLink.RxBuffer();
        // Re-sent only for a damaged reply to the outstanding request, once per poll.
        if (!fExpectPacket || fAnsweredThisPoll || bad.empty() || bad[0] != CommandOf(FRecordSent))
            return;
        fAnsweredThisPoll = true;
        fRefused = false;
        RetryRecord(FDataRetry + 1);
    });
}

void TTransferControl::PanelCommsOutputTimeout()
{
    // Only a message; the transfer's state is left as it stood.
    Guarded([&] { fHost.ShowMessage(TMessageKind::mkPlain, "Timed out"); });
}

void TTransferControl::PanelCommsInput(const std::string& Text)
{
    Guarded([&] {
        // Plain lines reach the log only on the event log page with no step running; text with a
        // NUL byte is dropped, and its last character is cut.
        if (FDataType != TDataType::dtNone || fHost.ActivePageIndex() != kPageViewEventLog || Text.empty() ||
            Text.find('\0') != std::string::npos)
            return;
        fHost.AppendEventLogLine(Text.substr(0, Text.size() - 1));
    });
}

void TTransferControl::PanelCommsLineLost()
{
    Guarded([&] {
        // The port is closed and the link back to Idle already. Nothing can come of waiting for the
        // panel: the transfer ends now, keeping what it has loaded. The state is settled before the
        // message, as a modal message box lets events run.
        if (!fRunning)
            return;
        // The port's reason text leads the message.
        std::string message = fLink.LastErrorText();
        const std::string stopped = StoppedSaveText();
        if (!stopped.empty())
            message += "\n" + stopped;
        fLink.SetCancel(true);
        FDataRetry = 0;
        fExpectPacket = false;
        CloseStatus();
        FDataType = TDataType::dtNone;
        fHost.ShowMessage(TMessageKind::mkError, message);
        fHost.RefreshAllPages();
        Finish(TTransferOutcome::toFailed);
    });
}

// ---- loads ----------------------------------------------------------------------------------------

void TTransferControl::DecodePacket(const TReply& Reply)
{
    TSiteFile& site = Site();
    // Every reply that arrives ends the attempts at its request: the limit of ten re-sends holds for
    // each record, also in the loop points, device names, non-fire flags, network matrix and day/night
    // replies, so that scattered faults over a long section do not add up to a failure.
    FDataRetry = 0;
    switch (Reply.Command()) {
    case 'B':
        // The 'B' reply says whether the link is fitted; FCheckNVM cleared so the check is not
        // asked again by PanelCommsHandshakeReceived.
        FEELinkFitted = DecodeLinkReply(Reply);
        FCheckNVM = false;
        if (FEELinkFitted) {
            SetStatus("Loading version information");
            SendRequest(Request('\\'));
            break;
        }
        // No silence may re-send the request while the question is open.
        fLink.SetEnableTimeOut(false);
        if (fHost.AskAbortRetry(kNVMQuestion) == TAbortRetry::arRetry) {
            SendRequest(Request('B'));
        } else {
            fLink.SetCancel(true);
            Stop(TTransferOutcome::toCancelled);
        }
        break;
    case '\\':
        DecodeVersionReply(Reply, site);
        // Set on every version reply, before the first step, so the cause and effect sections
        // count to it.
        FMAX_CE_EVENTS = kCERuleCount;
        BeginDataType();
        break;
    case 'V':
        LoopTypeReceived(Reply);
        break;
    case 'I':
        PointReceived(Reply);
        break;
    case 'C':
        NameReceived(Reply);
        break;
    case 'E':
        // Zone name and settings are asked in pairs for the same zone; ZoneSettingsReceived moves
        // on to the next.
        DecodeZoneNameReply(Reply, *site.ZoneList()->GetZone(FDataCount));
        SendRequest(ItemRequest('Z', FDataCount));
        break;
    case 'Z':
        ZoneSettingsReceived(Reply);
        break;
    case 'M':
        GroupReceived(Reply);
        break;
    case 'i':
        SetReceived(Reply);
        break;
    case 'G':
        // Site chain: G, K, O, Q, X, S, m, o, one request after each reply; the 'X' reply is not
        // decoded.
        DecodeMaintStringReply(Reply, site);
        SendRequest(Request('K'));
        break;
    case 'K':
        // The next request goes first: a date the panel cannot have is reported, and the load goes on.
        SendRequest(Request('O'));
        DecodeMaintDateReply(Reply, site);
        break;
    case 'O':
        fHost.SetAccessLevel2Text(IntToStr(DecodeAccessLevel2Reply(Reply)));
        SetProgressPosition(2);
        SendRequest(Request('Q'));
        break;
    case 'Q':
        fHost.SetAccessLevel3Text(IntToStr(DecodeAccessLevel3Reply(Reply, site)));
        SendRequest(Request('X'));
        break;
    case 'X':
        SetProgressPosition(3);
        SendRequest(Request('S'));
        break;
    case 'S':
        DecodePhasedReply(Reply, site);
        SendRequest(Request('m'));
        break;
    case 'm':
        DecodeQuiescentReply(Reply, site);
        SetProgressPosition(4);
        SendRequest(Request('o'));
        break;
    case 'o':
        DecodeDayNightReply(Reply, site);
        // A load of everything goes on with the network; a site load alone ends.
        SectionLoaded(TDataType::dtLoadRepeaterList, TDataType::dtNone);
        break;
    case ']':
        // Network chain: a name and a fitted request per panel, then 'u', 'e' and 'g'; the 'e'
        // reply is not decoded.
        DecodeRepeaterNameReply(Reply, site, FDataCount);
        SendRequest(ItemRequest('a', FDataCount));
        break;
    case 'a':
        RepeaterFittedReceived(Reply);
        break;
    case '_':
        DecodeOutputNameReply(Reply, site, FDataCount);
        SendRequest(ItemRequest('c', FDataCount));
        break;
    case 'c':
        OutputFittedReceived(Reply);
        break;
    case 'u':
        DecodeNetworkMatrixReply(Reply, site);
        SendRequest(Request('e'));
        break;
    case 'e':
        SendRequest(Request('g'));
        break;
    case 'g':
        fHost.SetPanelNameText(DecodePanelNameReply(Reply));
        SectionLoaded(TDataType::dtLoadCE_Event, TDataType::dtNone);
        break;
    case 's':
        CERuleReceived(Reply);
        break;
    case 'k':
        // A non-fire reply fills the zones' flags; a load of everything goes on with the groups,
        // anything else ends.
        DecodeNonFireReply(Reply, *site.ZoneList());
        SectionLoaded(TDataType::dtLoadGroupList, TDataType::dtNone);
        break;
    case 'q':
        EventReceived(Reply);
        break;
    case 'w':
        TextReceived(Reply);
        break;
    default:
        break;
    }
}

void TTransferControl::LoopTypeReceived(const TReply& Reply)
{
    TSiteFile& site = Site();
    // Cleared so the BeginDataType at the end goes on past the loop type.
    FLoadLoopType = false;
    const TLoopTypeReply r = DecodeLoopTypeReply(Reply);
    fHost.SetNoOfLoops(r.Loops);
    // Loop-2 sections drop out of the bar when the panel has one loop.
    fProgress.SetIncluded(TDataType::dtLoadLoop2, r.Loops >= 2);
    fProgress.SetIncluded(TDataType::dtSavePData2, r.Loops >= 2);
    const int current = static_cast<int>(site.SystemType());
    // When the loop type is to be written, the panel's protocol must equal the site's: nothing is
    // changed, the transfer fails.
    if (FSaveLoopType) {
        if (r.Protocol != current) {
            FDataType = TDataType::dtNone;
            FSaveLoopType = false;
            CloseStatus();
            fHost.ShowMessage(TMessageKind::mkWarning, "The panel protocol does not match the tools");
            Finish(TTransferOutcome::toFailed);
            return;
        }
    } else if (r.Protocol == static_cast<int>(TSystemType::stVANTLoop) && !fHost.VANT_Protocol_Available()) {
        FDataType = TDataType::dtNone;
        CloseStatus();
        fHost.ShowMessage(TMessageKind::mkWarning, "Panel Protocol unavailable");
        Finish(TTransferOutcome::toFailed);
        return;
    }
    // A protocol beyond stVANTLoop is refused outright, and the link is cancelled.
    if (r.Protocol > static_cast<int>(TSystemType::stVANTLoop)) {
        fLink.SetCancel(true);
        FDataType = TDataType::dtNone;
        CloseStatus();
        fHost.ShowMessage(TMessageKind::mkError, "Error: Invalid loop type");
        Finish(TTransferOutcome::toFailed);
        return;
    }
    // A load adopts the panel's protocol, and the host updates its protocol controls.
    if (r.Protocol != current) {
        site.SetSystemType(static_cast<TSystemType>(r.Protocol));
        fHost.RefreshProtocolControls();
    }
    fLink.SetCancel(false);
    fHost.ShowStatus(true);
    BeginDataType();
}

void TTransferControl::PointReceived(const TReply& Reply)
{
    TSiteFile& site = Site();
    const bool loop2 = FDataType == TDataType::dtLoadLoop2;
    // A loop-2 reply on a one-loop site ends the load.
    if (loop2 && site.NoOfLoops() < 2) {
        EndLoad();
        return;
    }
    if (FDataType != TDataType::dtLoadLoop1 && !loop2)
        return;
    TZYLLoop& loop = loop2 ? *site.ZYLLoop2() : *site.ZYLLoop1();
    DecodePointReply(Reply, loop, FDataCount);
    // With N devices, points 1 to N are asked; the reply for point N ends the loop.
    if (FDataCount >= site.NoLoopDevices()) {
        fHost.RefreshActivePage();
        LoopLoaded(loop2 ? 2 : 1);
        return;
    }
    ++FDataCount;
    SetStatus("Loading data for Loop " + IntToStr(loop2 ? 2 : 1) + " - Point " + PointText(FDataCount));
    SetProgressPosition(FDataCount);
    SendRequest(PointRequest(site.SystemType(), loop2 ? 2 : 1, FDataCount));
}

void TTransferControl::LoopLoaded(int LoopNumber)
{
    // Bit 1 for loop 1, bit 2 for loop 2, read by NamesLoaded.
    fLoadedLoops |= LoopNumber == 2 ? 2U : 1U;
    // A load of everything goes from loop 1 to loop 2 when there are two; otherwise the names
    // follow.
    if (FLoadAll && LoopNumber == 1 && Site().NoOfLoops() >= 2)
        FDataType = TDataType::dtLoadLoop2;
    else
        FDataType = TDataType::dtLoadPName;
    BeginDataType();
}

void TTransferControl::NameReceived(const TReply& Reply)
{
    // The first reply clears the document's names before any is added.
    if (FDataCount == 0)
        fHost.ClearDeviceNames();
    const std::optional<std::string> name = DecodeNameReply(Reply);
    // An empty answer ends the names.
    if (!name) {
        NamesLoaded();
        return;
    }
    fHost.AddDeviceName(*name);
    ++FDataCount;
    // The panel holds 256 names at most; a request beyond would wrap round to name 0.
    if (FDataCount >= TDeviceNameList::kMaxNames) {
        NamesLoaded();
        return;
    }
    SetStatus("Loading Device Name " + IntToStr(FDataCount + 1));
    SetProgressPosition(FDataCount);
    SendRequest(ItemRequest('C', FDataCount));
}

void TTransferControl::NamesLoaded()
{
    // The names go to the devices of the loops this transfer loaded (both, for a names load alone): the
    // other loop's devices hold indexes into the document's list, not the panel's.
    const bool all = fLoadedLoops == 0;
    // Names apply to the loops this transfer loaded, or both when it loaded none.
    fHost.ApplyNameIndexes(all || (fLoadedLoops & 1U) != 0, all || (fLoadedLoops & 2U) != 0);
    fHost.RefreshActivePage();
    // A loop load ends with its names, wherever it was started: the zones are not the loop's.
    if (FLoadAll) {
        FDataType = TDataType::dtLoadZoneList;
        BeginDataType();
        return;
    }
    EndLoad();
}

void TTransferControl::ZoneSettingsReceived(const TReply& Reply)
{
    DecodeZoneSettingsReply(Reply, *Site().ZoneList()->GetZone(FDataCount));
    // After zone kZoneCount: a load of everything goes on with groups, a zone load with the site.
    if (FDataCount >= kZoneCount) {
        SectionLoaded(TDataType::dtLoadGroupList, TDataType::dtLoadSite);
        return;
    }
    ++FDataCount;
    SetStatus(ZoneText("Loading data for ", FDataCount));
    SetProgressPosition(FDataCount);
    SendRequest(ItemRequest('E', FDataCount));
}

void TTransferControl::GroupReceived(const TReply& Reply)
{
    // The reply to request kZoneCount + 1 is not decoded; it only ends the section.
    if (FDataCount > kZoneCount) {
        SectionLoaded(TDataType::dtLoadSetList, TDataType::dtLoadSite);
        return;
    }
    const TGroupReplyExtras extras = DecodeGroupReply(Reply, Site(), FDataCount);
    if (extras.AlertTone && extras.EvacTone)
        fHost.SetToneSelections(*extras.AlertTone, *extras.EvacTone);
    ++FDataCount;
    SetStatus(ZoneText("Loading group data for ", FDataCount));
    SetProgressPosition(FDataCount);
    SendRequest(ItemRequest('M', FDataCount));
}

void TTransferControl::SetReceived(const TReply& Reply)
{
    // Zones run 0 to kZoneCount; the reply to the request past them ends the section.
    if (FDataCount > kZoneCount) {
        SectionLoaded(TDataType::dtLoadSite, TDataType::dtNone);
        return;
    }
    const std::optional<int> delay = DecodeSetReply(Reply, *Site().ZoneList()->GetZone(FDataCount));
    if (delay)
        fHost.SetOutputSetDelayTime(*delay);
    ++FDataCount;
    SetStatus(ZoneText("Loading output set data for ", FDataCount));
    SetProgressPosition(FDataCount);
    SendRequest(ItemRequest('i', FDataCount));
}

void TTransferControl::RepeaterFittedReceived(const TReply& Reply)
{
    DecodeRepeaterFittedReply(Reply, Site(), FDataCount);
    // After the last panel, the network matrix request.
    if (FDataCount >= kNetworkPanels) {
        SendRequest(Request('u'));
        return;
    }
    ++FDataCount;
    SetStatus("Loading Network data for Panel " + IntToStr(FDataCount));
    SetProgressPosition(FDataCount);
    SendRequest(ItemRequest(']', FDataCount));
}

void TTransferControl::OutputFittedReceived(const TReply& Reply)
{
    DecodeOutputFittedReply(Reply, Site(), FDataCount);
    // After the last output, the 'e' request rejoins the network chain.
    if (FDataCount >= kNetworkPanels) {
        SendRequest(Request('e'));
        return;
    }
    ++FDataCount;
    SetStatus("Loading data for zonal output " + IntToStr(FDataCount));
    SetProgressPosition(FDataCount);
    SendRequest(ItemRequest('_', FDataCount));
}

void TTransferControl::CERuleReceived(const TReply& Reply)
{
    DecodeCERuleReply(Reply, *Site().C_ETable(), FDataCount);
    // Counts to FMAX_CE_EVENTS, set by the version reply.
    if (FDataCount >= FMAX_CE_EVENTS) {
        SectionLoaded(TDataType::dtNone, TDataType::dtNone);
        return;
    }
    ++FDataCount;
    SetStatus("Loading data for Event " + IntToStr(FDataCount));
    SetProgressPosition(FDataCount);
    SendRequest(ItemRequest('s', FDataCount));
}

// The end of a loaded section: the load-all transfer goes on with LoadAllNext, a single section with
// SingleNext (dtNone: the transfer ends).
void TTransferControl::SectionLoaded(TDataType LoadAllNext, TDataType SingleNext)
{
    // The page shows each loaded section before the next starts or the load ends.
    fHost.RefreshActivePage();
    const TDataType next = FLoadAll ? LoadAllNext : SingleNext;
    if (next == TDataType::dtNone) {
        EndLoad();
        return;
    }
    FDataType = next;
    BeginDataType();
}

void TTransferControl::EventReceived(const TReply& Reply)
{
    // A reply with N() of zero ends the history, and plain text mode comes back for the live log.
    if (Reply.N() == 0) {
        CloseStatus();
        FDataType = TDataType::dtNone;
        fLink.SetIsASCIIOnly(true);
        Finish(TTransferOutcome::toCompleted);
        return;
    }
    fHost.AppendEventLogLine(Reply.Text());
    ++FDataCount;
    SetProgressPosition(FDataCount);
    SetStatus("Loading event #" + IntToStr(FDataCount));
    // Each request carries the clear choice made at the start.
    SendRequest(EventRequest(FEvent_Clear == kEventClearYes, FDataCount));
}

void TTransferControl::TextReceived(const TReply& Reply)
{
    const TTextReply text = DecodeTextReply(Reply);
    TPanelTextTable& table = fHost.TextTable();
    table.FillLastRow(text.Text);
    // Texts go on while the panel reports more.
    if (text.More) {
        ++FDataCount;
        SetProgressPosition(FDataCount);
        SetStatus("Loading Texts " + IntToStr(FDataCount));
        SendRequest(TextRequest(FDataCount));
        return;
    }
    CloseStatus();
    FDataType = TDataType::dtNone;
    table.RemoveLastRows(2);
    Finish(TTransferOutcome::toCompleted);
}

// ---- saves ----------------------------------------------------------------------------------------

void TTransferControl::AckReceived()
{
    // Switches on the step of the record just acknowledged.
    switch (FDataType) {
    case TDataType::dtSavePName1:
        ++FDataCount;
        // With N names, records 0 to N and the end record N + 1 are sent; the end record's ACK
        // makes FDataCount N + 2 and moves on.
        if (FDataCount <= fHost.DeviceNameCount() + 1)
            SendName(FDataCount);
        else
            NamesSaved();
        break;
    case TDataType::dtSavePData1:
    case TDataType::dtSavePData2:
        SendNextPoint();
        break;
    case TDataType::dtSaveZoneName:
        // A zone name's ACK sends the same zone's timers.
        SendZoneTimers(FDataCount);
        break;
    case TDataType::dtSaveZoneTimer:
        ++FDataCount;
        // After the timers of zone kZoneCount come the non-fire flags.
        if (FDataCount > kZoneCount) {
            FDataType = TDataType::dtSaveZoneNonFire;
            BeginDataType();
        } else {
            SendZoneName(FDataCount);
        }
        break;
    case TDataType::dtSaveZoneNonFire:
        // The non-fire record's own time-out ends with its ACK.
        fLink.SetInputTimeOut(kAfterNonFireInputTimeOut);
        // A save of everything goes on with the groups; a zone save ends with the phased, normal
        // string and day/night records.
        if (FSaveAll) {
            FDataType = TDataType::dtSaveZGroup;
            BeginDataType();
        } else {
            SendSiteRecord(TDataType::dtSavePhasedSettings);
        }
        break;
    case TDataType::dtSaveZGroup:
        ++FDataCount;
        // Groups run 1 to kZoneCount; then a save of everything goes on with sets, a group save
        // with the three site records.
        if (FDataCount <= kZoneCount) {
            SendGroup(FDataCount);
        } else if (FSaveAll) {
            FDataType = TDataType::dtSaveZoneSet;
            BeginDataType();
        } else {
            SendSiteRecord(TDataType::dtSavePhasedSettings);
        }
        break;
    case TDataType::dtSaveZoneSet:
        ++FDataCount;
        // Sets run 0 to kZoneCount; a save of everything then goes on with the site.
        if (FDataCount <= kZoneCount) {
            SendSet(FDataCount);
        } else if (FSaveAll) {
            FDataType = TDataType::dtSaveMaintName;
            BeginDataType();
        } else {
            EndSave();
        }
        break;
    case TDataType::dtSaveMaintName:
        // The nine site records follow one another; SendSiteRecord skips the date and clock when
        // the host says so.
        SendSiteRecord(TDataType::dtSaveMaintDate);
        break;
    case TDataType::dtSaveMaintDate:
        SendSiteRecord(TDataType::dtSaveAL2Code);
        break;
    case TDataType::dtSaveAL2Code:
        SendSiteRecord(TDataType::dtSaveAL3Code);
        break;
    case TDataType::dtSaveAL3Code:
        SendSiteRecord(TDataType::dtSaveFaultLockoutTime);
        break;
    case TDataType::dtSaveFaultLockoutTime:
        SendSiteRecord(TDataType::dtSavePCTime);
        break;
    case TDataType::dtSavePCTime:
        SendSiteRecord(TDataType::dtSavePhasedSettings);
        break;
    case TDataType::dtSavePhasedSettings:
        SendSiteRecord(TDataType::dtSaveQuiesName);
        break;
    case TDataType::dtSaveQuiesName:
        SendSiteRecord(TDataType::dtSaveDayNight);
        break;
    case TDataType::dtSaveDayNight:
        SiteSaved();
        break;
    case TDataType::dtSaveRepeaterName:
        // Each network panel takes a name and then a fitted record.
        SendSave(EncodeRepeaterFittedRecord(FDataCount, Site().RepeaterList()->GetRepeater(FDataCount)->Fitted()),
                 TDataType::dtSaveRepeaterFitted);
        break;
    case TDataType::dtSaveRepeaterFitted:
        ++FDataCount;
        // After the last panel: segment, matrix and panel name.
        if (FDataCount <= kNetworkPanels)
            SendRepeaterName(FDataCount);
        else
            SendSave(EncodeSegmentRecord(Site().RepeaterList()->Segment()), TDataType::dtSaveNetworkData);
        break;
    case TDataType::dtSaveNetworkData:
        SendSave(EncodeNetworkMatrixRecord(Site()), TDataType::dtSaveSegmentNumber);
        break;
    case TDataType::dtSaveSegmentNumber:
        SendSave(EncodePanelNameRecord(fHost.PanelNameText()), TDataType::dtSavePanelName);
        break;
    case TDataType::dtSavePanelName:
        // A save of everything ends with cause and effect; a network save ends here.
        if (FSaveAll) {
            FDataType = TDataType::dtSaveCE_Event;
            BeginDataType();
        } else {
            EndSave();
        }
        break;
    case TDataType::dtSaveOutputName:
        SendSave(EncodeOutputFittedRecord(FDataCount, Site().RepeaterList()->GetOutput(FDataCount)->Fitted()),
                 TDataType::dtSaveOutputFitted);
        break;
    case TDataType::dtSaveOutputFitted:
        ++FDataCount;
        if (FDataCount <= kNetworkPanels)
            SendOutputName(FDataCount);
        else
            SendSave(EncodePanelNameRecord(fHost.PanelNameText()), TDataType::dtSavePanelName);
        break;
    case TDataType::dtSaveCE_Event:
        ++FDataCount;
        // Rules 1 to FMAX_CE_EVENTS.
        if (FDataCount <= FMAX_CE_EVENTS)
            SendCERule(FDataCount);
        else
            EndSave();
        break;
    case TDataType::dtSaveFlashMemory:
        ++FDataCount;
        // Rows 0 to RowCount and the end record RowCount + 1, as SendText sends them.
        if (FDataCount <= fHost.TextTable().RowCount() + 1) {
            SendText(FDataCount);
        } else {
            CloseStatus();
            FDataType = TDataType::dtNone;
            fHost.RefreshControls();
            Finish(TTransferOutcome::toCompleted);
        }
        break;
    default:
        break;
    }
}

void TTransferControl::SendNextPoint()
{
    TSiteFile& site = Site();
    const bool loop2 = FDataType == TDataType::dtSavePData2;
    // A loop-2 save on a one-loop site ends the save.
    if (loop2 && site.NoOfLoops() < 2) {
        EndSave();
        return;
    }
    ++FDataCount;
    // Past the last device the loop is done.
    if (FDataCount > site.NoLoopDevices()) {
        LoopSaved();
        return;
    }
    TZYLLoop& loop = loop2 ? *site.ZYLLoop2() : *site.ZYLLoop1();
    const int loopNumber = loop2 ? 2 : 1;
    SendSave(EncodePointRecord(loop, loopNumber, FDataCount), FDataType);
    // The type-changed flag is cleared once the point's record has been built and sent.
    loop.GetDevice(FDataCount)->SetTypeChanged(false);
    SetStatus("Saving data for Loop " + IntToStr(loopNumber) + " - Point " + PointText(FDataCount));
    SetProgressPosition(FDataCount);
}

void TTransferControl::LoopSaved()
{
    // A save of everything goes from loop 1 to loop 2 when there are two, then to the names.
    if (FSaveAll && FDataType == TDataType::dtSavePData1 && Site().NoOfLoops() >= 2)
        FDataType = TDataType::dtSavePData2;
    else
        FDataType = TDataType::dtSavePName1;
    BeginDataType();
}

// Name record i (0 to the number of names: the last is empty), then the end record.
void TTransferControl::SendName(int i)
{
    const int count = fHost.DeviceNameCount();
    if (i > count) {
        SendSave(NameEndRecord(), TDataType::dtSavePName1);
        return;
    }
    // The record at index count carries an empty name.
    SendSave(EncodeNameRecord(i, i < count ? fHost.DeviceName(i) : std::string()), TDataType::dtSavePName1);
    SetStatus("Saving Point Description " + IntToStr(i));
    SetProgressPosition(i);
}

void TTransferControl::NamesSaved()
{
    if (FSaveAll) {
        FDataType = TDataType::dtSaveZoneTimer;
        BeginDataType();
        return;
    }
    if (fHost.ActivePageIndex() == kPageLoopSummary) {
        // A loop save from the loop summary goes on with the zones, which pass the output delay check
        // as every zone save does.
        if (!DelayCheck()) {
            // DelayCheck has shown its messages; the save stops as failed.
            Stop(TTransferOutcome::toFailed);
            return;
        }
        FDataType = TDataType::dtSaveZoneTimer;
        BeginDataType();
        return;
    }
    EndSave();
}

void TTransferControl::SendZoneName(int i)
{
    // Progress and status come from the name record; SendZoneTimers sets no status.
    SendSave(EncodeZoneNameRecord(i, Site().ZoneList()->GetZone(i)->Name()), TDataType::dtSaveZoneName);
    SetStatus(ZoneText("Saving data for ", i));
    SetProgressPosition(i);
}

void TTransferControl::SendZoneTimers(int i)
{
    SendSave(EncodeZoneTimersRecord(*Site().ZoneList()->GetZone(i), i), TDataType::dtSaveZoneTimer);
    SetProgressPosition(i);
}

void TTransferControl::SendGroup(int i)
{
    const TSystemType protocol = Site().SystemType();
    // Tone indexes depend on the site's protocol.
    SendSave(EncodeGroupRecord(Site(), i, fHost.AlertToneIndex(protocol), fHost.EvacToneIndex(protocol)),
             TDataType::dtSaveZGroup);
    SetStatus(ZoneText("Saving group data for ", i));
    SetProgressPosition(i);
}

void TTransferControl::SendSet(int i)
{
    // Every set record carries the host's output set delay time.
    SendSave(EncodeSetRecord(*Site().ZoneList()->GetZone(i), i, fHost.OutputSetDelayTime()), TDataType::dtSaveZoneSet);
    SetStatus(ZoneText("Saving output set data for ", i));
    SetProgressPosition(i);
}

// Sends the site record of Step, or of the next step when Step is skipped.
void TTransferControl::SendSiteRecord(TDataType Step)
{
    TSiteFile& site = Site();
    constexpr TDataType kSiteRecords[] = {
        TDataType::dtSaveMaintName,      TDataType::dtSaveMaintDate,        TDataType::dtSaveAL2Code,
        TDataType::dtSaveAL3Code,        TDataType::dtSaveFaultLockoutTime, TDataType::dtSavePCTime,
        TDataType::dtSavePhasedSettings, TDataType::dtSaveQuiesName,        TDataType::dtSaveDayNight};
    const auto* record = std::find(std::begin(kSiteRecords), std::end(kSiteRecords), Step);
    // Position from the place in the list: dtSaveAL2Code is third, position 3.
    SetProgressPosition(static_cast<int>(record - std::begin(kSiteRecords)) + 1);
    switch (Step) {
    case TDataType::dtSaveMaintName:
        SendSave(EncodeMaintStringRecord(site.MaintenanceString()), Step);
        break;
    case TDataType::dtSaveMaintDate: {
        std::optional<std::string> record;
        // The date is sent only when the host asks for it; otherwise the chain goes straight on to
        // the Access Level 2 code.
        if (fHost.SendMaintenanceDate())
            record = EncodeMaintDateRecord(site.MaintenanceDate());
        if (record)
            SendSave(*record, Step);
        else
            SendSiteRecord(TDataType::dtSaveAL2Code);
        break;
    }
    case TDataType::dtSaveAL2Code:
        // The code is converted from the host's text.
        SendSave(EncodeAccessLevel2Record(StrToInt(fHost.AccessLevel2Text())), Step);
        break;
    case TDataType::dtSaveAL3Code:
        SetStatus("Saving Password data");
        SendSave(EncodeAccessLevel3Record(StrToInt(fHost.AccessLevel3Text()), site), Step);
        break;
    case TDataType::dtSaveFaultLockoutTime:
        SendSave(EncodeFaultLockoutRecord(site), Step);
        break;
    case TDataType::dtSavePCTime:
        // The clock is sent only when the host asks for it; otherwise the chain goes on to the
        // phased settings.
        if (fHost.SendClock())
            SendSave(EncodeClockRecord(fHost.CurrentDateTime()), Step);
        else
            SendSiteRecord(TDataType::dtSavePhasedSettings);
        break;
    case TDataType::dtSavePhasedSettings:
        SendSave(EncodePhasedRecord(site), Step);
        break;
    case TDataType::dtSaveQuiesName:
        SetStatus("Saving Quiescent String");
        SendSave(EncodeQuiescentRecord(fHost.QuiescentText()), Step);
        break;
    case TDataType::dtSaveDayNight:
        SendSave(EncodeDayNightRecord(site), Step);
        break;
    default:
        break;
    }
}

void TTransferControl::SiteSaved()
{
    // A save of everything goes on with the network; a site save ends.
    if (FSaveAll) {
        FDataType = TDataType::dtSaveRepeaterFitted;
        BeginDataType();
        return;
    }
    EndSave();
}

void TTransferControl::SendRepeaterName(int i)
{
    // The name record goes first; its ACK sends the panel's fitted record.
    SendSave(EncodeRepeaterNameRecord(i, Site().RepeaterList()->GetRepeater(i)->Name()), TDataType::dtSaveRepeaterName);
    SetStatus("Saving Network data for Panel " + IntToStr(i));
    SetProgressPosition(i);
}

void TTransferControl::SendOutputName(int i)
{
    SendSave(EncodeOutputNameRecord(i, Site().RepeaterList()->GetOutput(i)->Name()), TDataType::dtSaveOutputName);
    SetStatus("Saving data for zonal output " + IntToStr(i));
    SetProgressPosition(i);
}

void TTransferControl::SendCERule(int i)
{
    // One rule record per ACK, from 1 to FMAX_CE_EVENTS.
    SendSave(EncodeCERuleRecord(*Site().C_ETable(), i), TDataType::dtSaveCE_Event);
    SetStatus("Saving data for Event " + IntToStr(i));
    SetProgressPosition(i);
}

// Text record i (0 to the number of rows: the last is empty), then the end record.
void TTransferControl::SendText(int i)
{
    const int rows = fHost.TextTable().RowCount();
    if (i > rows) {
        SendSave(TextEndRecord(), TDataType::dtSaveFlashMemory);
        return;
    }
    SendSave(EncodeTextRecord(i, fHost.TextTable().Translated(i)), TDataType::dtSaveFlashMemory);
    // The status counts from 1 while records count from 0.
    SetStatus("Saving Texts " + IntToStr(i + 1));
    SetProgressPosition(i);
}

} // namespace krn
