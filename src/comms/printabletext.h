#pragma once

#include <string>
#include <string_view>

namespace krn {

// The printable form of received or sent bytes, as the event log shows them: codes 0 to 31 become their
// ASCII control names in angle brackets ("<NUL>", "<SOH>" ... "<CR>" ... "<US>"), code 127 becomes "<DEL",
// codes 128 to 255 become "<#" followed by two upper-case hexadecimal digits and ">", and every other
// character stays as it is.
std::string PrintableText(std::string_view s);

} // namespace krn
