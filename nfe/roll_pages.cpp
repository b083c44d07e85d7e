#include "nfe/roll_pages.h"

namespace nfe {

RollPages::Placement RollPages::Place(double height) {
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

}  // namespace nfe
