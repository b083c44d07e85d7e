#pragma once
// The closing report (TFrm_Movimento_Caixa_Impressao) without its painting: one operator's
// business day, from 04:00 of the report date to 04:00 of the next day, and every list and
// figure of the report taken over that one window (half open, as business_day.h counts):
// the cash movements, the sales per payment method (their receivables), the comparison of
// what the system recorded with what the operator declared at the count, the sales and
// items with a discount, the items removed from sales, the cancelled sales and the fiscal
// total (a sale counted in the day it was finished, whenever its row was opened); then the
// footer figures of both tickets as they print ("#,##0.00", or "0.00" where the ticket has
// it). Two tickets: the plain one (rlrMovimento_Caixa_Impressao_Ticket) and the audited one
// (rlrCaixa_Impressao_Ticket7) of the closing models that count the drawer.
#include <string>
#include <vector>

#include "app/core/cash/business_day.h"
#include "app/core/cash/cash_journal.h"
#include "app/core/cash/cash_settings.h"
#include "app/core/cash/declared_counts.h"
#include "app/core/common/current_operator.h"
#include "app/db/db_connection.h"
#include "util/currency.h"
#include "util/datetime.h"

namespace app {

inline constexpr const char* kInicioDia = "INICIO DIA";

// A payment method's total of the day's sales (qVenda).
struct MethodTotal {
  std::string formaPagamento;
  util::Currency total;
};

// What the system recorded (total_sistema) and the operator declared (total_manual) under
// one name (qSistManu); a counted note's label is a name of its own.
struct MethodComparison {
  std::string formaPagamento;
  util::Currency operado;
  util::Currency auditado;
};

// A sale with a discount on its total (qDescTotal).
struct DiscountedSale {
  int cupPedido = 0;
  util::Currency totDesconto;
  util::Currency totCupom;
};

// An item with a discount (qItemDesc).
struct DiscountedItem {
  int cupId = 0;
  int proId = 0;
  std::string proDescricao;
  double quantidade = 0;
  util::Currency vlrProduto;   // the unit price before the discount
  util::Currency total;        // the item's total after it
  util::Currency vlrDesconto;  // the item's whole discount
  double perDesconto = 0;      // per_desconto
};

// An item removed from a sale (qItemCancelado).
struct RemovedItem {
  int cupId = 0;
  int proId = 0;
  std::string proDescricao;
  double quantidade = 0;
  util::Currency valor;  // the unit price
};

enum class ClosingTicket {
  Simples,  // rlrMovimento_Caixa_Impressao_Ticket
  Auditado  // rlrCaixa_Impressao_Ticket7
};

struct ClosingReport {
  util::DateTime vDataParam;  // the report date
  BusinessDay dia;
  std::string fantasia;
  std::string operador;  // the operator's login
  std::string modelo;    // the closing model

  std::vector<CashMovement> qCaixa_Grid;
  std::vector<MethodTotal> qVenda;
  std::vector<Declaration> qPgto_Caixa;
  std::vector<MethodComparison> qSistManu;
  std::vector<DiscountedSale> qDescTotal;
  std::vector<DiscountedItem> qItemDesc;
  std::vector<RemovedItem> qItemCancelado;
  util::Currency totalCancelado;  // qCancelado
  util::Currency vTotFiscal;      // the authorised sales

  // The footer figures.
  util::Currency vendasDinheiro;    // S: the cash sales
  util::Currency suprimentos;       // R: money put in, openings not named "INICIO DIA" included
  util::Currency sangrias;          // W: money taken out
  util::Currency inicioCaixa;       // I: the "INICIO DIA" opening's amount
  util::Currency totalVendas;       // T: the sales of every method
  util::Currency descontoVendas;    // DV
  util::Currency descontoItens;     // DI
  util::Currency itensRetirados;    // RI
  util::Currency dinheiroAuditado;  // the cash declared
  util::Currency totalAuditado;     // everything declared

  // The labels as they print. The plain ticket:
  std::string rllPagamentos, rllIniDia, rllSuprimento, rllSangria, rllDinheiro, rllTot_Cancelados2, rllTotal;
  // The audited one:
  std::string rllTotal_Operado, rllTotal_Auditado, rllDiferenca, rllIniDia7, rllSuprimento7, rllSangria7,
      rllDinheiro_Operado, rllDinheiro_Auditado, rllTot_Cancelados7, rllTot_CaixaOperado, rllTot_CaixaAuditado,
      rllTotVendaDesc, rllTotItensDesc, rllTotItensRetira;
  // Both: the fiscal line (rllFiscal of the plain ticket, rllFiscal2 of the audited one).
  std::string rllFiscal;

  // The last movement of the day; null when the day has none.
  const CashMovement* UltimoMovimento() const { return qCaixa_Grid.empty() ? nullptr : &qCaixa_Grid.back(); }
  // The movements the tickets list: all but the openings named "INICIO DIA".
  std::vector<CashMovement> MovimentosListados() const;
};

// The report of `operador`'s day named `data` (04:00 of that date to 04:00 of the next),
// every list read and every figure computed. Throws when the database cannot be read.
ClosingReport MontarFechamento(db::Connection& connection, const CurrentOperator& operador, util::DateTime data,
                               const CashSettings& settings);

// The footer figures and labels of both tickets from the report's lists.
void RLBand5BeforePrint(ClosingReport& report);

// per_desconto of a discounted item: its own rate; where that is negative, the discount
// over the item's total, 100 when that total is 0 (the whole price was discounted).
double qItemDescCalcFields(double icuPerDesconto, util::Currency vlrDesconto, util::Currency total);

// What ends the report (imprimir_FechamentoCaixa).
enum class ClosingOutput {
  ImprimirSimples,     // the plain ticket on the default printer
  VisualizarAuditado,  // the audited ticket in a modal preview
  EnviarEmail,         // enviar_fechamentoEmail: PDF, e-mail, print
  Nada
};
ClosingOutput SaidaFechamento(const std::string& modelo, bool aImprimirDireto, const CashMovement* ultimo);

}  // namespace app
