/*
 * Compares two panel images reply by reply: the document's image, as a save would write it, and
 * the image read back from the panel. The result is a list of differences, each with page, place,
 * item, both values in words, row, column and kind. TComparer walks loops, the name list, zones,
 * groups, sets, site settings, network and cause and effect in a fixed order. Each step fetches
 * both sides' reply to the same command and item, decodes bytes with ByteAt and WordAt, and
 * records the differences through Add, which drops repeats. ChangeCountText condenses the list
 * into a summary per page, and AnotherSiteWarning judges from display and zone name texts whether
 * the panel holds a different site.
 */
#include "comms/panelcompare.h"

#include "comms/loadmessages.h"
#include "comms/transfertypes.h"
#include "framework/sigstrings.h"
#include "site/cecodec.h"
#include "site/devicecatalogue.h"
#include "site/iorouting.h"
#include "site/sitefile.h"
#include "site/tones.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <set>

namespace krn {

namespace {

// Display text that AnotherSiteWarning treats as identifying no site, so a panel showing it never
// triggers the warning.
constexpr const char* kDefaultQuiescentString = "KRN Fire Panel";
// Stored delay value that Duration shows as "--" instead of minutes and seconds.
constexpr int kInfinite = 65535;

// ---- reading the replies ----------------------------------------------------------------------------

// Byte k of a reply, or nothing when the reply is shorter.
std::optional<int> ByteAt(const std::string& Data, std::size_t k)
{
    // Bytes are read as unsigned, so values run 0 to 255 even where char is signed.
    if (k >= Data.size())
        return std::nullopt;
    return static_cast<unsigned char>(Data[k]);
}

// Little-endian 16-bit value from bytes k and k+1; both must be present, so a reply of exactly k+1
// bytes gives nothing. Example: bytes 0x2C, 0x01 give 44 + 256 = 300.
std::optional<int> WordAt(const std::string& Data, std::size_t k)
{
    if (k + 1 >= Data.size())
        return std::nullopt;
    return static_cast<unsigned char>(Data[k]) + 256 * static_cast<unsigned char>(Data[k + 1]);
}

// ---- values in words --------------------------------------------------------------------------------

std::string Quoted(const std::string& Text)
{
    return "\"" + Text + "\"";
}

std::string YesNo(bool Value)
{
    return Value ? "yes" : "no";
}

// Zero-pads to at least two digits, so 5 gives "05"; a value of three or more digits prints in
// full.
std::string TwoDigits(int Value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%2.2d", Value);
    return text;
}

// A duration as the time editors show it, minutes and seconds; "--" for the infinite delay.
std::string Duration(int Seconds)
{
    // Example: 300 gives "05:00" and 75 gives "01:15"; only the exact value 65535 prints as "--".
    if (Seconds == kInfinite)
        return "--";
    return TwoDigits(Seconds / 60) + ":" + TwoDigits(Seconds % 60);
}

std::string TimeOfDay(int Hours, int Minutes)
{
    return TwoDigits(Hours) + ":" + TwoDigits(Minutes);
}

std::string ProtocolText(int Ordinal)
{
    // Ordinals 0 to 4 map to these names in order; any other ordinal is shown by its number, so an
    // unknown protocol still reads differently from a known one.
    static constexpr std::array<const char*, 5> kNames = {"Apollo", "Hochiki", "System Sensor", "Nittan", "VANT"};
    return Ordinal >= 0 && Ordinal < static_cast<int>(kNames.size()) ? kNames[static_cast<std::size_t>(Ordinal)]
                                                                     : "loop type " + IntToStr(Ordinal);
}

// "zone 3", "group 3", "set 3", or "Use in Special C&E" for 0.
std::string Numbered(const char* Noun, int Number)
{
    // kSpecialCEName is used for 0; any other number, including an out-of-range one, prints as
    // noun and number.
    return Number == 0 ? std::string(kSpecialCEName) : std::string(Noun) + " " + IntToStr(Number);
}

std::string DeviceText(TSystemType Protocol, int Type)
{
    if (IsNotFitted(Type))
        return "not fitted";
    // Falls back from the full name to the short name. If neither is supported, the type's hex
    // code is appended so that two unsupported types still read differently.
    std::string name = FullDeviceName(Protocol, Type);
    if (name == kUnsupportedTypeName)
        name = ShortDeviceName(Protocol, Type);
    if (name == kUnsupportedTypeName) {
        char code[8];
        std::snprintf(code, sizeof code, "%02X", static_cast<unsigned>(Type));
        return name + " (0x" + code + ")";
    }
    return name;
}

std::string RoutingText(int Byte, int Type)
{
    // The channel shown is ChannelPosition plus one, so position 0 reads "channel 1".
    const std::string channel = ", channel " + IntToStr(ChannelPosition(Byte) + 1);
    switch (RouteKindOf(Byte, Type)) {
    case TRouteKind::rkNotUsed:
        return "not used";
    case TRouteKind::rkZone:
        return Numbered("zone", ListPosition(Byte)) + channel;
    case TRouteKind::rkSet:
        return Numbered("set", ListPosition(Byte)) + channel;
    case TRouteKind::rkGroup:
        return Numbered("group", ListPosition(Byte)) + channel;
    }
    // Reached only if RouteKindOf yields a kind outside the four handled cases; the raw byte is
    // then shown.
    return IntToStr(Byte);
}

std::string DependencyText(int Code)
{
    switch (DependancyFromCode(Code)) {
    case kDependancyA:
        return "A";
    case kDependancyB:
        return "B";
    case kDependancyC:
        return "C";
    case kDependancyNormal:
        return "Normal";
    case kDependancyInvestigation:
        return "Investigation";
    case kDependancyDwelling:
        return "Dwelling";
    default:
        // Unknown codes print their number, so two different unknown codes never read alike.
        return "code " + IntToStr(Code);
    }
}

std::string GroupStateText(int State)
{
    switch (State) {
    case kGroupOff:
        return "Off";
    case kGroupAlert:
        return "Alert";
    case kGroupEvac:
        return "Evac";
    default:
        return "state " + IntToStr(State);
    }
}

std::string SetStateText(int State)
{
    switch (State) {
    case kSetNotTriggered:
        return "Not Triggered";
    case kSetPulsed:
        return "Pulsed";
    case kSetContinuous:
        return "Continuous";
    case kSetDelayed:
        return "Delayed";
    default:
        return "state " + IntToStr(State);
    }
}

// The ticked days of a day or night flags byte ("Mon Wed Fri"), or "none".
std::string DaysText(int Flags)
{
    // Bit 0 is Monday through bit 6 Sunday; bit 7 is not shown. Example: flags 0x15 (bits 0, 2, 4)
    // give "Mon Wed Fri".
    static constexpr std::array<const char*, 7> kDays = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    std::string days;
    for (std::size_t d = 0; d < kDays.size(); ++d)
        if ((Flags & (1 << d)) != 0)
            days += (days.empty() ? "" : " ") + std::string(kDays[d]);
    return days.empty() ? "none" : days;
}

std::string ToneText(const std::vector<std::string>& Names, int Selection)
{
    // Selection is 1-based into Names, so 0 or any value past the list is shown as "tone N".
    const int index = Selection - 1;
    if (index >= 0 && index < static_cast<int>(Names.size()))
        return Names[static_cast<std::size_t>(index)];
    return "tone " + IntToStr(Selection);
}

std::string RuleText(const std::string& Data, int DeviceCount)
{
    // A rule record has single bytes at 0, 3 and 6 and words at 1, 4 and 7; any bytes a short
    // record lacks read as 0. An empty rule is described as action 0.
    const TCERuleValues values{ByteAt(Data, 0).value_or(0), WordAt(Data, 1).value_or(0), ByteAt(Data, 3).value_or(0),
                               WordAt(Data, 4).value_or(0), ByteAt(Data, 6).value_or(0), WordAt(Data, 7).value_or(0)};
    const TCERuleTexts texts = CERuleTexts(values, DeviceCount);
    if (texts.Empty)
        return CEActionText(0);
    // Joins the condition with its non-empty operand and parameter, then the truth it must have.
    auto condition = [](const TCEConditionTexts& c) {
        std::string text = c.Condition;
        for (const std::string* part : {&c.AndOperand, &c.Parameter})
            if (!part->empty())
                text += " " + *part;
        return text + (c.IsTrue ? " = TRUE" : " = FALSE");
    };
    std::string text = texts.Action;
    if (!texts.Target.empty())
        text += " " + texts.Target;
    // Reads as "action target, occurs when start condition, resets when reset condition"; the
    // target is left out when empty.
    return text + ", occurs when " + condition(texts.Start) + ", resets when " + condition(texts.Reset);
}

// ---- the comparison ---------------------------------------------------------------------------------

class TComparer {
public:
    // The protocol comes from the site file, not the panel; Loops checks the panel's protocol
    // against it. Both name lists are copied once here for use by DeviceName and NameList.
    TComparer(const TPanelImage& Document, const TPanelImage& Panel, const TSiteFile& Site)
        : fDocument(Document), fPanel(Panel), fSite(Site), fProtocol(Site.SystemType()),
          fDocumentNames(Document.DeviceNames()), fPanelNames(Panel.DeviceNames())
    {
    }

