/*
 * Picks, stores and names the serial port of the desktop tool. InitialPortName reads the settings
 * and falls back on the machine's port list. StorePortChoice writes the name together with its
 * older numeric form. The naming functions turn a port name into text for the port dialog, the
 * status bar and messages. Every function takes the caller's current port list, and the built-in
 * panel's name is handled ahead of any list lookup.
 */
#include "ui/portsetting.h"

#include "framework/sigregistry.h"
#include "framework/sigstrings.h"
#include "platform/builtinpanel.h"
#include "platform/qstringconv.h"

#include <algorithm>

namespace krn {

namespace {

// Returns the first port whose device name or system location path equals pName, or nullptr when
// none does.
const TSerialPortEntry* Find(const std::string& pName, const std::vector<TSerialPortEntry>& pPorts)
{
    for (const TSerialPortEntry& p : pPorts)
        if (p.DeviceName == pName || PathFromQString(p.SystemLocation) == pName)
            return &p;
    return nullptr;
}

} // namespace

std::string InitialPortName(TSigRegistry& pSettings, const std::vector<TSerialPortEntry>& pPorts)
{
    // A stored name wins even when the machine no longer lists that port.
    const std::string stored = pSettings.ReadString(kPortNameSetting, "");
    if (!stored.empty())
        return stored;
    // Only a positive number counts: 3 gives "COM3", while 0 (the default) means nothing was
    // stored.
    const int number = pSettings.ReadInteger(kPortNumberSetting, 0);
    if (number > 0)
        return "COM" + IntToStr(number);
    // The first USB adapter in the list's order, so on-board ports are skipped.
    const auto adapter =
        std::find_if(pPorts.begin(), pPorts.end(), [](const TSerialPortEntry& p) { return p.IsUsbAdapter(); });
    if (adapter != pPorts.end())
        return adapter->DeviceName;
    return TBuiltInPanel::kPortName;
}

int PortNumberOf(const std::string& pName, const std::vector<TSerialPortEntry>& pPorts)
{
    if (pName == TBuiltInPanel::kPortName)
        return 0;
    // The prefix matches in any letter case: "com7" gives 7. "COM", "COM0" and "COMx" fall through
    // to the list search.
    if (pName.size() > 3 && SameText(pName.substr(0, 3), "COM")) {
        if (const std::optional<int> n = TryStrToInt(pName.substr(3)); n && *n > 0)
            return *n;
    }
    // The position is counted from 1: with the list ttyS0, ttyUSB0, the name "ttyUSB0" gives 2.
    // Only DeviceName is compared here, not the system location that Find also accepts.
    for (std::size_t i = 0; i < pPorts.size(); ++i)
        if (pPorts[i].DeviceName == pName)
            return static_cast<int>(i) + 1;
    return 0;
}

void StorePortChoice(TSigRegistry& pSettings, const std::string& pName, const std::vector<TSerialPortEntry>& pPorts)
{
    // Both keys are written on every choice so that tools reading either one agree.
    pSettings.WriteString(kPortNameSetting, pName);
    pSettings.WriteInteger(kPortNumberSetting, PortNumberOf(pName, pPorts));
}

std::vector<TPortChoice> PortChoicesFor(const std::vector<TSerialPortEntry>& pPorts)
{
    std::vector<TPortChoice> choices;
    for (const TSerialPortEntry& p : pPorts)
        choices.push_back({p.DeviceName, PortDisplayName(p.DeviceName, pPorts)});
    // The simulated panel is always the last entry, even when the machine lists no ports.
    choices.push_back({TBuiltInPanel::kPortName, TBuiltInPanel::kDisplayName});
    return choices;
}

std::string PortDisplayName(const std::string& pName, const std::vector<TSerialPortEntry>& pPorts)
{
    if (pName == TBuiltInPanel::kPortName)
        return TBuiltInPanel::kDisplayName;
    const TSerialPortEntry* port = Find(pName, pPorts);
    // A port the machine does not list is shown by its bare name.
    if (!port)
        return pName;
    const std::string description = Trim(FromQString(port->Description));
    if (!port->IsUsbAdapter())
        return pName + " - " + (description.empty() ? "on-board serial port" : description + " (on-board)");
    std::vector<std::string> details;
    // The manufacturer is left out when it merely repeats the description.
    if (const std::string maker = Trim(FromQString(port->Manufacturer)); !maker.empty() && maker != description)
        details.push_back(maker);
    if (const std::string serial = Trim(FromQString(port->SerialNumber)); !serial.empty())
        details.push_back("serial number " + serial);
    std::string text = pName + " - " + (description.empty() ? "USB serial adapter" : description);
    // Details are joined with ", " inside one pair of parentheses after the description.
    if (!details.empty()) {
        text += " (" + details[0];
        for (std::size_t i = 1; i < details.size(); ++i)
            text += ", " + details[i];
        text += ")";
    }
    return text;
}

std::string PortStatusText(const std::string& pName, const std::vector<TSerialPortEntry>& pPorts)
{
    std::string text = "Port: " + PortDisplayName(pName, pPorts);
    if (pName == TBuiltInPanel::kPortName)
        text += ", a simulation - choose a real port under Settings, Select Serial Port";
    return text;
}

std::string PortNameInMessages(const std::string& pName)
{
    return pName == TBuiltInPanel::kPortName ? "the simulated panel" : pName;
}

} // namespace krn
