#pragma once

#include "site/sitefile.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace krn {

// How the panel answers one request: with a reply packet, an acknowledgement, a refusal, or not at all.
enum class TPanelAnswerKind : std::uint8_t { pakPacket, pakAck, pakNak, pakSilent };

struct TPanelAnswer {
    TPanelAnswerKind Kind = TPanelAnswerKind::pakSilent;
    // The bytes that go on the line: the packet (command, length, data, checksum), 06, 15, or nothing.
    std::string Bytes;
};

// The panel's clock as the last "U" record set it.
struct TPanelClock {
    int Year = 0; // full year
    int Month = 0;
    int Day = 0;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;

    bool operator==(const TPanelClock&) const = default;
};

// The memory of a KRN panel and the meaning of every request and record the panel understands.
//
// The configuration lives in a site document (TSiteFile): its loops, zones, groups, sets, site fields,
// network and cause and effect rules, its loop protocol (SystemType), its number of loops (NoOfLoops)
// and the four firmware version texts (MainVersion, Loop1, Loop2, FrontPanel). Beside it the panel keeps
// its programming link, its device-name list, its event history (oldest first) and its table of display
// texts.
//
// Answer() takes one request (command byte and data bytes, as they came in a frame addressed to this
// panel) and returns the answer:
//   - a load request gets its reply packet, built from the memory;
//   - a save record is stored and acknowledged (ACK);
//   - a request of the wrong length, a value the panel cannot hold (a zone above 40, a point beyond the
//     loop, an impossible date or time, a text field without its 0x00 byte, a name or site text with a
//     line break, which the site document could not file) or an unknown command is refused with NAK
//     and changes nothing.
// Items one past the end of a table, which the tool asks for to find the end ("M" 41, "i" 41, "C" past
// the last name), are answered with an empty reply of the usual layout: zeros, or an empty text.
//
// Texts in replies are the text followed by one 0x00 byte (254 characters at most), except the event
// history ("q": the bare text) and the display texts ("w": 80 bytes). Text fields in records end at
// their 0x00 byte, except this panel's name ("h"), which has none.
class TPanelMemory {
public:
    // Longest display text a "w" reply carries.
    static constexpr int kPanelTextSize = 80;
    // Index of the end record of the device names ("D") and of the display texts ("x").
    static constexpr int kEndRecordIndex = 999;

    // A cleared site of the protocol, two loops, the programming link fitted, version "09A06" everywhere,
    // the device-name list {"No name allocated"}, no events, no display texts.
    explicit TPanelMemory(TSystemType Protocol = TSystemType::stApolloLoop);
    // The given site as the panel's configuration. Version texts that are empty or "Not Available" (a
    // site no panel has been read into) become "09A06"; a loop count other than 1 or 2 becomes 2.
    explicit TPanelMemory(std::unique_ptr<TSiteFile> Site);
    TPanelMemory(const TPanelMemory&) = delete;
    TPanelMemory& operator=(const TPanelMemory&) = delete;

    TSiteFile& Site() { return *fSite; }
    const TSiteFile& Site() const { return *fSite; }
    // Replaces the configuration (as the constructor from a site does).
    void SetSite(std::unique_ptr<TSiteFile> Site);

    TSystemType Protocol() const { return fSite->SystemType(); }
    void SetProtocol(TSystemType Value) { fSite->SetSystemType(Value); }
    // 1 or 2; anything else raises "Illegal number of loops".
    int NoOfLoops() const;
    void SetNoOfLoops(int Value);
    bool LinkFitted() const { return fLinkFitted; }
    void SetLinkFitted(bool Value) { fLinkFitted = Value; }
    // The four version texts; each goes on the line as exactly five characters (cut or padded with blanks).
    std::string MainVersion() const { return fSite->MainVersion(); }
    void SetMainVersion(const std::string& Value) { fSite->SetMainVersion(Value); }
    std::string Loop1Version() const { return fSite->Loop1(); }
    void SetLoop1Version(const std::string& Value) { fSite->SetLoop1(Value); }
    std::string Loop2Version() const { return fSite->Loop2(); }
    void SetLoop2Version(const std::string& Value) { fSite->SetLoop2(Value); }
    std::string FrontPanelVersion() const { return fSite->FrontPanel(); }
    void SetFrontPanelVersion(const std::string& Value) { fSite->SetFrontPanel(Value); }

    // The device-name list: name i answers "C" i. At most 256 names.
    const std::vector<std::string>& DeviceNames() const { return fDeviceNames; }
    void SetDeviceNames(std::vector<std::string> Value);
    // Builds the device-name list from the names on both loops of the site and writes the name indexes
    // into the devices (TDeviceNameList::Rebuild_List), so the points and the list agree. A site with more
    // than 256 distinct names raises the list's error and changes nothing.
    void NameDevicesFromSite();

