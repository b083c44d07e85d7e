#include "app/ui/cash/withdrawal_slip_printer.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <algorithm>
#include <stdexcept>

#include "app/ui/common/default_printer.h"
#include "util/files.h"

namespace app {

namespace {

// Report units: 1/96 inch. The printable width is 85 mm less both margins.
constexpr double kWidth = 81 * 96.0 / 25.4;
constexpr double kLine = 22;       // one line of Arial 13 px with its spacing
constexpr double kLabel = 90;      // the labels' column
constexpr double kSignature = 40;  // the room above a signature line

QString Q(const std::string& text) { return QString::fromStdString(text); }

void PaintSlip(QPainter& painter, const WithdrawalSlip& slip) {
  QFont font("Arial");
  font.setPixelSize(13);
  painter.setFont(font);
  double y = 0;
  const auto text = [&](double x, double width, const std::string& value, int flags = Qt::AlignLeft) {
    painter.drawText(QRectF(x, y, width, kLine), flags | Qt::AlignVCenter | Qt::TextSingleLine, Q(value));
  };
  const auto field = [&](const char* label, const std::string& value) {
    text(0, kLabel, label);
    text(kLabel, kWidth - kLabel, value);
    y += kLine;
  };
  const auto signature = [&] {
    y += kSignature;
    painter.drawLine(QPointF(0, y), QPointF(kWidth, y));
    y += kLine / 2;
  };
  text(0, kWidth, slip.rllHorario, Qt::AlignHCenter);
  y += kLine * 2;
  field("Solicitante:", slip.rllSolicitante);
  signature();
  field("Autorizado:", slip.rllAutorizado);
  signature();
  field("Valor:", slip.rllValor);
  text(0, kLabel, "Motivo:");
  QRectF used;
  painter.drawText(QRectF(kLabel, y + 3, kWidth - kLabel, 1000), Qt::AlignLeft | Qt::TextWordWrap, Q(slip.rlmObs),
                   &used);
  y += std::max(kLine, used.height() + 6);
  painter.drawLine(QPointF(0, y), QPointF(kWidth, y));
}

void Paint(QPagedPaintDevice& device, const WithdrawalSlip& slip) {
  const QMarginsF margins(2, 2, 2, 2);
  device.setPageSize(QPageSize(QSizeF(85, 320), QPageSize::Millimeter, "Sangria 85 x 320 mm"));
  device.setPageMargins(margins, QPageLayout::Millimeter);
  QPainter painter;
  if (!painter.begin(&device)) throw std::runtime_error("Falha ao iniciar a impressão da sangria");
  const double scale = device.logicalDpiY() / 96.0;
  painter.scale(scale, scale);
  PaintSlip(painter, slip);
  painter.end();
}

}  // namespace

void QtWithdrawalSlipPrinter::Imprimir(const WithdrawalSlip& slip) {
  ++jobs_;
  if (!pdfFolder_.empty()) {
    QPdfWriter writer(Q(util::JoinPath(pdfFolder_, "SANGRIA-" + std::to_string(jobs_) + ".pdf")));
    writer.setResolution(300);
    writer.setTitle("Sangria");
    Paint(writer, slip);
    return;
  }
  Paint(*ImpressoraPadrao("Sangria"), slip);
}

}  // namespace app
