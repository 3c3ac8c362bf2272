/*
 * Maps the core's registry-style settings interface onto a per-user QSettings. OpenKey turns a
 * backslash key into an organisation and application and creates the QSettings that every read and
 * write then uses. CloseKey syncs it and drops it. Reads return nullopt and writes do nothing
 * while no key is open.
 */
#include "platform/qtsettingsstore.h"

#include "platform/qstringconv.h"

#include <QSettings>
#include <QStringList>

namespace krn {

TQtSettingsStore::TQtSettingsStore() = default;
TQtSettingsStore::~TQtSettingsStore() = default;

bool TQtSettingsStore::OpenKey(const std::string& pKey)
{
    // "Software\Vesk\KRNTools": organisation and application are the last two parts.
    QStringList parts = ToQString(pKey).split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    // Without the leading "Software" part, "Software\A\B\C" gives the parts A, B and C, so the
    // organisation is A and the application is "B/C".
    if (!parts.isEmpty() && parts.front().compare(QLatin1String("Software"), Qt::CaseInsensitive) == 0)
        parts.removeFirst();
    // An empty key, or "Software" alone, opens nothing.
    if (parts.isEmpty())
        return false;
    const QString organisation = parts.front();
    const QString application = parts.size() > 1 ? parts.mid(1).join(QLatin1Char('/')) : QString();
    fSettings = std::make_unique<QSettings>(QSettings::UserScope, organisation, application);
    return fSettings->status() == QSettings::NoError;
}

void TQtSettingsStore::CloseKey()
{
    // Syncing before release pushes pending writes to the registry or file.
    if (fSettings)
        fSettings->sync();
    fSettings.reset();
}

std::optional<int> TQtSettingsStore::ReadInteger(const std::string& pName)
{
    if (!fSettings)
        return std::nullopt;
    const QVariant v = fSettings->value(ToQString(pName));
    bool ok = false;
    const int n = v.toInt(&ok);
    // A missing name gives an invalid variant, and text such as "abc" fails toInt; both give
    // nullopt.
    return v.isValid() && ok ? std::optional<int>(n) : std::nullopt;
}

std::optional<bool> TQtSettingsStore::ReadBoolean(const std::string& pName)
{
    // Integers come first because WriteBoolean stores 0 or 1; any nonzero value counts as true.
    if (const auto n = ReadInteger(pName))
        return *n != 0;
    if (!fSettings)
        return std::nullopt;
    const QVariant v = fSettings->value(ToQString(pName));
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    // Plain "true" or "false" text, in any case, is also accepted; any other text gives nullopt.
    const QString text = v.toString();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

std::optional<std::string> TQtSettingsStore::ReadString(const std::string& pName)
{
    if (!fSettings)
        return std::nullopt;
    const QVariant v = fSettings->value(ToQString(pName));
    // An absent name gives nullopt, so it stays distinct from a stored empty string.
    if (!v.isValid())
        return std::nullopt;
    return FromQString(v.toString());
}

void TQtSettingsStore::WriteInteger(const std::string& pName, int pValue)
{
    if (fSettings)
        fSettings->setValue(ToQString(pName), pValue);
}

void TQtSettingsStore::WriteBoolean(const std::string& pName, bool pValue)
{
    // Stored as 0 or 1, as the registry keeps booleans.
    if (fSettings)
        fSettings->setValue(ToQString(pName), pValue ? 1 : 0);
}

void TQtSettingsStore::WriteString(const std::string& pName, const std::string& pValue)
{
    if (fSettings)
        fSettings->setValue(ToQString(pName), ToQString(pValue));
}

} // namespace krn