    // The event history, oldest event first: "q" reads it.
    const std::vector<std::string>& EventHistory() const { return fEventHistory; }
    void SetEventHistory(std::vector<std::string> Value) { fEventHistory = std::move(Value); }
    // The display texts: text i answers "w" i.
    const std::vector<std::string>& PanelTexts() const { return fPanelTexts; }
    void SetPanelTexts(std::vector<std::string> Value) { fPanelTexts = std::move(Value); }
    // The panel clock as the last "U" record set it; nothing before the first.
    const std::optional<TPanelClock>& Clock() const { return fClock; }

    // Scripted situation: "V" answers this loop type instead of the protocol (for example 5, which no
    // protocol has). Nothing: the protocol.
    const std::optional<int>& LoopTypeReply() const { return fLoopTypeReply; }
    void SetLoopTypeReply(std::optional<int> Value) { fLoopTypeReply = Value; }

    // The answer to one request (see the class comment). Never throws: a memory value that cannot be
    // sent (a damaged number in the site) refuses the request.
    TPanelAnswer Answer(char Command, std::string_view Data);

    // A reply packet: command, length, data, checksum (the sum of the bytes before it, modulo 256).
    static std::string MakeReplyPacket(char Command, std::string_view Data);

private:
    TPanelAnswer Dispatch(char Command, std::string_view Data);
    void Normalise();

    // Load requests.
    TPanelAnswer ReplyVersion();
    TPanelAnswer ReplyLoopType();
    TPanelAnswer ReplyPoint(std::string_view Data);
    TPanelAnswer ReplyDeviceName(std::string_view Data);
    TPanelAnswer ReplyZoneName(std::string_view Data);
    TPanelAnswer ReplyZoneTimers(std::string_view Data);
    TPanelAnswer ReplyZoneGroups(std::string_view Data);
    TPanelAnswer ReplyZoneSets(std::string_view Data);
    TPanelAnswer ReplyMaintenanceDate();
    TPanelAnswer ReplyAccessLevel3();
    TPanelAnswer ReplyPhasedSettings();
    TPanelAnswer ReplyDayNight();
    TPanelAnswer ReplyRepeaterName(std::string_view Data);
    TPanelAnswer ReplyRepeaterFitted(std::string_view Data);
    TPanelAnswer ReplyNetworkMatrix();
    TPanelAnswer ReplyOutputName(std::string_view Data);
    TPanelAnswer ReplyOutputFitted(std::string_view Data);
    TPanelAnswer ReplyRule(std::string_view Data);
    TPanelAnswer ReplyNonFire();
    TPanelAnswer ReplyEvent(std::string_view Data);
    TPanelAnswer ReplyPanelText(std::string_view Data);

    // Save records.
    TPanelAnswer StoreLoopType(std::string_view Data);
    TPanelAnswer StorePoint(std::string_view Data);
    TPanelAnswer StoreDeviceName(std::string_view Data);
    TPanelAnswer StoreZoneName(std::string_view Data);
    TPanelAnswer StoreZoneTimers(std::string_view Data);
    TPanelAnswer StoreNonFire(std::string_view Data);
    TPanelAnswer StoreZoneGroups(std::string_view Data);
    TPanelAnswer StoreZoneSets(std::string_view Data);
    TPanelAnswer StoreMaintenanceDate(std::string_view Data);
    TPanelAnswer StoreAccessLevel3(std::string_view Data);
    TPanelAnswer StoreClock(std::string_view Data);
    TPanelAnswer StorePhasedSettings(std::string_view Data);
    TPanelAnswer StoreDayNight(std::string_view Data);
    TPanelAnswer StoreRepeaterName(std::string_view Data);
    TPanelAnswer StoreRepeaterFitted(std::string_view Data);
    TPanelAnswer StoreNetworkMatrix(std::string_view Data);
    TPanelAnswer StoreOutputName(std::string_view Data);
    TPanelAnswer StoreOutputFitted(std::string_view Data);
    TPanelAnswer StoreRule(std::string_view Data);
    TPanelAnswer StorePanelText(std::string_view Data);

    std::unique_ptr<TSiteFile> fSite;
    bool fLinkFitted = true;
    std::vector<std::string> fDeviceNames;
    std::vector<std::string> fEventHistory;
    std::vector<std::string> fPanelTexts;
    std::optional<TPanelClock> fClock;
    std::optional<int> fLoopTypeReply;
};

} // namespace krn
