#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace krn {

// One serial port of the machine, for the port dialog and the choice of the port at start-up.
struct TSerialPortEntry {
    std::string DeviceName; // what TSigComPort::SetPortName takes (ttyUSB0, COM3)
    QString PortName;
    QString SystemLocation; // /dev/ttyUSB0, \\.\COM3
    QString Description;
    QString Manufacturer;
    QString SerialNumber; // an adapter's own serial number, where it has one
    std::optional<std::uint16_t> VendorId;
    std::optional<std::uint16_t> ProductId;

    // A USB serial adapter: the port has a USB vendor and product. The other ports are the machine's
    // on-board ones (ttyS0, COM1), which most PCs and virtual machines list with nothing attached.
    bool IsUsbAdapter() const { return VendorId.has_value() && ProductId.has_value(); }
};

// The serial ports of the machine (QSerialPortInfo), sorted by name.
std::vector<TSerialPortEntry> AvailableSerialPorts();

} // namespace krn