    std::vector<TPanelDifference> Run()
    {
        // NameList must run after Loops, because it relies on fNameShown, which DeviceName sets
        // while points are compared.
        Loops();
        NameList();
        Zones();
        Groups();
        Sets();
        SiteSettings();
        Network();
        CauseAndEffect();
        // Sorts by page only, and stable_sort keeps equal-page entries in the order they were
        // added. For example, Phased Delay, found by SiteSettings, stays after the Group Config
        // entries found earlier by Groups.
        std::stable_sort(fOut.begin(), fOut.end(),
                         [](const TPanelDifference& a, const TPanelDifference& b) { return a.Page < b.Page; });
        // fOut is moved out, so Run is meant to be called once per comparer.
        return std::move(fOut);
    }

private:
    // ---- recording ----------------------------------------------------------------------------------

    struct TWhere {
        // Index of the page, named by PageName; Row and Column stay 0 where the place is not a
        // table cell.
        int Page;
        std::string Place;
        int Row = 0;
        int Column = 0;
    };

    // Records a difference once per page, place and item (values a save writes into many records).
    void Add(const TWhere& Where, const std::string& Item, std::string Document, std::string Panel, const char* Kind)
    {
        // The key holds page, place and item but not the values, so the first difference recorded
        // for a key wins and later ones are dropped. This is how a panel-wide value repeated in
        // every zone's reply is reported once.
        if (!fSeen.insert({Where.Page, Where.Place, Item}).second)
            return;
        fOut.push_back(
            {Where.Page, Where.Place, Item, std::move(Document), std::move(Panel), Where.Row, Where.Column, Kind});
    }

