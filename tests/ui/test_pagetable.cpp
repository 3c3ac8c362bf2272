/*
 * Checks the page-table helpers without a window. TransferButtonsFor takes a page, a panel number,
 * a loop, a loop count and the current buttons, and returns the load and save captions, their
 * visibility and enablement, and whether the event-log buttons show. QtFileFilters turns a
 * pipe-separated filter string into Qt filter entries. Each test runs a table of cases and tags
 * every failure with its page or tuple.
 */
#include "comms/transfertypes.h"
#include "ui/pagetable.h"

#include "ui/uitesting.h"

#include <gtest/gtest.h>

namespace krn {
namespace {

// One expected result per page; a null caption means the page keeps the button's current caption.
struct TCaptionCase {
    int Page;
    const char* Load; // nullptr: unchanged
    const char* Save;
    bool LoadVisible;
    bool SaveVisible;
    bool LogButtons;
};

TEST(PageTable, EachPageNamesItsSectionAndPanel)
{
    // These captions match no case, so a caption that is passed through unchanged can be told
    // apart from a new one.
    const TTransferButtons before{"Load Earlier From Panel 1", "Save Earlier To Panel 1"};
    // Doubled ampersands are Qt's escape for a literal & in a button caption.
    const TCaptionCase cases[] = {
        {kPageLoopSummary, "Load Loop 2 From Panel 3", "Save Loop 2 To Panel 3", true, true, false},
        {kPageLoop1, "Load Loop 1 From Panel 3", "Save Loop 1 To Panel 3", true, true, false},
        {kPageLoop2, "Load Loop 2 From Panel 3", "Save Loop 2 To Panel 3", true, true, false},
        {kPageZoneConfig, "Load Zone Configuration From Panel 3", "Save Zone Configuration To Panel 3", true, true,
         false},
        {kPageGroupConfig, "Load Group Config From Panel 3", "Save Group Config To Panel 3", true, true, false},
        {kPageSetConfig, "Load Set Config From Panel 3", "Save Set Config To Panel 3", true, true, false},
        {kPageSiteConfig, "Load Site Config From Panel 3", "Save Site Config To Panel 3", true, true, false},
        {kPageCEConfig, "Load Cause && Effect table From Panel 3", "Save Cause && Effect table To Panel 3", true, true,
         false},
        {kPageNetworkConfig, "Load Network Configuration From Panel 3", "Save Network Configuration To Panel 3", true,
         true, false},
        {kPageViewEventLog, "Load Event History From Panel 3", nullptr, true, false, true},
        {kPageComments, nullptr, nullptr, false, false, false},
        {kPageLanguage, nullptr, nullptr, true, true, false},
    };
    for (const TCaptionCase& c : cases) {
        // Panel 3, loop 2, two loops: this is why the loop summary reads "Loop 2 From Panel 3".
        const TTransferButtons b = TransferButtonsFor(c.Page, 3, 2, 2, before);
        EXPECT_EQ(b.LoadCaption, c.Load ? c.Load : before.LoadCaption) << c.Page;
        EXPECT_EQ(b.SaveCaption, c.Save ? c.Save : before.SaveCaption) << c.Page;
        EXPECT_EQ(b.LoadVisible, c.LoadVisible) << c.Page;
        EXPECT_EQ(b.SaveVisible, c.SaveVisible) << c.Page;
        EXPECT_EQ(b.LogButtonsVisible, c.LogButtons) << c.Page;
        EXPECT_TRUE(b.LoadEnabled && b.SaveEnabled) << c.Page;
    }
}

TEST(PageTable, LoopTwoCannotBeAddressedOnAOneLoopSite)
{
    const TTransferButtons none;
    // Loop 2 on a one-loop site, or loop 0, disables both transfers. The loop summary with loop 1
    // on a one-loop site stays enabled.
    for (const auto& [page, loop, loops, enabled] : std::vector<std::tuple<int, int, int, bool>>{
             {kPageLoop2, 2, 1, false},
             {kPageLoop2, 2, 2, true},
             {kPageLoopSummary, 2, 1, false},
             {kPageLoopSummary, 1, 1, true},
             {kPageLoopSummary, 0, 2, false},
             {kPageLoop1, 1, 1, true},
         }) {
        const TTransferButtons b = TransferButtonsFor(page, 1, loop, loops, none);
        EXPECT_EQ(b.LoadEnabled, enabled) << page << " " << loop << " " << loops;
        EXPECT_EQ(b.SaveEnabled, enabled) << page << " " << loop << " " << loops;
    }
}

TEST(FileFilters, QtFormKeepsTheDescriptionAndListsBothLetterCases)
{
    // The description is kept and the extension is listed in both letter cases; *.* gets no second
    // form.
    EXPECT_EQ(QtFileFilters("krn files (*.krn)|*.krn"), std::vector<std::string>{"krn files (*.krn) (*.krn *.KRN)"});
    EXPECT_EQ(QtFileFilters("KRN Configuration  File|*.ZYL|All Files|*.*"),
              (std::vector<std::string>{"KRN Configuration  File (*.ZYL *.zyl)", "All Files (*.*)"}));
}

} // namespace
} // namespace krn
