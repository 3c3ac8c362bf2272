#pragma once

#include "site/systemtype.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace krn {

class TSigBaseProperty;
class TSiteFile;

// What the editors of the desktop tool allow for every value of a site, as data: the pages set up
// their editors from it, `krntools check` and the desktop tool list what a document holds beyond it,
// and every save to the panel checks the records it will send against it before the port is opened.
// A value outside these rules never reaches a record encoder.

// ---- durations ------------------------------------------------------------------------------------

// A duration edited in whole seconds between Min and Max in steps of Step (counted from Min), and
// optionally the number that stands for "infinite" (shown as "--").
struct TDurationRule {
    int Min;
    int Max;
    int Step;
    std::optional<int> Infinity;
};

inline constexpr TDurationRule kZoneDelayRule{0, 600, 30, std::nullopt};            // the four zone delays
inline constexpr TDurationRule kInvestigationPeriodRule{0, 300, 30, std::nullopt};  // "Input Delay :"
inline constexpr TDurationRule kInvestigationPeriod1Rule{0, 600, 30, std::nullopt}; // "Investigation Period :"
inline constexpr TDurationRule kPhasedDelayRule{30, 600, 30, 65535};
inline constexpr TDurationRule kOutputSetDelayRule{30, 600, 30, 65535};      // the set page's "Delay Time"
inline constexpr TDurationRule kDetectorResetRule{0, 60, 10, std::nullopt};  // dependency kind "A"
inline constexpr TDurationRule kAlarmResetRule{300, 1800, 30, std::nullopt}; // dependency kind "B"
inline constexpr TDurationRule kAlarmResetRuleA{0, 1800, 30, std::nullopt};  // dependency kind "A"

bool DurationAllowed(const TDurationRule& pRule, int pSeconds);
// "00:00 to 10:00 in steps of 00:30", with ", or -- for none" where infinity is allowed.
std::string DurationRangeText(const TDurationRule& pRule);
// A duration as the editors show it: "10:00", "1:00:00", or "--" for the rule's infinity.
std::string DurationText(const TDurationRule& pRule, int pSeconds);

// ---- times of day ---------------------------------------------------------------------------------

// A time of day held as "hh:mm": two digits of hours 00 to 23, a colon, two digits of minutes 00 to 59.
// The minutes since midnight, or nothing for any other text.
std::optional<int> ReadTimeOfDay(std::string_view pText);
std::string TimeOfDayText(int pMinutes);
inline constexpr const char* kTimeOfDayRangeText = "hours 00 to 23, minutes 00 to 59";

// ---- texts ----------------------------------------------------------------------------------------

// The longest texts the editors take, in characters.
inline constexpr int kZoneNameLength = 14;
inline constexpr int kNetworkNameLength = 14; // networked panels and this panel's own name
inline constexpr int kDeviceNameLength = 24;  // device and sub-address names
inline constexpr int kSiteNameLength = 35;    // client, installer, engineer, address lines, location
inline constexpr int kPostcodeLength = 11;
inline constexpr int kServiceNoLength = 25;
inline constexpr int kPanelStringLength = 40; // the normal (quiescent) and the maintenance string
inline constexpr int kAccessCodeLength = 4;

// The first character of a text that no editor can type and the panel cannot show (a control
// character), or nothing.
std::optional<unsigned char> UnreadableCharacter(std::string_view pText);
// What is wrong with a text of at most pMax characters, in the words of the rules ("Zone 3 name: 120
// characters, at most 14"); empty when nothing is.
std::string TextProblem(const std::string& pPlace, std::string_view pText, int pMax);

// The texts of the site page: the document key, the field as the page captions it, the longest text
// and the records that carry it (TRuleSection bits).
struct TSiteTextRule {
    const char* Key;
    const char* Place;
    int Max;
    unsigned Sections;
};
// The rule of a text of the site by its key; nothing for another key.
const TSiteTextRule* SiteTextRule(std::string_view pKey);

// ---- messages -------------------------------------------------------------------------------------

// "Zone 3 name: 120 characters, at most 14"
std::string TooLongMessage(const std::string& pPlace, std::size_t pLength, int pMax);
// "Zone 3 sounder delay: 27:46:39, allowed 00:00 to 10:00 in steps of 00:30"
std::string NotAllowedMessage(const std::string& pPlace, const std::string& pShown, const std::string& pAllowed);
// "Occupied (Day) begins at: 77:88 is no time of day, allowed hours 00 to 23, minutes 00 to 59"
std::string TimeOfDayMessage(const std::string& pPlace, const std::string& pText);