    // Compares the integers read by Read from both replies, told in words by Words. Two values that
    // read alike in words but differ in the record are told with their stored numbers.
    template <class Read, class Words>
    void Field(const std::string& Document, const std::string& Panel, const TWhere& Where, const std::string& Item,
               const char* Kind, Read&& read, Words&& words)
    {
        // read is applied to each side's reply; nullopt on either side means the byte is missing
        // from that reply.
        const std::optional<int> d = read(Document);
        const std::optional<int> p = read(Panel);
        if (!d || !p || *d == *p)
            return; // a value the panel did not report is not known to differ
        std::string dt = words(*d);
        std::string pt = words(*p);
        // Example: a zone byte masked with 0x3F reads "zone 1" for both 0x01 and 0x41. The entry
        // then shows "zone 1 (1)" and "zone 1 (65)", so the stored numbers tell them apart.
        if (dt == pt) {
            dt += " (" + IntToStr(*d) + ")";
            pt += " (" + IntToStr(*p) + ")";
        }
        Add(Where, Item, std::move(dt), std::move(pt), Kind);
    }
    template <class Words>
    void ByteField(const std::string& Document, const std::string& Panel, std::size_t k, const TWhere& Where,
                   const std::string& Item, const char* Kind, Words&& words)
    {
        Field(
            Document, Panel, Where, Item, Kind, [k](const std::string& s) { return ByteAt(s, k); }, words);
    }
    template <class Words>
    void WordField(const std::string& Document, const std::string& Panel, std::size_t k, const TWhere& Where,
                   const std::string& Item, const char* Kind, Words&& words)
    {
        Field(
            Document, Panel, Where, Item, Kind, [k](const std::string& s) { return WordAt(s, k); }, words);
    }
    // The bits Mask of a byte.
    template <class Words>
    void MaskedField(const std::string& Document, const std::string& Panel, std::size_t k, int Mask,
                     const TWhere& Where, const std::string& Item, const char* Kind, Words&& words)
    {
        // Only the bits in Mask are compared and shown. A change in the other bits of the same
        // byte is left to whichever caller compares those bits.
        Field(
            Document, Panel, Where, Item, Kind,
            [k, Mask](const std::string& s) -> std::optional<int> {
                const std::optional<int> b = ByteAt(s, k);
                return b ? std::optional<int>(*b & Mask) : std::nullopt;
            },
            words);
    }
    // A flag bit of a byte, "yes" or "no".
    void BitField(const std::string& Document, const std::string& Panel, std::size_t k, int Bit, const TWhere& Where,
                  const std::string& Item, const char* Kind)
    {
        // Example: Bit 2 gives mask 4, so byte values 0x04 and 0x05 compare equal here.
        MaskedField(Document, Panel, k, 1 << Bit, Where, Item, Kind, [](int v) { return YesNo(v != 0); });
    }
    // A text field, as the load reads it.
    void TextItem(const std::string* Document, const std::string* Panel, bool Trimmed, const TWhere& Where,
                  const std::string& Item, const char* Kind)
    {
        // If either side lacks the reply, nothing is compared. Text is cut at the first NUL and,
        // when Trimmed, trimmed, so padding and trailing bytes never count as a difference.
        if (!Document || !Panel)
            return;
        auto text = [Trimmed](const std::string& s) {
            const std::string t = TextBeforeNul(s);
            return Trimmed ? Trim(t) : t;
        };
        const std::string d = text(*Document);
        const std::string p = text(*Panel);
        if (d != p)
            Add(Where, Item, Quoted(d), Quoted(p), Kind);
    }

    // Both sides' replies to a request, when both have it.
    bool Replies(char Command, int Item, const std::string*& Document, const std::string*& Panel) const
    {
        // Both pointers are assigned even when the result is false. This lets callers such as
        // Zones ignore the result and pass the pointers on to TextItem, which checks them for null
        // itself.
        Document = fDocument.Reply(Command, Item);
        Panel = fPanel.Reply(Command, Item);
        return Document && Panel;
    }

    // ---- loops --------------------------------------------------------------------------------------

    void Loops()
    {
        const std::optional<int> panelProtocol = fPanel.ProtocolOrdinal();
        // A panel that does not report its protocol gets no loop comparison at all.
        if (!panelProtocol)
            return;
        const int protocol = static_cast<int>(fProtocol);
        // On a protocol mismatch, only that one entry is made. Point data would be read through a
        // different device table, so per-point differences would mean nothing.
        if (*panelProtocol != protocol) {
            Add({kPageLoopSummary, "Panel"}, "loop protocol", ProtocolText(protocol), ProtocolText(*panelProtocol),
                "setting");
            return;
        }
        for (int loop = 1; loop <= 2; ++loop) {
            // For a loop the panel lacks, the fitted devices of the site's second loop are counted
            // and reported as one entry instead of one per point.
            if (loop > fPanel.Loops()) {
                const TZYLLoop& devices = *fSite.ZYLLoop2();
                int fitted = 0;
                for (int i = 1; i <= fSite.NoLoopDevices(); ++i)
                    fitted += IsNotFitted(devices.GetDevice(i)->DevType()) ? 0 : 1;
                if (fitted > 0)
                    Add({kPageLoop2, "Loop 2"}, "loop", IntToStr(fitted) + (fitted == 1 ? " device" : " devices"),
                        "none: the panel has one loop", "device");
                continue;
            }
            for (int slot = 1; slot <= fSite.NoLoopDevices(); ++slot) {
                const std::string* d = nullptr;
                const std::string* p = nullptr;
                // Point replies are keyed by loop and by the protocol's address for the slot.
                // Their first two bytes are dropped before Point; the clamp gives an empty string
                // for a reply shorter than two bytes instead of throwing.
                if (Replies('I', TPanelImage::PointItem(loop, PointAddress(fProtocol, slot)), d, p))
                    Point(loop, slot, d->substr(std::min<std::size_t>(2, d->size())),
                          p->substr(std::min<std::size_t>(2, p->size())));
            }
        }
    }

