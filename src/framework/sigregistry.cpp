/*
 * Wraps a settings store so that its key opens on the first read or write. The history entries are
 * kept in memory from that opening until they are written back by SetKey or the destructor. Read
 * forms without a default throw when the value is missing or the key cannot be opened; forms with
 * a default fall back to it. TSigMemoryStore keeps every value as text in one map, so integers and
 * booleans are parsed back from that text on read.
 */
#include "framework/sigregistry.h"

#include "framework/sigerror.h"
#include "framework/sigstrings.h"

namespace krn {

namespace {

std::string HistoryName(int i)
{
    // History slots are named by position, e.g. 3 gives "History 3".
    return "History " + std::to_string(i);
}

ESigError InvalidDataType(const std::string& pName)
{
    return ESigError("Invalid data type for '" + pName + "'");
}

} // namespace

TSigRegistry::TSigRegistry(ISigSettingsStore& pStore, std::string pKey) : iRegistry(pStore), iKey(std::move(pKey)) {}

TSigRegistry::~TSigRegistry()
{
    try {
        // History is written before the key closes; any exception is swallowed.
        WriteHistory();
        if (iIsOpen)
            iRegistry.CloseKey();
    } catch (...) {
        // A store that fails while the program ends must not end it abnormally.
    }
}

bool TSigRegistry::Open()
{
    // A failing OpenKey leaves iIsOpen false, so the next call tries again.
    if (iIsOpen)
        return true;
    if (!iRegistry.OpenKey(iKey))
        return false;
    iIsOpen = true;
    // The history is loaded once per opening; a missing slot reads as empty.
    for (int i = 0; i < kHistorySize; ++i)
        iHistory[static_cast<std::size_t>(i)] = iRegistry.ReadString(HistoryName(i)).value_or(std::string());
    return true;
}

void TSigRegistry::WriteHistory()
{
    // Nothing is written when the key is not open.
    if (!iIsOpen)
        return;
    for (int i = 0; i < kHistorySize; ++i)
        iRegistry.WriteString(HistoryName(i), iHistory[static_cast<std::size_t>(i)]);
}

void TSigRegistry::SetKey(const std::string& pKey)
{
    // The old key receives its history before it closes; the new key and its history load on the
    // next use.
    if (iIsOpen) {
        WriteHistory();
        iRegistry.CloseKey();
        iIsOpen = false;
    }
    iKey = pKey;
}

void TSigRegistry::SetHistory(const std::string& pNewVal)
{
    // Opened first so the stored history is loaded before it is shifted; the result is not
    // checked.
    Open();
    std::string carried = pNewVal;
    // Each slot takes the carried value and passes its old one on; e.g. [a,b,c,...] with b gives
    // [b,a,c,...], stopping where b stood, while a new value shifts every slot and the last falls
    // off.
    for (auto& entry : iHistory) {
        std::string displaced = std::move(entry);
        entry = std::move(carried);
        if (displaced == pNewVal)
            return;
        carried = std::move(displaced);
    }
}

std::string TSigRegistry::GetHistory(int i)
{
    // An index out of range or a key that cannot be opened gives an empty text.
    if (i < 0 || i >= kHistorySize || !Open())
        return {};
    return iHistory[static_cast<std::size_t>(i)];
}

int TSigRegistry::ReadInteger(const std::string& pName)
{
    // A failed open and a missing or unreadable value throw the same error.
    if (Open())
        if (auto v = iRegistry.ReadInteger(pName))
            return *v;
    throw InvalidDataType(pName);
}

int TSigRegistry::ReadInteger(const std::string& pName, int pDefault)
{
    // The default covers both a failed open and a missing value.
    return Open() ? iRegistry.ReadInteger(pName).value_or(pDefault) : pDefault;
}

bool TSigRegistry::ReadBoolean(const std::string& pName)
{
    if (Open())
        if (auto v = iRegistry.ReadBoolean(pName))
            return *v;
    throw InvalidDataType(pName);
}

bool TSigRegistry::ReadBoolean(const std::string& pName, bool pDefault)
{
    return Open() ? iRegistry.ReadBoolean(pName).value_or(pDefault) : pDefault;
}

std::string TSigRegistry::ReadString(const std::string& pName)
{
    if (Open())
        if (auto v = iRegistry.ReadString(pName))
            return *v;
    throw InvalidDataType(pName);
}

std::string TSigRegistry::ReadString(const std::string& pName, const std::string& pDefault)
{
    return Open() ? iRegistry.ReadString(pName).value_or(pDefault) : pDefault;
}

void TSigRegistry::WriteInteger(const std::string& pName, int pValue)
{
    // Writes are dropped without notice when the key cannot be opened.
    if (Open())
        iRegistry.WriteInteger(pName, pValue);
}

void TSigRegistry::WriteBoolean(const std::string& pName, bool pValue)
{
    if (Open())
        iRegistry.WriteBoolean(pName, pValue);
}

void TSigRegistry::WriteString(const std::string& pName, const std::string& pValue)
{
    if (Open())
        iRegistry.WriteString(pName, pValue);
}

// ---- TSigMemoryStore -------------------------------------------------------------------------------

bool TSigMemoryStore::OpenKey(const std::string& pKey)
{
    // Opening always succeeds; the key is only remembered, and every key shares the one map.
    Key = pKey;
    return true;
}

std::optional<int> TSigMemoryStore::ReadInteger(const std::string& pName)
{
    const auto it = Values.find(pName);
    // The stored text is converted by TryStrToInt.
    return it == Values.end() ? std::nullopt : TryStrToInt(it->second);
}

std::optional<bool> TSigMemoryStore::ReadBoolean(const std::string& pName)
{
    const std::optional<int> value = ReadInteger(pName);
    // Any stored number other than zero reads as true, e.g. "2".
    return value ? std::optional<bool>(*value != 0) : std::nullopt;
}

std::optional<std::string> TSigMemoryStore::ReadString(const std::string& pName)
{
    const auto it = Values.find(pName);
    return it == Values.end() ? std::nullopt : std::optional<std::string>(it->second);
}

void TSigMemoryStore::WriteInteger(const std::string& pName, int pValue)
{
    Values[pName] = IntToStr(pValue);
}

void TSigMemoryStore::WriteBoolean(const std::string& pName, bool pValue)
{
    // Booleans are stored as "1" or "0", which ReadBoolean reads back through ReadInteger.
    Values[pName] = pValue ? "1" : "0";
}

void TSigMemoryStore::WriteString(const std::string& pName, const std::string& pValue)
{
    Values[pName] = pValue;
}

} // namespace krn
