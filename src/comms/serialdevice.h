#pragma once

#include "comms/comporttypes.h"
#include "comms/serialfailure.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace krn {

// The line settings the port applies to its device on open and whenever one of them changes.
struct TSerialLineSettings {
    std::uint32_t BaudRate = 9600;           // bits per second
    int DataBits = 8;                        // 5 to 8
    TStopBits StopBits = TStopBits::sb1BITS; // never sbNone: the port refuses it before it gets here
    TParity Parity = TParity::ptNONE;
    THwHandshaking HwHandshaking = THwHandshaking::hhNONE; // RTS/CTS
    TSwHandshaking SwHandshaking = TSwHandshaking::shNONE; // XON/XOFF (0x11 / 0x13)
    bool EnableDTR = true;                                 // DTR raised while the port is open

    bool operator==(const TSerialLineSettings&) const = default;
};

// One serial line as the port driver (TSigComPort) sees it. Implementations: the QSerialPort device and
// the pseudo-terminal master (platform), the in-memory pair (TMemorySerialPair, for tests and the
// virtual panel), and fakes in tests.
//
// Every call is made on the one user-interface thread. Nothing may block for long: Read returns at once
// with what has arrived, Write returns once its bytes are queued.
//
// A line can be lost while it is open: a USB adapter is unplugged, the program at the other end of a
// pseudo-terminal ends. A device that can tell reports it through LineLost (and LastFailure says why);
// from then on its Read and Write fail until it is closed. The port stops polling a lost line and closes
// it. The members about failures have defaults, for devices that cannot tell.
class TSerialDevice {
public:
    virtual ~TSerialDevice() = default;

    // Opens the line by its name: a system port name (ttyUSB0, ttyS0, COM3) or a full path (a
    // pseudo-terminal such as /dev/pts/3). False when it cannot be opened; the device is closed then.
    virtual bool Open(const std::string& Name) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;

    // Applies the line settings. Returns 0 on success, otherwise a nonzero system error code.
    virtual int ApplySettings(const TSerialLineSettings& Settings) = 0;
    // Sizes the driver's receive and transmit queues. Returns 0 or a nonzero system error code.
    virtual int SetQueueSizes(std::uint32_t InSize, std::uint32_t OutSize) = 0;
    // Discards what waits in the receive queue (Input) and/or the transmit queue (Output).
    virtual void Purge(bool Input, bool Output) = 0;

    // Copies up to MaxSize received bytes into Data without waiting. Returns the count (0 when nothing
    // has arrived) or -1 when the read failed.
    virtual std::int64_t Read(char* Data, std::size_t MaxSize) = 0;
    // Queues up to Size bytes for sending. Returns how many were accepted (0 when the transmit queue is
    // full) or -1 when the write failed.
    virtual std::int64_t Write(const char* Data, std::size_t Size) = 0;
    // Bytes still waiting in the transmit queue.
    virtual std::size_t BytesToWrite() = 0;

    virtual void SetDTR(bool On) = 0;
    virtual void SetRTS(bool On) = 0;

    // True once the open line has been lost (see above); false again after Close.
    virtual bool LineLost() const { return false; }
    // Why the last Open failed, or why the line was lost; kept until the next Open. sfNone when the device
    // cannot tell.
    virtual TSerialFailure LastFailure() const { return {}; }
};

} // namespace krn
