#pragma once

#include "site/systemtype.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace krn {

// What goes wrong with the panel's answer to one request frame.
//   pfNone         the answer goes out as it should
//   pfNoReply      the panel does not hear the request: nothing is stored, nothing is sent
//   pfNak          the panel refuses the request: nothing is stored, NAK (0x15) is sent
//   pfBadChecksum  the request is handled, the reply packet goes out with a wrong checksum (an ACK goes
//                  out unchanged: it has no checksum)
//   pfGarbage      the request is handled, 1 to 8 stray bytes go out before the reply
//   pfTruncated    the request is handled, the reply stops short by at least one byte (an ACK is lost)
enum class TPanelFault : std::uint8_t { pfNone, pfNoReply, pfNak, pfBadChecksum, pfGarbage, pfTruncated };

// The name of a fault as the fault list writes it ("none", "noreply", "nak", "checksum",
// "garbage", "truncate").
std::string PanelFaultName(TPanelFault Fault);

// A fault given to one particular request: the Occurrence-th frame (from 1) of the command Command
// (0: of any command) that the panel answers.
struct TScriptedFault {
    char Command = 0;
    int Occurrence = 1;
    TPanelFault Fault = TPanelFault::pfNone;

    bool operator==(const TScriptedFault&) const = default;
};

// Which faults the panel injects, frame by frame. A scripted fault takes precedence; otherwise the
// fault of a frame is drawn from the percentages with a generator keyed by the seed and the frame's
// number, so the same plan gives the same faults on the same traffic every time, on every platform.
// The percentages are tried in the order of the fields and should add up to 100 at most.
struct TPanelFaultPlan {
    std::uint64_t Seed = 0;
    double NoReplyPercent = 0;
    double NakPercent = 0;
    double BadChecksumPercent = 0;
    double GarbagePercent = 0;
    double TruncatedPercent = 0;
    // The command bytes the drawn faults apply to; empty: every command (the handshake included).
    std::string Commands;
    std::vector<TScriptedFault> Scripted;

    bool Empty() const;
    bool operator==(const TPanelFaultPlan&) const = default;
};

// Draws faults by a plan. FrameNumber counts every frame the panel answers, from 1; Occurrence counts
// the frames of the same command, from 1.
class TPanelFaultDraw {
public:
    explicit TPanelFaultDraw(const TPanelFaultPlan& Plan = {}) : fPlan(Plan) {}

    const TPanelFaultPlan& Plan() const { return fPlan; }
    TPanelFault FaultFor(std::uint64_t FrameNumber, char Command, int Occurrence) const;
    // A reproducible 64-bit value for frame FrameNumber and a purpose (which garbage, how short).
    std::uint64_t Random(std::uint64_t FrameNumber, std::uint64_t Purpose) const;

private:
    TPanelFaultPlan fPlan;
};

// The fault list of "krntools simulate --faults": items separated by commas.
//   seed=N              the seed of the drawn faults (default 0)
//   noreply=P nak=P checksum=P garbage=P truncate=P
//                       the percentage (0 to 100, decimals allowed) of answered frames given that fault
//   commands=CHARS      the drawn faults hit only requests with these command bytes (e.g. commands=IJC)
//   at=C:K:FAULT        the K-th request (from 1) with command byte C gets FAULT (none, noreply, nak,
//                       checksum, garbage, truncate); C is * for the K-th request of any command
//   nolink              the programming link is not fitted ("B" answers 00)
//   looptype=N          "V" answers loop type N (0 to 255) instead of the panel's protocol
//   handshake=N         the first N handshake requests go unanswered
//   loops=N             the panel has N loops (1 or 2)
//   protocol=NAME       the panel's loop protocol: apollo, hochiki, syssensor, nittan or vant
// Example: seed=7,nak=5,noreply=2,at=I:3:truncate,handshake=11
struct TPanelFaultList {
    TPanelFaultPlan Plan;
    std::optional<bool> LinkFitted;
    std::optional<int> LoopTypeReply;
    std::optional<int> IgnoredHandshakes;
    std::optional<int> NoOfLoops;
    std::optional<TSystemType> Protocol;

    bool operator==(const TPanelFaultList&) const = default;
};

// Reads a fault list; a wrong one raises ESigError naming the item at fault.
TPanelFaultList ParsePanelFaultList(const std::string& Text);

} // namespace krn
