/*
 * Imports a ZYL settings INI into the current site. ImportIni takes the panel number from the file
 * name and checks the header. It may then ask whether to convert from the older panel coding.
 * After that it reads the protocol, both loops, zones, site settings, network, the RTF comments
 * file, versions, device names and cause and effect rules, in that order. fConvert is set once per
 * import and shifts the protocol, device types and zone numbers in the readers. A conversion error
 * stops the import, while a name list overflow is only recorded. Whatever the outcome, the host
 * refreshes, closes the status and shows each error.
 */
#include "site/zylimport.h"

#include "framework/sigerror.h"
#include "framework/sigstrings.h"
#include "framework/sigtextfile.h"
#include "site/devicecatalogue.h"
#include "site/devicenamelist.h"
#include "site/inifile.h"
#include "site/rtfplaintext.h"
#include "site/sitefile.h"

#include <array>
#include <optional>
#include <system_error>

namespace krn {

namespace {

constexpr const char* kHeader = "ZYL Header";

// The marker of the panel number in a file name, followed by one digit.
constexpr std::string_view kPanelMarker = "_Panel";

// The default of "SharedData" elements: element 1 reading it means the file holds no shared data.
constexpr int kNoSharedData = 255;

// The key number of slot s of a loop: System Sensor files number their modules from 101 (the keys
// skip 100), so slots 100 and above are read from the next key.
int DeviceKeyNumber(TSystemType pProtocol, int s)
{
    // Example: for System Sensor, slot 99 reads key D99, slot 100 reads D101 and slot 120 reads
    // D121. Other protocols use the slot number unchanged.
    return pProtocol == TSystemType::stSysSensorLoop && s >= 100 ? s + 1 : s;
}

std::string ZoneKey(int z)
{
    return "Zone" + IntToStr(z);
}

} // namespace

std::string IZYLImportHost::LoadComments(std::string_view pRichText)
{
    return RtfToPlainText(pRichText);
}

TZYLImport::TZYLImport(TSiteFile& pSite, IZYLImportHost& pHost, TDeviceNameList* pNames)
    : fSite(pSite), fHost(pHost), fNames(pNames)
{
}

bool TZYLImport::IsImportFile(const TIniFile& pIni)
{
    // Only a header FileType of exactly "Prog Tools" marks an import file; a missing key reads
    // empty and fails.
    return pIni.ReadString(kHeader, "FileType", std::string()) == "Prog Tools";
}

std::filesystem::path TZYLImport::CommentsFile(const std::filesystem::path& pFileName)
{
    std::filesystem::path wanted = pFileName;
    // The stem is kept and the extension swapped, so "site_Panel2.zyl" is first looked for as
    // "site_Panel2.RTF".
    wanted.replace_extension("RTF");
    std::error_code ec;
    if (std::filesystem::is_regular_file(wanted, ec))
        return wanted;
    // Files copied from Windows keep whatever letter case they had there.
    const std::string wantedName = wanted.filename().string();
    // A bare file name is searched for in the current folder.
    const std::filesystem::path folder = wanted.has_parent_path() ? wanted.parent_path() : ".";
    std::filesystem::path found;
    // Any directory error ends the scan quietly and returns the best match so far; an empty path
    // means no comments file.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::filesystem::path& candidate = it->path();
        if (!SameText(candidate.filename().string(), wantedName))
            continue;
        std::error_code fileError;
        if (!std::filesystem::is_regular_file(candidate, fileError))
            continue;
        // Of several spellings the first in character order is taken, whatever order the folder lists.
        if (found.empty() || candidate.filename().string() < found.filename().string())
            found = candidate;
    }
    return found;
}

TZYLImportResult TZYLImport::Execute()
{
    TZYLImportResult result;
    // Nothing is imported when no new document could be started or no file is picked; the result
    // then keeps its defaults.
    if (!fSite.New())
        return result;
    TSigFileChoice choice;
    choice.Filter = kZYLImportFilter;
    if (!fHost.ChooseImportFile(choice) || choice.FileName.empty())
        return result;
    return ImportFile(choice.FileName);
}

TZYLImportResult TZYLImport::ImportFile(const std::string& pFileName)
{
    return ImportIni(TIniFile(pFileName), pFileName);
}

