#pragma once

#include "comms/commsclock.h"
#include "comms/comporttypes.h"
#include "comms/polltimer.h"
#include "comms/serialdevice.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace krn {

using TNotifyEvent = std::function<void()>;
// A chunk of received bytes, as read by one poll. The bytes stay valid for the duration of the call.
using TComPortReceiveDataEvent = std::function<void(const char* DataPtr, std::size_t DataSize)>;
using TNotifyOnCharacter = std::function<void(char Character)>;

// The serial port driver: owns one serial line (through a TSerialDevice), applies the line settings,
// writes strings of bytes and polls the line for received bytes, which it hands on as events, all on the
// user-interface thread. It also times silence on the input after a send (the input time-out) and a
// stalled output queue during a send (the output time-out).
//
// Wiring: SetDevice gives the line (the port does not own it), SetPollTimer the periodic poll (started
// while the port is open, every ComPortPollingDelay ms; without one, the owner calls Poll()), SetClock
// the clock for both time-outs (the real clock unless set).
//
// A poll raises, in this order: OnReceiveData once with the chunk read, OnChar once per byte of it (each
// byte first appended to the received text), OnInputTimeout when it is due, and OnTick, always. Handlers
// may send, close the port, or close and reopen it; the running poll still raises its remaining events.
// A Poll() made while a poll is running (from a handler, or from a wait inside one that lets events run)
// does nothing: the bytes stay in the line's queue for the next poll, in order.
//
// A lost line (the device reports it, a read fails, or a write failed since the last poll) ends the
// polling: the poll that finds it closes the port (OnClose), keeps why in LastErrorText and raises
// OnLineLost instead of its other events. Nothing polls a closed port, so a dead line costs no time; the
// next Connect opens the line afresh.
class TSigComPort {
public:
    // Status codes (Status / StatusAsString). The port itself only stores 0 or the nonzero code of a
    // failed settings call; the negative codes are the vocabulary of its owners.
    static constexpr int stOpen = 0;
    static constexpr int stNotOpen = -1;
    static constexpr int stCommsError = -2;
    static constexpr int stInputBufferNotEmpty = -3;
    static constexpr int stOutputBufferNotEmpty = -4;
    static constexpr int stCommsTimeOut = -5;
    static constexpr int stBufferOverflow = -6;
    static constexpr int stCommsErrorReply = -7;

    // The received text keeps at most this many of the newest bytes when nobody takes it.
    static constexpr std::size_t kMaxReceivedText = 65536;

    TSigComPort();
    ~TSigComPort(); // closes the line without raising OnClose
    TSigComPort(const TSigComPort&) = delete;
    TSigComPort& operator=(const TSigComPort&) = delete;

    // Platform wiring.
    void SetDevice(TSerialDevice* Device); // closes the port first when it is open
    TSerialDevice* Device() const { return fDevice; }
    void SetPollTimer(TPollTimer* Timer);
    TPollTimer* PollTimer() const { return fPollTimer; }
    void SetClock(TCommsClock* Clock); // nullptr: the real clock
    TCommsClock& Clock() const { return *fClock; }

