#pragma once

#include "comms/serialdevice.h"

#include <string>

namespace krn {

// The desktop tool's one serial device: it opens the port it is given by name, which is either a
// serial port of the machine (a QSerialPort device) or the name of the simulated panel, whose line is
// another device. Every other call goes to the device opened last.
class TPortRouter final : public TSerialDevice {
public:
    // Serial is used for every name but SimulatedName, which opens Simulated.
    TPortRouter(TSerialDevice& Serial, TSerialDevice& Simulated, std::string SimulatedName);

    bool Open(const std::string& Name) override;
    void Close() override;
    bool IsOpen() const override { return fCurrent->IsOpen(); }
    int ApplySettings(const TSerialLineSettings& Settings) override { return fCurrent->ApplySettings(Settings); }
    int SetQueueSizes(std::uint32_t InSize, std::uint32_t OutSize) override
    {
        return fCurrent->SetQueueSizes(InSize, OutSize);
    }
    void Purge(bool Input, bool Output) override { fCurrent->Purge(Input, Output); }
    std::int64_t Read(char* Data, std::size_t MaxSize) override { return fCurrent->Read(Data, MaxSize); }
    std::int64_t Write(const char* Data, std::size_t Size) override { return fCurrent->Write(Data, Size); }
    std::size_t BytesToWrite() override { return fCurrent->BytesToWrite(); }
    void SetDTR(bool On) override { fCurrent->SetDTR(On); }
    void SetRTS(bool On) override { fCurrent->SetRTS(On); }
    bool LineLost() const override { return fCurrent->LineLost(); }
    TSerialFailure LastFailure() const override { return fCurrent->LastFailure(); }

    bool SimulatedOpen() const { return fCurrent == &fSimulated && fSimulated.IsOpen(); }

private:
    TSerialDevice& fSerial;
    TSerialDevice& fSimulated;
    std::string fSimulatedName;
    TSerialDevice* fCurrent;
};

} // namespace krn
