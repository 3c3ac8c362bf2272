// Arbitrary panel answers to a running transfer: the input chooses the transfer, then a sequence of
// answers, each a reply packet with a good checksum (to the request outstanding or with any command byte
// and any data), an ACK, a NAK, raw bytes or silence. Nothing may crash, no error may escape a handler,
// the count of failed attempts stays within its limit and the link's packet buffer stays bounded.
#include "comms/krnpanelcomms.h"
#include "comms/memoryserialpair.h"
#include "comms/modeltransferhost.h"
#include "comms/transfercontrol.h"
#include "comms/virtualtime.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

using namespace krn;

namespace {

void Check(bool Condition)
{
    if (!Condition)
        std::abort();
}

class TInput {
public:
    TInput(const std::uint8_t* Data, std::size_t Size) : fData(Data), fSize(Size) {}
    bool Empty() const { return fPos >= fSize; }
    int Byte() { return fPos < fSize ? fData[fPos++] : 0; }
    std::string Bytes(std::size_t Count)
    {
        std::string s;
        while (Count-- > 0 && fPos < fSize)
            s += static_cast<char>(fData[fPos++]);
        return s;
    }

private:
    const std::uint8_t* fData;
    std::size_t fSize;
    std::size_t fPos = 0;
};

void Start(TTransferControl& Control, TModelTransferHost& Host, int Choice)
{
    Host.SetActivePageIndex(Choice % 10);
    switch (Choice % 8) {
    case 0:
        Control.btnLoadAllFromPanelClick();
        break;
    case 1:
        Control.btnSaveAllToPanelClick();
        break;
    case 2:
        Control.btnLoadFromPanelClick();
        break;
    case 3:
        Control.btnSavetoPanelClick();
        break;
    case 4:
        Control.ReadFlashBtnClick();
        break;
    case 5:
        Control.WriteStringsClick();
        break;
    case 6:
        Control.LoadDeviceNames();
        break;
    default:
        Control.btnLoadEventHistoryClick();
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    TInput input(Data, Size);
    const int choice = input.Byte();

    TVirtualTime time;
    TMemorySerialPair pair(&time);
    auto timer = time.CreatePollTimer();
    timer->PollOnArrival(pair.A());
    // One document for every run (building it is the dearest part of a run), renewed each time.
    static std::unique_ptr<TSiteFile> site = NewRoot<TSiteFile>();
    site->New();
    site->SetSystemType(TSystemType::stApolloLoop);
    TModelTransferHost host(*site);
    host.SetDefaultYesNo(true);
    host.SetVANT_Protocol_Available((choice & 0x80) != 0);
    host.SetSendMaintenanceDate(true);
    host.TextTable().SetRows({{"a", "b"}});
    TKRNPanelComms link;
    ConfigureKRNPanelLink(link);
    link.SetDevice(&pair.A());
    link.SetClock(&time);
    link.SetPollTimer(timer.get());
    link.SetWaitHost(&time);
    pair.B().Open("panel");
    TTransferControl control(link, host);

    Start(control, host, choice);
    time.RunFor(60);
    pair.B().Send(TPanelComms::HandshakeReply());
    time.RunFor(1);

    char outstanding = 'A';
    for (int answers = 0; !input.Empty() && answers < 2000; ++answers) {
        const std::string sent = pair.B().ReceiveAll();
        // The command byte of the last request frame the tool sent (0x01, panel, command, ...).
        for (std::size_t i = 0; i + 2 < sent.size(); ++i)
            if (sent[i] == '\x01')
                outstanding = sent[i + 2];
        const int kind = input.Byte();
        switch (kind % 8) {
        case 0:
        case 1: {
            const std::size_t n = static_cast<std::size_t>(input.Byte());
            pair.B().Send(FrameReply(MakeRecord(outstanding, input.Bytes(n))));
            break;
        }
        case 2: {
            const char command = static_cast<char>(input.Byte());
            const std::size_t n = static_cast<std::size_t>(input.Byte());
            pair.B().Send(FrameReply(MakeRecord(command, input.Bytes(n))));
            break;
        }
        case 3:
            pair.B().Send("\x06");
            break;
        case 4:
            pair.B().Send("\x15");
            break;
        case 5:
            pair.B().Send(input.Bytes(1 + static_cast<std::size_t>(input.Byte()) % 16));
            break;
        case 6:
            time.RunFor(5000);
            break;
        default:
            if (kind & 0x80) {
                host.AddYesNoAnswer(kind & 0x40);
                control.CancelClick();
            } else {
                Start(control, host, kind >> 3);
            }
            break;
        }
        time.RunFor(1);
        Check(control.DataRetry() <= TTransferControl::kMaxRetries + 1);
        Check(link.RxBuffer().size() <= 258);
    }
    return 0;
}
