#pragma once

#include "site/pageindex.h"

#include <cstdint>

namespace krn {

// The step a transfer is at. The ordinals matter: the NAK handler tests ranges of them.
enum class TDataType : std::uint8_t {
    dtNone,                 //  0 no transfer
    dtLoadLoop1,            //  1 load loop 1 devices
    dtLoadLoop2,            //  2 load loop 2 devices
    dtLoadZoneList,         //  3 load zone names and zone settings
    dtLoadZoneNameOnly,     //  4 not started by any transfer
    dtLoadZoneNonFire,      //  5 not started by any transfer
    dtLoadGroupList,        //  6 load sounder groups per zone
    dtLoadSetList,          //  7 load output sets per zone
    dtLoadSite,             //  8 load site settings
    dtLoadRepeaterList,     //  9 load network panels (repeaters)
    dtCheckNVM,             // 10 not used as a step
    dtSavePName1,           // 11 save device names
    dtSavePData1,           // 12 save loop 1 devices
    dtSavePName2,           // 13 not used as a step
    dtSavePData2,           // 14 save loop 2 devices
    dtSaveZoneName,         // 15 save a zone name
    dtSaveZoneNonFire,      // 16 save the non-fire flags of all zones
    dtSaveZoneTimer,        // 17 save a zone's timers and dependency settings
    dtSaveZoneNameOnly,     // 18 not used as a step
    dtZoneNonFire,          // 19 not used as a step
    dtSaveZGroup,           // 20 save a zone's sounder groups
    dtSaveZoneSet,          // 21 save a zone's output set
    dtSaveMaintName,        // 22 save the maintenance string
    dtSaveMaintDate,        // 23 save the maintenance date
    dtSaveAL2Code,          // 24 save the access level 2 code
    dtSaveAL3Code,          // 25 save the access level 3 code and delays
    dtSaveFaultLockoutTime, // 26 save the fault lockout time
    dtSavePCTime,           // 27 set the panel clock
    dtSavePhasedSettings,   // 28 save phased delay and investigation periods
    dtSaveRepeaterName,     // 29 save a network panel name
    dtSaveRepeaterFitted,   // 30 save a network panel's fitted flag
    dtSaveSegmentNumber,    // 31 save the network segment number (then the matrix)
    dtSavePanelName,        // 32 save this panel's name
    dtSaveOutputName,       // 33 save a zonal output name (no chain starts it)
    dtSaveOutputFitted,     // 34 save a zonal output's fitted flag (no chain starts it)
    dtLoadEventHistory,     // 35 load the event log
    dtSaveQuiesName,        // 36 save the quiescent string
    dtSaveDayNight,         // 37 save day/night settings
    dtLoadPName,            // 38 load device names
    dtSaveCE_Event,         // 39 save cause and effect rules
    dtLoadCE_Event,         // 40 load cause and effect rules
    dtLoadNetworkData,      // 41 load the network matrix
    dtSaveNetworkData,      // 42 save the network matrix
    dtLoadFlashMemory,      // 43 load panel texts
    dtSaveFlashMemory,      // 44 save panel texts
};

// The kinds of message box the transfers show.
enum class TMessageKind : std::uint8_t {
    mkPlain,        // a plain message with an OK button
    mkError,        // error icon, OK
    mkWarning,      // warning icon, OK (or Yes/No, Abort/Retry where asked)
    mkInformation,  // information icon, OK
    mkConfirmation, // question icon, Yes/No
};

// The answer to the Abort/Retry question.
enum class TAbortRetry : std::uint8_t { arAbort, arRetry };

// How a transfer ended, for callers that run it headless (the command line, the tests).
enum class TTransferOutcome : std::uint8_t {
    toCompleted, // the section (or chain) ran to its end
    toFailed,    // an error or a refusal ended it (the message has been shown)
    toCancelled, // the user cancelled it, or aborted the programming-link question
};

// The computer's date and time of day, as the clock record sends it.
struct TLocalDateTime {
    int Year = 2000;
    int Month = 1;
    int Day = 1;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
};

// The answer "Yes" to the question whether to clear events while loading the event history, as
// FEvent_Clear holds it (the modal result of the Yes button); "No" is kEventClearNo.
inline constexpr int kEventClearYes = 6;
inline constexpr int kEventClearNo = 7;

} // namespace krn
