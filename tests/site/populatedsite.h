/*
 * Fills a new site so that loop slots, zones, groups, output sets, cause-and-effect rules, timer
 * events, repeaters, network entries and site fields all receive set values. Most values come from
 * small modular formulas on the index, so neighbouring entries differ and each loop is marked with
 * its number. PopulateLoop takes its device types from the catalogue of the loop's own protocol.
 * NewPopulatedSite therefore sets the system type before calling PopulateSite. Unlike the loop
 * sites, the dirty flag is left as the setters leave it.
 */
#pragma once

// A site in which every value differs from its default: every slot of both loops fitted and named,
// names on every sub-address, every zone, group and set name, rule, timer event and network entry
// changed, and every site field filled. Shared by the site tests and the file benchmark.
#include "framework/sigintegerproperty.h"
#include "framework/sigstrings.h"
#include "site/devicecatalogue.h"
#include "site/sitefile.h"

#include <memory>
#include <string>

namespace krn::testing {

// The catalogued type codes of a protocol, in order.
inline std::vector<int> CataloguedTypes(TSystemType pProtocol)
{
    std::vector<int> codes;
    for (const TDeviceCatalogueEntry& e : DeviceCatalogue(pProtocol))
        codes.push_back(e.Code);
    return codes;
}

inline void PopulateLoop(TZYLLoop& pLoop, int pLoopNumber)
{
    const std::vector<int> types = CataloguedTypes(pLoop.SystemType());
    const std::string loop = "L" + IntToStr(pLoopNumber);
    for (int i = 1; i <= kLoopSlotCount; ++i) {
        TDeviceType* d = pLoop.GetDevice(i);
        // Cycles through the catalogue starting at its second code; with ten codes, slot 10 gets
        // codes[0] and slot 11 gets codes[1].
        d->SetDevType(types[static_cast<std::size_t>(i) % types.size()]);
        pLoop.SetDefaults(i);
        // Zones cycle 0 to 32, so slot 33 is back in zone 0.
        d->SetZone(i % 33);
        // Every seventh name ends in a byte outside ASCII, so non-ASCII text is part of the stored
        // names.
        d->SetName(loop + " device " + IntToStr(i) + (i % 7 == 0 ? " Caf\xE9" : ""));
        d->SetHint("Type " + IntToStr(d->DevType()) + " at " + IntToStr(i));
        d->SetGroup(i % 17);
        d->SetName_Index(i % 256);
        d->SetHasBaseSounder(i % 3 == 0);
        d->SetTypeChanged(i % 5 == 0);
        for (int k = 1; k <= kSharedDataCount; ++k)
            d->SetSharedData(k, (i * 7 + k * 13) % 256);
        for (int k = 1; k <= kSubNameCount; ++k)
            d->SetSubName(k, loop + " device " + IntToStr(i) + " input " + IntToStr(k));
    }
    // Loop-level fields depend on the loop number: DevIndex 10 or 20, group 3 or 4, and only loop
    // 2 is an IO unit.
    pLoop.SetDevIndex(pLoopNumber * 10);
    pLoop.SetGroup(pLoopNumber + 2);
    pLoop.SetAsIOUnit(pLoopNumber == 2);
}

inline void PopulateSite(TSiteFile& pSite)
{
    PopulateLoop(*pSite.ZYLLoop1(), 1);
    PopulateLoop(*pSite.ZYLLoop2(), 2);

    TZoneList& zones = *pSite.ZoneList();
    // The bound is inclusive, so zone 0 is populated too and its four delays are 0.
    for (int z = 0; z <= kLastZone; ++z) {
        TZone* zone = zones.GetZone(z);
        zone->SetName("Area " + IntToStr(z) + " wing");
        zone->SetMCP(z % 2 == 0);
        zone->SetDetector(z % 3 != 0);
        zone->SetRemoteDelay(z * 10);
        zone->SetSounderDelay(z * 15);
        zone->SetRelay1Delay(z * 20);
        zone->SetRelay2Delay(z * 25);
        zone->SetNonFire(z % 4 == 0);
        zone->SetEndDelays(z % 5 == 0);
        // These two values have no setter here; they are children looked up by name and given z +
        // 1 as text.
        for (const char* hidden : {"Detector Reset", "Alarm Reset"})
            zone->Children().FindChild(hidden, "", false)->SetValue(IntToStr(z + 1));
        for (int g = 0; g <= kLastGroup; ++g)
            zone->SetGroup(g, (z + g) % 3);
        for (int s = 0; s <= kLastZone; ++s)
            zone->SetZoneSet(s, (z + s) % 4);
        for (int k = 0; k <= 6; ++k)
            zone->SetDependancy(k, z * 7 + k);
    }

    TGroupList& groups = *pSite.GroupList();
    for (int g = 0; g <= kLastGroup; ++g)
        groups.GetGroup(g)->SetValue("Sounders " + IntToStr(g));
    for (int s = 0; s <= kRelay2Set; ++s)
        groups.GetOutputSet(s)->SetValue("Outputs " + IntToStr(s));

    TC_ETable& table = *pSite.C_ETable();
    // Rules run from 0 to kCERuleCount inclusive; rule 5 gets the time "05:15" and rule 12 gets
    // "12:22".
    for (int r = 0; r <= kCERuleCount; ++r) {
        for (int k = 0; k <= 6; ++k)
            table.GetC_ETable(r)->SetC_EArray(k, r * 10 + k);
        table.SetTime_Event(r, (r < 10 ? "0" : "") + IntToStr(r) + ":" + IntToStr(10 + r));
    }

    TRepeaterList& repeaters = *pSite.RepeaterList();
    repeaters.SetSegment(3);
    repeaters.SetPanelName("Gate house");
    // Repeaters are fitted at even indices and outputs at odd ones, so each index has exactly one
    // of the two fitted.
    for (int p = 0; p <= kNetworkPanelCount; ++p) {
        repeaters.GetRepeater(p)->SetName("Remote " + IntToStr(p));
        repeaters.GetRepeater(p)->SetFitted(p % 2 == 0);
        repeaters.GetOutput(p)->SetName("Zonal output " + IntToStr(p));
        repeaters.GetOutput(p)->SetFitted(p % 2 == 1);
    }
    TKRN_Network& network = *pSite.KRN_Network();
    for (int p = 0; p <= kNetworkPanelCount; ++p) {
        TKRN_PanelData* data = network.GetPanelData(p);
        // Each flag uses a different modulus, so no two flags follow the same pattern across
        // panels.
        data->SetAccept_Faults(p % 2 == 0);
        data->SetAccept_Alarms(p % 3 == 0);
        data->SetAccept_Controls(p % 2 == 1);
        data->SetAccept_Disablements(p % 4 == 0);
        data->SetAccept_Occupied(p % 3 == 1);
    }

    // Set to 1 even though both loops were populated above.
    pSite.SetNoOfLoops(1);
    pSite.SetDateEnabled(true);
    pSite.SetSoundersPulsed(true);
    pSite.SetCopyTime(false);
    pSite.SetFaultLockout(20);
    pSite.SetPhasedDelay(120);
    pSite.SetInvestigationPeriod(150);
    pSite.SetInvestigationPeriod1(240);
    pSite.SetPanelLocation("Plant room, level 2");
    pSite.SetEngineerNo("SN-4471");
    pSite.SetMaintenanceString("Service due: call 0123");
    pSite.SetQuiescentString("North Works \xA9 2024");
    pSite.SetEngineer("A. Engineer");
    pSite.SetMaintenanceDate(TSigDate{std::chrono::year(2031), std::chrono::March, std::chrono::day(7)});
    pSite.SetAL3Code("9876");
    pSite.SetAL2Code("1234");
    pSite.SetClientName("North Works Ltd");
    pSite.SetLoop2("09A02");
    pSite.SetFrontPanel("09A03");
    pSite.SetLoop1("09A04");
    pSite.SetMainVersion("09A07");
    pSite.SetInstallerName("Fire Systems plc");
    pSite.SetClientAddress1("1 Mill Lane");
    pSite.SetClientAddress2("Riverside");
    pSite.SetClientAddress3("Northtown");
    pSite.SetClientAddress4("Shire");
    pSite.SetClientAddress5("NT1 2AB");
    pSite.SetInstallerAddress1("Unit 4");
    pSite.SetInstallerAddress2("Trading Estate");
    pSite.SetInstallerAddress3("Southtown");
    pSite.SetInstallerAddress4("County");
    pSite.SetInstallerAddress5("ST9 8ZY");
    pSite.SetNightBegin("22:30");
    pSite.SetNightEnd("06:15");
    pSite.SetReCalTime("03:45");
    pSite.SetPanelSounder1_Group(7);
    pSite.SetPanelSounder2_Group(9);
    pSite.SetDay_Enable_Flags(31);
    pSite.SetNight_Enable_Flags(96);
    pSite.SetDiscovery_Polling_LED(false);
    pSite.SetMCP_Delay(3);
    pSite.SetDetector_Delay(12);
    pSite.SetIO_Delay(4);
    pSite.SetReSound_Function(true);
    pSite.SetBST_Adjustment(false);
    pSite.SetRealTime_Event_Output(true);
    pSite.SetPanelNumber(3);
    // The comment lines include leading spaces and an empty line.
    pSite.Comments()->AssignFrom({"Commissioned in spring.", "  Indented line", "", "Last line"});
    pSite.SetIntermittentTone(5);
    pSite.SetContinuousTone(6);
    pSite.SetDelayTimer(450);
}

// A new document of the protocol, populated.
inline std::unique_ptr<TSiteFile> NewPopulatedSite(TSystemType pProtocol = TSystemType::stVANTLoop)
{
    auto site = NewRoot<TSiteFile>();
    // New comes before the protocol and the populating, and the protocol must be set before
    // PopulateSite reads it through each loop's SystemType.
    site->New();
    site->SetSystemType(pProtocol);
    PopulateSite(*site);
    return site;
}

} // namespace krn::testing
