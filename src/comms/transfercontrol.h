#pragma once

#include "comms/krnpanelcomms.h"
#include "comms/loadmessages.h"
#include "comms/transferhost.h"
#include "comms/transferprogress.h"
#include "comms/transfertypes.h"
#include "site/siterules.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace krn {

// The texts of making contact, with the port as the host names it and the panel number addressed.
// While contact is made: "Establishing communications with the KRN (panel 1 on ttyS0)", then from the
// second attempt "No answer yet from panel 1 on ttyS0: try 4 of 24".
std::string ContactStatusText(int Panel, const std::string& Port);
std::string NoAnswerYetText(int Panel, const std::string& Port, int Try, int Tries);
// No panel answered the handshake on any line variant.
std::string ConnectionErrorText(const std::string& Port);
// A panel answers the handshake (addressed to every panel) but nothing addressed to the panel number.
std::string WrongPanelText(int Panel, const std::string& Port);
// What a transfer that began with Step (All: the load or save of everything) did, with which panel, on
// which port and in how long: "Loaded everything from panel 1 on ttyUSB0 in 17 s", "Saving loop 1 to
// panel 2 on ttyUSB0 failed after 44 s", "Loading the zone configuration from panel 1 on ttyS0 was
// cancelled after 3.5 s".
std::string TransferDoneText(TDataType Step, bool All, TTransferOutcome Outcome, int Panel, const std::string& Port,
                             std::uint64_t Ms);

