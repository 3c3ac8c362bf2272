#include "comms/panelimage.h"

#include "comms/loadmessages.h"
#include "comms/panelrecords.h"
#include "comms/savemessages.h"
#include "comms/transferhost.h"
#include "framework/sigstrings.h"
#include "site/sitefile.h"

#include <algorithm>

namespace krn {

namespace {

// The data bytes of a record (command, length, data) from byte From of its data on.
std::string DataOf(const std::string& Record, std::size_t From = 0)
{
    const std::size_t start = 2 + From;
    return Record.size() > start ? Record.substr(start) : std::string();
}

// The item a request asks for (see the class comment).
int ItemOf(const std::string& Request)
{
    const TReply request(Request);
    switch (request.Command()) {
    case 'I':
        return TPanelImage::PointItem(request.D(1) + 1, request.D(0));
    case 'C':
    case 'E':
    case 'Z':
    case 'M':
    case 'i':
    case ']':
    case 'a':
    case '_':
    case 'c':
    case 's':
        return request.D(0);
    default:
        return 0;
    }
}

} // namespace

void TPanelImage::AddReply(const std::string& Request, const std::string& ReplyPacket)
{
    const TReply reply(ReplyPacket);
    if (Request.empty() || reply.Command() != Request[0]) {
        // A reply the panel may send at any time (the non-fire flags) answers no request of its own.
        SetReply(reply.Command(), 0, reply.Text());
        return;
    }
    SetReply(reply.Command(), ItemOf(Request), reply.Text());
}

void TPanelImage::SetReply(char Command, int Item, std::string Data)
{
    fReplies[{Command, Item}] = std::move(Data);
}

const std::string* TPanelImage::Reply(char Command, int Item) const
{
    const auto found = fReplies.find({Command, Item});
    return found == fReplies.end() ? nullptr : &found->second;
}

std::optional<int> TPanelImage::ProtocolOrdinal() const
{
    const std::string* v = Reply('V');
    if (!v || v->empty())
        return std::nullopt;
    return static_cast<unsigned char>((*v)[0]);
}

int TPanelImage::Loops() const
{
    const std::string* v = Reply('V');
    return v && v->size() >= 2 ? static_cast<unsigned char>((*v)[1]) : 2;
}

std::vector<std::string> TPanelImage::DeviceNames() const
{
    std::vector<std::string> names;
    for (int i = 0;; ++i) {
        const std::string* name = Reply('C', i);
        if (!name || name->size() < 2)
            break;
        names.push_back(TextBeforeNul(*name));
    }
    return names;
}

TPanelImage ImageOfSave(const TSiteFile& Site, const TTransferHost& Host, int PanelLoops)
{
    TPanelImage image;
    const TSystemType protocol = Site.SystemType();
    image.SetReply('V', 0, std::string(1, ByteOf(static_cast<int>(protocol))) + ByteOf(PanelLoops));

    // Loop points: "J" carries the point and the loop, then the type, the zone byte and SharedData 2 to
    // 8, as "I" answers them after its two bytes of point number.
    for (int loop = 1; loop <= std::min(PanelLoops, 2); ++loop) {
        const TZYLLoop& devices = loop == 1 ? *Site.ZYLLoop1() : *Site.ZYLLoop2();
        for (int i = 1; i <= Site.NoLoopDevices(); ++i) {
            const int address = PointAddress(protocol, i);
            image.SetReply('I', TPanelImage::PointItem(loop, address),
                           WordToBytes(address) + DataOf(EncodePointRecord(devices, loop, i), 2));
        }
    }

    // Device names: the list, then the empty name that ends it.
    const int names = Host.DeviceNameCount();
    for (int i = 0; i <= names; ++i)
        image.SetReply('C', i, DataOf(EncodeNameRecord(i, i < names ? Host.DeviceName(i) : std::string()), 2));

    // Zones 1 to 40: name and timers ("F" and "[" after the zone number); groups ("N" after the zone
    // number); sets 0 to 40 ("j" holds the relays before the sets, "i" after them).
    const TZoneList& zones = *Site.ZoneList();
    for (int z = 0; z <= kLastZone; ++z) {
        const TZone& zone = *zones.GetZone(z);
        if (z > 0) {
            image.SetReply('E', z, DataOf(EncodeZoneNameRecord(z, zone.Name()), 1));
            image.SetReply('Z', z, DataOf(EncodeZoneTimersRecord(zone, z), 1));
            image.SetReply(
                'M', z,
                DataOf(EncodeGroupRecord(Site, z, Host.AlertToneIndex(protocol), Host.EvacToneIndex(protocol)), 1));
        }
        const std::string set = DataOf(EncodeSetRecord(zone, z, Host.OutputSetDelayTime()), 1);
        image.SetReply('i', z, set.substr(2, kLastOutputSet) + set.substr(0, 2) + set.substr(2 + kLastOutputSet));
    }

    // Site settings.
    image.SetReply('G', 0, DataOf(EncodeMaintStringRecord(Site.MaintenanceString())));
    if (Host.SendMaintenanceDate()) {
        if (const std::optional<std::string> date = EncodeMaintDateRecord(Site.MaintenanceDate()))
            image.SetReply('K', 0, DataOf(*date).substr(0, 3));
    }
    image.SetReply('O', 0, DataOf(EncodeAccessLevel2Record(StrToInt(Host.AccessLevel2Text()))));
    image.SetReply('Q', 0, DataOf(EncodeAccessLevel3Record(StrToInt(Host.AccessLevel3Text()), Site)));
    image.SetReply('X', 0, DataOf(EncodeFaultLockoutRecord(Site)));
    image.SetReply('S', 0, DataOf(EncodePhasedRecord(Site)));
    image.SetReply('m', 0, DataOf(EncodeQuiescentRecord(Host.QuiescentText())));
    image.SetReply('o', 0, DataOf(EncodeDayNightRecord(Site)));

    // Network: panel names and fitted flags ("^" and "b" after the panel number), the segment, the
    // matrix, this panel's name ("h" has no 0x00 byte, "g" answers with one).
    const TRepeaterList& repeaters = *Site.RepeaterList();
    for (int p = 1; p <= kNetworkPanelCount; ++p) {
        image.SetReply(']', p, DataOf(EncodeRepeaterNameRecord(p, repeaters.GetRepeater(p)->Name()), 1));
        image.SetReply('a', p, DataOf(EncodeRepeaterFittedRecord(p, repeaters.GetRepeater(p)->Fitted()), 1));
    }
    image.SetReply('e', 0, DataOf(EncodeSegmentRecord(repeaters.Segment())));
    image.SetReply('u', 0, DataOf(EncodeNetworkMatrixRecord(Site)));
    image.SetReply('g', 0, TextField(DataOf(EncodePanelNameRecord(Host.PanelNameText()))));

    // Cause and effect rules ("t" after the rule number).
    for (int r = 1; r <= kCERuleCount; ++r)
        image.SetReply('s', r, DataOf(EncodeCERuleRecord(*Site.C_ETable(), r), 1));
    return image;
}

void ApplyUndecodedReplies(const TPanelImage& Panel, TSiteFile& Site)
{
    if (const std::string* lockout = Panel.Reply('X'); lockout && !lockout->empty())
        Site.SetFaultLockout(static_cast<unsigned char>((*lockout)[0]));
    if (const std::string* segment = Panel.Reply('e'); segment && !segment->empty())
        Site.RepeaterList()->SetSegment(static_cast<unsigned char>((*segment)[0]));
}

} // namespace krn
