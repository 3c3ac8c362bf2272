#pragma once

#include "comms/sigcomport.h"

#include <cstdint>
#include <memory>
#include <string>

namespace krn {

// Text handed to the event log: what was sent (OnOutput) or a received line (OnInput).
using TNotifyOnTransferEvent = std::function<void(const std::string& ConvertedString)>;

// The panel link's first layer: owns one TSigComPort, carries the line settings as a setup string and
// turns received characters into character-level events (OnAck, OnNak, OnCR, OnInput).
//
// Its defaults differ from the bare port's: port 1, even parity, 7 data bits, an input time-out of
// 3000 ms. The panel's own line settings are set by ConfigureKRNPanelLink (krnpanelcomms.h).
class TCommsPanel {
public:
    static constexpr char ACK = 0x06;
    static constexpr char NAK = 0x15;
    static constexpr char CR = 0x0D;

    TCommsPanel();
    virtual ~TCommsPanel();
    TCommsPanel(const TCommsPanel&) = delete;
    TCommsPanel& operator=(const TCommsPanel&) = delete;

    // The owned port.
    TSigComPort& ComPort1() { return *fComPort1; }
    const TSigComPort& ComPort1() const { return *fComPort1; }

    // Platform wiring, passed to the port.
    void SetDevice(TSerialDevice* Device) { fComPort1->SetDevice(Device); }
    void SetPollTimer(TPollTimer* Timer) { fComPort1->SetPollTimer(Timer); }
    void SetClock(TCommsClock* Clock) { fComPort1->SetClock(Clock); }

    bool OpenComms() { return fComPort1->Connect(); }
    void CloseComms() { fComPort1->Disconnect(); }
    bool IsOpen() const { return fComPort1->IsOpen(); }
    bool IsOK() const { return fComPort1->IsOK(); }
    std::string Status() const { return fComPort1->Status(); }
    bool IsTimedOut() const { return fComPort1->IsTimedOut(); }
    // Why the port did not open or why its line was lost (TSigComPort::LastErrorText).
    const std::string& LastErrorText() const { return fComPort1->LastErrorText(); }
    bool EnableTimeOut() const { return fComPort1->EnableTimeout(); }
    void SetEnableTimeOut(bool Value) { fComPort1->SetEnableTimeout(Value); }
    // The port held: nothing is read, timed or ticked (TSigComPort::SetHeld).
    bool Held() const { return fComPort1->Held(); }
    void SetHeld(bool Value) { fComPort1->SetHeld(Value); }
    // The object whose handlers the link's events are now (a transfer control, which names itself when
    // it installs them): a former owner leaves the events alone when it goes.
    const void* EventsOwner() const { return fEventsOwner; }
    void SetEventsOwner(const void* Owner) { fEventsOwner = Owner; }

    // Settings passed through to the port.
    bool AutoAppendCR() const { return fComPort1->AutoAppendCR(); }
    void SetAutoAppendCR(bool Value) { fComPort1->SetAutoAppendCR(Value); }
    bool AutoOpen() const { return fComPort1->AutoOpen(); }
    void SetAutoOpen(bool Value) { fComPort1->SetAutoOpen(Value); }
    std::uint16_t RcvBufferSize() const { return fComPort1->RcvBufferSize(); }
    void SetRcvBufferSize(std::uint16_t Value) { fComPort1->SetRcvBufferSize(Value); }
    std::uint16_t SendBufferSize() const { return fComPort1->SendBufferSize(); }
    void SetSendBufferSize(std::uint16_t Value) { fComPort1->SetSendBufferSize(Value); }
    int Port() const { return fComPort1->Port(); }
    void SetPort(int Value) { fComPort1->SetPort(Value); }
    const std::string& PortName() const { return fComPort1->PortName(); }
    void SetPortName(const std::string& Value) { fComPort1->SetPortName(Value); }
    TComPortNumber ComPort() const { return fComPort1->ComPort(); }
    void SetComPort(TComPortNumber Value) { fComPort1->SetComPort(Value); }
    TBaudRate BaudRate() const { return fComPort1->BaudRate(); }
    void SetBaudRate(TBaudRate Value) { fComPort1->SetBaudRate(Value); }
    TParity Parity() const { return fComPort1->Parity(); }
    void SetParity(TParity Value) { fComPort1->SetParity(Value); }
    TDataBits DataBits() const { return fComPort1->DataBits(); }
    void SetDataBits(TDataBits Value) { fComPort1->SetDataBits(Value); }
    TStopBits StopBits() const { return fComPort1->StopBits(); }
    void SetStopBits(TStopBits Value) { fComPort1->SetStopBits(Value); }
    bool CharMode() const { return fCharMode; }
    void SetCharMode(bool Value) { fCharMode = Value; }

