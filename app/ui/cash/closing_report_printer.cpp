#include "app/ui/cash/closing_report_printer.h"

#include <QApplication>
#include <QPdfWriter>
#include <QPrinter>
#include <algorithm>
#include <memory>
#include <span>
#include <vector>

#include "app/ui/common/default_printer.h"
#include "app/ui/common/page_preview.h"
#include "app/ui/common/roll_receipt.h"
#include "app/ui/common/wrapped_lines.h"
#include "util/number_format.h"

namespace app {

namespace {

// Report units: 1/96 inch, across the roll's text (app/ui/common/roll_receipt.h).
constexpr double kLargura = nfe::kRollTextWidth;
constexpr double kEspaco = 3;  // between rows
// Where the tables' columns start, and the right edge. The movements, in 7-pixel rows: date,
// description, money in, money out, balance.
constexpr double kColunasMovimento[] = {0, 44, 128, 172, 211, kLargura};
// The removed items: product, quantity, value, sale.
constexpr double kColunasRetirados[] = {0, kLargura - 128, kLargura - 87, kLargura - 44, kLargura};
// The comparison per payment method: method, recorded, declared.
constexpr double kColunasConferencia[] = {0, kLargura - 96, kLargura - 48, kLargura};
// The sales with a discount: discount, sale total, order number.
constexpr double kColunasVendaDesconto[] = {0, kLargura / 3, 2 * kLargura / 3, kLargura};
// The figures of a discounted item: rate, discount, item total, quantity.
constexpr double kColunasItemDesconto[] = {0, kLargura / 4, kLargura / 2, 0.8 * kLargura, kLargura};
// The captions of a footer line, and its value at the right edge.
constexpr double kColunaValor = kLargura - 70;

QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string Dinheiro(util::Currency valor) { return util::FormatMoneyBR(valor); }
std::string Quantidade(double quantidade) { return util::FormatNumberBR(quantidade, 3); }

struct Celula {
  std::string texto;
  double inicio;
  double fim;
  Qt::Alignment alinhamento = Qt::AlignLeft;
};

// The report's sheet, written row by row on the roll's sheet.
class Folha {
 public:
  explicit Folha(RollSheet& sheet) : sheet_(sheet) {}

  // One row of cells in `pixels`-high Arial; a text longer than its cell goes on over the
  // next lines of the cell, whole, and the row is as high as its longest cell.
  void Linha(const std::vector<Celula>& celulas, int pixels = 9, bool negrito = false) {
    QFont font("Arial");
    font.setPixelSize(pixels);
    font.setBold(negrito);
    const double alturaLinha = pixels + kEspaco;
    std::vector<QStringList> linhas;
    qsizetype maximo = 1;
    for (const Celula& c : celulas) {
      linhas.push_back(WrappedLines(Q(c.texto), font, c.fim - c.inicio));
      maximo = std::max(maximo, linhas.back().size());
    }
    const double y = sheet_.Place(maximo * alturaLinha);
    QPainter* painter = sheet_.Painter();
    if (!painter) return;
    painter->setFont(font);
    for (std::size_t i = 0; i < celulas.size(); ++i) {
      const Celula& c = celulas[i];
      for (qsizetype linha = 0; linha < linhas[i].size(); ++linha) {
        painter->drawText(QRectF(c.inicio, y + linha * alturaLinha, c.fim - c.inicio, alturaLinha),
                          c.alinhamento | Qt::AlignVCenter | Qt::TextSingleLine, linhas[i][linha]);
      }
    }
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
    const double y = sheet_.Place(kEspaco * 2);
    if (sheet_.Painter()) sheet_.Painter()->drawLine(QPointF(0, y + kEspaco), QPointF(kLargura, y + kEspaco));
  }

