// Arbitrary bytes read as the files of the language and event log pages: a texts file ("*.TXT"), an
// event log ("*.log") and the serial-number file ("Serial.txt"). Besides not crashing, the readers
// keep their counts: no more rows or lines than the input has line ends (plus one), and a serial
// number file either reads or raises the project's error.
#include "comms/eventlogfile.h"
#include "comms/paneltexttable.h"
#include "comms/serialnumberfile.h"
#include "framework/sigerror.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

// One scratch file for the serial numbers, written anew for each input.
const std::string& SerialFile()
{
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("krn_fuzz_serial_" + std::to_string(::getpid()) + ".txt")).string();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto lineEnds = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n') +
                                                   std::count(bytes.begin(), bytes.end(), '\r'));

    krn::TPanelTextTable table;
    table.LoadFromBytes(bytes);
    if (static_cast<std::size_t>(table.RowCount()) > lineEnds + 1)
        std::abort();
    (void)table.SaveToBytes();

    if (krn::EventLogLinesOf(std::string(bytes)).size() > lineEnds + 1)
        std::abort();

    {
        std::ofstream out(SerialFile(), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    krn::TSerialNumberFile serial;
    try {
        serial.Read(SerialFile());
        (void)serial.Bytes();
    } catch (const krn::ESigError&) {
    }
    return 0;
}
