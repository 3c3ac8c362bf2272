// The comparison of a document with what a panel holds, on the panel's records: a whole save to the
// virtual panel of each protocol compares equal, one change in the panel's memory is one difference in
// the pages' words, and the words and places of every kind of value.
#include "transfertesting.h"

#include "comms/panelcompare.h"
#include "comms/panelsite.h"
#include "site/devicecatalogue.h"
#include "site/populatedloops.h"

#include <gtest/gtest.h>

#include <functional>

using namespace krn;
using namespace krn::test;

namespace {

// Copies pSite by saving it to lines and loading them into a new root, so a change to the copy
// leaves pSite as it was. The const_cast allows SaveToLines to be called on the const reference. A
// failed load is reported through EXPECT_TRUE, but the copy is still returned.
std::unique_ptr<TSiteFile> CopyOf(const TSiteFile& pSite)
{
    auto copy = NewRoot<TSiteFile>();
    copy->New();
    EXPECT_TRUE(copy->LoadFromLines(const_cast<TSiteFile&>(pSite).SaveToLines()));
    return copy;
}

// The image of a save of everything of pSite (the model host's values: the document's).
TPanelImage SaveImage(TSiteFile& pSite, int pLoops = 2)
{
    // The host is built over pSite and refreshed from it, so the image carries the document's
    // values for pLoops loops.
    TModelTransferHost host(pSite);
    host.RefreshControls();
    return ImageOfSave(pSite, host, pLoops);
}

std::string Describe(const std::vector<TPanelDifference>& pDifferences)
{
    // Writes one line per difference with its fields joined by " | ". An empty result means no
    // differences. Returning a string lets a failed check print every difference found.
    std::string text;
    for (const TPanelDifference& d : pDifferences)
        text +=
            PageName(d.Page) + " | " + d.Place + " | " + d.Item + " | " + d.DocumentValue + " | " + d.PanelValue + "\n";
    return text;
}

// ---- round trips through the virtual panel ----------------------------------------------------------

class PanelRoundTrip : public TransferFixture, public ::testing::WithParamInterface<TSystemType> {
protected:
    void SetUp() override
    {
        // A populated site whose devices were placed as the window places them: the zone byte of a
        // device without sub-addresses comes from its zone, SharedData 1 stays as the defaults left it.
        auto source = NewPanelSite(GetParam(), 2);
        for (TZYLLoop* loop : {source->ZYLLoop1(), source->ZYLLoop2()})
            for (int i = 1; i <= source->NoLoopDevices(); ++i)
                if (!loop->Has_SubAddresses(i))
                    loop->GetDevice(i)->SetSharedData(1, 0);
        // The document under test is reloaded from the source's lines. The virtual panel then gets
        // a blank site of the same protocol, so only a save can fill it.
        site->New();
        ASSERT_TRUE(site->LoadFromLines(source->SaveToLines()));
        host.RefreshControls();
        // VANT is made available so the VANT instantiation can transfer at all.
        host.SetVANT_Protocol_Available(true);
        auto blank = NewRoot<TSiteFile>();
        blank->New();
        blank->SetSystemType(GetParam());
        UsePanelSite(std::move(blank), false);
    }

    void SaveAll()
    {
        // The queued yes answers the confirmation that the save-all button asks for. The transfer
        // must end as completed, with no message to the user.
        host.AddYesNoAnswer(true);
        control.btnSaveAllToPanelClick();
        ASSERT_TRUE(RunTransfer());
        ASSERT_EQ(outcome, TTransferOutcome::toCompleted);
        ASSERT_TRUE(host.Messages().empty()) << host.Messages().front().Text;
    }

