#pragma once

#include <QString>

#include <string>

namespace krn {

// The one place where the platform layer converts between the core's std::string and QString.

// A file or device path (a port name such as ttyUSB0 or /dev/pts/3) in the local 8-bit encoding of
// file names.
QString QStringFromPath(const std::string& Path);
std::string PathFromQString(const QString& Path);

} // namespace krn