TZYLImportResult TZYLImport::ImportIni(const TIniFile& pIni, const std::string& pFileName)
{
    TZYLImportResult result;
    result.FileName = pFileName;
    // Reset on each import, since the readers below consult it.
    fConvert = false;
    fHost.ShowStatus(kZYLImportStatus);
    try {
        // Read before the header check, so even a file that is not an import file can set the
        // panel number.
        ReadPanelNumber(pFileName);
        if (!IsImportFile(pIni)) {
            result.Outcome = TZYLImportOutcome::ioNotImportFile;
            result.Error = kZYLNotImportFile;
        } else {
            ReadVersions(pIni);
            // Conversion is offered only when Panel Type is missing or other than "KRN" and the
            // Loop 2 version just read is not empty; the answer sets fConvert.
            if (pIni.ReadString(kHeader, "Panel Type", "ZYL") != "KRN" && !fSite.Loop2().empty()) {
                result.ConversionAsked = true;
                fConvert = fHost.Confirm(kZYLConvertQuestion);
            }
            result.Converted = fConvert;
            // ReadLoop reads the protocol back from the site for its key numbering, so the
            // protocol must be read first.
            ReadProtocol(pIni);
            ReadLoop(pIni, 1);
            ReadLoop(pIni, 2);
            ReadZones(pIni);
            ReadSite(pIni);
            ReadNetwork(pIni);
            ReadComments(pFileName);
            // Read again so that the version fields hold the file's values once the other readers
            // have run.
            ReadVersions(pIni);
            RebuildNames(result);
            ReadRules(pIni);
            result.Outcome = TZYLImportOutcome::ioImported;
        }
    } catch (const EConvertError& e) {
        result.Outcome = TZYLImportOutcome::ioConversionError;
        result.Error = e.what();
    }
    // The pages show the document as it now is, also after an error.
    fHost.RefreshPages();
    fHost.CloseStatus();
    if (!result.Error.empty())
        fHost.ShowError(result.Error);
    // Problems are shown after the main error, one message each.
    for (const std::string& problem : result.Problems)
        fHost.ShowError(problem);
    return result;
}

void TZYLImport::ReadPanelNumber(const std::string& pFileName)
{
    // Only the file's own name counts: a folder's name says nothing about the panel.
    const std::string name = std::filesystem::path(pFileName).filename().string();
    // Example: "Site_Panel3.zyl" gives panel 3. Only the single character after the marker is
    // read, so "_Panel12" gives 1.
    const std::size_t marker = name.find(kPanelMarker);
    if (marker == std::string::npos)
        return;
    fSite.SetPanelNumber(StrToInt(std::string_view(name).substr(marker + kPanelMarker.size(), 1)));
}

void TZYLImport::ReadVersions(const TIniFile& pIni)
{
    fSite.SetMainVersion(pIni.ReadString(kHeader, "Main Version", kNotAvailable));
    fSite.SetFrontPanel(pIni.ReadString(kHeader, "Front Panel", kNotAvailable));
    fSite.SetLoop1(pIni.ReadString(kHeader, "Loop 1", kNotAvailable));
    fSite.SetLoop2(pIni.ReadString(kHeader, "Loop 2", kNotAvailable));
}

void TZYLImport::ReadProtocol(const TIniFile& pIni)
{
    // Example: with conversion on, stored type 3 becomes 1 (stHochikiLoop). A value outside 0 to 4
    // after the shift leaves the site's protocol unchanged.
    long long protocol = pIni.ReadInteger("Loop", "Type", 0);
    if (fConvert)
        protocol -= 2;
    if (protocol >= 0 && protocol <= static_cast<int>(TSystemType::stVANTLoop))
        fSite.SetSystemType(static_cast<TSystemType>(protocol));
}