    // What a load of everything receives, into a new document of its own.
    TPanelImage ReadPanel()
    {
        // The load goes into a site and host of its own, so what it reads never overwrites the
        // document being compared.
        auto copy = NewRoot<TSiteFile>();
        copy->New();
        TModelTransferHost copyHost(*copy);
        copyHost.SetVANT_Protocol_Available(true);
        TPanelImage image;
        {
            // The reader is scoped so it is destroyed before the fixture's control attaches to the
            // link again. Every reply is recorded into the image, and up to one hour of virtual
            // time is allowed.
            TTransferControl reader(link, copyHost);
            reader.SetOnReply([&](const std::string& r, const std::string& p) { image.AddReply(r, p); });
            reader.btnLoadAllFromPanelClick();
            EXPECT_TRUE(time.RunUntil([&] { return !reader.Running(); }, 3600 * 1000));
        }
        control.AttachToLink();
        EXPECT_TRUE(copyHost.Messages().empty()) << copyHost.Messages().front().Text;
        return image;
    }

    // Compares the fixture's document and host with a fresh load of the virtual panel.
    std::vector<TPanelDifference> Compare() { return CompareWithPanel(*site, host, ReadPanel()); }

    // One change in the panel's memory gives exactly one difference, at pPage, pPlace and pItem, with
    // pPanelValue in the panel; the change is undone afterwards.
    void ExpectOneDifference(const std::function<void()>& pChange, const std::function<void()>& pUndo, int pPage,
                             const std::string& pPlace, const std::string& pItem, const std::string& pPanelValue)
    {
        pChange();
        const std::vector<TPanelDifference> differences = Compare();
        ASSERT_EQ(differences.size(), 1u) << Describe(differences);
        const TPanelDifference& d = differences.front();
        EXPECT_EQ(d.Page, pPage);
        EXPECT_EQ(d.Place, pPlace);
        EXPECT_EQ(d.Item, pItem);
        EXPECT_EQ(d.PanelValue, pPanelValue);
        // The document's value must differ from the panel's, or the difference would report
        // nothing.
        EXPECT_NE(d.DocumentValue, d.PanelValue);
        pUndo();
    }
};

TEST_P(PanelRoundTrip, AWholeSaveComparesEqualAndEachChangeInThePanelIsOneDifference)
{
    // Right after a whole save, a fresh load compares equal with no difference at all.
    SaveAll();
    EXPECT_EQ(Describe(Compare()), "");

    // Changes are made in the virtual panel's own memory, not in the document, so each is
    // something a load reads back.
    TSiteFile& memory = panel->Site();
    const TSystemType protocol = GetParam();

    // A zone name.
    TZone& zone = *memory.ZoneList()->GetZone(3);
    const std::string name = zone.Name();
    ExpectOneDifference([&] { zone.SetName("Kitchen"); }, [&] { zone.SetName(name); }, kPageZoneConfig, "Zone 3",
                        "name", "\"Kitchen\"");

    // A device type: a fitted device without sub-addresses becomes a device of another type.
    TZYLLoop& loop = *memory.ZYLLoop1();
    // Finds the first fitted slot without sub-addresses whose slot kind is sensor on the
    // sensor-loop protocol and device on the others. The loop expects such a slot to exist.
    int slot = 1;
    while (IsNotFitted(loop.GetDevice(slot)->DevType()) || loop.Has_SubAddresses(slot) ||
           SlotKind(protocol, slot) !=
               (protocol == TSystemType::stSysSensorLoop ? TSlotKind::skSensor : TSlotKind::skDevice))
        ++slot;
    TDeviceType& device = *loop.GetDevice(slot);
    const int type = device.DevType();
    // other ends as the last catalogue code that differs from the current type, has no
    // sub-addresses and has a supported name, so the expected text names a real type.
    int other = 0;
    for (const TDeviceCatalogueEntry& e : DeviceCatalogue(protocol))
        if (e.Code != type && !Has_SubAddresses(protocol, e.Code) &&
            FullDeviceName(protocol, e.Code) != "Un-supported type")
            other = e.Code;
    // On the sensor-loop protocol, addresses are shown with an S before the number.
    const std::string address = (protocol == TSystemType::stSysSensorLoop ? "S" : "") + std::to_string(slot);
    ExpectOneDifference([&] { device.SetDevType(other); }, [&] { device.SetDevType(type); }, kPageLoop1,
                        "Loop 1, address " + address, "device", FullDeviceName(protocol, other));

    // A sub-address route, on the protocols that have such devices: sub-address 1 to another zone or set.
    TZYLLoop& loop2 = *memory.ZYLLoop2();
    // Only the first loop 2 device with sub-addresses and a route byte other than 255 is changed.
    // On a protocol without such a device, nothing is checked here.
    for (int i = 1; i <= memory.NoLoopDevices(); ++i) {
        if (!loop2.Has_SubAddresses(i) || loop2.GetDevice(i)->GetSharedData(3) == 255)
            continue;
        TDeviceType& io = *loop2.GetDevice(i);
        const int route = io.GetSharedData(3);
        // Bit 7 of the route marks an output. An output keeps its target in the low 5 bits and an
        // input in the low 6 bits. The target becomes 10 if it is 9, and 9 otherwise, and the
        // other bits are kept. Example: 0x83 is an output to 3, so it moves to 0x80 | 9 = 0x89,
        // and its channel is max(((0x83 >> 5) & 3) - 1, 0) + 1 = 1.
        const bool output = (route & 0x80) != 0;
        const int to = (route & (output ? 0x1F : 0x3F)) == 9 ? 10 : 9; // another zone or set than it has
        const int moved = output ? (route & 0xE0) | to : (route & 0xC0) | to;
        // Inputs are routed to a zone. Outputs on types 72 and 65 go to a group, and all other
        // outputs to a set.
        const std::string target = !output ? "zone" : io.DevType() == 72 || io.DevType() == 65 ? "group" : "set";
        const std::string channel =
            std::to_string(output ? std::max(((route >> 5) & 3) - 1, 0) + 1 : ((route >> 6) & 1) + 1);
        ExpectOneDifference([&] { io.SetSharedData(3, moved); }, [&] { io.SetSharedData(3, route); }, kPageLoop2,
                            "Loop 2, address " + std::to_string(i) + ", sub-address 1", "routed to",
                            target + " " + std::to_string(to) + ", channel " + channel);
        break;
    }

    // A cause and effect rule.
    TC_EArray& rule = *memory.C_ETable()->GetC_ETable(4);
    ExpectOneDifference(
        [&] {
            // Words 1 to 6 of rule 4 are cleared before the three are set, so the rule holds
            // nothing else. The undo copies the same six words back from the document's rule 4.
            for (int k = 1; k <= 6; ++k)
                rule.SetC_EArray(k, 0);
            rule.SetC_EArray(kCEAction, 70);
            rule.SetC_EArray(kCEStartCondition, 20);
            rule.SetC_EArray(kCEResetCondition, 30 + 128);
        },
        [&] {
            for (int k = 1; k <= 6; ++k)
                rule.SetC_EArray(k, site->C_ETable()->GetC_ETable(4)->GetC_EArray(k));
        },
        kPageCEConfig, "Cause and effect rule 4", "rule",
        "Reset Panel, occurs when Any Zone in Fire = TRUE, resets when Panel Reset = TRUE");
    // Together, the undos leave the panel equal to the document again.
    EXPECT_EQ(Describe(Compare()), "");
}

// Runs the whole round trip once for each of the five protocols.
INSTANTIATE_TEST_SUITE_P(Protocols, PanelRoundTrip,
                         ::testing::Values(TSystemType::stApolloLoop, TSystemType::stHochikiLoop,
                                           TSystemType::stSysSensorLoop, TSystemType::stNittanLoop,
                                           TSystemType::stVANTLoop));

} // namespace