// ---- the check --------------------------------------------------------------------------------------

// The records of a save to the panel that carry a value (bits; a save sends a set of them).
enum TRuleSection : unsigned {
    rsLoop1 = 1u << 0,     // the points of loop 1 ("J")
    rsLoop2 = 1u << 1,     // the points of loop 2
    rsNames = 1u << 2,     // the device names ("D")
    rsZones = 1u << 3,     // zone names and timers, the non-fire flags ("F", "[", "l")
    rsGroups = 1u << 4,    // the sounder groups of the zones, panel sounders, tones ("N")
    rsSets = 1u << 5,      // the output sets of the zones and their delay time ("j")
    rsSite = 1u << 6,      // maintenance string and date, access codes, counts, fault lockout ("H" to "Y")
    rsPhased = 1u << 7,    // phased delay and investigation periods ("T")
    rsQuiescent = 1u << 8, // the normal string ("n")
    rsDayNight = 1u << 9,  // day and night times and days, recalibration, options ("p")
    rsNetwork = 1u << 10,  // network panels, segment, matrix, this panel's name
    rsCE = 1u << 11,       // the cause and effect rules and their timer events ("t")
    rsAddress = 1u << 12,  // the panel number and the number of loops every save depends on
    rsDocument = 1u << 13, // kept in the document and printed, never sent
    rsAllRecords = (1u << 13) - 1,
    rsEverything = (1u << 14) - 1,
};

// Where the engineer edits a value: the main window's page index (0 Loop Summary, 1 Loop 1, 2 Loop 2,
// 3 Zone Config, 4 Group Config, 5 Set Config, 6 Site Config, 7 C & E Config, 8 Network Config), or -1
// for the main window's own controls (the panel number).
inline constexpr int kRulePageMainWindow = -1;

// One value beyond what the editors allow.
struct TRuleViolation {
    std::string Text;                           // in the engineer's words, with the place first
    int Page = kRulePageMainWindow;             // where it is edited
    unsigned Sections = 0;                      // the records that carry it (TRuleSection bits)
    const TSigBaseProperty* Property = nullptr; // the value (or the record or table it is missing from)
    // The line of the document it was read from (counted from 0, as the reading problems are), or -1.
    int Line() const;
};

// An Access Level 2 code that stands for the panel's key switch (the desktop tool keeps it in its
// settings), when none other is given.
inline constexpr const char* kDefaultKeySwitchCode = "6284";

// What the rules need beyond the document.
struct TSiteRulesContext {
    bool VANT_Protocol_Available = true;               // the protocol button catalogue offers VANT
    std::string KeySwitchCode = kDefaultKeySwitchCode; // an Access Level 2 code for the key switch
};

// The violations of a site, in the order of the pages.
class TSiteRuleList {
public:
    const std::vector<TRuleViolation>& Items() const { return fItems; }
    bool Empty() const { return fItems.empty(); }
    std::size_t Count() const { return fItems.size(); }
    // The first violation of a value, or nothing.
    const TRuleViolation* For(const TSigBaseProperty* pProperty) const;
    // The violations of the given records only.
    TSiteRuleList Of(unsigned pSections) const;

    void Add(TRuleViolation pViolation);

private:
    std::vector<TRuleViolation> fItems;
    mutable std::unique_ptr<std::unordered_map<const TSigBaseProperty*, std::size_t>> fIndex;
};

// Checks the values of pSite that the records pSections carry (rsEverything: every value, also those
// kept only in the document).
TSiteRuleList CheckSiteRules(const TSiteFile& pSite, const TSiteRulesContext& pContext,
                             unsigned pSections = rsEverything);

// The protocol as the engineer calls it: "Apollo", "Hochiki", "System Sensor", "Nittan", "VANT".
std::string_view ProtocolDisplayName(TSystemType pProtocol);

// The place of a zone in the engineer's words: "Zone 3", "Panel 2" for zones 33 to 40, "Zone 0" for
// the entry used only by the special cause and effect rules.
std::string ZonePlace(int pZone);

// The cause and effect page shows a stored code by its position in its list; what it shows is what is
// stored and sent: an action code that is no multiple of 10 is rewritten as the code of the action
// shown (55 as 50, "Sounder Evac"), a condition code that is no multiple of 5 as the code of the
// condition shown (its sense bit kept). Codes that show no entry are left as they are. True when the
// rule was changed.
class TC_EArray;
bool NormaliseCERule(TC_EArray& pRule);

} // namespace krn
