/*
 * Turns a serial device into a simulated panel. Each Poll reads whatever bytes have come in and
 * splits them into frames: a frame starts with 0x01, and its fourth byte gives the data length.
 * Any other bytes are logged as noise. Each complete frame has its checksum checked, is logged and
 * filtered by panel number, may be hit by a scripted fault, and is then answered by the panel
 * memory. Replies wait in a queue with a due time set by the pacing settings and are written once
 * that time has passed. A log handler may detach the panel partway through, so the code rechecks
 * the device after logging.
 */
#include "sim/virtualpanel.h"

#include "framework/sigerror.h"

#include <algorithm>

namespace krn {

namespace {

constexpr char kStartByte = 0x01;
constexpr char kNak = 0x15;
// A frame is this overhead plus its length byte: a length of 3 gives an 8-byte frame.
constexpr std::size_t kFrameOverhead = 5; // start byte, panel number, command, length, checksum
// Start bit, eight data bits and one stop bit, as the 8N1 line set up in Attach.
constexpr std::uint64_t kBitsPerByte = 10;

// Clears a flag when the scope ends, however it ends.
class TPollingScope {
public:
    // Poll sets the flag through this guard, so a Poll entered again from a log handler returns at
    // once.
    explicit TPollingScope(bool& Flag) : fFlag(Flag) { fFlag = true; }
    ~TPollingScope() { fFlag = false; }
    TPollingScope(const TPollingScope&) = delete;
    TPollingScope& operator=(const TPollingScope&) = delete;

private:
    bool& fFlag;
};

} // namespace

TVirtualPanel::TVirtualPanel(TSystemType Protocol) : fMemory(Protocol), fClock(&SystemClock()) {}

TVirtualPanel::TVirtualPanel(std::unique_ptr<TSiteFile> Site) : fMemory(std::move(Site)), fClock(&SystemClock()) {}

TVirtualPanel::~TVirtualPanel()
{
    if (fPollTimer)
        fPollTimer->Stop();
}

void TVirtualPanel::SetPanelNumber(int Value)
{
    if (Value < 0 || Value > 255)
        throw ESigError("Illegal panel number");
    fPanelNumber = Value;
}

bool TVirtualPanel::Attach(TSerialDevice& Device)
{
    // Detaching first means a failed attach leaves the panel with no device.
    Detach();
    if (!Device.IsOpen() && !Device.Open("virtual panel"))
        return false;
    TSerialLineSettings line;
    line.BaudRate = 9600;
    line.DataBits = 8;
    line.StopBits = TStopBits::sb1BITS;
    line.Parity = TParity::ptNONE;
    Device.ApplySettings(line);
    fDevice = &Device;
    return true;
}

void TVirtualPanel::Detach()
{
    // Only the panel's state is dropped: a partial frame, unlogged noise, queued replies and the
    // pacing times. The device is not closed.
    fDevice = nullptr;
    fFrame.clear();
    fNoise.clear();
    fPending.clear();
    fLineFreeMs = 0;
    fRequestLineFreeMs = 0;
}

void TVirtualPanel::SetClock(TCommsClock* Clock)
{
    // Passing null returns the panel to the system clock.
    fClock = Clock ? Clock : &SystemClock();
}

void TVirtualPanel::SetPollTimer(TPollTimer* Timer, unsigned PeriodMs)
{
    // The old timer is stopped before it is replaced, so only one timer drives Poll.
    if (fPollTimer)
        fPollTimer->Stop();
    fPollTimer = Timer;
    if (fPollTimer)
        fPollTimer->Start(PeriodMs, [this] { Poll(); });
}

void TVirtualPanel::SetFaultPlan(const TPanelFaultPlan& Plan)
{
    fFaults = TPanelFaultDraw(Plan);
}

void TVirtualPanel::SetIgnoredHandshakes(int Count)
{
    // A negative count counts as zero.
    fIgnoredHandshakes = std::max(Count, 0);
}

void TVirtualPanel::ApplyFaultList(const TPanelFaultList& Faults)
{
    // The fault plan is always replaced. The other settings change only where the list gives a
    // value.
    SetFaultPlan(Faults.Plan);
    if (Faults.LinkFitted)
        fMemory.SetLinkFitted(*Faults.LinkFitted);
    if (Faults.LoopTypeReply)
        fMemory.SetLoopTypeReply(*Faults.LoopTypeReply);
    if (Faults.IgnoredHandshakes)
        SetIgnoredHandshakes(*Faults.IgnoredHandshakes);
    if (Faults.NoOfLoops)
        fMemory.SetNoOfLoops(*Faults.NoOfLoops);
    if (Faults.Protocol)
        fMemory.SetProtocol(*Faults.Protocol);
}

// The list draws on the kept log, so it is empty while fKeepLog is off.
std::vector<std::string> TVirtualPanel::Requests() const
{
    std::vector<std::string> frames;
    for (const TPanelLogEntry& e : fLog)
        if (e.Kind == TPanelLogKind::plkRequest && e.ForThisPanel && e.ChecksumOK)
            frames.push_back(e.Bytes);
    return frames;
}

void TVirtualPanel::Poll()
{
    if (!fDevice || fPolling || !fDevice->IsOpen())
        return;
    TPollingScope scope(fPolling);
    // The time is read once per poll, so every byte read in this poll gets the same timestamp.
    const std::uint64_t now = fClock->NowMs();
    // This runs before reading, so a frame that went quiet for longer than the gap cannot be
    // finished by later bytes.
    if (!fFrame.empty() && now - fLastByteMs > fFrameGapMs) {
        // The rest of this frame never came: what did come is line noise.
        fNoise += fFrame;
        fFrame.clear();
    }
    char buffer[512];
    for (;;) {
        const std::int64_t n = fDevice->Read(buffer, sizeof buffer);
        if (n <= 0)
            break;
        for (std::int64_t i = 0; i < n; ++i)
            Feed(buffer[i], now);
        if (!fDevice)
            return; // a log handler detached the panel
    }
    FlushNoise(now);
    SendDue(now);
}

void TVirtualPanel::Feed(char c, std::uint64_t NowMs)
{
    if (fFrame.empty()) {
        // Between frames, only the start byte opens a frame. Noise gathered before it is logged
        // first, so the log keeps the order of the line.
        if (c != kStartByte) {
            fNoise += c;
            return;
        }
        FlushNoise(NowMs);
        fFrameStartMs = NowMs;
    }
    fFrame += c;
    fLastByteMs = NowMs;
    // The size check makes sure the length byte exists. With a length of 2, the frame is complete
    // at 7 bytes.
    if (fFrame.size() >= 4 && fFrame.size() == kFrameOverhead + static_cast<std::uint8_t>(fFrame[3])) {
        const std::string frame = std::move(fFrame);
        // A moved-from string has no set value, so clearing it makes sure the next byte starts a
        // fresh frame.
        fFrame.clear();
        HandleFrame(frame, fFrameStartMs, NowMs);
    }
}

void TVirtualPanel::HandleFrame(const std::string& Frame, std::uint64_t StartMs, std::uint64_t NowMs)
{
    const int panel = static_cast<std::uint8_t>(Frame[1]);
    const char command = Frame[2];
    // The sum covers the bytes from the panel number up to the checksum, without the start byte,
    // modulo 256. For example, 01 01 56 00 gets the checksum 57.
    unsigned sum = 0;
    for (std::size_t i = 1; i + 1 < Frame.size(); ++i)
        sum += static_cast<std::uint8_t>(Frame[i]);
    const bool checksumOK = static_cast<char>(sum & 0xFFu) == Frame.back();
    // Panel 0 reaches every panel, but only the handshake "A" is taken from it. When the checksum
    // is bad the command cannot be trusted, so only the address decides.
    const bool addressed = panel == fPanelNumber || panel == 0;
    const bool forThisPanel = panel == fPanelNumber || (panel == 0 && command == 'A');

    TPanelLogEntry request;
    request.Kind = TPanelLogKind::plkRequest;
    request.TimeMs = NowMs;
    request.Bytes = Frame;
    request.ForThisPanel = checksumOK ? forThisPanel : addressed;
    request.ChecksumOK = checksumOK;
    AddLog(std::move(request));

    if (!checksumOK) {
        if (addressed)
            Reply(std::string(1, kNak), TPanelFault::pfNone, Frame.size(), StartMs, NowMs);
        return;
    }
    if (!forThisPanel)
        return;
    // An ignored handshake gets no reply and does not advance the fault counters.
    if (command == 'A' && fIgnoredHandshakes > 0) {
        --fIgnoredHandshakes;
        return;
    }

    // Only frames that reach this point are counted. The fault plan chooses by overall frame
    // number or by the nth occurrence of a command.
    ++fFrameNumber;
    const int occurrence = ++fOccurrences[static_cast<std::uint8_t>(command)];
    const TPanelFault fault = fFaults.FaultFor(fFrameNumber, command, occurrence);
    switch (fault) {
    case TPanelFault::pfNoReply: {
        TPanelLogEntry silence;
        silence.Kind = TPanelLogKind::plkReply;
        silence.TimeMs = NowMs;
        silence.Fault = fault;
        AddLog(std::move(silence));
        return;
    }
    case TPanelFault::pfNak:
        Reply(std::string(1, kNak), fault, Frame.size(), StartMs, NowMs);
        return;
    default:
        break;
    }
    // The data is the bytes between the length byte and the checksum.
    const TPanelAnswer answer = fMemory.Answer(command, std::string_view(Frame).substr(4, Frame.size() - 5));
    if (answer.Kind == TPanelAnswerKind::pakSilent)
        return;
    Reply(Damage(answer, fault), fault, Frame.size(), StartMs, NowMs);
}

std::string TVirtualPanel::Damage(const TPanelAnswer& Answer, TPanelFault Fault) const
{
    std::string bytes = Answer.Bytes;
    switch (Fault) {
    // ACK and NAK are single bytes with no checksum, so they go out unchanged.
    case TPanelFault::pfBadChecksum:
        if (Answer.Kind == TPanelAnswerKind::pakPacket)
            bytes.back() = static_cast<char>(static_cast<std::uint8_t>(bytes.back()) + 1);
        break;
    case TPanelFault::pfGarbage: {
        // Between one and eight bytes from the fault draw are put in front of the answer.
        const std::size_t count = 1 + fFaults.Random(fFrameNumber, 1) % 8;
        std::string garbage;
        for (std::size_t i = 0; i < count; ++i)
            garbage += static_cast<char>(fFaults.Random(fFrameNumber, 2 + i) & 0xFFu);
        bytes = garbage + bytes;
        break;
    }
    case TPanelFault::pfTruncated:
        // The kept length runs from 0 to one less than the full size, so at least one byte is
        // always lost.
        bytes.resize(static_cast<std::size_t>(fFaults.Random(fFrameNumber, 16) % bytes.size()));
        break;
    default:
        break;
    }
    return bytes;
}

std::uint64_t TVirtualPanel::WireMs(std::size_t Bytes) const
{
    // A baud rate of 0 counts as 1. The time rounds up: 8 bytes at 9600 baud gives 80000/9600,
    // which is 9 ms.
    const std::uint64_t rate = std::max<std::uint32_t>(fPacing.BaudRate, 1);
    return (Bytes * kBitsPerByte * 1000 + rate - 1) / rate;
}

void TVirtualPanel::Reply(std::string Bytes, TPanelFault Fault, std::size_t RequestSize, std::uint64_t StartMs,
                          std::uint64_t NowMs)
{
    std::uint64_t due = NowMs;
    if (fPacing.Enabled) {
        // The request took its wire time after the one before it; the reply starts after the processing
        // time and after the reply before it.
        const std::uint64_t requestDone = std::max(StartMs, fRequestLineFreeMs) + WireMs(RequestSize);
        fRequestLineFreeMs = requestDone;
        // Example: a request that starts at 100 ms and is 8 bytes long ends at 109. With 20 ms
        // processing, the reply starts at 129, and 8 reply bytes make it due at 138.
        const std::uint64_t start = std::max(std::max(requestDone, NowMs) + fPacing.ProcessingMs, fLineFreeMs);
        due = start + WireMs(Bytes.size());
        fLineFreeMs = due;
    }
    fPending.push_back(TPendingReply{due, std::move(Bytes), Fault, false});
}

void TVirtualPanel::SendDue(std::uint64_t NowMs)
{
    while (fDevice && !fPending.empty() && fPending.front().DueMs <= NowMs) {
        TPendingReply& reply = fPending.front();
        // The flag makes sure a reply written over several polls is logged only once, when its
        // first bytes go out.
        if (!reply.Logged) {
            reply.Logged = true;
            TPanelLogEntry entry;
            entry.Kind = TPanelLogKind::plkReply;
            entry.TimeMs = NowMs;
            entry.Bytes = reply.Bytes;
            entry.Fault = reply.Fault;
            AddLog(std::move(entry));
            if (!fDevice)
                return;
        }
        // An empty reply, such as a fully truncated one, is logged but writes nothing.
        if (!reply.Bytes.empty()) {
            const std::int64_t written = fDevice->Write(reply.Bytes.data(), reply.Bytes.size());
            if (written >= 0 && static_cast<std::size_t>(written) < reply.Bytes.size()) {
                // The transmit queue is full: the rest goes with the next poll.
                reply.Bytes.erase(0, static_cast<std::size_t>(written));
                return;
            }
        }
        fPending.pop_front();
    }
}

void TVirtualPanel::FlushNoise(std::uint64_t NowMs)
{
    if (fNoise.empty())
        return;
    TPanelLogEntry entry;
    entry.Kind = TPanelLogKind::plkNoise;
    entry.TimeMs = NowMs;
    entry.Bytes = std::move(fNoise);
    // A moved-from string has no set value, so clearing it makes sure noise starts again from
    // nothing.
    fNoise.clear();
    AddLog(std::move(entry));
}

void TVirtualPanel::AddLog(TPanelLogEntry Entry)
{
    if (fOnLog) {
        // Calling a copy lets the handler replace fOnLog while it runs. The entry is kept only
        // after the handler has seen it.
        const TPanelLogEvent event = fOnLog;
        event(Entry);
    }
    if (fKeepLog)
        fLog.push_back(std::move(Entry));
}

} // namespace krn
