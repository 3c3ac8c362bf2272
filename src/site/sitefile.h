#pragma once

#include "framework/memoproperty.h"
#include "framework/sigbooleanproperty.h"
#include "framework/sigdatetimeproperty.h"
#include "framework/sigenumproperty.h"
#include "framework/sigfileproperty.h"
#include "framework/sigintegerproperty.h"
#include "framework/sigtextproperty.h"
#include "site/cetable.h"
#include "site/grouplist.h"
#include "site/krnnetwork.h"
#include "site/repeaterlist.h"
#include "site/systemtype.h"
#include "site/zonelist.h"
#include "site/zylloop.h"

#include <string>
#include <vector>

namespace krn {

// The "System Type" of a site. A file may only name one of the five protocols: any other text is
// refused (the protocol stays as it was) and reported as a problem of its line.
class TSystemTypeProperty : public TSigEnum<TSystemType> {
public:
    using TSigEnum<TSystemType>::TSigEnum;

    // Stores the protocol's identifier as the enumeration spells it. A text that names no protocol
    // raises "Illegal Value", or while a file is read is held back for Load to report.
    void SetValue(const std::string& V) override;
    bool Load(const TSigLines& pFile, int& pLine, bool pAllowUndo, bool pIsDirty, tErrorList* pErrors) override;

private:
    bool fRefused = false;
};

// The panel's limit on a zone's total output delay when the button catalogue gives none, in seconds.
inline constexpr int kDefaultMaxOutputDelay = 600;
// What the zone page and the zone transfers say about output delays over the limit.
inline constexpr const char* kOutputDelayLimitWarning = "Total output delay cannot exceed";
inline constexpr const char* kOutputDelayLimitError =
    "There are output delays exceeding 10 Minutes which MUST be resolved";
// The second line of the zone page's delay prompt: the limit in whole minutes and " Minutes".
std::string OutputDelayLimitText(int pMaxOutputDelay);

// The firmware version a panel that reports no main version is taken to run.
inline constexpr const char* kDefaultMainVersion = "09A06";
// The text of a firmware version nobody has read from the panel.
inline constexpr const char* kNotAvailable = "Not Available";

// Firmware versions compare as texts, in plain character order ("Not Available" sorts above every
// version).
bool VersionNotBelow(const std::string& pVersion, const std::string& pGate);
bool VersionAbove(const std::string& pVersion, const std::string& pGate);

// The site document: the complete configuration of one panel, filed as a "KRNTools" document.
class TSiteFile : public TSigFileProperty {
public:
    static constexpr const char* kDocumentName = "KRNTools";

    TSiteFile();

    // Sections.
    TC_ETable* C_ETable() const { return fC_ETable; }
    TZoneList* ZoneList() const { return fZoneList; }
    TRepeaterList* RepeaterList() const { return fRepeaterList; }
    TGroupList* GroupList() const { return fGroupList; }
    TKRN_Network* KRN_Network() const { return fKRN_Network; }
    TZYLLoop* ZYLLoop1() const { return fZYLLoop1; }
    TZYLLoop* ZYLLoop2() const { return fZYLLoop2; }
    TMemoProperty* Comments() const { return fComments; }

    // The loop protocol of both loops. Writing it resets the tone indexes: Apollo 0 and 0, Hochiki and
    // VANT alert 1 and evacuation 0; System Sensor and Nittan leave them as they are. It does not clear
    // the loops.
    TSystemType SystemType() const { return fSystemType->ValueAsEnum(); }
    void SetSystemType(TSystemType Value);
    // Device slots of a loop in use for the protocol: 253, 254, 198, 126, 255.
    int NoLoopDevices() const;

