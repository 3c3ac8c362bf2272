#pragma once

// A per-user settings store in memory, for tests and benchmarks that must not touch the user's.
#include "framework/sigregistry.h"
#include "framework/sigstrings.h"

#include <map>
#include <optional>
#include <string>

namespace krn::testing {

class TMemoryStore : public ISigSettingsStore {
public:
    std::map<std::string, std::string> Values;
    std::string Key; // the key opened last

    bool OpenKey(const std::string& pKey) override
    {
        Key = pKey;
        return true;
    }
    void CloseKey() override {}
    std::optional<int> ReadInteger(const std::string& n) override
    {
        const auto it = Values.find(n);
        return it == Values.end() ? std::nullopt : TryStrToInt(it->second);
    }
    std::optional<bool> ReadBoolean(const std::string& n) override
    {
        const auto v = ReadInteger(n);
        return v ? std::optional<bool>(*v != 0) : std::nullopt;
    }
    std::optional<std::string> ReadString(const std::string& n) override
    {
        const auto it = Values.find(n);
        return it == Values.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    void WriteInteger(const std::string& n, int v) override { Values[n] = std::to_string(v); }
    void WriteBoolean(const std::string& n, bool v) override { Values[n] = v ? "1" : "0"; }
    void WriteString(const std::string& n, const std::string& v) override { Values[n] = v; }
};

} // namespace krn::testing