// The transfers between the site document and the panel: a state machine keyed by the step FDataType
// that the main window runs (its buttons call the operations below) and that runs inside the panel link's
// events. A transfer opens the port and makes contact (the link's handshake), reads the panel's version
// texts, checks the programming link before a save, then steps through its section one record at a
// time: a load step sends a request and continues from the reply packet (decoded into the document,
// loadmessages.h), a save step sends a record encoded from the document (savemessages.h) and continues
// from the acknowledgement. NAK, a bad checksum or silence re-send the last record, ten times at most.
// The load-all and save-all transfers chain the sections in a fixed order. What the user interface shows
// and answers goes through a TTransferHost.
//
// The control installs itself as the link's handler of OnTick, OnHandshakeReceived, OnPacketReceived,
// OnAck, OnNak, OnTimeOut, OnInvalidChecksum, OnOutputTimeout, OnInput and OnLineLost (and removes itself
// when it is destroyed). Wiring: configure the link (ConfigureKRNPanelLink), give it its device, poll timer, clock
// and wait host, then build the control on it and on the host.
//
// Beyond the documented behaviour, the control keeps the one-record-outstanding rule where the panel's
// bytes could otherwise break it:
//  - a reply packet is decoded only while a transfer runs and only when it answers the request
//    outstanding (same command byte; the non-fire reply "k" is accepted at any time during a transfer),
//    so a late or repeated reply cannot be stored under the wrong item or derail a chain;
//  - ACK and NAK bytes are acted on only while a save record is outstanding, never when they were part
//    of a reply packet (the link raises them for every such byte), and only the first of a poll's bytes
//    (a second answer to the one record outstanding is a stray byte);
//  - a packet with a bad checksum re-sends the request at once only when it carries the request's command
//    byte; other damaged "packets" are stray bytes taken for a packet, and the time-out re-sends once
//    the line is quiet (so that no second reply to one request can be taken for the next one);
//  - a partial packet left in the link by silence is dropped before the record is sent again, and at the
//    start of a transfer;
//  - no record is put on the line before contact has been made (the link's handshake does that);
//  - the limit of ten re-sends holds for every record: each reply decoded and each record sent resets
//    the count of failed attempts (also for loop points, device names and the other records where the
//    count would otherwise run on over a whole section);
//  - the device names load stops after 256 names, as the panel holds no more;
//  - an error raised while a reply or an acknowledgement is handled is shown as an error message; when
//    nothing was sent during that handler, the transfer ends there instead of waiting for a time-out;
//  - a serial line lost while a transfer runs (an adapter unplugged, the program at the other end of a
//    pseudo-terminal ended) ends the transfer at once as a failure with one message that names the port
//    and the reason ("The serial port /dev/ttyUSB0 was lost: the device was removed."), instead of ten
//    time-outs and "Error: cannot communicate with KRN". What was loaded stays in the document, the port
//    is closed, and the next transfer opens it again. A line lost between transfers ends the contact
//    without a message;
//  - "Cannot open serial port" is followed, on a line of its own, by the port and the reason when the
//    serial device can tell it ("The serial port /dev/ttyUSB0 cannot be opened: it is in use by another
//    program.");
//  - while contact is made, the status text names the panel and the port and counts the attempts
//    (ContactStatusText, NoAnswerYetText), and a handshake that fails names the port
//    (ConnectionErrorText). The last line variant gets the attempts that fit in one turn of the
//    handshake's progress bar (two at the 4 s input time-out): 24 attempts in all;
//  - a panel number no panel answers to: the handshake is addressed to every panel, the records to the
//    panel number. When the first record of a transfer meets silence, the handshake is sent again; a
//    panel that answers it twice while the record goes unanswered twice is not the panel asked for, and
//    the transfer ends at once with WrongPanelText instead of ten silent attempts and "Error: cannot
//    communicate with KRN". A handshake that goes unanswered too is a silent line: the record's
//    attempts go on as before;
//  - the status window's progress bar runs once over the whole transfer, however many sections it
//    chains (TTransferProgress); while contact is made it stands at 0;
//  - while the cancel question is open the transfer pauses: the link is held, so nothing is read, sent,
//    re-sent or timed out; No goes on from where it stood (a reply that came meanwhile is read then),
//    Yes ends it. A second Cancel while the question is open asks nothing;
//  - a load over unsaved changes asks first (TTransferHost::ConfirmLoad);
//  - a loop load brings the loop's devices and their names, and nothing else: the names the panel holds
//    are given to the devices of the loops loaded only, and a loop load started on the loop summary does
//    not go on with the zones;
//  - a transfer started while the event log page is shown runs as on any other page: the link leaves
//    plain-text mode for it and returns to it at the end;
//  - every save, of a section or of everything, first checks the values of the records it will send
//    against the document rules (siterules.h), together with the output delay limit, before the port is
//    opened: with a value beyond them nothing is sent and the host shows the list;
//  - a record the panel refuses more than ten times is named ("Error: the panel refused the name of zone
//    3."), and a record that draws no answer is named after "Error: cannot communicate with KRN";
//  - a save of everything that stops part way (a refused record, a lost line, an error) says which
//    sections were written and which were not: the panel then holds a mix of old and new settings.
//
// Lifetime: the control is used from inside its own functions by questions and message boxes that run
// events (a nested event loop), so its owner must not destroy it while one of its functions is on the
// stack (InUse). The end of a transfer is raised when control has left the last of them: a transfer that
// ends while a question of its own is open ends after the question has been answered.
class TTransferControl {
public:
    static constexpr int kMaxRetries = 10;
    static constexpr int kZoneCount = 40;    // zones 1 to 40 (33 to 40: the networked panels)
    static constexpr int kNetworkPanels = 8; // network panels and zonal outputs 1 to 8
    static constexpr std::uint32_t kNonFireInputTimeOut = 5000;
    static constexpr std::uint32_t kAfterNonFireInputTimeOut = 1000;

    TTransferControl(TKRNPanelComms& Link, TTransferHost& Host);
    ~TTransferControl();
    TTransferControl(const TTransferControl&) = delete;
    TTransferControl& operator=(const TTransferControl&) = delete;

    TKRNPanelComms& Link() { return fLink; }
    // Installs the control as the link's handler again (the constructor does it), after another control
    // on the same link has been used.
    void AttachToLink();
    // Removes the control's handlers from the link, when they are still the link's (the destructor does
    // it too).
    void DetachFromLink();
    // One of the control's functions is running (further down the stack, under a question or a message
    // box): the control must not be destroyed now.
    bool InUse() const { return fCallDepth > 0; }
    TTransferHost& Host() { return fHost; }

