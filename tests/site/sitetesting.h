#pragma once

// Helpers of the site tests: a new document, the stored fixtures, a scratch folder and whole files as bytes.
#include "framework/sigtextfile.h"
#include "site/sitefile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

namespace krn::testing {

// A new document of a protocol, as after New and a change of protocol.
inline std::unique_ptr<TSiteFile> NewSite(TSystemType pProtocol)
{
    auto site = NewRoot<TSiteFile>();
    site->New();
    site->SetSystemType(pProtocol);
    return site;
}

inline std::filesystem::path SiteFixture(const std::string& pName)
{
    return std::filesystem::path(KRN_FIXTURES_DIR) / "site" / pName;
}

inline std::string FileBytes(const std::filesystem::path& pPath)
{
    return SigReadFileBytes(pPath.string()).value_or(std::string());
}

// A fresh folder under the system's temporary folder, removed afterwards unless the test failed (so
// that the files can be looked at).
class TScratchDir {
public:
    TScratchDir()
    {
        std::random_device seed;
        fPath = std::filesystem::temp_directory_path() / ("krn_site_test_" + std::to_string(seed()));
        std::filesystem::create_directories(fPath);
    }
    ~TScratchDir()
    {
        if (!::testing::Test::HasFailure()) {
            std::error_code ec;
            std::filesystem::remove_all(fPath, ec);
        }
    }
    TScratchDir(const TScratchDir&) = delete;
    TScratchDir& operator=(const TScratchDir&) = delete;

    std::string File(const std::string& pName) const { return (fPath / pName).string(); }

private:
    std::filesystem::path fPath;
};

} // namespace krn::testing
