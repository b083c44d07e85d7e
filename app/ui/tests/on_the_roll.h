#pragma once
// Whether a PDF read back with poppler's tools (pdf_text.h) is on the receipt roll as every
// receipt of the checkout is: each page 80 mm wide with every word within 7-73 mm, its text
// starting within `headMm` of the page's head (the room of a logo above it included); each
// page but the last the longest page (200 inches, 14,400 points), the last as long as its
// text (no more than 5 mm below it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "app/ui/tests/pdf_text.h"

namespace pdftest {

inline ::testing::AssertionResult OnTheRoll(const std::string& pdf, std::size_t pageCount = 1, double headMm = 5) {
  constexpr double kPointsPerMm = 72 / 25.4;
  constexpr double kTolerance = 0.5;
  const std::vector<Page> pages = Pages(pdf);
  if (pages.size() != pageCount) return ::testing::AssertionFailure() << pages.size() << " pages";
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const Page& page = pages[i];
    const bool last = i + 1 == pages.size();
    ::testing::AssertionResult failure = ::testing::AssertionFailure() << "page " << i + 1 << ": ";
    if (std::abs(page.width - 80 * kPointsPerMm) > kTolerance)
      return failure << page.width / kPointsPerMm << " mm wide";
    if (page.words.empty()) return failure << "no text";
    double top = page.height;
    double bottom = 0;
    for (const Word& word : page.words) {
      if (word.xMin < 7 * kPointsPerMm - kTolerance || word.xMax > 73 * kPointsPerMm + kTolerance)
        return failure << "\"" << word.text << "\" from " << word.xMin / kPointsPerMm << " to "
                       << word.xMax / kPointsPerMm << " mm";
      top = std::min(top, word.yMin);
      bottom = std::max(bottom, word.yMax);
    }
    const bool tooLong = last ? page.height - bottom > 5 * kPointsPerMm : std::abs(page.height - 14400) > kTolerance;
    if (top > headMm * kPointsPerMm || tooLong)
      return failure << page.height / kPointsPerMm << " mm long, its text from " << top / kPointsPerMm << " to "
                     << bottom / kPointsPerMm << " mm";
  }
  return ::testing::AssertionSuccess();
}

}  // namespace pdftest
