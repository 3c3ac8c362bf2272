// The import of old configuration files (*.ZYL) into the site document: the hand-written files under
// tests/fixtures/zyl are read and checked field by field; the edge cases run on small files in memory.
#include "site/zylimport.h"

#include "framework/sigdatetime.h"
#include "framework/sigsavedialog.h"
#include "framework/sigstrings.h"
#include "site/devicenamelist.h"
#include "site/inifile.h"
#include "site/sitefile.h"
#include "sitetesting.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace krn {
namespace {

using namespace krn::testing;

// Builds the path of a file in the zyl folder under the fixtures directory that the build passes
// in as KRN_FIXTURES_DIR.
std::string ZylFixture(const std::string& pName)
{
    return (std::filesystem::path(KRN_FIXTURES_DIR) / "zyl" / pName).string();
}

// A fixed today. The converted old file has no maintenance date and gets today's date (kToday), so
// the result must not depend on the clock.
const TSigDate kToday{std::chrono::year(2024), std::chrono::month(2), std::chrono::day(29)};

// A window whose answers are given in advance; it records what it was asked to show.
class TScriptedHost : public IZYLImportHost {
public:
    std::string File; // what the file chooser answers; empty: the chooser is cancelled
    // What Confirm answers to the conversion question. It defaults to false, so a file is imported
    // unconverted unless a test sets it.
    bool ConvertAnswer = false;
    // Each host call is appended as its kind and its text, so a test can compare the whole
    // sequence. An example is status, refresh, close and then the error.
    std::vector<std::string> Calls;

    // The filter is recorded before the answer is checked, so a cancelled chooser still shows in
    // Calls. On success the chosen path is written into pChoice.FileName.
    bool ChooseImportFile(TSigFileChoice& pChoice) override
    {
        Calls.push_back("choose " + pChoice.Filter);
        if (File.empty())
            return false;
        pChoice.FileName = File;
        return true;
    }
    void ShowStatus(const std::string& pText) override { Calls.push_back("status " + pText); }
    void CloseStatus() override { Calls.push_back("close"); }
    // Records the question and returns ConvertAnswer, which decides whether a ZYL-family file is
    // converted.
    bool Confirm(const std::string& pQuestion) override
    {
        Calls.push_back("confirm " + pQuestion);
        return ConvertAnswer;
    }
    void ShowError(const std::string& pText) override { Calls.push_back("error " + pText); }
    void RefreshPages() override { Calls.push_back("refresh"); }
};

// Each test gets a renewed site, a scripted host, an empty device-name list and a scratch folder.
class ZYLImport : public ::testing::Test {
protected:
    ZYLImport()
    {
        // The today hook is installed before anything in the test can read the date. The
        // destructor removes it so that no later test sees the fixed date.
        SigSetToday([] { return kToday; });
        fSite->New();
    }
    ~ZYLImport() override { SigSetToday(nullptr); }

    TZYLImportResult Import(const std::string& pFileName)
    {
        // A new TZYLImport for each call, given fNames so the test can read the device-name list
        // the import builds.
        TZYLImport import(*fSite, fHost, &fNames);
        return import.ImportFile(pFileName);
    }
    // An import file held in memory, imported under pFileName (in the scratch folder).
    TZYLImportResult ImportText(const std::string& pIni, const std::string& pFileName = "site.ZYL")
    {
        // The bytes are parsed in memory and never written to disk. The path under the scratch
        // folder is used only for what the import takes from the file's name, such as the panel
        // number and the comments file.
        TZYLImport import(*fSite, fHost, &fNames);
        return import.ImportIni(TIniFile::FromBytes(pIni), fDir.File(pFileName));
    }
    // The same document renewed, written as lines: what an import that read nothing leaves.
    static TSigLines RenewedDocument(TSystemType pProtocol = TSystemType::stApolloLoop)
    {
        // A separate document, renewed and given the protocol, saved as lines. A test compares
        // fSite's lines with these to show that a failed import left nothing but the renewal.
        auto site = NewRoot<TSiteFile>();
        site->New();
        site->SetSystemType(pProtocol);
        return site->SaveToLines();
    }

