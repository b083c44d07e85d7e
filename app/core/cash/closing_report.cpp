/*
 * Builds the closing report of one operator for one business day and chooses how it is put out.
 * MontarFechamento runs the queries, each bounded by the same day and operator, then derives the
 * comparison, the audited sums and finally the printed texts. The later steps read only what the
 * earlier ones left in the ClosingReport, so their order matters. SaidaFechamento stands apart: it
 * looks only at the closing model, the direct flag and the last movement.
 */
#include "app/core/cash/closing_report.h"

#include <map>

#include "util/number_format.h"

namespace app {

namespace {

// The sale statuses the day's sales leave out.
constexpr const char* kOrcamento = "Orçamento";
constexpr const char* kCancelado = "Cancelado";
// The payment method of the cash sales and, under "MODELO 8", of the cash declared.
constexpr const char* kDinheiro = "DINHEIRO";
// A sale counts in the business day it was finished (CUP_DTA_EMISSAO, stamped at F2), as the
// cash checks of that moment counted it, whenever its row was opened: a checkout left open
// overnight opens its first sale's row before 04:00. A sale cancelled while still open (F12)
// was never finished and counts on the day it was opened. The day's two ends are the
// condition's parameters.
constexpr const char* kNoDia =
    "COALESCE(nfce.cup_dta_emissao, nfce.cup_dta_registro) >= ? AND "
    "COALESCE(nfce.cup_dta_emissao, nfce.cup_dta_registro) < ?";

// "#,##0.00" and "0.00" with the decimal comma.
std::string Valor(util::Currency value) { return util::FormatMoneyBR(value); }
// No thousands separator: 1234.5 gives "1234,50" here and "1.234,50" through Valor.
std::string ValorSimples(util::Currency value) { return value.ToString(2, ','); }

int Inteiro(const db::ResultSet& rows, std::size_t row, const char* column) {
  return static_cast<int>(rows(row, column).AsInteger());
}

// Sums the receivables, not the sale totals, so a sale paid by two methods adds to two rows. It
// leaves out two statuses, while VendasFinalizadas accepts only three; a sale in some other status
// counts here but not in the discount lists.
std::vector<MethodTotal> LerVendasPorForma(db::Connection& connection, int venId, const BusinessDay& dia) {
  const db::ResultSet rows = connection.Execute(
      std::string("SELECT cre_pagamento, SUM(cre_vlr_receber) AS total FROM receber JOIN nfce ON nfce.cup_pedido = "
                  "receber.cup_pedido WHERE ") +
          kNoDia +
          " AND nfce.usu_id = ? AND nfce.cup_status <> ? AND nfce.cup_status <> ? GROUP BY cre_pagamento "
          "ORDER BY cre_pagamento",
      {dia.inicio, dia.fim, venId, kCancelado, kOrcamento});
  std::vector<MethodTotal> totals;
  for (std::size_t row = 0; row < rows.RowCount(); ++row) {
    totals.push_back({rows(row, "CRE_PAGAMENTO").AsString(), rows(row, "TOTAL").AsCurrency()});
  }
  return totals;
}

// The finished sales of the operator emitted in the day (with their items when `tabelas`
// joins them) that meet `condicao`: the text, then its parameters.
std::string VendasFinalizadas(const char* colunas, const char* tabelas, const char* condicao) {
  // The placeholders run statuses, day, operator, the order ParametrosFinalizadas fills.
  // `condicao` comes last, so it may end with an ORDER BY, but it must hold no placeholder of its
  // own, since the six values are all that is bound.
  return std::string("SELECT ") + colunas + " FROM " + tabelas + " WHERE nfce.cup_status IN (?, ?, ?) AND " + kNoDia +
         " AND nfce.usu_id = ? AND " + condicao;
}
db::Params ParametrosFinalizadas(int venId, const BusinessDay& dia) {
  // Bound by position: changing this order or count means changing the text in VendasFinalizadas
  // too.
  return {"Finalizado", "Emitido", "Autorizado", dia.inicio, dia.fim, venId};
}

std::vector<DiscountedSale> LerVendasComDesconto(db::Connection& connection, int venId, const BusinessDay& dia) {
  const db::ResultSet rows =
      connection.Execute(VendasFinalizadas("cup_pedido, cup_tot_desconto, cup_tot_cupom", "nfce",
                                           "cup_tot_desconto > 0 ORDER BY cup_dta_emissao, cup_pedido"),
                         ParametrosFinalizadas(venId, dia));
  std::vector<DiscountedSale> sales;
  for (std::size_t row = 0; row < rows.RowCount(); ++row) {
    sales.push_back({Inteiro(rows, row, "CUP_PEDIDO"), rows(row, "CUP_TOT_DESCONTO").AsCurrency(),
                     rows(row, "CUP_TOT_CUPOM").AsCurrency()});
  }
  return sales;
}

std::vector<DiscountedItem> LerItensComDesconto(db::Connection& connection, int venId, const BusinessDay& dia) {
  // The stored price is already net of the discount, and both are per unit. With a price of 8.00,
  // a discount of 2.00 and a quantity of 3, vlr_produto is 10.00 (the price before the discount),
  // total is 24.00 and vlr_desconto is 6.00 for the whole line.
  const db::ResultSet rows = connection.Execute(
      VendasFinalizadas(
          "nfce.cup_id, item_nfce.pro_id, pro_descricao, icu_qtd_produto, icu_per_desconto, "
          "(icu_vlr_produto + icu_vlr_desconto) AS vlr_produto, (icu_vlr_produto * icu_qtd_produto) AS total, "
          "(icu_vlr_desconto * icu_qtd_produto) AS vlr_desconto",
          "nfce JOIN item_nfce ON item_nfce.cup_id = nfce.cup_id JOIN produto ON produto.pro_id = item_nfce.pro_id",
          "icu_vlr_desconto > 0 ORDER BY nfce.cup_id, item_nfce.icu_id"),
      ParametrosFinalizadas(venId, dia));
  std::vector<DiscountedItem> items;
  for (std::size_t row = 0; row < rows.RowCount(); ++row) {
    DiscountedItem item;
    item.cupId = Inteiro(rows, row, "CUP_ID");
    item.proId = Inteiro(rows, row, "PRO_ID");
    item.proDescricao = rows(row, "PRO_DESCRICAO").AsString();
    item.quantidade = rows(row, "ICU_QTD_PRODUTO").AsDouble();
    item.vlrProduto = rows(row, "VLR_PRODUTO").AsCurrency();
    item.total = rows(row, "TOTAL").AsCurrency();
    item.vlrDesconto = rows(row, "VLR_DESCONTO").AsCurrency();
    // Needs vlrDesconto and total, so it comes after both are read.
    item.perDesconto = qItemDescCalcFields(rows(row, "ICU_PER_DESCONTO").AsDouble(), item.vlrDesconto, item.total);
    items.push_back(std::move(item));
  }
  return items;
}

// The day is that of the removal and the operator is the one in ven_id_cancel; the sale's own
// status, date and operator play no part.
std::vector<RemovedItem> LerItensRetirados(db::Connection& connection, int venId, const BusinessDay& dia) {
  const db::ResultSet rows = connection.Execute(
      "SELECT cup_id, item_cancelado.pro_id, pro_descricao, ican_qtd, ican_vlr FROM item_cancelado JOIN produto ON "
      "produto.pro_id = item_cancelado.pro_id WHERE ican_dta_registro >= ? AND ican_dta_registro < ? AND "
      "ven_id_cancel = ? ORDER BY ican_dta_registro, ican_id",
      {dia.inicio, dia.fim, venId});
  std::vector<RemovedItem> items;
  for (std::size_t row = 0; row < rows.RowCount(); ++row) {
    items.push_back({Inteiro(rows, row, "CUP_ID"), Inteiro(rows, row, "PRO_ID"), rows(row, "PRO_DESCRICAO").AsString(),
                     rows(row, "ICAN_QTD").AsDouble(), rows(row, "ICAN_VLR").AsCurrency()});
  }
  return items;
}

// The total of the operator's sales of the day with `status` (qCancelado, the fiscal total).
util::Currency TotalDasVendas(db::Connection& connection, int venId, const BusinessDay& dia, const char* status) {
  // SUM without GROUP BY answers one row even when no sale matches, so reading row 0 needs no
  // check for an empty result.
  return connection
      .Execute(std::string("SELECT SUM(cup_tot_cupom) AS total FROM nfce WHERE cup_status = ? AND ") + kNoDia +
                   " AND usu_id = ?",
               {status, dia.inicio, dia.fim, venId})(0, "TOTAL")
      .AsCurrency();
}

std::string Fantasia(db::Connection& connection) {
  const db::ResultSet rows = connection.Execute("SELECT FIRST 1 fantasia FROM configuracao_empresa ORDER BY emp_id");
  return rows.Empty() ? std::string() : rows(0, "FANTASIA").AsString();
}

// The sums of the audited ticket over the declarations: a counted note or the coins ("[...]")
// is cash, and so are "DINHEIRO" and "MOEDAS" under "MODELO 8"; the whole declared includes
// the cash.
void SomasAuditadas(ClosingReport& report) {
  // With "DINHEIRO" 100.00 and another method 50.00 under "MODELO 8", the loop leaves 100.00 in
  // dinheiroAuditado and 50.00 in totalAuditado, and the last line raises the latter to 150.00.
  // The sums add to what the report holds, so this runs once on a fresh report.
  for (const Declaration& d : report.qPgto_Caixa) {
    const bool dinheiro = d.descricao.starts_with("[") ||
                          (report.modelo == kModelo8 && (d.descricao == kDinheiro || d.descricao == "MOEDAS"));
    (dinheiro ? report.dinheiroAuditado : report.totalAuditado) += d.valor;
  }
  report.totalAuditado += report.dinheiroAuditado;
}

std::vector<MethodComparison> Comparacao(const std::vector<MethodTotal>& vendas,
                                         const std::vector<Declaration>& declaracoes) {
  std::map<std::string, MethodComparison> porNome;
  for (const MethodTotal& venda : vendas) {
    MethodComparison& linha = porNome[venda.formaPagamento];
    linha.formaPagamento = venda.formaPagamento;
    linha.operado += venda.total;
  }
  for (const Declaration& declaracao : declaracoes) {
    MethodComparison& linha = porNome[declaracao.descricao];
    linha.formaPagamento = declaracao.descricao;
    linha.auditado += declaracao.valor;
  }
  std::vector<MethodComparison> linhas;
  for (auto& [nome, linha] : porNome) linhas.push_back(linha);
  return linhas;
}

}  // namespace

// Drops the kInicioDia rows from the listing only; RLBand5BeforePrint still takes the initial
// amount from them in qCaixa_Grid.
std::vector<CashMovement> ClosingReport::MovimentosListados() const {
  std::vector<CashMovement> listados;
  for (const CashMovement& m : qCaixa_Grid) {
    if (m.descricao != kInicioDia) listados.push_back(m);
  }
  return listados;
}

// A stored percentage of zero or more is used as it is; only a negative one is worked out from the
// amounts. A zero total cannot be divided by, so it answers 100 when there was a discount and 0
// when there was none.
double qItemDescCalcFields(double icuPerDesconto, util::Currency vlrDesconto, util::Currency total) {
  if (icuPerDesconto >= 0) return icuPerDesconto;
  if (total.IsZero()) return vlrDesconto.IsZero() ? 0 : 100;
  return vlrDesconto.ToDouble() * 100 / total.ToDouble();
}

// Catches nothing: a failure in a query reaches the caller and no partly filled report is
// returned.
ClosingReport MontarFechamento(db::Connection& connection, const CurrentOperator& operador, util::DateTime data,
                               const CashSettings& settings) {
  ClosingReport report;
  report.vDataParam = data.DatePart();
  // Uses the same turn of the day as the register, so a movement written after midnight but before
  // the turn belongs to the previous date's report.
  report.dia = DiaDaData(data, kViradaCaixa);
  report.fantasia = Fantasia(connection);
  report.operador = operador.login;
  report.modelo = settings.modeloFechamento;
  const int venId = operador.ven_id;
  report.qCaixa_Grid = LerMovimentos(connection, venId, report.dia);
  report.qVenda = LerVendasPorForma(connection, venId, report.dia);
  report.qPgto_Caixa = LerDeclaracoes(connection, venId, report.dia);
  // Compares the two lists just read, so both must be loaded by now.
  report.qSistManu = Comparacao(report.qVenda, report.qPgto_Caixa);
  report.qDescTotal = LerVendasComDesconto(connection, venId, report.dia);
  report.qItemDesc = LerItensComDesconto(connection, venId, report.dia);
  report.qItemCancelado = LerItensRetirados(connection, venId, report.dia);
  report.totalCancelado = TotalDasVendas(connection, venId, report.dia, kCancelado);
  report.vTotFiscal = TotalDasVendas(connection, venId, report.dia, "Autorizado");
  // Must precede RLBand5BeforePrint, which formats the audited sums without computing them.
  SomasAuditadas(report);
  RLBand5BeforePrint(report);
  return report;
}

// Clears the sums it computes before adding, so running it again on the same report does not
// double them. The audited sums, totalCancelado and vTotFiscal are inputs here and are left alone.
void RLBand5BeforePrint(ClosingReport& r) {
  r.vendasDinheiro = r.suprimentos = r.sangrias = r.inicioCaixa = r.totalVendas = {};
  r.descontoVendas = r.descontoItens = r.itensRetirados = {};
  for (const MethodTotal& venda : r.qVenda) {
    r.totalVendas += venda.total;
    if (venda.formaPagamento == kDinheiro) r.vendasDinheiro += venda.total;
  }
  // Only the first kInicioDia row gives the initial amount; later ones are skipped entirely. An
  // opening with any other description falls through, and its amount, held in vlrEntrada, joins
  // suprimentos.
  bool inicio = false;
  for (const CashMovement& m : r.qCaixa_Grid) {
    if (m.descricao == kInicioDia) {
      if (!inicio) r.inicioCaixa = m.vlrEntrada;
      inicio = true;
      continue;
    }
    r.suprimentos += m.vlrEntrada;
    r.sangrias += m.vlrSaida;
  }
  for (const DiscountedSale& venda : r.qDescTotal) r.descontoVendas += venda.totDesconto;
  for (const DiscountedItem& item : r.qItemDesc) r.descontoItens += item.vlrDesconto;
  for (const RemovedItem& item : r.qItemCancelado) {
    r.itensRetirados += item.valor * util::Currency::FromDouble(item.quantidade);
  }

  // The cash expected in the drawer: 50.00 at the start, 30.00 put in, 200.00 of cash sales and
  // 40.00 withdrawn make 240.00. Sales by other methods stay out.
  const util::Currency caixaOperado = r.inicioCaixa + r.suprimentos + r.vendasDinheiro - r.sangrias;
  r.rllPagamentos = Valor(r.totalVendas);
  r.rllIniDia = r.rllIniDia7 = Valor(r.inicioCaixa);
  r.rllSuprimento = r.rllSuprimento7 = Valor(r.suprimentos);
  r.rllSangria = r.rllSangria7 = Valor(r.sangrias);
  r.rllDinheiro = Valor(r.vendasDinheiro);
  r.rllTot_Cancelados2 = r.rllTot_Cancelados7 = Valor(r.totalCancelado);
  r.rllTotal = r.rllTot_CaixaOperado = Valor(caixaOperado);
  // The second figure is whatever part of the sales by method the "Autorizado" total does not
  // cover.
  r.rllFiscal = "CF: " + Valor(r.vTotFiscal) + "    SF: " + Valor(r.totalVendas - r.vTotFiscal);
  r.rllTotal_Operado = ValorSimples(r.totalVendas);
  r.rllTotal_Auditado = ValorSimples(r.totalAuditado);
  // Positive when less was declared than sold, negative when more was.
  r.rllDiferenca = Valor(r.totalVendas - r.totalAuditado);
  r.rllDinheiro_Operado = Valor(r.inicioCaixa + r.vendasDinheiro);
  r.rllDinheiro_Auditado = ValorSimples(r.dinheiroAuditado);
  // Same sum as caixaOperado with the declared cash in place of the cash sales, so the two totals
  // can be compared directly.
  r.rllTot_CaixaAuditado = Valor(r.inicioCaixa + r.suprimentos + r.dinheiroAuditado - r.sangrias);
  r.rllTotVendaDesc = Valor(r.descontoVendas);
  r.rllTotItensDesc = Valor(r.descontoItens);
  r.rllTotItensRetira = Valor(r.itensRetirados);
}

// A model without a count prints the simple report whatever the other arguments are. For the
// others, a call that is not direct shows the audited ticket; a direct one depends on the closing
// just written: "CAIXA FECHADO" shows it, "FINAL EXPEDIENTE" sends it by e-mail.
ClosingOutput SaidaFechamento(const std::string& modelo, bool aImprimirDireto, const CashMovement* ultimo) {
  if (!FechaComContagem(modelo)) return ClosingOutput::ImprimirSimples;
  if (!aImprimirDireto) return ClosingOutput::VisualizarAuditado;
  // Tested before the descriptions are read, since a day without movements has no last one.
  if (!ultimo) return ClosingOutput::Nada;
  if (ultimo->descricao == kCaixaFechado) return ClosingOutput::VisualizarAuditado;
  if (ultimo->descricao == kFinalExpediente) return ClosingOutput::EnviarEmail;
  // Reached when the last movement carries any other text, such as a closing whose typed reason
  // matches neither constant.
  return ClosingOutput::Nada;
}

}  // namespace app