 private:
  RollSheet& sheet_;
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

// One row of a table with columns at `bordas`, each cell 2 units short of the next column:
// its first `aEsquerda` texts at the left of their cells, the others at the right.
void Tabela(Folha& folha, std::span<const double> bordas, const std::vector<std::string>& textos, std::size_t aEsquerda,
            int pixels, bool negrito = false) {
  std::vector<Celula> celulas;
  for (std::size_t i = 0; i < textos.size(); ++i) {
    const double fim = i + 2 < bordas.size() ? bordas[i + 1] - 2 : bordas[i + 1];
    celulas.push_back({textos[i], bordas[i], fim, i < aEsquerda ? Qt::AlignLeft : Qt::AlignRight});
  }
  folha.Linha(celulas, pixels, negrito);
}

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
  folha.Traco();
  Tabela(folha, kColunasMovimento, {"Data", "Descrição", "Suprimento", "Sangria", "Saldo"}, 2, 7, true);
  for (const CashMovement& m : r.MovimentosListados()) {
    Tabela(folha, kColunasMovimento,
           {m.dtaMovimento.Format("dd/mm hh:nn"), m.descricao, Dinheiro(m.vlrEntrada), Dinheiro(m.vlrSaida),
            Dinheiro(m.saldoAtual)},
           2, 7);
  }
}

void TicketSimples(Folha& folha, const ClosingReport& r) {
  folha.Secao("Vendas por Forma de Pagamento");
  for (const MethodTotal& venda : r.qVenda) folha.Valor(venda.formaPagamento, Dinheiro(venda.total));
  Rodape(folha, r, kRodapeSimples);
}

void TicketAuditado(Folha& folha, const ClosingReport& r) {
  folha.Secao("Vendas com Desconto");
  Tabela(folha, kColunasVendaDesconto, {"Vlr Desconto", "Total Venda", "Pedido"}, 0, 8, true);
  for (const DiscountedSale& v : r.qDescTotal) {
    Tabela(folha, kColunasVendaDesconto, {Dinheiro(v.totDesconto), Dinheiro(v.totCupom), std::to_string(v.cupPedido)},
           0, 8);
  }

  folha.Secao("Itens com Desconto");
  for (const DiscountedItem& i : r.qItemDesc) {
    folha.Linha({{std::to_string(i.cupId) + " - " + i.proDescricao, 0, kLargura}}, 8);
    Tabela(folha, kColunasItemDesconto,
           {"% Desc " + util::FormatNumberBR(i.perDesconto, 2), "Vlr Desc " + Dinheiro(i.vlrDesconto),
            "Total Item " + Dinheiro(i.total), Quantidade(i.quantidade)},
           1, 7);
  }

  folha.Secao("Itens Retirados");
  Tabela(folha, kColunasRetirados, {"Produto", "Qtd", "Valor", "Venda"}, 1, 8, true);
  for (const RemovedItem& i : r.qItemCancelado) {
    Tabela(folha, kColunasRetirados,
           {i.proDescricao, Quantidade(i.quantidade), Dinheiro(i.valor), std::to_string(i.cupId)}, 1, 8);
  }

  folha.Secao("Conferência");
  Tabela(folha, kColunasConferencia, {"Forma Pagamento", "Operado", "Auditado"}, 1, 8, true);
  for (const MethodComparison& m : r.qSistManu) {
    Tabela(folha, kColunasConferencia, {m.formaPagamento, Dinheiro(m.operado), Dinheiro(m.auditado)}, 1, 8);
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

// Every row of `ticket` on the sheet.
void Escrever(Folha& folha, const ClosingReport& report, ClosingTicket ticket) {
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

// The report's `ticket` on the roll.
RollReceipt Recibo(const ClosingReport& report, ClosingTicket ticket) {
  return RollReceipt([&report, ticket](RollSheet& sheet) {
    Folha folha(sheet);
    Escrever(folha, report, ticket);
  });
}

constexpr const char* kFalha = "Falha ao iniciar a impressão do fechamento do caixa";

}  // namespace

void QtClosingReportPrinter::Imprimir(const ClosingReport& report, ClosingTicket ticket) {
  const std::unique_ptr<QPrinter> printer = ImpressoraPadrao(Titulo(report));
  Recibo(report, ticket).Print(*printer, kFalha);
}

void QtClosingReportPrinter::Visualizar(const ClosingReport& report) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(NomeDocumento(report));
  const RollReceipt recibo = Recibo(report, ClosingTicket::Auditado);
  recibo.Prepare(printer);
  // Over the count form when it asks for the preview, otherwise over the sale screen.
  QWidget* sobre = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : parent_.Window();
  const auto pintar = [&recibo](QPrinter& destino) { recibo.Paint(destino); };
  ShowPagePreview(printer, sobre, pintar, Titulo(report));
}

void QtClosingReportPrinter::SalvarPdf(const ClosingReport& report, const std::string& arquivo) {
  QPdfWriter writer(Q(arquivo));
  writer.setResolution(300);
  writer.setTitle(Titulo(report));
  Recibo(report, ClosingTicket::Auditado).Print(writer, kFalha);
}

}  // namespace app