    // ---- transfer state ------------------------------------------------------------------------------

    TDataType DataType() const { return FDataType; }
    void SetDataType(TDataType Value) { FDataType = Value; }
    bool LoadAll() const { return FLoadAll; }
    bool SaveAll() const { return FSaveAll; }
    bool LoadLoopType() const { return FLoadLoopType; }
    bool SaveLoopType() const { return FSaveLoopType; }
    bool CheckNVM() const { return FCheckNVM; }
    bool EELinkFitted() const { return FEELinkFitted; }
    int DataCount() const { return FDataCount; }
    int DataRetry() const { return FDataRetry; }
    const std::string& RecordSent() const { return FRecordSent; }
    int Loop() const { return FLoop; }
    int Event_Clear() const { return FEvent_Clear; }
    // The site's access codes are acceptable (the site page sets it); true at start-up.
    bool CodeOK() const { return FCodeOK; }
    void SetCodeOK(bool Value) { FCodeOK = Value; }
    // The number of cause and effect rules transferred: 16.
    int MAX_CE_EVENTS() const { return FMAX_CE_EVENTS; }

    // A transfer has started and not yet ended.
    bool Running() const { return fRunning; }
    // The attempts at the handshake before contact fails: two line variants of eleven, and the last
    // variant's attempts in one turn of the progress bar the handshake animated.
    int ContactTries() const;
    // What the last transfer started by the user did, on which port and in how long (TransferDoneText).
    std::string DoneText(TTransferOutcome Outcome) const;
    // Raised once when a started transfer ends: completed, failed (after its message) or cancelled. It is
    // raised once no function of the control is running any more (see Lifetime above).
    void SetOnTransferEnd(std::function<void(TTransferOutcome)> Event) { fOnTransferEnd = std::move(Event); }
    // Raised with the request outstanding and its reply packet for every reply the transfer takes
    // (before it is decoded): what a load receives, record by record (panelimage.h).
    void SetOnReply(std::function<void(const std::string& Request, const std::string& Packet)> Event)
    {
        fOnReply = std::move(Event);
    }

    // ---- user actions (the main window's handlers) --------------------------------------------------

    // "Load data from the Fire Panel": every section, when the access codes are acceptable.
    void btnLoadAllFromPanelClick();
    // "Save data to the Fire Panel": asks "This will replace ALL data in the Panel. Do you wish to
    // continue?", runs the output delay check, then, when the access codes are acceptable, saves every
    // section.
    void btnSaveAllToPanelClick();
    // The same without the question, for a caller that has asked its own (the change summary shown
    // before a save of everything).
    void SaveAllToPanel();
    // The load and save buttons of the active page, and the same by page index.
    void btnLoadFromPanelClick() { LoadFromPanel(fHost.ActivePageIndex()); }
    void btnSavetoPanelClick() { SaveToPanel(fHost.ActivePageIndex()); }
    void LoadFromPanel(int PageIndex);
    void SaveToPanel(int PageIndex);

    void btnLoadLoop1Click();
    void btnLoadLoop2Click();
    void btnLoadZoneConfigClick();
    void btnLoadGroupConfigClick();
    void btnLoadSetConfigClick();
    void btnLoadSiteConfigClick();
    void btnLoadNetworkConfigClick();
    void btnLoadCE_DataClick();
    // The event log page's load: asks "Do you want to clear the events as we go?", leaves plain-text
    // mode and loads the event history.
    void btnLoadEventHistoryClick();
    void btnSaveLoop1Click();
    void btnSaveLoop2Click();
    void btnSaveZoneConfigClick();
    void btnSaveGroupConfigClick();
    void btnSaveSetConfigClick();
    void btnSaveSiteConfigClick();
    void btnSaveCE_DataClick();
    void btnSaveNetworkConfigClick();
    // The language page: "Upload Texts" and "Download Texts".
    void ReadFlashBtnClick();
    void WriteStringsClick();
    // The device names alone (the command line's "names" section); a names save checks the link.
    void LoadDeviceNames();
    void SaveDeviceNames();

