/*
 * Creates a raw pseudo-terminal pair and serves its master side as a serial device. Create opens
 * the master, unlocks it and opens the slave, which it holds for the object's life. Open only
 * starts a socket notifier that calls the read handler, and Close stops it without releasing the
 * pair; only Release, called from Create or the destructor, closes the descriptors.
 */
#include "platform/pseudoterminal.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace krn {

namespace {

std::string SystemError(const char* What)
{
    return std::string(What) + ": " + std::strerror(errno);
}

bool MakeRaw(int fd)
{
    termios tio;
    if (::tcgetattr(fd, &tio) != 0)
        return false;
    ::cfmakeraw(&tio);
    return ::tcsetattr(fd, TCSANOW, &tio) == 0;
}

} // namespace

TPseudoTerminal::~TPseudoTerminal()
{
    Release();
}

void TPseudoTerminal::Release()
{
    fNotifier.reset();
    fOpen = false;
    if (fSlaveHold >= 0)
        ::close(fSlaveHold);
    if (fMaster >= 0)
        ::close(fMaster);
    fSlaveHold = -1;
    fMaster = -1;
    fSlavePath.clear();
}

bool TPseudoTerminal::Create()
{
    Release();
    fError.clear();
    // Neither side is handed to programs started later: the line would outlive this object in them, and
    // the program on the slave side would never see it end.
    fMaster = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fMaster < 0) {
        fError = SystemError("posix_openpt");
        return false;
    }
    char name[256] = {};
    // grantpt and unlockpt must succeed before the slave can be opened; ptsname_r writes its path
    // into the 256-byte buffer.
    if (::grantpt(fMaster) != 0 || ::unlockpt(fMaster) != 0 || ::ptsname_r(fMaster, name, sizeof name) != 0) {
        fError = SystemError("pseudo-terminal");
        Release();
        return false;
    }
    fSlavePath = name;
    fSlaveHold = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    // The held slave is opened non-blocking, so the open cannot wait on the line.
    if (fSlaveHold < 0 || !MakeRaw(fSlaveHold) || !MakeRaw(fMaster)) {
        fError = SystemError("pseudo-terminal slave");
        Release();
        return false;
    }
    // The master is made non-blocking, so Read and Write return at once when no bytes can move.
    const int flags = ::fcntl(fMaster, F_GETFL);
    ::fcntl(fMaster, F_SETFL, flags | O_NONBLOCK);
    return true;
}

bool TPseudoTerminal::Open(const std::string&)
{
    // Open fails before Create has succeeded and while already open.
    if (fMaster < 0 || fOpen)
        return false;
    fOpen = true;
    fNotifier = std::make_unique<QSocketNotifier>(fMaster, QSocketNotifier::Read);
    QObject::connect(fNotifier.get(), &QSocketNotifier::activated, fNotifier.get(), [this] {
        if (fOnReadyRead) {
            // The handler is copied before the call, so it stays alive even if it replaces itself
            // through SetOnReadyRead.
            std::function<void()> event = fOnReadyRead;
            event();
        }
    });
    return true;
}

void TPseudoTerminal::Close()
{
    // Only the notifier and the flag go; the descriptors stay, so the slave path remains valid and
    // Open can be called again.
    fNotifier.reset();
    fOpen = false;
}

int TPseudoTerminal::ApplySettings(const TSerialLineSettings& Settings)
{
    fLine = Settings;
    return 0;
}

int TPseudoTerminal::SetQueueSizes(std::uint32_t, std::uint32_t)
{
    return 0;
}

void TPseudoTerminal::Purge(bool Input, bool Output)
{
    if (!fOpen)
        return;
    if (Input && Output)
        ::tcflush(fMaster, TCIOFLUSH);
    else if (Input)
        ::tcflush(fMaster, TCIFLUSH);
    else if (Output)
        ::tcflush(fMaster, TCOFLUSH);
}

std::int64_t TPseudoTerminal::Read(char* Data, std::size_t MaxSize)
{
    if (!fOpen)
        return -1;
    const ssize_t n = ::read(fMaster, Data, MaxSize);
    if (n >= 0)
        return n;
    // EIO is treated like EAGAIN and EINTR: it counts as nothing to read rather than as a failure.
    return (errno == EAGAIN || errno == EWOULDBLOCK || errno == EIO || errno == EINTR) ? 0 : -1;
}

std::int64_t TPseudoTerminal::Write(const char* Data, std::size_t Size)
{
    if (!fOpen)
        return -1;
    const ssize_t n = ::write(fMaster, Data, Size);
    if (n >= 0)
        return n;
    return (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) ? 0 : -1;
}

} // namespace krn
