#pragma once

#include "comms/commsclock.h"
#include "comms/polltimer.h"
#include "comms/serialdevice.h"
#include "sim/panelfaults.h"
#include "sim/panelmemory.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace krn {

// One entry of the panel's frame log.
//   plkRequest  a complete request frame as received (start byte to checksum)
//   plkReply    what the panel put on the line for a request, faults included; empty Bytes when the
//               fault was "no reply"
//   plkNoise    bytes that were no part of a frame: bytes before a start byte, or a frame that stopped
//               arriving half-way (dropped after FrameGapMs of silence)
enum class TPanelLogKind : std::uint8_t { plkRequest, plkReply, plkNoise };

struct TPanelLogEntry {
    TPanelLogKind Kind = TPanelLogKind::plkRequest;
    std::uint64_t TimeMs = 0; // when the frame was complete, or when the reply went on the line
    std::string Bytes;
    // Requests: addressed to this panel (its number, or 0 for the handshake), and the checksum right.
    bool ForThisPanel = false;
    bool ChecksumOK = false;
    // Replies: the fault injected into it.
    TPanelFault Fault = TPanelFault::pfNone;
};
using TPanelLogEvent = std::function<void(const TPanelLogEntry& Entry)>;

// Line-rate pacing: a reply is delivered no earlier than the moment a real line would have finished it:
// the first byte of the request seen, plus the wire time of the request, plus ProcessingMs, plus the
// wire time of the reply (10 bits a byte at BaudRate), and never before the previous reply is done.
// Replies are released by polls, so the poll period is the resolution. Leave pacing off on a paced
// TMemorySerialPair, which already times every byte.
struct TPanelPacing {
    bool Enabled = false;
    std::uint32_t BaudRate = 9600;
    std::uint32_t ProcessingMs = 5;
};

// A software KRN panel: it sits on one end of a serial line and answers the panel protocol from its
// memory, exactly as a panel would, so that transfers, tests and demonstrations need no hardware.
//
// The line. A request frame is 0x01, panel number, command, length n, n data bytes, checksum (the sum of
// the bytes from the panel number to the last data byte, modulo 256). The panel answers frames addressed
// to its PanelNumber, and the handshake ("A") also addressed to 0; it ignores every other frame. A frame
// with a wrong checksum addressed to it (or to 0) gets NAK (0x15). Bytes outside a frame are skipped; a
// frame that stops arriving is dropped after FrameGapMs of silence. What the panel answers, and what it stores,
// is TPanelMemory's business (see panelmemory.h): reply packets (command, length, data, checksum),
// ACK (0x06) for every record it stores, NAK for what it refuses. The handshake is answered 41 00 41.
//
// Driving it. Attach it to a serial device, then either
//   - in virtual time (tests, benchmarks), on a TMemorySerialPair:
//         TVirtualPanel panel(TSystemType::stApolloLoop);
//         panel.SetClock(&time);
//         panel.Attach(pair.B());
//         auto timer = time.CreatePollTimer();
//         timer->PollOnArrival(pair.B());          // a poll as soon as a request has arrived
//         panel.SetPollTimer(timer.get());         // and every 10 ms (pacing, stalled frames)
//     and the tool's link on pair.A(); or call panel.Poll() yourself whenever you like;
//   - on a real line (krntools simulate): a TPseudoTerminal or a TQtSerialDevice with a TQtPollTimer
//     (PollOnReadyRead) and the real clock (the default).
//
// Memory. Memory() holds the configuration (a TSiteFile), the loop protocol and number of loops, the
// programming link, the version texts, the device-name list, the event history and the display texts;
// all of it may be set at any time, also between two requests.
//
// Faults. A fault plan (panelfaults.h) makes chosen or randomly drawn (seeded, reproducible) frames go
// unanswered, refused, or answered with a wrong checksum, stray bytes before the reply or a reply cut
// short. Scripted situations: Memory().SetLinkFitted(false), Memory().SetNoOfLoops(1),
// Memory().SetProtocol(...), Memory().SetLoopTypeReply(5), SetIgnoredHandshakes(n).
//
// Everything runs on the caller's thread; nothing blocks.
class TVirtualPanel {
public:
    static constexpr unsigned kDefaultPollPeriodMs = 10;
    static constexpr unsigned kDefaultFrameGapMs = 500;

    explicit TVirtualPanel(TSystemType Protocol = TSystemType::stApolloLoop);
    explicit TVirtualPanel(std::unique_ptr<TSiteFile> Site);
    ~TVirtualPanel();
    TVirtualPanel(const TVirtualPanel&) = delete;
    TVirtualPanel& operator=(const TVirtualPanel&) = delete;

    TPanelMemory& Memory() { return fMemory; }
    const TPanelMemory& Memory() const { return fMemory; }
    TSiteFile& Site() { return fMemory.Site(); }

    // The number the panel answers to, 0 to 255 (default 1); anything else raises "Illegal panel number".
    int PanelNumber() const { return fPanelNumber; }
    void SetPanelNumber(int Value);

