#pragma once

#include "comms/commspanel.h"
#include "comms/waithost.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace krn {

// The line variant in use during and after the handshake. ppNew runs without parity; ppOld marks the
// first byte of a record with space parity and the rest with mark parity; ppOldInverted the other way.
enum class TPanelProtocol : std::uint8_t { ppNone, ppNew, ppOld, ppOldInverted };

// The checksum of the panel protocol: the sum of the bytes modulo 256.
char PanelChecksum(std::string_view Bytes);

// A complete reply packet with a good checksum: its command byte and the packet itself (command, length,
// data, checksum).
using TPacketReceived = std::function<void(char CmdChar, const std::string& Packet)>;

// The framed panel protocol on top of TCommsPanel: assembles received bytes into reply packets and checks
// their checksums, establishes contact with the panel (the handshake, trying ppNew, ppOld and
// ppOldInverted in turn with 10 retries each), and reports packets, checksum failures, the handshake and
// silence to the transfers as events. In plain-text mode (IsASCIIOnly) it only passes the panel's printed
// lines on through OnInput.
//
// Received bytes flow as follows. For each poll's chunk: OnReceiveData with the raw chunk, then per byte
// the packet assembly and the text side (which raises OnInput with the raw line at each ACK, CR or NAK);
// after the whole chunk, per byte, TCommsPanel's character events (OnCharacter, OnAck, OnCR, OnNak and
// OnInput with the printable line). So OnCharacter, OnAck, OnCR and OnNak are raised once per byte, from
// the character events only, and OnAck and OnNak also for a byte that lies inside a packet (transfers
// ignore them where they expect packets); OnInput is raised twice per line, first with the raw bytes
// (terminator included), then with the printable form.
//
// States, as the transfers see them:
//   Idle         ppNone, no handshake, no fault  -> the first tick while the port is open starts the handshake
//   Handshaking  ppNew / ppOld / ppOldInverted   -> Connected on a good 41 00 41 reply
//   Connected    the variant that answered, HandshakeReceived
//   Failed       ppNone, CommsFault              (all three variants exhausted)
// The transfers return the link to Idle by clearing the flags and the variant, and force a new handshake
// by closing the port. A lost line returns the link to Idle by itself (OnLineLost).
class TPanelComms : public TCommsPanel {
public:
    static constexpr int kHandshakeRetries = 10;
    static constexpr int kConnectedRetries = 50;
    // The handshake attempts of the three line variants: one and kHandshakeRetries more on each.
    static constexpr int kHandshakeTries = 3 * (kHandshakeRetries + 1);
    // The text side keeps at most this many bytes of a line that never ends.
    static constexpr std::size_t kMaxLineText = 65536;

    TPanelComms();

    // The handshake request record: "A", length 0.
    static std::string HandshakeRequest() { return std::string("A\0", 2); }
    // The handshake reply packet: 41 00 41.
    static std::string HandshakeReply() { return std::string("A\0A", 3); }

    // Frames and sends one record (command, length, data) by the variant in use: ppNew sends 0x01, the
    // record and its checksum; ppOld and ppOldInverted send the first byte and the rest at different
    // parities with 50 ms waits around each change (other events run meanwhile, see SetWaitHost);
    // ppNone sends nothing. TKRNPanelComms replaces this framing.
    virtual void SendString(const std::string& Data);
    void FlushBuffers(bool inBuf, bool outBuf) { fComPort1->FlushBuffers(inBuf, outBuf); }
    // Empties the text side's line (both forms).
    void ClearASCIIBuffer();

    // The wait of the old-style framing. Without a host the wait is a busy wait on the port's clock.
    void SetWaitHost(TWaitHost* Host) { fWaitHost = Host; }

