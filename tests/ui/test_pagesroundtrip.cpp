// Showing a page changes nothing: a populated site opened, every page visited and saved under a new
// name gives the same file, but for the cause and effect codes that the page stores as it shows them.
#include "framework/sigtextfile.h"
#include "site/devicenamelist.h"
#include "site/siterules.h"
#include "ui/pagesite.h"
#include "ui/pagetable.h"
#include "ui/uitesting.h"

#include <QElapsedTimer>
#include <QTabWidget>

#include <sstream>

namespace krn {
namespace {

using testing::TWindowTest;

class PagesRoundTrip : public TWindowTest, public ::testing::WithParamInterface<int> {};

TEST_P(PagesRoundTrip, EveryPageVisitedAndSavedUnderANewNameGivesTheSameFile)
{
    // 0: values as an engineer sets them; 1: every value changed, many outside what the pages offer.
    auto site = NewRoot<TSiteFile>();
    site->New();
    if (GetParam() == 0) {
        site->SetSystemType(TSystemType::stHochikiLoop);
        testing::PopulatePagesSite(*site);
    } else {
        site->SetSystemType(TSystemType::stApolloLoop);
        testing::PopulateSite(*site);
        testing::ShareDeviceNames(*site);
    }
    // The window numbers the device names of a document it opens: the source has them numbered so.
    TDeviceNameList names;
    names.Rebuild_List(*site->ZYLLoop1(), *site->ZYLLoop2());
    // ... and shows a device's base sounder as its base-sounder slot holds it: so does the source.
    for (TZYLLoop* loop : {site->ZYLLoop1(), site->ZYLLoop2()})
        for (int i = 1; i <= kLoopSlotCount; ++i)
            if (loop->BaseSounderSlot(i) != 0)
                loop->GetDevice(i)->SetHasBaseSounder(loop->BaseSounderFitted(i));
    const std::string source = PathOf("source.krn");
    ASSERT_TRUE(site->SaveAs(source));
    for (int r = 1; r <= kCERuleCount; ++r)
        NormaliseCERule(*site->C_ETable()->GetC_ETable(r));
    const std::string expected = PathOf("expected.krn");
    ASSERT_TRUE(site->SaveAs(expected));

    Start();
    ASSERT_TRUE(Form->OpenFile(source));
    Form->RevealDiagnostics();
    for (const TPageInfo& info : PageTable()) {
        if (!Form->PageShown(info.Index))
            continue;
        Form->SetActivePageIndex(info.Index);
        QApplication::processEvents();
    }
    // The timers: the clock, the diagnostic fields and the name lengths.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 350)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    Form->SetActivePageIndex(kPageSiteConfig);
    // The one message: the values beyond the rules, listed as the document is opened.
    for (const auto& message : Dialogs.Messages)
        EXPECT_EQ(message.Text.rfind("The document holds values beyond what the editors allow.", 0), 0u)
            << message.Text;
    EXPECT_LE(Dialogs.Messages.size(), 1u);
    EXPECT_FALSE(Site().IsDirty());

    const std::string copy = PathOf("copy.krn");
    Dialogs.Files = {copy};
    Form->FileSaveAs();
    const std::optional<std::string> before = SigReadFileBytes(expected);
    const std::optional<std::string> after = SigReadFileBytes(copy);
    ASSERT_TRUE(before && after);
    if (*before != *after) {
        // The first lines that differ, to see what a page wrote.
        std::istringstream a(*before), b(*after);
        std::string la, lb, shown;
        for (int line = 1, differing = 0; std::getline(a, la) && std::getline(b, lb) && differing < 8; ++line)
            if (la != lb) {
                shown += std::to_string(line) + ": " + la + " -> " + lb + "\n";
                ++differing;
            }
        ADD_FAILURE() << "the saved file differs from the one opened:\n" << shown;
    }
}

INSTANTIATE_TEST_SUITE_P(Sites, PagesRoundTrip, ::testing::Values(0, 1));

} // namespace
} // namespace krn