    // TimeOut and TickInterval are two views of the port's InputTimeout in milliseconds, which equals
    // TimeOut x TickInterval (TimeOut is the milliseconds themselves while TickInterval is 0). Writing
    // TickInterval keeps TimeOut in tick units and rescales the milliseconds; InputTimeOut writes the
    // milliseconds directly.
    std::uint16_t TickInterval() const { return fTickInterval; }
    void SetTickInterval(std::uint16_t Value);
    std::uint32_t TimeOut() const;
    void SetTimeOut(std::uint32_t Value);
    std::uint32_t InputTimeOut() const { return fComPort1->InputTimeout(); }
    void SetInputTimeOut(std::uint32_t Value) { fComPort1->SetInputTimeout(Value); }

    // The line settings as text, for example "COM1: 9600, N, 8, 1". Writing applies each field as soon as
    // it has been read, so a failure part-way keeps the fields before it. Errors: "illegal Setup string",
    // "Illegal port number", "Illegal setup string" (bit rate), "Illegal parity string - \"<field>\"",
    // "Illegal Setup String" (data or stop bits), and a conversion error for a port that is no number.
    std::string SetupString() const;
    void SetSetupString(const std::string& Value);
    // Only the first letter (after trimming, any case) counts: E, M, N, O or S.
    void SetParityAsString(const std::string& Value);
    // 8 for db8BITS, 7 for any other value; writing accepts 7 or 8 only.
    int DataBitsAsInt() const;
    void SetDataBitsAsInt(int Value);

    // Sending with the event log's view: Text raises OnOutput with the printable form of s, then sends it
    // (with a carriage return appended when AutoAppendCR); Buffer appends the carriage return first
    // (when AutoAppendCR), then raises OnOutput, then sends.
    void SetText(const std::string& s);
    void SetBuffer(const std::string& s);

    // Events.
    void SetOnTick(TNotifyEvent Event) { fOnTick = std::move(Event); }
    void SetOnInput(TNotifyOnTransferEvent Event) { fOnInput = std::move(Event); }
    void SetOnOutput(TNotifyOnTransferEvent Event) { fOnOutput = std::move(Event); }
    void SetOnAck(TNotifyEvent Event) { fOnAck = std::move(Event); }
    void SetOnNak(TNotifyEvent Event) { fOnNak = std::move(Event); }
    void SetOnCR(TNotifyEvent Event) { fOnCR = std::move(Event); }
    void SetOnCharacter(TNotifyOnCharacter Event) { fOnCharacter = std::move(Event); }
    void SetOnOpen(TNotifyEvent Event) { fComPort1->SetOnOpen(std::move(Event)); }
    void SetOnClose(TNotifyEvent Event) { fComPort1->SetOnClose(std::move(Event)); }
    // The input time-out. Here it is the port's OnInputTimeout itself; TPanelComms takes the port's
    // event over and raises this one only after the handshake.
    virtual void SetOnTimeOut(TNotifyEvent Event);
    void SetOnInputTimeOut(TNotifyEvent Event) { SetOnTimeOut(std::move(Event)); }
    // The line was lost while open; the port is closed by then, LastErrorText says why. Here it is the
    // port's OnLineLost itself; TPanelComms takes the port's event over and drops the contact first.
    virtual void SetOnLineLost(TNotifyEvent Event) { fComPort1->SetOnLineLost(std::move(Event)); }

protected:
    // The port's poll tick. Here: OnTick once every TickInterval port ticks.
    virtual void PortTick();
    // The port's character event, for each received byte after the chunk event of its poll.
    void CharacterReceived(char c);

    std::unique_ptr<TSigComPort> fComPort1;
    std::uint16_t fTickInterval = 100;
    std::uint16_t fTickValue = 0;
    bool fCharMode = false;
    const void* fEventsOwner = nullptr;
    TNotifyEvent fOnTick;
    TNotifyEvent fOnCR;
    TNotifyEvent fOnAck;
    TNotifyEvent fOnNak;
    TNotifyOnCharacter fOnCharacter;
    TNotifyOnTransferEvent fOnOutput;
    TNotifyOnTransferEvent fOnInput;
};

} // namespace krn
