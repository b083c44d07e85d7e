/*
 * Lays out a withdrawal slip once for both outputs, a numbered PDF or the default printer.
 * Imprimir hands RollReceipt a callback that runs Write, which reserves the slip's full height on
 * the sheet and draws only if the sheet has a painter. The height reserved and the steps drawn
 * must add up to the same total, so a change to one needs the other.
 */
#include "app/ui/cash/withdrawal_slip_printer.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <algorithm>

#include "app/ui/common/default_printer.h"
#include "app/ui/common/roll_receipt.h"
#include "app/ui/common/wrapped_lines.h"
#include "util/files.h"

namespace app {

namespace {

// Report units: 1/96 inch, across the roll's text (app/ui/common/roll_receipt.h).
constexpr double kWidth = nfe::kRollTextWidth;
constexpr double kLine = 22;       // one line of Arial 13 px with its spacing
constexpr double kLabel = 90;      // the labels' column
constexpr double kSignature = 40;  // the room above a signature line

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The slip as one block: its height is measured first, then it is painted when the sheet
// has a painter.
void Write(RollSheet& sheet, const WithdrawalSlip& slip) {
  QFont font("Arial");
  font.setPixelSize(13);
  const QStringList motivo = WrappedLines(Q(slip.rlmObs), font, kWidth - kLabel);
  // Three units are left above the reason's lines and three below, but never less than an ordinary
  // line: at a spacing of 15, one line gives 21 and is raised to 22, two give 36.
  const double motivoHeight = std::max(kLine, motivo.size() * QFontMetricsF(font).lineSpacing() + 6);
  // Five lines are the time with the gap under it (2) and three fields; each signature takes 40 +
  // 11. That is 110 + 102 = 212 plus the reason, exactly how far y moves below.
  const double top = sheet.Place(kLine * 5 + 2 * (kSignature + kLine / 2) + motivoHeight);
  QPainter* painter = sheet.Painter();
  // Place has to come before this return, or the measuring pass would learn no height.
  if (!painter) return;
  painter->setFont(font);
  double y = top;
  // Reads y by reference, so each call draws at the current line; only the callers move y down.
  const auto text = [&](double x, double width, const QString& value, int flags = Qt::AlignLeft) {
    painter->drawText(QRectF(x, y, width, kLine), flags | Qt::AlignVCenter | Qt::TextSingleLine, value);
  };
  const auto field = [&](const char* label, const std::string& value) {
    text(0, kLabel, label);
    text(kLabel, kWidth - kLabel, Q(value));
    y += kLine;
  };
  const auto signature = [&] {
    y += kSignature;
    painter->drawLine(QPointF(0, y), QPointF(kWidth, y));
    y += kLine / 2;
  };
  text(0, kWidth, Q(slip.rllHorario), Qt::AlignHCenter);
  y += kLine * 2;
  field("Solicitante:", slip.rllSolicitante);
  signature();
  field("Autorizado:", slip.rllAutorizado);
  signature();
  field("Valor:", slip.rllValor);
  text(0, kLabel, "Motivo:");
  const double lineSpacing = QFontMetricsF(font).lineSpacing();
  for (qsizetype i = 0; i < motivo.size(); ++i) {
    painter->drawText(QRectF(kLabel, y + 3 + i * lineSpacing, kWidth - kLabel, lineSpacing),
                      Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, motivo[i]);
  }
  y += motivoHeight;
  painter->drawLine(QPointF(0, y), QPointF(kWidth, y));
}

constexpr const char* kFailure = "Falha ao iniciar a impressão da sangria";

}  // namespace

void QtWithdrawalSlipPrinter::Imprimir(const WithdrawalSlip& slip) {
  // Counted before printing, so the first file is number 1 and a failed job uses up its number
  // too.
  ++jobs_;
  const RollReceipt receipt([&slip](RollSheet& sheet) { Write(sheet, slip); });
  if (!pdfFolder_.empty()) {
    QPdfWriter writer(Q(util::JoinPath(pdfFolder_, "SANGRIA-" + std::to_string(jobs_) + ".pdf")));
    writer.setResolution(300);
    writer.setTitle("Sangria");
    receipt.Print(writer, kFailure);
    return;
  }
  receipt.Print(*ImpressoraPadrao("Sangria"), kFailure);
}

}  // namespace app
