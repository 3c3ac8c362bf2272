#include "platform/qtserialdevice.h"

#include "platform/qstringconv.h"

#ifdef Q_OS_UNIX
#include <termios.h>
#endif

namespace krn {

namespace {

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
    fPort.setPortName(QStringFromPath(Name));
    if (!fPort.open(QIODevice::ReadWrite)) {
        TakeError();
        return false;
    }
    return true;
}

void TQtSerialDevice::Close()
{
    if (fPort.isOpen())
        fPort.close();
    fPort.clearError();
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
    if (!fPort.isOpen())
        return -1;
    return fPort.read(Data, static_cast<qint64>(MaxSize));
}

std::int64_t TQtSerialDevice::Write(const char* Data, std::size_t Size)
{
    if (!fPort.isOpen())
        return -1;
    const qint64 n = fPort.write(Data, static_cast<qint64>(Size));
    if (n > 0)
        fPort.flush();
    return n;
}

std::size_t TQtSerialDevice::BytesToWrite()
{
    if (!fPort.isOpen())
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
