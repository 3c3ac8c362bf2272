#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>

namespace krn {

// A per-user settings store that keeps named integers, booleans and texts under one key (the
// Windows registry, or QSettings on other systems). Implemented by the platform layer; tests use
// an in-memory store.
class ISigSettingsStore {
public:
    virtual ~ISigSettingsStore() = default;
    // Opens a key, creating it when missing; false when it cannot be opened.
    virtual bool OpenKey(const std::string& pKey) = 0;
    virtual void CloseKey() = 0;
    virtual std::optional<int> ReadInteger(const std::string& pName) = 0;
    virtual std::optional<bool> ReadBoolean(const std::string& pName) = 0;
    virtual std::optional<std::string> ReadString(const std::string& pName) = 0;
    virtual void WriteInteger(const std::string& pName, int pValue) = 0;
    virtual void WriteBoolean(const std::string& pName, bool pValue) = 0;
    virtual void WriteString(const std::string& pName, const std::string& pValue) = 0;
};

// A settings store in memory: the values live as long as the object (a run that must leave the user's
// settings alone, tests). The values are open to the owner.
class TSigMemoryStore : public ISigSettingsStore {
public:
    std::map<std::string, std::string> Values;
    std::string Key; // the key opened last

    bool OpenKey(const std::string& pKey) override;
    void CloseKey() override {}
    std::optional<int> ReadInteger(const std::string& pName) override;
    std::optional<bool> ReadBoolean(const std::string& pName) override;
    std::optional<std::string> ReadString(const std::string& pName) override;
    void WriteInteger(const std::string& pName, int pValue) override;
    void WriteBoolean(const std::string& pName, bool pValue) override;
    void WriteString(const std::string& pName, const std::string& pValue) override;
};

// The tool's own settings under one key: the ten-entry file history ("History 0" to "History 9")
// and named values such as the COM port number. The key is opened on first use; the history is
// written back when the registry object is destroyed.
class TSigRegistry {
public:
    static constexpr int kHistorySize = 10;

    explicit TSigRegistry(ISigSettingsStore& pStore, std::string pKey = "Software\\Vesk\\KRNTools");
    ~TSigRegistry();
    TSigRegistry(const TSigRegistry&) = delete;
    TSigRegistry& operator=(const TSigRegistry&) = delete;

    const std::string& Key() const { return iKey; }
    // Closes the present key; the next use opens the new one.
    void SetKey(const std::string& pKey);

    // Puts pNewVal first and moves the others down, stopping at the first displaced entry that
    // equals pNewVal (which is dropped); the tenth entry falls off.
    void SetHistory(const std::string& pNewVal);
    std::string GetHistory(int i);

    // The forms without default raise "Invalid data type for '" + name + "'" when the value is
    // missing or unreadable.
    int ReadInteger(const std::string& pName);
    int ReadInteger(const std::string& pName, int pDefault);
    bool ReadBoolean(const std::string& pName);
    bool ReadBoolean(const std::string& pName, bool pDefault);
    std::string ReadString(const std::string& pName);
    std::string ReadString(const std::string& pName, const std::string& pDefault);
    void WriteInteger(const std::string& pName, int pValue);
    void WriteBoolean(const std::string& pName, bool pValue);
    void WriteString(const std::string& pName, const std::string& pValue);

private:
    bool Open();
    void WriteHistory();

    ISigSettingsStore& iRegistry;
    std::string iKey;
    bool iIsOpen = false;
    std::array<std::string, kHistorySize> iHistory;
};

} // namespace krn
