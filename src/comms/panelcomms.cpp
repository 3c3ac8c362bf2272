/*
 * Implements the panel's framed protocol over the serial port. Received chunks go byte by byte to
 * packet assembly and to a text side, and sends are framed with a byte-sum checksum. The
 * constructor routes the port's receive, input time-out and line-lost callbacks into ReceiveData,
 * PortInputTimeout and PortLineLost. PortTick starts the handshake at ppNew. After that, each
 * silence or bad reply calls HandshakeRetryStep, which resends, reopens the port at the next
 * variant's parity, or sets CommsFault. PacketComplete marks contact on the exact handshake reply
 * and passes every good packet on.
 */
#include "comms/panelcomms.h"

#include "comms/raiseevent.h"

#include <algorithm>

namespace krn {

namespace {

unsigned char Byte(char c)
{
    return static_cast<unsigned char>(c);
}

} // namespace

// Bytes are summed as unsigned values and the low eight bits are kept; 0x41 plus 0x00 gives 0x41,
// the last byte of the handshake reply.
char PanelChecksum(std::string_view Bytes)
{
    unsigned sum = 0;
    for (const char c : Bytes)
        sum += Byte(c);
    return static_cast<char>(sum & 0xFF);
}

TPanelComms::TPanelComms()
{
    fComPort1->SetOnReceiveData([this](const char* DataPtr, std::size_t DataSize) { ReceiveData(DataPtr, DataSize); });
    fComPort1->SetOnInputTimeout([this] { PortInputTimeout(); });
    fComPort1->SetOnLineLost([this] { PortLineLost(); });
}

void TPanelComms::ClearASCIIBuffer()
{
    fBuffer.clear();
    fText.clear();
}

void TPanelComms::SetIsASCIIOnly(bool Value)
{
    // Only a switch into plain-text mode resets the text side. Inside ReceiveData it also clears
    // after the current byte, so that byte's text-side additions are dropped too.
    if (Value && !FIsASCIIOnly) {
        ClearASCIIBuffer();
        fRestartText = fReceiving;
    }
    FIsASCIIOnly = Value;
}

// ---- sending --------------------------------------------------------------------------------------

void TPanelComms::WaitFiftyMs()
{
    if (fWaitHost) {
        fWaitHost->WaitProcessingEvents(50);
        return;
    }
    TCommsClock& clock = fComPort1->Clock();
    const std::uint64_t start = clock.NowMs();
    // Unsigned subtraction gives the elapsed milliseconds since start.
    while (clock.NowMs() - start < 50)
        clock.BusyWaitPause();
}

void TPanelComms::SendString(const std::string& Data)
{
    // The checksum is appended before framing, so every variant carries record plus checksum; the
    // request 41 00 becomes 41 00 41.
    const std::string framed = Data + PanelChecksum(Data);
    TParity first = TParity::ptSPACE;
    TParity rest = TParity::ptMARK;
    switch (FProtocolType) {
    case TPanelProtocol::ppNone:
        return;
    case TPanelProtocol::ppNew:
        // ppNew only prefixes 0x01 and needs no parity changes or waits.
        fComPort1->SendString('\x01' + framed);
        return;
    case TPanelProtocol::ppOld:
        break;
    case TPanelProtocol::ppOldInverted:
        first = TParity::ptMARK;
        rest = TParity::ptSPACE;
        break;
    }
    // Each parity change re-applies the line settings, which purges the output queue: wait first.
    WaitFiftyMs();
    fComPort1->SetParity(first);
    // Only the first byte goes at the first parity; the rest, checksum included, goes at the
    // other.
    fComPort1->SendString(framed.substr(0, 1));
    WaitFiftyMs();
    fComPort1->SetParity(rest);
    fComPort1->SendString(framed.substr(1));
}

// ---- handshake ------------------------------------------------------------------------------------

void TPanelComms::ReopenForVariant()
{
    TParity parity;
    switch (FProtocolType) {
    case TPanelProtocol::ppNew:
        parity = TParity::ptNONE;
        break;
    case TPanelProtocol::ppOld:
        parity = TParity::ptSPACE;
        break;
    case TPanelProtocol::ppOldInverted:
        parity = TParity::ptMARK;
        break;
    default:
        return;
    }
    // Reopening applies the variant's parity, and clearing FRxBuffer drops any partial packet from
    // the previous variant.
    CloseComms();
    FRxBuffer.clear();
    SetParity(parity);
    if (!OpenComms())
        fComPort1->ReportLineLost(); // nothing would poll the closed port: the handshake would wait forever
}

void TPanelComms::HandshakeRetryStep()
{
    // The limit is checked first, so a lower HandshakeTryLimit can fail mid-variant; with a limit
    // of 5, the fault comes during ppNew.
    if (FProtocolType != TPanelProtocol::ppNone && HandshakeTry() >= fHandshakeTryLimit) {
        FCommsFault = true;
        FProtocolType = TPanelProtocol::ppNone;
        return;
    }
    if (FCommsRetries > 0) {
        --FCommsRetries;
        SendString(HandshakeRequest());
        return;
    }
    // Once retries run out, the counter is refilled for the next variant; after ppOldInverted the
    // link fails.
    FCommsRetries = kHandshakeRetries;
    switch (FProtocolType) {
    case TPanelProtocol::ppNew:
        FProtocolType = TPanelProtocol::ppOld;
        ReopenForVariant();
        SendString(HandshakeRequest());
        break;
    case TPanelProtocol::ppOld:
        FProtocolType = TPanelProtocol::ppOldInverted;
        ReopenForVariant();
        SendString(HandshakeRequest());
        break;
    case TPanelProtocol::ppOldInverted:
        FCommsFault = true;
        FProtocolType = TPanelProtocol::ppNone;
        break;
    case TPanelProtocol::ppNone:
        break;
    }
}

int TPanelComms::HandshakeTry() const
{
    // No attempt is counted once contact is made or while no variant is tried.
    if (FHandshakeReceived || FProtocolType == TPanelProtocol::ppNone)
        return 0;
    const int variant = static_cast<int>(FProtocolType) - static_cast<int>(TPanelProtocol::ppNew);
    const int retriesMade = kHandshakeRetries - std::clamp(FCommsRetries, 0, kHandshakeRetries);
    // Each variant spans kHandshakeRetries + 1 tries. ppOld with 7 retries left gives 1*11+3+1 =
    // 15, and ppOldInverted with 0 left gives 33, which is kHandshakeTries. The clamp keeps
    // out-of-range counters within that span.
    return variant * (kHandshakeRetries + 1) + retriesMade + 1;
}

void TPanelComms::PortTick()
{
    // While cancelled, neither the handshake nor the tick event runs.
    if (FCancel)
        return;
    // The handshake starts on a tick while the port is open, not on the last tick of a poll whose handler
    // closed it.
    if (IsOpen() && !FHandshakeReceived && !FCommsFault && FProtocolType == TPanelProtocol::ppNone) {
        FProtocolType = TPanelProtocol::ppNew;
        FCommsRetries = kHandshakeRetries;
        ReopenForVariant();
        SendString(HandshakeRequest());
    }
    RaiseEvent(fOnTick);
}

void TPanelComms::PortInputTimeout()
{
    // Before contact, silence counts as a failed attempt; after contact or a fault, it goes to the
    // transfers as a time-out.
    if (!FHandshakeReceived && !FCommsFault)
        HandshakeRetryStep();
    else
        RaiseEvent(FOnTimeout);
}

// Contact ends with the line: the next transfer opens the port and makes contact afresh.
void TPanelComms::PortLineLost()
{
    FProtocolType = TPanelProtocol::ppNone;
    FHandshakeReceived = false;
    FCommsFault = false;
    // A partial packet is discarded along with the link state.
    FRxBuffer.clear();
    RaiseEvent(fOnLineLost);
}

// ---- receiving ------------------------------------------------------------------------------------

void TPanelComms::ReceiveData(const char* DataPtr, std::size_t DataSize)
{
    RaiseEvent(fOnReceiveDataEvent, DataPtr, DataSize);
    // The flag lets SetIsASCIIOnly defer its second clear until after the current byte.
    fReceiving = true;
    for (std::size_t i = 0; i < DataSize; ++i) {
        const char c = DataPtr[i];
        // In plain-text mode bytes skip packet assembly but still reach the text side.
        if (!FIsASCIIOnly)
            AssemblePacket(c);
        TextSide(c);
        if (fRestartText) {
            fRestartText = false;
            ClearASCIIBuffer();
        }
    }
    fReceiving = false;
}

void TPanelComms::AssemblePacket(char c)
{
    // A lone ACK or NAK between packets does not start one; inside a packet, the same values are
    // kept as data.
    if (FRxBuffer.empty() && (c == ACK || c == NAK))
        return;
    FRxBuffer += c;
    // The second byte is the length, and the packet completes at length + 3 bytes: length 5
    // completes at 8, and 41 00 41 at 3.
    if (FRxBuffer.size() == 2)
        FDataLength = Byte(c);
    else if (FRxBuffer.size() >= static_cast<std::size_t>(FDataLength) + 3)
        PacketComplete();
}

bool TPanelComms::ChecksumOK() const
{
    if (FRxBuffer.size() < 3)
        return false;
    // With no variant, the length byte is ignored and only the first three bytes are checked.
    const std::size_t n = FProtocolType == TPanelProtocol::ppNone ? 0 : Byte(FRxBuffer[1]);
    if (FRxBuffer.size() < n + 3)
        return false;
    // The sum of command, length and data must equal the byte that follows them.
    return PanelChecksum(std::string_view(FRxBuffer).substr(0, n + 2)) == FRxBuffer[n + 2];
}

void TPanelComms::PacketComplete()
{
    if (ChecksumOK()) {
        // Taken before any handler runs: a retry step reopens the port, which empties FRxBuffer.
        const std::size_t n = FProtocolType == TPanelProtocol::ppNone ? 0 : Byte(FRxBuffer[1]);
        const std::string packet = FRxBuffer.substr(0, n + 3);
        // Before contact, only an exact 41 00 41 counts; any other good packet is a failed attempt
        // unless the link has already failed.
        if (!FHandshakeReceived) {
            if (packet == HandshakeReply()) {
                FHandshakeReceived = true;
                FCommsRetries = kConnectedRetries;
                RaiseEvent(FOnHandshakeReceived);
            } else if (!FCommsFault) {
                HandshakeRetryStep();
            }
        }
        fComPort1->SetEnableTimeout(false);
        // Every good packet is passed on, the handshake reply included.
        RaiseEvent(FOnPacketReceived, packet[0], packet);
    } else if (!FHandshakeReceived) {
        HandshakeRetryStep();
    } else {
        RaiseEvent(FOnInvalidChecksum);
    }
    FRxBuffer.clear();
    // Nothing goes on the line, but the input time-out is armed again: silence after a complete packet
    // is timed like silence after a send.
    SetBuffer("");
    SetText("");
}

void TPanelComms::TextSide(char c)
{
    const char* shown = nullptr;
    if (c == ACK)
        shown = "<ACK>";
    else if (c == CR)
        shown = "<CR>";
    else if (c == NAK)
        shown = "<NAK>";
    if (!shown) {
        fBuffer += c;
        fText += c;
        // An endless line is cut to its last half: at 65537 bytes, the oldest 32769 are dropped,
        // leaving 32768.
        if (fBuffer.size() > kMaxLineText) {
            fBuffer.erase(0, fBuffer.size() - kMaxLineText / 2);
            fText.erase(0, fText.size() > kMaxLineText / 2 ? fText.size() - kMaxLineText / 2 : 0);
        }
        return;
    }
    fBuffer += c;
    fText += shown;
    // A copy is passed, so a handler that clears the text side does not alter the line it was
    // given; the raw form keeps its terminator.
    RaiseEvent(fOnInput, std::string(fBuffer));
    fBuffer.clear();
    fText.clear();
}

} // namespace krn
