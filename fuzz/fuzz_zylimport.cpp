// Arbitrary bytes imported as an old configuration file (*.ZYL) into a site document, renewed for each
// input. The first byte chooses the file name (with and without a panel number after "_Panel"), the
// answer to the conversion question and whether a valid header is put before the rest, so that the
// reading of every section is reached. Nothing may crash and the import keeps to the document's
// fixed tables: a conversion error or a name list over its limit is an outcome, not a failure.
#include "framework/sigerror.h"
#include "site/inifile.h"
#include "site/sitefile.h"
#include "site/zylimport.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace krn;

namespace {

class TFuzzHost : public IZYLImportHost {
public:
    bool Convert = false;
    bool ChooseImportFile(TSigFileChoice&) override { return false; }
    void ShowStatus(const std::string&) override {}
    void CloseStatus() override {}
    bool Confirm(const std::string&) override { return Convert; }
    void ShowError(const std::string&) override {}
};

// A folder that does not exist: no comments file is read (the rich-text reader has its own target).
constexpr std::array<const char*, 4> kFileNames = {
    "/nonexistent-krn-fuzz/Site.ZYL",
    "/nonexistent-krn-fuzz/Site_Panel5.ZYL",
    "/nonexistent-krn-fuzz/Site_PanelZ.ZYL",
    "/nonexistent-krn-fuzz/Site_Panel",
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static TSiteFile* const site = [] {
        TSiteFile* s = NewRoot<TSiteFile>().release();
        s->New();
        return s;
    }();
    if (size == 0)
        return 0;
    const std::uint8_t control = data[0];
    std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    if (control & 2)
        bytes = "[ZYL Header]\r\nFileType=Prog Tools\r\n" + bytes;

    TFuzzHost host;
    host.Convert = (control & 1) != 0;
    TZYLImport import(*site, host);
    const TZYLImportResult result = import.ImportIni(TIniFile::FromBytes(bytes), kFileNames[(control >> 2) & 3]);
    if (result.Outcome == TZYLImportOutcome::ioCancelled)
        std::abort();
    // The loops keep their 255 slots and the zones their numbers, whatever the file said.
    if (site->ZYLLoop1()->Device()->Count() != kLoopSlotCount || site->ZoneList()->Count() != kLastZone + 1)
        std::abort();
    for (int s = 1; s <= site->NoLoopDevices(); ++s) {
        const int zone = site->ZYLLoop2()->GetDevice(s)->Zone();
        if (zone < 0 || zone > kLastZone)
            std::abort();
    }
    site->New();
    return 0;
}
