/*
 * Builds small sites for each loop protocol, with a few named devices per loop, and gives the name
 * of the stored fixture file for each protocol. NewPopulatedLoopsSite starts a new site and sets
 * its protocol, client name, main version and zone names. It then picks a device table by protocol
 * and hands each loop's table to PlaceDevices. Last, it rebuilds a device name list over both
 * loops, refreshes the base sounder flags and clears the dirty flag.
 */
#pragma once

// Small sites whose loops hold one device of every kind the catalogue of their protocol pictures, named
// after where they are, for the loop pages' tests and screenshots. The stored documents
// tests/fixtures/site/populated_<protocol>.krn are these sites as the program writes them
// (test_populatedloops.cpp checks it, and writes them afresh when KRN_WRITE_FIXTURES is set).
#include "site/devicenamelist.h"
#include "site/sitefile.h"
#include "site/zone.h"
#include "site/zonelist.h"

#include <memory>
#include <string>
#include <vector>

namespace krn::testing {

// One device of a populated loop.
struct TPlacedDevice {
    // Slot number passed to GetDevice; the tables need not be contiguous, as the VANT slot 200 and
    // the Apollo slot 112 show.
    int Index;
    int Type;
    int Zone; // zone, sounder group or output set
    const char* Name;
    int BaseSounderGroup = 0; // a base sounder in this group (Apollo, Hochiki)
    bool RemoteLED = false;
    // Always written, so a false entry also clears the flag on that slot.
    bool TypeChanged = false;
};

// The type is set first and SetDefaults runs next, so the defaults for the new type come before
// the table's zone, name, LED and base sounder, which are laid over them.
inline void PlaceDevices(TZYLLoop& pLoop, const std::vector<TPlacedDevice>& pDevices)
{
    for (const TPlacedDevice& d : pDevices) {
        TDeviceType* device = pLoop.GetDevice(d.Index);
        device->SetDevType(d.Type);
        pLoop.SetDefaults(d.Index);
        // For a slot the loop reports as having sub-addresses, the entry's Zone is not applied.
        if (!pLoop.Has_SubAddresses(d.Index))
            device->SetZone(d.Zone);
        device->SetName(d.Name);
        // The remote LED is recorded only as shared data 8 set to 1; a false entry leaves that
        // slot's shared data untouched.
        if (d.RemoteLED)
            device->SetSharedData(8, 1);
        // Group 0 means no base sounder, so SetBaseSounder runs only for positive groups, e.g.
        // Hochiki "Reception" in group 2.
        if (d.BaseSounderGroup > 0)
            pLoop.SetBaseSounder(d.Index, d.BaseSounderGroup);
        device->SetTypeChanged(d.TypeChanged);
    }
}

// Any protocol other than Hochiki or VANT, Apollo included, maps to the Apollo file name.
inline const char* PopulatedFixtureName(TSystemType pProtocol)
{
    switch (pProtocol) {
    case TSystemType::stHochikiLoop:
        return "populated_hochiki.krn";
    case TSystemType::stVANTLoop:
        return "populated_vant.krn";
    default:
        return "populated_apollo.krn";
    }
}

// The populated site of Apollo, Hochiki or VANT.
inline std::unique_ptr<TSiteFile> NewPopulatedLoopsSite(TSystemType pProtocol)
{
    auto site = NewRoot<TSiteFile>();
    site->New();
    site->SetSystemType(pProtocol);
    site->SetClientName("Riverside Depot");
    site->SetMainVersion("09A07");
    // Only zones 1 to 6 are renamed, zone z taking zones[z - 1]; all other zones keep the names
    // the new site gave them.
    const char* const zones[] = {"Ground floor", "First floor", "Plant room", "Stairs", "Kitchen", "Car park"};
    for (int z = 1; z <= 6; ++z)
        site->ZoneList()->GetZone(z)->SetName(zones[z - 1]);
    TZYLLoop& loop1 = *site->ZYLLoop1();
    TZYLLoop& loop2 = *site->ZYLLoop2();
    // The default branch serves Apollo and any protocol not named here; loop 2 always gets a short
    // table of car park devices.
    switch (pProtocol) {
    case TSystemType::stHochikiLoop:
        // The final "Lab" entry repeats the "Reception" type with TypeChanged set, giving one slot
        // whose type is marked as changed.
        PlaceDevices(loop1, {{1, 0, 1, "Main entrance"},
                             {2, 136, 1, "Reception", 2},
                             {3, 152, 5, "Kitchen"},
                             {4, 168, 2, "Store"},
                             {5, 216, 2, "Office 1", 1},
                             {6, 65, 2, "Lobby beacon", 3},
                             {7, 66, 0, "Plant indicator"},
                             {8, 72, 0, "Sounder circuits"},
                             {9, 79, 0, "Sounder IO"},
                             {10, 120, 0, "Set sounders"},
                             {11, 124, 0, "Lift recall"},
                             {12, 125, 0, "Door release"},
                             {13, 21, 3, "Old wing"},
                             {14, 25, 4, "Stair zones"},
                             {15, 57, 3, "Sprinkler flow"},
                             {16, 18, 1, "Corridor base"},
                             {17, 94, 1, "Corridor sounder"},
                             {18, 136, 2, "Lab", 0, false, true}});
        PlaceDevices(loop2, {{1, 0, 6, "Car park exit"}, {2, 136, 6, "Car park"}, {3, 94, 1, "Car park sounder"}});
        break;
    case TSystemType::stVANTLoop:
        PlaceDevices(loop1, {{1, 31, 1, "Main entrance"},
                             {2, 20, 1, "Reception", 0, true},
                             {3, 24, 5, "Kitchen"},
                             {4, 25, 3, "Boiler"},
                             {5, 12, 2, "Store"},
                             {6, 23, 2, "Office 1"},
                             {7, 21, 3, "Warehouse"},
                             {8, 22, 3, "Fuel store"},
                             {9, 19, 2, "Server room"},
                             {10, 32, 1, "Corridor"},
                             {11, 48, 2, "Lobby"},
                             {12, 52, 1, "Atrium"},
                             {13, 63, 3, "Plant sounders"},
                             {14, 8, 0, "Door release"},
                             {15, 9, 0, "Mains outputs"},
                             {16, 65, 0, "Hush switch"},
                             {17, 16, 4, "Old wing"},
                             {18, 17, 3, "Sprinkler flow"},
                             {19, 20, 2, "Lab", 0, false, true},
                             {200, 20, 6, "Far end"}});
        PlaceDevices(loop2, {{1, 31, 6, "Car park exit"}, {2, 20, 6, "Car park"}, {3, 32, 1, "Car park sounder"}});
        break;
    default:
        // Only the "Office 1" entry combines a base sounder (group 1) with a remote LED.
        PlaceDevices(loop1, {{1, 31, 1, "Main entrance"},
                             {2, 20, 1, "Reception", 2},
                             {3, 24, 5, "Kitchen"},
                             {4, 25, 3, "Boiler"},
                             {5, 12, 2, "Store"},
                             {6, 105, 6, "Car park lobby"},
                             {7, 112, 5, "Canteen"},
                             {8, 23, 2, "Office 1", 1, true},
                             {9, 21, 3, "Warehouse"},
                             {10, 22, 3, "Fuel store"},
                             {11, 19, 2, "Server room"},
                             {12, 4, 1, "Corridor"},
                             {13, 48, 2, "Lobby"},
                             {14, 52, 1, "Atrium"},
                             {15, 49, 2, "Meeting room"},
                             {16, 63, 3, "Plant sounders"},
                             {17, 8, 0, "Door release"},
                             {18, 16, 4, "Old wing"},
                             {19, 17, 3, "Sprinkler flow"},
                             {20, 11, 1, "Mystery"},
                             {21, 20, 2, "Lab", 0, false, true},
                             {112, 4, 1, "Group 1 sounders"}});
        PlaceDevices(loop2, {{1, 31, 6, "Car park exit"},
                             {2, 20, 6, "Car park"},
                             {3, 4, 1, "Car park sounder"},
                             {5, 184, 6, "Car park office"}});
        break;
    }
    TDeviceNameList names;
    names.Rebuild_List(loop1, loop2);
    // Runs after every SetBaseSounder call, so the flags reflect all the placed base sounders.
    loop1.RefreshBaseSounderFlags();
    loop2.RefreshBaseSounderFlags();
    // All the setters above change the site, so the flag is cleared to make the finished site
    // count as unmodified.
    site->SetIsDirty(false);
    return site;
}

} // namespace krn::testing