void TZYLImport::ReadLoop(const TIniFile& pIni, int pLoopNumber)
{
    TZYLLoop& loop = pLoopNumber == 1 ? *fSite.ZYLLoop1() : *fSite.ZYLLoop2();
    const TSystemType protocol = fSite.SystemType();
    const int last = fSite.NoLoopDevices();
    for (int s = 1; s <= last; ++s) {
        // Example: loop 2, slot 7 reads key "L2D7".
        const std::string key = "L" + IntToStr(pLoopNumber) + "D" + IntToStr(DeviceKeyNumber(protocol, s));
        TDeviceType& device = *loop.GetDevice(s);

        int type = pIni.ReadInteger("Detector Type", key, kNotFittedType);
        // The ZYL panels coded types 0 to 7; a negative number is no code of either family.
        if (fConvert && type >= 0 && type < 8) {
            type *= 4;
            if (type == 0)
                type = kNotFittedType;
        }
        device.SetDevType(type);

        int zone = 0;
        // Types above 253 get placeholder names and zone 0, without reading the file's names or
        // zone.
        if (type > 253) {
            device.SetName(kNoNameAllocated);
            for (int k = 1; k <= kSubNameCount; ++k)
                device.SetSubName(k, kNoNameAllocated);
        } else {
            device.SetName(pIni.ReadString("Detector Names", key, kNoNameAllocated));
            for (int k = 1; k <= kSubNameCount; ++k)
                device.SetSubName(k, pIni.ReadString("Detector SubName" + IntToStr(k), key, kNoNameAllocated));
            zone = pIni.ReadInteger("Detector Zone", key, 1);
        }
        // Zones out of range fall back to 1, before any conversion.
        if (zone < 0 || zone > kLastZone)
            zone = 1;
        // Example: converted zone 35 becomes 35 - 33 = 2, and zone 33 becomes 0.
        if (fConvert && zone > kLastPanelZone)
            zone -= kLastPanelZone + 1;
        device.SetZone(zone);

        // Each element defaults to 255, so a device missing from SharedData reads element 1 as
        // 255.
        for (int k = 1; k <= kSharedDataCount; ++k)
            device.SetSharedData(k, pIni.ReadInteger("SharedData", key + "SD" + IntToStr(k), kNoSharedData));
        // Elements read from the file stand; defaults may replace them only when element 1 is 255.
        if (device.GetSharedData(1) != kNoSharedData)
            continue;
        // On a device with sub-addresses element 1 is the routing of sub-address 0, and 255 written in
        // the file says that sub-address is not used: the routing of the others stands.
        const std::string firstKey = key + "SD1";
        // The -1 default tells a 255 written in the file apart from a missing key.
        if (loop.Has_SubAddresses(s) && pIni.ReadInteger("SharedData", firstKey, -1) == kNoSharedData)
            continue;
        // SetDefaults may change the zone, so a fitted device gets back the zone read above.
        loop.SetDefaults(s);
        if (!IsNotFitted(type))
            device.SetZone(zone);
    }
}

void TZYLImport::ReadZones(const TIniFile& pIni)
{
    // Missing keys give kind 4 (normal) for day and night, with reset times of 0; no A or B time
    // rule is applied here.
    static constexpr std::array<int, 6> kDependancyDefaults = {4, 0, 0, 4, 0, 0};
    TZoneList& zones = *fSite.ZoneList();
    for (int z = 1; z <= kLastZone; ++z) {
        TZone& zone = *zones.GetZone(z);
        const std::string key = ZoneKey(z);
        // Unlike DefaultZoneName, zones 33 to 40 also default to "Zone n" here.
        zone.SetName(pIni.ReadString("Zone Config", key, "Zone " + IntToStr(z)));
        zone.SetSounderDelay(pIni.ReadInteger("SounderTimers", key, 0));
        zone.SetRemoteDelay(pIni.ReadInteger("RemoteTimers", key, 0));
        zone.SetRelay1Delay(pIni.ReadInteger("Relay1Timer", key, 0));
        zone.SetRelay2Delay(pIni.ReadInteger("Relay2Timer", key, 0));
        for (int k = 1; k <= 6; ++k)
            zone.SetDependancy(k, pIni.ReadInteger("Dependancy" + IntToStr(k), key,
                                                   kDependancyDefaults[static_cast<std::size_t>(k - 1)]));
        // The Detector flag is read from the SounderEnable section.
        zone.SetDetector(pIni.ReadBool("SounderEnable", key, false));
        zone.SetMCP(pIni.ReadBool("MCPEnable", key, false));
        zone.SetNonFire(pIni.ReadBool("NonFireEnable", key, false));
        zone.SetEndDelays(pIni.ReadBool("EndDelays", key, false));
        const std::string prefix = "Z" + IntToStr(z);
        for (int g = 1; g <= kLastGroup; ++g)
            zone.SetGroup(g, pIni.ReadInteger("GroupConfig", prefix + "G" + IntToStr(g), 0));
        for (int s = 1; s <= kRelay2Set; ++s)
            zone.SetZoneSet(s, pIni.ReadInteger("SetConfig", prefix + "S" + IntToStr(s), 0));
    }
    fSite.SetDelayTimer(pIni.ReadInteger("SetConfig", "DelayTimer", 0));
    // Zone 0's set entries are the silenceable flags of the sets and relays.
    TZone& special = *zones.GetZone(0);
    // The loop starts at 0, so zone 0's element 0 is also read, from key Z0S0.
    for (int s = 0; s <= kRelay2Set; ++s)
        special.SetZoneSet(s, pIni.ReadInteger("SetConfig", "Z0S" + IntToStr(s), 0));
}

