// The print jobs of a receipt on the roll: pages of one length in one job with its copies,
// pages of other lengths in jobs of their own, each copy of the receipt whole before the next.
#include "nfe/roll_pages.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Jobs = std::vector<nfe::RollJob>;

TEST(SpoolerJobsTest, EachRunOfPagesOfOneLengthIsAJobAndEachCopyIsWholeBeforeTheNext) {
  const struct {
    const char* name;
    std::vector<double> lengths;
    int copies;
    Jobs jobs;
  } cases[] = {
      {"one page", {120}, 2, {{0, 1, 120, 2}}},
      {"pages of one length", {297, 297, 297}, 1, {{0, 3, 297, 1}}},
      {"past the longest page", {5080, 5080, 120}, 1, {{0, 2, 5080, 1}, {2, 1, 120, 1}}},
      {"two copies past the longest page",
       {5080, 120},
       2,
       {{0, 1, 5080, 1}, {1, 1, 120, 1}, {0, 1, 5080, 1}, {1, 1, 120, 1}}},
  };
  for (const auto& c : cases) EXPECT_EQ(nfe::SpoolerJobs(c.lengths, c.copies), c.jobs) << c.name;
}

}  // namespace