// ---- the words and places of each kind of value ------------------------------------------------------

namespace {

// One change, made to a copy of the document, and the single difference it must give.
struct TWordsCase {
    const char* Name;
    std::function<void(TSiteFile&)> Change; // made in what the panel holds
    // The fields in order are page, place, item, document value and panel value, then two numbers
    // and the kind of value.
    TPanelDifference Expected;
};

} // namespace

TEST(PanelCompare, EachKindOfValueIsToldInThePagesWordsAndPlaces)
{
    using krn::testing::NewPopulatedLoopsSite;
    // saved is the document's own image. Each case saves a changed copy and compares the two
    // images, with the document supplying the words.
    auto document = NewPopulatedLoopsSite(TSystemType::stApolloLoop);
    const TPanelImage saved = SaveImage(*document);
    auto zone = [](TSiteFile& s, int z) { return s.ZoneList()->GetZone(z); };
    auto device = [](TSiteFile& s, int i) { return s.ZYLLoop1()->GetDevice(i); };
    // The expectations read in each page's words. Delays in seconds show as minutes and seconds
    // (90 as 01:30, 450 as 07:30, 120 as 02:00), and tone index 4 shows as pair 5. Day flags 3
    // show as Mon Tue, set 17 of a zone as relay 1, and zone 34 as network panel 2. Device 2 + 127
    // shows as the base sounder at address 2. Settings shared by all zones are reported once.
    const std::vector<TWordsCase> cases = {
        {"detector zone",
         [&](TSiteFile& s) { device(s, 3)->SetZone(4); },
         {kPageLoop1, "Loop 1, address 3", "zone", "zone 5", "zone 4", 3, 0, "device"}},
        {"sounder group",
         [&](TSiteFile& s) { device(s, 12)->SetZone(3); },
         {kPageLoop1, "Loop 1, address 12", "group", "group 1", "group 3", 12, 0, "device"}},
        {"sensitivity",
         [&](TSiteFile& s) { device(s, 3)->SetSharedData(3, 110); },
         {kPageLoop1, "Loop 1, address 3", "day sensitivity", "100", "110", 3, 0, "device"}},
        {"remote LED",
         [&](TSiteFile& s) { device(s, 8)->SetSharedData(8, 0); },
         {kPageLoop1, "Loop 1, address 8", "remote LED", "enabled", "disabled", 8, 0, "device"}},
        {"device name",
         [&](TSiteFile& s) { device(s, 3)->SetName("Galley"); },
         {kPageLoop1, "Loop 1, address 3", "name", "\"Kitchen\"", "\"Galley\"", 3, 0, "device"}},
        {"device lacking",
         [&](TSiteFile& s) { device(s, 3)->SetDevType(254); },
         {kPageLoop1, "Loop 1, address 3", "device", "Temperature monitor", "not fitted", 3, 0, "device"}},
        {"base sounder group",
         [&](TSiteFile& s) { device(s, 2 + 127)->SetZone(5); },
         {kPageLoop1, "Loop 1, address 2", "base sounder group", "group 2", "group 5", 2, 0, "device"}},
        {"base sounder lacking",
         [&](TSiteFile& s) { device(s, 2 + 127)->SetDevType(254); },
         {kPageLoop1, "Loop 1, address 2", "base sounder", "group 2", "none", 2, 0, "device"}},
        {"sub-address route",
         [&](TSiteFile& s) { device(s, 17)->SetSharedData(3, 0x83); },
         {kPageLoop1, "Loop 1, address 17, sub-address 1", "routed to", "set 1, channel 1", "set 3, channel 1", 17, 0,
          "device"}},
        {"zone name",
         [&](TSiteFile& s) { zone(s, 3)->SetName("Boiler house"); },
         {kPageZoneConfig, "Zone 3", "name", "\"Plant room\"", "\"Boiler house\"", 3, 0, "name"}},
        {"network panel's zone name",
         [&](TSiteFile& s) { zone(s, 34)->SetName("Gate"); },
         {kPageZoneConfig, "Panel 2", "name", "\"Panel 2\"", "\"Gate\"", 34, 0, "name"}},
        {"zone delay",
         [&](TSiteFile& s) { zone(s, 4)->SetSounderDelay(90); },
         {kPageZoneConfig, "Zone 4", "sounders delay", "00:00", "01:30", 4, 0, "delay"}},
        {"dependency",
         [&](TSiteFile& s) { zone(s, 2)->SetDependancy(kDayDependancyKind, 5); },
         {kPageZoneConfig, "Zone 2", "day dependency", "Normal", "Investigation", 2, 0, "dependency"}},
        {"zone option",
         [&](TSiteFile& s) { zone(s, 2)->SetMCP(true); },
         {kPageZoneConfig, "Zone 2", "functioning with MCPs", "no", "yes", 2, 0, "setting"}},
        {"group cell",
         [&](TSiteFile& s) { zone(s, 3)->SetGroup(7, 2); },
         {kPageGroupConfig, "Zone 3", "group 7", "Off", "Evac", 3, 7, "setting"}},
        {"tone, once for all zones",
         [&](TSiteFile& s) { s.SetContinuousTone(4); },
         {kPageGroupConfig, "Tones", "Evac Tone", "Tone/Message Pair 1 Primary", "Tone/Message Pair 5 Primary", 0, 0,
          "setting"}},
        {"set cell",
         [&](TSiteFile& s) { zone(s, 5)->SetZoneSet(3, 2); },
         {kPageSetConfig, "Zone 5", "set 3", "Not Triggered", "Continuous", 5, 3, "setting"}},
        {"relay cell",
         [&](TSiteFile& s) { zone(s, 5)->SetZoneSet(17, 3); },
         {kPageSetConfig, "Zone 5", "relay 1", "Continuous", "Delayed", 5, 17, "setting"}},
        {"silenceable",
         [&](TSiteFile& s) { zone(s, 0)->SetZoneSet(4, 1); },
         {kPageSetConfig, "Set 4", "silenceable", "no", "yes", 0, 4, "setting"}},
        {"set delay time, once",
         [&](TSiteFile& s) { s.SetDelayTimer(450); },
         {kPageSetConfig, "Output sets", "Delay Time", "05:00", "07:30", 0, 0, "delay"}},
        {"normal string",
         [&](TSiteFile& s) { s.SetQuiescentString("Acme Works"); },
         {kPageSiteConfig, "Site", "Normal String", "\"KRN Fire Panel\"", "\"Acme Works\"", 0, 0, "text"}},
        {"access code",
         [&](TSiteFile& s) { s.SetAL2Code("1111"); },
         {kPageSiteConfig, "Site", "Access Level 2 Code", "4132", "1111", 0, 0, "code"}},
        {"night begins",
         [&](TSiteFile& s) { s.SetNightBegin("22:30"); },
         {kPageSiteConfig, "Site", "Unoccupied (Night) begins at", "00:00", "22:30", 0, 0, "setting"}},
        {"day flags",
         [&](TSiteFile& s) { s.SetDay_Enable_Flags(3); },
         {kPageSiteConfig, "Site", "Occupied (Day) days", "none", "Mon Tue", 0, 0, "setting"}},
        {"alarm verification count",
         [&](TSiteFile& s) { s.SetDetector_Delay(12); },
         {kPageLoopSummary, "Alarm verification count", "Detectors", "5", "12", 0, 0, "setting"}},
        {"phased delay",
         [&](TSiteFile& s) { s.SetPhasedDelay(120); },
         {kPageGroupConfig, "Sounders", "Phased Delay", "--", "02:00", 0, 0, "delay"}},
        {"fault lockout",
         [&](TSiteFile& s) { s.SetFaultLockout(20); },
         {kPageSiteConfig, "Site", "fault lockout time", "10", "20", 0, 0, "setting"}},
        {"network panel name",
         [&](TSiteFile& s) { s.RepeaterList()->GetRepeater(3)->SetName("Lodge"); },
         {kPageNetworkConfig, "Panel 3", "Panel Name", "\"Panel 3\"", "\"Lodge\"", 3, 0, "name"}},
        {"network panel fitted, once",
         [&](TSiteFile& s) { s.RepeaterList()->GetRepeater(2)->SetFitted(true); },
         {kPageNetworkConfig, "Panel 2", "Fitted", "no", "yes", 2, 0, "setting"}},
        {"accepts",
         [&](TSiteFile& s) { s.KRN_Network()->SetPAccept_Alarms(4, true); },
         {kPageNetworkConfig, "Panel 4", "accepts Alarms", "no", "yes", 4, 0, "setting"}},
        {"segment",
         [&](TSiteFile& s) { s.RepeaterList()->SetSegment(3); },
         {kPageNetworkConfig, "Network", "segment", "1", "3", 0, 0, "setting"}},
        {"this panel's name",
         [&](TSiteFile& s) { s.RepeaterList()->SetPanelName("Gate house"); },
         {kPageNetworkConfig, "This panel", "Panel Name", "\"Main Panel\"", "\"Gate house\"", 0, 0, "name"}},
        {"rule",
         [&](TSiteFile& s) { s.C_ETable()->GetC_ETable(1)->SetC_EArray(kCEActionTarget, 3); },
         {kPageCEConfig, "Cause and effect rule 1", "rule",
          "Sounder Evac All Groups, occurs when Panel Input Input 1 = TRUE, resets when Panel Input Input 1 = FALSE",
          "Sounder Evac Group 3, occurs when Panel Input Input 1 = TRUE, resets when Panel Input Input 1 = FALSE", 1, 0,
          "rule"}},
        {"timer event",
         [&](TSiteFile& s) { s.C_ETable()->SetTime_Event(5, "07:45"); },
         {kPageCEConfig, "Timer event T5", "occurs at", "00:00", "07:45", 0, 5, "timer event"}},
    };
    for (const TWordsCase& c : cases) {
        // Each case starts from a fresh copy, so each change stands alone and must give exactly
        // its one difference.
        auto held = CopyOf(*document);
        c.Change(*held);
        const std::vector<TPanelDifference> differences = ComparePanelImages(saved, SaveImage(*held), *document);
        EXPECT_EQ(differences, std::vector<TPanelDifference>{c.Expected}) << c.Name << ":\n" << Describe(differences);
    }
}