void TZYLImport::ReadSite(const TIniFile& pIni)
{
    fSite.SetMaintenanceString(pIni.ReadString("Maintenance", "Text", std::string()));
    fSite.SetQuiescentString(pIni.ReadString("Quiescent", "Text", std::string()));
    fSite.SetMaintenanceDate(pIni.ReadDate("Maintenance", "Date", SigToday()));
    fSite.SetDateEnabled(pIni.ReadBool("Maintenance", "Enabled", false));
    fSite.SetAL2Code(pIni.ReadString("AccessCodes", "L2", std::string()));
    fSite.SetAL3Code(pIni.ReadString("AccessCodes", "L3", std::string()));
    fSite.SetFaultLockout(pIni.ReadInteger("FaultLockout", "Time", 10));
    // 65535 is the stored value for an infinite duration.
    fSite.SetPhasedDelay(pIni.ReadInteger("PhasedDelay", "Time", 65535));
    fSite.SetSoundersPulsed(pIni.ReadBool("PhasedDelay", "Pulsed On", true));

    const char* const site = "Site Config";
    fSite.SetClientName(pIni.ReadString(site, "Client Name", std::string()));
    fSite.SetClientAddress1(pIni.ReadString(site, "Client Address 1", std::string()));
    fSite.SetClientAddress2(pIni.ReadString(site, "Client Address 2", std::string()));
    fSite.SetClientAddress3(pIni.ReadString(site, "Client Address 3", std::string()));
    fSite.SetClientAddress4(pIni.ReadString(site, "Client Address 4", std::string()));
    fSite.SetClientAddress5(pIni.ReadString(site, "Client Address 5", std::string()));
    fSite.SetPanelLocation(pIni.ReadString(site, "Alarm Position", std::string()));
    fSite.SetInstallerName(pIni.ReadString(site, "Installer Name", std::string()));
    fSite.SetInstallerAddress1(pIni.ReadString(site, "Installer Address 1", std::string()));
    fSite.SetInstallerAddress2(pIni.ReadString(site, "Installer Address 2", std::string()));
    fSite.SetInstallerAddress3(pIni.ReadString(site, "Installer Address 3", std::string()));
    fSite.SetInstallerAddress4(pIni.ReadString(site, "Installer Address 4", std::string()));
    fSite.SetInstallerAddress5(pIni.ReadString(site, "Installer Address 5", std::string()));
    fSite.SetEngineer(pIni.ReadString(site, "Engineer Name", std::string()));
    fSite.SetEngineerNo(pIni.ReadString(site, "Service Number", std::string()));
    // These key names begin with a space and are looked up exactly as written.
    fSite.SetNightBegin(pIni.ReadString(site, " Night Begins", "00:00"));
    fSite.SetNightEnd(pIni.ReadString(site, " Night Ends", "00:00"));
    fSite.SetReCalTime(pIni.ReadString(site, "ReCalibrate at", "04:00"));

    fSite.SetInvestigationPeriod(pIni.ReadInteger("Investigation", "Period", 300));
    fSite.SetInvestigationPeriod1(pIni.ReadInteger("Investigation", "Period1", 180));
    fSite.SetPanelSounder1_Group(pIni.ReadInteger("Panel_Sounder_Groups", "P1", 1));
    fSite.SetPanelSounder2_Group(pIni.ReadInteger("Panel_Sounder_Groups", "P2", 2));
    fSite.SetDay_Enable_Flags(pIni.ReadInteger("Enable_Flags", "Day", 0));
    fSite.SetNight_Enable_Flags(pIni.ReadInteger("Enable_Flags", "Night", 0));
    fSite.SetDiscovery_Polling_LED(pIni.ReadBool("Polling_LED", "Enabled", false));
    fSite.SetMCP_Delay(pIni.ReadInteger(site, "MCP Delay", 1));
    fSite.SetDetector_Delay(pIni.ReadInteger(site, "Detector Delay", 9));
    fSite.SetIO_Delay(pIni.ReadInteger(site, "IO Delay", 1));
    fSite.SetReSound_Function(pIni.ReadBool(site, "Re_Sound", false));
    fSite.SetBST_Adjustment(pIni.ReadBool("BST Adjustment", "Enabled", true));
    fSite.SetRealTime_Event_Output(pIni.ReadBool("RealTime Event Output", "Enabled", false));
    // Tones are indices into the protocol's tone lists, counted from 0.
    fSite.SetIntermittentTone(pIni.ReadInteger("Tone", "Int", 1));
    fSite.SetContinuousTone(pIni.ReadInteger("Tone", "Cont", 0));
}

