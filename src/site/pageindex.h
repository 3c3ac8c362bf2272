#pragma once

namespace krn {

// The main window's pages in the order of their tabs: the transfers, the comparison and the document
// rules name the page a section or a value belongs to by its index.
inline constexpr int kPageLoopSummary = 0;
inline constexpr int kPageLoop1 = 1;
inline constexpr int kPageLoop2 = 2;
inline constexpr int kPageZoneConfig = 3;
inline constexpr int kPageGroupConfig = 4;
inline constexpr int kPageSetConfig = 5;
inline constexpr int kPageSiteConfig = 6;
inline constexpr int kPageCEConfig = 7;
inline constexpr int kPageNetworkConfig = 8;
inline constexpr int kPageViewEventLog = 9;
inline constexpr int kPageComments = 10;
inline constexpr int kPageNotUsedNow = 11;
inline constexpr int kPageLanguage = 12;

} // namespace krn
