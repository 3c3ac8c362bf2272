/*
 * Decides which firmware-dependent report sections a site's main version offers, by comparing that
 * version with a minimum, and clears those option flags for older sites.
 */
#include "reports/reportoptions.h"

#include "site/sitefile.h"

namespace krn {

bool OffersSetReport(const std::string& pMainVersion)
{
    return VersionNotBelow(pMainVersion, "08 00");
}

bool OffersNetworkReport(const std::string& pMainVersion)
{
    return VersionNotBelow(pMainVersion, "04 00");
}

void ApplyFirmwareGates(TReportOptions& pOptions, const TSiteFile& pSite)
{
    const std::string version = pSite.MainVersion();
    pOptions.Sets = pOptions.Sets && OffersSetReport(version);
    pOptions.Network = pOptions.Network && OffersNetworkReport(version);
}

} // namespace krn