    // Settings.
    int Port() const { return fPort; }
    void SetPort(int Value); // below 1: "Illegal port number"
    // The name of the line to open. Empty (the default): "COM" followed by Port. A system port name
    // (ttyUSB0) or a full path (a pseudo-terminal) selects any other line; changing it behaves like
    // changing Port.
    const std::string& PortName() const { return fPortName; }
    void SetPortName(const std::string& Value);
    std::string DeviceName() const;
    TComPortNumber ComPort() const;
    void SetComPort(TComPortNumber Value); // pnOther is ignored
    TBaudRate BaudRate() const { return fBaudRate; }
    void SetBaudRate(TBaudRate Value);
    TDataBits DataBits() const { return fDataBits; }
    void SetDataBits(TDataBits Value);
    TStopBits StopBits() const { return fStopBits; }
    void SetStopBits(TStopBits Value); // sbNone while open: refused with an error
    TParity Parity() const { return fParity; }
    void SetParity(TParity Value);
    THwHandshaking HwHandshaking() const { return fHwHandshaking; }
    void SetHwHandshaking(THwHandshaking Value);
    TSwHandshaking SwHandshaking() const { return fSwHandshaking; }
    void SetSwHandshaking(TSwHandshaking Value);
    std::uint16_t ComPortInBufSize() const { return fInBufSize; }
    void SetComPortInBufSize(std::uint16_t Value); // ignored while open
    std::uint16_t RcvBufferSize() const { return fInBufSize; }
    void SetRcvBufferSize(std::uint16_t Value) { SetComPortInBufSize(Value); }
    std::uint16_t ComPortOutBufSize() const { return fOutBufSize; }
    void SetComPortOutBufSize(std::uint16_t Value); // ignored while open
    std::uint16_t SendBufferSize() const { return fOutBufSize; }
    void SetSendBufferSize(std::uint16_t Value) { SetComPortOutBufSize(Value); }
    std::uint16_t ComPortPollingDelay() const { return fPollingDelay; }
    void SetComPortPollingDelay(std::uint16_t Value);
    bool EnableDTROnOpen() const { return fEnableDTROnOpen; }
    void SetEnableDTROnOpen(bool Value) { fEnableDTROnOpen = Value; }
    std::uint32_t OutputTimeout() const { return fOutputTimeout; }
    void SetOutputTimeout(std::uint32_t Value) { fOutputTimeout = Value; }
    std::uint32_t InputTimeout() const { return fInputTimeout; }
    void SetInputTimeout(std::uint32_t Value) { fInputTimeout = Value; }
    bool AutoOpen() const { return fAutoOpen; }
    void SetAutoOpen(bool Value) { fAutoOpen = Value; }
    bool AutoAppendCR() const { return fAutoAppendCR; }
    void SetAutoAppendCR(bool Value) { fAutoAppendCR = Value; }
    bool IsOpen() const { return fConnected; }
    void SetIsOpen(bool Value);

    // Events.
    void SetOnReceiveData(TComPortReceiveDataEvent Event) { fOnReceiveData = std::move(Event); }
    void SetOnChar(TNotifyOnCharacter Event) { fOnChar = std::move(Event); }
    void SetOnTick(TNotifyEvent Event) { fOnTick = std::move(Event); }
    void SetOnInputTimeout(TNotifyEvent Event) { fOnInputTimeout = std::move(Event); }
    bool HasOnInputTimeout() const { return static_cast<bool>(fOnInputTimeout); }
    void SetOnOutputTimeout(TNotifyEvent Event) { fOnOutputTimeout = std::move(Event); }
    void SetOnOpen(TNotifyEvent Event) { fOnOpen = std::move(Event); }
    void SetOnClose(TNotifyEvent Event) { fOnClose = std::move(Event); }
    // The line was lost while open; the port has been closed already (see the class comment).
    void SetOnLineLost(TNotifyEvent Event) { fOnLineLost = std::move(Event); }

    // Open and close.
    bool Connect();
    bool OpenComms() { return Connect(); }
    void Disconnect();
    void CloseComms() { Disconnect(); }
    bool Connected() const { return fConnected; }
    // After the settings have been given: opens the port when AutoOpen is set.
    void Loaded();
    // Why the last Connect failed ("The serial port /dev/ttyUSB0 cannot be opened: it is in use by another
    // program.") or why the line was lost ("The serial port /dev/ttyUSB0 was lost: the device was
    // removed."). Empty after a successful Connect, and when the device cannot tell why it did not open.
    const std::string& LastErrorText() const { return fLastErrorText; }
    // For an owner that closed the line and could not open it again (a reopen during the handshake): the
    // line counts as lost, with the failed open's reason, and OnLineLost is raised. The port is closed.
    void ReportLineLost();

