#include "app/ui/cash/closing_report_printer.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <memory>
#include <span>
#include <stdexcept>
#include <vector>

#include "app/ui/common/default_printer.h"
#include "app/ui/common/page_preview.h"
#include "util/number_format.h"

namespace app {

namespace {

// Report units: 1/96 inch. The printable width is 85 mm less both margins.
constexpr double kUnidadesPorMm = 96.0 / 25.4;
constexpr double kLargura = 81 * kUnidadesPorMm;
constexpr double kEspaco = 3;  // between rows
// The movements' columns: date, description, money in, money out, balance.
constexpr double kColunasMovimento[] = {0, 60, 160, 210, 258, kLargura};
// The captions of a footer line, and its value at the right edge.
constexpr double kColunaValor = 190;

const QPageSize& PaginaFechamento() {
  static const QPageSize page(QSizeF(85, 320), QPageSize::Millimeter, "Fechamento 85 x 320 mm");
  return page;
}

QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string Dinheiro(util::Currency valor) { return util::FormatMoneyBR(valor); }
std::string Quantidade(double quantidade) { return util::FormatNumberBR(quantidade, 3); }

struct Celula {
  std::string texto;
  double inicio;
  double fim;
  Qt::Alignment alinhamento = Qt::AlignLeft;
};

// The report's sheet, written row by row from the top of the page.
class Folha {
 public:
  Folha(QPainter& painter, double alturaPagina, const std::function<void()>& novaPagina)
      : painter_(painter), alturaPagina_(alturaPagina), novaPagina_(novaPagina) {}

  // One row of cells in `pixels`-high Arial; a text longer than its cell ends in "…".
  void Linha(const std::vector<Celula>& celulas, int pixels = 9, bool negrito = false) {
    QFont font("Arial");
    font.setPixelSize(pixels);
    font.setBold(negrito);
    const double altura = pixels + kEspaco;
    Reservar(altura);
    painter_.setFont(font);
    const QFontMetricsF metrics(font);
    for (const Celula& c : celulas) {
      const double largura = c.fim - c.inicio;
      const QString texto = metrics.elidedText(Q(c.texto), Qt::ElideRight, largura);
      painter_.drawText(QRectF(c.inicio, y_, largura, altura), c.alinhamento | Qt::AlignVCenter | Qt::TextSingleLine,
                        texto);
    }
    y_ += altura;
  }
  void Centro(const std::string& texto, int pixels, bool negrito = true) {
    Linha({{texto, 0, kLargura, Qt::AlignHCenter}}, pixels, negrito);
  }
  // A caption and its value at the right edge.
  void Valor(const std::string& legenda, const std::string& valor, bool negrito = false) {
    Linha({{legenda, 0, kColunaValor}, {valor, kColunaValor, kLargura, Qt::AlignRight}}, 10, negrito);
  }
  // A section's heading under a rule.
  void Secao(const std::string& titulo) {
    Traco();
    Linha({{titulo, 0, kLargura}}, 10, true);
  }
  void Traco() {
    Reservar(kEspaco * 2);
    painter_.drawLine(QPointF(0, y_ + kEspaco), QPointF(kLargura, y_ + kEspaco));
    y_ += kEspaco * 2;
  }

 private:
  void Reservar(double altura) {
    if (y_ > 0 && y_ + altura > alturaPagina_) {
      novaPagina_();
      y_ = 0;
    }
  }

