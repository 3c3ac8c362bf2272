#pragma once

#include <QString>

#include <string>

namespace krn {

// The one place where the core's std::string meets Qt's Unicode strings.

// Texts of the configuration, files and panel records: 8-bit Windows-1252.
QString ToQString(const std::string& pText);
std::string FromQString(const QString& pText);

// A file or device path (a port name such as ttyUSB0 or /dev/pts/3) in the local 8-bit encoding of
// file names.
QString QStringFromPath(const std::string& Path);
std::string PathFromQString(const QString& Path);

} // namespace krn