    // Sending. SendData returns the bytes written, 0 when closed, or the count written so far negated
    // when the output time-out struck. A complete send arms the input time-out.
    std::int64_t SendData(const char* DataPtr, std::size_t DataSize);
    // True when every byte of s was written. A string longer than ComPortOutBufSize is refused (false,
    // nothing sent). An empty string writes nothing but arms the input time-out.
    bool SendString(const std::string& s);
    // Writing Text sends s, with a carriage return appended when AutoAppendCR is set and s does not end
    // with one; writing Buffer sends s as it is. Reading either takes the received text and clears it.
    void SetText(const std::string& s);
    void SetBuffer(const std::string& s) { SendString(s); }
    std::string Text() { return TakeReceivedText(); }
    std::string Buffer() { return TakeReceivedText(); }
    std::string TakeReceivedText();
    const std::string& ReceivedText() const { return fBuffer; }
    void ClearBuffer() { fBuffer.clear(); }

    void FlushBuffers(bool inBuf, bool outBuf);
    std::uint16_t OutFreeSpace();
    void ToggleDTR(bool onOff);
    void ToggleRTS(bool onOff);

    // One poll of the line (see the class comment). Does nothing while closed or held.
    void Poll();
    // While held (a question about the transfer is open), polls do nothing: received bytes wait in the
    // line's queue, no input time-out counts and no tick is raised. Released, the input time-out counts
    // on from that moment, as if the held time had not passed.
    bool Held() const { return fHeld; }
    void SetHeld(bool Value);

    // Views.
    bool IsOK() const { return fStatus == 0; }
    int StatusCode() const { return fStatus; }
    std::string Status() const { return StatusText(fStatus); }
    std::string StatusAsString() const { return StatusText(fStatus); }
    static std::string StatusText(int Code);
    std::string BaudRateAsString() const { return BaudRateText(fBaudRate); }
    bool IsTimedOut() const { return fInputTimeoutValue >= fInputTimeout; }
    bool EnableTimeout() const { return fEnableTimeout; }
    // True arms the input time-out afresh (as a send does); false disarms it.
    void SetEnableTimeout(bool Value);
    std::uint32_t InputTimeoutValue() const { return fInputTimeoutValue; }
    std::size_t LastReadCount() const { return nRead; }

private:
    void ApplySettings();
    void ArmInputTimeout();
    void AppendReceived(char c);
    void StartPolling();
    void StopPolling();
    void RaiseOutputTimeout();
    bool DeviceLost() const;
    void LoseLine();

    TSerialDevice* fDevice = nullptr;
    TPollTimer* fPollTimer = nullptr;
    TCommsClock* fClock;

    int fPort = 2;
    std::string fPortName;
    TBaudRate fBaudRate = TBaudRate::br9600;
    TDataBits fDataBits = TDataBits::db8BITS;
    TStopBits fStopBits = TStopBits::sb1BITS;
    TParity fParity = TParity::ptNONE;
    THwHandshaking fHwHandshaking = THwHandshaking::hhNONE;
    TSwHandshaking fSwHandshaking = TSwHandshaking::shNONE;
    std::uint16_t fInBufSize = 2048;
    std::uint16_t fOutBufSize = 2048;
    std::uint16_t fPollingDelay = 50;
    bool fEnableDTROnOpen = true;
    std::uint32_t fOutputTimeout = 4000;
    std::uint32_t fInputTimeout = 4000;
    bool fAutoOpen = false;
    bool fAutoAppendCR = false;

    bool fConnected = false; // a line is held (the handle of the original)
    std::string fBuffer;     // received text, one char per byte
    std::vector<char> FTempInBuffer;
    std::string fChunk; // the chunk the running poll hands on
    std::size_t nRead = 0;
    std::uint32_t fInputTimeoutValue = 0;
    bool fEnableTimeout = false;
    std::uint64_t fTimeoutRefMs = 0; // the moment the input time-out last counted from
    int fStatus = 0;
    bool fPolling = false;
    bool fHeld = false;
    bool fWriteFailed = false; // a send found the line lost; the next poll reports it
    std::string fLastErrorText;

    TComPortReceiveDataEvent fOnReceiveData;
    TNotifyOnCharacter fOnChar;
    TNotifyEvent fOnTick;
    TNotifyEvent fOnInputTimeout;
    TNotifyEvent fOnOutputTimeout;
    TNotifyEvent fOnOpen;
    TNotifyEvent fOnClose;
    TNotifyEvent fOnLineLost;
};

} // namespace krn
