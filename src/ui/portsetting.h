#pragma once

#include "platform/serialportlist.h"
#include "ui/uidialogs.h"

#include <string>
#include <vector>

namespace krn {

class TSigRegistry;

// The port the desktop tool uses, kept in the per-user settings: "PortName" holds the port's name
// (a serial port of the machine, a port typed by name or path, or "sim" for the simulated panel),
// "Port" its number as the older tools kept it (COM3 is 3; another port of the machine counts by its
// place in the machine's list, from 1; a port the machine does not list, 0).
inline constexpr const char* kPortNameSetting = "PortName";
inline constexpr const char* kPortNumberSetting = "Port";

// The port at start-up: the stored name; else the stored number ("COM" and the number); else, when
// nothing is stored, the machine's first USB serial adapter, or the simulated panel when it has none.
// The on-board ports (ttyS0, COM1) are never the default: nearly every PC and virtual machine lists
// them with nothing attached.
std::string InitialPortName(TSigRegistry& pSettings, const std::vector<TSerialPortEntry>& pPorts);
// The number kept under "Port" for a port name; 0 for the simulated panel.
int PortNumberOf(const std::string& pName, const std::vector<TSerialPortEntry>& pPorts);
void StorePortChoice(TSigRegistry& pSettings, const std::string& pName, const std::vector<TSerialPortEntry>& pPorts);

// The entries of the port dialog: the machine's ports with their descriptions, then the simulated panel.
std::vector<TPortChoice> PortChoicesFor(const std::vector<TSerialPortEntry>& pPorts);
// The port as the window names it: "ttyUSB0 - FT232R USB UART (FTDI, serial number A50285BI)",
// "ttyS0 - on-board serial port", "Simulated panel (built-in)", or the name itself for a port the
// machine does not list.
std::string PortDisplayName(const std::string& pName, const std::vector<TSerialPortEntry>& pPorts);
// The status bar's text: the port in use and, for the simulated panel, that it is a simulation and
// where a real port is chosen.
std::string PortStatusText(const std::string& pName, const std::vector<TSerialPortEntry>& pPorts);
// The port as the transfer messages name it: the name, or "the simulated panel".
std::string PortNameInMessages(const std::string& pName);

} // namespace krn
