// The closing report on the demo shop with a pinned clock: a day of movements and sales and
// the figures both tickets print, every figure over the one business day of the report
// date (04:00 to 04:00, whatever the hour it runs), the audited sums per closing model, and
// the output chosen by the model, the call and the day's last movement.
#include "app/core/cash/closing_report.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "closing_day.h"

namespace {

using Strings = std::vector<std::string>;

class ClosingReportTest : public ClosingDayFixture {
 protected:
  // The model is passed in directly instead of through `Configure`, and the date is independent of
  // the pinned clock, so one test can build several days and models. The operator is CAIXA1
  // throughout.
  app::ClosingReport Report(util::DateTime data, const char* modelo = "MODELO 1") {
    return app::MontarFechamento(connection, operador, data, app::CashSettings{true, modelo});
  }
};

// The plain ticket's footer in print order.
Strings PlainFooter(const app::ClosingReport& r) {
  // Expected lists are compared by position, so reordering these fields means reordering each
  // list: sales, opening, reinforcement, withdrawal, cash, cancelled, drawer total, and the CF/SF
  // split.
  return {r.rllPagamentos, r.rllIniDia,          r.rllSuprimento, r.rllSangria,
          r.rllDinheiro,   r.rllTot_Cancelados2, r.rllTotal,      r.rllFiscal};
}

TEST_F(ClosingReportTest, ADayOfMovementsAndSalesGivesItsFigures) {
  RecordDay();
  const app::ClosingReport r = Report(At(14, 0));

  EXPECT_EQ(r.vDataParam, At(14, 0));
  EXPECT_EQ(r.fantasia, "MERCADINHO BOA VISTA");
  EXPECT_EQ(r.operador, "CAIXA1");
  Strings movements;
  for (const app::CashMovement& m : r.MovimentosListados()) movements.push_back(m.descricao);
  EXPECT_EQ(movements, (Strings{"SUPRIMENTO", "SANGRIA", "FINAL EXPEDIENTE"})) << "the opening is not listed";
  EXPECT_EQ(r.UltimoMovimento()->descricao, "FINAL EXPEDIENTE");

  Strings sales;
  for (const app::MethodTotal& t : r.qVenda) sales.push_back(t.formaPagamento + " " + t.total.ToString(2));
  // One row per method, in name order: DINHEIRO is 120 + 80. The cancelled DEBITO sale gives no
  // row at all.
  EXPECT_EQ(sales, (Strings{"CREDITO 60.00", "DINHEIRO 200.00"}));

  // Sales are 200 in cash + 60 on credit = 260. The drawer holds 100 + 50 - 30 + 200 = 320,
  // without the credit. CF is the authorised sale of 120, and SF the issued one, 80 + 60 = 140.
  EXPECT_EQ(PlainFooter(r),
            (Strings{"260,00", "100,00", "50,00", "30,00", "200,00", "40,00", "320,00", "CF: 120,00    SF: 140,00"}));
  EXPECT_EQ(r.rllDinheiro_Operado, "300,00");
  EXPECT_EQ(r.rllTot_CaixaOperado, "320,00");
  EXPECT_EQ(r.rllTotal_Operado, "260,00");

  ASSERT_EQ(r.qDescTotal.size(), 1u);
  // RecordDay's first sale takes this number, so the discounted item and the discount on the total
  // both belong to it.
  EXPECT_EQ(r.qDescTotal[0].cupPedido, kCashSale);
  EXPECT_EQ(r.rllTotVendaDesc, "5,00");
  ASSERT_EQ(r.qItemDesc.size(), 1u);
  EXPECT_EQ(r.qItemDesc[0].proDescricao, "CAFE ESPECIAL");
  // The row stores the net price of 18 and the discount of 2, so the 20 is their sum.
  EXPECT_EQ(r.qItemDesc[0].vlrProduto, Money("20"));  // the price before the discount
  EXPECT_EQ(r.qItemDesc[0].total, Money("36"));       // 2 x 18
  // Two units at 2 off each, counted apart from the 5 taken off the sale's total.
  EXPECT_EQ(r.rllTotItensDesc, "4,00");
  // CAIXA2 removed the same product that day; counting it would give a second row and 12,00
  // instead of 9,00.
  ASSERT_EQ(r.qItemCancelado.size(), 1u);
  EXPECT_EQ(r.qItemCancelado[0].proDescricao, "PRODUTO ZERO DOZE");
  EXPECT_EQ(r.rllTotItensRetira, "9,00");  // 3 x 3,00
}

TEST_F(ClosingReportTest, EveryFigureUsesTheReportDayWhateverTheHour) {
  RecordDay();
  // The closing at 02:00 of the next morning still reports the day it closed.
  for (const util::DateTime agora : {At(14, 23), At(15, 2), At(15, 3, 59, 59)}) {
    SetNow(agora);
    SCOPED_TRACE(agora.Format("dd/mm hh:nn:ss"));
    EXPECT_EQ(PlainFooter(Report(At(14, 0))),
              (Strings{"260,00", "100,00", "50,00", "30,00", "200,00", "40,00", "320,00", "CF: 120,00    SF: 140,00"}));
  }
  // The next day has none of it; a withdrawal at 02:30 belongs to the day before.
  SetNow(At(15, 10));
  const app::ClosingReport next = Report(At(15, 0));
  // The 15 was sold at exactly 04:00:00, so a day includes its first instant, while 03:59:59 still
  // belongs to the day before.
  EXPECT_EQ(PlainFooter(next),
            (Strings{"15,00", "0,00", "0,00", "0,00", "15,00", "0,00", "15,00", "CF: 0,00    SF: 15,00"}));
  EXPECT_TRUE(next.qItemCancelado.empty());
}

TEST_F(ClosingReportTest, ASaleCountsOnTheDayItWasFinishedNotTheDayItsRowWasOpened) {
  // A checkout left open overnight: each sale's row opened at 03:50, the sale paid (F2) at
  // 04:00:32, so it is the 15th's.
  const auto openedAt = [this](int cupId, util::DateTime registro) {
    // `Sale` stamps both dates alike; this moves only the opening back and leaves the issue date
    // at the time of payment.
    connection.Execute("UPDATE nfce SET cup_dta_registro = ? WHERE cup_id = ?", {registro, cupId});
  };
  const util::DateTime paid = At(15, 4, 0, 32);
  // 03:50 of the 15th falls in the business day of the 14th, so a report that went by the opening
  // would place these three sales there.
  openedAt(Sale(paid, "Emitido", {{"DINHEIRO", "30"}}, 1, "2"), At(15, 3, 50));
  openedAt(Sale(paid, "Autorizado", {{"CREDITO", "20"}}), At(15, 3, 50));
  openedAt(Sale(paid, "Cancelado", {{"DEBITO", "10"}}), At(15, 3, 50));
  // Cancelled while open (F12): never finished, it counts on the day it was opened.
  const int f12 = Sale(At(15, 10), "Cancelado", {});
  // A sale without payments totals 0, so the 7 is set by hand. With no issue date, the opening at
  // 10:00 places it on the 15th.
  connection.Execute("UPDATE nfce SET cup_dta_emissao = NULL, cup_tot_cupom = 7 WHERE cup_id = ?", {f12});
  SetNow(At(15, 18));

  const app::ClosingReport today = Report(At(15, 0));
  // Sales are 30 + 20 = 50, and cancelled is 10 + 7 = 17, joining the sale cancelled after issue
  // with the one cancelled while open. With no opening amount, the drawer holds just the 30 in
  // cash.
  EXPECT_EQ(PlainFooter(today),
            (Strings{"50,00", "0,00", "0,00", "0,00", "30,00", "17,00", "30,00", "CF: 20,00    SF: 30,00"}));
  EXPECT_EQ(today.rllTotal_Operado, "50,00");
  EXPECT_EQ(today.rllTotVendaDesc, "2,00");
  Strings sales;
  for (const app::MethodTotal& t : today.qVenda) sales.push_back(t.formaPagamento + " " + t.total.ToString(2));
  EXPECT_EQ(sales, (Strings{"CREDITO 20.00", "DINHEIRO 30.00"}));

  const app::ClosingReport dayBefore = Report(At(14, 0));
  // All zeros, although three rows were opened within this day.
  EXPECT_EQ(PlainFooter(dayBefore),
            (Strings{"0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "CF: 0,00    SF: 0,00"}));
  EXPECT_TRUE(dayBefore.qVenda.empty());
  EXPECT_TRUE(dayBefore.qDescTotal.empty());
}

TEST_F(ClosingReportTest, TheAuditedSumsFollowTheClosingModel) {
  Movement(At(14, 8), "INICIO DIA", "100");
  // Recorded sales are 260 + 120 = 380, the figure each case's declarations are held against.
  Sale(At(14, 9), "Emitido", {{"DINHEIRO", "260"}, {"CREDITO", "120"}});
  struct Case {
    const char* name;
    const char* modelo;
    std::vector<std::pair<const char*, const char*>> declared;
    const char* dinheiro;
    const char* total;
    const char* diferenca;
    const char* caixa;
  };
  // In the first case the notes give 200 + 40 + 10 = 250 in cash, and credit makes 370. The
  // difference is 380 - 370 = 10, and the drawer is 250 plus the opening of 100. In the third,
  // DINHEIRO still counts in the 370 but not as counted cash, so the drawer shows the opening
  // alone.
  const Case cases[] = {
      {"notes counted under MODELO 7",
       "MODELO 7",
       {{"[50,00]", "200"}, {"[20,00]", "40"}, {"[MOEDAS]", "10"}, {"CREDITO", "120"}},
       "250,00",
       "370,00",
       "10,00",
       "350,00"},
      {"DINHEIRO declared under MODELO 8",
       "MODELO 8",
       {{"DINHEIRO", "250"}, {"CREDITO", "120"}},
       "250,00",
       "370,00",
       "10,00",
       "350,00"},
      {"DINHEIRO under MODELO 7 is no counted cash",
       "MODELO 7",
       {{"DINHEIRO", "250"}, {"CREDITO", "120"}},
       "0,00",
       "370,00",
       "10,00",
       "100,00"},
      {"nothing declared", "MODELO 7", {}, "0,00", "0,00", "380,00", "100,00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declarations would otherwise pile up from case to case, and the last case needs none.
    connection.Execute("DELETE FROM pagamentos_caixa");
    for (const auto& [descricao, valor] : c.declared) Declare(At(14, 20), descricao, valor);
    const app::ClosingReport r = Report(At(14, 0), c.modelo);
    EXPECT_EQ(r.rllDinheiro_Auditado, c.dinheiro);
    EXPECT_EQ(r.rllTotal_Auditado, c.total);
    EXPECT_EQ(r.rllTotal_Operado, "380,00");
    EXPECT_EQ(r.rllDiferenca, c.diferenca);
    EXPECT_EQ(r.rllTot_CaixaAuditado, c.caixa);
  }
  // Recorded against declared, by name.
  const app::ClosingReport r = Report(At(14, 0), "MODELO 7");
  Strings rows;
  for (const app::MethodComparison& m : r.qSistManu) {
    rows.push_back(m.formaPagamento + " " + m.operado.ToString(2) + " " + m.auditado.ToString(2));
  }
  EXPECT_EQ(rows, (Strings{"CREDITO 120.00 0.00", "DINHEIRO 260.00 0.00"}));
  Declare(At(14, 20), "[10,00]", "30");
  Declare(At(14, 20), "CREDITO", "115,5");
  rows.clear();
  for (const app::MethodComparison& m : Report(At(14, 0), "MODELO 7").qSistManu) {
    rows.push_back(m.formaPagamento + " " + m.operado.ToString(2) + " " + m.auditado.ToString(2));
  }
  // A counted note keeps its own row and is not merged into DINHEIRO: 30.00 stands against nothing
  // recorded, and DINHEIRO's 260.00 against nothing declared.
  EXPECT_EQ(rows, (Strings{"CREDITO 120.00 115.50", "DINHEIRO 260.00 0.00", "[10,00] 0.00 30.00"}));
}

TEST_F(ClosingReportTest, OnlyTheInicioDiaOpeningIsTheInitialAmount) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> movements;  // entradas
    const char* inicio;
    const char* suprimento;
  };
  // ABERTURA CAIXA adds to the reinforcement, 100 + 20 = 120. A second INICIO DIA of 70 goes into
  // neither figure: the initial amount stays 100 and the reinforcement 0.
  const Case cases[] = {
      {"another opening is a reinforcement", {{"ABERTURA CAIXA", "100"}, {"SUPRIMENTO", "20"}}, "0,00", "120,00"},
      {"the first INICIO DIA counts",
       {{"INICIO DIA", "100"}, {"CAIXA FECHADO", "0"}, {"INICIO DIA", "70"}},
       "100,00",
       "0,00"},
      {"no movement", {}, "0,00", "0,00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    connection.Execute("DELETE FROM mov_caixa");
    int minute = 0;
    // Each movement gets its own minute, so the order in the list is also the order in time, on
    // which "first" depends.
    for (const auto& [descricao, valor] : c.movements) Movement(At(14, 8, minute++), descricao, valor);
    const app::ClosingReport r = Report(At(14, 0));
    EXPECT_EQ(r.rllIniDia, c.inicio);
    EXPECT_EQ(r.rllIniDia7, c.inicio);
    EXPECT_EQ(r.rllSuprimento, c.suprimento);
  }
}

TEST_F(ClosingReportTest, TheItemDiscountRateFallsBackOnTheAmountAndNeverDividesByZero) {
  struct Case {
    double rate;
    const char* desconto;
    const char* total;
    double expected;
  };
  // A recorded rate wins: 2 on 18 would give about 11, yet 10 is returned. A rate of -1 makes it
  // come from the amounts, 2 / 8 = 25 percent, measured on the total without adding the discount
  // back. With a total of 0, a discount gives 100 and no discount gives 0.
  const Case cases[] = {
      {10, "2", "18", 10}, {-1, "2", "8", 25}, {-1, "5", "0", 100}, {-1, "0", "0", 0}, {0, "0", "10", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rate) + " " + c.desconto + " " + c.total);
    EXPECT_DOUBLE_EQ(app::qItemDescCalcFields(c.rate, Money(c.desconto), Money(c.total)), c.expected);
  }
}

TEST(ClosingOutput, TheModelTheCallAndTheLastMovementChooseTheOutput) {
  using app::ClosingOutput;
  // Only the description is set, since the choice looks at nothing else in the movement.
  const auto movement = [](const char* descricao) {
    app::CashMovement m;
    m.descricao = descricao;
    return m;
  };
  // Named variables, because the cases keep pointers to them; nullptr stands for a day without
  // movements.
  const app::CashMovement fechado = movement("CAIXA FECHADO");
  const app::CashMovement final = movement("FINAL EXPEDIENTE");
  const app::CashMovement sangria = movement("SANGRIA");
  struct Case {
    const char* modelo;
    bool direto;
    const app::CashMovement* ultimo;
    ClosingOutput expected;
  };
  // MODELO 1 and an empty model print plainly whatever else is given. MODELO 7 and 8 preview when
  // not called directly; a direct call previews after CAIXA FECHADO, mails after FINAL EXPEDIENTE,
  // and does nothing after another movement or none.
  const Case cases[] = {
      {"MODELO 1", true, &final, ClosingOutput::ImprimirSimples},
      {"MODELO 1", false, nullptr, ClosingOutput::ImprimirSimples},
      {"", true, &fechado, ClosingOutput::ImprimirSimples},
      {"MODELO 7", false, &final, ClosingOutput::VisualizarAuditado},
      {"MODELO 8", false, nullptr, ClosingOutput::VisualizarAuditado},
      {"MODELO 7", true, &fechado, ClosingOutput::VisualizarAuditado},
      {"MODELO 8", true, &fechado, ClosingOutput::VisualizarAuditado},
      {"MODELO 7", true, &final, ClosingOutput::EnviarEmail},
      {"MODELO 8", true, &final, ClosingOutput::EnviarEmail},
      {"MODELO 7", true, &sangria, ClosingOutput::Nada},
      {"MODELO 8", true, nullptr, ClosingOutput::Nada},
  };
  for (const Case& c : cases) {
    // The pointer is tested before its description is read, as some cases have no movement.
    SCOPED_TRACE(std::string(c.modelo) + (c.direto ? " direct, " : " from the count form, ") +
                 (c.ultimo ? c.ultimo->descricao : "no movement"));
    EXPECT_EQ(app::SaidaFechamento(c.modelo, c.direto, c.ultimo), c.expected);
  }
}

}  // namespace