    // The place of a slot as the loop pages show it: its address, or for a base sounder the address of
    // the device it belongs to.
    std::string SlotPlace(int Loop, int Slot) const
    {
        const std::string loop = "Loop " + IntToStr(Loop) + ", address ";
        // Sensors and modules show their protocol address with an S or M prefix, for example "Loop
        // 1, address S12". A base sounder shows its owner's slot, so its entries sit beside its
        // device.
        switch (SlotKind(fProtocol, Slot)) {
        case TSlotKind::skSensor:
            return loop + "S" + IntToStr(SlotAddress(fProtocol, Slot));
        case TSlotKind::skModule:
            return loop + "M" + IntToStr(SlotAddress(fProtocol, Slot));
        case TSlotKind::skBaseSounder:
            return loop + IntToStr(BaseSounderOwnerSlot(fProtocol, Slot));
        default:
            return loop + IntToStr(Slot);
        }
    }

    std::string NameText(const std::vector<std::string>& Names, int Index) const
    {
        // An index beyond the side's own list is shown as such, so a stored index the list cannot
        // resolve still reads differently from any name.
        if (Index >= 0 && Index < static_cast<int>(Names.size()))
            return Quoted(Names[static_cast<std::size_t>(Index)]);
        return "name " + IntToStr(Index) + " (not in the name list)";
    }

    // A device name: the name each side's list gives the stored index.
    void DeviceName(const std::string& Document, const std::string& Panel, std::size_t k, const TWhere& Where,
                    const std::string& Item)
    {
        const std::optional<int> d = ByteAt(Document, k);
        const std::optional<int> p = ByteAt(Panel, k);
        if (!d || !p)
            return;
        // Names are compared rather than indexes, so the same name stored at different positions
        // in two reordered lists is no difference. fNameShown records that a name difference was
        // already shown, which stops NameList from repeating it.
        const std::string dt = NameText(fDocumentNames, *d);
        const std::string pt = NameText(fPanelNames, *p);
        if (dt == pt)
            return;
        fNameShown = true;
        Add(Where, Item, dt, pt, "device");
    }

    // Point data: type, zone byte, SharedData 2 to 8 (byte k is SharedData k from 2 on).
    void Point(int Loop, int Slot, const std::string& Document, const std::string& Panel)
    {
        const std::optional<int> dType = ByteAt(Document, 0);
        const std::optional<int> pType = ByteAt(Panel, 0);
        // Byte 0 is the device type. A slot that is not fitted on either side, or whose type is
        // missing on either side, is skipped.
        if (!dType || !pType || (IsNotFitted(*dType) && IsNotFitted(*pType)))
            return;
        const int page = Loop == 1 ? kPageLoop1 : kPageLoop2;
        const bool baseSounder = IsBaseSounderSlot(fProtocol, Slot);
        // A base sounder's row is its owner's slot, so it shares the table row with the device it
        // belongs to.
        const int row = baseSounder ? BaseSounderOwnerSlot(fProtocol, Slot) : Slot;
        const TWhere where{page, SlotPlace(Loop, Slot), row};
        const std::string prefix = baseSounder ? "base sounder " : "";
        // When the types differ, only the type is reported, because the remaining bytes mean
        // different things for different types.
        if (*dType != *pType) {
            auto words = [&](int Type, const std::string& Data) {
                // A base sounder of the protocol's base sounder type is described by its group,
                // taken from the low six bits of byte 1.
                if (baseSounder && !IsNotFitted(Type) && BaseSounderType(fProtocol) == Type)
                    return Numbered("group", ByteAt(Data, 1).value_or(0) & 0x3F);
                if (baseSounder && IsNotFitted(Type))
                    return std::string("none");
                return DeviceText(fProtocol, Type);
            };
            Add(where, baseSounder ? "base sounder" : "device", words(*dType, Document), words(*pType, Panel),
                "device");
            return;
        }
        const int type = *dType;
        const int deviceClass = Classify_Device(fProtocol, type);
        if (Has_SubAddresses(fProtocol, type)) {
            // Four sub-addresses, each with a routing byte at 2*sa+1 followed by a name index.
            // Example: sub-address 0 uses bytes 1 and 2, and sub-address 3 uses bytes 7 and 8.
            for (int sa = 0; sa <= 3; ++sa) {
                const TWhere sub{page, where.Place + ", sub-address " + IntToStr(sa), row};
                const auto routing = static_cast<std::size_t>(2 * sa + 1);
                ByteField(Document, Panel, routing, sub, prefix + "routed to", "device",
                          [type](int b) { return RoutingText(b, type); });
                DeviceName(Document, Panel, routing + 1, sub, prefix + "name");
            }
            return;
        }
        // Byte 1 holds a group for group-class devices and a zone otherwise; only its low six bits
        // form the number.
        const bool group = IsGroupClass(deviceClass);
        ByteField(Document, Panel, 1, where, prefix + (group ? "group" : "zone"), "device",
                  [group](int b) { return Numbered(group ? "group" : "zone", b & 0x3F); });
        DeviceName(Document, Panel, 2, where, prefix + "name");
        const bool detector = HasDetectorParameters(deviceClass);
        const bool sounder = deviceClass == kClassSounder;
        auto number = [](int v) { return IntToStr(v); };
        auto setting = [&](std::size_t k, const std::string& Item) {
            ByteField(Document, Panel, k, where, prefix + Item, "device", number);
        };
        // Bytes 3 and 4 are named by class: sensitivities for detectors, volumes for sounders, and
        // plain setting numbers for all others.
        setting(3, detector ? "day sensitivity" : sounder ? "volume" : "setting 3");
        setting(4, detector ? "night sensitivity" : sounder ? "night volume" : "setting 4");
        // Only for Hochiki multi-sensors is byte 5 read as a day mode, 0 to 2; any other value is
        // shown by its number.
        if (fProtocol == TSystemType::stHochikiLoop && deviceClass == kClassMultiSensor) {
            ByteField(Document, Panel, 5, where, prefix + "day mode", "device", [](int v) {
                static constexpr std::array<const char*, 3> kModes = {"Multi", "Optical", "Heat"};
                return v >= 0 && v < 3 ? std::string(kModes[static_cast<std::size_t>(v)]) : "mode " + IntToStr(v);
            });
        } else {
            setting(5, "setting 5");
        }
        setting(6, "setting 6");
        setting(7, "setting 7");
        // Any positive value reads "enabled", so 1 and 2 read alike, and Field then appends the
        // stored numbers.
        if (detector)
            ByteField(Document, Panel, 8, where, prefix + "remote LED", "device",
                      [](int v) { return std::string(v > 0 ? "enabled" : "disabled"); });
        else
            setting(8, "setting 8");
    }

