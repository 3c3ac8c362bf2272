/*
 * Holds the main window's page table and derives tool bar state from it: TransferButtonsFor gives
 * the transfer buttons' captions, enabling and visibility for the page shown, and
 * RuleViolationLines lists rule violations under the caption of the page each belongs to, looking
 * the caption up by page index in PageTable.
 */
#include "ui/pagetable.h"

#include "comms/transfertypes.h"
#include "framework/sigstrings.h"
#include "site/siterules.h"

namespace krn {

const std::array<TPageInfo, kPageCount>& PageTable()
{
    // A help context of 0 leaves the default one, and "&&" in a caption stands for a single shown
    // ampersand.
    static constexpr std::array<TPageInfo, kPageCount> kPages = {{
        {kPageLoopSummary, "tabLoopSummary", "Loop Summary", 10},
        {kPageLoop1, "tabLoop1", "Loop 1", 20},
        {kPageLoop2, "tabLoop2", "Loop 2", 20},
        {kPageZoneConfig, "tabZoneCfg", "Zone Config", 30},
        {kPageGroupConfig, "tabZoneConfig", "Group Config", 40},
        {kPageSetConfig, "tabSetConfig", "Set Config", 50},
        {kPageSiteConfig, "tabSiteCfg", "Site Config", 60},
        {kPageCEConfig, "tabC_E_Events", "C && E Config", 90},
        {kPageNetworkConfig, "tabNetworkCfg", "Network Config", 70},
        {kPageViewEventLog, "tabViewLog", "View Event Log", 80},
        {kPageComments, "tabComment", "Comments", 100},
        {kPageNotUsedNow, "tabNotUsedNow", "Set Config", 0},
        {kPageLanguage, "tabLanguage", "Language", 0},
    }};
    return kPages;
}

TTransferButtons TransferButtonsFor(int pPageIndex, int pPanelNumber, int pSummaryLoop, int pNoOfLoops,
                                    const TTransferButtons& pCurrent)
{
    const std::string m = std::to_string(pPanelNumber);
    // Starting from pCurrent and re-enabling both buttons means a page without its own case keeps
    // the previous captions but never stays disabled.
    TTransferButtons b = pCurrent;
    b.LoadEnabled = true;
    b.SaveEnabled = true;
    auto captions = [&](const std::string& pLoad, const std::string& pSave) {
        b.LoadCaption = "Load " + pLoad + " From Panel " + m;
        b.SaveCaption = "Save " + pSave + " To Panel " + m;
    };
    switch (pPageIndex) {
    case kPageLoopSummary: {
        const std::string n = std::to_string(pSummaryLoop);
        captions("Loop " + n, "Loop " + n);
        // For example, the loop summary on loop 2 of a one-loop site disables both buttons, while
        // loop 1 is always enabled.
        const bool addressable = pSummaryLoop == 1 || (pSummaryLoop == 2 && pNoOfLoops >= 2);
        b.LoadEnabled = addressable;
        b.SaveEnabled = addressable;
        break;
    }
    case kPageLoop1:
        captions("Loop 1", "Loop 1");
        break;
    case kPageLoop2:
        captions("Loop 2", "Loop 2");
        b.LoadEnabled = pNoOfLoops >= 2;
        b.SaveEnabled = pNoOfLoops >= 2;
        break;
    case kPageZoneConfig:
        captions("Zone Configuration", "Zone Configuration");
        break;
    case kPageGroupConfig:
        captions("Group Config", "Group Config");
        break;
    case kPageSetConfig:
        captions("Set Config", "Set Config");
        break;
    case kPageSiteConfig:
        captions("Site Config", "Site Config");
        break;
    case kPageCEConfig:
        captions("Cause && Effect table", "Cause && Effect table");
        break;
    case kPageNetworkConfig:
        captions("Network Configuration", "Network Configuration");
        break;
    case kPageViewEventLog:
        // Only the load caption changes for the event log; its save button is hidden below, so the
        // old save caption is never seen.
        b.LoadCaption = "Load Event History From Panel " + m;
        break;
    default:
        break;
    }
    // Visibility is set for every page after the switch: Comments hides both buttons, and the
    // event log hides only Save and is the only page that shows the log buttons.
    b.LoadVisible = pPageIndex != kPageComments;
    b.SaveVisible = pPageIndex != kPageViewEventLog && pPageIndex != kPageComments;
    b.LogButtonsVisible = pPageIndex == kPageViewEventLog;
    return b;
}

std::string RuleViolationLines(const TSiteRuleList& pRules, std::size_t pShown)
{
    std::string text;
    std::size_t shown = 0;
    for (const TRuleViolation& v : pRules.Items()) {
        if (shown == pShown)
            break;
        // A violation whose page is not in the table is listed under "Panel number"; if several
        // entries share an index, the last one's caption wins.
        std::string page = "Panel number";
        for (const TPageInfo& info : PageTable())
            if (info.Index == v.Page)
                page = info.Caption;
        // Each "&&" loses one ampersand: "C && E Config" becomes "C & E Config", and "&&&&"
        // becomes "&&" because the search resumes after the ampersand that was kept.
        for (std::size_t at = page.find("&&"); at != std::string::npos; at = page.find("&&", at + 1))
            page.erase(at, 1);
        text += page + " - " + v.Text + "\n";
        ++shown;
    }
    // For example, 25 violations with pShown 20 give 20 lines and then "... and 5 more"; with
    // pShown 0, only the summary line is written.
    if (pRules.Count() > shown)
        text += "... and " + IntToStr(static_cast<long long>(pRules.Count() - shown)) +
                " more (krntools check lists them all)\n";
    return text;
}

} // namespace krn
