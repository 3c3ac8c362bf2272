/*
 * Checks a loaded site document against the panel's rules and gathers each breach as a
 * TRuleViolation in a TSiteRuleList, carrying the engineer's name for the field, the page, the
 * section bits and the property to point at. CheckSiteRules runs a TChecker that first reads the
 * loop protocol and then walks the loops, zones, zone matrices, site fields, cause and effect and
 * network, each gated by the caller's section mask. The constant tables drive the site-wide
 * checks, and the free functions build the message and duration texts the checker and the pages
 * share. NormaliseCERule separately moves cause and effect codes that fall between steps onto the
 * code of their position.
 */
#include "site/siterules.h"

#include "framework/sigarrayproperty.h"
#include "framework/sigstrings.h"
#include "framework/timetext.h"
#include "site/cecodec.h"
#include "site/cetable.h"
#include "site/devicecatalogue.h"
#include "site/devicenamelist.h"
#include "site/iorouting.h"
#include "site/pageindex.h"
#include "site/sitefile.h"
#include "site/tones.h"

#include <unordered_set>

namespace krn {

// ---- durations, times of day, texts ----------------------------------------------------------------

bool DurationAllowed(const TDurationRule& pRule, int pSeconds)
{
    // The optional Infinity value stands for "none" and is accepted even when it lies outside Min
    // to Max.
    if (pRule.Infinity && pSeconds == *pRule.Infinity)
        return true;
    // A value must sit on the step grid counted from Min. For example, with Min 0, Max 600 and
    // Step 10, 30 passes but 25 fails, because (25 - 0) % 10 is 5.
    return pSeconds >= pRule.Min && pSeconds <= pRule.Max && (pSeconds - pRule.Min) % pRule.Step == 0;
}

// The "none" value shows as "--". A negative count is shown as plain seconds instead of being
// passed to the mm:ss encoding.
std::string DurationText(const TDurationRule& pRule, int pSeconds)
{
    if (pRule.Infinity && pSeconds == *pRule.Infinity)
        return "--";
    if (pSeconds < 0)
        return IntToStr(pSeconds) + " seconds";
    return EncodeText(tTimeSpinButtonFormat::tsbMM_SS, pSeconds);
}

// Builds the allowed range from three mm:ss texts (minimum, maximum and step) and adds the "--"
// choice only when the rule has an Infinity value.
std::string DurationRangeText(const TDurationRule& pRule)
{
    std::string text = EncodeText(tTimeSpinButtonFormat::tsbMM_SS, pRule.Min) + " to " +
                       EncodeText(tTimeSpinButtonFormat::tsbMM_SS, pRule.Max) + " in steps of " +
                       EncodeText(tTimeSpinButtonFormat::tsbMM_SS, pRule.Step);
    if (pRule.Infinity)
        text += ", or -- for none";
    return text;
}

// Accepts exactly "hh:mm" with two digits on each side and returns the minutes since midnight. For
// example, "07:30" gives 450, while "7:30" fails the size test and "24:00" fails the hour test.
std::optional<int> ReadTimeOfDay(std::string_view pText)
{
    const auto digit = [&](std::size_t i) { return pText[i] >= '0' && pText[i] <= '9'; };
    if (pText.size() != 5 || pText[2] != ':' || !digit(0) || !digit(1) || !digit(3) || !digit(4))
        return std::nullopt;
    const int hours = (pText[0] - '0') * 10 + (pText[1] - '0');
    const int minutes = (pText[3] - '0') * 10 + (pText[4] - '0');
    if (hours > 23 || minutes > 59)
        return std::nullopt;
    return hours * 60 + minutes;
}

// The inverse of ReadTimeOfDay: 450 gives "07:30". Each part is written as two digits, so the
// input is meant to lie in 0 to 1439.
std::string TimeOfDayText(int pMinutes)
{
    const int hours = pMinutes / 60;
    const int minutes = pMinutes % 60;
    std::string text;
    text += static_cast<char>('0' + hours / 10);
    text += static_cast<char>('0' + hours % 10);
    text += ':';
    text += static_cast<char>('0' + minutes / 10);
    text += static_cast<char>('0' + minutes % 10);
    return text;
}

// Returns the first byte below 32 or equal to 127. Bytes from 128 upward pass, so multi-byte
// characters are not treated as unreadable.
std::optional<unsigned char> UnreadableCharacter(std::string_view pText)
{
    for (const char c : pText) {
        const auto code = static_cast<unsigned char>(c);
        if (code < 32 || code == 127)
            return code;
    }
    return std::nullopt;
}

// Length is tested before characters, so an overlong text that also holds a control character
// reports only its length. An empty result means the text is acceptable.
std::string TextProblem(const std::string& pPlace, std::string_view pText, int pMax)
{
    if (static_cast<int>(pText.size()) > pMax)
        return TooLongMessage(pPlace, pText.size(), pMax);
    if (const std::optional<unsigned char> c = UnreadableCharacter(pText))
        return pPlace + ": holds the control character " + IntToStr(*c) + ", which no editor takes";
    return {};
}

std::string TooLongMessage(const std::string& pPlace, std::size_t pLength, int pMax)
{
    return pPlace + ": " + IntToStr(static_cast<long long>(pLength)) + " characters, at most " + IntToStr(pMax);
}

std::string NotAllowedMessage(const std::string& pPlace, const std::string& pShown, const std::string& pAllowed)
{
    return pPlace + ": " + pShown + ", allowed " + pAllowed;
}

std::string TimeOfDayMessage(const std::string& pPlace, const std::string& pText)
{
    return pPlace + ": " + pText + " is no time of day, allowed " + kTimeOfDayRangeText;
}

std::string_view ProtocolDisplayName(TSystemType pProtocol)
{
    switch (pProtocol) {
    case TSystemType::stApolloLoop:
        return "Apollo";
    case TSystemType::stHochikiLoop:
        return "Hochiki";
    case TSystemType::stSysSensorLoop:
        return "System Sensor";
    case TSystemType::stNittanLoop:
        return "Nittan";
    case TSystemType::stVANTLoop:
        return "VANT";
    }
    return {};
}

// Numbers above kLastPanelZone name panel zones counted from 1, so kLastPanelZone + 1 is shown as
// "Panel 1".
std::string ZonePlace(int pZone)
{
    return pZone > kLastPanelZone ? "Panel " + IntToStr(pZone - kLastPanelZone) : "Zone " + IntToStr(pZone);
}

// ---- the rule list ------------------------------------------------------------------------------------

int TRuleViolation::Line() const
{
    // A violation with no property has no line to point at and gives -1.
    return Property ? Property->LoadLine() : -1;
}

// Any addition invalidates the property index, so the next For call rebuilds it.
void TSiteRuleList::Add(TRuleViolation pViolation)
{
    fItems.push_back(std::move(pViolation));
    fIndex.reset();
}

// The property-to-position index is built lazily on the first lookup.
const TRuleViolation* TSiteRuleList::For(const TSigBaseProperty* pProperty) const
{
    if (!pProperty || fItems.empty())
        return nullptr;
    if (!fIndex) {
        fIndex = std::make_unique<std::unordered_map<const TSigBaseProperty*, std::size_t>>();
        // The index is filled from the back, so an earlier violation overwrites a later one and
        // the first violation reported for a property is the one returned.
        for (std::size_t i = fItems.size(); i-- > 0;)
            (*fIndex)[fItems[i].Property] = i;
    }
    const auto found = fIndex->find(pProperty);
    return found == fIndex->end() ? nullptr : &fItems[found->second];
}

// Copies only the violations whose section bits overlap pSections. The copy builds its own index
// when it is first asked.
TSiteRuleList TSiteRuleList::Of(unsigned pSections) const
{
    TSiteRuleList list;
    for (const TRuleViolation& v : fItems)
        if ((v.Sections & pSections) != 0)
            list.Add(v);
    return list;
}

// ---- the tables -------------------------------------------------------------------------------------

namespace {

// Texts of the site.
constexpr TSiteTextRule kSiteTexts[] = {
    {"ClientName", "Clients Name", kSiteNameLength, rsDocument},
    {"ClientAddress1", "Clients Address line 1", kSiteNameLength, rsDocument},
    {"ClientAddress2", "Clients Address line 2", kSiteNameLength, rsDocument},
    {"ClientAddress3", "Clients Address line 3", kSiteNameLength, rsDocument},
    {"ClientAddress4", "Clients Address line 4", kSiteNameLength, rsDocument},
    {"ClientAddress5", "Clients Postcode", kPostcodeLength, rsDocument},
    {"PanelLocation", "Location of Panel", kSiteNameLength, rsDocument},
    {"Installer", "Installers Name", kSiteNameLength, rsDocument},
    {"InstallerAddress1", "Installers Address line 1", kSiteNameLength, rsDocument},
    {"InstallerAddress2", "Installers Address line 2", kSiteNameLength, rsDocument},
    {"InstallerAddress3", "Installers Address line 3", kSiteNameLength, rsDocument},
    {"InstallerAddress4", "Installers Address line 4", kSiteNameLength, rsDocument},
    {"InstallerAddress5", "Installers Postcode", kPostcodeLength, rsDocument},
    {"Engineer", "Engineers Name", kSiteNameLength, rsDocument},
    {"EngineerNo", "Service Number", kServiceNoLength, rsDocument},
    {"QuiescentString", "Normal String", kPanelStringLength, rsQuiescent},
    {"MaintenanceString", "Maintenance String", kPanelStringLength, rsSite},
};

// A value of a record by its key in the document, and the field as the engineer knows it.
struct TKeyPlace {
    // Child name of the value in the document tree, looked up exactly as written.
    const char* Key;
    // Field name as the engineer sees it on the page; it starts every message about this value.
    const char* Place;
};

// Times of day of the site ("hh:mm").
constexpr TKeyPlace kSiteTimes[] = {
    {"NightEnd", "Occupied (Day) begins at"},
    {"NightBegin", "Unoccupied (Night) begins at"},
    {"ReCal", "Recalibrate at"},
};

// Durations of the site.
struct TSiteDurationRule {
    const char* Key;
    const char* Place;
    TDurationRule Rule;
    unsigned Sections;
    int Page;
};
// Each duration is checked against its own rule and reported on the page named in its row.
constexpr TSiteDurationRule kSiteDurations[] = {
    {"InvestigationPeriod", "Input Delay", kInvestigationPeriodRule, rsPhased, kPageZoneConfig},
    {"InvestigationPeriod1", "Investigation Period", kInvestigationPeriod1Rule, rsPhased, kPageZoneConfig},
    {"PhasedDelay", "Phased Delay", kPhasedDelayRule, rsPhased, kPageGroupConfig},
    {"Delay Timer", "Delay Time", kOutputSetDelayRule, rsSets, kPageSetConfig},
};

// Numbers of the site.
struct TSiteNumberRule {
    const char* Key;
    const char* Place;
    int Min;
    int Max;
    unsigned Sections;
    int Page;
};
// Each value must be a whole number from Min to Max inclusive. The two enable-flag rows allow 0 to
// 127, the range of seven bits.
constexpr TSiteNumberRule kSiteNumbers[] = {
    {"Panel Number", "Panel number", 1, 8, rsAddress, kRulePageMainWindow},
    {"Loop Count", "Number of loops", 1, 2, rsAddress, kRulePageMainWindow},
    {"PanelSounder1_Group", "Panel Sounder 1 group", 1, 16, rsGroups, kPageGroupConfig},
    {"PanelSounder2_Group", "Panel Sounder 2 group", 1, 16, rsGroups, kPageGroupConfig},
    {"MCP_Delay", "Alarm verification count of Manual Callpoints", 1, 15, rsSite, kPageLoopSummary},
    {"IO_Delay", "Alarm verification count of Interface units", 1, 15, rsSite, kPageLoopSummary},
    {"Detector_Delay", "Alarm verification count of Detectors", 1, 60, rsSite, kPageLoopSummary},
    {"Day_Enable_Flags", "Occupied (Day) days", 0, 127, rsDayNight, kPageSiteConfig},
    {"Night_Enable_Flags", "Unoccupied (Night) days", 0, 127, rsDayNight, kPageSiteConfig},
    {"FaultLockout", "Fault lockout time", 0, 255, rsSite, kPageSiteConfig},
};

// Options of the site (check boxes: TRUE or FALSE).
struct TSiteOptionRule {
    const char* Key;
    const char* Place;
    unsigned Sections;
    int Page;
};
// Each value must read exactly TRUE or FALSE.
constexpr TSiteOptionRule kSiteOptions[] = {
    {"Polling_LED", "Blink Polling LED", rsSite, kPageSiteConfig},
    {"CopyTime", "Send To Panel? (clock)", rsSite, kPageSiteConfig},
    {"BST_Adjustment", "Auto Adjust DST", rsDayNight, kPageSiteConfig},
    {"RealTime_Event_Output", "Real Time Output of Events", rsDayNight, kPageSiteConfig},
    {"ReSound_Function", "New Fire causes ReSound", rsGroups, kPageGroupConfig},
    {"DateEnabled", "Maintenance date in use", rsDocument, kPageSiteConfig},
    {"SoundersPulsed", "Sounders pulsed", rsDocument, kPageSiteConfig},
};

// The four delays of a zone.
struct TZoneDelayRule {
    const char* Key;
    const char* What;
};
// The four delays share one rule, kZoneDelayRule. What is appended to the zone's place to name the
// field.
constexpr TZoneDelayRule kZoneDelays[] = {
    {"Sounder Delay", "sounder delay"},
    {"Relay 1 Delay", "relay 1 delay"},
    {"Relay 2 Delay", "relay 2 delay"},
    {"Remote Delay", "outputs delay"},
};

// The options of a zone.
constexpr TKeyPlace kZoneOptions[] = {
    {"Detector", "functioning with detectors"},
    {"MCP", "functioning with MCPs"},
    {"End Delays", "multiple alarms end delays"},
    {"NonFire", "non-fire zone"},
};

// The dependency options of a zone, day and night: the kind and the two reset times.
struct TDependancyRule {
    // Kind, DetectorReset and AlarmReset are item indices into a zone's Dependencies table, one
    // set for day and one for night.
    int Kind;
    int DetectorReset;
    int AlarmReset;
    const char* Period;
};
constexpr TDependancyRule kDependancies[] = {
    {kDayDependancyKind, kDayDetectorReset, kDayAlarmReset, "day"},
    {kNightDependancyKind, kNightDetectorReset, kNightAlarmReset, "night"},
};

// The networked panels' flags.
constexpr TKeyPlace kNetworkFlags[] = {
    {"Accept_Faults", "accepts faults"},
    {"Accept_Alarms", "accepts alarms"},
    {"Accept_Controls", "accepts controls"},
    {"Accept_Disablements", "accepts disablements"},
    {"Accept_Occupied", "accepts occupied/unoccupied"},
};

} // namespace

// Linear, case-sensitive search by key. Returns nullptr when no row matches.
const TSiteTextRule* SiteTextRule(std::string_view pKey)
{
    for (const TSiteTextRule& r : kSiteTexts)
        if (pKey == r.Key)
            return &r;
    return nullptr;
}

namespace {

// ---- the checker --------------------------------------------------------------------------------------

// The child of a record by its key, and item i of a table; nothing where there is none.
const TSigBaseProperty* FindChildOf(const TSigBaseProperty* pOwner, const char* pKey)
{
    // Gives nothing for a null owner or one that is not compound, so chained lookups can pass a
    // missing parent straight through.
    const TSigCompoundProperty* compound = pOwner ? pOwner->AsCompound() : nullptr;
    return compound ? compound->Children().FindChild(pKey, "", false) : nullptr;
}

const TSigBaseProperty* ItemOf(const TSigBaseProperty* pArray, int i)
{
    const TSigCompoundProperty* compound = pArray ? pArray->AsCompound() : nullptr;
    // Item i of a compound property, or nothing if pArray is null or not compound.
    return compound ? compound->Children().Items(i) : nullptr;
}

int CountOf(const TSigBaseProperty* pArray)
{
    const TSigCompoundProperty* compound = pArray ? pArray->AsCompound() : nullptr;
    // A null or non-compound property counts as an empty table, which lets callers loop over it
    // without a test.
    return compound ? compound->Count() : 0;
}

// Holds references to the site, the context and the list it fills, so it must not outlive them.
// fProtocol is set at the start of Run and read by most checks, and fLastShortTable keeps a
// shortened table from being reported for every missing item.
class TChecker {
public:
    TChecker(const TSiteFile& pSite, const TSiteRulesContext& pContext, unsigned pSections, TSiteRuleList& pList)
        : fSite(pSite), fContext(pContext), fSections(pSections), fList(pList)
    {
    }

