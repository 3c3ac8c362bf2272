// Arbitrary bytes from the tool's side of the line, fed to the virtual panel in chunks of varying size:
// either raw, or cut into records (command, length, data) that are framed with a good checksum so that
// every request and record reaches the panel's memory. A fault plan may be on. Nothing may crash; every
// reply without a fault must be ACK, NAK or a whole packet with a good checksum; the device-name list
// stays within its 256 names; and whatever the records stored, the site document must still be filed as
// the same number of lines (no record can break a value's line in two). Building a site document takes
// longer than a run should, so one panel memory serves every run: the site carries what earlier runs
// stored, which the checks must survive as well.
#include "comms/memoryserialpair.h"
#include "comms/virtualtime.h"
#include "sim/virtualpanel.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace krn;

namespace {

void Check(bool Condition)
{
    if (!Condition)
        std::abort();
}

void CheckReply(const TPanelLogEntry& e)
{
    if (e.Kind != TPanelLogKind::plkReply || e.Fault != TPanelFault::pfNone)
        return;
    const std::string& b = e.Bytes;
    if (b == "\x06" || b == "\x15")
        return;
    Check(b.size() >= 3);
    const std::size_t n = static_cast<unsigned char>(b[1]);
    Check(b.size() == n + 3);
    unsigned sum = 0;
    for (std::size_t i = 0; i < n + 2; ++i)
        sum += static_cast<unsigned char>(b[i]);
    Check(static_cast<char>(sum & 0xFF) == b.back());
}

std::string Frame(int Panel, const std::string& Record)
{
    std::string body(1, static_cast<char>(Panel));
    body += Record;
    unsigned sum = 0;
    for (const char c : body)
        sum += static_cast<unsigned char>(c);
    return '\x01' + body + static_cast<char>(sum & 0xFF);
}

TVirtualPanel& SharedPanel()
{
    static TVirtualPanel panel(TSystemType::stApolloLoop);
    return panel;
}

std::size_t FreshLineCount()
{
    static const std::size_t count = SharedPanel().Site().SaveToLines().size();
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    if (Size < 2)
        return 0;
    const std::uint8_t mode = Data[0];
    const std::uint8_t chunking = Data[1];
    const std::string input(reinterpret_cast<const char*>(Data) + 2, Size - 2);

    FreshLineCount();
    TVirtualTime time;
    TMemorySerialPair pair(&time);
    pair.A().Open("tool");
    TVirtualPanel& panel = SharedPanel();
    panel.SetClock(&time);
    panel.Attach(pair.B());
    panel.SetKeepLog(false);
    panel.SetOnLog(CheckReply);
    panel.Memory().SetDeviceNames({"No name allocated", "Hall"});
    panel.Memory().SetEventHistory({"one", "two"});
    panel.Memory().SetPanelTexts({"FIRE"});
    panel.Memory().SetLinkFitted(true);
    panel.Memory().SetLoopTypeReply(std::nullopt);
    TPanelFaultPlan plan;
    if (mode & 1) {
        plan.Seed = mode;
        plan.NakPercent = 10;
        plan.GarbagePercent = 10;
        plan.TruncatedPercent = 10;
    }
    panel.SetFaultPlan(plan);
    panel.SetPacing(TPanelPacing{(mode & 2) != 0, 9600, 5});

    std::string line;
    if (mode & 4) {
        // Records: command, length, then that many data bytes (as many as there are).
        for (std::size_t i = 0; i + 1 < input.size();) {
            const std::size_t n = static_cast<unsigned char>(input[i + 1]);
            const std::size_t available = std::min(n, input.size() - i - 2);
            std::string record = input.substr(i, 1);
            record += static_cast<char>(available);
            record += input.substr(i + 2, available);
            line += Frame(mode & 8 ? 0 : 1, record);
            i += 2 + available;
        }
    } else {
        line = input;
    }

    const std::size_t step = 1 + chunking % 64;
    for (std::size_t at = 0; at < line.size(); at += step) {
        pair.A().Send(line.substr(at, step));
        panel.Poll();
        time.RunFor(chunking & 64 ? 600 : 1);
        panel.Poll();
        pair.A().ReceiveAll();
    }
    time.RunFor(1000);
    panel.Poll();

    Check(panel.Memory().DeviceNames().size() <= 256);
    if (panel.Site().IsDirty()) // something was stored (filing the site marks it clean again)
        Check(panel.Site().SaveToLines().size() == FreshLineCount());
    panel.Detach();
    return 0;
}
