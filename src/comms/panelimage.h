#pragma once

#include "site/systemtype.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace krn {

class TSiteFile;
class TTransferHost;

// What a panel holds, record by record, in the form a load of everything receives it: for every request
// of the load (its command byte and item number) the data bytes of the panel's reply.
//
// An image is made in one of two ways:
//  - from a load (AddReply with each request and its reply, see TTransferControl::SetOnReply): what the
//    panel holds now;
//  - from a document (ImageOfSave): what the panel would hold after a save of everything, the records the
//    save sends turned into the replies a load would then receive.
// Two images agree on a record exactly when saving the document would not change it in the panel.
//
// Items: loop points are keyed by PointItem (loop and the point's address, as the request "I" carries
// them), device names ("C"), zones ("E", "Z", "M", "i"), network panels ("]", "a") and cause and effect
// rules ("s") by their number, every other request by 0.
class TPanelImage {
public:
    // The item number of loop point Address of loop 1 or 2: (loop - 1) x 256 + Address.
    static int PointItem(int Loop, int Address) { return (Loop - 1) * 256 + Address; }

    // Records the reply packet (command, length, data, checksum) to the request record (command,
    // length, data). A second reply to the same request replaces the first.
    void AddReply(const std::string& Request, const std::string& ReplyPacket);
    // Sets the data bytes of the reply to (Command, Item).
    void SetReply(char Command, int Item, std::string Data);
    // The data bytes of the reply to (Command, Item); nothing when the image holds no such reply.
    const std::string* Reply(char Command, int Item = 0) const;
    bool Empty() const { return fReplies.empty(); }

    // What the loop type reply "V" says: the loop protocol ordinal and the number of loops (2 when the
    // reply does not say).
    std::optional<int> ProtocolOrdinal() const;
    int Loops() const;
    // The device name list the image holds: the "C" replies from 0 on, up to the first that ends it (a
    // reply of fewer than two bytes), each up to its 0x00 byte.
    std::vector<std::string> DeviceNames() const;

private:
    std::map<std::pair<char, int>, std::string> fReplies;
};

// What a panel reporting PanelLoops loops would hold after a save of everything of Site: the records the
// save sends (with the values the main window keeps in its own fields, the device name list, and the
// choice of sending the maintenance date, taken from Host) in the form a load receives them afterwards.
// The panel's clock, which the save sets and no load reads, is not part of it; neither are the zone 0
// timers and the non-fire flags, which the save sends and a load of everything does not read back.
// The record encoders' errors (a value no record can carry) come through as they are.
TPanelImage ImageOfSave(const TSiteFile& Site, const TTransferHost& Host, int PanelLoops);

// The values a load of everything receives but does not decode, put into Site as the records that write
// them mean them: the fault lockout time ("X", as "Y" sends it) and the network segment ("e", as "f").
// Used for a document that is to hold what the panel held (a backup).
void ApplyUndecodedReplies(const TPanelImage& Panel, TSiteFile& Site);

} // namespace krn
