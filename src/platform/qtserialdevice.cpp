#include "platform/qtserialdevice.h"

#include "platform/qstringconv.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <grp.h>
#include <poll.h>
#include <sys/stat.h>
#ifdef Q_OS_LINUX
#include <sys/sysmacros.h>
#endif
#include <termios.h>
#include <unistd.h>
#include <vector>
#endif

namespace krn {

namespace {

#ifdef Q_OS_UNIX
// The device file of a port name: a full path as it is, a bare name (ttyUSB0) under /dev.
QByteArray DevicePath(const QString& Name)
{
    return QFile::encodeName(Name.startsWith(QLatin1Char('/')) ? Name : QStringLiteral("/dev/") + Name);
}

bool DeviceFileExists(const QByteArray& Path)
{
    struct stat st;
    return ::stat(Path.constData(), &st) == 0;
}

// The group whose members may use the device, for the hint that goes with "no permission"; empty when
// belonging to the group would not help. On Linux the serial ports usually belong to the group dialout.
std::string OwningGroup([[maybe_unused]] const QByteArray& Path)
{
#ifdef Q_OS_LINUX
    struct stat st;
    if (::stat(Path.constData(), &st) == 0) {
        if ((st.st_mode & (S_IRGRP | S_IWGRP)) != (S_IRGRP | S_IWGRP))
            return std::string();
        group entry;
        group* found = nullptr;
        std::vector<char> buffer(16384);
        if (::getgrgid_r(st.st_gid, &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->gr_name &&
            *found->gr_name)
            return found->gr_name;
    }
    return "usually dialout";
#else
    return std::string();
#endif
}

// The line is hung up: the adapter was unplugged or the program at the other end of a pseudo-terminal
// ended. The system then reports it readable for ever, and every read gives nothing.
bool LineHungUp(int Handle)
{
    if (Handle < 0)
        return true;
    pollfd p{Handle, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

// The line is the slave side of a pseudo-terminal. Any other serial line that the system hangs up has lost
// its device (the port is opened without modem control, so a carrier never hangs it up); the system
// unplugs a USB adapter's line first and removes its device file a moment later.
bool IsPseudoTerminal(int Handle, const QByteArray& Path)
{
#ifdef Q_OS_LINUX
    struct stat st;
    if (Handle >= 0 && ::fstat(Handle, &st) == 0 && S_ISCHR(st.st_mode))
        return major(st.st_rdev) >= 136 && major(st.st_rdev) <= 143; // the Unix 98 pseudo-terminal slaves
#endif
    return Path.startsWith("/dev/pts/");
}
#endif

QSerialPort::Parity QtParity(TParity Parity)
{
    switch (Parity) {
    case TParity::ptNONE:
        return QSerialPort::NoParity;
    case TParity::ptODD:
        return QSerialPort::OddParity;
    case TParity::ptEVEN:
        return QSerialPort::EvenParity;
    case TParity::ptMARK:
        return QSerialPort::MarkParity;
    case TParity::ptSPACE:
        return QSerialPort::SpaceParity;
    }
    return QSerialPort::NoParity;
}

QSerialPort::StopBits QtStopBits(TStopBits StopBits)
{
    switch (StopBits) {
    case TStopBits::sb1HALFBITS:
        return QSerialPort::OneAndHalfStop;
    case TStopBits::sb2BITS:
        return QSerialPort::TwoStop;
    default:
        return QSerialPort::OneStop;
    }
}

bool IsMarkOrSpace(QSerialPort::Parity Parity)
{
    return Parity == QSerialPort::MarkParity || Parity == QSerialPort::SpaceParity;
}

} // namespace

TQtSerialDevice::TQtSerialDevice()
{
    QObject::connect(&fPort, &QSerialPort::errorOccurred, &fPort,
                     [this](QSerialPort::SerialPortError Error) { ErrorOccurred(Error); });
}

// Qt also reports a read or write that only has to be tried again as a resource error, so on systems that
// can tell, a line counts as lost only when the system confirms it.
void TQtSerialDevice::ErrorOccurred(QSerialPort::SerialPortError Error)
{
    if (fLost || !fPort.isOpen())
        return;
    TSerialFailure why;
#ifdef Q_OS_UNIX
    switch (Error) {
    case QSerialPort::DeviceNotFoundError:
    case QSerialPort::PermissionError:
    case QSerialPort::ResourceError:
    case QSerialPort::ReadError:
    case QSerialPort::WriteError:
        break;
    default:
        return;
    }
    const QByteArray path = DevicePath(fPort.portName());
    const int handle = static_cast<int>(fPort.handle());
    if (Error == QSerialPort::DeviceNotFoundError || !DeviceFileExists(path))
        why.Fault = TSerialFault::sfNoDevice;
    else if (LineHungUp(handle))
        why.Fault = IsPseudoTerminal(handle, path) ? TSerialFault::sfHungUp : TSerialFault::sfNoDevice;
    else if (Error == QSerialPort::PermissionError)
        why = TSerialFailure{TSerialFault::sfNoPermission, OwningGroup(path)};
    else
        return;
#else
    switch (Error) {
    case QSerialPort::DeviceNotFoundError:
        why.Fault = TSerialFault::sfNoDevice;
        break;
    case QSerialPort::PermissionError:
    case QSerialPort::ResourceError:
        why = TSerialFailure{TSerialFault::sfSystemError, FromQString(fPort.errorString())};
        break;
    default:
        return;
    }
#endif
    fLost = true;
    fFailure = why;
    fLastError = fPort.errorString();
}

TSerialFailure TQtSerialDevice::OpenFailure(QSerialPort::SerialPortError Error) const
{
#ifdef Q_OS_UNIX
    const QByteArray path = DevicePath(fPort.portName());
    if (Error == QSerialPort::DeviceNotFoundError || !DeviceFileExists(path))
        return TSerialFailure{TSerialFault::sfNoDevice, {}};
    if (Error == QSerialPort::PermissionError) {
        // Refused by the device file's permissions, or held by another program (its lock file, or the
        // exclusive use it has taken).
        if (::access(path.constData(), R_OK | W_OK) != 0 && errno == EACCES)
            return TSerialFailure{TSerialFault::sfNoPermission, OwningGroup(path)};
        return TSerialFailure{TSerialFault::sfInUse, {}};
    }
#else
    if (Error == QSerialPort::DeviceNotFoundError)
        return TSerialFailure{TSerialFault::sfNoDevice, {}};
    if (Error == QSerialPort::PermissionError) // Windows refuses a port that another program has open
        return TSerialFailure{TSerialFault::sfInUse, {}};
#endif
    return TSerialFailure{TSerialFault::sfSystemError, FromQString(fLastError)};
}

int TQtSerialDevice::TakeError()
{
    const QSerialPort::SerialPortError error = fPort.error();
    fLastError = fPort.errorString();
    fPort.clearError();
    return error == QSerialPort::NoError ? static_cast<int>(QSerialPort::UnknownError) : static_cast<int>(error);
}

bool TQtSerialDevice::Open(const std::string& Name)
{
    if (fPort.isOpen())
        return false;
    fLost = false;
    fFailure = TSerialFailure{};
    fPort.setPortName(QStringFromPath(Name));
    if (!fPort.open(QIODevice::ReadWrite)) {
        const QSerialPort::SerialPortError error = fPort.error();
        TakeError();
        fFailure = OpenFailure(error);
        return false;
    }
    return true;
}

void TQtSerialDevice::Close()
{
    if (fPort.isOpen())
        fPort.close();
    fPort.clearError();
    fLost = false;
}

// Qt 6.4 keeps the mark/space flag of the line (CMSPAR) when the parity changes from mark or space to
// none, even or odd, so the line would go on sending mark or space parity. The change goes through no
// parity first, and on systems with that flag it is then set or cleared on the line directly (also when
// Qt reports the parity as refused, as it does on a pseudo-terminal, which drops the parity bits).
bool TQtSerialDevice::SetParity(TParity Parity)
{
    const QSerialPort::Parity wanted = QtParity(Parity);
    if (IsMarkOrSpace(fPort.parity()) && !IsMarkOrSpace(wanted))
        fPort.setParity(QSerialPort::NoParity);
    bool ok = fPort.setParity(wanted);
#if defined(Q_OS_UNIX) && defined(CMSPAR)
    termios tio;
    const int fd = fPort.handle();
    if (fd >= 0 && ::tcgetattr(fd, &tio) == 0) {
        const bool markSpace = IsMarkOrSpace(wanted);
        if (((tio.c_cflag & CMSPAR) != 0) != markSpace) {
            if (markSpace)
                tio.c_cflag |= CMSPAR;
            else
                tio.c_cflag &= ~static_cast<tcflag_t>(CMSPAR);
            ok = ::tcsetattr(fd, TCSANOW, &tio) == 0 && ok;
        }
    }
#endif
    return ok;
}

int TQtSerialDevice::ApplySettings(const TSerialLineSettings& Settings)
{
    if (!fPort.isOpen())
        return static_cast<int>(QSerialPort::NotOpenError);
    QSerialPort::FlowControl flow = QSerialPort::NoFlowControl;
    if (Settings.HwHandshaking == THwHandshaking::hhRTSCTS)
        flow = QSerialPort::HardwareControl;
    else if (Settings.SwHandshaking == TSwHandshaking::shXONXOFF)
        flow = QSerialPort::SoftwareControl;
    // Every setting is applied, as one settings call would; the first failure is the answer. Parity comes
    // last: its direct correction of the line must not be overwritten by another setting.
    int error = 0;
    const auto check = [&](bool ok) {
        if (!ok && error == 0)
            error = TakeError();
        fPort.clearError();
    };
    check(fPort.setBaudRate(static_cast<qint32>(Settings.BaudRate)));
    check(fPort.setDataBits(static_cast<QSerialPort::DataBits>(Settings.DataBits)));
    check(fPort.setStopBits(QtStopBits(Settings.StopBits)));
    check(fPort.setFlowControl(flow));
    check(SetParity(Settings.Parity));
    // DTR cannot be switched on every line (a pseudo-terminal has none); that is no failure of the settings.
    fPort.setDataTerminalReady(Settings.EnableDTR);
    fPort.clearError();
    return error;
}

int TQtSerialDevice::SetQueueSizes(std::uint32_t, std::uint32_t)
{
    // The system sizes its own queues; QSerialPort's buffers grow as needed.
    return 0;
}

void TQtSerialDevice::Purge(bool Input, bool Output)
{
    if (!fPort.isOpen())
        return;
    QSerialPort::Directions directions;
    if (Input)
        directions |= QSerialPort::Input;
    if (Output)
        directions |= QSerialPort::Output;
    fPort.clear(directions);
    fPort.clearError();
}

std::int64_t TQtSerialDevice::Read(char* Data, std::size_t MaxSize)
{
    // A read would also make QSerialPort watch the lost line again.
    if (!fPort.isOpen() || fLost)
        return -1;
    return fPort.read(Data, static_cast<qint64>(MaxSize));
}

std::int64_t TQtSerialDevice::Write(const char* Data, std::size_t Size)
{
    if (!fPort.isOpen() || fLost)
        return -1;
    const qint64 n = fPort.write(Data, static_cast<qint64>(Size));
    if (n > 0)
        fPort.flush();
    return n;
}

std::size_t TQtSerialDevice::BytesToWrite()
{
    if (!fPort.isOpen() || fLost)
        return 0;
    if (fPort.bytesToWrite() > 0)
        fPort.flush();
    return static_cast<std::size_t>(fPort.bytesToWrite());
}

void TQtSerialDevice::SetDTR(bool On)
{
    if (fPort.isOpen())
        fPort.setDataTerminalReady(On);
    fPort.clearError();
}

void TQtSerialDevice::SetRTS(bool On)
{
    if (fPort.isOpen())
        fPort.setRequestToSend(On);
    fPort.clearError();
}

} // namespace krn