void TZYLImport::ReadNetwork(const TIniFile& pIni)
{
    TRepeaterList& repeaters = *fSite.RepeaterList();
    TKRN_Network& network = *fSite.KRN_Network();
    // Each of panels 1 to 8 gives a repeater entry and five accept flags, all off when missing.
    for (int p = 1; p <= kNetworkPanelCount; ++p) {
        const std::string repeater = "Repeater" + IntToStr(p);
        repeaters.GetRepeater(p)->SetName(pIni.ReadString("Repeater Name", repeater, std::string()));
        repeaters.GetRepeater(p)->SetFitted(pIni.ReadBool("Repeater Fitted", repeater, false));
        const std::string panel = "Panel" + IntToStr(p);
        network.SetPAccept_Faults(p, pIni.ReadBool("Accept Faults", panel, false));
        network.SetPAccept_Alarms(p, pIni.ReadBool("Accept Alarms", panel, false));
        network.SetPAccept_Controls(p, pIni.ReadBool("Accept Controls", panel, false));
        network.SetPAccept_Disablements(p, pIni.ReadBool("Accept Disablements", panel, false));
        network.SetPAccept_Occupied(p, pIni.ReadBool("Accept Occupied", panel, false));
    }
    repeaters.SetPanelName(pIni.ReadString("Network Config", "Panel Name", "Main Panel"));
    repeaters.SetSegment(pIni.ReadInteger("Network Config", "Segment Number", 1));
}

void TZYLImport::ReadComments(const std::string& pFileName)
{
    const std::filesystem::path comments = CommentsFile(pFileName);
    std::optional<std::string> richText;
    // When there is no comments file, or reading it gives no value, the comments end up empty.
    if (!comments.empty())
        richText = SigReadFileBytes(comments.string());
    fSite.Comments()->SetText(richText ? fHost.LoadComments(*richText) : std::string());
}

void TZYLImport::RebuildNames(TZYLImportResult& pResult)
{
    TDeviceNameList ownList;
    // Without a list from the caller, a local one is rebuilt and then dropped, so only the
    // overflow check has an effect.
    TDeviceNameList& names = fNames ? *fNames : ownList;
    try {
        names.Rebuild_List(*fSite.ZYLLoop1(), *fSite.ZYLLoop2());
    } catch (const ESigError& e) {
        // More names than the panel stores: every device keeps its name, the rest of the file is still
        // read, and the error is shown at the end.
        pResult.Problems.push_back(e.what());
    }
}

void TZYLImport::ReadRules(const TIniFile& pIni)
{
    TC_ETable& table = *fSite.C_ETable();
    // Example: "12/3/0/7/1/4/" stores 12, 3, 0, 7, 1 and 4 in elements 1 to 6 of rule r.
    for (int r = 1; r <= kCERuleCount; ++r) {
        // Six decimal numbers, each followed by "/"; each element is stored as it is read, so a field
        // that is no number ends the import with the elements before it in place.
        const std::string value = pIni.ReadString("C_EEvent", "Event" + IntToStr(r), "0/0/0/0/0/0/");
        std::string_view rest = value;
        for (int k = 1; k <= 6; ++k) {
            const std::size_t slash = rest.find('/');
            table.GetC_ETable(r)->SetC_EArray(k, StrToInt(rest.substr(0, slash)));
            // With no slash left, the whole rest is taken as the last number, and any later
            // elements read from an empty rest.
            rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        }
    }
    // A time event whose key is missing defaults to "00:00".
    for (int t = 1; t <= kCERuleCount; ++t)
        table.SetTime_Event(t, pIni.ReadString("C_ETimes", "Event" + IntToStr(t), "00:00"));
}

} // namespace krn
