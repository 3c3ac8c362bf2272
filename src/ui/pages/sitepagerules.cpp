/*
 * Holds the site page's rules that need no widget: stepping a time text, vetting access codes as
 * they are typed and when their edit is left, reading the maintenance date, and choosing from the
 * site's firmware and protocol which controls to show. The functions share no state and can be
 * called in any order. The page passes in its edits' texts and shows the messages returned here.
 */
#include "ui/pages/sitepagerules.h"

#include "framework/sigregistry.h"
#include "framework/sigstrings.h"
#include "site/sitefile.h"

#include <algorithm>
#include <cctype>

namespace krn {

namespace {

// The number of a half of a time text; an unreadable half counts as 0.
int HalfValue(const std::string& pHalf)
{
    // After Trim, a half must be one or two characters, all digits: "7" gives 7, while "123", "1a"
    // or an empty half gives 0.
    const std::string digits = Trim(pHalf);
    if (digits.empty() || digits.size() > 2 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return 0;
    return StrToInt(digits);
}

// Pads only single digits, so 5 gives "05" and 12 gives "12".
std::string TwoDigits(int pValue)
{
    return (pValue < 10 ? "0" : "") + IntToStr(pValue);
}

} // namespace

std::string StepTimeText(const std::string& pText, bool pHours, int pDelta)
{
    const std::size_t colon = pText.find(':');
    const std::string hours = colon == std::string::npos ? pText : pText.substr(0, colon);
    // Without a colon the whole text is the hours and the minutes are empty: stepping the minutes
    // of "7" by +1 gives "7:01", and stepping its hours gives "08:".
    const std::string minutes = colon == std::string::npos ? std::string() : pText.substr(colon + 1);
    const int range = pHours ? 24 : 60;
    // The second modulo keeps negative sums in range: hours 0 with delta -1 gives (-1 % 24 + 24) %
    // 24 = 23, and minutes 59 with delta +1 gives 60 % 60 = 0.
    const int stepped = ((HalfValue(pHours ? hours : minutes) + pDelta) % range + range) % range;
    return pHours ? TwoDigits(stepped) + ":" + minutes : hours + ":" + TwoDigits(stepped);
}

bool AccessCodeKeyAccepted(char32_t pCharacter)
{
    // Control characters (below 32) pass, so backspace still works; of the digits only 1 to 4 are
    // taken, so "0" or "5" is refused.
    return pCharacter < 32 || (pCharacter >= U'1' && pCharacter <= U'4');
}

TAccessCodeCheck CheckAccessCode(const std::string& pCode, const std::string& pOtherCode)
{
    // Equality is tested first, so "12" against "12" reports acSameCode, not acTooShort.
    if (pCode == pOtherCode)
        return TAccessCodeCheck::acSameCode;
    if (pCode.size() != 4)
        return TAccessCodeCheck::acTooShort;
    return TAccessCodeCheck::acOK;
}

std::string AccessCodeMessage(TAccessCodeCheck pCheck, int pLevel)
{
    // The message names the other level: leaving level 2 names 3, and any other pLevel names 2.
    const std::string other = pLevel == 2 ? "3" : "2";
    switch (pCheck) {
    case TAccessCodeCheck::acSameCode:
        return "Warning. Cannot have the same code as Access Level " + other;
    case TAccessCodeCheck::acTooShort:
        return "Error. Access Level " + IntToStr(pLevel) + " code must have 4 digits";
    default:
        return {};
    }
}

std::string KeySwitchCode(TSigRegistry& pSettings)
{
    return pSettings.ReadString(kKeySwitchSetting, kDefaultKeySwitchCode);
}

std::optional<TSigDate> ReadMaintenanceDate(const std::string& pText)
{
    std::string text;
    for (const char c : pText)
        if (c != ' ' && c != '_')
            text += c;
    // Exactly day, month and a four-digit year: a time or a two-digit year is no maintenance date.
    const std::size_t first = text.find('/');
    const std::size_t second = first == std::string::npos ? first : text.find('/', first + 1);
    // Counts the characters after the second slash, which must be exactly 4. When there is no
    // first slash, second is npos too and the text is refused.
    if (second == std::string::npos || text.size() - second - 1 != 4)
        return std::nullopt;
    return SigParseDate(text);
}

std::string PastDateMessage(const TSigDate& pToday)
{
    return "Today's date is " + SigFormatDate(pToday) + ". Please enter a date " + "after this date.";
}

TSitePageGates SitePageGates(const TSiteFile& pSite)
{
    TSitePageGates gates;
    gates.BST_Adjustment = pSite.OffersBST_Adjustment();
    gates.RealTime_Event_Output = pSite.OffersRealTime_Event_Output();
    gates.AlarmVerification = pSite.OffersAlarmVerification();
    const TSystemType protocol = pSite.SystemType();
    // Both gates are set only above that firmware version. At or below it the later branches don't
    // match, so both stay empty, as they do for every protocol not named here.
    if (protocol == TSystemType::stApolloLoop && VersionAbove(pSite.MainVersion(), "08A31")) {
        gates.PollingLED = true;
        gates.ReCal = true;
    } else if (protocol == TSystemType::stVANTLoop) {
        gates.PollingLED = true;
        gates.ReCal = false;
    } else if (protocol == TSystemType::stHochikiLoop) {
        gates.PollingLED = false;
        gates.ReCal = true;
    }
    return gates;
}

} // namespace krn
