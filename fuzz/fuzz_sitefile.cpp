// Arbitrary bytes opened as a site document, then the model operations that walk the document run
// on whatever was read, the document is written, and renewed for the next input. Nothing may crash:
// problems of the text go to the error list, a damaged table answers with an error, and New makes
// the document whole again.
#include "framework/sigerror.h"
#include "framework/sigtextcodec.h"
#include "framework/sigtextfile.h"
#include "site/devicenamelist.h"
#include "site/sitefile.h"

#include <cstddef>
#include <cstdint>

using namespace krn;

namespace {

// Runs one walk of the model; an error it raises ends that walk only.
template <typename F> void Walk(F pWalk)
{
    try {
        pWalk();
    } catch (const ESigError&) {
    }
}

void UseTheModel(TSiteFile& pSite)
{
    Walk([&] {
        TDeviceNameList names;
        names.Rebuild_List(*pSite.ZYLLoop1(), *pSite.ZYLLoop2());
    });
    Walk([&] { pSite.ZonesExceedingOutputDelayLimit(kDefaultMaxOutputDelay); });
    Walk([&] { pSite.OwnPanelZoneName(); });
    Walk([&] { pSite.ZYLLoop1()->RefreshBaseSounderFlags(); });
    Walk([&] { pSite.GroupList()->EnsureOutputSetNames(); });
    int devices = 0;
    Walk([&] { devices = pSite.NoLoopDevices(); });
    for (int i = 1; i <= devices; ++i) {
        Walk([&] { pSite.ZYLLoop2()->Classify_Device(i); });
        Walk([&] { pSite.ZYLLoop2()->Has_SubAddresses(i); });
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static TSiteFile* const site = [] {
        TSiteFile* s = NewRoot<TSiteFile>().release();
        s->New();
        return s;
    }();
    const std::string text = SigDecodeTextBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    site->ClearErrorList();
    site->LoadFromLines(SigSplitLines(text));
    UseTheModel(*site);
    site->SaveToLines();
    site->New();
    return 0;
}
