#pragma once

// The transfer control against the virtual panel in virtual time: the tool's link on end A of an
// in-memory line, the virtual panel on end B, both polled as soon as bytes arrive.
#include "comms/krnpanelcomms.h"
#include "comms/memoryserialpair.h"
#include "comms/modeltransferhost.h"
#include "comms/transfercontrol.h"
#include "comms/virtualtime.h"
#include "sim/virtualpanel.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace krn {

// A message in a test's failure, readable.
inline void PrintTo(const TModelTransferHost::TMessage& pMessage, std::ostream* pOut)
{
    *pOut << "{" << static_cast<int>(pMessage.Kind) << ", \"" << pMessage.Text << "\"}";
}

} // namespace krn

namespace krn::test {

// THost: the transfer's host, a TModelTransferHost or a test's own kind of it.
template <class THost = TModelTransferHost> class TransferFixtureOf : public ::testing::Test {
protected:
    TransferFixtureOf()
    {
        ConfigureKRNPanelLink(link);
        link.SetDevice(&pair.A());
        link.SetClock(&time);
        link.SetWaitHost(&time);
        toolTimer->PollOnArrival(pair.A());
        link.SetPollTimer(toolTimer.get());
        link.SetPortName("panel");
        control.SetOnTransferEnd([this](TTransferOutcome o) {
            outcome = o;
            ++ends;
        });
        site->New();
        UsePanel(std::make_unique<TVirtualPanel>(TSystemType::stApolloLoop));
    }

    ~TransferFixtureOf() override
    {
        if (panel)
            panel->SetPollTimer(nullptr);
    }

    // Puts Panel on the line in place of the one there.
    void UsePanel(std::unique_ptr<TVirtualPanel> Panel)
    {
        if (panel) {
            panel->SetPollTimer(nullptr);
            panel->Detach();
        }
        panel = std::move(Panel);
        panel->SetClock(&time);
        EXPECT_TRUE(panel->Attach(pair.B()));
        panel->SetPollTimer(panelTimer.get());
    }
    void UsePanelSite(std::unique_ptr<TSiteFile> Site, bool NameDevices = true)
    {
        auto p = std::make_unique<TVirtualPanel>(std::move(Site));
        if (NameDevices)
            p->Memory().NameDevicesFromSite();
        UsePanel(std::move(p));
    }

    // Runs virtual time until the transfer has ended (true) or MaxMs have passed.
    bool RunTransfer(std::uint64_t MaxMs = 4 * 3600 * 1000)
    {
        return time.RunUntil([this] { return !control.Running(); }, MaxMs);
    }
    // Runs until the panel has received Count requests more than now (true) or MaxMs have passed.
    bool RunUntilRequests(std::size_t Count, std::uint64_t MaxMs = 600000)
    {
        const std::size_t target = panel->Requests().size() + Count;
        return time.RunUntil([&] { return panel->Requests().size() >= target; }, MaxMs);
    }

    // The command bytes of the requests the panel received (from the first request on), "A" included.
    std::string Commands(std::size_t From = 0) const
    {
        std::string commands;
        const std::vector<std::string> requests = panel->Requests();
        for (std::size_t i = From; i < requests.size(); ++i)
            commands += requests[i].size() > 2 ? requests[i][2] : '?';
        return commands;
    }
    // The records (command, length, data) of the requests with the given command byte.
    std::vector<std::string> Records(char Command) const
    {
        std::vector<std::string> records;
        for (const std::string& frame : panel->Requests())
            if (frame.size() > 3 && frame[2] == Command)
                records.push_back(frame.substr(2, frame.size() - 3));
        return records;
    }

    TVirtualTime time;
    TMemorySerialPair pair{&time};
    std::unique_ptr<TVirtualPollTimer> toolTimer = time.CreatePollTimer();
    std::unique_ptr<TVirtualPollTimer> panelTimer = time.CreatePollTimer();
    std::unique_ptr<TVirtualPanel> panel;
    std::unique_ptr<TSiteFile> site = NewRoot<TSiteFile>();
    THost host{*site};
    TKRNPanelComms link;
    TTransferControl control{link, host};
    std::optional<TTransferOutcome> outcome;
    int ends = 0;
};

using TransferFixture = TransferFixtureOf<>;

} // namespace krn::test
