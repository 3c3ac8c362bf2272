#pragma once

#include <optional>
#include <string>

namespace krn {

// Rules of the zone page and its dependency dialog that need no widget.

// The dependency edit of a zone row: "Normal, Click to change..." on white when the day and the night
// option are both "Normal", otherwise "Click for dependency options......" on yellow.
struct TDependancyCaption {
    std::string Text;
    bool Normal = false; // white; yellow otherwise
};
TDependancyCaption DependancyCaption(int pDayKind, int pNightKind);

// The texts of the option lists of the dependency dialog, by position (kind − 1).
inline constexpr const char* kDependancyOptionTexts[] = {"A", "B", "C", "Normal", "Investigation", "Dwelling"};
inline constexpr int kDependancyOptionCount = 6;

// What the dependency dialog shows for an option (a list position 0 to 5): which reset editors are in
// use, and the bounds of the detector and alarm reset editors where the option sets them.
//   "A"  both editors; detector reset at most 1:00, alarm reset from 0:00
//   "B"  the alarm reset editor only; detector reset at most 4:00, alarm reset from 5:00
//   the others: neither editor, bounds as they were
struct TDependancyEditors {
    bool DetectorResetUsed = false;
    bool AlarmResetUsed = false;
    std::optional<int> DetectorResetMax; // seconds
    std::optional<int> AlarmResetMin;    // seconds
};
TDependancyEditors DependancyEditorsFor(int pOptionPosition);

// The designed bounds and steps of the reset editors, in seconds.
inline constexpr int kDetectorResetStep = 10;
inline constexpr int kDetectorResetMax = 60;
inline constexpr int kAlarmResetStep = 30;
inline constexpr int kAlarmResetMin = 300;
inline constexpr int kAlarmResetMax = 1800;

} // namespace krn