  QPainter& painter_;
  double alturaPagina_;
  const std::function<void()>& novaPagina_;
  double y_ = 0;
};

// A footer line: its caption, the label it prints and whether it stands out.
struct LinhaRodape {
  const char* legenda;
  std::string ClosingReport::*valor;
  bool destaque = false;
};

constexpr LinhaRodape kRodapeSimples[] = {
    {"Total de Vendas.......:", &ClosingReport::rllPagamentos, true},
    {"Inicio Caixa..............:", &ClosingReport::rllIniDia},
    {"Suprimento..............:", &ClosingReport::rllSuprimento},
    {"Sangria......................:", &ClosingReport::rllSangria},
    {"Vendas em Dinheiro:", &ClosingReport::rllDinheiro},
    {"Vendas Canceladas..:", &ClosingReport::rllTot_Cancelados2},
    {"Total em Caixa.........:", &ClosingReport::rllTotal, true},
};

constexpr LinhaRodape kRodapeAuditado[] = {
    {"TOTAL OPERADO:", &ClosingReport::rllTotal_Operado, true},
    {"TOTAL AUDITADO:", &ClosingReport::rllTotal_Auditado, true},
    {"DIFERENÇA:", &ClosingReport::rllDiferenca, true},
    {"INICIO CAIXA:", &ClosingReport::rllIniDia7},
    {"SUPRIMENTOS:", &ClosingReport::rllSuprimento7},
    {"SANGRIAS:", &ClosingReport::rllSangria7},
    {"DINHEIRO OPERADO:", &ClosingReport::rllDinheiro_Operado},
    {"DINHEIRO AUDITADO:", &ClosingReport::rllDinheiro_Auditado},
    {"VENDAS CANCELADAS:", &ClosingReport::rllTot_Cancelados7},
    {"TOT CAIXA OPERADO:", &ClosingReport::rllTot_CaixaOperado},
    {"TOT CAIXA AUDITADO:", &ClosingReport::rllTot_CaixaAuditado},
    {"TOT VENDA DESCONTO:", &ClosingReport::rllTotVendaDesc},
    {"TOT ITENS DESCONTO:", &ClosingReport::rllTotItensDesc},
    {"TOT ITENS RETIRADOS:", &ClosingReport::rllTotItensRetira},
};

void Rodape(Folha& folha, const ClosingReport& r, std::span<const LinhaRodape> linhas) {
  folha.Traco();
  for (const LinhaRodape& linha : linhas) folha.Valor(linha.legenda, r.*linha.valor, linha.destaque);
}

void Cabecalho(Folha& folha, const ClosingReport& r) {
  folha.Centro(r.fantasia, 11);
  folha.Centro("Movimento do Caixa", 12);
  folha.Linha({{"Operador: " + r.operador, 0, kLargura / 2},
               {"Dia: " + util::FormatDateBR(r.vDataParam), kLargura / 2, kLargura, Qt::AlignRight}});
}

void Movimentos(Folha& folha, const ClosingReport& r) {
  const auto linha = [&folha](const std::vector<std::string>& textos, bool negrito) {
    std::vector<Celula> celulas;
    for (std::size_t i = 0; i < textos.size(); ++i) {
      celulas.push_back(
          {textos[i], kColunasMovimento[i], kColunasMovimento[i + 1] - 2, i < 2 ? Qt::AlignLeft : Qt::AlignRight});
    }
    folha.Linha(celulas, 8, negrito);
  };
  folha.Traco();
  linha({"Data", "Descrição", "Suprimento", "Sangria", "Saldo"}, true);
  for (const CashMovement& m : r.MovimentosListados()) {
    linha({m.dtaMovimento.Format("dd/mm hh:nn"), m.descricao, Dinheiro(m.vlrEntrada), Dinheiro(m.vlrSaida),
           Dinheiro(m.saldoAtual)},
          false);
  }
}

void TicketSimples(Folha& folha, const ClosingReport& r) {
  folha.Secao("Vendas por Forma de Pagamento");
  for (const MethodTotal& venda : r.qVenda) folha.Valor(venda.formaPagamento, Dinheiro(venda.total));
  Rodape(folha, r, kRodapeSimples);
}

void TicketAuditado(Folha& folha, const ClosingReport& r) {
  constexpr double kTerco = kLargura / 3;
  folha.Secao("Vendas com Desconto");
  folha.Linha({{"Vlr Desconto", 0, kTerco, Qt::AlignRight},
               {"Total Venda", kTerco, 2 * kTerco, Qt::AlignRight},
               {"Pedido", 2 * kTerco, kLargura, Qt::AlignRight}},
              8, true);
  for (const DiscountedSale& v : r.qDescTotal) {
    folha.Linha({{Dinheiro(v.totDesconto), 0, kTerco, Qt::AlignRight},
                 {Dinheiro(v.totCupom), kTerco, 2 * kTerco, Qt::AlignRight},
                 {std::to_string(v.cupPedido), 2 * kTerco, kLargura, Qt::AlignRight}},
                8);
  }

  constexpr double kQuarto = kLargura / 4;
  folha.Secao("Itens com Desconto");
  for (const DiscountedItem& i : r.qItemDesc) {
    folha.Linha({{std::to_string(i.cupId) + " - " + i.proDescricao, 0, kLargura}}, 8);
    folha.Linha({{"% Desc " + util::FormatNumberBR(i.perDesconto, 2), 0, kQuarto},
                 {"Vlr Desc " + Dinheiro(i.vlrDesconto), kQuarto, 2 * kQuarto, Qt::AlignRight},
                 {"Total Item " + Dinheiro(i.total), 2 * kQuarto, 3.2 * kQuarto, Qt::AlignRight},
                 {Quantidade(i.quantidade), 3.2 * kQuarto, kLargura, Qt::AlignRight}},
                7);
  }

  folha.Secao("Itens Retirados");
  folha.Linha({{"Produto", 0, 150},
               {"Qtd", 150, 200, Qt::AlignRight},
               {"Valor", 200, 255, Qt::AlignRight},
               {"Venda", 255, kLargura, Qt::AlignRight}},
              8, true);
  for (const RemovedItem& i : r.qItemCancelado) {
    folha.Linha({{i.proDescricao, 0, 148},
                 {Quantidade(i.quantidade), 150, 200, Qt::AlignRight},
                 {Dinheiro(i.valor), 200, 255, Qt::AlignRight},
                 {std::to_string(i.cupId), 255, kLargura, Qt::AlignRight}},
                8);
  }

  folha.Secao("Conferência");
  folha.Linha(
      {{"Forma Pagamento", 0, 150}, {"Operado", 150, 228, Qt::AlignRight}, {"Auditado", 228, kLargura, Qt::AlignRight}},
      8, true);
  for (const MethodComparison& m : r.qSistManu) {
    folha.Linha({{m.formaPagamento, 0, 148},
                 {Dinheiro(m.operado), 150, 228, Qt::AlignRight},
                 {Dinheiro(m.auditado), 228, kLargura, Qt::AlignRight}},
                8);
  }

  Rodape(folha, r, kRodapeAuditado);
}

QString Titulo(const ClosingReport& report) {
  return "Fechamento do Caixa " + Q(util::FormatDateBR(report.vDataParam));
}

// The preview's document name, from which its print dialog proposes the PDF file's name:
// the date without the slashes that a file name cannot hold.
QString NomeDocumento(const ClosingReport& report) {
  return "Fechamento do Caixa " + Q(report.vDataParam.Format("dd-mm-yyyy"));
}

// Paints on `device`; false when the device cannot be painted on.
bool Pintar(QPagedPaintDevice& device, const ClosingReport& report, ClosingTicket ticket) {
  QPainter painter;
  if (!painter.begin(&device)) return false;
  const double escala = device.logicalDpiY() / 96.0;
  painter.scale(escala, escala);
  PaintClosingReport(painter, report, ticket, device.height() / escala, [&device] { device.newPage(); });
  return painter.end();
}

void PintarOuFalhar(QPagedPaintDevice& device, const ClosingReport& report, ClosingTicket ticket) {
  if (!Pintar(device, report, ticket)) throw std::runtime_error("Falha ao iniciar a impressão do fechamento do caixa");
}

void Preparar(QPagedPaintDevice& device) {
  device.setPageSize(PaginaFechamento());
  device.setPageMargins(QMarginsF(2, 2, 2, 2), QPageLayout::Millimeter);
}

}  // namespace

void PaintClosingReport(QPainter& painter, const ClosingReport& report, ClosingTicket ticket, double pageHeight,
                        const std::function<void()>& newPage) {
  Folha folha(painter, pageHeight, newPage);
  Cabecalho(folha, report);
  Movimentos(folha, report);
  if (ticket == ClosingTicket::Simples) {
    TicketSimples(folha, report);
  } else {
    TicketAuditado(folha, report);
  }
  folha.Traco();
  folha.Centro(report.rllFiscal, 9, false);
}

void QtClosingReportPrinter::Imprimir(const ClosingReport& report, ClosingTicket ticket) {
  const std::unique_ptr<QPrinter> printer = ImpressoraPadrao(Titulo(report));
  Preparar(*printer);
  PintarOuFalhar(*printer, report, ticket);
}

void QtClosingReportPrinter::Visualizar(const ClosingReport& report) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(NomeDocumento(report));
  Preparar(printer);
  // Over the count form when it asks for the preview, otherwise over the sale screen.
  QWidget* sobre = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : parent_.Window();
  const auto pintar = [&report](QPrinter& destino) { Pintar(destino, report, ClosingTicket::Auditado); };
  ShowPagePreview(printer, sobre, pintar, Titulo(report));
}

void QtClosingReportPrinter::SalvarPdf(const ClosingReport& report, const std::string& arquivo) {
  QPdfWriter writer(Q(arquivo));
  writer.setResolution(300);
  writer.setTitle(Titulo(report));
  Preparar(writer);
  PintarOuFalhar(writer, report, ClosingTicket::Auditado);
}

}  // namespace app
