// Arbitrary bytes read as an INI file, then every kind of read tried with names taken from the input
// and with the names the catalogue and the import use. Also checks that the text conversions keep
// every Windows-1252 byte.
#include "framework/sigtextcodec.h"
#include "framework/sigtextfile.h"
#include "site/inifile.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace krn;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const TIniFile ini = TIniFile::FromBytes(bytes);
    const TSigDate def = std::chrono::year(2099) / std::chrono::January / std::chrono::day(1);
    auto readAll = [&](std::string_view section, std::string_view key) {
        (void)ini.ReadString(section, key, "default");
        (void)ini.ReadInteger(section, key, 7);
        (void)ini.ReadBool(section, key, true);
        (void)ini.ReadDate(section, key, def);
    };

    // Names from the input: the text of each "[...]" line, and each name before "=".
    const TSigLines lines = SigSplitLines(SigDecodeTextBytes(bytes));
    std::string section;
    std::size_t budget = 64;
    for (const std::string& line : lines) {
        if (budget-- == 0)
            break;
        const std::size_t open = line.find('[');
        const std::size_t close = line.rfind(']');
        if (open != std::string::npos && close != std::string::npos && close > open) {
            section = line.substr(open + 1, close - open - 1);
            continue;
        }
        const std::size_t eq = line.find('=');
        readAll(section, line.substr(0, eq));
    }
    readAll("Program Configuration", "MaxOutputDelay ");
    readAll("Site Config", " Night Begins");
    readAll("Maintenance", "Date");
    readAll("", "");

    // Windows-1252 text survives UTF-8 both ways.
    if (SigUtf8ToCp1252(SigCp1252ToUtf8(bytes)) != bytes)
        std::abort();
    (void)SigUtf8ToCp1252(bytes);
    (void)SigUtf16ToCp1252(bytes, false);
    (void)SigUtf16ToCp1252(bytes, true);
    return 0;
}