    // The name list where no device shows why it differs (names no device uses, another order).
    void NameList()
    {
        // Skipped when a device entry already showed a name difference, when both lists are equal,
        // or when the panel has no 'C' reply for item 0.
        if (fNameShown || fDocumentNames == fPanelNames || !fPanel.Reply('C', 0))
            return;
        const TWhere where{kPageLoopSummary, "Device name list"};
        // When the list lengths differ, only the counts are reported. Otherwise only the first
        // differing entry is reported, by its 0-based index.
        if (fDocumentNames.size() != fPanelNames.size()) {
            auto count = [](std::size_t n) { return IntToStr(static_cast<int>(n)) + (n == 1 ? " name" : " names"); };
            Add(where, "names", count(fDocumentNames.size()), count(fPanelNames.size()), "name");
            return;
        }
        for (std::size_t i = 0; i < fDocumentNames.size(); ++i)
            if (fDocumentNames[i] != fPanelNames[i]) {
                Add(where, "entry " + IntToStr(static_cast<int>(i)), Quoted(fDocumentNames[i]), Quoted(fPanelNames[i]),
                    "name");
                return;
            }
    }

    // ---- zones, groups, sets ------------------------------------------------------------------------

    void Zones()
    {
        // The zone name, from 'E', is compared even when the 'Z' reply is missing on one side.
        for (int z = 1; z <= kLastZone; ++z) {
            const TWhere where{kPageZoneConfig, DefaultZoneName(z), z};
            const std::string* d = nullptr;
            const std::string* p = nullptr;
            Replies('E', z, d, p);
            TextItem(d, p, true, where, "name", "name");
            if (!Replies('Z', z, d, p))
                continue;
            auto duration = [](int v) { return Duration(v); };
            // 'Z' layout: four delay words at 0, 2, 4 and 6, dependency bytes at 8 and 9, four
            // reset-time words at 10 to 16, and an option byte at 18.
            WordField(*d, *p, 0, where, "sounders delay", "delay", duration);
            WordField(*d, *p, 2, where, "relay 1 delay", "delay", duration);
            WordField(*d, *p, 4, where, "relay 2 delay", "delay", duration);
            WordField(*d, *p, 6, where, "outputs delay", "delay", duration);
            ByteField(*d, *p, 8, where, "day dependency", "dependency", DependencyText);
            ByteField(*d, *p, 9, where, "night dependency", "dependency", DependencyText);
            WordField(*d, *p, 10, where, "day alarm reset time", "dependency", duration);
            WordField(*d, *p, 12, where, "day detector reset time", "dependency", duration);
            WordField(*d, *p, 14, where, "night alarm reset time", "dependency", duration);
            WordField(*d, *p, 16, where, "night detector reset time", "dependency", duration);
            BitField(*d, *p, 18, 0, where, "functioning with detectors", "setting");
            BitField(*d, *p, 18, 1, where, "functioning with MCPs", "setting");
            BitField(*d, *p, 18, 2, where, "multiple alarms end delays", "setting");
            // Bits 3 to 7 of the option byte are compared together as one number, after the three
            // named bits.
            MaskedField(*d, *p, 18, 0xF8, where, "other options", "setting", [](int v) { return IntToStr(v); });
        }
    }

    void Groups()
    {
        // The tone name lists are fetched once per comparison and shared by every zone's reply.
        const std::vector<std::string> alert = IntermittentToneNames(ToneProtocol());
        const std::vector<std::string> evac = ContinuousToneNames(ToneProtocol());
        for (int z = 1; z <= kLastZone; ++z) {
            const std::string* d = nullptr;
            const std::string* p = nullptr;
            if (!Replies('M', z, d, p))
                continue;
            // Each zone's 'M' reply holds one state byte per group, with byte g-1 for group g and
            // the group as Column.
            for (int g = 1; g <= kLastGroup; ++g)
                ByteField(*d, *p, static_cast<std::size_t>(g - 1), {kPageGroupConfig, DefaultZoneName(z), z, g},
                          "group " + IntToStr(g), "setting", GroupStateText);
            auto group = [](int v) { return Numbered("group", v); };
            // Bytes 16 to 20 are panel-wide settings repeated in every zone's reply; Add's key
            // reports each of them once, from the first zone that differs.
            ByteField(*d, *p, 16, {kPageGroupConfig, "Panel Sounder 1"}, "sounder group", "setting", group);
            ByteField(*d, *p, 17, {kPageGroupConfig, "Panel Sounder 2"}, "sounder group", "setting", group);
            ByteField(*d, *p, 18, {kPageGroupConfig, "Tones"}, "AlertTone", "setting",
                      [&alert](int v) { return ToneText(alert, v); });
            ByteField(*d, *p, 19, {kPageGroupConfig, "Tones"}, "Evac Tone", "setting",
                      [&evac](int v) { return ToneText(evac, v); });
            ByteField(*d, *p, 20, {kPageGroupConfig, "Sounders"}, "New Fire causes ReSound", "setting",
                      [](int v) { return v == 0 || v == 1 ? YesNo(v == 1) : IntToStr(v); });
        }
    }

