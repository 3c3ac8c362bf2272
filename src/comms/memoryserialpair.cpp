/*
 * Simulates a serial line in memory: each end pushes bytes into its peer's fIncoming, each byte
 * stamped with an arrival time in nanoseconds taken from the pair's clock. When the pair is paced,
 * fLineFreeNs tracks when an end's transmitter finishes, so bytes arrive one byte time apart; when
 * it is not, bytes arrive at the current time. Read and BytesAvailable see only bytes whose
 * arrival time has passed, so a virtual clock must advance before paced bytes appear. A held
 * transmitter collects writes in fHeldBytes until it is released.
 */
#include "comms/memoryserialpair.h"

#include <algorithm>

namespace krn {

namespace {
constexpr std::uint64_t kNsPerMs = 1000000;
constexpr std::uint64_t kBitsPerByte = 10;
} // namespace

// A null clock falls back to the system clock. The ends are linked here because only the pair can
// construct them.
TMemorySerialPair::TMemorySerialPair(TCommsClock* Clock) : fClock(Clock ? Clock : &SystemClock()), fA(*this), fB(*this)
{
    fA.fPeer = &fB;
    fB.fPeer = &fA;
}

std::uint64_t TMemorySerialEnd::NowNs() const
{
    // The clock has millisecond resolution, so the current time moves in whole milliseconds.
    return fPair.fClock->NowMs() * kNsPerMs;
}

std::uint64_t TMemorySerialEnd::ByteNs() const
{
    const std::uint64_t rate = std::max<std::uint32_t>(fLine.BaudRate, 1);
    // A zero bit rate counts as 1 to avoid division by zero. At 9600 bit/s a byte takes 10 * 10^9
    // / 9600 = 1041666 ns (integer division).
    return kBitsPerByte * 1000 * kNsPerMs / rate;
}

bool TMemorySerialEnd::Open(const std::string& Name)
{
    // A second Open fails without touching fFailure.
    if (fOpen)
        return false;
    // The failure is reset on every attempt unless the end is unavailable, so a successful open
    // reports no failure.
    fFailure = fUnavailable ? fUnavailableWhy : TSerialFailure{};
    if (fUnavailable || (!fAcceptedName.empty() && Name != fAcceptedName))
        return false;
    fOpen = true;
    fLastOpenName = Name;
    ++fOpenCount;
    // The end starts with an empty receive queue.
    fIncoming.clear();
    return true;
}

void TMemorySerialEnd::Close()
{
    // Clearing fLost lets a lost end reopen once it is available again; held bytes are dropped,
    // not sent.
    fOpen = false;
    fLost = false;
    fDTR = false;
    fRTS = false;
    fIncoming.clear();
    fHeldBytes.clear();
}

int TMemorySerialEnd::ApplySettings(const TSerialLineSettings& Settings)
{
    ++fApplyCount;
    // Refused settings still count but leave fLine and DTR as they were.
    if (fApplyResult != 0)
        return fApplyResult;
    fLine = Settings;
    fDTR = Settings.EnableDTR;
    return 0;
}

int TMemorySerialEnd::SetQueueSizes(std::uint32_t InSize, std::uint32_t OutSize)
{
    fInQueueSize = InSize;
    fOutQueueSize = OutSize;
    return 0;
}

void TMemorySerialEnd::Purge(bool Input, bool Output)
{
    const std::uint64_t now = NowNs();
    if (Input) {
        ++fInputPurges;
        // An input purge drops only bytes that have already arrived; bytes still in flight on a
        // paced line survive.
        std::erase_if(fIncoming, [now](const TByte& b) { return b.ArrivalNs <= now; });
    }
    if (Output) {
        ++fOutputPurges;
        fHeldBytes.clear();
        // An output purge takes this end's in-flight bytes back out of the peer's queue and marks
        // the transmitter free from now.
        std::erase_if(fPeer->fIncoming, [now](const TByte& b) { return b.ArrivalNs > now; });
        fLineFreeNs = std::min(fLineFreeNs, now);
    }
}

void TMemorySerialEnd::MakeUnavailable(const TSerialFailure& Why)
{
    fUnavailable = true;
    fUnavailableWhy = Why;
    if (fOpen) {
        // Only an open end becomes lost; a closed end just fails its next Open.
        fLost = true;
        fFailure = Why;
        fIncoming.clear();
    }
}

std::int64_t TMemorySerialEnd::Read(char* Data, std::size_t MaxSize)
{
    if (!fOpen || fLost)
        return -1;
    const std::uint64_t now = NowNs();
    std::size_t n = 0;
    // Stops at the first byte that has not yet arrived; one sender fills each queue with
    // nondecreasing arrival times, so nothing later in the queue has arrived either.
    while (n < MaxSize && !fIncoming.empty() && fIncoming.front().ArrivalNs <= now) {
        Data[n++] = fIncoming.front().Value;
        fIncoming.pop_front();
    }
    return static_cast<std::int64_t>(n);
}

std::size_t TMemorySerialEnd::BytesToWrite()
{
    std::size_t waiting = fHeldBytes.size();
    const std::uint64_t now = NowNs();
    if (fLineFreeNs > now) {
        const std::uint64_t byteNs = ByteNs();
        // The remaining line time is rounded up into whole byte times: 2.5 byte times left count
        // as 3 bytes.
        waiting += static_cast<std::size_t>((fLineFreeNs - now + byteNs - 1) / byteNs);
    }
    return waiting;
}

void TMemorySerialEnd::Transmit(const char* Data, std::size_t Size)
{
    if (Size == 0)
        return;
    const std::uint64_t now = NowNs();
    const std::uint64_t byteNs = ByteNs();
    std::uint64_t arrival = now;
    TMemorySerialEnd& peer = *fPeer;
    const bool reaches = peer.fOpen && !peer.fLost;
    for (std::size_t i = 0; i < Size; ++i) {
        if (fPair.fPaced) {
            // Each byte arrives one byte time after the later of now and the moment the line
            // frees, so back-to-back writes queue behind each other; unpaced, the arrival time
            // stays at now.
            arrival = std::max(now, fLineFreeNs) + byteNs;
            fLineFreeNs = arrival;
        }
        // When the peer is closed or lost the bytes are dropped, yet paced timing still advances.
        if (reaches)
            peer.fIncoming.push_back(TByte{Data[i], arrival});
    }
    if (reaches && peer.fOnDataArrived) {
        // The handler is copied before the call, so it can reassign fOnDataArrived safely. It
        // fires once per transmission with the last byte's arrival rounded up to a whole
        // millisecond, so a poll at that time sees every byte.
        TDataArrivedEvent event = peer.fOnDataArrived;
        event((arrival + kNsPerMs - 1) / kNsPerMs);
    }
}

std::int64_t TMemorySerialEnd::Write(const char* Data, std::size_t Size)
{
    if (!fOpen || fLost)
        return -1;
    const std::size_t waiting = BytesToWrite();
    // Example: with a 2048-byte queue and 2000 bytes waiting, a 100-byte write accepts 48.
    const std::size_t room = fOutQueueSize > waiting ? fOutQueueSize - waiting : 0;
    const std::size_t accepted = std::min(Size, room);
    // A full queue returns 0 without logging anything.
    if (accepted == 0)
        return 0;
    if (fLogWrites)
        fWriteLog.push_back(TMemoryWrite{std::string(Data, accepted), fLine, fPair.fClock->NowMs()});
    if (fHeld)
        fHeldBytes.append(Data, accepted);
    else
        Transmit(Data, accepted);
    return static_cast<std::int64_t>(accepted);
}

bool TMemorySerialEnd::Send(const std::string& Data)
{
    if (!fOpen || fLost)
        return false;
    // Send bypasses the queue limit that Write applies.
    if (fLogWrites && !Data.empty())
        fWriteLog.push_back(TMemoryWrite{Data, fLine, fPair.fClock->NowMs()});
    if (fHeld)
        fHeldBytes += Data;
    else
        Transmit(Data.data(), Data.size());
    return true;
}

std::string TMemorySerialEnd::ReceiveAll()
{
    std::string s;
    s.resize(fIncoming.size());
    // The buffer is sized for every queued byte, but Read fills only the bytes that have arrived,
    // and its -1 on a closed or lost end becomes an empty string.
    const std::int64_t n = Read(s.data(), s.size());
    s.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return s;
}

std::size_t TMemorySerialEnd::BytesAvailable() const
{
    const std::uint64_t now = NowNs();
    return static_cast<std::size_t>(
        std::count_if(fIncoming.begin(), fIncoming.end(), [now](const TByte& b) { return b.ArrivalNs <= now; }));
}

void TMemorySerialEnd::SetTransmitHeld(bool Held)
{
    fHeld = Held;
    if (!Held && !fHeldBytes.empty()) {
        std::string bytes;
        // The swap empties fHeldBytes first, and the released bytes go out as one transmission
        // paced from now or from when the line frees.
        bytes.swap(fHeldBytes);
        Transmit(bytes.data(), bytes.size());
    }
}

} // namespace krn
