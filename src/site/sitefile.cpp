/*
 * Implements the site document. Its constructor creates every section and setting as a named child
 * property, and the header's accessors read and write those children. Writing the loop protocol
 * also resets the tone indexes. Clear keeps the protocol across the base reset before restoring
 * each default, which is why NewEmptyDocument sets the protocol before clearing. Firmware-gated
 * options compare MainVersion as plain text with fixed version strings, and the output delay
 * checks add the two investigation periods to a zone's own delay.
 */
#include "site/sitefile.h"

#include "framework/errorlist.h"
#include "framework/sigerror.h"
#include "framework/sigstrings.h"
#include "site/devicecatalogue.h"

namespace krn {

void TSystemTypeProperty::SetValue(const std::string& V)
{
    // A negative ordinal is refused. Outside file reading, the caller gets the exception. While a
    // file is read, the value stays as it was and fRefused marks the refusal for Load. Otherwise
    // the ordinal is taken relative to the enumeration's low bound to pick the identifier.
    const int ordinal = StrToInt(V);
    if (ordinal < 0) {
        if (!LoadingFromFile())
            throw EConvertError("Illegal Value");
        fRefused = true;
        return;
    }
    TSigEnum<TSystemType>::SetValue(EnumType().Identifiers[static_cast<std::size_t>(ordinal - EnumType().Low)]);
}

bool TSystemTypeProperty::Load(const TSigLines& pFile, int& pLine, bool pAllowUndo, bool pIsDirty, tErrorList* pErrors)
{
    // The mark is cleared before reporting, so each refusal is reported at most once; with no
    // error list it is dropped without a report.
    if (fRefused) {
        fRefused = false;
        // The line that named the protocol is the one just read.
        if (pErrors)
            pErrors->Add(pLine - 1, "Illegal Value");
    }
    return TSigEnum<TSystemType>::Load(pFile, pLine, pAllowUndo, pIsDirty, pErrors);
}

std::string OutputDelayLimitText(int pMaxOutputDelay)
{
    // Whole minutes, truncated: 600 gives "10 Minutes", and so does 659.
    return IntToStr(pMaxOutputDelay / 60) + " Minutes";
}

bool VersionNotBelow(const std::string& pVersion, const std::string& pGate)
{
    // Compared character by character: "09A07" is not below the gate "09A00", "08A43" is, and an
    // empty version is below every gate.
    return pVersion.compare(pGate) >= 0;
}

bool VersionAbove(const std::string& pVersion, const std::string& pGate)
{
    return pVersion.compare(pGate) > 0;
}

TSiteFile::TSiteFile() : TSigFileProperty(kDocumentName)
{
    // These names are the keys under which the children are matched, both in files and by the
    // comparer ("Loop 1", "Zone List", "Group List", "C_E Table", ...).
    fC_ETable = NewProperty<TC_ETable>("C_E Table", this);
    fZoneList = NewProperty<TZoneList>("Zone List", this);
    fRepeaterList = NewProperty<TRepeaterList>("Repeater List", this);
    fGroupList = NewProperty<TGroupList>("Group List", this);
    fKRN_Network = NewProperty<TKRN_Network>("KRN Network", this);
    fNoOfLoops = NewProperty<TSigIntegerProperty>("Loop Count", this);
    fSystemType = NewProperty<TSystemTypeProperty>("System Type", this);
    fZYLLoop1 = NewProperty<TZYLLoop>("Loop 1", this);
    fZYLLoop2 = NewProperty<TZYLLoop>("Loop 2", this);
    fDateEnabled = NewProperty<TSigBooleanProperty>("DateEnabled", this);
    fSoundersPulsed = NewProperty<TSigBooleanProperty>("SoundersPulsed", this);
    fCopyTime = NewProperty<TSigBooleanProperty>("CopyTime", this);
    fFaultLockout = NewProperty<TSigIntegerProperty>("FaultLockout", this);
    fPhasedDelay = NewProperty<TSigIntegerProperty>("PhasedDelay", this);
    fInvestigationPeriod = NewProperty<TSigIntegerProperty>("InvestigationPeriod", this);
    fInvestigationPeriod1 = NewProperty<TSigIntegerProperty>("InvestigationPeriod1", this);
    fPanelLocation = NewProperty<TSigTextProperty>("PanelLocation", this);
    fEngineerNo = NewProperty<TSigTextProperty>("EngineerNo", this);
    fMaintenanceString = NewProperty<TSigTextProperty>("MaintenanceString", this);
    fQuiescentString = NewProperty<TSigTextProperty>("QuiescentString", this);
    fEngineer = NewProperty<TSigTextProperty>("Engineer", this);
    fMaintenanceDate = NewProperty<TSigDateTimeProperty>("MaintenanceDate", this);
    fAL3Code = NewProperty<TSigTextProperty>("AL3Code", this);
    fAL2Code = NewProperty<TSigTextProperty>("AL2Code", this);
    fClientName = NewProperty<TSigTextProperty>("ClientName", this);
    fLoop2 = NewProperty<TSigTextProperty>("Loop2", this);
    fFrontPanel = NewProperty<TSigTextProperty>("FrontPanel", this);
    fLoop1 = NewProperty<TSigTextProperty>("Loop1", this);
    fMainVersion = NewProperty<TSigTextProperty>("MainVersion", this);
    fInstallerName = NewProperty<TSigTextProperty>("Installer", this);
    fClientAddress3 = NewProperty<TSigTextProperty>("ClientAddress3", this);
    fClientAddress2 = NewProperty<TSigTextProperty>("ClientAddress2", this);
    fClientAddress1 = NewProperty<TSigTextProperty>("ClientAddress1", this);
    fClientAddress5 = NewProperty<TSigTextProperty>("ClientAddress5", this);
    fClientAddress4 = NewProperty<TSigTextProperty>("ClientAddress4", this);
    fInstallerAddress3 = NewProperty<TSigTextProperty>("InstallerAddress3", this);
    fInstallerAddress2 = NewProperty<TSigTextProperty>("InstallerAddress2", this);
    fInstallerAddress1 = NewProperty<TSigTextProperty>("InstallerAddress1", this);
    fInstallerAddress5 = NewProperty<TSigTextProperty>("InstallerAddress5", this);
    fInstallerAddress4 = NewProperty<TSigTextProperty>("InstallerAddress4", this);
    fNightBegin = NewProperty<TSigTextProperty>("NightBegin", this);
    fNightEnd = NewProperty<TSigTextProperty>("NightEnd", this);
    fReCalTime = NewProperty<TSigTextProperty>("ReCal", this);
    fPanelSounder1_Group = NewProperty<TSigIntegerProperty>("PanelSounder1_Group", this);
    fPanelSounder2_Group = NewProperty<TSigIntegerProperty>("PanelSounder2_Group", this);
    fDay_Enable_Flags = NewProperty<TSigIntegerProperty>("Day_Enable_Flags", this);
    fNight_Enable_Flags = NewProperty<TSigIntegerProperty>("Night_Enable_Flags", this);
    fDiscovery_Polling_LED = NewProperty<TSigBooleanProperty>("Polling_LED", this);
    fMCP_Delay = NewProperty<TSigIntegerProperty>("MCP_Delay", this);
    fDetector_Delay = NewProperty<TSigIntegerProperty>("Detector_Delay", this);
    fIO_Delay = NewProperty<TSigIntegerProperty>("IO_Delay", this);
    fReSound_Function = NewProperty<TSigBooleanProperty>("ReSound_Function", this);
    fBST_Adjustment = NewProperty<TSigBooleanProperty>("BST_Adjustment", this);
    fRealTime_Event_Output = NewProperty<TSigBooleanProperty>("RealTime_Event_Output", this);
    fPanelNumber = NewProperty<TSigIntegerProperty>("Panel Number", this);
    fComments = NewProperty<TMemoProperty>("Comments", this);
    fIntermittentTone = NewProperty<TSigIntegerProperty>("Intermittent Tone", this);
    fContinuousTone = NewProperty<TSigIntegerProperty>("Continuous Tone", this);
    fDelayTimer = NewProperty<TSigIntegerProperty>("Delay Timer", this);
}

void TSiteFile::SetSystemType(TSystemType Value)
{
    fSystemType->SetValueAsEnum(Value);
    // The protocol is stored first; System Sensor and Nittan leave both tone indexes untouched.
    switch (Value) {
    case TSystemType::stApolloLoop:
        SetIntermittentTone(0);
        SetContinuousTone(0);
        break;
    case TSystemType::stHochikiLoop:
    case TSystemType::stVANTLoop:
        SetIntermittentTone(1);
        SetContinuousTone(0);
        break;
    case TSystemType::stSysSensorLoop:
    case TSystemType::stNittanLoop:
        break;
    }
}

int TSiteFile::NoLoopDevices() const
{
    return krn::NoLoopDevices(SystemType());
}

std::string TSiteFile::MainVersion() const
{
    const std::string v = fMainVersion->Value();
    // An empty text counts as the default version, so the checks below treat such a panel as
    // running it: "09A06" offers BST adjustment (not below "09A00") but not real-time event output
    // (below "09A07").
    return v.empty() ? std::string(kDefaultMainVersion) : v;
}

bool TSiteFile::OffersBST_Adjustment() const
{
    return VersionNotBelow(MainVersion(), "09A00");
}

bool TSiteFile::OffersRealTime_Event_Output() const
{
    return VersionNotBelow(MainVersion(), "09A07");
}

bool TSiteFile::OffersAlarmVerification() const
{
    // Strictly above: "08A43" itself does not offer it, "08A44" does. "Not Available", which Clear
    // stores, sorts above every gate, so a freshly cleared site passes all three version-only
    // checks.
    return VersionAbove(MainVersion(), "08A43");
}

bool TSiteFile::OffersDiscovery_Polling_LED() const
{
    const TSystemType protocol = SystemType();
    // VANT offers it on any firmware and Apollo only above "08A31"; Hochiki, System Sensor and
    // Nittan never do.
    return (protocol == TSystemType::stApolloLoop && VersionAbove(MainVersion(), "08A31")) ||
           protocol == TSystemType::stVANTLoop;
}

bool TSiteFile::OffersReCalTime() const
{
    const TSystemType protocol = SystemType();
    // Hochiki offers it on any firmware and Apollo only above "08A31"; VANT, System Sensor and
    // Nittan never do.
    return (protocol == TSystemType::stApolloLoop && VersionAbove(MainVersion(), "08A31")) ||
           protocol == TSystemType::stHochikiLoop;
}

void TSiteFile::SetNetworkPanelName(int p, const std::string& pName)
{
    // The repeater entry and zone kLastPanelZone + p are written together so that both show the
    // same name.
    fRepeaterList->GetRepeater(p)->SetName(pName);
    fZoneList->GetZone(kLastPanelZone + p)->SetName(pName);
}

std::string TSiteFile::OwnPanelZoneName() const
{
    const int p = PanelNumber();
    // A panel number outside 1 to kNetworkPanelCount gives an empty name instead of reading some
    // other zone.
    if (p < 1 || p > kNetworkPanelCount)
        return {};
    return fZoneList->GetZone(kLastPanelZone + p)->Name();
}

bool TSiteFile::ExceedsOutputDelayLimit(int pZone, int pDelay, int pMaxOutputDelay) const
{
    // A zone that does not use investigation is never over the limit, whatever its delay.
    if (!fZoneList->GetZone(pZone)->UsesInvestigation())
        return false;
    // Summed as long long so that three large ints cannot overflow. With the default periods 300 +
    // 180, a delay of 120 gives 600, which is not over a 600 limit; a delay of 121 gives 601,
    // which is.
    const long long total =
        static_cast<long long>(InvestigationPeriod()) + InvestigationPeriod1() + static_cast<long long>(pDelay);
    return total > pMaxOutputDelay;
}

std::vector<int> TSiteFile::ZonesExceedingOutputDelayLimit(int pMaxOutputDelay) const
{
    std::vector<int> zones;
    // Zone 0 is not checked; each zone is tested with its own sounder delay.
    for (int z = 1; z <= kLastZone; ++z)
        if (ExceedsOutputDelayLimit(z, fZoneList->GetZone(z)->SounderDelay(), pMaxOutputDelay))
            zones.push_back(z);
    return zones;
}

std::unique_ptr<TSigFileProperty> TSiteFile::NewEmptyDocument() const
{
    // The protocol is set before Clear because Clear keeps whatever protocol the site already has.
    auto site = NewRoot<TSiteFile>();
    site->SetSystemType(SystemType());
    site->Clear();
    return site;
}

void TSiteFile::Clear()
{
    // Read before the base Clear resets the children and written back after it, so the tone
    // indexes are also reset for that protocol.
    const TSystemType protocol = SystemType();
    TSigFileProperty::Clear();
    SetSystemType(protocol);
    SetMainVersion(std::string());
    SetMaintenanceDate(SigToday());
    SetMaintenanceString("Call the Engineer");
    SetQuiescentString("KRN Fire Panel");
    SetPanelNumber(1);
    SetNoOfLoops(2);
    fZoneList->GetZone(0)->SetZoneSet(kRelay1Set, 1);
    SetAL2Code("4132");
    SetAL3Code("2314");
    SetMaintenanceDate(TSigDate{std::chrono::year(2099), std::chrono::January, std::chrono::day(1)});
    SetDateEnabled(false);
    SetPhasedDelay(65535);
    SetSoundersPulsed(false);
    SetFaultLockout(10);
    SetCopyTime(true);
    // Together 480 seconds, which leaves an investigation zone 120 seconds of its own delay under
    // the default 600-second limit.
    SetInvestigationPeriod(300);
    SetInvestigationPeriod1(180);
    SetNightBegin("00:00");
    SetNightEnd("00:00");
    SetReCalTime("04:00");
    SetPanelSounder1_Group(1);
    SetPanelSounder2_Group(2);
    SetDay_Enable_Flags(0);
    SetNight_Enable_Flags(0);
    SetDiscovery_Polling_LED(true);
    SetBST_Adjustment(true);
    SetRealTime_Event_Output(false);
    SetMCP_Delay(1);
    SetIO_Delay(1);
    SetDetector_Delay(5);
    // The firmware versions read "Not Available" until a panel is read, and that text passes every
    // version gate.
    SetMainVersion(kNotAvailable);
    SetLoop1(kNotAvailable);
    SetFrontPanel(kNotAvailable);
    SetLoop2(kNotAvailable);
    SetDelayTimer(300);
    SetReSound_Function(false);
}

} // namespace krn