    // The tone lists the save takes its selections from: Hochiki's, Apollo's, or the VANT lists for the
    // other protocols.
    TSystemType ToneProtocol() const
    {
        // Hochiki and Apollo use their own tone lists; every other protocol takes the VANT lists.
        return fProtocol == TSystemType::stHochikiLoop || fProtocol == TSystemType::stApolloLoop
                   ? fProtocol
                   : TSystemType::stVANTLoop;
    }

    void Sets()
    {
        // Starts at zone 0, whose row holds the silenceable flags instead of set states.
        for (int z = 0; z <= kLastZone; ++z) {
            const std::string* d = nullptr;
            const std::string* p = nullptr;
            if (!Replies('i', z, d, p))
                continue;
            for (int s = 1; s <= kRelay2Set; ++s) {
                // Sets past kLastOutputSet are relays numbered from 1, so s = kLastOutputSet + 1
                // reads "relay 1". Byte k = s - 1 holds entry s.
                const std::string set =
                    s <= kLastOutputSet ? "set " + IntToStr(s) : "relay " + IntToStr(s - kLastOutputSet);
                const auto k = static_cast<std::size_t>(s - 1);
                if (z == 0) {
                    // Zone 0's row holds whether each set and relay is silenceable (1) or not.
                    std::string place = set;
                    // Capitalises the first letter for the place, so "set 3" becomes "Set 3"; this
                    // assumes the text starts with a lower-case letter.
                    place[0] = static_cast<char>(place[0] - 'a' + 'A');
                    ByteField(*d, *p, k, {kPageSetConfig, place, 0, s}, "silenceable", "setting",
                              [](int v) { return YesNo(v == 1); });
                } else {
                    ByteField(*d, *p, k, {kPageSetConfig, DefaultZoneName(z), z, s}, set, "setting", SetStateText);
                }
            }
            // The delay word at 18 is in every zone's reply, including zone 0's, but Add reports
            // it once.
            WordField(*d, *p, 18, {kPageSetConfig, "Output sets"}, "Delay Time", "delay",
                      [](int v) { return Duration(v); });
        }
    }

    // ---- site ---------------------------------------------------------------------------------------

    void SiteSettings()
    {
        const std::string* d = nullptr;
        const std::string* p = nullptr;
        const TWhere site{kPageSiteConfig, "Site"};
        Replies('G', 0, d, p);
        TextItem(d, p, true, site, "Maintenance String", "text");
        if (Replies('K', 0, d, p)) {
            auto date = [](const std::string& s) -> std::optional<int> {
                if (s.size() < 3)
                    return std::nullopt;
                // Packs bytes 0, 1 and 2 into one value, so a change in any of them counts as a
                // difference. The text shows byte 2, then byte 1, then 2000 plus byte 0.
                return (static_cast<unsigned char>(s[0]) << 16) | (static_cast<unsigned char>(s[1]) << 8) |
                       static_cast<unsigned char>(s[2]);
            };
            Field(*d, *p, site, "Maintenance Date", "setting", date, [](int v) {
                return TwoDigits(v & 0xFF) + "/" + TwoDigits((v >> 8) & 0xFF) + "/" + IntToStr(2000 + (v >> 16));
            });
        }
        auto number = [](int v) { return IntToStr(v); };
        if (Replies('O', 0, d, p))
            WordField(*d, *p, 0, site, "Access Level 2 Code", "code", number);
        if (Replies('Q', 0, d, p)) {
            WordField(*d, *p, 0, site, "Access Level 3 Code", "code", number);
            ByteField(*d, *p, 2, site, "Blink Polling LED", "setting", [](int v) { return YesNo(v == 1); });
            const TWhere counts{kPageLoopSummary, "Alarm verification count"};
            // The stored count is one less than the count shown, so stored 0 reads "1".
            auto count = [](int v) { return IntToStr(v + 1); };
            ByteField(*d, *p, 3, counts, "Manual Callpoints", "setting", count);
            ByteField(*d, *p, 4, counts, "Detectors", "setting", count);
            ByteField(*d, *p, 5, counts, "Interface units", "setting", count);
        }
        if (Replies('X', 0, d, p))
            ByteField(*d, *p, 0, site, "fault lockout time", "setting", number);
        if (Replies('S', 0, d, p)) {
            auto duration = [](int v) { return Duration(v); };
            WordField(*d, *p, 0, {kPageGroupConfig, "Sounders"}, "Phased Delay", "delay", duration);
            WordField(*d, *p, 2, {kPageZoneConfig, "Zones"}, "Input Delay", "delay", duration);
            WordField(*d, *p, 4, {kPageZoneConfig, "Zones"}, "Investigation Period", "delay", duration);
        }
        Replies('m', 0, d, p);
        TextItem(d, p, true, site, "Normal String", "text");
        if (Replies('o', 0, d, p)) {
            // Combines minutes at k and hours at k+1 into hours*256+minutes, which clock splits
            // back. Example: hours 7 and minutes 30 give 1822, shown as "07:30".
            auto time = [](std::size_t k) {
                return [k](const std::string& s) -> std::optional<int> {
                    const std::optional<int> minutes = ByteAt(s, k);
                    const std::optional<int> hours = ByteAt(s, k + 1);
                    return minutes && hours ? std::optional<int>(*hours * 256 + *minutes) : std::nullopt;
                };
            };
            auto clock = [](int v) { return TimeOfDay(v / 256, v % 256); };
            Field(*d, *p, site, "Occupied (Day) begins at", "setting", time(0), clock);
            Field(*d, *p, site, "Unoccupied (Night) begins at", "setting", time(2), clock);
            Field(*d, *p, site, "Recalibrate at", "setting", time(4), clock);
            ByteField(*d, *p, 6, site, "Occupied (Day) days", "setting", DaysText);
            ByteField(*d, *p, 7, site, "Unoccupied (Night) days", "setting", DaysText);
            // 0 and 1 read as no and yes; any other value is shown by its number.
            auto option = [](int v) { return v == 0 || v == 1 ? YesNo(v == 1) : IntToStr(v); };
            ByteField(*d, *p, 8, site, "Auto Adjust DST", "setting", option);
            ByteField(*d, *p, 9, site, "Real Time Output of Events", "setting", option);
        }
    }

