// Fault plans: the fault list of the command line, and the reproducible draw.
#include "sim/panelfaults.h"

#include "framework/sigerror.h"

#include <gtest/gtest.h>

#include <map>

namespace krn {
namespace {

// The item list is comma separated and tolerates spaces around items. "at=C:K:FAULT" is split from
// the left, so in "at=::2:checksum" the command is ':'. "at=*:1:nak" is stored with command 0,
// which matches any command. "nolink" takes no value and clears LinkFitted.
TEST(PanelFaultList, ReadsEveryItem)
{
    const TPanelFaultList list = ParsePanelFaultList(
        " seed=18446744073709551615, noreply=2.5,nak=5, checksum=1,garbage=0.5,truncate=3,commands=IJC,"
        "at=I:3:truncate,at=*:1:nak,at=::2:checksum,nolink,looptype=5,handshake=11,loops=1,protocol=Hochiki");
    TPanelFaultList expected;
    // The largest unsigned 64-bit value must survive parsing without overflow or rounding.
    expected.Plan.Seed = 18446744073709551615ULL;
    expected.Plan.NoReplyPercent = 2.5;
    expected.Plan.NakPercent = 5;
    expected.Plan.BadChecksumPercent = 1;
    expected.Plan.GarbagePercent = 0.5;
    expected.Plan.TruncatedPercent = 3;
    expected.Plan.Commands = "IJC";
    // The scripted faults keep the order of the text, and "*" becomes the command byte 0.
    expected.Plan.Scripted = {
        {'I', 3, TPanelFault::pfTruncated}, {0, 1, TPanelFault::pfNak}, {':', 2, TPanelFault::pfBadChecksum}};
    expected.LinkFitted = false;
    expected.LoopTypeReply = 5;
    expected.IgnoredHandshakes = 11;
    expected.NoOfLoops = 1;
    expected.Protocol = TSystemType::stHochikiLoop;
    EXPECT_EQ(list, expected);
    // An empty text yields a default-constructed list, so equality with TPanelFaultList{} also
    // checks that no item is invented.
    EXPECT_EQ(ParsePanelFaultList(""), TPanelFaultList{});
}

// Each message is matched as a substring of what(), so a case may check only the part that names
// the item and the rule it broke.
TEST(PanelFaultList, RefusesWrongItemsNamingThem)
{
    const struct {
        const char* Text;
        const char* Message;
    } cases[] = {
        {"nak=101", "Illegal fault list item \"nak=101\": a percentage from 0 to 100 is expected"},
        {"nak=-1", "\"nak=-1\": a percentage"},
        {"nak=x", "\"nak=x\": a percentage"},
        {"nak", "\"nak\": unknown item or missing \"=\""},
        {"nolink=1", "\"nolink=1\": takes no value"},
        {"seed=-3", "\"seed=-3\": a whole number"},
        {"loops=3", "\"loops=3\": a whole number from 1 to 2 is expected"},
        {"looptype=256", "\"looptype=256\": a whole number from 0 to 255"},
        {"protocol=zeta", "\"protocol=zeta\": the protocol is apollo"},
        {"at=I:0:nak", "\"at=I:0:nak\": a whole number from 1"},
        {"at=I:2:loud", "\"at=I:2:loud\": the fault is none"},
        {"at=I2nak", "\"at=I2nak\": at=C:K:FAULT is expected"},
        {"commands=", "\"commands=\": at least one command"},
        {"speed=3", "\"speed=3\": unknown item"},
        {"nak=5,,noreply=1", "an empty item"},
        {"nak=60,noreply=50", "Illegal fault list: the percentages add up to more than 100"},
    };
    // Only ESigError is caught. Any other exception escapes the loop and fails the test, and a
    // text that parses without throwing is reported through ADD_FAILURE.
    for (const auto& c : cases) {
        try {
            ParsePanelFaultList(c.Text);
            ADD_FAILURE() << c.Text << " was accepted";
        } catch (const ESigError& e) {
            EXPECT_NE(std::string(e.what()).find(c.Message), std::string::npos) << c.Text << ": " << e.what();
        }
    }
}

// Draws the faults of Frames consecutive frames that all carry one command. The frame number and
// that command's own count are therefore the same value f.
std::vector<TPanelFault> Draw(const TPanelFaultPlan& Plan, int Frames, char Command = 'I')
{
    TPanelFaultDraw draw(Plan);
    std::vector<TPanelFault> faults;
    for (int f = 1; f <= Frames; ++f)
        faults.push_back(draw.FaultFor(static_cast<std::uint64_t>(f), Command, f));
    return faults;
}

// Five faults at 10 % each leave 50 % of frames fault-free. Over 2000 frames that expects about
// 200 of each fault and about 1000 without one. The fixed seed makes these counts repeatable, and
// changing it to 43 has to change the sequence.
TEST(PanelFaultDraw, TheSameSeedGivesTheSameFaultsAndAnotherSeedOthers)
{
    TPanelFaultPlan plan;
    plan.Seed = 42;
    plan.NoReplyPercent = 10;
    plan.NakPercent = 10;
    plan.BadChecksumPercent = 10;
    plan.GarbagePercent = 10;
    plan.TruncatedPercent = 10;
    const std::vector<TPanelFault> first = Draw(plan, 2000);
    EXPECT_EQ(Draw(plan, 2000), first);
    plan.Seed = 43;
    EXPECT_NE(Draw(plan, 2000), first);

    // Each fault takes roughly its share; with the seed fixed this is no matter of luck.
    std::map<TPanelFault, int> counts;
    for (const TPanelFault f : first)
        ++counts[f];
    for (const TPanelFault f : {TPanelFault::pfNoReply, TPanelFault::pfNak, TPanelFault::pfBadChecksum,
                                TPanelFault::pfGarbage, TPanelFault::pfTruncated})
        EXPECT_NEAR(counts[f], 200, 60) << PanelFaultName(f);
    EXPECT_NEAR(counts[TPanelFault::pfNone], 1000, 100);
}

// FaultFor takes the frame number, the command and that command's count. A scripted fault matches
// a command and its count, while command 0 matches the frame number. A scripted fault overrides
// the draw, and the draw only covers commands listed in Commands.
TEST(PanelFaultDraw, ScriptedFaultsComeFirstAndCommandsLimitTheDrawnOnes)
{
    TPanelFaultPlan plan;
    plan.NakPercent = 100;
    plan.Commands = "J";
    plan.Scripted = {{'I', 2, TPanelFault::pfGarbage}, {0, 5, TPanelFault::pfNoReply}};
    const TPanelFaultDraw draw(plan);
    EXPECT_EQ(draw.FaultFor(1, 'I', 1), TPanelFault::pfNone);    // "I" is not among the commands
    EXPECT_EQ(draw.FaultFor(2, 'I', 2), TPanelFault::pfGarbage); // the second "I"
    EXPECT_EQ(draw.FaultFor(3, 'J', 1), TPanelFault::pfNak);     // drawn at 100 %
    // Frame 5 is only the second 'J', but the scripted entry with command 0 matches the frame
    // number and wins over the 100 % NAK.
    EXPECT_EQ(draw.FaultFor(5, 'J', 2), TPanelFault::pfNoReply); // the fifth frame of any command
    EXPECT_TRUE(TPanelFaultPlan{}.Empty());
    EXPECT_FALSE(plan.Empty());
}

} // namespace
} // namespace krn