TEST(PanelCompare, EmptyAddressesOtherProtocolsOneLoopAndTheNameList)
{
    using krn::testing::NewPopulatedLoopsSite;
    auto document = NewPopulatedLoopsSite(TSystemType::stApolloLoop);
    const TPanelImage saved = SaveImage(*document);

    // An address empty on both sides is no difference, whatever bytes it keeps.
    auto held = CopyOf(*document);
    held->ZYLLoop1()->GetDevice(60)->SetSharedData(3, 77);
    EXPECT_EQ(Describe(ComparePanelImages(saved, SaveImage(*held), *document)), "");

    // A panel of another protocol: one difference, the loops not compared.
    held = CopyOf(*document);
    // The copy keeps the document's intermittent tone, so the loop protocol is the only expected
    // difference. Loops are not compared across protocols.
    held->SetSystemType(TSystemType::stHochikiLoop);
    held->SetIntermittentTone(document->IntermittentTone());
    EXPECT_EQ(ComparePanelImages(saved, SaveImage(*held), *document),
              (std::vector<TPanelDifference>{
                  {kPageLoopSummary, "Panel", "loop protocol", "Apollo", "Hochiki", 0, 0, "setting"}}));

    // A panel of one loop: the document's devices on loop 2 are one difference.
    held = CopyOf(*document);
    // The panel image is a save of one loop. CompareWithPanel then reports the document's loop 2
    // as a single difference, counting its devices.
    const TPanelImage oneLoop = SaveImage(*held, 1);
    TModelTransferHost host(*document);
    host.RefreshControls();
    EXPECT_EQ(CompareWithPanel(*document, host, oneLoop),
              (std::vector<TPanelDifference>{
                  {kPageLoop2, "Loop 2", "loop", "4 devices", "none: the panel has one loop", 0, 0, "device"}}));

    // A name list that differs where no device shows it: an unused name at its end.
    TPanelImage extra = saved;
    const std::vector<std::string> names = saved.DeviceNames();
    extra.SetReply('C', static_cast<int>(names.size()), std::string("Spare") + '\0');
    extra.SetReply('C', static_cast<int>(names.size()) + 1, std::string(1, '\0'));
    const std::string count = std::to_string(names.size());
    EXPECT_EQ(ComparePanelImages(saved, extra, *document),
              (std::vector<TPanelDifference>{{kPageLoopSummary, "Device name list", "names", count + " names",
                                              std::to_string(names.size() + 1) + " names", 0, 0, "name"}}));

    // A reply shorter than the save's record: what it does not carry is not known to differ.
    TPanelImage shorter = saved;
    // The 'o' reply is cut to its first 6 bytes. The fields it no longer carries are not reported.
    shorter.SetReply('o', 0, saved.Reply('o')->substr(0, 6));
    EXPECT_EQ(Describe(ComparePanelImages(saved, shorter, *document)), "");
}

