#pragma once

#include <QString>

namespace krn {

// The application's title, "KRN Tools": the title of its message boxes. It is not made Qt's
// application display name, which the platform would append to every window title.
inline QString ApplicationTitle()
{
    return QStringLiteral("KRN Tools");
}

} // namespace krn
