#include "app/ui/common/roll_receipt.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPaintEngine>
#include <QPrintEngine>
#include <QPrinter>
#include <QStringList>
#include <stdexcept>
#include <utility>
#include <vector>

#include "nfe/spooler_copies.h"

namespace app {

namespace {

// Qt's print engine property of a spooler job's further CUPS options, names and values in turn.
const auto kCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

void SetPage(QPagedPaintDevice& device, double lengthMm) {
  device.setPageSize(QPageSize(QSizeF(nfe::kRollWidthMm, lengthMm), QPageSize::Millimeter,
                               QString("Rolo %1 x %2 mm").arg(nfe::kRollWidthMm).arg(lengthMm), QPageSize::ExactMatch));
}

// The printer `device` is when its job goes to the print spooler; null for a PDF file and for
// the print preview (whose engine is no PDF engine).
QPrinter* SpoolersPrinter(QPagedPaintDevice& device) {
  auto* printer = dynamic_cast<QPrinter*>(&device);
  if (!printer || printer->outputFormat() != QPrinter::NativeFormat ||
      printer->paintEngine()->type() != QPaintEngine::Pdf)
    return nullptr;
  return printer;
}

}  // namespace

RollSheet::RollSheet() : pages_(nfe::RollPages::Roll(2 * nfe::kRollMarginMm * nfe::kPixelsPorMilimetro)) {}

RollSheet::RollSheet(QPainter& painter, QPagedPaintDevice& device, const std::vector<double>& lengthsMm,
                     const nfe::RollJob& job)
    : RollSheet() {
  painter_ = &painter;
  device_ = &device;
  lengthsMm_ = &lengthsMm;
  job_ = job;
}

double RollSheet::Place(double height) {
  const nfe::RollPages::Placement placement = pages_.Place(height);
  if (device_ && placement.page != page_) {
    // A later page of the job. A page of another length is set before the page starts, where
    // the device's engine takes one: a PDF's; the print preview's keeps the first page's.
    if (placement.page > job_.first && placement.page < job_.first + job_.count) {
      if (lengthsMm_->at(placement.page) != lengthsMm_->at(page_) &&
          device_->paintEngine()->type() == QPaintEngine::Pdf)
        SetPage(*device_, lengthsMm_->at(placement.page));
      device_->newPage();
    }
    page_ = placement.page;
  }
  return placement.top;
}

QPainter* RollSheet::Painter() const {
  return page_ >= job_.first && page_ < job_.first + job_.count ? painter_ : nullptr;
}

RollReceipt::RollReceipt(RollWriter write) : write_(std::move(write)) {
  RollSheet sheet;
  write_(sheet);
  lengthsMm_ = sheet.Pages().Lengths();
  for (double& length : lengthsMm_) length /= nfe::kPixelsPorMilimetro;
}

void RollReceipt::Prepare(QPagedPaintDevice& device) const {
  SetPage(device, lengthsMm_.front());
  device.setPageMargins(
      QMarginsF(nfe::kRollSideMarginMm, nfe::kRollMarginMm, nfe::kRollSideMarginMm, nfe::kRollMarginMm),
      QPageLayout::Millimeter);
}

bool RollReceipt::Paint(QPagedPaintDevice& device) const {
  QPrinter* printer = SpoolersPrinter(device);
  if (!printer) return PaintJob(device, {0, lengthsMm_.size(), lengthsMm_.front(), 1});
  const int copies = printer->copyCount();
  const QStringList options = printer->printEngine()->property(kCupsOptions).toStringList();
  const std::vector<nfe::RollJob> jobs = nfe::QueueJobs(lengthsMm_, copies, printer->printerName().toStdString());
  bool painted = true;
  for (const nfe::RollJob& job : jobs) {
    SetPage(*printer, job.length);
    // A job of one copy among several names it, or the queue would make its default copies of
    // each job.
    printer->setCopyCount(job.copies);
    printer->printEngine()->setProperty(
        kCupsOptions, jobs.size() > 1 && job.copies == 1 ? options + QStringList{"copies", "1"} : options);
    painted = PaintJob(*printer, job);
    if (!painted) break;
  }
  printer->setCopyCount(copies);
  printer->printEngine()->setProperty(kCupsOptions, options);
  return painted;
}

bool RollReceipt::PaintJob(QPagedPaintDevice& device, const nfe::RollJob& job) const {
  QPainter painter;
  if (!painter.begin(&device)) return false;
  const double scale = device.logicalDpiY() / 96.0;
  painter.scale(scale, scale);
  RollSheet sheet(painter, device, lengthsMm_, job);
  write_(sheet);
  return painter.end();
}

void RollReceipt::Print(QPagedPaintDevice& device, const std::string& failure) const {
  Prepare(device);
  if (!Paint(device)) throw std::runtime_error(failure);
}

}  // namespace app
