/*
 * Collects the distinct device and sub-address names of two loops into one list, then writes each
 * name's position back into the devices. fNames and fTotalChars are changed only by Clear, which
 * resets them, and by Add, which grows them. Rebuild_List builds the whole list before it touches
 * any device.
 */
#include "site/devicenamelist.h"

#include "framework/sigerror.h"
#include "framework/sigstrings.h"
#include "site/devicetype.h"
#include "site/zylloop.h"

namespace krn {

std::string DeviceNameLimitMessage()
{
    return "There is a maximum of " + IntToStr(TDeviceNameList::kMaxNames) + " different descriptions allowed";
}

TDeviceNameList::TDeviceNameList()
{
    Clear();
}

void TDeviceNameList::Clear()
{
    fNames.assign(1, kNoNameAllocated);
    // The placeholder is 17 characters long, so an emptied list counts 18, since each name takes
    // its length plus one.
    fTotalChars = static_cast<int>(fNames.front().size()) + 1;
}

int TDeviceNameList::Already_Listed(const std::string& pName) const
{
    if (pName.empty())
        return -1;
    // Only trailing blanks are dropped, so "Hall  " matches "hall" but " Hall" does not.
    const std::string name = TrimRight(pName);
    for (std::size_t i = 0; i < fNames.size(); ++i)
        if (!fNames[i].empty() && SameText(TrimRight(fNames[i]), name))
            return static_cast<int>(i);
    return -1;
}

int TDeviceNameList::Add(const std::string& pName)
{
    const int listed = Already_Listed(pName);
    if (listed >= 0)
        return listed;
    // The limit counts entry 0, so at most 255 names fit besides the placeholder.
    if (Count() >= kMaxNames)
        throw ESigError(DeviceNameLimitMessage());
    // The name is stored as given, trailing blanks included, and those blanks count toward
    // fTotalChars.
    fNames.push_back(pName);
    fTotalChars += static_cast<int>(pName.size()) + 1;
    return Count() - 1;
}

void TDeviceNameList::AddName(const std::string& pName)
{
    // Empty names become the placeholder, so they resolve to entry 0 and no empty entry is added.
    Add(pName.empty() ? std::string(kNoNameAllocated) : pName);
}

void TDeviceNameList::WriteIndexes(TZYLLoop& pLoop) const
{
    const int last = pLoop.NoLoopDevices();
    for (int i = 1; i <= last; ++i) {
        TDeviceType* device = pLoop.GetDevice(i);
        const int index = Already_Listed(device->Name());
        // A name that is not found, such as an empty one, is written as 0, which is the
        // placeholder's index.
        device->SetSharedData(2, index < 0 ? 0 : index);
        if (pLoop.Has_SubAddresses(i)) {
            for (int k = 1; k <= kSubNameCount; ++k) {
                const int subIndex = Already_Listed(device->GetSubName(k));
                device->SetSharedData(2 * k + 2, subIndex < 0 ? 0 : subIndex);
            }
        }
    }
}

void TDeviceNameList::Build(const TZYLLoop& pLoop1, const TZYLLoop& pLoop2)
{
    Clear();
    for (const TZYLLoop* loop : {&pLoop1, &pLoop2}) {
        for (int i = 1; i <= kLoopSlotCount; ++i) {
            const TDeviceType* device = loop->GetDevice(i);
            AddName(device->Name());
            if (loop->Has_SubAddresses(i))
                for (int k = 1; k <= kSubNameCount; ++k)
                    AddName(device->GetSubName(k));
        }
    }
}

const std::string& TDeviceNameList::ListedName(const std::string& pName) const
{
    const int index = Already_Listed(pName);
    return Name(index < 0 ? 0 : index);
}

void TDeviceNameList::Rebuild_List(TZYLLoop& pLoop1, TZYLLoop& pLoop2)
{
    Build(pLoop1, pLoop2);
    WriteIndexes(pLoop1);
    WriteIndexes(pLoop2);
}

} // namespace krn
