#include "populatedloops.h"
#include "sitetesting.h"

#include <cstdlib>

namespace krn {
namespace {

using namespace testing;

// The populated documents of the loop pages are what the program writes for these sites. With
// KRN_WRITE_FIXTURES set, the stored documents are written afresh instead.
class PopulatedLoopsDocument : public ::testing::TestWithParam<TSystemType> {};

TEST_P(PopulatedLoopsDocument, IsWrittenByteForByteAsStored)
{
    auto site = NewPopulatedLoopsSite(GetParam());
    const std::filesystem::path fixture = SiteFixture(PopulatedFixtureName(GetParam()));
    if (std::getenv("KRN_WRITE_FIXTURES")) {
        ASSERT_TRUE(site->SaveAs(fixture.string())) << site->LastSaveError();
        return;
    }
    TScratchDir dir;
    ASSERT_TRUE(site->SaveAs(dir.File("populated.krn"))) << site->LastSaveError();
    EXPECT_EQ(FileBytes(dir.File("populated.krn")), FileBytes(fixture));

    auto opened = NewRoot<TSiteFile>();
    ASSERT_TRUE(opened->Load(fixture.string()));
    EXPECT_EQ(opened->ErrorList().Count(), 0);
    EXPECT_EQ(opened->SystemType(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Protocols, PopulatedLoopsDocument,
                         ::testing::Values(TSystemType::stApolloLoop, TSystemType::stHochikiLoop,
                                           TSystemType::stVANTLoop));

} // namespace
} // namespace krn