    int NoOfLoops() const { return fNoOfLoops->ValueAsInt(); }
    void SetNoOfLoops(int Value) { fNoOfLoops->SetValueAsInt(Value); }
    bool DateEnabled() const { return fDateEnabled->ValueAsBool(); }
    void SetDateEnabled(bool Value) { fDateEnabled->SetValueAsBool(Value); }
    bool SoundersPulsed() const { return fSoundersPulsed->ValueAsBool(); }
    void SetSoundersPulsed(bool Value) { fSoundersPulsed->SetValueAsBool(Value); }
    bool CopyTime() const { return fCopyTime->ValueAsBool(); }
    void SetCopyTime(bool Value) { fCopyTime->SetValueAsBool(Value); }
    int FaultLockout() const { return fFaultLockout->ValueAsInt(); }
    void SetFaultLockout(int Value) { fFaultLockout->SetValueAsInt(Value); }
    // Seconds; 65535 means no phased evacuation.
    int PhasedDelay() const { return fPhasedDelay->ValueAsInt(); }
    void SetPhasedDelay(int Value) { fPhasedDelay->SetValueAsInt(Value); }
    int InvestigationPeriod() const { return fInvestigationPeriod->ValueAsInt(); }
    void SetInvestigationPeriod(int Value) { fInvestigationPeriod->SetValueAsInt(Value); }
    int InvestigationPeriod1() const { return fInvestigationPeriod1->ValueAsInt(); }
    void SetInvestigationPeriod1(int Value) { fInvestigationPeriod1->SetValueAsInt(Value); }
    std::string PanelLocation() const { return fPanelLocation->Value(); }
    void SetPanelLocation(const std::string& Value) { fPanelLocation->SetValue(Value); }
    std::string EngineerNo() const { return fEngineerNo->Value(); }
    void SetEngineerNo(const std::string& Value) { fEngineerNo->SetValue(Value); }
    std::string MaintenanceString() const { return fMaintenanceString->Value(); }
    void SetMaintenanceString(const std::string& Value) { fMaintenanceString->SetValue(Value); }
    std::string QuiescentString() const { return fQuiescentString->Value(); }
    void SetQuiescentString(const std::string& Value) { fQuiescentString->SetValue(Value); }
    std::string Engineer() const { return fEngineer->Value(); }
    void SetEngineer(const std::string& Value) { fEngineer->SetValue(Value); }
    TSigDate MaintenanceDate() const { return fMaintenanceDate->ValueAsDate(); }
    void SetMaintenanceDate(const TSigDate& Value) { fMaintenanceDate->SetValueAsDate(Value); }
    TSigDateTimeProperty* MaintenanceDateProperty() const { return fMaintenanceDate; }
    std::string AL3Code() const { return fAL3Code->Value(); }
    void SetAL3Code(const std::string& Value) { fAL3Code->SetValue(Value); }
    std::string AL2Code() const { return fAL2Code->Value(); }
    void SetAL2Code(const std::string& Value) { fAL2Code->SetValue(Value); }
    std::string ClientName() const { return fClientName->Value(); }
    void SetClientName(const std::string& Value) { fClientName->SetValue(Value); }
    // Firmware versions of the panel's loop drivers, front panel and main processor.
    std::string Loop2() const { return fLoop2->Value(); }
    void SetLoop2(const std::string& Value) { fLoop2->SetValue(Value); }
    std::string FrontPanel() const { return fFrontPanel->Value(); }
    void SetFrontPanel(const std::string& Value) { fFrontPanel->SetValue(Value); }
    std::string Loop1() const { return fLoop1->Value(); }
    void SetLoop1(const std::string& Value) { fLoop1->SetValue(Value); }
    // "09A06" when the stored text is empty.
    std::string MainVersion() const;
    void SetMainVersion(const std::string& Value) { fMainVersion->SetValue(Value); }
    std::string InstallerName() const { return fInstallerName->Value(); }
    void SetInstallerName(const std::string& Value) { fInstallerName->SetValue(Value); }
    std::string ClientAddress1() const { return fClientAddress1->Value(); }
    void SetClientAddress1(const std::string& Value) { fClientAddress1->SetValue(Value); }
    std::string ClientAddress2() const { return fClientAddress2->Value(); }
    void SetClientAddress2(const std::string& Value) { fClientAddress2->SetValue(Value); }
    std::string ClientAddress3() const { return fClientAddress3->Value(); }
    void SetClientAddress3(const std::string& Value) { fClientAddress3->SetValue(Value); }
    std::string ClientAddress4() const { return fClientAddress4->Value(); }
    void SetClientAddress4(const std::string& Value) { fClientAddress4->SetValue(Value); }
    std::string ClientAddress5() const { return fClientAddress5->Value(); }
    void SetClientAddress5(const std::string& Value) { fClientAddress5->SetValue(Value); }
    std::string InstallerAddress1() const { return fInstallerAddress1->Value(); }
    void SetInstallerAddress1(const std::string& Value) { fInstallerAddress1->SetValue(Value); }
    std::string InstallerAddress2() const { return fInstallerAddress2->Value(); }
    void SetInstallerAddress2(const std::string& Value) { fInstallerAddress2->SetValue(Value); }
    std::string InstallerAddress3() const { return fInstallerAddress3->Value(); }
    void SetInstallerAddress3(const std::string& Value) { fInstallerAddress3->SetValue(Value); }
    std::string InstallerAddress4() const { return fInstallerAddress4->Value(); }
    void SetInstallerAddress4(const std::string& Value) { fInstallerAddress4->SetValue(Value); }
    std::string InstallerAddress5() const { return fInstallerAddress5->Value(); }
    void SetInstallerAddress5(const std::string& Value) { fInstallerAddress5->SetValue(Value); }
    // Times of day, "hh:mm".
    std::string NightBegin() const { return fNightBegin->Value(); }
    void SetNightBegin(const std::string& Value) { fNightBegin->SetValue(Value); }
    std::string NightEnd() const { return fNightEnd->Value(); }
    void SetNightEnd(const std::string& Value) { fNightEnd->SetValue(Value); }
    std::string ReCalTime() const { return fReCalTime->Value(); }
    void SetReCalTime(const std::string& Value) { fReCalTime->SetValue(Value); }
    int PanelSounder1_Group() const { return fPanelSounder1_Group->ValueAsInt(); }
    void SetPanelSounder1_Group(int Value) { fPanelSounder1_Group->SetValueAsInt(Value); }
    int PanelSounder2_Group() const { return fPanelSounder2_Group->ValueAsInt(); }
    void SetPanelSounder2_Group(int Value) { fPanelSounder2_Group->SetValueAsInt(Value); }
    // Weekdays, bit 0 Monday to bit 6 Sunday.
    int Day_Enable_Flags() const { return fDay_Enable_Flags->ValueAsInt(); }
    void SetDay_Enable_Flags(int Value) { fDay_Enable_Flags->SetValueAsInt(Value); }
    int Night_Enable_Flags() const { return fNight_Enable_Flags->ValueAsInt(); }
    void SetNight_Enable_Flags(int Value) { fNight_Enable_Flags->SetValueAsInt(Value); }
    bool Discovery_Polling_LED() const { return fDiscovery_Polling_LED->ValueAsBool(); }
    void SetDiscovery_Polling_LED(bool Value) { fDiscovery_Polling_LED->SetValueAsBool(Value); }
    int MCP_Delay() const { return fMCP_Delay->ValueAsInt(); }
    void SetMCP_Delay(int Value) { fMCP_Delay->SetValueAsInt(Value); }
    int Detector_Delay() const { return fDetector_Delay->ValueAsInt(); }
    void SetDetector_Delay(int Value) { fDetector_Delay->SetValueAsInt(Value); }
    int IO_Delay() const { return fIO_Delay->ValueAsInt(); }
    void SetIO_Delay(int Value) { fIO_Delay->SetValueAsInt(Value); }
    bool ReSound_Function() const { return fReSound_Function->ValueAsBool(); }
    void SetReSound_Function(bool Value) { fReSound_Function->SetValueAsBool(Value); }
    bool BST_Adjustment() const { return fBST_Adjustment->ValueAsBool(); }
    void SetBST_Adjustment(bool Value) { fBST_Adjustment->SetValueAsBool(Value); }
    bool RealTime_Event_Output() const { return fRealTime_Event_Output->ValueAsBool(); }
    void SetRealTime_Event_Output(bool Value) { fRealTime_Event_Output->SetValueAsBool(Value); }
    int PanelNumber() const { return fPanelNumber->ValueAsInt(); }
    void SetPanelNumber(int Value) { fPanelNumber->SetValueAsInt(Value); }
    int IntermittentTone() const { return fIntermittentTone->ValueAsInt(); }
    void SetIntermittentTone(int Value) { fIntermittentTone->SetValueAsInt(Value); }
    int ContinuousTone() const { return fContinuousTone->ValueAsInt(); }
    void SetContinuousTone(int Value) { fContinuousTone->SetValueAsInt(Value); }
    // Seconds; 65535 means infinite.
    int DelayTimer() const { return fDelayTimer->ValueAsInt(); }
    void SetDelayTimer(int Value) { fDelayTimer->SetValueAsInt(Value); }

