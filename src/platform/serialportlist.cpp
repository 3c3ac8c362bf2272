/*
 * Lists the machine's serial ports from QSerialPortInfo as plain entries and sorts them by port
 * name.
 */
#include "platform/serialportlist.h"

#include "platform/qstringconv.h"

#include <QSerialPortInfo>

#include <algorithm>

namespace krn {

std::vector<TSerialPortEntry> AvailableSerialPorts()
{
    std::vector<TSerialPortEntry> ports;
    const QList<QSerialPortInfo> infos = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& info : infos) {
        TSerialPortEntry entry;
        // The port name is encoded as file-name bytes and kept bare (ttyUSB0), not as the full
        // system location.
        entry.DeviceName = PathFromQString(info.portName());
        entry.PortName = info.portName();
        entry.SystemLocation = info.systemLocation();
        entry.Description = info.description();
        entry.Manufacturer = info.manufacturer();
        entry.SerialNumber = info.serialNumber();
        // Identifiers Qt does not report stay empty, which makes IsUsbAdapter false.
        if (info.hasVendorIdentifier())
            entry.VendorId = info.vendorIdentifier();
        if (info.hasProductIdentifier())
            entry.ProductId = info.productIdentifier();
        ports.push_back(std::move(entry));
    }
    // QString comparison orders code units, not numbers: "ttyUSB10" comes before "ttyUSB2".
    std::sort(ports.begin(), ports.end(),
              [](const TSerialPortEntry& a, const TSerialPortEntry& b) { return a.PortName < b.PortName; });
    return ports;
}

} // namespace krn
