#pragma once

#include "site/systemtype.h"

#include <array>
#include <string>

namespace krn {

class TDeviceNameList;
class TDeviceType;
class TZYLLoop;

// The columns of the loop summary grid.
enum TSummaryColumn : int {
    scLoop,        // the loop number
    scDev,         // the device number, "+" for a device with sub-addresses
    scType,        // the type's short name
    scZone,        // zone, sounder group or output set
    scName,        // the device's name
    scNameIndex,   // its index in the device name list (while the diagnostic fields are shown)
    scBaseSounder, // the group of its base sounder, or "no"
    kSummaryColumnCount
};

using TSummaryRowTexts = std::array<std::string, kSummaryColumnCount>;

// The texts of the summary row of device pIndex of a loop. The name is the device name list's entry at
// the device's name index when that entry is the device's name (the spelling the panel is sent),
// otherwise the device's own name; the name index column is filled only when pShowNameIndex is set.
TSummaryRowTexts SummaryRowTexts(const TZYLLoop& pLoop, int pLoopNumber, int pIndex, const TDeviceNameList& pNames,
                                 bool pShowNameIndex);

// The device's name as the summary shows it (see SummaryRowTexts).
std::string SummaryDeviceName(const TDeviceType& pDevice, const TDeviceNameList& pNames);

// The loop type text of the summary's header: "Loop Type=  Apollo 2 Loop" and the like.
std::string SummaryLoopTypeText(TSystemType pProtocol, int pLoops);

} // namespace krn