    // The output delay check before a zone save and the save-all transfer: shows "There are output
    // delays exceeding 10 Minutes which MUST be resolved" once per zone over the limit; true when there
    // is none.
    bool DelayCheck();
    // The records (TRuleSection bits) a save starting with Step sends, with the sections it goes on
    // with (a loop save the device names, a zone save the phased, normal string and day/night records,
    // and so on). SaveAll: the save of everything.
    unsigned SaveSections(TDataType Step, bool SaveAll);
    // The check before a save opens the port: the output delay limit where the zones are sent, then the
    // document rules of the records sent. True when the save may go ahead; otherwise the host has shown
    // what stands in the way.
    bool SaveAllowed(unsigned Sections);
    // The same check for a save of everything.
    bool SaveAllAllowed();

    // The status window's Cancel: asks " Are you sure that you want to cancel the current operation?",
    // with the transfer paused meanwhile; Yes cancels the transfer and shows "The current function has
    // been aborted by the user.", No lets it go on. Nothing more happens when the transfer ended while
    // the question was open, or when the question is open already.
    void CancelClick();

    // "Select Serial &Port": the port dialog; the chosen port is used and stored, and the port is
    // reopened when it was open. A change of port drops the contact with the panel.
    void SelectCommPort1Click();
    // "&Disconnect": closes the port and shows "Disconnected".
    void Disconnect1Click();
    // Showing the event log page: opens the port when closed, switches the link to plain-text mode and
    // empties its text buffers. Showing any page first leaves plain-text mode.
    void ShowEventLogPage();
    void LeavePlainTextMode();

    // ---- transfer logic ------------------------------------------------------------------------------

    void StartTransfer();
    void BeginDataType();
    // Remembers the record in FRecordSent, addresses the selected panel and sends it.
    void SendRecord(const std::string& Record);
    void RetryRecord(int Attempt);

    // ---- the link's events ---------------------------------------------------------------------------

    void PanelCommsTick();
    void PanelCommsHandshakeReceived();
    void PanelCommsPacketReceived(char CmdChar, const std::string& Packet);
    void PanelCommsAck();
    void PanelCommsNak();
    void PanelCommsTimeOut();
    void PanelCommsInvalidChecksum();
    void PanelCommsOutputTimeout();
    void PanelCommsInput(const std::string& Text);
    void PanelCommsLineLost();

private:
    // Held by every entry point for as long as it runs; the last to leave raises a pending end.
    class TCallScope {
    public:
        explicit TCallScope(TTransferControl& Control) : fControl(Control) { ++fControl.fCallDepth; }
        ~TCallScope();
        TCallScope(const TCallScope&) = delete;
        TCallScope& operator=(const TCallScope&) = delete;

    private:
        TTransferControl& fControl;
    };

    TSiteFile& Site() { return fHost.SiteFile(); }

    template <class F> void Guarded(F&& Body);
    void Finish(TTransferOutcome Outcome);
    void RaisePendingEnd();
    // A load into the document: asks first over unsaved changes (false: the user declined).
    bool ConfirmLoad();
    // A new transfer of the user's: what it has loaded is still nothing.
    void BeginUserTransfer();
    void StartSection(TDataType Step, bool LoadLoopType, bool SaveLoopType, bool CheckNVM);
    void EndLoad();
    void EndSave();
    void Stop(TTransferOutcome Outcome);

    void CloseStatus();
    void HideStatus();
    void StampEnd();
    void SetStatus(const std::string& Text);
    void SetProgressPosition(int Position);
    void SetProgressMax(int Max);
    // A transfer started by the user: its progress plan, and the bar at 0.
    void BeginProgress();
    std::vector<TTransferProgress::TSection> ProgressPlan() const;
    void ShowProgress();
    std::string PortText() const { return fHost.PortInMessages(fLink.PortName()); }
    void ShowContactTry();
    // A silent first record: the handshake is sent again to see whether any panel answers.
    void ProbeForAnyPanel();
    void HandshakeAnsweredWhileProbing();
    void FailWithMessage(const std::string& Text);
    void SendRequest(const std::string& Record);
    void SendSave(const std::string& Record, TDataType Step);

