/*
 * Reads the simulator's fault list into a plan and decides, frame by frame, which fault the
 * simulated panel applies to its answer. ParsePanelFaultList splits the text at commas, reads each
 * key=value item into a TPanelFaultList and raises ESigError for an unknown, malformed or
 * out-of-range item. TPanelFaultDraw holds the resulting plan: FaultFor tries the scripted faults
 * first, then the command filter, then draws a number from a SplitMix64 chain keyed by the seed
 * and the frame number and maps it onto the stacked percentages. The draw depends on nothing but
 * its inputs, so the same list and traffic give the same faults.
 */
#include "sim/panelfaults.h"

#include "framework/sigerror.h"
#include "framework/sigstrings.h"

#include <array>
#include <charconv>

namespace krn {

namespace {

// Pairs the list's spelling of a fault with its value; one table serves both reading (FaultByName)
// and writing (PanelFaultName).
struct TFaultName {
    const char* Name;
    TPanelFault Fault;
};

constexpr std::array<TFaultName, 6> kFaultNames = {{
    {"none", TPanelFault::pfNone},
    {"noreply", TPanelFault::pfNoReply},
    {"nak", TPanelFault::pfNak},
    {"checksum", TPanelFault::pfBadChecksum},
    {"garbage", TPanelFault::pfGarbage},
    {"truncate", TPanelFault::pfTruncated},
}};

// SplitMix64: a small, fully defined mixing function, so a seed gives the same numbers everywhere.
std::uint64_t Mix(std::uint64_t x)
{
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

// Every parse error goes through here, so each message quotes the item and says what was expected.
[[noreturn]] void BadItem(const std::string& Item, const std::string& Why)
{
    throw ESigError("Illegal fault list item \"" + Item + "\": " + Why);
}

double Percent(const std::string& Item, const std::string& Value)
{
    const std::string text = Trim(Value);
    double v = 0;
    const char* end = text.data() + text.size();
    // from_chars must consume the whole trimmed text, so "5%" is refused; the range test is
    // written negated so that a NaN, for which every comparison is false, is refused as well.
    const auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (text.empty() || ec != std::errc() || ptr != end || !(v >= 0 && v <= 100))
        BadItem(Item, "a percentage from 0 to 100 is expected");
    return v;
}

// Min and Max are inclusive; a text TryStrToInt cannot read gives an empty optional and the same
// message as one out of range.
int Whole(const std::string& Item, const std::string& Value, int Min, int Max)
{
    const std::optional<int> v = TryStrToInt(Trim(Value));
    if (!v || *v < Min || *v > Max)
        BadItem(Item, "a whole number from " + IntToStr(Min) + " to " + IntToStr(Max) + " is expected");
    return *v;
}

std::optional<TPanelFault> FaultByName(const std::string& Name)
{
    for (const TFaultName& f : kFaultNames)
        if (SameText(Name, f.Name))
            return f.Fault;
    return std::nullopt;
}

// Empty parts are kept: "a,,b" gives three parts and "" gives one empty part, so the caller can
// report an empty item instead of skipping it.
std::vector<std::string> Split(const std::string& Text, char Separator)
{
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (;;) {
        const auto at = Text.find(Separator, start);
        parts.push_back(Text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            return parts;
        start = at + 1;
    }
}

} // namespace

std::string PanelFaultName(TPanelFault Fault)
{
    for (const TFaultName& f : kFaultNames)
        if (f.Fault == Fault)
            return f.Name;
    // Reached only for a value that is not in the table.
    return "none";
}

bool TPanelFaultPlan::Empty() const
{
    // Commands is not tested: a command filter with no percentages and no scripted faults injects
    // nothing.
    return NoReplyPercent <= 0 && NakPercent <= 0 && BadChecksumPercent <= 0 && GarbagePercent <= 0 &&
           TruncatedPercent <= 0 && Scripted.empty();
}

std::uint64_t TPanelFaultDraw::Random(std::uint64_t FrameNumber, std::uint64_t Purpose) const
{
    // The seed is mixed first, then the frame number, then the purpose, so different purposes of
    // the same frame give unrelated values; FaultFor draws with purpose 0.
    return Mix(Mix(Mix(fPlan.Seed) ^ FrameNumber) ^ Purpose);
}

TPanelFault TPanelFaultDraw::FaultFor(std::uint64_t FrameNumber, char Command, int Occurrence) const
{
    for (const TScriptedFault& s : fPlan.Scripted)
        if ((s.Command == 0 || s.Command == Command) &&
            s.Occurrence == (s.Command == 0 ? static_cast<int>(FrameNumber) : Occurrence))
            return s.Fault;
    // The filter only limits drawn faults; a scripted fault above has already been returned
    // whatever its command.
    if (!fPlan.Commands.empty() && fPlan.Commands.find(Command) == std::string::npos)
        return TPanelFault::pfNone;
    // A value in [0, 100) from the top 53 bits.
    const double u = static_cast<double>(Random(FrameNumber, 0) >> 11) * (100.0 / 9007199254740992.0);
    const std::array<std::pair<double, TPanelFault>, 5> shares = {{
        {fPlan.NoReplyPercent, TPanelFault::pfNoReply},
        {fPlan.NakPercent, TPanelFault::pfNak},
        {fPlan.BadChecksumPercent, TPanelFault::pfBadChecksum},
        {fPlan.GarbagePercent, TPanelFault::pfGarbage},
        {fPlan.TruncatedPercent, TPanelFault::pfTruncated},
    }};
    // The shares are stacked in field order: with noreply=2 and nak=5, u below 2 gives no reply, u
    // from 2 up to 7 a NAK, and 7 or more no fault. A share of 0 adds an empty band that is never
    // chosen.
    double limit = 0;
    for (const auto& [share, fault] : shares) {
        limit += share;
        if (u < limit)
            return fault;
    }
    return TPanelFault::pfNone;
}

TPanelFaultList ParsePanelFaultList(const std::string& Text)
{
    TPanelFaultList list;
    // A blank list gives the defaults, with none of the optionals set.
    if (IsBlankText(Text))
        return list;
    for (const std::string& raw : Split(Text, ',')) {
        const std::string item = Trim(raw);
        // An empty item, as between two commas or after a trailing comma, is an error rather than
        // being skipped.
        if (item.empty())
            BadItem(raw, "an empty item");
        const auto eq = item.find('=');
        // Without '=', substr(0, npos) takes the whole item as the key and the value stays empty.
        const std::string key = Trim(item.substr(0, eq));
        const std::string value = eq == std::string::npos ? std::string() : item.substr(eq + 1);
        const bool hasValue = eq != std::string::npos;
        // nolink is the only item without a value; it sets LinkFitted to false.
        if (SameText(key, "nolink") && !hasValue) {
            list.LinkFitted = false;
            continue;
        }
        if (SameText(key, "nolink"))
            BadItem(item, "takes no value");
        if (!hasValue)
            BadItem(item, "unknown item or missing \"=\"");
        if (SameText(key, "seed")) {
            const std::string digits = Trim(value);
            std::uint64_t seed = 0;
            const char* end = digits.data() + digits.size();
            // from_chars into an unsigned 64-bit value refuses a sign, and a number that does not
            // fit reports result_out_of_range, which the test below turns into the error.
            const auto [ptr, ec] = std::from_chars(digits.data(), end, seed);
            if (digits.empty() || ec != std::errc() || ptr != end)
                BadItem(item, "a whole number of at most 64 bits is expected");
            list.Plan.Seed = seed;
        } else if (SameText(key, "noreply")) {
            list.Plan.NoReplyPercent = Percent(item, value);
        } else if (SameText(key, "nak")) {
            list.Plan.NakPercent = Percent(item, value);
        } else if (SameText(key, "checksum")) {
            list.Plan.BadChecksumPercent = Percent(item, value);
        } else if (SameText(key, "garbage")) {
            list.Plan.GarbagePercent = Percent(item, value);
        } else if (SameText(key, "truncate")) {
            list.Plan.TruncatedPercent = Percent(item, value);
        } else if (SameText(key, "commands")) {
            // The value is not trimmed, so a space after '=' counts as a command byte; commands=
            // with nothing after it is refused.
            if (value.empty())
                BadItem(item, "at least one command character is expected");
            list.Plan.Commands = value;
        } else if (SameText(key, "at")) {
            // C:K:FAULT; C is one character, which may itself be ':'.
            if (value.size() < 5 || value[1] != ':')
                BadItem(item, "at=C:K:FAULT is expected");
            const auto colon = value.find(':', 2);
            if (colon == std::string::npos)
                BadItem(item, "at=C:K:FAULT is expected");
            TScriptedFault s;
            // '*' becomes 0, the wildcard, so '*' itself cannot be scripted as a specific command
            // byte.
            s.Command = value[0] == '*' ? 0 : value[0];
            s.Occurrence = Whole(item, value.substr(2, colon - 2), 1, 1000000000);
            const std::optional<TPanelFault> fault = FaultByName(Trim(value.substr(colon + 1)));
            if (!fault)
                BadItem(item, "the fault is none, noreply, nak, checksum, garbage or truncate");
            s.Fault = *fault;
            list.Plan.Scripted.push_back(s);
        } else if (SameText(key, "looptype")) {
            list.LoopTypeReply = Whole(item, value, 0, 255);
        } else if (SameText(key, "handshake")) {
            list.IgnoredHandshakes = Whole(item, value, 0, 1000000);
        } else if (SameText(key, "loops")) {
            list.NoOfLoops = Whole(item, value, 1, 2);
        } else if (SameText(key, "protocol")) {
            list.Protocol = LoopProtocolByName(Trim(value));
            if (!list.Protocol)
                BadItem(item, "the protocol is apollo, hochiki, syssensor, nittan or vant");
        } else {
            BadItem(item, "unknown item");
        }
    }
    // The sum is checked after every item is read, so the order of items does not matter; exactly
    // 100 is allowed, and then every frame the filter covers gets a drawn fault, because u is
    // always below 100.
    double total = list.Plan.NoReplyPercent + list.Plan.NakPercent + list.Plan.BadChecksumPercent +
                   list.Plan.GarbagePercent + list.Plan.TruncatedPercent;
    if (total > 100)
        throw ESigError("Illegal fault list: the percentages add up to more than 100");
    return list;
}

} // namespace krn
