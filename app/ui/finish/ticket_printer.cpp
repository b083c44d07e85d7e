#include "app/ui/finish/ticket_printer.h"

#include <QImage>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QStringList>
#include <QTextLayout>
#include <algorithm>
#include <memory>
#include <stdexcept>

#include "app/ui/common/default_printer.h"

namespace app {

namespace {

// Report units: 1/96 inch. The printable width is 85 mm less both margins.
constexpr double kUnitsPerMm = 96.0 / 25.4;
constexpr double kWidth = 81 * kUnitsPerMm;
constexpr double kLogoWidth = 84;
constexpr double kLogoHeight = 80;
// Item columns: description, unit value, quantity, total.
constexpr double kValueColumn = 150;
constexpr double kQuantityColumn = 200;
constexpr double kTotalColumn = 250;
constexpr double kLineHeight = 12;

const QPageSize& TicketPage() {
  static const QPageSize page(QSizeF(85, 300), QPageSize::Millimeter, "Ticket 85 x 300 mm");
  return page;
}

QFont MakeFont(int pixels, bool bold = false) {
  QFont font("Arial");
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

QString Q(const std::string& text) { return QString::fromStdString(text); }

double LineHeight(const QFont& font) { return QFontMetricsF(font).lineSpacing(); }

// How high `lines` of `font` stand, one under the other.
double MemoHeight(const QStringList& lines, const QFont& font) { return lines.size() * LineHeight(font); }

// The lines `text` prints in across the width: it breaks at its line breaks, then at blanks,
// and a word wider than the line between its characters. None for an empty text.
QStringList Lines(const std::string& text, const QFont& font) {
  QStringList lines;
  if (text.empty()) return lines;
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  for (const QString& paragraph : Q(text).split('\n')) {
    QTextLayout layout(paragraph, font);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(kWidth);
      lines.push_back(paragraph.mid(line.textStart(), line.textLength()));
    }
    layout.endLayout();
  }
  return lines;
}

class Bands {
 public:
  Bands(QPainter& painter, double pageHeight, const std::function<void()>& newPage)
      : painter_(painter), pageHeight_(pageHeight), newPage_(newPage) {}

  // Starts a band of `height` units, on a new page when it does not fit on this one.
  void Begin(double height) {
    if (y_ > 0 && y_ + height > pageHeight_) {
      newPage_();
      y_ = 0;
    }
  }
  void End(double height) { y_ += height; }

  void Text(double x, double dy, double width, const std::string& text, const QFont& font, int flags = Qt::AlignLeft) {
    painter_.setFont(font);
    painter_.drawText(QRectF(x, y_ + dy, width, font.pixelSize() + 3), flags | Qt::AlignTop | Qt::TextSingleLine,
                      Q(text));
  }
  // Lines laid out across the width (Lines), one under the other.
  void Memo(double dy, const QStringList& lines, const QFont& font) {
    painter_.setFont(font);
    const double height = LineHeight(font);
    for (qsizetype i = 0; i < lines.size(); ++i) {
      painter_.drawText(QRectF(0, y_ + dy + i * height, kWidth, height),
                        Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, lines[i]);
    }
  }
  void Line(double dy) { painter_.drawLine(QPointF(0, y_ + dy), QPointF(kWidth, y_ + dy)); }
  void Image(const QImage& image) {
    painter_.drawImage(QRectF((kWidth - kLogoWidth) / 2, y_, kLogoWidth, kLogoHeight), image);
  }

