/*
 * Stacks receipt blocks on pages and groups the pages into print jobs.
 */
#include "nfe/roll_pages.h"

namespace nfe {

RollPages::Placement RollPages::Place(double height) {
  // With length 100 and margins 10, a block of 40 after one of 60 opens a page, since 100 exceeds
  // 90. An empty page takes a block of any height.
  if (length_ > 0 && heights_.back() > 0 && heights_.back() + height > length_ - margins_) heights_.push_back(0);
  const Placement placement{heights_.size() - 1, heights_.back()};
  heights_.back() += height;
  return placement;
}

std::vector<double> RollPages::Lengths() const {
  std::vector<double> lengths(heights_.size() - 1, length_);
  lengths.push_back(heights_.back() + margins_);
  return lengths;
}

std::vector<RollJob> SpoolerJobs(const std::vector<double>& lengths, int copies) {
  std::vector<RollJob> runs;
  for (std::size_t page = 0; page < lengths.size(); ++page) {
    if (runs.empty() || lengths[page] != runs.back().length) runs.push_back({page, 0, lengths[page], 1});
    ++runs.back().count;
  }
  if (runs.size() == 1) {
    runs.front().copies = copies;
    return runs;
  }
  std::vector<RollJob> jobs;
  // Page lengths 200, 200, 80 in two copies give four jobs: pages 0-1, page 2, then both again.
  for (int copy = 0; copy < copies; ++copy) jobs.insert(jobs.end(), runs.begin(), runs.end());
  return jobs;
}

}  // namespace nfe
