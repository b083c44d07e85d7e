#include "app/ui/finish/ticket_printer.h"

#include <QImage>
#include <QPdfWriter>
#include <QPrinter>
#include <QStringList>
#include <algorithm>

#include "app/ui/common/default_printer.h"
#include "app/ui/common/plain_label.h"
#include "app/ui/common/roll_receipt.h"
#include "app/ui/common/wrapped_lines.h"

namespace app {

namespace {

// Report units: 1/96 inch, across the roll's text (app/ui/common/roll_receipt.h).
constexpr double kWidth = nfe::kRollTextWidth;
constexpr double kLogoWidth = 84;
constexpr double kLogoHeight = 80;
// Item columns: description, unit value, quantity, total, each figure's column wide enough
// for "99.999,99" in 9-pixel Arial.
constexpr double kTotalColumn = kWidth - 50;
constexpr double kQuantityColumn = kTotalColumn - 45;
constexpr double kValueColumn = kQuantityColumn - 50;
constexpr double kLineHeight = 12;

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

// The lines `text` prints in across the width (WrappedLines), as one line of plain text that
// goes on over the next lines only where the width ends it.
QStringList Lines(const std::string& text, const QFont& font) { return WrappedLines(OneLineText(text), font, kWidth); }

class Bands {
 public:
  explicit Bands(RollSheet& sheet) : sheet_(sheet) {}

  // Starts a band of `height` units, on a new page when it does not fit on this one; false
  // while the ticket is only measured.
  bool Begin(double height) {
    y_ = sheet_.Place(height);
    return sheet_.Painter() != nullptr;
  }

  void Text(double x, double dy, double width, const std::string& text, const QFont& font, int flags = Qt::AlignLeft) {
    QPainter& painter = Painter();
    painter.setFont(font);
    painter.drawText(QRectF(x, y_ + dy, width, font.pixelSize() + 3), flags | Qt::AlignTop | Qt::TextSingleLine,
                     OneLineText(text));
  }
  // Lines laid out across the width (Lines), one under the other.
  void Memo(double dy, const QStringList& lines, const QFont& font) {
    QPainter& painter = Painter();
    painter.setFont(font);
    const double height = LineHeight(font);
    for (qsizetype i = 0; i < lines.size(); ++i) {
      painter.drawText(QRectF(0, y_ + dy + i * height, kWidth, height),
                       Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, lines[i]);
    }
  }
  void Line(double dy) { Painter().drawLine(QPointF(0, y_ + dy), QPointF(kWidth, y_ + dy)); }
  void Image(const QImage& image) {
    Painter().drawImage(QRectF((kWidth - kLogoWidth) / 2, y_, kLogoWidth, kLogoHeight), image);
  }

 private:
  QPainter& Painter() const { return *sheet_.Painter(); }

  RollSheet& sheet_;
  double y_ = 0;
};

// The logo's room (its height and a line) stands above the shop's lines only when there is a
// logo to print: without one the shop's name starts at the head of the roll.
void Title(Bands& bands, const TicketData& ticket, const QImage& logo) {
  const double top = logo.isNull() ? 0 : kLogoHeight + 1;
  // The default client's band stops under the buyer's name; any other shows the address.
  const double height = top + (ticket.defaultClient ? 30 : 92);
  if (!bands.Begin(height)) return;
  if (!logo.isNull()) bands.Image(logo);
  bands.Text(0, top, kWidth, ticket.razaoSocial, MakeFont(8, true), Qt::AlignHCenter);
  bands.Text(0, top + 10, kWidth / 3, ticket.telefone, MakeFont(7));
  bands.Text(kWidth / 3, top + 10, kWidth / 3, ticket.cupPedido, MakeFont(7), Qt::AlignHCenter);
  bands.Text(kWidth * 2 / 3, top + 10, kWidth / 3, ticket.dtaEmissao, MakeFont(7), Qt::AlignRight);
  bands.Text(0, top + 19, kWidth, ticket.colNome, MakeFont(8, true));
  if (!ticket.defaultClient) {
    bands.Text(0, top + 33, kWidth, ticket.endereco, MakeFont(10, true));
    bands.Text(0, top + 46, kWidth, ticket.endereco2, MakeFont(10, true));
    bands.Text(0, top + 59, kWidth, ticket.complemento, MakeFont(10, true));
    bands.Text(0, top + 73, kWidth * 0.6, ticket.cidade, MakeFont(10, true));
    bands.Text(kWidth * 0.6, top + 73, kWidth * 0.4, ticket.fone, MakeFont(10, true), Qt::AlignRight);
  }
  bands.Line(height - 1);
}

void Header(Bands& bands) {
  constexpr double kHeight = 14;
  if (!bands.Begin(kHeight)) return;
  const QFont font = MakeFont(8, true);
  bands.Text(0, 1, kValueColumn, "Descrição", font);
  bands.Text(kValueColumn, 1, kQuantityColumn - kValueColumn, "Valor", font, Qt::AlignRight);
  bands.Text(kQuantityColumn, 1, kTotalColumn - kQuantityColumn, "Qtd", font, Qt::AlignRight);
  bands.Text(kTotalColumn, 1, kWidth - kTotalColumn, "Total", font, Qt::AlignRight);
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
  if (!bands.Begin(height)) return;
  bands.Memo(product, produto, font);
  bands.Text(kValueColumn, figures, kQuantityColumn - kValueColumn, item.valor, font, Qt::AlignRight);
  bands.Text(kQuantityColumn, figures, kTotalColumn - kQuantityColumn, item.quantidade, font, Qt::AlignRight);
  bands.Text(kTotalColumn, figures, kWidth - kTotalColumn, item.total, font, Qt::AlignRight);
  if (described) bands.Memo(28 + below, descricao, font);
}

void Summary(Bands& bands, const TicketData& ticket) {
  const QFont font = MakeFont(10);
  const QFont bold = MakeFont(11, true);
  const QFont obsFont = MakeFont(9);
  QStringList obsLines;
  for (const std::string& line : ticket.paymentLines) obsLines << Lines(line, obsFont);
  const double height = 3 * (kLineHeight + 2) + 4 + MemoHeight(obsLines, obsFont);
  if (!bands.Begin(height)) return;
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
}

void Write(RollSheet& sheet, const TicketData& ticket, const QImage& logo) {
  Bands bands(sheet);
  Title(bands, ticket, logo);
  Header(bands);
  for (const TicketItem& item : ticket.itens) Item(bands, item);
  Summary(bands, ticket);
}

constexpr const char* kFailure = "Falha ao iniciar a impressão do ticket";

}  // namespace

void QtTicketPrinter::Imprimir(const TicketData& ticket) {
  // Read once, for the ticket's measure and its painting: a file that is no picture is no logo.
  const QImage logo = ticket.logo.empty() ? QImage() : QImage(Q(ticket.logo));
  const RollReceipt receipt([&ticket, &logo](RollSheet& sheet) { Write(sheet, ticket, logo); });
  if (!pdf_.empty()) {
    QPdfWriter writer(Q(pdf_));
    writer.setResolution(300);
    writer.setTitle("Ticket " + Q(ticket.cupPedido));
    receipt.Print(writer, kFailure);
    return;
  }
  receipt.Print(*ImpressoraPadrao("Ticket " + Q(ticket.cupPedido)), kFailure);
}

}  // namespace app