    // The line. Attach opens the device when it is closed and sets it to 9600 bit/s, 8 data bits, no
    // parity, 1 stop bit; false when it cannot be opened. The panel does not own the device.
    bool Attach(TSerialDevice& Device);
    // Forgets the device (leaving it open) and everything half-received or not yet sent.
    void Detach();
    TSerialDevice* Device() const { return fDevice; }
    // The clock for pacing and for stalled frames; nullptr: the real clock.
    void SetClock(TCommsClock* Clock);
    // Starts Timer with a poll of this panel every PeriodMs; nullptr stops the present one. The timer
    // must outlive the panel or be replaced first; the panel stops it when destroyed.
    void SetPollTimer(TPollTimer* Timer, unsigned PeriodMs = kDefaultPollPeriodMs);
    // Reads what has arrived, answers every complete frame and sends the replies that are due. Does
    // nothing while detached or while a poll is running.
    void Poll();
    // Something still waits for a later poll: a frame half received, bytes outside a frame, a reply
    // waiting for its moment. A panel without work needs no poll until bytes arrive.
    bool HasWork() const { return !fFrame.empty() || !fNoise.empty() || !fPending.empty(); }
    // Replies waiting for their moment (pacing), and when the first is due.
    bool HasPendingReplies() const { return !fPending.empty(); }
    std::uint64_t NextReplyDueMs() const { return fPending.empty() ? 0 : fPending.front().DueMs; }
    unsigned FrameGapMs() const { return fFrameGapMs; }
    void SetFrameGapMs(unsigned Value) { fFrameGapMs = Value; }

    const TPanelPacing& Pacing() const { return fPacing; }
    void SetPacing(const TPanelPacing& Value) { fPacing = Value; }

    // Faults.
    const TPanelFaultPlan& FaultPlan() const { return fFaults.Plan(); }
    void SetFaultPlan(const TPanelFaultPlan& Plan);
    // The first Count handshake requests go unanswered (counting from now).
    int IgnoredHandshakes() const { return fIgnoredHandshakes; }
    void SetIgnoredHandshakes(int Count);
    // Applies a parsed fault list: the plan and every scripted situation it names.
    void ApplyFaultList(const TPanelFaultList& Faults);

    // The frame log (every frame received and every reply sent), and an event raised for each entry.
    const std::vector<TPanelLogEntry>& Log() const { return fLog; }
    void ClearLog() { fLog.clear(); }
    // Whether entries are kept in Log() (default true); a panel serving for hours turns it off and uses
    // the event. Counters and the event go on either way.
    bool KeepLog() const { return fKeepLog; }
    void SetKeepLog(bool Value) { fKeepLog = Value; }
    void SetOnLog(TPanelLogEvent Event) { fOnLog = std::move(Event); }
    // The request frames addressed to this panel with a good checksum, in order.
    std::vector<std::string> Requests() const;
    // Frames answered (or given a fault) so far, in all and by command byte.
    std::uint64_t AnsweredFrames() const { return fFrameNumber; }
    int AnsweredFrames(char Command) const { return fOccurrences[static_cast<std::uint8_t>(Command)]; }

private:
    struct TPendingReply {
        std::uint64_t DueMs;
        std::string Bytes;
        TPanelFault Fault;
        bool Logged;
    };

    void Feed(char c, std::uint64_t NowMs);
    void HandleFrame(const std::string& Frame, std::uint64_t StartMs, std::uint64_t NowMs);
    void Reply(std::string Bytes, TPanelFault Fault, std::size_t RequestSize, std::uint64_t StartMs,
               std::uint64_t NowMs);
    std::string Damage(const TPanelAnswer& Answer, TPanelFault Fault) const;
    void SendDue(std::uint64_t NowMs);
    void FlushNoise(std::uint64_t NowMs);
    void AddLog(TPanelLogEntry Entry);
    std::uint64_t WireMs(std::size_t Bytes) const;

    TPanelMemory fMemory;
    int fPanelNumber = 1;
    TSerialDevice* fDevice = nullptr;
    TCommsClock* fClock;
    TPollTimer* fPollTimer = nullptr;
    bool fPolling = false;
    unsigned fFrameGapMs = kDefaultFrameGapMs;
    TPanelPacing fPacing;

    std::string fFrame; // the request frame being received
    std::uint64_t fFrameStartMs = 0;
    std::uint64_t fLastByteMs = 0;
    std::string fNoise;
    std::deque<TPendingReply> fPending;
    std::uint64_t fLineFreeMs = 0;        // when the panel's transmitter is done with the last paced reply
    std::uint64_t fRequestLineFreeMs = 0; // when the last paced request was done arriving

    TPanelFaultDraw fFaults;
    int fIgnoredHandshakes = 0;
    std::uint64_t fFrameNumber = 0;
    std::array<int, 256> fOccurrences{};

    std::vector<TPanelLogEntry> fLog;
    bool fKeepLog = true;
    TPanelLogEvent fOnLog;
};

} // namespace krn