    // ---- network ------------------------------------------------------------------------------------

    void Network()
    {
        const std::string* d = nullptr;
        const std::string* p = nullptr;
        // 0xFF reads yes and 0 reads no; any other value is shown by its number.
        auto fitted = [](int v) { return v == 0xFF || v == 0 ? YesNo(v == 0xFF) : IntToStr(v); };
        for (int n = 1; n <= kNetworkPanelCount; ++n) {
            const TWhere where{kPageNetworkConfig, "Panel " + IntToStr(n), n};
            Replies(']', n, d, p);
            TextItem(d, p, true, where, "Panel Name", "name");
            // Both 'a' and the 'u' flags below record "Fitted" at the same place. Because Add keys
            // on page, place and item, only the first of the two differences found is kept.
            if (Replies('a', n, d, p))
                ByteField(*d, *p, 0, where, "Fitted", "setting", fitted);
        }
        if (Replies('u', 0, d, p)) {
            // The 'u' reply has one byte per network panel, with byte n-1 for panel n. Bits 0 to 5
            // are named flags, and bits 6 and 7 are compared together.
            for (int n = 1; n <= kNetworkPanelCount; ++n) {
                const TWhere where{kPageNetworkConfig, "Panel " + IntToStr(n), n};
                const auto k = static_cast<std::size_t>(n - 1);
                BitField(*d, *p, k, 0, where, "Fitted", "setting");
                BitField(*d, *p, k, 1, where, "accepts Faults", "setting");
                BitField(*d, *p, k, 2, where, "accepts Alarms", "setting");
                BitField(*d, *p, k, 3, where, "accepts Controls", "setting");
                BitField(*d, *p, k, 4, where, "accepts Disablements", "setting");
                BitField(*d, *p, k, 5, where, "accepts Occupied/Unoccupied", "setting");
                MaskedField(*d, *p, k, 0xC0, where, "other flags", "setting", [](int v) { return IntToStr(v); });
            }
        }
        if (Replies('e', 0, d, p))
            ByteField(*d, *p, 0, {kPageNetworkConfig, "Network"}, "segment", "setting",
                      [](int v) { return IntToStr(v); });
        // The local panel's name is compared apart from the numbered network panels, under its own
        // place.
        Replies('g', 0, d, p);
        TextItem(d, p, true, {kPageNetworkConfig, "This panel"}, "Panel Name", "name");
    }

    // ---- cause and effect ---------------------------------------------------------------------------

    void CauseAndEffect()
    {
        for (int r = 1; r <= kCERuleCount; ++r) {
            const std::string* d = nullptr;
            const std::string* p = nullptr;
            if (!Replies('s', r, d, p))
                continue;
            // The first nine bytes are the rule. Rules are compared only when the panel's rule is
            // complete; a short document rule reads its missing bytes as 0 in RuleText.
            const std::string dRule = d->substr(0, 9);
            const std::string pRule = p->substr(0, 9);
            if (pRule.size() == 9 && dRule != pRule) {
                std::string dt = RuleText(dRule, fSite.NoLoopDevices());
                std::string pt = RuleText(pRule, fSite.NoLoopDevices());
                // When two different rules read alike in words, each side gets its six stored
                // values appended, in the order RuleText decodes them.
                if (dt == pt) {
                    auto stored = [](const std::string& s) {
                        std::string values;
                        for (std::size_t k : {0u, 1u, 3u, 4u, 6u, 7u}) {
                            const int v =
                                k == 0 || k == 3 || k == 6 ? ByteAt(s, k).value_or(0) : WordAt(s, k).value_or(0);
                            values += (values.empty() ? "" : ", ") + IntToStr(v);
                        }
                        return " (" + values + ")";
                    };
                    dt += stored(dRule);
                    pt += stored(pRule);
                }
                Add({kPageCEConfig, "Cause and effect rule " + IntToStr(r), r}, "rule", dt, pt, "rule");
            }
            // The timer event time sits after the rule, at bytes 9 and 10, packed the same way as
            // the site's clock times.
            auto time = [](const std::string& s) -> std::optional<int> {
                const std::optional<int> minutes = ByteAt(s, 9);
                const std::optional<int> hours = ByteAt(s, 10);
                return minutes && hours ? std::optional<int>(*hours * 256 + *minutes) : std::nullopt;
            };
            // The rule number is the Column and Row is 0, so the timer events form one row.
            Field(*d, *p, {kPageCEConfig, "Timer event T" + IntToStr(r), 0, r}, "occurs at", "timer event", time,
                  [](int v) { return TimeOfDay(v / 256, v % 256); });
        }
    }

