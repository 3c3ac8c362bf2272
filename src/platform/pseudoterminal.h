#pragma once

#include "comms/serialdevice.h"

#include <QSocketNotifier>

#include <functional>
#include <memory>
#include <string>

namespace krn {

// A pseudo-terminal pair (posix_openpt): the slave side is a serial line any program opens by its path
// (SlavePath, e.g. /dev/pts/3), the master side is this device, on which the virtual panel or a test's
// scripted peer sits. Both sides are raw (no echo, no line editing, no character translation).
//
// The slave stays open inside this object for its whole life, so the master never sees a hang-up while
// the program on the slave side closes and reopens it. Linux pseudo-terminals ignore the line settings
// (bit rate, parity, data bits); ApplySettings only records them.
class TPseudoTerminal final : public TSerialDevice {
public:
    TPseudoTerminal() = default;
    ~TPseudoTerminal() override;
    TPseudoTerminal(const TPseudoTerminal&) = delete;
    TPseudoTerminal& operator=(const TPseudoTerminal&) = delete;

    // Creates the pair. False (with ErrorText) when the system refuses.
    bool Create();
    bool Created() const { return fMaster >= 0; }
    const std::string& SlavePath() const { return fSlavePath; }
    const std::string& ErrorText() const { return fError; }

    // TSerialDevice on the master side. Open succeeds once the pair exists (the name is not used).
    bool Open(const std::string& Name) override;
    void Close() override;
    bool IsOpen() const override { return fOpen; }
    int ApplySettings(const TSerialLineSettings& Settings) override;
    int SetQueueSizes(std::uint32_t InSize, std::uint32_t OutSize) override;
    void Purge(bool Input, bool Output) override;
    std::int64_t Read(char* Data, std::size_t MaxSize) override;
    std::int64_t Write(const char* Data, std::size_t Size) override;
    std::size_t BytesToWrite() override { return 0; }
    void SetDTR(bool) override {}
    void SetRTS(bool) override {}
    const TSerialLineSettings& LineSettings() const { return fLine; }

    // Called from the event loop whenever the master side has bytes to read (while open).
    void SetOnReadyRead(std::function<void()> Event) { fOnReadyRead = std::move(Event); }

private:
    void Release();

    int fMaster = -1;
    int fSlaveHold = -1;
    std::string fSlavePath;
    std::string fError;
    bool fOpen = false;
    TSerialLineSettings fLine;
    std::unique_ptr<QSocketNotifier> fNotifier;
    std::function<void()> fOnReadyRead;
};

} // namespace krn
