#pragma once

#include "framework/sigdatetime.h"
#include "site/siterules.h"

#include <optional>
#include <string>

namespace krn {

class TSigRegistry;
class TSiteFile;

// Rules of the site page that need no widget.

// ---- time steppers ------------------------------------------------------------------------------

// Steps the hours (pHours) or the minutes of a time text "hh:mm" by pDelta, wrapping 23 to 0 and 0 to
// 23, or 59 to 0 and 0 to 59. The stepped half is written with two digits, the other half stays as it
// was; an unreadable half counts as 0.
std::string StepTimeText(const std::string& pText, bool pHours, int pDelta);

// ---- access codes -------------------------------------------------------------------------------

// The panel's keypad has the keys 1 to 4: of the printable characters typed into an access code only
// those are taken; control keys (backspace and the like) pass.
bool AccessCodeKeyAccepted(char32_t pCharacter);

// Leaving a code edit: the code may not equal the other level's code and must have 4 digits.
enum class TAccessCodeCheck { acOK, acSameCode, acTooShort };
TAccessCodeCheck CheckAccessCode(const std::string& pCode, const std::string& pOtherCode);
// The message of a failed check when leaving the code of level pLevel (2 or 3).
std::string AccessCodeMessage(TAccessCodeCheck pCheck, int pLevel);

// The key switch: an Access Level 2 code equal to the key switch code means that level 2 is reached
// with the panel's key switch. The code is kept in the per-user settings ("KeySwitchCode"), "6284"
// when none is stored.
inline constexpr const char* kKeySwitchSetting = "KeySwitchCode";
std::string KeySwitchCode(TSigRegistry& pSettings);

// ---- maintenance date ---------------------------------------------------------------------------

// Reads the maintenance date edit ("dd/mm/yyyy", blanks and the mask's "_" ignored). Nothing when it
// is no valid date.
std::optional<TSigDate> ReadMaintenanceDate(const std::string& pText);
inline constexpr const char* kInvalidDateMessage =
    "The date that you entered is invalid. Please check and re-enter the date.";
// "Today's date is dd/mm/yyyy. Please enter a date after this date."
std::string PastDateMessage(const TSigDate& pToday);

// ---- firmware and protocol ----------------------------------------------------------------------

// Which of the firmware- and protocol-dependent controls of the site page are shown. The polling LED
// and the recalibration controls follow the protocol where it decides; otherwise (nothing) they stay
// as they are.
struct TSitePageGates {
    bool BST_Adjustment = false;        // "Auto Adjust DST": firmware at least "09A00"
    bool RealTime_Event_Output = false; // "Real Time Output of Events": at least "09A07"
    bool AlarmVerification = false;     // the loop summary's counts: above "08A43"
    std::optional<bool> PollingLED;     // "Blink Polling LED"
    std::optional<bool> ReCal;          // "Recalibrate at :" and its editor
};
TSitePageGates SitePageGates(const TSiteFile& pSite);

} // namespace krn
