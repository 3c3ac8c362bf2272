#pragma once

#include <cstdint>

namespace krn {

// The numbering of the pictures that the protocol button catalogue refers to (resources/README.md
// shows the same tables). The catalogue holds only the numbers; the loop view and its toolbar draw the
// pictures.

// Device pictures: one numbering shared by every picture list of devices.
// - "Image" of a catalogue variant indexes the drop-down lists of the palette menus (34 by 34 pixels;
//   Apollo, Hochiki and VANT each have one, drawn in the style of their devices).
// - "DImage" indexes the lists the loop view draws placed devices from (80 by 78 pixels):
//   Device_Images_Apollo, Device_Images_Hochiki and Device_Images_VANT, and Device_Images_ApolloBS and
//   Device_Images_HochikiBS, which show the same device with a base sounder fitted beneath it.
// Every list holds all kDevicePictureCount pictures in this order. A variant's Image and DImage are the
// same number in the shipped catalogue. Device_Image_Unknown, drawn when a type has no picture, is a
// single picture outside this numbering.
enum class TDevicePicture : std::uint8_t {
    dpManualCallPoint,   // 0 manual call point, also the switch inputs of the call-point class
    dpOptical,           // 1 optical smoke detector
    dpHeat,              // 2 heat detector
    dpHighTemperature,   // 3 high temperature heat detector
    dpIonisation,        // 4 ionisation smoke detector
    dpCO,                // 5 carbon monoxide detector
    dpCOHeat,            // 6 combined CO and heat detector
    dpMultiSensor,       // 7 multi-sensor detector
    dpBeam,              // 8 beam detector
    dpFlame,             // 9 flame detector
    dpAspirating,        // 10 aspirating detector
    dpSounder,           // 11 sounder
    dpSounderBeacon,     // 12 sounder with beacon (visual alarm device)
    dpVoiceSounder,      // 13 voice sounder
    dpBeacon,            // 14 beacon
    dpRemoteIndicator,   // 15 remote indicator
    dpBaseSounder,       // 16 base sounder (also a wall sounder)
    dpSounderController, // 17 sounder controller, sounder input/output unit
    dpIOUnit,            // 18 input/output unit
    dpRelayOutput,       // 19 relay or output module
    dpInputModule,       // 20 input module
    dpZoneMonitor,       // 21 zone monitor
    dpSwitchMonitor,     // 22 switch monitor
    dpAddressableBase,   // 23 addressable base
    dpHushSwitch,        // 24 hush switch
    dpRemoveDevice,      // 25 remove the device (the drop-down entry of type 254)
};
inline constexpr int kDevicePictureCount = 26;

// Palette pictures: the button image list of the loop view's toolbar (53 by 50 pixels), indexed by a
// button's "Button Image". A button shows the group of devices its menu offers.
enum class TPalettePicture : std::uint8_t {
    bpCallPoints,       // 0 manual call points
    bpOptical,          // 1 optical smoke detectors
    bpHeat,             // 2 heat detectors
    bpIonisationCO,     // 3 ionisation and CO detectors
    bpMultiSensors,     // 4 multi-sensors
    bpSoundersBeacons,  // 5 sounders and beacons
    bpInputOutput,      // 6 input/output and relay units
    bpMonitors,         // 7 zone and switch monitors
    bpSpecialDetectors, // 8 beam, flame and aspirating detectors
};
inline constexpr int kPalettePictureCount = 9;

} // namespace krn
