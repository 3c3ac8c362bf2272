#pragma once

// A fully populated site whose every value a panel can hold: the populated site of the site tests, with
// dependency kinds, names and zone bytes brought within what the records carry. Shared by the transfer
// tests and the transfer benchmark.
#include "site/populatedsite.h"

#include "framework/sigstrings.h"
#include "site/devicenamelist.h"
#include "site/sitefile.h"

#include <memory>
#include <string>

namespace krn::test {

inline std::unique_ptr<TSiteFile> NewPanelSite(TSystemType Protocol, int Loops = 2)
{
    std::unique_ptr<TSiteFile> site = krn::testing::NewPopulatedSite(Protocol);
    site->SetNoOfLoops(Loops);
    site->SetPanelNumber(1);
    for (const int l : {1, 2}) {
        TZYLLoop& loop = l == 1 ? *site->ZYLLoop1() : *site->ZYLLoop2();
        for (int i = 1; i <= kLoopSlotCount; ++i) {
            TDeviceType& d = *loop.GetDevice(i);
            // At most 256 distinct names over both loops; blanks inside, none at the ends.
            d.SetName("Point " + IntToStr(i % 60) + (l == 2 ? " west" : " east") + (i % 7 == 0 ? " Caf\xE9" : ""));
            for (int k = 1; k <= kSubNameCount; ++k)
                d.SetSubName(k, "Input " + IntToStr(k) + "/" + IntToStr(i % 20));
            // The zone byte the panel holds is the zone (or, with sub-addresses, SharedData 1), bit 7
            // marking the sounder-driven classes; SharedData 1 is that byte.
            const int kind = loop.Classify_Device(i);
            const int mark = kind == 80 || kind == 64 ? 0x80 : 0;
            if (loop.Has_SubAddresses(i)) {
                const int byte = d.GetSharedData(1) | mark;
                d.SetSharedData(1, byte);
                d.SetZone(byte & 0x3F);
            } else {
                d.SetSharedData(1, d.Zone() | mark);
            }
            d.SetTypeChanged(false);
            d.SetHasBaseSounder(false);
            // A panel has no devices beyond the slots of its protocol, nor on a loop it lacks.
            if (i > site->NoLoopDevices() || l > Loops)
                d.Clear();
        }
    }
    for (int z = 0; z <= kLastZone; ++z) {
        TZone& zone = *site->ZoneList()->GetZone(z);
        zone.SetDependancy(kDayDependancyKind, z % 6 + 1);
        zone.SetDependancy(kNightDependancyKind, (z + 3) % 6 + 1);
    }
    // No zone over the output delay limit: none uses investigation with a long delay.
    for (int z = 0; z <= kLastZone; ++z) {
        TZone& zone = *site->ZoneList()->GetZone(z);
        if (zone.UsesInvestigation())
            zone.SetSounderDelay(30);
    }
    TDeviceNameList names;
    names.Rebuild_List(*site->ZYLLoop1(), *site->ZYLLoop2());
    return site;
}

} // namespace krn::test
