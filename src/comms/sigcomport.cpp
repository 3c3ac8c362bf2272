/*
 * Drives one TSerialDevice on behalf of the program: opening and closing it, applying the line
 * settings, sending with an output timeout and polling for received bytes. A TPollTimer calls Poll
 * at the polling delay while the port is connected. Poll reads what has arrived, passes it to the
 * handlers and counts silence toward the input timeout, which SendData re-arms after each complete
 * send. A TCommsClock supplies the times, so tests can replace it. Each change to the port or
 * device closes the line and may open it again, and a lost line is closed and reported through
 * OnLineLost.
 */
#include "comms/sigcomport.h"

#include "comms/raiseevent.h"
#include "framework/sigerror.h"
#include "framework/sigstrings.h"

#include <algorithm>
#include <limits>

namespace krn {

namespace {

// RAII flag for the running poll.
class TPollGuard {
public:
    // Marks Poll as running for the guard's lifetime, so that a handler raised from Poll which
    // lets the timer fire again does not re-enter Poll.
    explicit TPollGuard(bool& Flag) : fFlag(Flag) { fFlag = true; }
    ~TPollGuard() { fFlag = false; }
    TPollGuard(const TPollGuard&) = delete;
    TPollGuard& operator=(const TPollGuard&) = delete;

private:
    bool& fFlag;
};

} // namespace

// The receive scratch buffer starts at the default input buffer size; SetComPortInBufSize resizes
// it.
TSigComPort::TSigComPort() : fClock(&SystemClock()), FTempInBuffer(fInBufSize) {}

TSigComPort::~TSigComPort()
{
    // The device is closed directly rather than through Disconnect, so no OnClose handler runs
    // while the port is being destroyed.
    StopPolling();
    if (fConnected && fDevice)
        fDevice->Close();
    fConnected = false;
}

void TSigComPort::SetDevice(TSerialDevice* Device)
{
    if (Device == fDevice)
        return;
    // An open line on the old device is closed first, so the port never stays connected to a
    // device it no longer holds.
    Disconnect();
    fDevice = Device;
}

void TSigComPort::SetPollTimer(TPollTimer* Timer)
{
    if (Timer == fPollTimer)
        return;
    StopPolling();
    fPollTimer = Timer;
    // Polling moves to the new timer only when a line is open.
    if (fConnected)
        StartPolling();
}

void TSigComPort::SetClock(TCommsClock* Clock)
{
    // A null clock falls back to the system clock. The reference time is reset, so the next
    // elapsed time is not measured across two different clocks.
    fClock = Clock ? Clock : &SystemClock();
    fTimeoutRefMs = fClock->NowMs();
}

void TSigComPort::StartPolling()
{
    if (fPollTimer)
        fPollTimer->Start(fPollingDelay, [this] { Poll(); });
}

void TSigComPort::StopPolling()
{
    if (fPollTimer)
        fPollTimer->Stop();
}

// ---- settings -------------------------------------------------------------------------------------

void TSigComPort::SetPort(int Value)
{
    // Numbers of zero or below are refused before any state changes.
    if (Value <= 0)
        throw ESigError("Illegal port number");
    if (fConnected) {
        if (Value == fPort)
            return;
        // Changing the port while connected closes the old line and opens the new one, which
        // raises OnClose and then OnOpen.
        Disconnect();
        fPort = Value;
        Connect();
    } else {
        fPort = Value;
        if (fAutoOpen)
            Connect();
    }
}

void TSigComPort::SetPortName(const std::string& Value)
{
    if (fConnected) {
        if (Value == fPortName)
            return;
        Disconnect();
        fPortName = Value;
        Connect();
    } else {
        fPortName = Value;
        if (fAutoOpen)
            Connect();
    }
}

std::string TSigComPort::DeviceName() const
{
    return fPortName.empty() ? "COM" + IntToStr(fPort) : fPortName;
}

TComPortNumber TSigComPort::ComPort() const
{
    // Only ports 1 to 8 map onto the enumeration; any other number reads as pnOther.
    return (fPort >= 1 && fPort <= 8) ? static_cast<TComPortNumber>(fPort) : TComPortNumber::pnOther;
}

void TSigComPort::SetComPort(TComPortNumber Value)
{
    // pnOther carries no port number, so setting it is ignored.
    if (Value != TComPortNumber::pnOther)
        SetPort(static_cast<int>(Value));
}

void TSigComPort::SetBaudRate(TBaudRate Value)
{
    fBaudRate = Value;
    if (fConnected)
        ApplySettings();
}

void TSigComPort::SetDataBits(TDataBits Value)
{
    fDataBits = Value;
    if (fConnected)
        ApplySettings();
}

void TSigComPort::SetStopBits(TStopBits Value)
{
    // sbNone is only refused here while connected; on a closed port it is stored, and
    // ApplySettings refuses it when the port opens.
    if (fConnected && Value == TStopBits::sbNone)
        throw ESigError("Illegal stop bits setting");
    fStopBits = Value;
    if (fConnected)
        ApplySettings();
}

void TSigComPort::SetParity(TParity Value)
{
    fParity = Value;
    if (fConnected)
        ApplySettings();
}

void TSigComPort::SetHwHandshaking(THwHandshaking Value)
{
    fHwHandshaking = Value;
    if (fConnected)
        ApplySettings();
}

void TSigComPort::SetSwHandshaking(TSwHandshaking Value)
{
    fSwHandshaking = Value;
    if (fConnected)
        ApplySettings();
}

void TSigComPort::SetComPortInBufSize(std::uint16_t Value)
{
    // The queue sizes are given to the device in ApplySettings and Poll reads into FTempInBuffer,
    // so both are only changed while closed; a change while open is ignored without notice.
    if (fConnected)
        return;
    fInBufSize = Value;
    FTempInBuffer.assign(Value, 0);
}

void TSigComPort::SetComPortOutBufSize(std::uint16_t Value)
{
    if (fConnected)
        return;
    fOutBufSize = Value;
}

void TSigComPort::SetComPortPollingDelay(std::uint16_t Value)
{
    fPollingDelay = Value;
    // Restarts the timer so that the new delay takes effect on an open line.
    if (fConnected)
        StartPolling();
}

void TSigComPort::SetIsOpen(bool Value)
{
    if (Value)
        Connect();
    else
        Disconnect();
}

// Applies the line settings to the open line; every change purges both queues.
void TSigComPort::ApplySettings()
{
    if (fStopBits == TStopBits::sbNone)
        throw ESigError("Illegal stop bits setting");
    TSerialLineSettings s;
    s.BaudRate = BaudRateValue(fBaudRate);
    s.DataBits = DataBitsValue(fDataBits);
    s.StopBits = fStopBits;
    s.Parity = fParity;
    s.HwHandshaking = fHwHandshaking;
    s.SwHandshaking = fSwHandshaking;
    s.EnableDTR = fEnableDTROnOpen;
    const int rc = fDevice->ApplySettings(s);
    // A failing device code is kept in fStatus, and neither the purge nor the queue sizing is
    // attempted.
    if (rc != 0) {
        fStatus = rc;
        return;
    }
    fStatus = 0;
    // The purge runs while fConnected is already true; FlushBuffers does nothing on a closed port.
    FlushBuffers(true, true);
    fStatus = fDevice->SetQueueSizes(fInBufSize, fOutBufSize);
}

// ---- open and close -------------------------------------------------------------------------------

bool TSigComPort::Connect()
{
    if (fConnected)
        return true;
    if (!fDevice)
        return false;
    if (!fDevice->Open(DeviceName())) {
        // The text is built from the device's own failure, so a device that cannot tell gives an
        // empty text.
        fLastErrorText = OpenFailureText(DeviceName(), fDevice->LastFailure());
        return false;
    }
    fLastErrorText.clear();
    fWriteFailed = false;
    // Set before ApplySettings because its purge and queue sizing only act on a connected port.
    fConnected = true;
    try {
        ApplySettings();
    } catch (...) {
        // If the settings throw, the line is closed again without OnOpen or OnClose, and the
        // exception continues to the caller.
        fDevice->Close();
        fConnected = false;
        throw;
    }
    // Resetting the reference keeps the time spent closed out of the first poll's elapsed time.
    fTimeoutRefMs = fClock->NowMs();
    StartPolling();
    RaiseEvent(fOnOpen);
    return true;
}

void TSigComPort::Disconnect()
{
    if (!fConnected)
        return;
    StopPolling();
    fDevice->Close();
    fConnected = false;
    RaiseEvent(fOnClose);
}

void TSigComPort::Loaded()
{
    if (fAutoOpen)
        Connect();
}

bool TSigComPort::DeviceLost() const
{
    // A lost line is detected either by a failed write seen in SendData or by the device's own
    // report.
    return fWriteFailed || fDevice->LineLost();
}

// The line is gone: nothing more is read from it or written to it, and nothing polls it.
void TSigComPort::LoseLine()
{
    fLastErrorText = LineLostText(DeviceName(), fDevice->LastFailure());
    // Cleared so that the next connection does not start out as lost.
    fWriteFailed = false;
    Disconnect();
    RaiseEvent(fOnLineLost);
}

void TSigComPort::ReportLineLost()
{
    if (fConnected) {
        LoseLine();
        return;
    }
    // On a closed port only the message and the event are produced; a missing device yields the
    // generic "can no longer be used" reason.
    fLastErrorText = LineLostText(DeviceName(), fDevice ? fDevice->LastFailure() : TSerialFailure{});
    RaiseEvent(fOnLineLost);
}

// ---- sending --------------------------------------------------------------------------------------

void TSigComPort::ArmInputTimeout()
{
    fEnableTimeout = true;
    // The silence count restarts from zero and is measured from now.
    fInputTimeoutValue = 0;
    fTimeoutRefMs = fClock->NowMs();
}

void TSigComPort::SetEnableTimeout(bool Value)
{
    if (Value)
        ArmInputTimeout();
    else
        fEnableTimeout = false;
}

void TSigComPort::RaiseOutputTimeout()
{
    RaiseEvent(fOnOutputTimeout);
}

std::int64_t TSigComPort::SendData(const char* DataPtr, std::size_t DataSize)
{
    if (!fConnected)
        return 0;
    // start marks the last progress, so the output timeout measures a stall and not the whole
    // send.
    std::uint64_t start = fClock->NowMs();
    std::size_t written = 0;
    while (written < DataSize) {
        const std::size_t room = OutFreeSpace();
        if (room > 0) {
            // Each write is limited to the room left in the transmit queue as sized by
            // fOutBufSize.
            const std::size_t chunk = std::min(room, DataSize - written);
            const std::int64_t n = fDevice->Write(DataPtr + written, chunk);
            if (n > 0)
                written += static_cast<std::size_t>(n);
            if (n < 0 || DeviceLost()) {
                // Not a stalled queue but a lost line: the next poll reports it.
                fWriteFailed = true;
                return static_cast<std::int64_t>(written);
            }
            // A device that accepts nothing while reporting room counts as an output timeout at
            // once, returning the bytes already sent.
            if (n == 0) {
                RaiseOutputTimeout();
                return static_cast<std::int64_t>(written);
            }
            start = fClock->NowMs();
        } else if (DeviceLost()) {
            fWriteFailed = true;
            return static_cast<std::int64_t>(written);
        } else if (fClock->NowMs() - start > fOutputTimeout) {
            RaiseOutputTimeout();
            // A stall longer than fOutputTimeout milliseconds returns the bytes sent as a negative
            // count: 10 of 30 bytes gives -10.
            return -static_cast<std::int64_t>(written);
        } else {
            // The clock's pause is called between checks, so a test clock can advance time instead
            // of spinning.
            fClock->BusyWaitPause();
        }
    }
    // The input timeout is armed only after a complete send; the partial-send returns above leave
    // it as it was.
    ArmInputTimeout();
    return static_cast<std::int64_t>(written);
}

bool TSigComPort::SendString(const std::string& s)
{
    // A string longer than the transmit buffer is refused whole, before anything is written.
    if (s.size() > fOutBufSize)
        return false;
    return SendData(s.data(), s.size()) == static_cast<std::int64_t>(s.size());
}

void TSigComPort::SetText(const std::string& s)
{
    // A carriage return is added unless the text already ends with one, so an empty text sends
    // "\r".
    if (fAutoAppendCR && (s.empty() || s.back() != '\r'))
        SendString(s + '\r');
    else
        SendString(s);
}

std::string TSigComPort::TakeReceivedText()
{
    std::string s;
    // Swapping hands over the received text and leaves the buffer empty in one step.
    s.swap(fBuffer);
    return s;
}

void TSigComPort::FlushBuffers(bool inBuf, bool outBuf)
{
    if (fConnected && (inBuf || outBuf))
        fDevice->Purge(inBuf, outBuf);
}

std::uint16_t TSigComPort::OutFreeSpace()
{
    const std::size_t waiting = fConnected ? fDevice->BytesToWrite() : 0;
    // Free room is the buffer size minus what waits to be sent: 1024 with 1000 waiting gives 24.
    // If more waits than fOutBufSize the room is 0, never negative.
    return waiting >= fOutBufSize ? 0 : static_cast<std::uint16_t>(fOutBufSize - waiting);
}

void TSigComPort::ToggleDTR(bool onOff)
{
    if (fConnected)
        fDevice->SetDTR(onOff);
}

void TSigComPort::ToggleRTS(bool onOff)
{
    if (fConnected)
        fDevice->SetRTS(onOff);
}

// ---- receiving ------------------------------------------------------------------------------------

void TSigComPort::AppendReceived(char c)
{
    fBuffer += c;
    // When the text grows past kMaxReceivedText, all but its newest kMaxReceivedText / 2
    // characters are dropped, so the cut is made once per half buffer rather than on each
    // character.
    if (fBuffer.size() > kMaxReceivedText)
        fBuffer.erase(0, fBuffer.size() - kMaxReceivedText / 2);
}

void TSigComPort::SetHeld(bool Value)
{
    if (Value == fHeld)
        return;
    fHeld = Value;
    // On release the reference is reset, so time spent held does not count toward the input
    // timeout.
    if (!fHeld)
        fTimeoutRefMs = fClock->NowMs();
}

void TSigComPort::Poll()
{
    if (!fConnected || fPolling || fHeld)
        return;
    TPollGuard guard(fPolling);

    const std::uint64_t now = fClock->NowMs();
    // A clock that reads earlier than the reference gives zero elapsed time instead of wrapping
    // around.
    const std::uint64_t elapsed = now > fTimeoutRefMs ? now - fTimeoutRefMs : 0;
    fTimeoutRefMs = now;

    if (DeviceLost()) {
        LoseLine();
        return;
    }
    // An input buffer sized 0 means nothing is read, which is treated the same as no data.
    const std::int64_t n = FTempInBuffer.empty() ? 0 : fDevice->Read(FTempInBuffer.data(), FTempInBuffer.size());
    if (n < 0) {
        LoseLine();
        return;
    }
    nRead = static_cast<std::size_t>(n);
    if (n > 0) {
        // Any received byte restarts the silence count.
        fInputTimeoutValue = 0;
        // The chunk is handed on from a copy: a handler may close the port and change its buffers.
        fChunk.assign(FTempInBuffer.data(), nRead);
        RaiseEvent(fOnReceiveData, fChunk.data(), fChunk.size());
        for (const char c : fChunk) {
            AppendReceived(c);
            RaiseEvent(fOnChar, c);
        }
    } else if (n == 0 && fEnableTimeout) {
        // Silence adds up across polls and is held at the largest 32-bit value instead of
        // overflowing.
        const std::uint64_t total = std::uint64_t{fInputTimeoutValue} + elapsed;
        fInputTimeoutValue =
            static_cast<std::uint32_t>(std::min<std::uint64_t>(total, std::numeric_limits<std::uint32_t>::max()));
        // The timeout fires once and disarms itself, but only when a handler is assigned; without
        // one the count keeps growing.
        if (fInputTimeoutValue >= fInputTimeout && fOnInputTimeout) {
            fEnableTimeout = false;
            RaiseEvent(fOnInputTimeout);
        }
    }
    // Raised on every poll that reaches this point, whether or not anything arrived.
    RaiseEvent(fOnTick);
}

std::string TSigComPort::StatusText(int Code)
{
    switch (Code) {
    case stOpen:
        return "Open";
    case stNotOpen:
        return "Not Open";
    case stCommsError:
        return "Comms Error";
    case stInputBufferNotEmpty:
        return "Input Buffer not empty";
    case stOutputBufferNotEmpty:
        return "Output Buffer not empty";
    case stCommsTimeOut:
        return "Comms Time Out";
    case stBufferOverflow:
        return "Buffer Overflow";
    case stCommsErrorReply:
        return "Comms Error Reply";
    default:
        // Codes outside the known status values are shown with their number.
        return "Unknown Error " + IntToStr(Code);
    }
}

} // namespace krn
