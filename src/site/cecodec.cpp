/*
 * Turns the stored numbers of a cause and effect rule into the texts the page shows, and converts
 * between condition and parameter elements and their parts. The fixed text tables map list
 * positions to names, and a few small builders produce the numbered lists behind each action and
 * condition. CERuleTexts joins these: it reads the action position, picks the target from that
 * action's list, and decodes each condition into its text, operand, parameter and sense. A value
 * outside its list yields empty text, never an error.
 */
#include "site/cecodec.h"

#include "framework/sigstrings.h"

#include <array>

namespace krn {

namespace {

// Indexed by action position, so the order must match TCEAction entry for entry; the array size
// kCEActionCount makes a missing or extra text a compile error.
constexpr std::array<const char*, kCEActionCount> kActionTexts = {
    "No Event Here",      "Trig Loop 1 Device",  "Trig Loop 2 Device",  "Panel Relay",         "Sounder Alert",
    "Sounder Evac",       "Silence Panel",       "Reset Panel",         "Zone Disable",        "Output Disable",
    "Trig Output Set",    "Set to Occupied",     "Abstract Event",      "Mute the Panel",      "Set to Unoccupied",
    "O/P Delays Disable", "Group Disable",       "Lp 1 Device Disable", "Lp 2 Device Disable", "End Phased Evac",
    "End Zone Delays",    "Put Zone into Alarm", "Trig Network Event",  "Trigger Beacons"};

// Indexed by condition position in TCECondition order; the same table serves start and reset
// conditions.
constexpr std::array<const char*, kCEConditionCount> kConditionTexts = {"Loop 1 Device Triggered",
                                                                        "Loop 2 Device Triggered",
                                                                        "Zone or Panel in Fire",
                                                                        "Any Zone in Fire",
                                                                        "Panel Silenced",
                                                                        "Panel Reset",
                                                                        "Any Pre-Alarm",
                                                                        "Loop 1 Device Pre-Alarm",
                                                                        "Loop 2 Device Pre-Alarm",
                                                                        "Any fault",
                                                                        "Panel Input",
                                                                        "Other event Triggered",
                                                                        "Event AND",
                                                                        "Panel Occupied",
                                                                        "Panel Unoccupied",
                                                                        "Timer event Tn",
                                                                        "Zone has device in Alarm",
                                                                        "Any device in Alarm",
                                                                        "Any Remote panel in Fire",
                                                                        "Any Disablement",
                                                                        ">1 Alarm",
                                                                        ">1 Zone in Alarm",
                                                                        "Network Event Trig'd",
                                                                        "Any Dwelling AND Communal Area",
                                                                        "Zone AND"};

// Stored codes of the two AND conditions, computed once: Event AND is position 12, so 12 × 5 + 5 =
// 65; Zone AND is position 24, so 125, which still fits below the sense bit.
const int kEventAndCode = CEConditionCode(TCECondition::cecEventAND);
const int kZoneAndCode = CEConditionCode(TCECondition::cecZoneAND);

// pPrefix followed by 1 to n.
std::vector<std::string> Numbered(const std::string& pPrefix, int n)
{
    std::vector<std::string> list;
    // n is clamped before the cast so a negative count reserves nothing rather than a huge size;
    // the loop then yields an empty list.
    list.reserve(static_cast<std::size_t>(n > 0 ? n : 0));
    for (int i = 1; i <= n; ++i)
        list.push_back(pPrefix + IntToStr(i));
    return list;
}

// a is taken by value, so a temporary list passed in is extended in place and returned.
std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<std::string> GroupList()
{
    // "All Groups" takes position 0, so "Group k" sits at position k.
    return Joined({"All Groups"}, Numbered("Group ", 16));
}

std::vector<std::string> RelayList()
{
    return Numbered("Relay ", 3);
}

} // namespace

std::string CEActionText(int pPosition)
{
    if (pPosition < 0 || pPosition >= kCEActionCount)
        return {};
    return kActionTexts[static_cast<std::size_t>(pPosition)];
}

std::string CEConditionText(int pPosition)
{
    if (pPosition < 0 || pPosition >= kCEConditionCount)
        return {};
    return kConditionTexts[static_cast<std::size_t>(pPosition)];
}

bool IsCEAndCondition(int pElement)
{
    // The sense bit is masked off so both senses match: 193 (65 + 128) gives 65, an Event AND.
    const int code = pElement & 127;
    return code == kEventAndCode || code == kZoneAndCode;
}

int EncodeCEStartCondition(int pCode, bool pIsTrue)
{
    // A start condition stores the plain code when true and adds 128 when false; code 20 false
    // gives 148.
    return (pCode & 127) | (pIsTrue ? 0 : kCESenseBit);
}

int EncodeCEResetCondition(int pCode, bool pIsTrue)
{
    // Reset conditions use the opposite sense: true adds 128, so code 20 true gives 148.
    return (pCode & 127) | (pIsTrue ? kCESenseBit : 0);
}

bool CEStartIsTrue(int pElement)
{
    return (pElement & kCESenseBit) == 0;
}

bool CEResetIsTrue(int pElement)
{
    return (pElement & kCESenseBit) != 0;
}

int EncodeCEParameter(int pConditionElement, int pAndPosition, int pParameterPosition)
{
    // An AND condition packs both operands: first operand 3 and parameter 7 give 3 × 256 + 7 =
    // 775. The second position must stay below 256 to be recovered.
    if (IsCEAndCondition(pConditionElement))
        return pAndPosition * 256 + pParameterPosition;
    return pParameterPosition;
}

int CEAndPosition(int pParameter)
{
    // 775 / 256 gives the first operand 3.
    return pParameter / 256;
}

int CEParameterPosition(int pParameter)
{
    // 775 % 256 gives the parameter position 7.
    return pParameter % 256;
}

namespace {

TCEConditionParts Decode(int pCondition, int pParameter, bool pIsTrue)
{
    TCEConditionParts parts;
    // Element 193 gives ((193 & 127) − 1) / 5 = 12, the Event AND position.
    parts.Position = CEConditionPosition(pCondition);
    parts.IsTrue = pIsTrue;
    parts.IsAnd = IsCEAndCondition(pCondition);
    if (parts.IsAnd) {
        parts.AndPosition = CEAndPosition(pParameter);
        parts.ParameterPosition = CEParameterPosition(pParameter);
    } else {
        // A plain condition uses the whole parameter as its position, with no split.
        parts.ParameterPosition = pParameter;
    }
    return parts;
}

} // namespace

TCEConditionParts DecodeCEStart(int pCondition, int pParameter)
{
    // The sense is read from the condition element itself, with the start meaning of bit 7.
    return Decode(pCondition, pParameter, CEStartIsTrue(pCondition));
}

TCEConditionParts DecodeCEReset(int pCondition, int pParameter)
{
    // Same decoding, but bit 7 set here means "= TRUE".
    return Decode(pCondition, pParameter, CEResetIsTrue(pCondition));
}

std::vector<std::string> CEActionTargetList(int pActionPosition, int pDeviceCount)
{
    using A = TCEAction;
    if (pActionPosition < 0 || pActionPosition >= kCEActionCount)
        return {};
    switch (static_cast<A>(pActionPosition)) {
    // Device lists are plain numbers "1" to pDeviceCount and are empty when the count is zero or
    // negative.
    case A::ceaTrigLoop1Device:
    case A::ceaTrigLoop2Device:
    case A::ceaLp1DeviceDisable:
    case A::ceaLp2DeviceDisable:
        return Numbered("", pDeviceCount);
    case A::ceaPanelRelay:
        return RelayList();
    case A::ceaSounderAlert:
    case A::ceaSounderEvac:
    case A::ceaGroupDisable:
    case A::ceaTriggerBeacons:
        return GroupList();
    case A::ceaZoneDisable:
    case A::ceaPutZoneIntoAlarm:
        return Numbered("Zone ", 32);
    case A::ceaOutputDisable:
        // Positions 0 to 15 are "Set 1" to "Set 16"; positions 16 to 18 are "Relay 1" to "Relay
        // 3".
        return Joined(Numbered("Set ", 16), RelayList());
    case A::ceaTrigOutputSet:
        return Numbered("Set ", 16);
    case A::ceaTrigNetworkEvent:
        return Numbered("Event ", 16);
    default:
        return {};
    }
}

std::vector<std::string> CEConditionParameterList(int pConditionPosition, int pDeviceCount)
{
    using C = TCECondition;
    if (pConditionPosition < 0 || pConditionPosition >= kCEConditionCount)
        return {};
    switch (static_cast<C>(pConditionPosition)) {
    case C::cecLoop1DeviceTriggered:
    case C::cecLoop2DeviceTriggered:
    case C::cecLoop1DevicePreAlarm:
    case C::cecLoop2DevicePreAlarm:
        return Numbered("", pDeviceCount);
    case C::cecZoneOrPanelInFire:
    case C::cecZoneHasDeviceInAlarm:
        // Positions 0 to 31 are zones and 32 to 39 are "Panel 1" to "Panel 8".
        return Joined(Numbered("Zone ", 32), Numbered("Panel ", 8));
    case C::cecPanelInput:
        return Numbered("Input ", 2);
    case C::cecOtherEventTriggered:
    case C::cecEventAND:
    case C::cecNetworkEventTrigd:
        return Numbered("Event ", 16);
    case C::cecTimerEvent:
        return Numbered("Time ", 16);
    case C::cecZoneAND:
        return Numbered("Zone ", 32);
    default:
        return {};
    }
}

std::vector<std::string> CEConditionAndList(int pConditionPosition)
{
    // Compares list positions, not stored codes; callers pass a decoded position.
    if (pConditionPosition == static_cast<int>(TCECondition::cecEventAND))
        return Numbered("", 16);
    if (pConditionPosition == static_cast<int>(TCECondition::cecZoneAND))
        return Numbered("", 32);
    return {};
}

namespace {

// Entry pPosition of a list; empty text outside it.
std::string ListEntry(const std::vector<std::string>& pList, int pPosition)
{
    if (pPosition < 0 || pPosition >= static_cast<int>(pList.size()))
        return {};
    return pList[static_cast<std::size_t>(pPosition)];
}

TCEConditionTexts ConditionTexts(const TCEConditionParts& pParts, int pDeviceCount)
{
    TCEConditionTexts texts;
    texts.Condition = CEConditionText(pParts.Position);
    if (pParts.IsAnd)
        texts.AndOperand = ListEntry(CEConditionAndList(pParts.Position), pParts.AndPosition);
    texts.Parameter = ListEntry(CEConditionParameterList(pParts.Position, pDeviceCount), pParts.ParameterPosition);
    texts.IsTrue = pParts.IsTrue;
    return texts;
}

} // namespace

TCERuleTexts CERuleTexts(const TCERuleValues& pRule, int pDeviceCount)
{
    TCERuleTexts texts;
    // Action codes are read by integer division, so 50 gives position 5 (Sounder Evac) and any
    // code 0 to 9 gives position 0.
    const int action = CEActionPosition(pRule.Action);
    // An empty rule returns with Empty still true and every text blank; its conditions are not
    // decoded.
    if (action == static_cast<int>(TCEAction::ceaNoEvent))
        return texts;
    texts.Empty = false;
    texts.Action = CEActionText(action);
    // Target stays empty for an action without a list or a target outside it.
    texts.Target = ListEntry(CEActionTargetList(action, pDeviceCount), pRule.ActionTarget);
    texts.Start = ConditionTexts(DecodeCEStart(pRule.StartCondition, pRule.StartParameter), pDeviceCount);
    texts.Reset = ConditionTexts(DecodeCEReset(pRule.ResetCondition, pRule.ResetParameter), pDeviceCount);
    return texts;
}

} // namespace krn
