#pragma once
// The receipt roll. Every receipt the checkout prints (the DANFCe, the non-fiscal ticket,
// the withdrawal slip, the closing report) is on pages as wide as the roll and as long as
// their text. Many PDF viewers and printer drivers take pages of up to 200 inches (14,400
// points): a longer text goes on over pages that long, the last one only as long as what is
// left for it. Lengths are in report pixels (96 per inch) unless named in millimetres.
#include <cstddef>
#include <vector>

namespace nfe {

// Report pixels per millimetre (96 per inch).
inline constexpr double kPixelsPorMilimetro = 96.0 / 25.4;

// The longest page, 200 inches.
inline constexpr double kLongestPageMm = 200 * 25.4;

// The roll of the checkout's own receipts, the DANFCe's roll of 302 pixels: 80 mm wide, the
// text 7 mm from either side (within 7-73 mm) and 2 mm from the page's head and foot.
inline constexpr double kRollWidthMm = 80;
inline constexpr double kRollSideMarginMm = 7;
inline constexpr double kRollMarginMm = 2;
inline constexpr double kRollTextWidth = (kRollWidthMm - 2 * kRollSideMarginMm) * kPixelsPorMilimetro;

// Blocks of a receipt (its bands or rows) stacked on its pages from the top: a block that
// does not fit under the others on its page opens the next page, and a block taller than a
// page gets one of its own.
class RollPages {
 public:
  // Pages `length` long, of which `margins` (head and foot together) stay blank; a length of 0
  // or less gives one page however long. Roll() gives the roll's longest page.
  RollPages(double length, double margins) : length_(length), margins_(margins) {}
  static RollPages Roll(double margins) { return {kLongestPageMm * kPixelsPorMilimetro, margins}; }

  struct Placement {
    std::size_t page;  // from 0
    double top;        // from the top of the page's text
  };
  // Where the next block, `height` high, goes.
  Placement Place(double height);

  std::size_t Count() const { return heights_.size(); }
  // Each page's length: the pages' own length, the last as long as its blocks and the margins.
  std::vector<double> Lengths() const;

 private:
  double length_;
  double margins_;
  std::vector<double> heights_{0};  // how far down each page its blocks reach
};

// A print job of a receipt: pages [first, first + count), all `length` long, printed `copies`
// times.
struct RollJob {
  std::size_t first;
  std::size_t count;
  double length;
  int copies;
  friend bool operator==(const RollJob&, const RollJob&) = default;
};

// The jobs that put pages `lengths` long on a printer's roll, `copies` times. A spooler job
// carries one paper size, and a printer driver (cups-filters' pdftopdf) applies it to every
// page of the job: pages of one length, as a one-page receipt has, are one job; otherwise each
// run of pages of one length is a job of its own, and each copy of the receipt is printed
// whole before the next.
std::vector<RollJob> SpoolerJobs(const std::vector<double>& lengths, int copies);

}  // namespace nfe
