#pragma once

#include <QString>

#include <string>
#include <vector>

namespace krn {

// One serial port of the machine, for the port dialog.
struct TSerialPortEntry {
    std::string DeviceName; // what TSigComPort::SetPortName takes (ttyUSB0, COM3)
    QString PortName;
    QString SystemLocation; // /dev/ttyUSB0, \\.\COM3
    QString Description;
    QString Manufacturer;
};

// The serial ports of the machine (QSerialPortInfo), sorted by name.
std::vector<TSerialPortEntry> AvailableSerialPorts();

} // namespace krn
