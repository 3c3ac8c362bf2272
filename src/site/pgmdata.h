#pragma once

#include "site/sitefile.h"

#include <memory>

namespace krn {

// The data module of the program: it owns the one site document for the whole run.
class TPgmData {
public:
    TPgmData() = default;
    TPgmData(const TPgmData&) = delete;
    TPgmData& operator=(const TPgmData&) = delete;

    // Creates the site document (once; a second call keeps the first document).
    void Initialise();
    // The site document; null before Initialise.
    TSiteFile* SiteFile() const { return fSiteFile.get(); }

    // The number of cause and effect rules the pages and transfers handle: always 16.
    int MAX_CE_EVENTS() const { return fMAX_CE_EVENTS; }
    void SetMAX_CE_EVENTS(int Value) { fMAX_CE_EVENTS = Value; }

private:
    std::unique_ptr<TSiteFile> fSiteFile;
    int fMAX_CE_EVENTS = kCERuleCount;
};

} // namespace krn
