#pragma once

#include "site/systemtype.h"

#include <functional>
#include <iosfwd>
#include <string>

namespace krn {
class TKRNPanelComms;
class TTransferControl;
} // namespace krn

namespace krn::cli {

// Running a transfer of the command line on the port it names: "sim" is a virtual panel inside the
// program (a new panel of pProtocol), "sim:FILE.krn" a virtual panel holding that site, both run in
// virtual time; any other name is a serial port (ttyUSB0, COM3, /dev/pts/3), run on the event loop.
bool IsVirtualPanelPort(const std::string& pPort);

// Puts the link on the port, runs pStart (which starts the transfer on pControl) and returns when the
// transfer has ended; the link is taken off the port again. pPanelNumber is the number a virtual panel
// answers to. False (with the reason written to pErr) when a virtual panel could not be set up.
bool RunTransferOnPort(TTransferControl& pControl, TKRNPanelComms& pLink, const std::string& pPort, int pPanelNumber,
                       TSystemType pProtocol, const std::function<void()>& pStart, std::ostream& pErr);

} // namespace krn::cli
