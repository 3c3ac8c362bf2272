#pragma once

#include "comms/panelcomms.h"

#include <string>
#include <string_view>

namespace krn {

// A request frame as it goes on the line: 0x01, the panel number, the record (command, length, data)
// and the checksum of everything after the 0x01. Panel numbers run from 0 to 255.
std::string FrameRequest(int PanelNumber, std::string_view Record);
// A reply packet as the panel sends it: the record (command, length, data) and its checksum.
std::string FrameReply(std::string_view Record);

// The link to a KRN panel: every record is prefixed with the destination panel number, whatever line
// variant the handshake settled on. The desktop tool holds one of these ("PanelComms"); all protocol
// traffic goes through it.
//
// Wiring, in the desktop tool (platform layer):
//     ConfigureKRNPanelLink(link);
//     link.SetDevice(&qtSerialDevice); link.SetPortName("ttyUSB0");
//     link.SetPollTimer(&qtPollTimer);   // qtPollTimer.PollOnReadyRead(qtSerialDevice)
//     link.SetWaitHost(&qtWaitHost);     // the real clock is the default
// and in virtual time (tests, the virtual panel on the other end of a TMemorySerialPair):
//     link.SetDevice(&pair.A()); link.SetClock(&time); link.SetWaitHost(&time);
//     link.SetPollTimer(pollTimer.get()); // from time.CreatePollTimer()
// then OpenComms(): the first poll tick starts the handshake.
class TKRNPanelComms : public TPanelComms {
public:
    // The destination panel of the next record, 0 to 255 (the transfers copy the 1 to 8 selector into
    // it); any other value is refused with "Illegal panel number".
    int PanelNumber() const { return FPanelNumber; }
    void SetPanelNumber(int Value);

    // Frames and sends one record through Text, so OnOutput sees its printable form. The handshake
    // request ("A", length 0) always goes to panel 0: PanelNumber is set to 0 first.
    // Examples: the handshake request is 01 00 41 00 41; "G" length 0 to panel 0 is 01 00 47 00 47;
    // "E" length 1 data 01 to panel 2 is 01 02 45 01 01 49.
    void SendString(const std::string& Data) override;

private:
    int FPanelNumber = 0;
};

// The desktop tool's configuration of the link, in this order: TickInterval 200, TimeOut 20,
// InputTimeOut 4000 (an input time-out of 4000 ms); and the panel's line: 9600 bit/s, 8 data bits, 1 stop
// bit, no parity until the handshake sets the parity of its variant. The desktop tool and the command line
// both call it, before the port is opened.
constexpr std::uint16_t kLinkTickInterval = 200;
constexpr std::uint32_t kLinkTimeOut = 20;
constexpr std::uint32_t kLinkInputTimeOut = 4000;
void ConfigureKRNPanelLink(TKRNPanelComms& Link);

} // namespace krn
