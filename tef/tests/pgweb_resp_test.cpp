/*
 * Checks how a response turns its stored result items into typed fields, with no library loaded.
 * Each test lists items as code and text, ResponseOf stores them and runs the conversion, and the
 * expectations read the public fields that come out. Most tests walk a table of cases, with
 * SCOPED_TRACE naming the row that failed. The cases cover card type, installments, approval,
 * receipts, the fiscal card group and dates, and the last test repeats the derivation through
 * Assign.
 */
#include "tef/pgweb_resp.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tef/pgweb_api.h"
#include "util/currency.h"
#include "util/datetime.h"

namespace {

using Items = std::vector<std::pair<int, std::string>>;

// A response made of result items as the binding stores them: item (code, 0), escaped.
TZOViTEFRespPayGoWeb ResponseOf(const Items& items, bool reducedCustomerCopy = false) {
  TZOViTEFRespPayGoWeb response;
  for (const auto& [code, value] : items) response.Conteudo().GravaInformacao(code, 0, tef::EscapeBinary(value));
  // The flag is set before ConteudoToProperty, so that it is already in place when the fields are
  // derived; the receipt cases depend on it.
  response.ViaClienteReduzida = reducedCustomerCopy;
  response.ConteudoToProperty();
  return response;
}

// Expected amounts are written with a decimal point, while the items carry cents without one: item
// "1050" is compared with Money("10.50").
util::Currency Money(const char* text) { return util::Currency::Parse(text); }

TEST(PayGoWebResponse, CardTypeGivesTheCardFunction) {
  struct Case {
    const char* cardType;
    bool credito, debito, voucher;
  };
  // The codes are compared as whole values, not as bits: "3" would be credit plus debit in a mask,
  // yet it sets none of the three flags. An unlisted code such as "8" leaves them all false too.
  for (const Case& c : {Case{"1", true, false, false}, Case{"2", false, true, false}, Case{"4", false, false, true},
                        Case{"8", false, false, false}, Case{"3", false, false, false}}) {
    SCOPED_TRACE(c.cardType);
    const TZOViTEFRespPayGoWeb response = ResponseOf({{PWINFO_CARDTYPE, c.cardType}});
    EXPECT_EQ(response.Credito, c.credito);
    EXPECT_EQ(response.Debito, c.debito);
    EXPECT_EQ(response.Voucher, c.voucher);
  }
}

TEST(PayGoWebResponse, InstallmentsEveryThirtyDaysTheLastTakingTheRest) {
  struct Case {
    const char* name;
    Items items;
    std::vector<const char*> values;
    std::vector<util::DateTime> dues;
  };
  // Due dates count from the transaction's day without its time: the item says 10:30, but the
  // expected dates start from midnight. Thirty-day steps from 15 January 2024 give 14 February, 15
  // March and 14 April.
  const util::DateTime jan15 = util::DateTime::Encode(2024, 1, 15);
  const Items sale = {{PWINFO_TOTAMNT, "10000"},
                      {PWINFO_DATETIME, "20240115103000"},
                      {PWINFO_AUTEXTREF, "777"},
                      {PWINFO_INSTALLMENTS, "3"}};
  // Extra items go after the sale's own, so a code given twice is stored twice in turn and the
  // later value counts. The damaged count relies on this to replace the "3".
  auto with = [&](Items extra) {
    Items items = sale;
    items.insert(items.end(), extra.begin(), extra.end());
    return items;
  };
  // Worked on a total of 100.00 in three parts: an even split gives 33.33 twice, and the last
  // takes 100.00 - 66.66 = 33.34. With a first of 40.00 and a regular 25.00, the last is 35.00. A
  // regular 90.00 uses up 180.00 before the last part, which would be -80.00, so the list stays
  // empty. A given first due date replaces the first thirty-day step, and the later ones count
  // from it.
  const Case cases[] = {
      {"divided by the count",
       sale,
       {"33.33", "33.33", "33.34"},
       {jan15.AddDays(30), jan15.AddDays(60), jan15.AddDays(90)}},
      {"first and regular values given",
       with({{PWINFO_INSTALLM1AMT, "4000"}, {PWINFO_INSTALLMAMNT, "2500"}}),
       {"40.00", "25.00", "35.00"},
       {jan15.AddDays(30), jan15.AddDays(60), jan15.AddDays(90)}},
      {"first due date given",
       with({{PWINFO_INSTALLMDATE, "010324"}}),
       {"33.33", "33.33", "33.34"},
       {util::DateTime::Encode(2024, 3, 1), util::DateTime::Encode(2024, 3, 31), util::DateTime::Encode(2024, 4, 30)}},
      {"a damaged count", with({{PWINFO_INSTALLMENTS, "100000000"}}), {}, {}},
      // Amounts that do not pay the total build no list.
      {"a regular installment that leaves the last negative", with({{PWINFO_INSTALLMAMNT, "9000"}}), {}, {}},
      {"a first installment beyond the total", with({{PWINFO_INSTALLM1AMT, "20000"}}), {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TZOViTEFRespPayGoWeb response = ResponseOf(c.items);
    // The size check must be an ASSERT, because the loop below indexes Parcelas by the expected
    // count and would read past the end of a shorter list.
    ASSERT_EQ(response.Parcelas.size(), c.values.size());
    for (std::size_t i = 0; i < c.values.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(response.Parcelas[i].Valor, Money(c.values[i]));
      EXPECT_EQ(response.Parcelas[i].Vencimento, c.dues[i]);
      EXPECT_EQ(response.Parcelas[i].NSUParcela, "777");
    }
  }
  // A total without an installment count is a single payment and builds no list.
  EXPECT_TRUE(ResponseOf({{PWINFO_TOTAMNT, "10000"}}).Parcelas.empty());
}

// An amount a payment cannot have, or installments that do not pay the total, make the
// response no approval, whatever its return code; the operator's message names the fault.
TEST(PayGoWebResponse, AnAmountThatIsNoPaymentIsNoApproval) {
  struct Case {
    const char* name;
    Items items;
    const char* texto;
  };
  // The message ends with the offending text exactly as received, even where it does not fit a
  // number: twenty nines exceed 64 bits, and "10O00" holds a letter O. Only the installments case
  // has fixed wording, since there no single item is at fault.
  const Case cases[] = {
      {"negative total", {{PWINFO_TOTAMNT, "-10000"}}, "Valor inválido na resposta do TEF: -10000"},
      {"total beyond 64 bits",
       {{PWINFO_TOTAMNT, "99999999999999999999"}},
       "Valor inválido na resposta do TEF: 99999999999999999999"},
      {"total that is no number", {{PWINFO_TOTAMNT, "10O00"}}, "Valor inválido na resposta do TEF: 10O00"},
      {"negative discount",
       {{PWINFO_TOTAMNT, "10000"}, {PWINFO_DISCOUNTAMT, "-500"}},
       "Valor inválido na resposta do TEF: -500"},
      {"installments that do not pay the total",
       {{PWINFO_TOTAMNT, "10000"}, {PWINFO_INSTALLMENTS, "3"}, {PWINFO_INSTALLMAMNT, "9000"}},
       "Valor inválido na resposta do TEF: parcelas que não somam o valor total"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Items items = c.items;
    // Return code 0 and an approving text are added to each case, so the amount alone can cause
    // the refusal. The expected message also shows that the fault replaces "APROVADA".
    items.push_back({PWINFO_RET, "0"});
    items.push_back({PWINFO_RESULTMSG, "APROVADA"});
    const TZOViTEFRespPayGoWeb response = ResponseOf(items);
    EXPECT_FALSE(response.Sucesso);
    EXPECT_EQ(response.TextoEspecialOperador, c.texto);
    EXPECT_TRUE(response.Parcelas.empty());
  }
  // The counterpart with sound amounts: the same return code approves, and two installments are
  // built.
  const TZOViTEFRespPayGoWeb approved =
      ResponseOf({{PWINFO_TOTAMNT, "10000"}, {PWINFO_INSTALLMENTS, "2"}, {PWINFO_RET, "0"}});
  EXPECT_TRUE(approved.Sucesso);
  EXPECT_EQ(approved.Parcelas.size(), 2u);
}

TEST(PayGoWebResponse, ReceiptCopiesFollowThePrintMode) {
  struct Case {
    const char* name;
    Items items;
    bool reduced;
    std::vector<std::string> customer;
    std::vector<std::string> shop;
  };
  const Items receipts = {{PWINFO_RCPTFULL, "COMPLETO\r\nL2\r\n"},
                          {PWINFO_RCPTMERCH, "LOJA\r\nL2\r\nL3"},
                          {PWINFO_RCPTCHOLDER, "CLIENTE\r\nL2"},
                          {PWINFO_RCPTCHSHORT, "REDUZIDA"}};
  // The print mode is added to the full set of receipts, so an empty copy in the result comes from
  // the mode and not from a missing text.
  auto mode = [&](const char* value) {
    Items items = receipts;
    items.push_back({PWINFO_RCPTPRN, value});
    return items;
  };
  // The customer's and shop's own texts win over the full receipt, which serves both copies when
  // neither is present. A missing reduced text falls back to the normal customer copy. Mode " 2 "
  // shows that blanks around the value are ignored, and "COMPLETO\r\nL2\r\n" gives two lines
  // because the final line break adds no empty one.
  const Case cases[] = {
      {"no mode prints both", receipts, false, {"CLIENTE", "L2"}, {"LOJA", "L2", "L3"}},
      {"mode 3 prints both", mode("3"), false, {"CLIENTE", "L2"}, {"LOJA", "L2", "L3"}},
      {"mode 1 prints the customer's", mode("1"), false, {"CLIENTE", "L2"}, {}},
      {"mode 2 prints the shop's", mode(" 2 "), false, {}, {"LOJA", "L2", "L3"}},
      {"reduced customer copy", receipts, true, {"REDUZIDA"}, {"LOJA", "L2", "L3"}},
      {"reduced copy missing", {{PWINFO_RCPTCHOLDER, "CLIENTE"}}, true, {"CLIENTE"}, {}},
      {"only the full receipt",
       {{PWINFO_RCPTFULL, "COMPLETO\r\nL2\r\n"}},
       false,
       {"COMPLETO", "L2"},
       {"COMPLETO", "L2"}},
      {"no receipt at all", {{PWINFO_RET, "-2490"}}, false, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TZOViTEFRespPayGoWeb response = ResponseOf(c.items, c.reduced);
    EXPECT_EQ(response.ImagemComprovante1aVia, c.customer);
    EXPECT_EQ(response.ImagemComprovante2aVia, c.shop);
    // The line count is that of the longer copy, not the sum: two customer lines and three shop
    // lines give 3.
    EXPECT_EQ(response.QtdLinhasComprovante, static_cast<int>(std::max(c.customer.size(), c.shop.size())));
  }
}

TEST(PayGoWebResponse, TheNetworkFillsTheFiscalCardGroup) {
  struct Case {
    const char* network;
    const char* codigo;
    const char* cnpj;
    const char* bandeira;
  };
  // The lookup ignores case, as the first row shows, while Rede keeps the text as received. A
  // known network puts its own name in Bandeira in place of the card name; an unknown one leaves
  // code and CNPJ empty and lets the card name through.
  const Case cases[] = {
      {"cielo", "012", "01.027.058/0001-91", "CIELO"},
      {"SAFRA", "005", "58.160.789/0001-28", "SAFRA"},
      {"STONE", "999", "16.501.555/0001-57", "STONE"},
      {"NOVAREDE", "", "", "MASTERCARD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.network);
    const TZOViTEFRespPayGoWeb response = ResponseOf({{PWINFO_AUTHSYST, c.network}, {PWINFO_CARDNAME, "MASTERCARD"}});
    EXPECT_EQ(response.Rede, c.network);
    EXPECT_EQ(response.NFCeSAT.CodCredenciadora, c.codigo);
    EXPECT_EQ(response.NFCeSAT.CNPJCredenciadora, c.cnpj);
    EXPECT_EQ(response.NFCeSAT.Bandeira, c.bandeira);
    EXPECT_EQ(response.CodigoBandeiraPadrao, "MASTERCARD");
  }
  // With a standard card name present, Bandeira takes that name and not the network's.
  EXPECT_EQ(ResponseOf({{PWINFO_AUTHSYST, "REDE"}, {PWINFO_CARDNAMESTD, "ELO DEBITO"}}).NFCeSAT.Bandeira, "ELO DEBITO");
}

TEST(PayGoWebResponse, OnlyAReturnCodeOfZeroApproves) {
  struct Case {
    const char* name;
    Items items;
    bool sucesso;
    const char* texto;
  };
  // The cancellation text is used in the cancelled case but ignored on approval, where "NAO" does
  // not displace "APROVADA". Only the leading CR of a result text is dropped; the one between
  // "NEGADA" and "SALDO" stays. A missing or non-numeric return code must not be read as 0, even
  // when the text speaks of approval.
  const Case cases[] = {
      {"approved", {{PWINFO_RET, "0"}, {PWINFO_RESULTMSG, "APROVADA"}, {PWINFO_CNCDSPMSG, "NAO"}}, true, "APROVADA"},
      {"cancelled, with its own text",
       {{PWINFO_RET, "-2491"}, {PWINFO_RESULTMSG, "ERRO"}, {PWINFO_CNCDSPMSG, "CANCELADA PELO CLIENTE"}},
       false,
       "CANCELADA PELO CLIENTE"},
      {"declined, the result text without its CR",
       {{PWINFO_RET, "-2596"}, {PWINFO_RESULTMSG, "\rNEGADA\rSALDO"}},
       false,
       "NEGADA\rSALDO"},
      {"no text at all", {{PWINFO_RET, "-2491"}}, false, "TRANSACAO FINALIZADA"},
      {"no return code: the library was never reached",
       {{PWINFO_RESULTMSG, "TRANSACAO APROVADA"}},
       false,
       "TRANSACAO APROVADA"},
      {"a return code that is no number", {{PWINFO_RET, "OK"}}, false, "TRANSACAO FINALIZADA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TZOViTEFRespPayGoWeb response = ResponseOf(c.items);
    EXPECT_EQ(response.Sucesso, c.sucesso);
    EXPECT_EQ(response.TransacaoAprovada(), c.sucesso);
    EXPECT_EQ(response.TextoEspecialOperador, c.texto);
  }
}

TEST(PayGoWebResponse, ItemsBecomeTypedFields) {
  const TZOViTEFRespPayGoWeb response = ResponseOf({
      {PWINFO_POSID, "PDV01"},
      {PWINFO_TOTAMNT, "1050"},
      {PWINFO_CURRENCY, "840"},
      {PWINFO_FISCALREF, "VENDA-9"},
      {PWINFO_DATETIME, "20240115103000"},
      {PWINFO_REQNUM, "123"},
      {PWINFO_VIRTMERCH, "1234567890"},
      {PWINFO_FINTYPE, "8"},
      {PWINFO_INSTALLMDATE, "150224"},
      {PWINFO_CNFREQ, " 1 "},
      {PWINFO_AUTLOCREF, "L000123"},
      {PWINFO_AUTEXTREF, "000123"},
      {PWINFO_AUTHCODE, "A00123"},
      {PWINFO_BOARDINGTAX, "150"},
      {PWINFO_TIPAMOUNT, "250"},
      {PWINFO_TRNORIGDATE, "100124"},
      {PWINFO_TRNORIGTIME, "083000"},
      {PWINFO_CARDENTMODE, "256"},
      {PWINFO_CARDFULLPAN, "411111******1234"},
      {PWINFO_CARDPARCPAN, "9999"},
      {PWINFO_CARDEXPDATE, "1230"},
      {PWINFO_CHOLDERNAME, "JOSÉ DA CONCEIÇÃO"},
      {PWINFO_AUTHPOSQRCODE, "QR-123"},
  });
  EXPECT_EQ(response.SerialPOS, "PDV01");
  EXPECT_EQ(response.ValorTotal, Money("10.50"));
  EXPECT_EQ(response.Moeda, 1);
  EXPECT_EQ(response.DocumentoVinculado, "VENDA-9");
  EXPECT_EQ(response.DataHoraTransacaoLocal, util::DateTime::Encode(2024, 1, 15, 10, 30, 0));
  EXPECT_EQ(response.NumeroLoteTransacao, 123);
  // One item feeds two fields: the request number is a number in NumeroLoteTransacao and text
  // here.
  EXPECT_EQ(response.NSU_TEF, "123");
  EXPECT_EQ(response.Estabelecimento, "1234567890");
  EXPECT_EQ(response.TipoOperacao, TZOViTEFRespTipoOperacao::opPreDatado);
  EXPECT_EQ(response.DataPreDatado, util::DateTime::Encode(2024, 2, 15));
  EXPECT_TRUE(response.Confirmar);
  EXPECT_EQ(response.Finalizacao, "L000123");
  // The external reference stays text, since a number would lose the leading zeros of "000123". It
  // fills NSU, CodigoPSP and the fiscal authorization alike.
  EXPECT_EQ(response.NSU, "000123");
  EXPECT_EQ(response.CodigoPSP, "000123");
  EXPECT_EQ(response.NFCeSAT.Autorizacao, "000123");
  EXPECT_EQ(response.CodigoAutorizacaoTransacao, "A00123");
  // The boarding tax and the tip are added together: 150 + 250 cents make 4.00.
  EXPECT_EQ(response.TaxaServico, Money("4.00"));
  // Two items make this value: "100124" is day, month and two-digit year, and "083000" is the
  // time.
  EXPECT_EQ(response.DataHoraTransacaoCancelada, util::DateTime::Encode(2024, 1, 10, 8, 30, 0));
  EXPECT_TRUE(response.Digitado);
  // Both card numbers are given, and the full one wins: the last four digits are "1234", not the
  // "9999" of the partial one.
  EXPECT_EQ(response.BIN, "411111******1234");
  EXPECT_EQ(response.NFCeSAT.UltimosQuatroDigitos, "1234");
  EXPECT_EQ(response.NFCeSAT.DataExpiracao, "1230");
  EXPECT_EQ(response.NFCeSAT.DonoCartao, "JOSÉ DA CONCEIÇÃO");
  EXPECT_EQ(response.QRCode, "QR-123");
}

TEST(PayGoWebResponse, APostDatedDateStaysOnlyOnAPostDatedPayment) {
  struct Case {
    const char* finType;
    TZOViTEFRespParceladoPor parceladoPor;
    TZOViTEFRespTipoOperacao tipo;
    bool keepsDate;
  };
  using P = TZOViTEFRespParceladoPor;
  using T = TZOViTEFRespTipoOperacao;
  // Every row sends the same date item, so the finance type alone decides whether DataPreDatado is
  // kept. Only "8" keeps it; for the others the field must end up empty.
  for (const Case& c : {Case{"1", P::parcNenhum, T::opAvista, false}, Case{"2", P::parcADM, T::opParcelado, false},
                        Case{"4", P::parcLoja, T::opParcelado, false}, Case{"8", P::parcNenhum, T::opPreDatado, true},
                        Case{"16", P::parcNenhum, T::opOutras, false}}) {
    SCOPED_TRACE(c.finType);
    const TZOViTEFRespPayGoWeb response = ResponseOf({{PWINFO_FINTYPE, c.finType}, {PWINFO_INSTALLMDATE, "150224"}});
    EXPECT_EQ(response.ParceladoPor, c.parceladoPor);
    EXPECT_EQ(response.TipoOperacao, c.tipo);
    EXPECT_EQ(response.DataPreDatado.IsEmpty(), !c.keepsDate);
  }
}

// A response read back from its stored lines derives the same fields again, internal items
// included.
TEST(PayGoWebResponse, AssignDerivesTheFieldsAgain) {
  TZOViTEFRespPayGoWeb source = ResponseOf({{PWINFO_RET, "0"}, {PWINFO_TOTAMNT, "500"}, {PWINFO_AUTHSYST, "REDE"}});
  // This item is written after ResponseOf has already converted the source, so the header expected
  // in the copy shows that Assign carries over the stored items and converts them itself.
  source.Conteudo().GravaInformacao(899, 100, "CRT");
  TZOViTEFRespPayGoWeb copy;
  copy.Assign(source);
  EXPECT_EQ(copy.Header(), "CRT");
  EXPECT_TRUE(copy.Sucesso);
  EXPECT_EQ(copy.ValorTotal, Money("5.00"));
  EXPECT_EQ(copy.NFCeSAT.CodCredenciadora, "025");
}

}  // namespace
