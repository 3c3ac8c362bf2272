/*
 * Builds request and reply frames for the panel protocol and sets up the link; TKRNPanelComms
 * sends each record through FrameRequest with its current panel number, and ConfigureKRNPanelLink
 * fixes the timing and line settings before the port opens.
 */
#include "comms/krnpanelcomms.h"

#include "framework/sigerror.h"

namespace krn {

std::string FrameRequest(int PanelNumber, std::string_view Record)
{
    if (PanelNumber < 0 || PanelNumber > 255)
        throw ESigError("Illegal panel number");
    // The checksum covers the panel number byte and the record; the 0x01 is prepended last so it
    // stays outside the checksum.
    std::string body(1, static_cast<char>(PanelNumber));
    body += Record;
    body += PanelChecksum(body);
    return '\x01' + body;
}

std::string FrameReply(std::string_view Record)
{
    std::string packet(Record);
    // A reply carries no panel number and no 0x01, so only the record itself is checksummed.
    packet += PanelChecksum(Record);
    return packet;
}

void TKRNPanelComms::SetPanelNumber(int Value)
{
    if (Value < 0 || Value > 255)
        throw ESigError("Illegal panel number");
    FPanelNumber = Value;
}

void TKRNPanelComms::SendString(const std::string& Data)
{
    // The reset to 0 persists, so later records also go to panel 0 until SetPanelNumber is called
    // again.
    if (Data == HandshakeRequest())
        FPanelNumber = 0;
    SetText(FrameRequest(FPanelNumber, Data));
}

void ConfigureKRNPanelLink(TKRNPanelComms& Link)
{
    Link.SetTickInterval(kLinkTickInterval);
    Link.SetTimeOut(kLinkTimeOut);
    Link.SetInputTimeOut(kLinkInputTimeOut);
    Link.SetBaudRate(TBaudRate::br9600);
    Link.SetDataBits(TDataBits::db8BITS);
    Link.SetStopBits(TStopBits::sb1BITS);
    Link.SetParity(TParity::ptNONE);
}

} // namespace krn
