// The receivables of one payment method: its percentages, its installments to the cent,
// their due dates and the rows written with their bank link.
#include "app/core/finish/receivables.h"

#include <gtest/gtest.h>

#include "app/core/tests/sale_end_fixture.h"

namespace {

TEST(Receivables, PercentagesApplyInOrderRoundedToFourDecimals) {
  struct Case {
    const char* name;
    double desconto, acrescimo, taxa, custo;
    const char* value;
    const char* expected;
  };
  const Case cases[] = {
      {"discount and fee", 10, 0, 5, 0, "100", "94.5"},
      {"none", 0, 0, 0, 0, "100", "100"},
      {"surcharge", 0, 10, 0, 0, "100", "110"},
      {"receiving cost", 0, 0, 0, 2, "50", "51"},
      {"fee to four decimals", 0, 0, 1.2, 0, "33.34", "33.7401"},
      {"negative percentages ignored", -10, -5, 0, 0, "100", "100"},
      {"all four", 10, 10, 10, 10, "100", "119.79"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app::PaymentMethod method;
    method.perDesconto = c.desconto;
    method.perAcrescimo = c.acrescimo;
    method.taxaOperadora = c.taxa;
    method.custoRecebimento = c.custo;
    EXPECT_EQ(app::ApplyPercentages(method, Money(c.value)), Money(c.expected));
  }
}

// Each installment but the last is the share rounded to the cent, and the last takes what remains,
// more or less: 200 in 6 gives five of 33.33 and one of 33.35, while 0.05 in 2 gives 0.03 and then
// 0.02. The value itself is first brought to cents, so 33.7401 is written as 33.74.
TEST(Receivables, InstallmentsAddUpToTheValueWithTheCentLeftOnTheLast) {
  struct Case {
    const char* value;
    int n;
    std::vector<const char*> expected;
  };
  const Case cases[] = {
      {"100", 3, {"33.33", "33.33", "33.34"}},
      {"10", 1, {"10"}},
      {"0.05", 2, {"0.03", "0.02"}},
      {"94.5", 2, {"47.25", "47.25"}},
      {"33.7401", 1, {"33.74"}},
      {"200", 6, {"33.33", "33.33", "33.33", "33.33", "33.33", "33.35"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.value) + " / " + std::to_string(c.n));
    std::vector<util::Currency> expected;
    for (const char* value : c.expected) expected.push_back(Money(value));
    EXPECT_EQ(app::SplitInstallments(Money(c.value), c.n), expected);
  }
  // There is no way to divide into zero installments, so the call throws instead of returning an
  // empty list.
  EXPECT_THROW(app::SplitInstallments(Money("10"), 0), std::invalid_argument);
}

// The first installment is due today, without the time of day. Installment n after that falls n
// months ahead, so the second is due in two months, not one. A day the month lacks becomes its
// last: 30 November plus three months is 28 February.
TEST(Receivables, DueDates) {
  struct Case {
    util::DateTime today;
    int installment;
    util::DateTime due;
  };
  const Case cases[] = {
      {util::DateTime::Encode(2026, 1, 31, 10, 30), 1, util::DateTime::Encode(2026, 1, 31)},
      {util::DateTime::Encode(2026, 1, 31, 10, 30), 2, util::DateTime::Encode(2026, 3, 31)},
      {util::DateTime::Encode(2026, 1, 31, 10, 30), 3, util::DateTime::Encode(2026, 4, 30)},
      {util::DateTime::Encode(2026, 11, 30), 3, util::DateTime::Encode(2027, 2, 28)},
      {util::DateTime::Encode(2027, 12, 29), 2, util::DateTime::Encode(2028, 2, 29)},
      {util::DateTime::Encode(2026, 5, 15), 12, util::DateTime::Encode(2027, 5, 15)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.today.Format("dd/mm/yyyy") + " #" + std::to_string(c.installment));
    EXPECT_EQ(app::InstallmentDueDate(c.today, c.installment), c.due);
  }
}

class ReceivablesDbTest : public SaleEndFixture {
 protected:
  // Writes one method's receivables and returns the whole table in key order, so it must hold no
  // other rows when the caller counts or indexes them.
  db::ResultSet Written(const app::PaymentMethod& method, const char* value, int installments) {
    app::ReceivableContext context;
    context.numeroNota = "77";
    context.cupPedido = 77;
    context.cliId = 6;
    context.venId = 2;
    // Half a cent on purpose: the title's value must reach the row rounded, as 120.56.
    context.vlrTitulo = Money("120.555");
    context.now = util::Now();
    // Gerar_Financeiro works inside the caller's transaction, so its rows last only once this one
    // commits.
    db::Transaction transaction(connection);
    const std::vector<int> keys = app::Gerar_Financeiro(transaction, context, method, Money(value), installments);
    transaction.Commit();
    EXPECT_EQ(keys.size(), static_cast<std::size_t>(installments));
    return connection.Execute(
        "SELECT cre_id, cre_dta_registro, cre_dta_emissao, cre_dta_vencimento, cre_dta_liberado, cre_titulo, "
        "cre_parcela, cup_pedido, cli_id, ven_id, cre_pagamento, cre_vlr_titulo, cre_vlr_receber, cre_tot_diferenca, "
        "cre_vinculado_banco, cre_status, ban_id, bct_id, bct_agencia FROM receber ORDER BY cre_id");
  }
  app::PaymentMethod Method(const char* name) {
    // Searches the list the payments screen uses, so names are given in upper case.
    for (const app::PaymentMethod& method : app::ReadPaymentMethods(connection)) {
      if (method.descricao == name) return method;
    }
    // Marks the test as failed but lets it go on with a default method.
    ADD_FAILURE() << name;
    return {};
  }
};

TEST_F(ReceivablesDbTest, OneRowPerInstallmentWithEveryColumn) {
  const db::ResultSet rows = Written(Method("CREDIARIO"), "100", 2);
  ASSERT_EQ(rows.RowCount(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    // The registration keeps the time of day; the issue date below is the same day without it.
    EXPECT_EQ(rows(i, "CRE_DTA_REGISTRO").AsDateTime(), util::DateTime::Encode(2026, 1, 31, 10, 30));
    EXPECT_EQ(rows(i, "CRE_DTA_EMISSAO").AsDateTime(), util::DateTime::Encode(2026, 1, 31));
    // The release date follows each installment's own due date.
    EXPECT_EQ(rows(i, "CRE_DTA_LIBERADO").AsDateTime(), rows(i, "CRE_DTA_VENCIMENTO").AsDateTime());
    EXPECT_EQ(rows(i, "CRE_TITULO").AsString(), "77");
    EXPECT_EQ(rows(i, "CRE_PARCELA").AsString(), std::to_string(i + 1));
    EXPECT_EQ(rows(i, "CUP_PEDIDO").AsInteger(), 77);
    EXPECT_EQ(rows(i, "CLI_ID").AsInteger(), 6);
    EXPECT_EQ(rows(i, "VEN_ID").AsInteger(), 2);
    EXPECT_EQ(rows(i, "CRE_PAGAMENTO").AsString(), "CREDIARIO");
    EXPECT_EQ(rows(i, "CRE_VLR_TITULO").AsCurrency(), Money("120.56"));
    EXPECT_EQ(rows(i, "CRE_VLR_RECEBER").AsCurrency(), Money("50"));
    EXPECT_EQ(rows(i, "CRE_TOT_DIFERENCA").AsCurrency(), Money("50"));
    EXPECT_EQ(rows(i, "CRE_VINCULADO_BANCO").AsString(), "F");
    // A sale on credit starts open, while the cash rows of the next test are written as already
    // settled.
    EXPECT_EQ(rows(i, "CRE_STATUS").AsString(), "Em Aberto");
  }
  EXPECT_EQ(rows(1, "CRE_DTA_VENCIMENTO").AsDateTime(), util::DateTime::Encode(2026, 3, 31));
}

// The account is sought only under a bank that was found: with code "237" even the existing
// account 98765-0 is left unlinked. What is not found gives zero keys and an empty agency, and the
// receivable is written all the same.
TEST_F(ReceivablesDbTest, TheBankNamedByTheMethodAndItsAccountAreLinked) {
  struct Case {
    const char* name;
    const char* banCodigo;
    const char* bctConta;
    int banId;
    int bctId;
    const char* agencia;
  };
  const Case cases[] = {
      {"bank and account", "001", "98765-0", 2, 1, "1234-5"},
      {"bank without that account", "001", "00000-0", 2, 0, ""},
      {"no bank by that name", "237", "98765-0", 0, 0, ""},
      {"no bank code", "", "98765-0", 0, 0, ""},
  };
  connection.Execute("INSERT INTO banco (ban_id, ban_nome, ban_codigo) VALUES (2, '001', '001')");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Row 0 is checked below and must be this case's own.
    connection.Execute("DELETE FROM receber");
    app::PaymentMethod method = Method("DINHEIRO");
    // Changes only this copy of the method; its row in the table stays as it is.
    method.banCodigo = c.banCodigo;
    method.bctConta = c.bctConta;
    const db::ResultSet rows = Written(method, "10", 1);
    EXPECT_EQ(rows(0, "BAN_ID").AsInteger(), c.banId);
    EXPECT_EQ(rows(0, "BCT_ID").AsInteger(), c.bctId);
    EXPECT_EQ(rows(0, "BCT_AGENCIA").AsString(), c.agencia);
    EXPECT_EQ(rows(0, "CRE_STATUS").AsString(), "Baixado");
  }
}

}  // namespace
