#pragma once

// A small Apollo site for the report tests: a few devices of each kind on loop 1 (a detector with a
// base sounder, an input/output unit, a sounder), nothing on loop 2, a zone with the longest delays,
// group and set states of every kind, two rules and a networked panel.
#include "site/cecodec.h"
#include "site/populatedsite.h"
#include "site/sitefile.h"

#include <QStringList>

#include <memory>

namespace krn::testing {

// Loop 1 slots of the fixture.
inline constexpr int kDetectorSlot = 5; // Apollo optical detector, base sounder in group 3
inline constexpr int kIOUnitSlot = 7;   // Apollo I/O unit
inline constexpr int kSounderSlot = 9;  // Apollo sounder in group 1

inline std::unique_ptr<TSiteFile> NewReportSite()
{
    auto site = NewRoot<TSiteFile>();
    site->New();
    site->SetSystemType(TSystemType::stApolloLoop);
    TSiteFile& s = *site;

    s.SetClientName("North Works Ltd");
    s.SetClientAddress1("1 Mill Lane");
    s.SetClientAddress5("NT1 2AB");
    s.SetInstallerName("Fire Systems plc");
    s.SetEngineerNo("SN-4471");
    s.SetEngineer("A. Engineer");
    s.SetPanelLocation("Plant room, level 2");
    s.SetPhasedDelay(65535);
    s.SetInvestigationPeriod(150);
    s.SetInvestigationPeriod1(240);

    TZoneList& zones = *s.ZoneList();
    zones.GetZone(2)->SetName("Kitchen");
    zones.GetZone(32)->SetName("Lift shaft");
    TZone& zone1 = *zones.GetZone(1);
    zone1.SetName("Reception");
    zone1.SetSounderDelay(600);
    zone1.SetRelay1Delay(65);
    zone1.SetGroup(1, kGroupAlert);
    zone1.SetGroup(2, kGroupEvac);
    zone1.SetGroup(3, 7); // no state of the panel's
    zone1.SetZoneSet(3, kSetDelayed);
    zone1.SetZoneSet(4, kSetPulsed);
    zones.SetSilenceable(4, true);

    TGroupList& groups = *s.GroupList();
    groups.GetGroup(1)->SetValue("Ground floor bells");
    groups.GetOutputSet(4)->SetValue("Fan plant");

    TZYLLoop& loop = *s.ZYLLoop1();
    TDeviceType& detector = *loop.GetDevice(kDetectorSlot);
    detector.SetDevType(20);
    loop.SetDefaults(kDetectorSlot);
    detector.SetZone(2);
    detector.SetName("Hall smoke");
    loop.SetBaseSounder(kDetectorSlot, 3);

    TDeviceType& io = *loop.GetDevice(kIOUnitSlot);
    io.SetDevType(8);
    loop.SetDefaults(kIOUnitSlot);
    io.SetZone(1);
    io.SetSharedData(1, 2);       // sub-address 0: input, zone 2
    io.SetSharedData(3, 128 + 4); // sub-address 1: output, set 4
    io.SetSharedData(5, 255);     // sub-address 2: not used
    io.SetSharedData(7, 32);      // sub-address 3: input, zone 32
    io.SetName("Plant room");
    io.SetSubName(1, "Fan stop");
    io.SetSubName(2, "Spare");
    io.SetSubName(3, "LIFT RECALL");

    TDeviceType& sounder = *loop.GetDevice(kSounderSlot);
    sounder.SetDevType(4);
    loop.SetDefaults(kSounderSlot);
    sounder.SetZone(1);
    sounder.SetName("hall smoke  "); // the list spells it as the detector's name

    TC_ETable& ce = *s.C_ETable();
    TC_EArray& rule3 = *ce.GetC_ETable(3);
    rule3.SetC_EArray(kCEAction, CEActionCode(TCEAction::ceaTrigOutputSet));
    rule3.SetC_EArray(kCEActionTarget, 3);
    rule3.SetC_EArray(kCEStartCondition, CEConditionCode(TCECondition::cecEventAND));
    rule3.SetC_EArray(kCEStartParameter, 2 * 256 + 4);
    rule3.SetC_EArray(kCEResetCondition, EncodeCEResetCondition(CEConditionCode(TCECondition::cecPanelReset), true));
    ce.SetTime_Event(2, "07:45");

    TRepeaterList& repeaters = *s.RepeaterList();
    repeaters.GetRepeater(2)->SetName("Annex");
    repeaters.GetRepeater(2)->SetFitted(true);
    s.KRN_Network()->SetPAccept_Faults(2, true);

    s.Comments()->AssignFrom({"Commissioned in spring.", "Keys with the caretaker."});
    return site;
}

// The populated two-loop site with every text as long as its field allows, in the widest capital:
// the site's names and addresses 35, postcodes 11, the service number 25, the panel texts 40, device
// names 24, zone and panel names 14 characters; long comments and event log lines.
inline std::unique_ptr<TSiteFile> NewLongestValuesSite()
{
    auto site = NewPopulatedSite(TSystemType::stApolloLoop);
    TSiteFile& s = *site;
    s.SetNoOfLoops(2);
    s.SetMainVersion(kNotAvailable); // every firmware-gated line
    const auto wide = [](int pLength) { return std::string(static_cast<std::size_t>(pLength), 'W'); };
    for (auto set : {&TSiteFile::SetClientName, &TSiteFile::SetClientAddress1, &TSiteFile::SetClientAddress2,
                     &TSiteFile::SetClientAddress3, &TSiteFile::SetClientAddress4, &TSiteFile::SetPanelLocation,
                     &TSiteFile::SetInstallerName, &TSiteFile::SetInstallerAddress1, &TSiteFile::SetInstallerAddress2,
                     &TSiteFile::SetInstallerAddress3, &TSiteFile::SetInstallerAddress4, &TSiteFile::SetEngineer})
        (s.*set)(wide(35));
    s.SetClientAddress5(wide(11));
    s.SetInstallerAddress5(wide(11));
    s.SetEngineerNo(wide(25));
    s.SetQuiescentString(wide(40));
    s.SetMaintenanceString(wide(40));
    for (TZYLLoop* loop : {s.ZYLLoop1(), s.ZYLLoop2()}) {
        for (int i = 1; i <= kLoopSlotCount; ++i) {
            loop->GetDevice(i)->SetName(wide(24));
            for (int k = 1; k <= kSubNameCount; ++k)
                loop->GetDevice(i)->SetSubName(k, wide(24));
        }
    }
    for (int z = 1; z <= kLastZone; ++z)
        s.ZoneList()->GetZone(z)->SetName(wide(14));
    for (int g = 1; g <= kLastGroup; ++g)
        s.GroupList()->GetGroup(g)->SetValue(wide(14));
    for (int o = 1; o <= kRelay2Set; ++o)
        s.GroupList()->GetOutputSet(o)->SetValue(wide(14));
    for (int p = 1; p <= kNetworkPanelCount; ++p)
        s.RepeaterList()->GetRepeater(p)->SetName(wide(14));
    s.Comments()->AssignFrom({wide(300), "Keys with the caretaker.", wide(40)});
    return site;
}

inline QStringList LongestLogLines()
{
    QStringList lines;
    for (int i = 0; i < 120; ++i)
        lines << QStringLiteral("%1 FIRE Zone %2 ").arg(i).arg(i % 32 + 1) + QString(i % 5 == 0 ? 200 : 20, u'W');
    return lines;
}

inline QStringList ReportLogLines()
{
    return {QStringLiteral("FIRE Zone 2 Kitchen 12:00:01"), QStringLiteral("RESET 12:05:00")};
}

} // namespace krn::testing