    // Link state; the transfers read and reset it.
    TPanelProtocol ProtocolType() const { return FProtocolType; }
    void SetProtocolType(TPanelProtocol Value) { FProtocolType = Value; }
    bool HandshakeReceived() const { return FHandshakeReceived; }
    void SetHandshakeReceived(bool Value) { FHandshakeReceived = Value; }
    bool CommsFault() const { return FCommsFault; }
    void SetCommsFault(bool Value) { FCommsFault = Value; }
    std::int32_t CommsRetries() const { return FCommsRetries; }
    // The handshake attempt being made, 1 to kHandshakeTries, counted over the three variants; 0 while
    // no handshake runs.
    int HandshakeTry() const;
    // The attempts the handshake makes before it fails (CommsFault), kHandshakeTries unless the
    // transfers give up earlier.
    int HandshakeTryLimit() const { return fHandshakeTryLimit; }
    void SetHandshakeTryLimit(int Value) { fHandshakeTryLimit = Value; }
    void SetCommsRetries(std::int32_t Value) { FCommsRetries = Value; }
    // Set by the transfer when the user cancels: the tick does nothing while it is set.
    bool Cancel() const { return FCancel; }
    void SetCancel(bool Value) { FCancel = Value; }
    bool IsASCIIOnly() const { return FIsASCIIOnly; }
    // Entering plain-text mode starts the text side afresh (what it held were bytes of reply packets):
    // at once, or, when a handler of a received byte switches, after that byte.
    void SetIsASCIIOnly(bool Value);
    // The packet being assembled (at most 258 bytes) and its length byte.
    const std::string& RxBuffer() const { return FRxBuffer; }
    void SetRxBuffer(const std::string& Value) { FRxBuffer = Value; }
    std::int32_t DataLength() const { return FDataLength; }
    // The text side's line since the last terminator, with ACK, CR and NAK shown as "<ACK>", "<CR>", "<NAK>".
    const std::string& Text() const { return fText; }
    // The same line as raw bytes.
    const std::string& ASCIIBuffer() const { return fBuffer; }
    std::uint16_t DCharsReceived() const { return fCharsReceived; }
    void SetDCharsReceived(std::uint16_t Value) { fCharsReceived = Value; }

    // Pass-throughs to the port.
    std::uint32_t OutputTimeout() const { return fComPort1->OutputTimeout(); }
    void SetOutputTimeout(std::uint32_t Value) { fComPort1->SetOutputTimeout(Value); }
    THwHandshaking HwHandshaking() const { return fComPort1->HwHandshaking(); }
    void SetHwHandshaking(THwHandshaking Value) { fComPort1->SetHwHandshaking(Value); }
    TSwHandshaking SwHandshaking() const { return fComPort1->SwHandshaking(); }
    void SetSwHandshaking(TSwHandshaking Value) { fComPort1->SetSwHandshaking(Value); }

    // Events.
    void SetOnPacketReceived(TPacketReceived Event) { FOnPacketReceived = std::move(Event); }
    void SetOnInvalidChecksum(TNotifyEvent Event) { FOnInvalidChecksum = std::move(Event); }
    void SetOnHandshakeReceived(TNotifyEvent Event) { FOnHandshakeReceived = std::move(Event); }
    // Silence for the input time-out after the handshake (before it, silence is a failed attempt).
    void SetOnTimeOut(TNotifyEvent Event) override { FOnTimeout = std::move(Event); }
    // The raw chunk of each poll, before anything else is done with it.
    void SetOnReceiveData(TComPortReceiveDataEvent Event) { fOnReceiveDataEvent = std::move(Event); }
    // A send that found the output queue stalled for longer than OutputTimeout.
    void SetOnOutputTimeout(TNotifyEvent Event) { fComPort1->SetOnOutputTimeout(std::move(Event)); }
    // The line was lost (the port found it lost, or the handshake could not reopen it): the port is
    // closed and the link back to Idle when this is raised; LastErrorText says why.
    void SetOnLineLost(TNotifyEvent Event) override { fOnLineLost = std::move(Event); }

protected:
    void PortTick() override;
    void ReceiveData(const char* DataPtr, std::size_t DataSize);
    void AssemblePacket(char c);
    void PacketComplete();
    void TextSide(char c);
    void PortInputTimeout();
    void PortLineLost();
    bool ChecksumOK() const;
    void HandshakeRetryStep();
    void ReopenForVariant();
    void WaitFiftyMs();

    TPanelProtocol FProtocolType = TPanelProtocol::ppNone;
    bool FHandshakeReceived = false;
    bool FCommsFault = false;
    std::int32_t FCommsRetries = 0;
    int fHandshakeTryLimit = kHandshakeTries;
    std::string FRxBuffer;
    std::int32_t FDataLength = 0;
    bool FIsASCIIOnly = false;
    bool fReceiving = false;   // a chunk is being handed on
    bool fRestartText = false; // the text side starts afresh after the byte being handed on
    bool FCancel = false;
    std::string fBuffer;
    std::string fText;
    std::uint16_t fCharsReceived = 0;
    TWaitHost* fWaitHost = nullptr;

    TPacketReceived FOnPacketReceived;
    TNotifyEvent FOnInvalidChecksum;
    TNotifyEvent FOnHandshakeReceived;
    TNotifyEvent FOnTimeout;
    TComPortReceiveDataEvent fOnReceiveDataEvent;
    TNotifyEvent fOnLineLost;
};

} // namespace krn
