#pragma once

#include "framework/sigregistry.h"

#include <memory>

class QSettings;

namespace krn {

// The per-user settings store on QSettings. A key "Software\<organisation>\<application>" opens
// the settings of that organisation and application: on Windows the registry key of the same name
// under the current user, elsewhere the platform's settings file.
class TQtSettingsStore : public ISigSettingsStore {
public:
    TQtSettingsStore();
    ~TQtSettingsStore() override;

    bool OpenKey(const std::string& pKey) override;
    void CloseKey() override;
    std::optional<int> ReadInteger(const std::string& pName) override;
    std::optional<bool> ReadBoolean(const std::string& pName) override;
    std::optional<std::string> ReadString(const std::string& pName) override;
    void WriteInteger(const std::string& pName, int pValue) override;
    void WriteBoolean(const std::string& pName, bool pValue) override;
    void WriteString(const std::string& pName, const std::string& pValue) override;

private:
    std::unique_ptr<QSettings> fSettings;
};

} // namespace krn