    // Held by reference, so the images and site file must outlive the comparer.
    const TPanelImage& fDocument;
    const TPanelImage& fPanel;
    const TSiteFile& fSite;
    const TSystemType fProtocol;
    const std::vector<std::string> fDocumentNames;
    const std::vector<std::string> fPanelNames;
    bool fNameShown = false;
    // Keys already recorded by Add: page, place and item.
    std::set<std::tuple<int, std::string, std::string>> fSeen;
    std::vector<TPanelDifference> fOut;
};

// The plural of a summary's noun.
std::string Counted(int Count, const std::string& Kind)
{
    // "dependency" needs its own plural; every other kind just adds "s". Example: 3 and "delay"
    // give "3 delays".
    if (Count == 1)
        return "1 " + Kind;
    if (Kind == "dependency")
        return IntToStr(Count) + " dependencies";
    return IntToStr(Count) + " " + Kind + "s";
}

} // namespace

std::vector<TPanelDifference> ComparePanelImages(const TPanelImage& Document, const TPanelImage& Panel,
                                                 const TSiteFile& Site)
{
    // A new comparer is made for each call, so its dedupe and name state never carry over.
    return TComparer(Document, Panel, Site).Run();
}

std::vector<TPanelDifference> CompareWithPanel(const TSiteFile& Site, const TTransferHost& Host,
                                               const TPanelImage& Panel)
{
    // The document image is built for the panel's own loop count, so both images describe the same
    // loops.
    return ComparePanelImages(ImageOfSave(Site, Host, Panel.Loops()), Panel, Site);
}

std::string PageName(int PageIndex)
{
    static constexpr std::array<const char*, 9> kPages = {"Loop Summary", "Loop 1",       "Loop 2",
                                                          "Zone Config",  "Group Config", "Set Config",
                                                          "Site Config",  "C & E Config", "Network Config"};
    // Indexes 0 to 8 name these pages in order; any other index reads "Page N".
    if (PageIndex >= 0 && PageIndex < static_cast<int>(kPages.size()))
        return kPages[static_cast<std::size_t>(PageIndex)];
    return "Page " + IntToStr(PageIndex);
}

std::string ChangeCountText(const std::vector<TPanelDifference>& Differences)
{
    // Per page, in page order: per kind, in the order first met, the count (devices by their place).
    std::map<int, std::vector<std::pair<std::string, int>>> pages;
    std::set<std::pair<int, std::string>> devices;
    int total = 0;
    for (const TPanelDifference& d : Differences) {
        // Device entries count once per device: the place is cut before ", sub-address", so four
        // sub-address differences on one device count as one. The total counts the same way.
        if (d.Kind == "device" && !devices.insert({d.Page, d.Place.substr(0, d.Place.find(", sub-address"))}).second)
            continue;
        // std::map keeps pages in ascending index order, and the vector keeps kinds in first-met
        // order.
        auto& kinds = pages[d.Page];
        auto found = std::find_if(kinds.begin(), kinds.end(), [&](const auto& k) { return k.first == d.Kind; });
        if (found == kinds.end())
            kinds.emplace_back(d.Kind, 1);
        else
            ++found->second;
        ++total;
    }
    std::string text = Counted(total, "item");
    std::string list;
    for (const auto& [page, kinds] : pages) {
        std::string counts;
        for (const auto& [kind, count] : kinds)
            counts += (counts.empty() ? "" : ", ") + Counted(count, kind);
        list += (list.empty() ? "" : ", ") + PageName(page) + " (" + counts + ")";
    }
    // Example: "3 items: Loop 1 (2 devices), Zone Config (1 delay)"; an empty list gives just "0
    // items".
    return list.empty() ? text : text + ": " + list;
}

std::optional<std::string> AnotherSiteWarning(const TPanelImage& Document, const TPanelImage& Panel)
{
    auto text = [](const std::string* s) { return s ? Trim(TextBeforeNul(*s)) : std::string(); };
    const std::string panelText = text(Panel.Reply('m'));
    const std::string documentText = text(Document.Reply('m'));
    // No warning when the panel has no 'm' reply, or when its text is empty, the default text, or
    // equal to the document's after trimming.
    if (!Panel.Reply('m') || panelText.empty() || panelText == kDefaultQuiescentString || panelText == documentText)
        return std::nullopt;
    int named = 0;
    int differing = 0;
    // Only zone names the panel actually set count: empty names and default zone names are
    // skipped.
    for (int z = 1; z <= kLastPanelZone; ++z) {
        const std::string name = text(Panel.Reply('E', z));
        if (name.empty() || name == DefaultZoneName(z))
            continue;
        ++named;
        if (name != text(Document.Reply('E', z)))
            ++differing;
    }
    // The warning is withheld when at most half of the panel's named zones differ. Example: with 4
    // named zones, 2 differing means no warning and 3 means a warning. With no named zones, the
    // display text difference alone gives the warning.
    if (named > 0 && 2 * differing <= named)
        return std::nullopt;
    std::string warning = "THIS PANEL MAY BELONG TO ANOTHER SITE. Its display text is \"" + panelText +
                          "\" where the document has \"" + documentText + "\"";
    if (named > 0)
        warning += ", and " + IntToStr(differing) + " of the " + IntToStr(named) +
                   " zone names it holds differ from the document's";
    return warning + ". Check that this is the right panel and the right document before saving.";
}

} // namespace krn