    // Holds the in-memory files' paths and the comments files the tests create.
    TScratchDir fDir;
    // The document under import. It is created here and renewed in the constructor.
    std::unique_ptr<TSiteFile> fSite = NewRoot<TSiteFile>();
    TScriptedHost fHost;
    // Filled by the import with the names of loop 1's devices and sub-names, then loop 2's. Index
    // 0 is the "no name" entry.
    TDeviceNameList fNames;
};

// One slot's expected state. Sub-name k and shared data k are at array index k-1.
struct TDeviceExpect {
    int Loop;
    int Slot;
    int Type;
    int Zone;
    const char* Name;
    std::array<const char*, 3> SubNames;
    std::array<int, 8> SharedData;
};

// For each expectation, checks the device type, zone, name, kSubNameCount sub-names and
// kSharedDataCount shared-data elements. Both counts must stay within the array sizes of 3 and 8.
void ExpectDevices(const TSiteFile& pSite, const std::vector<TDeviceExpect>& pDevices)
{
    for (const TDeviceExpect& e : pDevices) {
        SCOPED_TRACE("loop " + IntToStr(e.Loop) + " slot " + IntToStr(e.Slot));
        // A Loop of 1 reads ZYLLoop1, and any other value reads ZYLLoop2.
        const TDeviceType& d = *(e.Loop == 1 ? pSite.ZYLLoop1() : pSite.ZYLLoop2())->GetDevice(e.Slot);
        EXPECT_EQ(d.DevType(), e.Type);
        EXPECT_EQ(d.Zone(), e.Zone);
        EXPECT_EQ(d.Name(), e.Name);
        for (int k = 1; k <= kSubNameCount; ++k)
            EXPECT_EQ(d.GetSubName(k), e.SubNames[static_cast<std::size_t>(k - 1)]) << "sub-name " << k;
        for (int k = 1; k <= kSharedDataCount; ++k)
            EXPECT_EQ(d.GetSharedData(k), e.SharedData[static_cast<std::size_t>(k - 1)]) << "shared data " << k;
    }
}

// The name a device without one carries. It is also the first entry of the name list.
constexpr const char* kNo = kNoNameAllocated;
// The sub-names of a device whose sub-addresses have no names.
constexpr std::array<const char*, 3> kNoSubNames = {kNo, kNo, kNo};
// A slot the file leaves empty: not fitted, given the defaults.
constexpr std::array<int, 8> kEmptySlotData = {0, 0, 255, 0, 255, 0, 255, 0};

TEST_F(ZYLImport, FileOfThisPanelFamilyFillsEveryField)
{
    const TZYLImportResult result = Import(ZylFixture("KRN_Site_Panel3.ZYL"));
    EXPECT_EQ(result.Outcome, TZYLImportOutcome::ioImported);
    EXPECT_FALSE(result.ConversionAsked);
    EXPECT_FALSE(result.Converted);
    EXPECT_EQ(result.Error, "");
    EXPECT_TRUE(result.Problems.empty());
    // No confirm in the calls: this file is not one the conversion question is asked for.
    EXPECT_EQ(fHost.Calls,
              (std::vector<std::string>{"status Loading Data from Disk, Please Wait...", "refresh", "close"}));

    const TSiteFile& s = *fSite;
    EXPECT_EQ(s.SystemType(), TSystemType::stApolloLoop);
    // Panel number 3 comes from "_Panel3" in the file name.
    EXPECT_EQ(s.PanelNumber(), 3);
    EXPECT_EQ(s.NoOfLoops(), 2);
    EXPECT_EQ(s.MainVersion(), "09A07");
    EXPECT_EQ(s.FrontPanel(), "02A01");
    EXPECT_EQ(s.Loop1(), "03A02");
    EXPECT_EQ(s.Loop2(), "03A03");

    // The name list: "No name allocated", then loop 1's names and sub-names in slot order, then
    // loop 2's; "reception" is listed as "Reception".
    EXPECT_EQ(fNames.Names(), (std::vector<std::string>{kNo, "Reception", "Reception sounder", "Plant room I/O",
                                                        "Fan stop", "Damper", "Spare", "Kitchen", "Front door",
                                                        "Boiler house", "Flow switch", "Caf\xE9 store"}));
    // Element 2 of the shared data indexes fNames. Reception is 1 and the I/O unit is 3, with its
    // sub-names at 4, 5 and 6 held in elements 4, 6 and 8. Loop 2's "reception" keeps its own
    // spelling but shares index 1, because the name list matches it to "Reception".
    ExpectDevices(s,
                  {
                      // With its shared data; element 2 is the name index.
                      {1, 1, 20, 3, "Reception", kNoSubNames, {3, 1, 110, 90, 0, 0, 0, 1}},
                      {1, 2, 4, 2, "Reception sounder", kNoSubNames, {0, 2, 5, 3, 255, 0, 255, 0}},
                      // Sub-address 0 not used: the routing of the other sub-addresses stands.
                      {1, 3, 8, 0, "Plant room I/O", {"Fan stop", "Damper", "Spare"}, {255, 3, 130, 4, 5, 5, 255, 6}},
                      // No shared data: the defaults of a heat detector, in the zone of the file.
                      {1, 4, 24, 7, "Kitchen", kNoSubNames, {0, 7, 100, 100, 255, 0, 255, 0}},
                      // Not fitted: the file's name and zone are not read.
                      {1, 5, 254, 1, kNo, kNoSubNames, kEmptySlotData},
                      // Zone 45 is out of range; missing elements read 255.
                      {1, 6, 28, 1, "Front door", kNoSubNames, {1, 8, 255, 255, 255, 255, 255, 255}},
                      {1, 7, 16, 4, "Boiler house", {"Flow switch", kNo, kNo}, {0, 9, 255, 10, 255, 0, 255, 0}},
                      {1, 8, 254, 1, kNo, kNoSubNames, kEmptySlotData},
                      {1, 253, 254, 1, kNo, kNoSubNames, kEmptySlotData},
                      // Without conversion zone 33 stays; zone -3 is out of range.
                      {2, 1, 23, 33, "Caf\xE9 store", kNoSubNames, {33, 11, 100, 100, 255, 255, 255, 255}},
                      {2, 2, 12, 1, "reception", kNoSubNames, {1, 1, 255, 255, 255, 255, 255, 255}},
                      {2, 3, 254, 1, kNo, kNoSubNames, kEmptySlotData},
                  });

    const TZoneList& zones = *s.ZoneList();
    struct TZoneExpect {
        int Zone;
        const char* Name;
        std::array<int, 4> Delays; // sounder, remote, relay 1, relay 2
        std::array<int, 6> Dependancies;
        bool Detector, MCP, NonFire, EndDelays;
        // Groups and Sets list only the non-zero entries; every other entry must read 0.
        std::vector<std::pair<int, int>> Groups; // the groups that are not 0
        std::vector<std::pair<int, int>> Sets;   // the sets that are not 0
    };
    const TZoneExpect zoneCases[] = {
        {1,
         "Reception",
         {30, 40, 50, 60},
         {5, 30, 600, 1, 45, 300},
         true,
         true,
         false,
         false,
         {{1, 2}, {16, 1}},
         {{1, 1}, {17, 2}, {18, 3}}},
        {2, "Kitchen", {0, 0, 0, 0}, {4, 0, 0, 4, 0, 0}, false, false, true, true, {{3, 1}}, {{16, 2}}},
        {5, "Zone 5", {0, 0, 0, 0}, {4, 0, 0, 4, 0, 0}, false, false, false, false, {}, {}},
        {33, "Annexe panel", {0, 0, 0, 0}, {4, 0, 0, 4, 0, 0}, false, false, false, false, {}, {}},
        {34, "Zone 34", {0, 0, 0, 0}, {4, 0, 0, 4, 0, 0}, false, false, false, false, {}, {}},
    };
    for (const TZoneExpect& e : zoneCases) {
        SCOPED_TRACE("zone " + IntToStr(e.Zone));
        const TZone& z = *zones.GetZone(e.Zone);
        EXPECT_EQ(z.Name(), e.Name);
        EXPECT_EQ((std::array<int, 4>{z.SounderDelay(), z.RemoteDelay(), z.Relay1Delay(), z.Relay2Delay()}), e.Delays);
        for (int k = 1; k <= 6; ++k)
            EXPECT_EQ(z.GetDependancy(k), e.Dependancies[static_cast<std::size_t>(k - 1)]) << "dependancy " << k;
        EXPECT_EQ(z.Detector(), e.Detector);
        EXPECT_EQ(z.MCP(), e.MCP);
        EXPECT_EQ(z.NonFire(), e.NonFire);
        EXPECT_EQ(z.EndDelays(), e.EndDelays);
        for (int g = 1; g <= kLastGroup; ++g) {
            // Scans the pairs for this group; the last match wins, and a group with no pair
            // expects 0.
            int state = 0;
            for (const auto& [group, value] : e.Groups)
                state = group == g ? value : state;
            EXPECT_EQ(z.GetGroup(g), state) << "group " << g;
        }
        for (int set = 1; set <= kRelay2Set; ++set) {
            int state = 0;
            for (const auto& [number, value] : e.Sets)
                state = number == set ? value : state;
            EXPECT_EQ(z.GetZoneSet(set), state) << "set " << set;
        }
    }
    EXPECT_EQ(s.DelayTimer(), 120);
    const TZone& special = *zones.GetZone(0);
    for (int set = 0; set <= kRelay2Set; ++set)
        EXPECT_EQ(special.GetZoneSet(set), set == 0 || set == 1 || set == 18 ? 1 : 0) << "silenceable " << set;
    EXPECT_TRUE(zones.IsSilenceable(18));
    EXPECT_FALSE(zones.IsSilenceable(17));

    EXPECT_EQ(s.MaintenanceString(), "Ring 01234 567890");
    EXPECT_EQ(s.QuiescentString(), "Acme Works");
    EXPECT_EQ(s.MaintenanceDate(), (TSigDate{std::chrono::year(2025), std::chrono::June, std::chrono::day(15)}));
    EXPECT_TRUE(s.DateEnabled());
    EXPECT_EQ(s.AL2Code(), "1111");
    EXPECT_EQ(s.AL3Code(), "2222");
    EXPECT_EQ(s.FaultLockout(), 20);
    EXPECT_EQ(s.PhasedDelay(), 120);
    EXPECT_FALSE(s.SoundersPulsed());
    EXPECT_EQ(s.ClientName(), "Acme Ltd");
    EXPECT_EQ((std::array<std::string, 5>{s.ClientAddress1(), s.ClientAddress2(), s.ClientAddress3(),
                                          s.ClientAddress4(), s.ClientAddress5()}),
              (std::array<std::string, 5>{"1 High Street", "Northtown", "Westshire", "NT1 2AB", "England"}));
    EXPECT_EQ(s.PanelLocation(), "Main entrance");
    EXPECT_EQ(s.InstallerName(), "Safe Fire Ltd");
    EXPECT_EQ((std::array<std::string, 5>{s.InstallerAddress1(), s.InstallerAddress2(), s.InstallerAddress3(),
                                          s.InstallerAddress4(), s.InstallerAddress5()}),
              (std::array<std::string, 5>{"Unit 4", "Trading Estate", "Southtown", "ST9 8ZY", "England"}));
    EXPECT_EQ(s.Engineer(), "J Smith");
    EXPECT_EQ(s.EngineerNo(), "0800 123456");
    EXPECT_EQ(s.NightBegin(), "22:30");
    EXPECT_EQ(s.NightEnd(), "06:15");
    EXPECT_EQ(s.ReCalTime(), "03:30");
    EXPECT_EQ(s.InvestigationPeriod(), 120);
    EXPECT_EQ(s.InvestigationPeriod1(), 240);
    EXPECT_EQ(s.PanelSounder1_Group(), 3);
    EXPECT_EQ(s.PanelSounder2_Group(), 4);
    EXPECT_EQ(s.Day_Enable_Flags(), 31);
    EXPECT_EQ(s.Night_Enable_Flags(), 127);
    EXPECT_TRUE(s.Discovery_Polling_LED());
    EXPECT_EQ(s.MCP_Delay(), 3);
    EXPECT_EQ(s.Detector_Delay(), 12);
    EXPECT_EQ(s.IO_Delay(), 2);
    EXPECT_TRUE(s.ReSound_Function());
    EXPECT_FALSE(s.BST_Adjustment());
    EXPECT_TRUE(s.RealTime_Event_Output());
    EXPECT_EQ(s.IntermittentTone(), 5);
    EXPECT_EQ(s.ContinuousTone(), 6);

    // Repeaters 1 and 2 are named and fitted. Repeater 3 has no name and is not fitted.
    const TRepeaterList& repeaters = *s.RepeaterList();
    EXPECT_EQ(repeaters.GetRepeater(1)->Name(), "Main building");
    EXPECT_EQ(repeaters.GetRepeater(2)->Name(), "Annexe");
    EXPECT_EQ(repeaters.GetRepeater(3)->Name(), "");
    EXPECT_TRUE(repeaters.GetRepeater(1)->Fitted());
    EXPECT_TRUE(repeaters.GetRepeater(2)->Fitted());
    EXPECT_FALSE(repeaters.GetRepeater(3)->Fitted());
    EXPECT_EQ(repeaters.PanelName(), "Main building");
    EXPECT_EQ(repeaters.Segment(), 2);
    // The repeater names do not rename the zones of the networked panels.
    EXPECT_EQ(zones.GetZone(34)->Name(), "Zone 34");
    // Only panel 2 accepts anything, and it accepts all but controls. Panels 1, 3 and 8 stand for
    // the panels that accept nothing.
    const TKRN_Network& network = *s.KRN_Network();
    EXPECT_TRUE(network.GetPAccept_Faults(2));
    EXPECT_TRUE(network.GetPAccept_Alarms(2));
    EXPECT_FALSE(network.GetPAccept_Controls(2));
    EXPECT_TRUE(network.GetPAccept_Disablements(2));
    EXPECT_TRUE(network.GetPAccept_Occupied(2));
    for (int p : {1, 3, 8})
        EXPECT_FALSE(network.GetPAccept_Faults(p) || network.GetPAccept_Alarms(p) || network.GetPAccept_Controls(p) ||
                     network.GetPAccept_Disablements(p) || network.GetPAccept_Occupied(p))
            << "panel " << p;

    // The file fills rules 1 to 3 and 16; every other rule reads all 0. Row 3 of the table holds
    // rule 16's elements, and each r above 3 is mapped to it, but only r == 16 uses it.
    const TC_ETable& ce = *s.C_ETable();
    const std::array<std::array<int, 6>, 4> rules = {
        {{50, 0, 55, 0, 183, 0}, {40, 0, 55, 1, 183, 1}, {100, 3, 20, 5, 0, 0}, {70, 0, 80, 2, 0, 0}}};
    for (int r = 1; r <= kCERuleCount; ++r) {
        const std::size_t row = r <= 3 ? static_cast<std::size_t>(r - 1) : 3;
        for (int k = 1; k <= 6; ++k) {
            const int expected = r <= 3 || r == 16 ? rules[row][static_cast<std::size_t>(k - 1)] : 0;
            EXPECT_EQ(ce.GetC_ETable(r)->GetC_EArray(k), expected) << "rule " << r << " element " << k;
        }
        // Only timers 1 and 16 come from the file; the rest read "00:00".
        EXPECT_EQ(ce.GetTime_Event(r), r == 1 ? "07:30" : r == 16 ? "18:00" : "00:00") << "timer " << r;
    }

    // The comments file "KRN_Site_Panel3.rtf" (extension in small letters) as plain text.
    EXPECT_EQ(s.Comments()->Lines(),
              (std::vector<std::string>{"Panel commissioned 2004.", "Caf\xE9 sounders on group 2."}));
    // The import leaves the document dirty and without a file name.
    EXPECT_TRUE(s.IsDirty());
    EXPECT_EQ(s.FileName(), "");
}

TEST_F(ZYLImport, ZYLFamilyFileConvertedTakesTheDefaultsOfTheOldFormat)
{
    // The conversion question is answered yes, so codes, zones and defaults are those of the old
    // format.
    fHost.ConvertAnswer = true;
    const TZYLImportResult result = Import(ZylFixture("Old_ZYL.ZYL"));
    EXPECT_EQ(result.Outcome, TZYLImportOutcome::ioImported);
    // No "Panel Type", and "Loop 2" is "Not Available": the question is asked.
    EXPECT_TRUE(result.ConversionAsked);
    EXPECT_TRUE(result.Converted);
    EXPECT_EQ(fHost.Calls, (std::vector<std::string>{"status Loading Data from Disk, Please Wait...",
                                                     "confirm Do you want to convert from this ZYL configuration file?",
                                                     "refresh", "close"}));

    const TSiteFile& s = *fSite;
    // Protocol 2 less 2.
    EXPECT_EQ(s.SystemType(), TSystemType::stApolloLoop);
    EXPECT_EQ(s.MainVersion(), "05A10");
    EXPECT_EQ(s.FrontPanel(), "01A00");
    EXPECT_EQ(s.Loop1(), "Not Available");
    EXPECT_EQ(s.Loop2(), "Not Available");
    EXPECT_EQ(s.PanelNumber(), 1);

    // Converted zones 33 to 40 lose 33: 35 gives 2, 33 gives 0 and 40 gives 7. The name indexes in
    // element 2 run 1, 2, 3, 4 and skip the unfitted slot 3, whose name is dropped.
    ExpectDevices(s, {
                         // Old type 3 is type 12, old zone 35 is zone 2.
                         {1, 1, 12, 2, "Stair 1", kNoSubNames, {0, 1, 100, 100, 255, 0, 255, 0}},
                         {1, 2, 20, 3, "Corridor", kNoSubNames, {0, 2, 100, 100, 255, 0, 255, 0}},
                         // Old type 0 is not fitted.
                         {1, 3, 254, 1, kNo, kNoSubNames, kEmptySlotData},
                         // Zone 33 is zone 0.
                         {1, 4, 28, 0, "Exit", kNoSubNames, {0, 3, 255, 0, 255, 0, 255, 0}},
                         // Types from 8 up are kept; zone 40 is zone 7.
                         {1, 5, 20, 7, "Store", kNoSubNames, {0, 4, 100, 100, 255, 0, 255, 0}},
                         // A sounder: the Apollo volume.
                         {2, 1, 4, 1, "Hall sounder", kNoSubNames, {0, 5, 7, 7, 255, 0, 255, 0}},
                     });
    // The loop 2 sounder is given group 1.
    EXPECT_EQ(s.ZYLLoop2()->GetDevice(1)->Group(), 1);

    // Every key the file lacks takes the old format's default, which is not always the new document's.
    const TZone& zone1 = *s.ZoneList()->GetZone(1);
    EXPECT_EQ(zone1.Name(), "Ground floor");
    EXPECT_EQ(s.ZoneList()->GetZone(2)->Name(), "Zone 2");
    EXPECT_EQ(s.ZoneList()->GetZone(33)->Name(), "Old annexe");
    EXPECT_EQ(s.ZoneList()->GetZone(40)->Name(), "Zone 40");
    EXPECT_FALSE(zone1.Detector());
    EXPECT_EQ(zone1.GetGroup(1), 0);
    EXPECT_EQ(zone1.GetZoneSet(17), 0);
    EXPECT_EQ(zone1.GetDependancy(2), 0);
    EXPECT_EQ(s.ZoneList()->GetZone(0)->GetZoneSet(17), 0);
    EXPECT_EQ(s.DelayTimer(), 0);
    EXPECT_EQ(s.MaintenanceString(), "");
    EXPECT_EQ(s.QuiescentString(), "");
    // The file has no maintenance date, so it takes today's, which is the fixed kToday.
    EXPECT_EQ(s.MaintenanceDate(), kToday);
    EXPECT_FALSE(s.DateEnabled());
    EXPECT_EQ(s.AL2Code(), "");
    EXPECT_EQ(s.AL3Code(), "");
    EXPECT_EQ(s.FaultLockout(), 10);
    // The old format's phased delay default is 65535.
    EXPECT_EQ(s.PhasedDelay(), 65535);
    EXPECT_TRUE(s.SoundersPulsed());
    EXPECT_EQ(s.NightBegin(), "00:00");
    EXPECT_EQ(s.NightEnd(), "00:00");
    EXPECT_EQ(s.ReCalTime(), "04:00");
    EXPECT_EQ(s.InvestigationPeriod(), 300);
    EXPECT_EQ(s.InvestigationPeriod1(), 180);
    EXPECT_EQ(s.PanelSounder1_Group(), 1);
    EXPECT_EQ(s.PanelSounder2_Group(), 2);
    EXPECT_FALSE(s.Discovery_Polling_LED());
    EXPECT_EQ(s.MCP_Delay(), 1);
    EXPECT_EQ(s.Detector_Delay(), 9);
    EXPECT_EQ(s.IO_Delay(), 1);
    EXPECT_TRUE(s.BST_Adjustment());
    EXPECT_FALSE(s.RealTime_Event_Output());
    EXPECT_EQ(s.IntermittentTone(), 1);
    EXPECT_EQ(s.ContinuousTone(), 0);
    EXPECT_EQ(s.RepeaterList()->GetRepeater(1)->Name(), "");
    EXPECT_FALSE(s.RepeaterList()->GetRepeater(1)->Fitted());
    EXPECT_EQ(s.RepeaterList()->PanelName(), "Main Panel");
    EXPECT_EQ(s.RepeaterList()->Segment(), 1);
    for (int k = 1; k <= 6; ++k)
        EXPECT_EQ(s.C_ETable()->GetC_ETable(1)->GetC_EArray(k), 0);
    // Timer event 2 reads "12:00" from the old format's defaults, not the renewed "00:00".
    EXPECT_EQ(s.C_ETable()->GetTime_Event(2), "12:00");

    // The comments file "OLD_ZYL.RTF" differs from the import file in letter case.
    EXPECT_EQ(s.Comments()->Lines(), (std::vector<std::string>{"Converted from the ZYL panel", "in 2009"}));
}

TEST_F(ZYLImport, ZYLFamilyFileNotConvertedKeepsItsCodes)
{
    // Answering no keeps the file's protocol, types and zones as written.
    fHost.ConvertAnswer = false;
    const TZYLImportResult result = Import(ZylFixture("Old_ZYL.ZYL"));
    EXPECT_EQ(result.Outcome, TZYLImportOutcome::ioImported);
    EXPECT_TRUE(result.ConversionAsked);
    EXPECT_FALSE(result.Converted);
    // Protocol 2 unconverted is stSysSensorLoop.
    EXPECT_EQ(fSite->SystemType(), TSystemType::stSysSensorLoop);
    // Type 0 with zone 12 is kept as a device named "Spare", so it takes name index 3. The later
    // names shift up: "Exit" is 4, not 3, and the sounder is 6.
    ExpectDevices(*fSite, {
                              {1, 1, 3, 35, "Stair 1", kNoSubNames, {0, 1, 255, 0, 255, 0, 255, 0}},
                              {1, 3, 0, 12, "Spare", kNoSubNames, {0, 3, 255, 0, 255, 0, 255, 0}},
                              {1, 4, 7, 33, "Exit", kNoSubNames, {0, 4, 255, 0, 255, 0, 255, 0}},
                              {2, 1, 1, 34, "Hall sounder", kNoSubNames, {0, 6, 255, 0, 255, 0, 255, 0}},
                          });
}

TEST_F(ZYLImport, SystemSensorModulesAreReadFromTheKeysAfter100)
{
    // The protocol is System Sensor; the file is not in the ZYL family, so no conversion question
    // is asked.
    const TZYLImportResult result = Import(ZylFixture("SysSensor.ZYL"));
    EXPECT_EQ(result.Outcome, TZYLImportOutcome::ioImported);
    EXPECT_FALSE(result.ConversionAsked);
    EXPECT_EQ(fSite->SystemType(), TSystemType::stSysSensorLoop);
    // Sensor keys map to the same slot number. Module keys 101 to 199 map to slots 100 to 198,
    // which is the key less 1, and key 100 maps to no slot.
    ExpectDevices(*fSite, {
                              {1, 99, 3, 9, "Sensor 99", kNoSubNames, {0, 1, 255, 0, 255, 0, 255, 0}},
                              // Slot 100 from key 101, slot 198 from key 199; key 100 is no slot's.
                              {1, 100, 8, 10, "Module 1", kNoSubNames, {10, 2, 7, 255, 255, 255, 255, 255}},
                              {1, 101, 254, 1, kNo, kNoSubNames, kEmptySlotData},
                              {1, 198, 7, 11, "Module 99", kNoSubNames, {11, 3, 255, 255, 255, 255, 255, 1}},
                              {2, 1, 1, 12, "Loop 2 sensor", kNoSubNames, {0, 4, 255, 0, 255, 0, 255, 0}},
                              {2, 100, 6, 13, "Loop 2 module", kNoSubNames, {0, 5, 255, 0, 255, 0, 255, 0}},
                          });
    // No slot in either loop may bear "Not a slot", which shows an entry under key 100 is dropped.
    for (const TZYLLoop* loop : {fSite->ZYLLoop1(), fSite->ZYLLoop2()})
        for (int s = 1; s <= kLoopSlotCount; ++s)
            EXPECT_NE(loop->GetDevice(s)->Name(), "Not a slot") << "slot " << s;
    // The protocol leaves the tones alone; the file's defaults set them.
    EXPECT_EQ(fSite->IntermittentTone(), 1);
    EXPECT_EQ(fSite->ContinuousTone(), 0);
    // No comments file: the comments are emptied.
    EXPECT_EQ(fSite->Comments()->LineCount(), 0);
}

TEST_F(ZYLImport, ConversionQuestionIsAskedOnlyForZYLFamilyFilesWithALoop2Text)
{
    // The question is asked when "Panel Type" is missing or not exactly "KRN", and "Loop 2" is not
    // empty. A missing "Loop 2" reads as "Not Available", which is not empty.
    const struct {
        const char* Header;
        bool Asked;
    } cases[] = {
        {"", true},                               // no "Panel Type": a ZYL file; "Loop 2" "Not Available"
        {"Panel Type=ZYL\r\n", true},             //
        {"Panel Type=krn\r\n", true},             // the type is compared exactly
        {"Panel Type=KRN\r\n", false},            //
        {"Panel Type=ZYL\r\nLoop 2=\r\n", false}, // an empty "Loop 2" text
        {"Loop 2=02A00\r\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Header);
        // The same site and host serve every case, so both are reset first.
        fSite->New();
        fHost.Calls.clear();
        // With yes as the answer, Converted must equal Asked. Type 3 less 2 gives 1,
        // stHochikiLoop; unconverted, 3 stays stNittanLoop.
        fHost.ConvertAnswer = true;
        const TZYLImportResult result =
            ImportText(std::string("[ZYL Header]\r\nFileType=Prog Tools\r\n") + c.Header + "[Loop]\r\nType=3\r\n");
        EXPECT_EQ(result.ConversionAsked, c.Asked);
        EXPECT_EQ(result.Converted, c.Asked);
        EXPECT_EQ(fSite->SystemType(), c.Asked ? TSystemType::stHochikiLoop : TSystemType::stNittanLoop);
    }
}

TEST_F(ZYLImport, ProtocolOutsideTheFiveLeavesTheDocumentsProtocol)
{
    fSite->SetSystemType(TSystemType::stVANTLoop);
    // Types 5 and -1 fall outside 0 to 4 and leave stVANTLoop. "two" is no number, reads as 0 and
    // gives stApolloLoop.
    for (const char* type : {"5", "-1", "two"}) {
        const TZYLImportResult result = ImportText(
            std::string("[ZYL Header]\r\nFileType=Prog Tools\r\nPanel Type=KRN\r\n[Loop]\r\nType=") + type + "\r\n");
        EXPECT_EQ(result.Outcome, TZYLImportOutcome::ioImported);
        // "two" reads as the default 0.
        EXPECT_EQ(fSite->SystemType(), SameText(type, "two") ? TSystemType::stApolloLoop : TSystemType::stVANTLoop)
            << type;
        // Restores stVANTLoop so the next case starts from the same protocol.
        fSite->SetSystemType(TSystemType::stVANTLoop);
    }
}

TEST_F(ZYLImport, PanelNumberFromTheFileName)
{
    // The file has a Site Config section, so a run that reads it shows up in ClientName.
    const std::string content = "[ZYL Header]\r\nFileType=Prog Tools\r\nPanel Type=KRN\r\n"
                                "[Site Config]\r\nClient Name=Acme\r\n";
    const struct {
        const char* FileName;
        int PanelNumber;
        const char* Error; // "" when the import runs
    } cases[] = {
        {"Site_Panel3.ZYL", 3, ""},
        {"Site_Panel8_copy.ZYL", 8, ""},
        {"Site.ZYL", 1, ""},
        {"Site_panel3.ZYL", 1, ""}, // the marker is matched exactly
        {"Site_PanelX.ZYL", 1, "'X' is not a valid integer value"},
        {"Site_Panel.ZYL", 1, "'.' is not a valid integer value"},
        // A folder's name is not the file's name.
        {"Sites_Panels/Site.ZYL", 1, ""},
    };
    // Makes the nested file's folder exist, as it would for a chosen file; the file itself is not
    // written.
    std::filesystem::create_directories(fDir.File("Sites_Panels"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.FileName);
        fSite->New();
        fHost.Calls.clear();
        const TZYLImportResult result = ImportText(content, c.FileName);
        EXPECT_EQ(fSite->PanelNumber(), c.PanelNumber);
        EXPECT_EQ(result.Error, c.Error);
        // An empty expected error marks a case where the import runs to the end.
        if (*c.Error == 0) {
            EXPECT_EQ(result.Outcome, TZYLImportOutcome::ioImported);
            EXPECT_EQ(fSite->ClientName(), "Acme");
            continue;
        }
        // The conversion error ends the import at once: nothing else was read.
        EXPECT_EQ(result.Outcome, TZYLImportOutcome::ioConversionError);
        // The document equals a renewed one, so nothing from the file, not even the client name,
        // was read.
        EXPECT_EQ(fSite->SaveToLines(), RenewedDocument());
        // The error is shown only after the status window is closed.
        EXPECT_EQ(fHost.Calls, (std::vector<std::string>{"status Loading Data from Disk, Please Wait...", "refresh",
                                                         "close", std::string("error ") + c.Error}));
    }
}

TEST_F(ZYLImport, RuleThatIsNoNumberEndsTheImportWithWhatWasReadKept)
{
    // Names, types and Site Config come before the rules, so they are read and kept. Rule 2's "x"
    // stops everything after it, and the timers follow the rules.
    const TZYLImportResult result = ImportText("[ZYL Header]\r\nFileType=Prog Tools\r\nPanel Type=KRN\r\n"
                                               "[Detector Type]\r\nL1D1=20\r\n[Detector Names]\r\nL1D1=Hall\r\n"
                                               "[Site Config]\r\nClient Name=Acme\r\n"
                                               "[C_EEvent]\r\nEvent1=1/2/3/4/5/6/\r\nEvent2=7/8/x/9/9/9/\r\n"
                                               "Event3=10/10/10/10/10/10/\r\n[C_ETimes]\r\nEvent1=07:30\r\n");
    EXPECT_EQ(result.Outcome, TZYLImportOutcome::ioConversionError);
    EXPECT_EQ(result.Error, "'x' is not a valid integer value");
    EXPECT_EQ(fHost.Calls, (std::vector<std::string>{"status Loading Data from Disk, Please Wait...", "refresh",
                                                     "close", "error 'x' is not a valid integer value"}));
    // Everything before the rules, the device-name list included, is in the document.
    EXPECT_EQ(fSite->ClientName(), "Acme");
    EXPECT_EQ(fSite->ZYLLoop1()->GetDevice(1)->Name(), "Hall");
    EXPECT_EQ(fSite->ZYLLoop1()->GetDevice(1)->GetSharedData(2), 1);
    const TC_ETable& ce = *fSite->C_ETable();
    // Rule 1 whole, rule 2 up to the field that is no number (its later elements as the new document
    // had them), rule 3 and the timer events not read.
    const std::array<std::array<int, 6>, 3> rules = {{{1, 2, 3, 4, 5, 6}, {7, 8, 55, 1, 55, 1}, {0, 0, 0, 0, 0, 0}}};
    for (int r = 1; r <= 3; ++r)
        for (int k = 1; k <= 6; ++k)
            EXPECT_EQ(ce.GetC_ETable(r)->GetC_EArray(k),
                      rules[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(k - 1)])
                << "rule " << r << " element " << k;
    // Timer 1 stays "00:00" because C_ETimes is never reached.
    EXPECT_EQ(ce.GetTime_Event(1), "00:00");
}

TEST_F(ZYLImport, RuleValues)
{
    // Fields split on "/". Integers are read with the same parser as the rest: "$10" is 16, "0x20"
    // is 32, and a sign or leading space is accepted but a trailing space is not. A failed field
    // keeps the elements already read and leaves the rest as renewed. For example, "1//3" sets
    // only element 1.
    const struct {
        const char* Value;
        std::array<int, 6> Elements;
        const char* Error;
    } cases[] = {
        {"50/0/55/0/183/0/", {50, 0, 55, 0, 183, 0}, ""},
        {"50/0/55/0/183/7", {50, 0, 55, 0, 183, 7}, ""},                   // the last "/" missing
        {"1/2/3/4/5/6/7/8/", {1, 2, 3, 4, 5, 6}, ""},                      // fields after the sixth
        {"$10/0x20/-3/ 4/+5/0/", {16, 32, -3, 4, 5, 0}, ""},               // as integers are read
        {"1/2/3/", {1, 2, 3, 0, 0, 0}, "'' is not a valid integer value"}, // fewer than six
        {"1//3/4/5/6/", {1, 0, 0, 0, 0, 0}, "'' is not a valid integer value"},
        {"1/2/3/4/5/6 /", {1, 2, 3, 4, 5, 0}, "'6 ' is not a valid integer value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Value);
        // Renewed for each case, because the previous case wrote rule 3.
        fSite->New();
        const TZYLImportResult result =
            ImportText(std::string("[ZYL Header]\r\nFileType=Prog Tools\r\nPanel Type=KRN\r\n[C_EEvent]\r\nEvent3=") +
                       c.Value + "\r\n");
        EXPECT_EQ(result.Error, c.Error);
        for (int k = 1; k <= 6; ++k)
            EXPECT_EQ(fSite->C_ETable()->GetC_ETable(3)->GetC_EArray(k), c.Elements[static_cast<std::size_t>(k - 1)])
                << "element " << k;
    }
}

TEST_F(ZYLImport, FileThatIsNoImportFileLeavesTheRenewedDocument)
{
    // Not import files: a FileType other than exactly "Prog Tools" (including the lower-case
    // spelling), a FileType outside [ZYL Header], empty content and binary bytes. In each case
    // Site Config is left unread.
    for (const std::string& content :
         {std::string("[ZYL Header]\r\nFileType=KRN Tools\r\n[Site Config]\r\nClient Name=Acme\r\n"),
          std::string("[ZYL Header]\r\nFileType=prog tools\r\n"), std::string("[Other]\r\nFileType=Prog Tools\r\n"),
          std::string(), std::string("\x00\xFF garbage", 10)}) {
        SCOPED_TRACE(content);
        fSite->New();
        fHost.Calls.clear();
        const TZYLImportResult result = ImportText(content);
        EXPECT_EQ(result.Outcome, TZYLImportOutcome::ioNotImportFile);
        EXPECT_EQ(result.Error, "The selected file is not a valid KRN Programming Tools file");
        EXPECT_EQ(fHost.Calls,
                  (std::vector<std::string>{"status Loading Data from Disk, Please Wait...", "refresh", "close",
                                            "error The selected file is not a valid KRN Programming Tools file"}));
        // The document equals a renewed one; only the error is added to the calls.
        EXPECT_EQ(fSite->SaveToLines(), RenewedDocument());
    }
    // A file that does not exist is none either.
    EXPECT_EQ(Import(fDir.File("missing.ZYL")).Outcome, TZYLImportOutcome::ioNotImportFile);
}

TEST_F(ZYLImport, DefaultsApplyWhereTheSharedDataIsMissing)
{
    // Hochiki: 72 is a sounder controller (group class, with sub-addresses), 136 an optical detector.
    const TZYLImportResult result =
        ImportText("[ZYL Header]\r\nFileType=Prog Tools\r\nPanel Type=KRN\r\n[Loop]\r\nType=1\r\n"
                   "[Detector Type]\r\nL1D1=136\r\nL1D2=136\r\nL1D3=72\r\nL1D4=72\r\nL1D5=72\r\n"
                   "[Detector Zone]\r\nL1D1=6\r\nL1D2=6\r\nL1D3=5\r\nL1D4=5\r\nL1D5=5\r\n"
                   "[SharedData]\r\n"
                   "L1D2SD1=255\r\nL1D2SD3=80\r\n"     // a detector: 255 says nothing was stored
                   "L1D4SD1=255\r\nL1D4SD3=131\r\n"    // sub-address 0 not used, sub-address 1 to group 3
                   "L1D5SD1=junk\r\nL1D5SD3=131\r\n"); // no number: as if missing
    EXPECT_EQ(result.Outcome, TZYLImportOutcome::ioImported);
    // Slot 2's SD1 of 255 means nothing was stored, so its SD3 of 80 is ignored. Slot 4 keeps 255
    // and 131, because 255 in SD1 there only says sub-address 0 is unused. Slot 5's "junk" makes
    // the whole record count as missing, so its 131 is dropped too. Element 2 is 0 because no
    // device has a name.
    ExpectDevices(*fSite, {
                              {1, 1, 136, 6, kNo, kNoSubNames, {0, 0, 100, 100, 255, 0, 255, 0}},
                              {1, 2, 136, 6, kNo, kNoSubNames, {0, 0, 100, 100, 255, 0, 255, 0}},
                              {1, 3, 72, 5, kNo, kNoSubNames, {0, 0, 255, 0, 255, 0, 255, 0}},
                              {1, 4, 72, 5, kNo, kNoSubNames, {255, 0, 131, 0, 255, 0, 255, 0}},
                              {1, 5, 72, 5, kNo, kNoSubNames, {0, 0, 255, 0, 255, 0, 255, 0}},
                          });
}

TEST_F(ZYLImport, TooManyDeviceNamesAreReportedAndTheRestIsStillRead)
{
    std::string types = "[Detector Type]\r\n";
    std::string names = "[Detector Names]\r\n";
    // Loop 1 fills 255 names; with the "no name" entry first, the list then holds 256.
    for (int s = 1; s <= 255; ++s) {
        types += "L1D" + IntToStr(s) + "=20\r\n";
        names += "L1D" + IntToStr(s) + "=Device " + IntToStr(s) + "\r\n";
    }
    // The 257th name.
    types += "L2D1=20\r\n";
    names += "L2D1=Extra\r\n";
    const TZYLImportResult result =
        ImportText("[ZYL Header]\r\nFileType=Prog Tools\r\nPanel Type=KRN\r\n[Loop]\r\nType=4\r\n" + types + names +
                   "[C_EEvent]\r\nEvent1=10/1/5/0/0/0/\r\n");
    EXPECT_EQ(result.Outcome, TZYLImportOutcome::ioImported);
    // The overflow is reported once and is the last thing shown. Loop 1's names and the rule after
    // the names are still read.
    EXPECT_EQ(result.Problems, std::vector<std::string>{DeviceNameLimitMessage()});
    EXPECT_EQ(fHost.Calls.back(), "error " + DeviceNameLimitMessage());
    EXPECT_EQ(fSite->ZYLLoop1()->GetDevice(255)->Name(), "Device 255");
    EXPECT_EQ(fSite->C_ETable()->GetC_ETable(1)->GetC_EArray(1), 10);
}

TEST_F(ZYLImport, ExecuteAsksToSaveRenewsAndAsksForTheFile)
{
    // The save question answered Cancel: nothing happens.
    struct TCancellingUI : ISigSaveDialogUI {
        // The save question is answered Cancel, so Execute stops before renewing or asking for a
        // file.
        bool ExecuteSave(TSigFileChoice&) override { return false; }
        bool ExecuteOpen(TSigFileChoice&) override { return false; }
        TSigPromptResult ShowNotSaved(const TSigNotSavedTexts&) override { return TSigPromptResult::prCancel; }
    } ui;
    TSigSaveDialog dialog(&ui);
    fSite->SetSaveDialog(&dialog);
    fSite->SetClientName("Unsaved");
    fHost.File = ZylFixture("KRN_Site_Panel3.ZYL");
    TZYLImport import(*fSite, fHost);
    // No host call and the unsaved client name is kept: the document was not renewed.
    EXPECT_EQ(import.Execute().Outcome, TZYLImportOutcome::ioCancelled);
    EXPECT_TRUE(fHost.Calls.empty());
    EXPECT_EQ(fSite->ClientName(), "Unsaved");
    // The dialog and its UI are locals, so the site is detached from them before they go. The
    // later calls reach the chooser directly.
    fSite->SetSaveDialog(nullptr);

    // No file chosen: the document is renewed and nothing imported.
    fHost.File.clear();
    EXPECT_EQ(import.Execute().Outcome, TZYLImportOutcome::ioCancelled);
    EXPECT_EQ(fHost.Calls, std::vector<std::string>{"choose KRN Configuration  File|*.ZYL|All Files|*.*"});
    // A cancelled chooser still leaves the document renewed, so the client name is empty.
    EXPECT_EQ(fSite->ClientName(), "");

    // A file chosen: imported into the renewed document.
    fSite->SetEngineer("Left over");
    fHost.Calls.clear();
    fHost.File = ZylFixture("SysSensor.ZYL");
    const TZYLImportResult result = import.Execute();
    EXPECT_EQ(result.Outcome, TZYLImportOutcome::ioImported);
    EXPECT_EQ(result.FileName, fHost.File);
    // The filter text is compared as passed, with its double space.
    EXPECT_EQ(fHost.Calls.front(), "choose KRN Configuration  File|*.ZYL|All Files|*.*");
    // The leftover engineer is gone: the document is renewed before the chosen file is imported.
    EXPECT_EQ(fSite->Engineer(), "");
    EXPECT_EQ(fSite->ZYLLoop1()->GetDevice(100)->Name(), "Module 1");
}

TEST_F(ZYLImport, CommentsEditorGivesThePlainText)
{
    struct TEditorHost : TScriptedHost {
        std::string Loaded;
        // Receives the raw RTF bytes. Its returned text is split at line breaks into the comments
        // lines.
        std::string LoadComments(std::string_view pRichText) override
        {
            Loaded = std::string(pRichText);
            return "Shown\r\nby the editor";
        }
    } host;
    // Without a device-name list; the comments are what this test checks.
    TZYLImport import(*fSite, host);
    import.ImportFile(ZylFixture("KRN_Site_Panel3.ZYL"));
    EXPECT_EQ(host.Loaded, FileBytes(ZylFixture("KRN_Site_Panel3.rtf")));
    EXPECT_EQ(fSite->Comments()->Lines(), (std::vector<std::string>{"Shown", "by the editor"}));
}

TEST_F(ZYLImport, CommentsFileIsFoundIgnoringLetterCase)
{
    const auto touch = [&](const std::string& pName) { std::ofstream(fDir.File(pName)) << "x"; };
    // With no RTF beside the file, an empty path comes back.
    EXPECT_EQ(TZYLImport::CommentsFile(fDir.File("a.ZYL")), std::filesystem::path());
    touch("A.Rtf");
    EXPECT_EQ(TZYLImport::CommentsFile(fDir.File("a.ZYL")), std::filesystem::path(fDir.File("A.Rtf")));
    touch("a.rtf");
    // Once a.rtf exists as well, A.Rtf is still the one returned for a.ZYL.
    EXPECT_EQ(TZYLImport::CommentsFile(fDir.File("a.ZYL")), std::filesystem::path(fDir.File("A.Rtf")));
    touch("a.RTF");
    // Once a.RTF exists, it is the one returned, even for the lower-case a.zyl.
    EXPECT_EQ(TZYLImport::CommentsFile(fDir.File("a.zyl")), std::filesystem::path(fDir.File("a.RTF")));
    // A folder of that name is no file.
    std::filesystem::create_directories(fDir.File("b.rtf"));
    EXPECT_EQ(TZYLImport::CommentsFile(fDir.File("b.ZYL")), std::filesystem::path());
    // Any extension is replaced.
    touch("c.RTF");
    // The comments file has the import file's name with its extension, whatever it is, replaced by
    // RTF in any letter case.
    EXPECT_EQ(TZYLImport::CommentsFile(fDir.File("c.old")), std::filesystem::path(fDir.File("c.RTF")));
}

} // namespace
} // namespace krn
