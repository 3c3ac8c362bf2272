#include "platform/qstringconv.h"

#include "framework/sigtextcodec.h"

#include <QFile>

namespace krn {

QString ToQString(const std::string& pText)
{
    return QString::fromStdString(SigCp1252ToUtf8(pText));
}

std::string FromQString(const QString& pText)
{
    return SigUtf8ToCp1252(pText.toStdString());
}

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