 private:
  QPainter& painter_;
  double pageHeight_;
  const std::function<void()>& newPage_;
  double y_ = 0;
};

void Title(Bands& bands, const TicketData& ticket) {
  // The default client's band stops under the buyer's name; any other shows the address.
  const double height = ticket.defaultClient ? 111 : 173;
  bands.Begin(height);
  if (!ticket.logo.empty()) {
    const QImage logo(Q(ticket.logo));
    if (!logo.isNull()) bands.Image(logo);
  }
  bands.Text(0, 81, kWidth, ticket.razaoSocial, MakeFont(8, true), Qt::AlignHCenter);
  bands.Text(0, 91, kWidth / 3, ticket.telefone, MakeFont(7));
  bands.Text(kWidth / 3, 91, kWidth / 3, ticket.cupPedido, MakeFont(7), Qt::AlignHCenter);
  bands.Text(kWidth * 2 / 3, 91, kWidth / 3, ticket.dtaEmissao, MakeFont(7), Qt::AlignRight);
  bands.Text(0, 100, kWidth, ticket.colNome, MakeFont(8, true));
  if (!ticket.defaultClient) {
    bands.Text(0, 114, kWidth, ticket.endereco, MakeFont(10, true));
    bands.Text(0, 127, kWidth, ticket.endereco2, MakeFont(10, true));
    bands.Text(0, 140, kWidth, ticket.complemento, MakeFont(10, true));
    bands.Text(0, 154, kWidth * 0.6, ticket.cidade, MakeFont(10, true));
    bands.Text(kWidth * 0.6, 154, kWidth * 0.4, ticket.fone, MakeFont(10, true), Qt::AlignRight);
  }
  bands.Line(height - 1);
  bands.End(height);
}

void Header(Bands& bands) {
  constexpr double kHeight = 14;
  bands.Begin(kHeight);
  const QFont font = MakeFont(8, true);
  bands.Text(0, 1, kValueColumn, "Descrição", font);
  bands.Text(kValueColumn, 1, kQuantityColumn - kValueColumn, "Valor", font, Qt::AlignRight);
  bands.Text(kQuantityColumn, 1, kTotalColumn - kQuantityColumn, "Qtd", font, Qt::AlignRight);
  bands.Text(kTotalColumn, 1, kWidth - kTotalColumn, "Total", font, Qt::AlignRight);
  bands.End(kHeight);
}

void Item(Bands& bands, const TicketItem& item) {
  const QFont font = MakeFont(9);
  const bool described = !item.descricao.empty();
  // With its own description the band is 56 high and grows with it; without, 39 high,
  // the figures on the top line. A product longer than its line goes on over the next ones,
  // pushing down what is under it.
  const QStringList produto = Lines(item.produto, font);
  const QStringList descricao = Lines(item.descricao, font);
  const double below = std::max(0.0, MemoHeight(produto, font) - LineHeight(font));
  const double figures = described ? 13 + below : 0;
  const double product = described ? 0 : 13;
  const double height = below + (described ? std::max(56.0, 28 + MemoHeight(descricao, font) + 2) : 39);
  bands.Begin(height);
  bands.Memo(product, produto, font);
  bands.Text(kValueColumn, figures, kQuantityColumn - kValueColumn, item.valor, font, Qt::AlignRight);
  bands.Text(kQuantityColumn, figures, kTotalColumn - kQuantityColumn, item.quantidade, font, Qt::AlignRight);
  bands.Text(kTotalColumn, figures, kWidth - kTotalColumn, item.total, font, Qt::AlignRight);
  if (described) bands.Memo(28 + below, descricao, font);
  bands.End(height);
}

void Summary(Bands& bands, const TicketData& ticket) {
  const QFont font = MakeFont(10);
  const QFont bold = MakeFont(11, true);
  const QFont obsFont = MakeFont(9);
  std::string obs;
  for (const std::string& line : ticket.paymentLines) obs += (obs.empty() ? "" : "\n") + line;
  const QStringList obsLines = Lines(obs, obsFont);
  const double height = 3 * (kLineHeight + 2) + 4 + MemoHeight(obsLines, obsFont);
  bands.Begin(height);
  bands.Line(0);
  const struct {
    const char* label;
    const std::string& value;
    const QFont& font;
  } lines[] = {{"Pago:", ticket.pago, font}, {"Troco:", ticket.troco, font}, {"TOTAL:", ticket.total, bold}};
  double dy = 2;
  for (const auto& line : lines) {
    bands.Text(0, dy, kWidth / 2, line.label, line.font);
    bands.Text(kWidth / 2, dy, kWidth / 2, line.value, line.font, Qt::AlignRight);
    dy += kLineHeight + 2;
  }
  bands.Memo(dy + 2, obsLines, obsFont);
  bands.End(height);
}

void Paint(QPagedPaintDevice& device, const TicketData& ticket) {
  QPainter painter;
  if (!painter.begin(&device)) throw std::runtime_error("Falha ao iniciar a impressão do ticket");
  const double scale = device.logicalDpiY() / 96.0;
  painter.scale(scale, scale);
  PaintTicket(painter, ticket, device.height() / scale, [&device] { device.newPage(); });
  painter.end();
}

}  // namespace

void PaintTicket(QPainter& painter, const TicketData& ticket, double pageHeight, const std::function<void()>& newPage) {
  Bands bands(painter, pageHeight, newPage);
  Title(bands, ticket);
  Header(bands);
  for (const TicketItem& item : ticket.itens) Item(bands, item);
  Summary(bands, ticket);
}

void QtTicketPrinter::Imprimir(const TicketData& ticket) {
  const QMarginsF margins(2, 2, 2, 2);
  if (!pdf_.empty()) {
    QPdfWriter writer(Q(pdf_));
    writer.setPageSize(TicketPage());
    writer.setPageMargins(margins, QPageLayout::Millimeter);
    writer.setResolution(300);
    writer.setTitle("Ticket " + Q(ticket.cupPedido));
    Paint(writer, ticket);
    return;
  }
  const std::unique_ptr<QPrinter> printer = ImpressoraPadrao("Ticket " + Q(ticket.cupPedido));
  printer->setPageSize(TicketPage());
  printer->setPageMargins(margins, QPageLayout::Millimeter);
  Paint(*printer, ticket);
}

}  // namespace app
