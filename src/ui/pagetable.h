#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace krn {

// The pages of the main window's page control, by index (hidden pages included).
struct TPageInfo {
    int Index;
    const char* ObjectName;
    const char* Caption;
    int HelpContext; // 0: the page keeps the default context
};
inline constexpr int kPageCount = 13;
inline constexpr int kDefaultHelpContext = 100;
const std::array<TPageInfo, kPageCount>& PageTable();

class TSiteRuleList;
// The values beyond the document rules, one a line with the page where each is edited ("Zone Config -
// Zone 3 name: 120 characters, at most 14"), at most pShown of them, then how many more there are.
std::string RuleViolationLines(const TSiteRuleList& pRules, std::size_t pShown = 20);

// What the two transfer buttons and the event log buttons of the tool bar show for a page.
struct TTransferButtons {
    std::string LoadCaption;
    std::string SaveCaption;
    bool LoadEnabled = true;
    bool SaveEnabled = true;
    bool LoadVisible = true;
    bool SaveVisible = true;
    bool LogButtonsVisible = false;

    bool operator==(const TTransferButtons&) const = default;
};

// The buttons after a change to page pPageIndex with panel number pPanelNumber, on a site of
// pNoOfLoops loops where the loop summary shows loop pSummaryLoop. Pages without captions of their own
// (Comments, and the two that are never shown) keep pCurrent's captions. A doubled "&&" in a caption
// shows as one ampersand.
TTransferButtons TransferButtonsFor(int pPageIndex, int pPanelNumber, int pSummaryLoop, int pNoOfLoops,
                                    const TTransferButtons& pCurrent);

} // namespace krn
