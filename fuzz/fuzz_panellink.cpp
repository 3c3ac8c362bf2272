// Arbitrary bytes from the panel's side of the line, fed to the link before and after the handshake,
// in packet mode or plain-text mode, in chunks of varying size. The handlers send as the transfers do.
// Nothing may crash, every packet raised must be whole and its checksum good, and the link's buffers
// must stay bounded.
#include "comms/krnpanelcomms.h"
#include "comms/memoryserialpair.h"
#include "comms/virtualtime.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace krn;

namespace {

void Check(bool Condition)
{
    if (!Condition)
        std::abort();
}

void CheckBounds(TKRNPanelComms& Link)
{
    Check(Link.RxBuffer().size() <= 258);
    Check(Link.ASCIIBuffer().size() <= TPanelComms::kMaxLineText);
    Check(Link.Text().size() <= TPanelComms::kMaxLineText + 5);
    Check(Link.ComPort1().ReceivedText().size() <= TSigComPort::kMaxReceivedText);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    if (Size < 2)
        return 0;
    const std::uint8_t mode = Data[0];
    const std::uint8_t chunking = Data[1];
    const std::string input(reinterpret_cast<const char*>(Data) + 2, Size - 2);

    TVirtualTime time;
    TMemorySerialPair pair(&time);
    auto timer = time.CreatePollTimer();
    TKRNPanelComms link;
    ConfigureKRNPanelLink(link);
    link.SetDevice(&pair.A());
    link.SetClock(&time);
    link.SetPollTimer(timer.get());
    link.SetWaitHost(&time);
    pair.B().Open("panel");

    link.SetOnPacketReceived([&](char Cmd, const std::string& Packet) {
        Check(Packet.size() >= 3 && Packet[0] == Cmd);
        if (link.ProtocolType() != TPanelProtocol::ppNone) {
            const std::size_t n = static_cast<unsigned char>(Packet[1]);
            Check(Packet.size() == n + 3);
            Check(PanelChecksum(std::string_view(Packet).substr(0, n + 2)) == Packet[n + 2]);
        }
        if (link.HandshakeReceived())
            link.SendString(std::string(1, Cmd) + '\0');
    });
    link.SetOnNak([&] { link.SendString(std::string("B\0", 2)); });
    link.SetOnTimeOut([&] { link.SendString(std::string("\\\0", 2)); });
    link.SetOnInput([](const std::string&) {});
    link.SetIsASCIIOnly((mode & 1) != 0);
    link.SetPanelNumber(mode >> 5);
    if (!link.OpenComms())
        std::abort();
    time.RunFor(60); // the first tick sends the handshake request

    const std::size_t step = 1 + chunking % 64;
    const auto feed = [&](std::string_view Part) {
        for (std::size_t i = 0; i < Part.size(); i += step) {
            pair.B().Send(std::string(Part.substr(i, step)));
            time.RunFor(50);
            CheckBounds(link);
        }
    };
    const std::size_t half = input.size() / 2;
    feed(std::string_view(input).substr(0, half));
    if (mode & 2) {
        // Contact as the panel makes it, then the rest after the handshake.
        link.SetRxBuffer("");
        pair.B().Send(TPanelComms::HandshakeReply());
        time.RunFor(50);
        if (!link.HandshakeReceived()) {
            link.SetHandshakeReceived(true);
            link.SetProtocolType(TPanelProtocol::ppNew);
            link.SetCommsFault(false);
        }
    }
    feed(std::string_view(input).substr(half));
    if (mode & 4)
        time.RunFor(140000); // silence: time-outs, retries, the variants, the fault
    CheckBounds(link);
    return 0;
}