    void Run();

private:
    // Where a violation is shown: the page, and the section bits used later by TSiteRuleList::Of.
    struct TWhere {
        int Page;
        unsigned Sections;
    };

    // True when any bit of pSections is among the sections the caller asked for.
    bool Wanted(unsigned pSections) const { return (pSections & fSections) != 0; }
    void Add(const TSigBaseProperty* pProperty, const TWhere& pWhere, std::string pText)
    {
        fList.Add({std::move(pText), pWhere.Page, pWhere.Sections, pProperty});
    }

    // The parts of the tree the records read; a missing part is reported and gives nothing.
    const TSigBaseProperty* Child(const TSigBaseProperty* pOwner, const char* pKey, const std::string& pPlace,
                                  const TWhere& pWhere);
    const TSigBaseProperty* Item(const TSigBaseProperty* pArray, int i, const std::string& pPlace,
                                 const TWhere& pWhere);

    // The values; each reports what it finds wrong.
    std::optional<int> Integer(const TSigBaseProperty* p, const std::string& pPlace, const TWhere& pWhere);
    std::optional<int> Number(const TSigBaseProperty* p, const std::string& pPlace, int pMin, int pMax,
                              const TWhere& pWhere, const std::string& pAllowed = {});
    void Duration(const TSigBaseProperty* p, const std::string& pPlace, const TDurationRule& pRule,
                  const TWhere& pWhere);
    void Text(const TSigBaseProperty* p, const std::string& pPlace, int pMax, const TWhere& pWhere);
    void TimeOfDay(const TSigBaseProperty* p, const std::string& pPlace, const TWhere& pWhere);
    void Option(const TSigBaseProperty* p, const std::string& pPlace, const TWhere& pWhere);

