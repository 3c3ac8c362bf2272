/*
 * Converts paths between std::string bytes and QString with QFile's local file-name encoding, the
 * same encoding Qt uses when it opens files.
 */
#include "platform/textconvert.h"

#include <QFile>

namespace krn {

QString QStringFromPath(const std::string& Path)
{
    return QFile::decodeName(QByteArray(Path.data(), static_cast<qsizetype>(Path.size())));
}

std::string PathFromQString(const QString& Path)
{
    const QByteArray bytes = QFile::encodeName(Path);
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

} // namespace krn
