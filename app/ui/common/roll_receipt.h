#pragma once
// The checkout's own receipts on the roll (nfe/roll_pages.h): the ticket, the withdrawal slip
// and the closing report, 80 mm wide, the text 7 mm from either side and 2 mm from the page's
// head and foot, each page as long as its text. A receipt is laid out twice by the same code:
// first only measured, for its pages' lengths, then painted, each page of the device set to
// its length before it starts; on a printer, one spooler job per page length
// (nfe::SpoolerJobs), each job's pages painted as the layout reaches them.
#include <QPagedPaintDevice>
#include <QPainter>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "nfe/roll_pages.h"

namespace app {

// The sheet a receipt is laid out on, block by block from the top, in report units (1/96
// inch) from the painter's origin, nfe::kRollTextWidth wide.
class RollSheet {
 public:
  // Only measured.
  RollSheet();
  // Painted on `device` through `painter`, its pages `lengthsMm` long: the pages of `job`.
  RollSheet(QPainter& painter, QPagedPaintDevice& device, const std::vector<double>& lengthsMm,
            const nfe::RollJob& job);

  // Where the next block, `height` units high, goes on its page: under the others, or at the
  // top of the next page when it does not fit under them.
  double Place(double height);
  // Null while the receipt is only measured, and on a page outside the job painted.
  QPainter* Painter() const;
  const nfe::RollPages& Pages() const { return pages_; }

 private:
  nfe::RollPages pages_;
  QPainter* painter_ = nullptr;
  QPagedPaintDevice* device_ = nullptr;
  const std::vector<double>* lengthsMm_ = nullptr;
  nfe::RollJob job_{};
  std::size_t page_ = 0;
};

// Lays a receipt out on the sheet it is given.
using RollWriter = std::function<void(RollSheet&)>;

class RollReceipt {
 public:
  // Measures the receipt `write` lays out.
  explicit RollReceipt(RollWriter write);

  // Sets `device` to the receipt's first page.
  void Prepare(QPagedPaintDevice& device) const;
  // Paints the receipt on `device`, set to its first page: on a printer's spooler one job
  // per page length for each copy the queue makes (nfe::QueueJobs),
  // otherwise (a PDF, the print preview) every page on the device. False when the device
  // cannot be painted on.
  bool Paint(QPagedPaintDevice& device) const;
  // Both; throws std::runtime_error(`failure`) when the device cannot be painted on.
  void Print(QPagedPaintDevice& device, const std::string& failure) const;

 private:
  // Paints the pages of `job` on `device`, set to the job's first page.
  bool PaintJob(QPagedPaintDevice& device, const nfe::RollJob& job) const;

  RollWriter write_;
  std::vector<double> lengthsMm_;
};

}  // namespace app
