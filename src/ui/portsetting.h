#pragma once

#include "platform/serialportlist.h"
#include "ui/uidialogs.h"

#include <string>
#include <vector>

namespace krn {

class TSigRegistry;

// The port the desktop tool uses, kept in the per-user settings: "PortName" holds the port's name
// (a serial port of the machine, or "sim" for the simulated panel), "Port" its number as the older
// tools kept it (COM3 is 3; another port counts by its place in the machine's list, from 1).
inline constexpr const char* kPortNameSetting = "PortName";
inline constexpr const char* kPortNumberSetting = "Port";

// The port at start-up: the stored name; else the stored number ("COM" and the number); else, when
// nothing is stored, the machine's first serial port, or the simulated panel when it has none.
std::string InitialPortName(TSigRegistry& pSettings, const std::vector<TSerialPortEntry>& pPorts);
// The number kept under "Port" for a port name; 0 for the simulated panel.
int PortNumberOf(const std::string& pName, const std::vector<TSerialPortEntry>& pPorts);
void StorePortChoice(TSigRegistry& pSettings, const std::string& pName, const std::vector<TSerialPortEntry>& pPorts);

// The entries of the port dialog: the machine's ports ("ttyUSB0 - USB Serial") and the simulated panel.
std::vector<TPortChoice> PortChoicesFor(const std::vector<TSerialPortEntry>& pPorts);
// The port as the window names it ("ttyUSB0 - USB Serial", "Simulated panel (built-in)").
std::string PortDisplayName(const std::string& pName, const std::vector<TSerialPortEntry>& pPorts);

} // namespace krn