    // Which options of the site page the panel's firmware offers (by MainVersion).
    bool OffersBST_Adjustment() const;
    bool OffersRealTime_Event_Output() const;
    bool OffersAlarmVerification() const; // MCP_Delay, IO_Delay, Detector_Delay
    bool OffersDiscovery_Polling_LED() const;
    bool OffersReCalTime() const;

    // The name of networked panel p (1 to 8) is kept in step with zone 32 + p: renaming the panel
    // renames both the repeater entry and the zone.
    void SetNetworkPanelName(int p, const std::string& pName);
    // The name the network page shows for this panel: that of zone 32 + PanelNumber (empty when the
    // panel number is outside 1 to 8).
    std::string OwnPanelZoneName() const;

    // The panel accepts a total output delay (InvestigationPeriod + InvestigationPeriod1 + the zone's
    // delay) of at most pMaxOutputDelay seconds; the total counts only for zones whose day or night
    // dependency kind is "Investigation". Whether zone pZone with the delay pDelay exceeds the limit:
    bool ExceedsOutputDelayLimit(int pZone, int pDelay, int pMaxOutputDelay) const;
    // The zones 1 to 40 whose sounder delay exceeds the limit, in order. A save of the zones, and the
    // save of everything, show kOutputDelayLimitError once per zone and do not start when there is one.
    std::vector<int> ZonesExceedingOutputDelayLimit(int pMaxOutputDelay) const;

