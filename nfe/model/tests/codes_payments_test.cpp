#include "nfe/model/codes_payments.h"

#include <gtest/gtest.h>

#include "dfe/layout/tests/converter_checks.h"

namespace pcn {
namespace {

using testing::ExpectCodes;
using testing::ExpectRead;

TEST(CodesPayments, EveryMeansOfPaymentWritesItsCodeAndTheOwnOnesReadBack) {
  using enum TpcnFormaPagamento;
  ExpectCodes(FormaPagamentoParaTexto, TextoParaFormaPagamento,
              {"01", "02", "03", "04", "05", "10", "11", "12", "13", "14", "15", "16", "17", "18",
               "19", "90", "98", "99", "99", "99", "99"},
              {fpCarteira, fpMercadoPago, fpPagSeguro});
  ExpectRead(TextoParaFormaPagamento, "99", fpOutro, true);
  ExpectRead(TextoParaFormaPagamento, "20", fpDinheiro, false);
  ExpectRead(TextoParaFormaPagamento, "", fpDinheiro, false);
}

TEST(CodesPayments, DescriptionOfAMeansOfPayment) {
  using enum TpcnFormaPagamento;
  struct Caso {
    TpcnFormaPagamento tPag;
    const char* xPag;
    const char* descricao;
  } casos[] = {
      {fpDinheiro, "", "Dinheiro"},
      {fpDinheiro, "Vale da casa", "Dinheiro"},
      {fpCartaoCredito, "", "Cartão de Crédito"},
      {fpPagamentoInstantaneo, "", "Pagamento Instantâneo (PIX)"},
      {fpOutro, "", "Outro"},
      {fpOutro, " Vale da casa ", " Vale da casa "},
      {fpPagSeguro, "", "Pag Seguro"},
      {fpPagSeguro, "PagSeguro app", "Pag Seguro"},
  };
  for (const Caso& caso : casos) {
    EXPECT_EQ(FormaPagamentoParaDescricao(caso.tPag, caso.xPag), caso.descricao) << caso.descricao << " / " << caso.xPag;
  }
}

TEST(CodesPayments, CardBrandsAndTheBrandNotGiven) {
  using enum TpcnBandeiraCartao;
  ExpectCodes(BandeiraCartaoParaTexto, TextoParaBandeiraCartao,
              {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12", "13", "14",
               "15", "16", "17", "18", "19", "20", "21", "22", "23", "24", "25", "26", "27", "99"});
  EXPECT_EQ(static_cast<int>(bcNaoInformado), 255);
  EXPECT_EQ(BandeiraCartaoParaTexto(bcNaoInformado), "");
  ExpectRead(TextoParaBandeiraCartao, "", bcNaoInformado, true);
  ExpectRead(TextoParaBandeiraCartao, "28", bcVisa, false);

  EXPECT_EQ(BandeiraCartaoParaDescricao(bcVisa), "Visa");
  EXPECT_EQ(BandeiraCartaoParaDescricao(bcDinersClub), "Diners Club");
  EXPECT_EQ(BandeiraCartaoParaDescricao(bcTicket), "Ticket");
  EXPECT_EQ(BandeiraCartaoParaDescricao(bcOutros), "Outros");
  EXPECT_EQ(BandeiraCartaoParaDescricao(bcNaoInformado), "");
}

TEST(CodesPayments, CardIntegration) {
  ExpectCodes(TpIntegraParaTexto, TextoParaTpIntegra, {"", "1", "2"});
  ExpectRead(TextoParaTpIntegra, "3", TtpIntegra::tiNaoInformado, false);
}

}  // namespace
}  // namespace pcn
