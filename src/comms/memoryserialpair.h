#pragma once

#include "comms/commsclock.h"
#include "comms/serialdevice.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace krn {

class TMemorySerialPair;

// One write made at a memory serial end, kept when write logging is on: the bytes accepted, the line
// settings they were sent with (the parity of each handshake request, for instance) and the time.
struct TMemoryWrite {
    std::string Data;
    TSerialLineSettings Line;
    std::uint64_t TimeMs = 0;
};

// Raised at an end when bytes written by its peer have been queued for it; ArrivedAtMs is the moment the
// last of them has arrived (later than now when the pair is paced). It is raised inside the peer's
// Write, so a handler must not read or write the line itself: it schedules a poll instead.
using TDataArrivedEvent = std::function<void(std::uint64_t ArrivedAtMs)>;

// One end of a TMemorySerialPair: a serial device whose line is the other end. Bytes reach an end only
// while it is open (and its line not lost); closing it discards its receive queue, as a real driver does.
class TMemorySerialEnd final : public TSerialDevice {
public:
    TMemorySerialEnd(const TMemorySerialEnd&) = delete;
    TMemorySerialEnd& operator=(const TMemorySerialEnd&) = delete;

    // TSerialDevice
    bool Open(const std::string& Name) override;
    void Close() override;
    bool IsOpen() const override { return fOpen; }
    int ApplySettings(const TSerialLineSettings& Settings) override;
    int SetQueueSizes(std::uint32_t InSize, std::uint32_t OutSize) override;
    void Purge(bool Input, bool Output) override;
    std::int64_t Read(char* Data, std::size_t MaxSize) override;
    std::int64_t Write(const char* Data, std::size_t Size) override;
    std::size_t BytesToWrite() override;
    void SetDTR(bool On) override { fDTR = On; }
    void SetRTS(bool On) override { fRTS = On; }
    bool LineLost() const override { return fLost; }
    TSerialFailure LastFailure() const override { return fFailure; }

    // The other end of the line.
    TMemorySerialEnd& Peer() { return *fPeer; }

    // Convenience for a software peer: writes all of Data (ignoring the queue limit) and returns false
    // when the end is closed. Reads everything that has arrived.
    bool Send(const std::string& Data);
    std::string ReceiveAll();

    // State as the other side of the line would see it.
    const TSerialLineSettings& LineSettings() const { return fLine; }
    bool DTR() const { return fDTR; }
    bool RTS() const { return fRTS; }
    std::size_t BytesAvailable() const; // arrived and not yet read
    std::uint32_t InQueueSize() const { return fInQueueSize; }
    std::uint32_t OutQueueSize() const { return fOutQueueSize; }

    // Counters and the last name opened, for tests.
    int OpenCount() const { return fOpenCount; }
    int ApplyCount() const { return fApplyCount; }
    int InputPurges() const { return fInputPurges; }
    int OutputPurges() const { return fOutputPurges; }
    const std::string& LastOpenName() const { return fLastOpenName; }

    // Only this name opens the end (any name when empty, the default).
    void SetAcceptedName(const std::string& Name) { fAcceptedName = Name; }
    // ApplySettings answers Code (0 applies the settings, the default; nonzero refuses them).
    void SetApplyResult(int Code) { fApplyResult = Code; }
    // Takes the line away for the reason Why, as an unplugged adapter does: an open end is lost (its reads
    // and writes fail, nothing reaches it) until it is closed, and Open fails, until MakeAvailable.
    void MakeUnavailable(const TSerialFailure& Why);
    void MakeAvailable() { fUnavailable = false; }
    bool Unavailable() const { return fUnavailable; }
    // Holds the transmitter, as a peer dropping CTS would: written bytes stay in the transmit queue
    // (and count in BytesToWrite) until it is released, and Write accepts no more than the queue holds.
    void SetTransmitHeld(bool Held);

    // Keeps a log of every write (off by default).
    void SetLogWrites(bool On) { fLogWrites = On; }
    const std::vector<TMemoryWrite>& WriteLog() const { return fWriteLog; }
    void ClearWriteLog() { fWriteLog.clear(); }

    void SetOnDataArrived(TDataArrivedEvent Event) { fOnDataArrived = std::move(Event); }

private:
    friend class TMemorySerialPair;
    explicit TMemorySerialEnd(TMemorySerialPair& Pair) : fPair(Pair) {}

    struct TByte {
        char Value;
        std::uint64_t ArrivalNs;
    };

    std::uint64_t NowNs() const;
    std::uint64_t ByteNs() const;
    void Transmit(const char* Data, std::size_t Size);

    TMemorySerialPair& fPair;
    TMemorySerialEnd* fPeer = nullptr;
    bool fOpen = false;
    bool fLost = false;
    bool fUnavailable = false;
    TSerialFailure fUnavailableWhy;
    TSerialFailure fFailure; // why the last Open failed or the line was lost
    bool fDTR = false;
    bool fRTS = false;
    TSerialLineSettings fLine;
    std::uint32_t fInQueueSize = 2048;
    std::uint32_t fOutQueueSize = 2048;
    std::deque<TByte> fIncoming;   // bytes sent by the peer to this end
    std::uint64_t fLineFreeNs = 0; // when this end's transmitter has sent its last queued byte
    bool fHeld = false;
    std::string fHeldBytes;
    std::string fAcceptedName;
    int fApplyResult = 0;
    int fOpenCount = 0;
    int fApplyCount = 0;
    int fInputPurges = 0;
    int fOutputPurges = 0;
    std::string fLastOpenName;
    bool fLogWrites = false;
    std::vector<TMemoryWrite> fWriteLog;
    TDataArrivedEvent fOnDataArrived;
};

// Two serial devices joined back to back in memory: what is written at one end is read at the other.
// The core's tests run the link against it, and the virtual panel sits on one end while the link uses
// the other. By default bytes arrive at once; paced, they arrive at the bit rate the sending end is set
// to (10 bits a byte), timed by the clock given (a TVirtualTime in tests, the real clock otherwise).
class TMemorySerialPair {
public:
    explicit TMemorySerialPair(TCommsClock* Clock = nullptr);
    TMemorySerialPair(const TMemorySerialPair&) = delete;
    TMemorySerialPair& operator=(const TMemorySerialPair&) = delete;

    TMemorySerialEnd& A() { return fA; }
    TMemorySerialEnd& B() { return fB; }

    void SetPaced(bool On) { fPaced = On; }
    bool Paced() const { return fPaced; }
    const TCommsClock& Clock() const { return *fClock; }

private:
    friend class TMemorySerialEnd;
    TCommsClock* fClock;
    bool fPaced = false;
    TMemorySerialEnd fA;
    TMemorySerialEnd fB;
};

} // namespace krn
