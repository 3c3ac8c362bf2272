#pragma once

#include "comms/serialdevice.h"

#include <QSerialPort>
#include <QString>

namespace krn {

// The serial device of the desktop tool and the command line: a QSerialPort. It opens a port by its
// system name (ttyUSB0, ttyS0, COM3) or by a full path, so pseudo-terminals work too. Received bytes are
// read from QSerialPort's buffer, which the event loop fills; connect readyRead to the poll
// (TQtPollTimer::PollOnReadyRead) so a reply is handled as soon as it arrives.
class TQtSerialDevice final : public TSerialDevice {
public:
    TQtSerialDevice() = default;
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

    QSerialPort& SerialPort() { return fPort; }
    // The text of the last failure (opening, a setting), for the user or a log.
    const QString& LastErrorText() const { return fLastError; }

private:
    int TakeError();
    bool SetParity(TParity Parity);

    QSerialPort fPort;
    QString fLastError;
};

} // namespace krn
