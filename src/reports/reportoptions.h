#pragma once

#include <cstdint>
#include <string>

namespace krn {

class TSiteFile;

// The order of the devices in the loop report.
enum class TLoopOrder : std::uint8_t { loByNumber, loByType, loByZone };

// The sections of a report, as the print options dialog chooses them (its initial states here).
struct TReportOptions {
    bool Site = true;
    bool Loops = true;
    bool OnlyFitted = false;
    TLoopOrder Order = TLoopOrder::loByNumber;
    bool Zones = true;
    bool Groups = true;
    bool Sets = true;
    bool CauseEffect = true;
    bool Network = true;
    bool Comments = true;
    bool Log = false;

    bool operator==(const TReportOptions&) const = default;
};

// The sections that depend on the panel's firmware (MainVersion, compared as texts): the output sets
// from "08 00" on, the network from "04 00" on.
bool OffersSetReport(const std::string& pMainVersion);
bool OffersNetworkReport(const std::string& pMainVersion);
// Switches off the sections the site's firmware does not offer.
void ApplyFirmwareGates(TReportOptions& pOptions, const TSiteFile& pSite);

} // namespace krn