    void SiteFields();
    void AccessCodes();
    void Zones();
    void ZoneMatrices();
    void Loops();
    void Loop(int pLoop, bool pPoints);
    void DeviceNamesOf(const TSigBaseProperty* pDevice, int pLoop, int pSlot, const TWhere& pWhere);
    void Device(const TSigBaseProperty* pDevice, int pLoop, int pSlot, const TWhere& pWhere);
    void SubAddressByte(const TSigBaseProperty* p, const std::string& pPlace, int pType, const TWhere& pWhere);
    void DeviceNames();
    void CauseAndEffect();
    void Condition(const TSigBaseProperty* pRule, int pRow, int pElement, const TWhere& pWhere);
    void Network();

    const TSiteFile& fSite;
    const TSiteRulesContext& fContext;
    unsigned fSections;
    TSiteRuleList& fList;
    TSystemType fProtocol = TSystemType::stApolloLoop;
    const TSigBaseProperty* fLastShortTable = nullptr;
};

// A null owner returns nothing without a report, so a missing parent is reported once and not
// again for each of its children. A missing child is reported against its owner, the nearest
// property that exists.
const TSigBaseProperty* TChecker::Child(const TSigBaseProperty* pOwner, const char* pKey, const std::string& pPlace,
                                        const TWhere& pWhere)
{
    if (!pOwner)
        return nullptr;
    const TSigBaseProperty* child = FindChildOf(pOwner, pKey);
    if (!child)
        Add(pOwner, pWhere, pPlace + ": missing from the document");
    return child;
}

// Item i of a table, or nothing; a missing item is reported against the table itself.
const TSigBaseProperty* TChecker::Item(const TSigBaseProperty* pArray, int i, const std::string& pPlace,
                                       const TWhere& pWhere)
{
    // A missing table was already reported by Child, so nothing is added here.
    if (!pArray)
        return nullptr;
    const TSigBaseProperty* item = ItemOf(pArray, i);
    // A table cut short is told once, at its first missing item.
    if (!item && pArray != fLastShortTable)
        Add(pArray, pWhere, pPlace + ": missing from the document");
    // Only the most recent short table is remembered, so returning to an earlier short table after
    // another one reports it again.
    if (!item)
        fLastShortTable = pArray;
    return item;
}

// Null gives nothing without a report. Empty text counts as 0, and only text that does not parse
// is reported.
std::optional<int> TChecker::Integer(const TSigBaseProperty* p, const std::string& pPlace, const TWhere& pWhere)
{
    if (!p)
        return std::nullopt;
    const std::string& text = p->Value();
    if (text.empty())
        return 0;
    const std::optional<int> value = TryStrToInt(text);
    if (!value)
        Add(p, pWhere, pPlace + ": \"" + text + "\" is not a number");
    return value;
}

// An out-of-range value is reported and gives nothing, so callers treat it exactly like an
// unreadable one. pAllowed replaces the plain "min to max" text when the values have names.
std::optional<int> TChecker::Number(const TSigBaseProperty* p, const std::string& pPlace, int pMin, int pMax,
                                    const TWhere& pWhere, const std::string& pAllowed)
{
    const std::optional<int> value = Integer(p, pPlace, pWhere);
    if (!value)
        return std::nullopt;
    if (*value < pMin || *value > pMax) {
        Add(p, pWhere,
            NotAllowedMessage(pPlace, IntToStr(*value),
                              pAllowed.empty() ? IntToStr(pMin) + " to " + IntToStr(pMax) : pAllowed));
        return std::nullopt;
    }
    return value;
}

// Unreadable values were already reported by Integer. Here only a number the rule does not allow
// is reported, shown in the rule's own format.
void TChecker::Duration(const TSigBaseProperty* p, const std::string& pPlace, const TDurationRule& pRule,
                        const TWhere& pWhere)
{
    const std::optional<int> value = Integer(p, pPlace, pWhere);
    if (value && !DurationAllowed(pRule, *value))
        Add(p, pWhere, NotAllowedMessage(pPlace, DurationText(pRule, *value), DurationRangeText(pRule)));
}

// A null property was reported as missing by Child or Item, so nothing more is added.
void TChecker::Text(const TSigBaseProperty* p, const std::string& pPlace, int pMax, const TWhere& pWhere)
{
    if (!p)
        return;
    if (std::string problem = TextProblem(pPlace, p->Value(), pMax); !problem.empty())
        Add(p, pWhere, std::move(problem));
}

// Anything other than a valid "hh:mm" is reported, including an empty value.
void TChecker::TimeOfDay(const TSigBaseProperty* p, const std::string& pPlace, const TWhere& pWhere)
{
    if (p && !ReadTimeOfDay(p->Value()))
        Add(p, pWhere, TimeOfDayMessage(pPlace, p->Value()));
}

// The test is exact and case-sensitive, so "true" or an empty value is reported.
void TChecker::Option(const TSigBaseProperty* p, const std::string& pPlace, const TWhere& pWhere)
{
    if (p && p->Value() != "TRUE" && p->Value() != "FALSE")
        Add(p, pWhere, pPlace + ": \"" + p->Value() + "\" is neither TRUE nor FALSE");
}

// ---- site ---------------------------------------------------------------------------------------------

void TChecker::SiteFields()
{
    // Each text is checked only when the caller wants its section, and is always reported on the
    // site configuration page.
    for (const TSiteTextRule& r : kSiteTexts) {
        const TWhere where{kPageSiteConfig, r.Sections};
        if (Wanted(r.Sections))
            Text(Child(&fSite, r.Key, r.Place, where), r.Place, r.Max, where);
    }
    // The three times of day are checked only for the day and night section.
    if (Wanted(rsDayNight))
        for (const TKeyPlace& r : kSiteTimes) {
            const TWhere where{kPageSiteConfig, rsDayNight};
            TimeOfDay(Child(&fSite, r.Key, r.Place, where), r.Place, where);
        }
    for (const TSiteDurationRule& r : kSiteDurations) {
        const TWhere where{r.Page, r.Sections};
        if (Wanted(r.Sections))
            Duration(Child(&fSite, r.Key, r.Place, where), r.Place, r.Rule, where);
    }
    for (const TSiteNumberRule& r : kSiteNumbers) {
        const TWhere where{r.Page, r.Sections};
        if (Wanted(r.Sections))
            Number(Child(&fSite, r.Key, r.Place, where), r.Place, r.Min, r.Max, where);
    }
    for (const TSiteOptionRule& r : kSiteOptions) {
        const TWhere where{r.Page, r.Sections};
        if (Wanted(r.Sections))
            Option(Child(&fSite, r.Key, r.Place, where), r.Place, where);
    }
    // The maintenance date must be something SigParseDate accepts. The access codes share the
    // rsSite gate.
    if (Wanted(rsSite)) {
        const TWhere where{kPageSiteConfig, rsSite};
        if (const TSigBaseProperty* date = Child(&fSite, "MaintenanceDate", "Maintenance Date", where);
            date && !SigParseDate(date->Value()))
            Add(date, where, "Maintenance Date: \"" + date->Value() + "\" is not a date");
        AccessCodes();
    }
    if (Wanted(rsGroups)) {
        // The tone lists of the protocol; System Sensor and Nittan panels take the VANT list.
        std::size_t tones = ContinuousToneNames(fProtocol).size();
        // A protocol with no continuous tone names of its own uses the VANT list's size.
        if (tones == 0)
            tones = ContinuousToneNames(TSystemType::stVANTLoop).size();
        const TWhere where{kPageGroupConfig, rsGroups};
        // Both tone values are read as 0-based list positions and shown 1-based. For example, a
        // stored 3 is shown as "entry 4" and must be below the size of the list.
        for (const auto& [key, place] :
             {std::pair{"Continuous Tone", "Evac Tone"}, {"Intermittent Tone", "AlertTone"}}) {
            // The allowed text names the document's protocol even when the VANT list's size is the
            // one in use.
            const std::string allowed = "1 to " + IntToStr(static_cast<long long>(tones)) + " of the " +
                                        std::string(ProtocolDisplayName(fProtocol)) + " list";
            const TSigBaseProperty* p = Child(&fSite, key, place, where);
            if (const std::optional<int> index = Integer(p, place, where);
                index && (*index < 0 || *index >= static_cast<int>(tones)))
                Add(p, where, NotAllowedMessage(place, "entry " + IntToStr(*index + 1), allowed));
        }
    }
    // A VANT document is reported only when the context says this installation lacks the VANT
    // protocol. The report is tied to the "System Type" child, or to the site when that child is
    // missing.
    if (Wanted(rsLoop1 | rsLoop2) && fProtocol == TSystemType::stVANTLoop && !fContext.VANT_Protocol_Available)
        Add(Child(&fSite, "System Type", "Loop protocol", {kRulePageMainWindow, rsLoop1 | rsLoop2}),
            {kRulePageMainWindow, rsLoop1 | rsLoop2}, "Loop protocol: VANT, which this installation does not offer");
}

// Checks the level 2 and level 3 access codes against the keypad's rules.
void TChecker::AccessCodes()
{
    // Four keys of the panel's keypad (1 to 4); level 2 may instead be the key switch.
    const TWhere where{kPageSiteConfig, rsSite};
    // Both codes are looked up first, so a missing code is reported even when the other one is
    // present.
    const TSigBaseProperty* level2 = Child(&fSite, "AL2Code", "Access Level 2 Code", where);
    const TSigBaseProperty* level3 = Child(&fSite, "AL3Code", "Access Level 3 Code", where);
    // A keypad code has exactly kAccessCodeLength characters, each from '1' to '4'.
    const auto keypadCode = [](const std::string& pCode) {
        if (static_cast<int>(pCode.size()) != kAccessCodeLength)
            return false;
        for (const char c : pCode)
            if (c < '1' || c > '4')
                return false;
        return true;
    };
    for (const TSigBaseProperty* p : {level2, level3}) {
        if (!p)
            continue;
        const std::string place = p == level2 ? "Access Level 2 Code" : "Access Level 3 Code";
        const std::string& code = p->Value();
        // Level 2 may instead equal the context's key switch code. Level 3 has no such exception.
        if (keypadCode(code) || (p == level2 && code == fContext.KeySwitchCode))
            continue;
        Add(p, where, NotAllowedMessage(place, "\"" + code + "\"", "4 digits 1 to 4"));
    }
    // Two equal codes are reported even when both already failed the format test, and the report
    // is tied to level 2.
    if (level2 && level3 && level2->Value() == level3->Value())
        Add(level2, where, "Access Level 2 Code: the same code as Access Level 3");
}

// ---- zones --------------------------------------------------------------------------------------------

void TChecker::Zones()
{
    // Checks the name, delays, options and day and night dependency settings of every zone.
    const TWhere where{kPageZoneConfig, rsZones};
    const TSigBaseProperty* zones = Child(&fSite, "Zone List", "Zones", where);
    if (!zones)
        return;
    // Walks zones 0 to kLastZone inclusive. A short Zone List is reported once by Item and the
    // missing zones are skipped.
    for (int z = 0; z <= kLastZone; ++z) {
        const std::string place = ZonePlace(z);
        const TSigBaseProperty* zone = Item(zones, z, place, where);
        if (!zone)
            continue;
        // Zone 0 keeps only the special cause and effect settings: its name is never sent.
        if (z > 0)
            Text(Child(zone, "Name", place + " name", where), place + " name", kZoneNameLength, where);
        for (const TZoneDelayRule& d : kZoneDelays) {
            const std::string what = place + " " + d.What;
            Duration(Child(zone, d.Key, what, where), what, kZoneDelayRule, where);
        }
        for (const TKeyPlace& o : kZoneOptions) {
            const std::string what = place + " " + o.Place;
            Option(Child(zone, o.Key, what, where), what, where);
        }
        // The Dependencies table holds, for day and night, the kind and the two reset times at the
        // indices given in kDependancies.
        const std::string dependencies = place + " dependency options";
        const TSigBaseProperty* options = Child(zone, "Dependencies", dependencies, where);
        for (const TDependancyRule& d : kDependancies) {
            const std::string what = place + " " + d.Period + " dependency option";
            // An unreadable or out-of-range kind gives nothing, which matches neither A nor B, so
            // the reset times then get only the plain 0 to 65535 check.
            const std::optional<int> kind =
                Number(Item(options, d.Kind, what, where), what, kDependancyA, kDependancyDwelling, where,
                       "1 to 6 (A, B, C, Normal, Investigation, Dwelling)");
            const std::string detector = place + " " + d.Period + " detector reset time";
            const std::string alarm = place + " " + d.Period + " alarm reset time";
            // Both reset times are looked up before the kind is used, so a missing one is reported
            // whatever the kind is.
            const TSigBaseProperty* detectorReset = Item(options, d.DetectorReset, detector, where);
            const TSigBaseProperty* alarmReset = Item(options, d.AlarmReset, alarm, where);
            // The reset times count only where the kind uses them; the others are sent as they are.
            if (kind == kDependancyA) {
                Duration(detectorReset, detector, kDetectorResetRule, where);
                Duration(alarmReset, alarm, kAlarmResetRuleA, where);
            } else if (kind == kDependancyB) {
                Number(detectorReset, detector, 0, 65535, where);
                Duration(alarmReset, alarm, kAlarmResetRule, where);
            } else {
                Number(detectorReset, detector, 0, 65535, where);
                Number(alarmReset, alarm, 0, 65535, where);
            }
        }
    }
}

// Checks each zone's sounder group states and output set states.
void TChecker::ZoneMatrices()
{
    // Found without a report, because Zones already reports a missing Zone List when that section
    // is wanted.
    const TSigBaseProperty* zones = FindChildOf(&fSite, "Zone List");
    if (!zones)
        return;
    // Hochiki and VANT loops allow Pulsed for every output set, while the other protocols allow it
    // only for the panel relays.
    const bool pulsedSets = fProtocol == TSystemType::stHochikiLoop || fProtocol == TSystemType::stVANTLoop;
    const TWhere groups{kPageGroupConfig, rsGroups};
    const TWhere sets{kPageSetConfig, rsSets};
    for (int z = 0; z <= kLastZone; ++z) {
        const TSigBaseProperty* zone = ItemOf(zones, z);
        if (!zone)
            continue;
        const std::string place = ZonePlace(z);
        if (z > 0 && Wanted(rsGroups)) {
            const TSigBaseProperty* states = Child(zone, "Groups", place + " sounder groups", groups);
            // Groups are read from item 1 to kLastGroup of the zone's Groups table.
            for (int g = 1; g <= kLastGroup; ++g) {
                const std::string what = place + ", sounder group " + IntToStr(g);
                Number(Item(states, g, what, groups), what, kGroupOff, kGroupEvac, groups,
                       "0 (Off), 1 (Alert) or 2 (Evac)");
            }
        }
        if (!Wanted(rsSets))
            continue;
        const TSigBaseProperty* states = Child(zone, "Zone Sets", place + " output sets", sets);
        // Sets above kLastOutputSet up to kRelay2Set are the panel relays, numbered from 1 in the
        // messages.
        for (int s = 1; s <= kRelay2Set; ++s) {
            const std::string what = s > kLastOutputSet ? place + ", panel relay " + IntToStr(s - kLastOutputSet)
                                                        : place + ", output set " + IntToStr(s);
            const TSigBaseProperty* state = Item(states, s, what, sets);
            if (z == 0) {
                // Zone 0 holds whether each set is silenceable: 1 is, any other value is not.
                Number(state, what + " silenceable", 0, 255, sets);
                continue;
            }
            // Each set state must be one of the four named values, from kSetNotTriggered to
            // kSetDelayed.
            const std::optional<int> value = Number(state, what, kSetNotTriggered, kSetDelayed, sets,
                                                    "0 (Not Triggered), 1 (Pulsed), 2 (Continuous) or 3 (Delayed)");
            // An empty value compares unequal to kSetPulsed, so values already rejected by Number
            // are not reported twice.
            if (value == kSetPulsed && s <= kLastOutputSet && !pulsedSets)
                Add(state, sets,
                    what + ": Pulsed, which " + std::string(ProtocolDisplayName(fProtocol)) +
                        " loops offer only for the panel relays");
        }
    }
}

// ---- loops --------------------------------------------------------------------------------------------

// The device type of a slot as the records read it; 254 (not fitted) when it is no number.
int TypeOf(const TSigBaseProperty* pDevice)
{
    // A missing Device Type child and a value that is not a number both count as not fitted.
    const TSigBaseProperty* type = FindChildOf(pDevice, "Device Type");
    return type ? StrToIntDef(type->Value(), kNotFittedType) : kNotFittedType;
}

// "Loop 1, address 12", "Loop 1, base sounder of address 12", "Loop 2, sensor S4", "Loop 2, module M3".
std::string SlotPlace(TSystemType pProtocol, int pLoop, int pSlot)
{
    const std::string loop = "Loop " + IntToStr(pLoop) + ", ";
    const std::string address = IntToStr(SlotAddress(pProtocol, pSlot));
    switch (SlotKind(pProtocol, pSlot)) {
    case TSlotKind::skDevice:
        return loop + "address " + address;
    case TSlotKind::skBaseSounder:
        return loop + "base sounder of address " + address;
    case TSlotKind::skSensor:
        return loop + "sensor S" + address;
    case TSlotKind::skModule:
        return loop + "module M" + address;
    // An unused slot falls through to the plain "slot n" form.
    case TSlotKind::skUnused:
        break;
    }
    return loop + "slot " + IntToStr(pSlot);
}

// Checks both loops, then the device name list if that section is wanted.
void TChecker::Loops()
{
    // The names of both loops make the device name list, whatever the number of loops; the points of
    // loop 2 are sent only by a panel of two loops, as the document's number of loops says.
    const TSigBaseProperty* loops = FindChildOf(&fSite, "Loop Count");
    // A missing or unreadable Loop Count counts as two loops; only a value below 2 leaves the
    // points of loop 2 unchecked.
    const bool twoLoops = !loops || StrToIntDef(loops->Value(), 2) >= 2;
    Loop(1, true);
    Loop(2, twoLoops);
    if (Wanted(rsNames))
        DeviceNames();
}

// Walks every slot of one loop for its names and, when pPoints allows, for its device settings.
void TChecker::Loop(int pLoop, bool pPoints)
{
    // The page of a loop's violations is the loop number itself.
    const TWhere where{pLoop, pLoop == 1 ? rsLoop1 : rsLoop2};
    const TWhere names{pLoop, rsNames};
    const bool points = pPoints && Wanted(where.Sections);
    // Returns early when neither the points nor the names of this loop are wanted.
    if (!points && !Wanted(names.Sections))
        return;
    const std::string place = "Loop " + IntToStr(pLoop);
    const TSigBaseProperty* loop = Child(&fSite, pLoop == 1 ? "Loop 1" : "Loop 2", place, where);
    const TSigBaseProperty* devices = Child(loop, "Device", place + " devices", where);
    if (!devices)
        return;
    // The number of slots the protocol actually uses. Slots above it, up to kLoopSlotCount, are
    // still read for their names.
    const int slots = krn::NoLoopDevices(fProtocol);
    for (int slot = 1; slot <= kLoopSlotCount; ++slot) {
        // A missing slot is reported if it lies within the protocol's slots or if points are
        // checked. Otherwise it is read silently for its names only.
        const TSigBaseProperty* device = slot <= slots || points
                                             ? Item(devices, slot - 1, place + ", slot " + IntToStr(slot), where)
                                             : ItemOf(devices, slot - 1);
        if (!device)
            continue;
        if (Wanted(names.Sections))
            DeviceNamesOf(device, pLoop, slot, names);
        // Device settings are checked only in slots the protocol uses.
        if (points && slot <= slots)
            Device(device, pLoop, slot, where);
    }
}

// Checks a slot's name and, for a fitted device with sub-addresses, the names of each of its
// sub-addresses.
void TChecker::DeviceNamesOf(const TSigBaseProperty* pDevice, int pLoop, int pSlot, const TWhere& pWhere)
{
    const std::string place = SlotPlace(fProtocol, pLoop, pSlot);
    Text(Child(pDevice, "Name", place + " name", pWhere), place + " name", kDeviceNameLength, pWhere);
    const int type = TypeOf(pDevice);
    // A not-fitted slot, or a device type without sub-addresses, has only its own name.
    if (IsNotFitted(type) || !Has_SubAddresses(fProtocol, type))
        return;
    const TSigBaseProperty* subNames = Child(pDevice, "SubName", place + " sub-address names", pWhere);
    for (int k = 1; k <= kSubNameCount; ++k) {
        const std::string what = place + " sub-address " + IntToStr(k) + " name";
        Text(Item(subNames, k - 1, what, pWhere), what, kDeviceNameLength, pWhere);
    }
}

// Checks the device type first and stops at the first type fault, since the zone and settings
// rules all depend on the type. The order is: range 0 to 255, unused slot, base sounder type,
// catalogue.
void TChecker::Device(const TSigBaseProperty* pDevice, int pLoop, int pSlot, const TWhere& pWhere)
{
    const std::string place = SlotPlace(fProtocol, pLoop, pSlot);
    const TSlotKind kind = SlotKind(fProtocol, pSlot);
    // Shared Data is looked up before the type check, so a missing settings table is reported even
    // when the type is bad.
    const TSigBaseProperty* shared = Child(pDevice, "Shared Data", place + " settings", pWhere);

    const TSigBaseProperty* typeProperty = Child(pDevice, "Device Type", place + " device type", pWhere);
    const std::optional<int> type = Number(typeProperty, place + " device type", 0, 255, pWhere);
    if (!type)
        return;
    const std::string protocol(ProtocolDisplayName(fProtocol));
    const bool fitted = !IsNotFitted(*type);
    if (fitted && kind == TSlotKind::skUnused) {
        Add(typeProperty, pWhere, place + ": no device can be fitted there (device type " + IntToStr(*type) + ")");
        return;
    }
    // A fitted base sounder slot must hold exactly the protocol's base sounder type. The message
    // shows 0 when the protocol has none.
    if (fitted && kind == TSlotKind::skBaseSounder && *type != BaseSounderType(fProtocol)) {
        Add(typeProperty, pWhere,
            place + ": device type " + IntToStr(*type) + " is not the " + protocol + " base sounder (" +
                IntToStr(BaseSounderType(fProtocol).value_or(0)) + ")");
        return;
    }
    // The article is chosen from the protocol's name: "an Apollo", otherwise "a".
    if (fitted && !IsCataloguedType(fProtocol, *type)) {
        Add(typeProperty, pWhere,
            place + ": device type " + IntToStr(*type) + " is not " + (protocol == "Apollo" ? "an " : "a ") + protocol +
                " device");
        return;
    }

    // The zone byte: SharedData 1 for a device with sub-addresses, otherwise the zone (or group), with
    // bit 7 marking the sounder-driven classes.
    const int deviceClass = Classify_Device(fProtocol, *type);
    const bool subAddresses = fitted && Has_SubAddresses(fProtocol, *type);
    const TSigBaseProperty* zone = Child(pDevice, "Zone", place + " zone", pWhere);
    // The zone range depends on the slot. A not-fitted slot takes any byte; a base sounder takes a
    // group from 1; a group-class device takes a group from 0; any other device takes a zone up to
    // kLastPanelZone. A device with sub-addresses gets no zone check here.
    if (!fitted)
        Number(zone, place + " zone", 0, 255, pWhere);
    else if (kind == TSlotKind::skBaseSounder)
        Number(zone, place + " sounder group", 1, kLastGroup, pWhere);
    else if (!subAddresses && IsGroupClass(deviceClass))
        Number(zone, place + " sounder group", 0, kLastGroup, pWhere);
    else if (!subAddresses)
        Number(zone, place + " zone", 0, kLastPanelZone, pWhere);

    // Walks the settings from 1 to kSharedDataCount; a missing one is reported once for the whole
    // table.
    for (int k = 1; k <= kSharedDataCount; ++k) {
        const std::string what = place + " setting " + IntToStr(k);
        const TSigBaseProperty* item = Item(shared, k - 1, what, pWhere);
        if (!item)
            continue;
        // For a device with sub-addresses, odd settings are sub-address bytes, named k / 2:
        // setting 1 is "sub-address 0" and setting 3 is "sub-address 1".
        if (subAddresses && k % 2 == 1) {
            SubAddressByte(item, place + " sub-address " + IntToStr(k / 2), *type, pWhere);
            continue;
        }
        // Settings 3 and 4 of a detector-class device are the day and night sensitivities, limited
        // to the range for this type.
        if (fitted && (k == 3 || k == 4) && HasDetectorParameters(deviceClass)) {
            const TParameterRange range = SensitivityRange(fProtocol, *type);
            Number(item, place + (k == 3 ? " day" : " night") + " sensitivity", range.Min, range.Max, pWhere);
            continue;
        }
        if (fitted && (k == 3 || k == 4) && deviceClass == kClassSounder) {
            // A protocol without a volume range sends sounder settings 3 and 4 as plain bytes,
            // through the check below.
            if (const std::optional<TParameterRange> range = VolumeRange(fProtocol)) {
                Number(item, place + (k == 3 ? " day" : " night") + " volume", range->Min, range->Max, pWhere);
                continue;
            }
        }
        // Sent as one byte as it is (element 1 only as the zone byte of a device with sub-addresses).
        if (k >= 2)
            Number(item, what, 0, 255, pWhere);
    }
}

// Checks a sub-address byte as a zone when bit 7 is clear and as an output number when it is set;
// 255 is passed without further checks.
void TChecker::SubAddressByte(const TSigBaseProperty* p, const std::string& pPlace, int pType, const TWhere& pWhere)
{
    const std::optional<int> byte = Number(p, pPlace, 0, 255, pWhere);
    if (!byte || *byte == 255)
        return;
    if ((*byte & 0x80) == 0) {
        // Only the low six bits hold the zone. For example, 0x41 (65) reads as zone 1.
        const int zone = *byte & 0x3F;
        if (zone > kLastPanelZone)
            Add(p, pWhere, NotAllowedMessage(pPlace + " input zone", IntToStr(zone), "0 to 32"));
        return;
    }
    // Only the low five bits hold the number. For example, 0x85 (133) reads as number 5, checked
    // as a group or a set depending on RoutesToGroups for the type.
    const int number = *byte & 0x1F;
    const int limit = RoutesToGroups(pType) ? kLastGroup : kLastOutputSet;
    if (number > limit)
        Add(p, pWhere,
            NotAllowedMessage(pPlace + (RoutesToGroups(pType) ? " output group" : " output set"), IntToStr(number),
                              "0 to " + IntToStr(limit)));
}

// Counts the different names across every slot of both loops and reports when they exceed the
// list's limit.
void TChecker::DeviceNames()
{
    // The panel keeps at most 256 different names (equal ignoring letter case and trailing blanks), as
    // the name list builds them from every slot of both loops.
    const TWhere where{kPageLoopSummary, rsNames};
    std::unordered_set<std::string> names;
    // The no-name text counts as one name already taken, so it adds to the total.
    names.insert(UpperCase(kNoNameAllocated));
    const TSigBaseProperty* last = nullptr;
    const auto add = [&](const TSigBaseProperty* p) {
        if (!p)
            return;
        // Names are compared in upper case with trailing blanks removed, and blank names are not
        // counted.
        const std::string key = UpperCase(TrimRight(p->Value()));
        // The report is tied to the property that added the most recent new name.
        if (!key.empty() && names.insert(key).second)
            last = p;
    };
    for (const int l : {1, 2}) {
        // Both loops are read directly, and every item of their Device tables is counted, not only
        // the slots the protocol uses.
        const TZYLLoop& loop = l == 1 ? *fSite.ZYLLoop1() : *fSite.ZYLLoop2();
        const TSigBaseProperty* devices = FindChildOf(&loop, "Device");
        for (int i = 0; i < CountOf(devices); ++i) {
            const TSigBaseProperty* device = ItemOf(devices, i);
            add(FindChildOf(device, "Name"));
            const int type = TypeOf(device);
            if (IsNotFitted(type) || !Has_SubAddresses(fProtocol, type))
                continue;
            const TSigBaseProperty* subNames = FindChildOf(device, "SubName");
            for (int k = 0; k < CountOf(subNames); ++k)
                add(ItemOf(subNames, k));
        }
    }
    // The count includes the no-name entry added first.
    if (static_cast<int>(names.size()) > TDeviceNameList::kMaxNames)
        Add(last, where,
            "Device names: " + IntToStr(static_cast<long long>(names.size())) + " different names, at most " +
                IntToStr(TDeviceNameList::kMaxNames));
}

// ---- cause and effect -----------------------------------------------------------------------------------

void TChecker::CauseAndEffect()
{
    // Checks every cause and effect event and its timer event.
    const TWhere where{kPageCEConfig, rsCE};
    const TSigBaseProperty* table = Child(&fSite, "C_E Table", "Cause and effect", where);
    const TSigBaseProperty* rules = Child(table, "C_E Array", "Cause and effect events", where);
    const TSigBaseProperty* times = Child(table, "Time Events", "Timer events", where);
    // The device count of the site, which decides how long the action target and condition
    // parameter lists are.
    const int devices = fSite.NoLoopDevices();
    // Events and timer events are read from item 1 to kCERuleCount of their tables.
    for (int r = 1; r <= kCERuleCount; ++r) {
        const std::string event = "Event " + IntToStr(r);
        const std::string timer = "Timer event T" + IntToStr(r);
        TimeOfDay(Item(times, r, timer, where), timer, where);
        const TSigBaseProperty* rule = Item(rules, r, event, where);
        if (!rule)
            continue;
        // Holds the numbers of elements 1 to 6; slot 0 is left empty so an element's number is
        // also its index.
        std::optional<int> values[7];
        for (int k = 1; k <= 6; ++k) {
            // Odd elements are one byte and even elements are two bytes.
            const int bytes = k % 2 == 1 ? 255 : 65535;
            values[k] = Number(Item(rule, k, event + " value " + IntToStr(k), where), event + " value " + IntToStr(k),
                               0, bytes, where);
        }
        // Looked up without a report, because any fault in the action was already reported by
        // Number above.
        const TSigBaseProperty* action = ItemOf(rule, kCEAction);
        if (!values[kCEAction])
            continue;
        const int code = *values[kCEAction];
        // A valid action code is a multiple of 10 whose position lies inside the action table. The
        // message adds the page's text for the position when there is one.
        if (code % 10 != 0 || CEActionPosition(code) >= kCEActionCount) {
            const std::string shown = CEActionText(CEActionPosition(code));
            Add(action, where,
                event + " action: code " + IntToStr(code) + " is no action code" +
                    (shown.empty() ? std::string() : " (the page shows it as \"" + shown + "\")"));
            continue;
        }
        // Code 0 means no action is set, and then neither the target nor the conditions are
        // checked.
        if (code == 0)
            continue;
        const std::vector<std::string> targets = CEActionTargetList(CEActionPosition(code), devices);
        // The target is a 0-based position that must lie inside this action's list; an action with
        // no list takes any target.
        if (!targets.empty() && values[kCEActionTarget] && *values[kCEActionTarget] >= static_cast<int>(targets.size()))
            Add(ItemOf(rule, kCEActionTarget), where,
                NotAllowedMessage(event + " " + CEActionText(CEActionPosition(code)) + " target",
                                  "entry " + IntToStr(*values[kCEActionTarget] + 1),
                                  "1 to " + IntToStr(static_cast<long long>(targets.size()))));
        // A condition is checked only when both its code and its parameter passed their number
        // checks.
        if (values[kCEStartCondition] && values[kCEStartParameter])
            Condition(rule, r, kCEStartCondition, where);
        if (values[kCEResetCondition] && values[kCEResetParameter])
            Condition(rule, r, kCEResetCondition, where);
    }
}

// Checks one start or reset condition of an event and its parameter.
void TChecker::Condition(const TSigBaseProperty* pRule, int pRow, int pElement, const TWhere& pWhere)
{
    const std::string place =
        "Event " + IntToStr(pRow) + (pElement == kCEStartCondition ? " occurs when" : " resets when");
    // Both items exist, because the caller checks them only after both numbers were read.
    const TSigBaseProperty* conditionProperty = ItemOf(pRule, pElement);
    const TSigBaseProperty* parameterProperty = ItemOf(pRule, pElement + 1);
    const int element = StrToIntDef(conditionProperty->Value(), 0);
    const int parameter = StrToIntDef(parameterProperty->Value(), 0);
    // Only the low seven bits form the condition code; the whole element is still passed to the
    // position and decode calls.
    const int code = element & 127;
    if (code == 0)
        return; // not chosen yet
    const int position = CEConditionPosition(element);
    // A valid condition code is a multiple of 5 whose position lies inside the condition table.
    if (code % 5 != 0 || position >= kCEConditionCount) {
        const std::string shown = CEConditionText(position);
        Add(conditionProperty, pWhere,
            place + ": code " + IntToStr(code) + " is no condition code" +
                (shown.empty() ? std::string() : " (the page shows it as \"" + shown + "\")"));
        return;
    }
    const std::vector<std::string> parameters = CEConditionParameterList(position, fSite.NoLoopDevices());
    const std::string what = place + " " + CEConditionText(position);
    // A condition without a parameter list must have a parameter of 0.
    if (parameters.empty()) {
        if (parameter != 0)
            Add(parameterProperty, pWhere, NotAllowedMessage(what + " parameter", IntToStr(parameter), "none (0)"));
        return;
    }
    // The parameter is split into its parts by the start or reset decoder, to match the element
    // being checked.
    const TCEConditionParts parts =
        pElement == kCEStartCondition ? DecodeCEStart(element, parameter) : DecodeCEReset(element, parameter);
    // An AND condition also carries a first operand, which must lie inside this condition's AND
    // list.
    if (parts.IsAnd) {
        const std::size_t operands = CEConditionAndList(position).size();
        if (parts.AndPosition >= static_cast<int>(operands))
            Add(parameterProperty, pWhere,
                NotAllowedMessage(what + " first operand", IntToStr(parts.AndPosition + 1),
                                  "1 to " + IntToStr(static_cast<long long>(operands))));
    }
    if (parts.ParameterPosition >= static_cast<int>(parameters.size()))
        Add(parameterProperty, pWhere,
            NotAllowedMessage(what + " parameter", "entry " + IntToStr(parts.ParameterPosition + 1),
                              "1 to " + IntToStr(static_cast<long long>(parameters.size()))));
}

// ---- network ------------------------------------------------------------------------------------------

void TChecker::Network()
{
    // Checks this panel's network settings and, for each networked panel, its name, fitted flag
    // and accept flags.
    const TWhere where{kPageNetworkConfig, rsNetwork};
    const TSigBaseProperty* repeaters = Child(&fSite, "Repeater List", "Network panels", where);
    Number(Child(repeaters, "Segment", "Network segment", where), "Network segment", 0, 255, where);
    Text(Child(repeaters, "Panel Name", "This panel's name", where), "This panel's name", kNetworkNameLength, where);
    const TSigBaseProperty* panels = Child(repeaters, "Repeater", "Network panels", where);
    const TSigBaseProperty* network = Child(&fSite, "KRN Network", "Network", where);
    const TSigBaseProperty* accepts = Child(network, "Panels Data", "Network panels accepted", where);
    // Panels are read from item 1 to kNetworkPanelCount of both the Repeater table and the Panels
    // Data table.
    for (int p = 1; p <= kNetworkPanelCount; ++p) {
        const std::string place = "Network panel " + IntToStr(p);
        if (const TSigBaseProperty* panel = Item(panels, p, place, where)) {
            Text(Child(panel, "Name", place + " name", where), place + " name", kNetworkNameLength, where);
            Option(Child(panel, "Fitted", place + " fitted", where), place + " fitted", where);
        }
        if (const TSigBaseProperty* flags = Item(accepts, p, place, where))
            for (const TKeyPlace& f : kNetworkFlags) {
                const std::string what = "This panel " + std::string(f.Place) + " from panel " + IntToStr(p);
                Option(Child(flags, f.Key, what, where), what, where);
            }
    }
}

// The protocol must be read first, because every later step reads fProtocol.
void TChecker::Run()
{
    fProtocol = fSite.SystemType();
    // Loops runs without a section test because it gates its points and names itself. The order of
    // the steps below sets the order of the list, so it decides which violation For returns for a
    // property.
    Loops();
    if (Wanted(rsZones))
        Zones();
    if (Wanted(rsGroups | rsSets))
        ZoneMatrices();
    SiteFields();
    if (Wanted(rsCE))
        CauseAndEffect();
    if (Wanted(rsNetwork))
        Network();
}

} // namespace

// Returns the violations of the wanted sections in the order Run finds them; an empty list means
// none were found.
TSiteRuleList CheckSiteRules(const TSiteFile& pSite, const TSiteRulesContext& pContext, unsigned pSections)
{
    TSiteRuleList list;
    TChecker(pSite, pContext, pSections, list).Run();
    return list;
}

// ---- the cause and effect refill ------------------------------------------------------------------------

bool NormaliseCERule(TC_EArray& pRule)
{
    // Reports whether anything was changed. Codes that are already on their step, out of range, or
    // not numbers are left for the checker to report.
    bool changed = false;
    // A missing element or one that is not a number reads as -1, which every test below skips.
    const auto value = [&](int k) { return StrToIntDef(pRule.GetItem(k) ? pRule.GetItem(k)->Value() : "", -1); };
    // A rule too short to reach its reset parameter is left unchanged.
    if (!pRule.GetItem(kCEResetParameter))
        return false;
    const int action = value(kCEAction);
    // A positive action code that lies between steps but maps to a known position is replaced by
    // the code of that position.
    if (action > 0 && CEActionPosition(action) < kCEActionCount && action % 10 != 0) {
        pRule.SetC_EArray(kCEAction, CEActionCode(static_cast<TCEAction>(CEActionPosition(action))));
        changed = true;
    }
    for (const int element : {kCEStartCondition, kCEResetCondition}) {
        const int stored = value(element);
        const int code = stored & 127;
        // Skipped: values outside 1 to 255, a code of 0 (not chosen) and codes already on a
        // multiple of 5.
        if (stored <= 0 || stored > 255 || code == 0 || code % 5 == 0)
            continue;
        const int position = CEConditionPosition(stored);
        if (position >= kCEConditionCount)
            continue;
        // The new code keeps the stored sense bit, so only the code part moves onto its step.
        pRule.SetC_EArray(element, CEConditionCode(static_cast<TCECondition>(position)) | (stored & kCESenseBit));
        changed = true;
    }
    return changed;
}

} // namespace krn
