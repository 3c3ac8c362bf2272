/*
 * Converts text in both directions between the core's Windows-1252 std::string and Qt's QString,
 * going through UTF-8 each way.
 */
#include "platform/qstringconv.h"

#include "framework/sigtextcodec.h"

namespace krn {

QString ToQString(const std::string& pText)
{
    return QString::fromStdString(SigCp1252ToUtf8(pText));
}

std::string FromQString(const QString& pText)
{
    return SigUtf8ToCp1252(pText.toStdString());
}

} // namespace krn
