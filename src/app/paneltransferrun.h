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

// Waits until the transfer of a control has ended (see RunSessionOnPort).
using TTransferWait = std::function<void(const TTransferControl& pControl)>;

// Puts the link on the port and runs pSession, which starts transfers one after another (each on a
// control built on pLink) and waits for each with the wait it is given; then takes the link off the
// port again. The transfers of one session talk to one panel: with "sim" and "sim:FILE.krn" the same
// virtual panel. pPanelNumber is the number a virtual panel answers to. False (with the reason written to
// pErr) when a virtual panel could not be set up.
bool RunSessionOnPort(TKRNPanelComms& pLink, const std::string& pPort, int pPanelNumber, TSystemType pProtocol,
                      const std::function<void(const TTransferWait& pWait)>& pSession, std::ostream& pErr);

// A session of one transfer: runs pStart (which starts the transfer on pControl) and returns when the
// transfer has ended.
bool RunTransferOnPort(TTransferControl& pControl, TKRNPanelComms& pLink, const std::string& pPort, int pPanelNumber,
                       TSystemType pProtocol, const std::function<void()>& pStart, std::ostream& pErr);

} // namespace krn::cli