    // An empty site of the same protocol, on which a file is tried before it is opened.
    std::unique_ptr<TSigFileProperty> NewEmptyDocument() const override;
    // Resets every section to its defaults, keeping the loop protocol.
    void Clear() override;

private:
    TC_ETable* fC_ETable;
    TZoneList* fZoneList;
    TRepeaterList* fRepeaterList;
    TGroupList* fGroupList;
    TKRN_Network* fKRN_Network;
    TSigIntegerProperty* fNoOfLoops;
    TSystemTypeProperty* fSystemType;
    TZYLLoop* fZYLLoop1;
    TZYLLoop* fZYLLoop2;
    TSigBooleanProperty* fDateEnabled;
    TSigBooleanProperty* fSoundersPulsed;
    TSigBooleanProperty* fCopyTime;
    TSigIntegerProperty* fFaultLockout;
    TSigIntegerProperty* fPhasedDelay;
    TSigIntegerProperty* fInvestigationPeriod;
    TSigIntegerProperty* fInvestigationPeriod1;
    TSigTextProperty* fPanelLocation;
    TSigTextProperty* fEngineerNo;
    TSigTextProperty* fMaintenanceString;
    TSigTextProperty* fQuiescentString;
    TSigTextProperty* fEngineer;
    TSigDateTimeProperty* fMaintenanceDate;
    TSigTextProperty* fAL3Code;
    TSigTextProperty* fAL2Code;
    TSigTextProperty* fClientName;
    TSigTextProperty* fLoop2;
    TSigTextProperty* fFrontPanel;
    TSigTextProperty* fLoop1;
    TSigTextProperty* fMainVersion;
    TSigTextProperty* fInstallerName;
    TSigTextProperty* fClientAddress3;
    TSigTextProperty* fClientAddress2;
    TSigTextProperty* fClientAddress1;
    TSigTextProperty* fClientAddress5;
    TSigTextProperty* fClientAddress4;
    TSigTextProperty* fInstallerAddress3;
    TSigTextProperty* fInstallerAddress2;
    TSigTextProperty* fInstallerAddress1;
    TSigTextProperty* fInstallerAddress5;
    TSigTextProperty* fInstallerAddress4;
    TSigTextProperty* fNightBegin;
    TSigTextProperty* fNightEnd;
    TSigTextProperty* fReCalTime;
    TSigIntegerProperty* fPanelSounder1_Group;
    TSigIntegerProperty* fPanelSounder2_Group;
    TSigIntegerProperty* fDay_Enable_Flags;
    TSigIntegerProperty* fNight_Enable_Flags;
    TSigBooleanProperty* fDiscovery_Polling_LED;
    TSigIntegerProperty* fMCP_Delay;
    TSigIntegerProperty* fDetector_Delay;
    TSigIntegerProperty* fIO_Delay;
    TSigBooleanProperty* fReSound_Function;
    TSigBooleanProperty* fBST_Adjustment;
    TSigBooleanProperty* fRealTime_Event_Output;
    TSigIntegerProperty* fPanelNumber;
    TMemoProperty* fComments;
    TSigIntegerProperty* fIntermittentTone;
    TSigIntegerProperty* fContinuousTone;
    TSigIntegerProperty* fDelayTimer;
};

} // namespace krn
