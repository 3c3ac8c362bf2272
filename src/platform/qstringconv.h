#pragma once

#include <QString>

#include <string>

namespace krn {

// The one place where the core's 8-bit Windows-1252 text meets Qt's Unicode strings.
QString ToQString(const std::string& pText);
std::string FromQString(const QString& pText);

} // namespace krn