TEST(PanelCompare, TheChangesAreCountedPerPageAndAnotherSiteIsNamed)
{
    using krn::testing::NewPopulatedLoopsSite;
    auto document = NewPopulatedLoopsSite(TSystemType::stApolloLoop);
    const TPanelImage saved = SaveImage(*document);
    // An empty list reads as 0 items.
    EXPECT_EQ(ChangeCountText({}), "0 items");

    auto held = CopyOf(*document);
    // Seven changes give six items, because the two on device 3 count once. The pages group them:
    // Loop 1 has devices 3 and 17, Zone Config has two names and the relay delay, and C & E Config
    // has one rule.
    held->ZYLLoop1()->GetDevice(3)->SetZone(4);
    held->ZYLLoop1()->GetDevice(3)->SetSharedData(3, 90); // the same device: counted once
    held->ZYLLoop1()->GetDevice(17)->SetSharedData(3, 0x83);
    held->ZoneList()->GetZone(2)->SetName("Hall");
    held->ZoneList()->GetZone(3)->SetName("Yard");
    held->ZoneList()->GetZone(3)->SetRelay1Delay(30);
    held->C_ETable()->GetC_ETable(1)->SetC_EArray(kCEActionTarget, 3);
    const TPanelImage panel = SaveImage(*held);
    EXPECT_EQ(ChangeCountText(ComparePanelImages(saved, panel, *document)),
              "6 items: Loop 1 (2 devices), Zone Config (2 names, 1 delay), C & E Config (1 rule)");
    // The display text is the same, so no warning is returned.
    EXPECT_FALSE(AnotherSiteWarning(saved, panel)); // the same display text

    // Another display text and most of the zone names the panel holds others: another site.
    held = CopyOf(*document);
    held->SetQuiescentString("Riverside Depot");
    for (const int z : {1, 2, 3, 4})
        held->ZoneList()->GetZone(z)->SetName("Area " + std::to_string(z));
    EXPECT_EQ(AnotherSiteWarning(saved, SaveImage(*held)).value_or(""),
              "THIS PANEL MAY BELONG TO ANOTHER SITE. Its display text is \"Riverside Depot\" where the document has "
              "\"KRN Fire Panel\", and 4 of the 6 zone names it holds differ from the document's. Check that this is "
              "the right panel and the right document before saving.");
    // Most names the document's, or the display text of a new panel: no warning.
    held->ZoneList()->GetZone(1)->SetName("Ground floor");
    EXPECT_FALSE(AnotherSiteWarning(saved, SaveImage(*held)));
    // A blank site's save carries the display text of a new panel, which gives no warning.
    auto blank = NewRoot<TSiteFile>();
    blank->New();
    EXPECT_FALSE(AnotherSiteWarning(saved, SaveImage(*blank)));
}
