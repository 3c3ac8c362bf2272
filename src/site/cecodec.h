#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace krn {

// The stored form of a cause and effect rule, shared by the cause and effect page, the transfers and
// the reports.
//
// Element 1 holds the action code, ten times the action's position in the action list (0: the rule is
// empty); element 2 the position of the target in the action's target list. Elements 3 and 5 hold the
// start and the reset condition: the condition code (five times its position in the condition list,
// plus five) in bits 0 to 6, and in bit 7 the sense, used in opposite ways: a set bit 7 means
// "= FALSE" for the start condition and "= TRUE" for the reset condition. Elements 4 and 6 hold the
// position in the condition's parameter list; for the two AND conditions the first operand's position
// times 256 plus the second operand's position.

// Actions, by position in the action list.
enum class TCEAction : std::uint8_t {
    ceaNoEvent,
    ceaTrigLoop1Device,
    ceaTrigLoop2Device,
    ceaPanelRelay,
    ceaSounderAlert,
    ceaSounderEvac,
    ceaSilencePanel,
    ceaResetPanel,
    ceaZoneDisable,
    ceaOutputDisable,
    ceaTrigOutputSet,
    ceaSetToOccupied,
    ceaAbstractEvent,
    ceaMuteThePanel,
    ceaSetToUnoccupied,
    ceaOPDelaysDisable,
    ceaGroupDisable,
    ceaLp1DeviceDisable,
    ceaLp2DeviceDisable,
    ceaEndPhasedEvac,
    ceaEndZoneDelays,
    ceaPutZoneIntoAlarm,
    ceaTrigNetworkEvent,
    ceaTriggerBeacons
};
inline constexpr int kCEActionCount = 24;

// Conditions, by position in the condition list (the same list for start and reset).
enum class TCECondition : std::uint8_t {
    cecLoop1DeviceTriggered,
    cecLoop2DeviceTriggered,
    cecZoneOrPanelInFire,
    cecAnyZoneInFire,
    cecPanelSilenced,
    cecPanelReset,
    cecAnyPreAlarm,
    cecLoop1DevicePreAlarm,
    cecLoop2DevicePreAlarm,
    cecAnyFault,
    cecPanelInput,
    cecOtherEventTriggered,
    cecEventAND,
    cecPanelOccupied,
    cecPanelUnoccupied,
    cecTimerEvent,
    cecZoneHasDeviceInAlarm,
    cecAnyDeviceInAlarm,
    cecAnyRemotePanelInFire,
    cecAnyDisablement,
    cecMoreThanOneAlarm,
    cecMoreThanOneZoneInAlarm,
    cecNetworkEventTrigd,
    cecAnyDwellingANDCommunalArea,
    cecZoneAND
};
inline constexpr int kCEConditionCount = 25;

// The sense bit of the condition elements.
inline constexpr int kCESenseBit = 128;

// Action code of an action (position × 10) and the action position of a stored code (code div 10).
inline int CEActionCode(TCEAction pAction)
{
    return static_cast<int>(pAction) * 10;
}
inline int CEActionPosition(int pCode)
{
    return pCode / 10;
}
// Condition code of a condition (position × 5 + 5), and the condition position of a stored element
// ((code AND 127) − 1) div 5.
inline int CEConditionCode(TCECondition pCondition)
{
    return static_cast<int>(pCondition) * 5 + 5;
}
inline int CEConditionPosition(int pElement)
{
    return ((pElement & 127) - 1) / 5;
}

// The list texts ("Sounder Evac", "Panel Silenced"); empty text for a position outside the list.
std::string CEActionText(int pPosition);
std::string CEConditionText(int pPosition);

// Whether a condition code (with or without its sense bit) is one of the two AND conditions.
bool IsCEAndCondition(int pElement);

// Condition elements with their sense: a start condition true when the condition is true stores the
// plain code, a reset condition true when the condition is true stores the code plus 128.
int EncodeCEStartCondition(int pCode, bool pIsTrue);
int EncodeCEResetCondition(int pCode, bool pIsTrue);
bool CEStartIsTrue(int pElement);
bool CEResetIsTrue(int pElement);

// Parameter elements: the position alone, or for an AND condition first × 256 + second.
int EncodeCEParameter(int pConditionElement, int pAndPosition, int pParameterPosition);
int CEAndPosition(int pParameter);       // bits 8 and up
int CEParameterPosition(int pParameter); // bits 0 to 7

// A condition element pair read back.
struct TCEConditionParts {
    int Position = 0;          // in the condition list
    bool IsTrue = true;        // "= TRUE" or "= FALSE"
    bool IsAnd = false;        // an AND condition: AndPosition holds the first operand
    int AndPosition = 0;       // first operand (AND conditions only)
    int ParameterPosition = 0; // position in the parameter list (the second operand of an AND)
};
TCEConditionParts DecodeCEStart(int pCondition, int pParameter);
TCEConditionParts DecodeCEReset(int pCondition, int pParameter);

// The lists the page offers (and the reports print) behind an action or condition: device numbers
// "1" to pDeviceCount, "Relay 1" to "Relay 3", "All Groups" then "Group 1" to "Group 16", and so on.
// Empty for an entry without a list.
std::vector<std::string> CEActionTargetList(int pActionPosition, int pDeviceCount);
std::vector<std::string> CEConditionParameterList(int pConditionPosition, int pDeviceCount);
// The first-operand list of the AND conditions ("1" to "16" for "Event AND", "1" to "32" for
// "Zone AND"); empty for the others.
std::vector<std::string> CEConditionAndList(int pConditionPosition);

// The six stored values of a rule (elements 1 to 6).
struct TCERuleValues {
    int Action = 0;
    int ActionTarget = 0;
    int StartCondition = 0;
    int StartParameter = 0;
    int ResetCondition = 0;
    int ResetParameter = 0;
};

// A condition as the page shows it: the condition's text, the first operand of an AND condition, the
// entry of its parameter list and its sense. A part the page does not show is empty.
struct TCEConditionTexts {
    std::string Condition;
    std::string AndOperand;
    std::string Parameter;
    bool IsTrue = true;
};

// A rule as the page shows it (and the report prints it). An empty rule (action position 0) has only
// Empty set; otherwise the action's text, the entry of its target list (empty for an action without
// one) and the two conditions. An entry outside its list shows as empty text. pDeviceCount is the
// length of the device lists.
struct TCERuleTexts {
    bool Empty = true;
    std::string Action;
    std::string Target;
    TCEConditionTexts Start;
    TCEConditionTexts Reset;
};
TCERuleTexts CERuleTexts(const TCERuleValues& pRule, int pDeviceCount);

} // namespace krn
