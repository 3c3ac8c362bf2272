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
        ports.push_back(TSerialPortEntry{PathFromQString(info.portName()), info.portName(), info.systemLocation(),
                                         info.description(), info.manufacturer()});
    }
    std::sort(ports.begin(), ports.end(),
              [](const TSerialPortEntry& a, const TSerialPortEntry& b) { return a.PortName < b.PortName; });
    return ports;
}

} // namespace krn
