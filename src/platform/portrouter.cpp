/*
 * Passes a serial device's calls to one of two devices, chosen by port name at Open; Open closes
 * both first, so at most one of them is open at a time.
 */
#include "platform/portrouter.h"

namespace krn {

TPortRouter::TPortRouter(TSerialDevice& Serial, TSerialDevice& Simulated, std::string SimulatedName)
    : fSerial(Serial), fSimulated(Simulated), fSimulatedName(std::move(SimulatedName)), fCurrent(&Serial)
{
}

bool TPortRouter::Open(const std::string& Name)
{
    Close();
    fCurrent = Name == fSimulatedName ? &fSimulated : &fSerial;
    return fCurrent->Open(Name);
}

void TPortRouter::Close()
{
    if (fSerial.IsOpen())
        fSerial.Close();
    if (fSimulated.IsOpen())
        fSimulated.Close();
}

} // namespace krn