    // Loads.
    void DecodePacket(const TReply& Reply);
    void LoopTypeReceived(const TReply& Reply);
    void PointReceived(const TReply& Reply);
    void NameReceived(const TReply& Reply);
    void ZoneSettingsReceived(const TReply& Reply);
    void GroupReceived(const TReply& Reply);
    void SetReceived(const TReply& Reply);
    void RepeaterFittedReceived(const TReply& Reply);
    void OutputFittedReceived(const TReply& Reply);
    void CERuleReceived(const TReply& Reply);
    void EventReceived(const TReply& Reply);
    void TextReceived(const TReply& Reply);
    void LoopLoaded(int LoopNumber);
    void NamesLoaded();
    void SectionLoaded(TDataType LoadAllNext, TDataType SingleNext);

    // Saves.
    void AckReceived();
    void SendNextPoint();
    void SendName(int i);
    void SendZoneName(int i);
    void SendZoneTimers(int i);
    void SendGroup(int i);
    void SendSet(int i);
    void SendSiteRecord(TDataType Step);
    void SendRepeaterName(int i);
    void SendOutputName(int i);
    void SendCERule(int i);
    void SendText(int i);
    void LoopSaved();
    void NamesSaved();
    void SiteSaved();

    std::string PointText(int i) const;
    // The record outstanding of a save step, in words ("the name of zone 3"); empty for a load.
    std::string RecordText() const;
    // When a save of everything stops part way: which sections were written and which were not.
    std::string StoppedSaveText() const;
    std::string ZoneText(const std::string& Prefix, int i) const;
    bool IsAckIgnored() const;

    TKRNPanelComms& fLink;
    TTransferHost& fHost;

    TDataType FDataType = TDataType::dtNone;
    bool FLoadAll = false;
    bool FSaveAll = false;
    bool FLoadLoopType = false;
    bool FSaveLoopType = false;
    bool FCheckNVM = false;
    bool FEELinkFitted = false;
    int FDataCount = 0;
    int FDataRetry = 0;
    std::string FRecordSent;
    int FLoop = 1;
    int FEvent_Clear = kEventClearNo;
    bool FCodeOK = true;
    int FMAX_CE_EVENTS = 16;

    bool fRunning = false;
    bool fExpectPacket = false;     // the record outstanding is a request answered by a packet
    bool fAnsweredThisPoll = false; // a reply packet or an answer was handled in the poll now running
    bool fRefused = false;          // the last failed attempt was a NAK
    std::uint64_t fSendCount = 0;
    TTransferProgress fProgress;
    TDataType fStartedStep = TDataType::dtNone;
    bool fStartedAll = false;
    int fStartedPanel = 1;
    std::uint64_t fStartedMs = 0;
    std::uint64_t fEndedMs = 0;
    bool fEndStamped = false;
    int fShownProgress = -1;
    int fShownTry = 0;
    bool fPanelAnswered = false; // a byte of the panel addressed has come since the transfer (re)started
    bool fProbing = false;       // the handshake was sent again: is any panel on the line?
    bool fProbeFailed = false;   // no panel answered that handshake: the line is silent
    int fProbesAnswered = 0;
    std::function<void(TTransferOutcome)> fOnTransferEnd;
    std::function<void(const std::string&, const std::string&)> fOnReply;
    int fCallDepth = 0;
    std::optional<TTransferOutcome> fPendingEnd;
    bool fCancelAsked = false; // the cancel question is open
    // The loops whose devices the transfer has loaded (bit 0: loop 1, bit 1: loop 2).
    unsigned fLoadedLoops = 0;
};

} // namespace krn
