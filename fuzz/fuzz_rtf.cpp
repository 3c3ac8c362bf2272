// Arbitrary bytes read as a rich-text comments file. Besides not crashing, the reader keeps two
// promises: the text is never longer than the input, and rich text gives no control characters other
// than tab, CR and LF.
#include "site/rtfplaintext.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string text = krn::RtfToPlainText(bytes);
    if (text.size() > bytes.size())
        std::abort();
    if (bytes.starts_with("{\\rtf")) {
        for (const char c : text) {
            const auto u = static_cast<unsigned char>(c);
            if (u < 0x20 && c != '\t' && c != '\r' && c != '\n')
                std::abort();
        }
    }
    return 0;
}
