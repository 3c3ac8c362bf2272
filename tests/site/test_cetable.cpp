// The cause and effect table and the stored form of its rules.
#include "site/cecodec.h"
#include "site/sitefile.h"

#include <gtest/gtest.h>

namespace krn {
namespace {

// A new document's cause and effect table holds 16 rules and 16 timer times. The loop walks rules
// 1 to kCERuleCount, and index 0 is checked on its own at the end.
TEST(CETable, ClearedTableSoundsAllGroupsFromThePanelInputs)
{
    // New is called before the table is read, so the table holds what a new document gets.
    auto site = NewRoot<TSiteFile>();
    site->New();
    const TC_ETable& table = *site->C_ETable();
    EXPECT_EQ(table.C_EArray()->Max(), 16);
    EXPECT_EQ(table.Time_Events()->Max(), 16);
    int active = 0;
    for (int r = 1; r <= kCERuleCount; ++r) {
        EXPECT_EQ(table.GetTime_Event(r), "00:00");
        // Every rule has six stored fields (action, target, start condition and parameter, reset
        // condition and parameter), read through the kCE* indices.
        EXPECT_EQ(table.GetC_ETable(r)->Max(), 6);
        // A rule counts as in use when its action code is non-zero, and exactly two rules are.
        if (table.GetC_ETable(r)->GetC_EArray(kCEAction) != 0)
            ++active;
    }
    EXPECT_EQ(active, 2);

    // Rule 1: input 1 sounds every group continuously; rule 2: input 2 sounds them pulsed. Each resets
    // when its input goes false.
    const struct {
        int Rule;
        const char* Action;
        int Input;
    } rules[] = {{1, "Sounder Evac", 0}, {2, "Sounder Alert", 1}};
    for (const auto& r : rules) {
        const TC_EArray& rule = *table.GetC_ETable(r.Rule);
        // The stored action code is turned into a list position (code div 10) before its text is
        // looked up.
        EXPECT_EQ(CEActionText(CEActionPosition(rule.GetC_EArray(kCEAction))), r.Action);
        // The stored target is an index into the action's target list, and here it must land on
        // "All Groups".
        EXPECT_EQ(CEActionTargetList(CEActionPosition(rule.GetC_EArray(kCEAction)),
                                     0)[static_cast<std::size_t>(rule.GetC_EArray(kCEActionTarget))],
                  "All Groups");
        // Start and reset are decoded from their condition and parameter pairs, because an AND
        // condition splits its parameter into two operands.
        const TCEConditionParts start =
            DecodeCEStart(rule.GetC_EArray(kCEStartCondition), rule.GetC_EArray(kCEStartParameter));
        const TCEConditionParts reset =
            DecodeCEReset(rule.GetC_EArray(kCEResetCondition), rule.GetC_EArray(kCEResetParameter));
        EXPECT_EQ(CEConditionText(start.Position), "Panel Input");
        EXPECT_TRUE(start.IsTrue);
        EXPECT_EQ(start.ParameterPosition, r.Input);
        EXPECT_EQ(CEConditionText(reset.Position), "Panel Input");
        // The input that starts the rule resets it when it goes false, so reset.IsTrue is false.
        EXPECT_FALSE(reset.IsTrue);
        EXPECT_EQ(reset.ParameterPosition, r.Input);
    }
    // Index 0 lies outside the 1-based rules and reads as code 0 and time "".
    EXPECT_EQ(table.GetC_ETable(0)->GetC_EArray(1), 0);
    EXPECT_EQ(table.GetTime_Event(0), "");
}

// The sense bit means "= FALSE" in a start condition and "= TRUE" in a reset condition.
TEST(CECodec, ConditionSenseIsOppositeForStartAndReset)
{
    // 153 is 128 + 25, which is Panel Silenced with bit 7 set. In a start condition the set bit
    // reads as "= FALSE".
    const TCEConditionParts start = DecodeCEStart(153, 0);
    EXPECT_EQ(CEConditionText(start.Position), "Panel Silenced");
    EXPECT_FALSE(start.IsTrue);
    // Decoded as a reset, the same bit reads as "= TRUE".
    const TCEConditionParts reset = DecodeCEReset(153, 0);
    EXPECT_EQ(CEConditionText(reset.Position), "Panel Silenced");
    EXPECT_TRUE(reset.IsTrue);

    const int panelReset = CEConditionCode(TCECondition::cecPanelReset);
    // Panel Reset has code 30. Asking for TRUE in a reset adds 128 and gives 158, while FALSE
    // leaves 30.
    EXPECT_EQ(EncodeCEResetCondition(panelReset, true), 158);
    EXPECT_EQ(EncodeCEResetCondition(panelReset, false), 30);
    const int anyZone = CEConditionCode(TCECondition::cecAnyZoneInFire);
    // A start condition works the other way round: Any Zone in Fire (20) stays 20 for TRUE and
    // becomes 148 for FALSE.
    EXPECT_EQ(EncodeCEStartCondition(anyZone, true), 20);
    EXPECT_EQ(EncodeCEStartCondition(anyZone, false), 148);
    // Toggling the sense changes bit 7 only.
    EXPECT_EQ(EncodeCEStartCondition(148, true), 20);
}

// The AND conditions keep the first operand in bits 8 and up, the second in bits 0 to 7.
TEST(CECodec, AndConditionsHoldBothOperands)
{
    const int eventAnd = CEConditionCode(TCECondition::cecEventAND);
    EXPECT_EQ(eventAnd, 65);
    // 516 = 2 * 256 + 4. AND-list position 2 (shown as "3") goes in the high bits and parameter
    // position 4 ("Event 5") in the low byte.
    EXPECT_EQ(EncodeCEParameter(eventAnd, 2, 4), 516); // first operand 3, second event 5
    EXPECT_EQ(EncodeCEParameter(CEConditionCode(TCECondition::cecZoneAND), 31, 0), 31 * 256);
    // A condition that is no AND condition ignores the first operand and stores only the parameter
    // position.
    EXPECT_EQ(EncodeCEParameter(CEConditionCode(TCECondition::cecOtherEventTriggered), 2, 4), 4);

    // Because 65 is an AND code, decoding splits 516 back into 2 and 4.
    const TCEConditionParts parts = DecodeCEStart(65, 516);
    EXPECT_TRUE(parts.IsAnd);
    EXPECT_EQ(parts.AndPosition, 2);
    EXPECT_EQ(parts.ParameterPosition, 4);
    // List entries are named from 1, so position 2 reads "3" and position 4 reads "Event 5".
    EXPECT_EQ(CEConditionAndList(parts.Position)[2], "3");
    EXPECT_EQ(CEConditionParameterList(parts.Position, 0)[4], "Event 5");

    // Code 60 is no AND condition, so the whole 516 stays the parameter position.
    const TCEConditionParts plain = DecodeCEStart(60, 516);
    EXPECT_FALSE(plain.IsAnd);
    EXPECT_EQ(plain.ParameterPosition, 516);
}

TEST(CECodec, ActionCodesAreTenTimesThePosition)
{
    // Trigger Beacons sits at position 23 and is stored as 230.
    EXPECT_EQ(CEActionCode(TCEAction::ceaTriggerBeacons), 230);
    EXPECT_EQ(CEActionPosition(230), 23);
    // A stored code that is no multiple of 10 reads as the action of code div 10.
    EXPECT_EQ(CEActionText(CEActionPosition(57)), "Sounder Evac");
    // Position 24 is past the action list and reads as an empty text.
    EXPECT_EQ(CEActionText(24), "");
    EXPECT_EQ(CEConditionPosition(0), 0);
    // Condition codes are not scaled: code 125 is position 125, Zone AND.
    EXPECT_EQ(CEConditionText(CEConditionPosition(125)), "Zone AND");
    // Bit 7 is the sense bit and is dropped, so 105 + 128 reads as position 105.
    EXPECT_EQ(CEConditionText(CEConditionPosition(105 + 128)), ">1 Alarm");
}

TEST(CECodec, ListsBehindActionsAndConditions)
{
    using A = TCEAction;
    using C = TCECondition;
    // pos turns an enum value into its list position, the form the list functions take.
    const auto pos = [](auto e) { return static_cast<int>(e); };
    // The second argument is the number of loop devices. The device list has one entry per device,
    // named by number, so 253 yields "1" to "253".
    EXPECT_EQ(CEActionTargetList(pos(A::ceaTrigLoop2Device), 253).size(), 253u);
    EXPECT_EQ(CEActionTargetList(pos(A::ceaTrigLoop2Device), 253).back(), "253");
    EXPECT_EQ(CEActionTargetList(pos(A::ceaPanelRelay), 0),
              (std::vector<std::string>{"Relay 1", "Relay 2", "Relay 3"}));
    // The output list holds the 16 sets at indices 0 to 15, followed by the three panel relays.
    const auto outputs = CEActionTargetList(pos(A::ceaOutputDisable), 0);
    ASSERT_EQ(outputs.size(), 19u);
    EXPECT_EQ(outputs[15], "Set 16");
    EXPECT_EQ(outputs[16], "Relay 1");
    // Group 16 sits at index 16, so group n is found at index n.
    EXPECT_EQ(CEActionTargetList(pos(A::ceaGroupDisable), 0)[16], "Group 16");
    EXPECT_EQ(CEActionTargetList(pos(A::ceaPutZoneIntoAlarm), 0).back(), "Zone 32");
    EXPECT_TRUE(CEActionTargetList(pos(A::ceaSilencePanel), 0).empty());

    // The zone parameter list holds 32 zones at indices 0 to 31 and panels from index 32 on, 40
    // entries in all.
    const auto zones = CEConditionParameterList(pos(C::cecZoneHasDeviceInAlarm), 0);
    ASSERT_EQ(zones.size(), 40u);
    EXPECT_EQ(zones[31], "Zone 32");
    EXPECT_EQ(zones[32], "Panel 1");
    EXPECT_EQ(CEConditionParameterList(pos(C::cecTimerEvent), 0)[15], "Time 16");
    EXPECT_EQ(CEConditionParameterList(pos(C::cecPanelInput), 0), (std::vector<std::string>{"Input 1", "Input 2"}));
    // A condition without a parameter or without an AND operand gets an empty list.
    EXPECT_TRUE(CEConditionParameterList(pos(C::cecAnyFault), 0).empty());
    EXPECT_EQ(CEConditionAndList(pos(C::cecZoneAND)).size(), 32u);
    EXPECT_TRUE(CEConditionAndList(pos(C::cecTimerEvent)).empty());
}

// A rule as the page shows it and the report prints it: each part from its list, a part without a list
// or outside its list empty.
TEST(CECodec, RuleTextsAreThoseOfTheLists)
{
    struct TCase {
        const char* Note;
        // The six values are in stored order: action, target, start condition, start parameter,
        // reset condition, reset parameter.
        TCERuleValues Rule;
        bool Empty;
        const char* Action;
        const char* Target;
        TCEConditionTexts Start;
        TCEConditionTexts Reset;
    };
    // Worked example: {10, 41, 5 + 128, 99, 15, 33} reads as action position 1 (Trig Loop 1
    // Device) with target index 41 ("42"). The start is 5 with bit 7 set, so not TRUE, with
    // parameter 99 ("100"). The reset is 15 with parameter 33 ("Panel 2").
    const TCase cases[] = {
        {"empty rule", {0, 5, 20, 0, 30, 0}, true, "", "", {}, {}},
        {"code below 10 is still no event", {9, 0, 0, 0, 0, 0}, true, "", "", {}, {}},
        {"action without target, condition without parameter",
         {60, 7, 20, 9, 30 + 128, 0},
         false,
         "Silence Panel",
         "",
         {"Any Zone in Fire", "", "", true},
         {"Panel Reset", "", "", true}},
        {"device target, negated start, reset on a zone",
         {10, 41, 5 + 128, 99, 15, 33},
         false,
         "Trig Loop 1 Device",
         "42",
         {"Loop 1 Device Triggered", "", "100", false},
         {"Zone or Panel in Fire", "", "Panel 2", false}},
        {"Event AND with AND entry 3 and the fifth event",
         {50, 4, 65, 2 * 256 + 4, 125 + 128, 31 * 256 + 31},
         false,
         "Sounder Evac",
         "Group 4",
         {"Event AND", "3", "Event 5", true},
         {"Zone AND", "32", "Zone 32", true}},
        {"negated AND keeps its operands",
         {100, 15, 65 + 128, 256 + 1, 0, 0},
         false,
         "Trig Output Set",
         "Set 16",
         {"Event AND", "2", "Event 2", false},
         {"Loop 1 Device Triggered", "", "1", false}},
        {"entries outside their lists",
         {30, 3, 55, 2, 80, 16},
         false,
         "Panel Relay",
         "",
         {"Panel Input", "", "", true},
         {"Timer event Tn", "", "", false}},
        {"action code outside the list",
         {240, 0, 0, 0, 0, 0},
         false,
         "",
         "",
         {"Loop 1 Device Triggered", "", "1", true},
         {"Loop 1 Device Triggered", "", "1", false}},
    };
    for (const TCase& c : cases) {
        // 126 is passed as the device count, which sizes the device lists behind targets and
        // parameters.
        const TCERuleTexts texts = CERuleTexts(c.Rule, 126);
        // Only action position 0 (codes 0 and 9) makes a rule empty. Code 240 gives an empty
        // action text, yet the rule is not empty.
        EXPECT_EQ(texts.Empty, c.Empty) << c.Note;
        EXPECT_EQ(texts.Action, c.Action) << c.Note;
        EXPECT_EQ(texts.Target, c.Target) << c.Note;
        // Start and reset are checked alike by pairing each result with its expected texts.
        for (const auto& [got, want] : {std::pair{texts.Start, c.Start}, std::pair{texts.Reset, c.Reset}}) {
            EXPECT_EQ(got.Condition, want.Condition) << c.Note;
            EXPECT_EQ(got.AndOperand, want.AndOperand) << c.Note;
            EXPECT_EQ(got.Parameter, want.Parameter) << c.Note;
            EXPECT_EQ(got.IsTrue, want.IsTrue) << c.Note;
        }
    }
}

} // namespace
} // namespace krn
