#pragma once

#include "comms/serialdevice.h"

#include <QSerialPort>
#include <QString>

namespace krn {

// The serial device of the desktop tool and the command line: a QSerialPort. It opens a port by its
// system name (ttyUSB0, ttyS0, COM3) or by a full path, so pseudo-terminals work too. Received bytes are
// read from QSerialPort's buffer, which the event loop fills; connect readyRead to the poll
// (TQtPollTimer::PollOnReadyRead) so a reply is handled as soon as it arrives.
//
// It tells why a port does not open (no such device, in use by another program, no permission and the
// group that gives it) and notices a line lost while open: QSerialPort's errorOccurred with
// ResourceError, DeviceNotFoundError or PermissionError, or a read or write that failed, where the
// system confirms that the line is gone (hung up, or its device removed). A lost line is neither read
// nor written any more: QSerialPort would otherwise watch a hung-up line that never stops being
// readable, a busy loop.
class TQtSerialDevice final : public TSerialDevice {
public:
    TQtSerialDevice();
    TQtSerialDevice(const TQtSerialDevice&) = delete;
    TQtSerialDevice& operator=(const TQtSerialDevice&) = delete;

    bool Open(const std::string& Name) override;
    void Close() override;
    bool IsOpen() const override { return fPort.isOpen(); }
    // Returns 0 or the QSerialPort::SerialPortError of the first setting that failed.
    int ApplySettings(const TSerialLineSettings& Settings) override;
    int SetQueueSizes(std::uint32_t InSize, std::uint32_t OutSize) override;
    void Purge(bool Input, bool Output) override;
    std::int64_t Read(char* Data, std::size_t MaxSize) override;
    std::int64_t Write(const char* Data, std::size_t Size) override;
    std::size_t BytesToWrite() override;
    void SetDTR(bool On) override;
    void SetRTS(bool On) override;
    bool LineLost() const override { return fLost; }
    TSerialFailure LastFailure() const override { return fFailure; }

    QSerialPort& SerialPort() { return fPort; }
    // The system's text of the last failure (opening, a setting, the loss of the line), for a log.
    const QString& LastErrorText() const { return fLastError; }

private:
    int TakeError();
    bool SetParity(TParity Parity);
    void ErrorOccurred(QSerialPort::SerialPortError Error);
    TSerialFailure OpenFailure(QSerialPort::SerialPortError Error) const;

    QSerialPort fPort;
    QString fLastError;
    bool fLost = false;
    TSerialFailure fFailure;
};

} // namespace krn
