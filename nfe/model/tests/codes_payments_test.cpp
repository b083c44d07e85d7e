/*
 * Checks the payment code tables of the NF-e: means of payment, card brand and card integration.
 * The codes are first held against the 4.00 schema, then the special cases are pinned: wallets
 * that share the code of another means, descriptions that may come from free text, and values that
 * stand for nothing given. Refused texts still yield a value, so the expected success flag is part
 * of each reading check.
 */
#include "nfe/model/codes_payments.h"

#include <gtest/gtest.h>

#include "dfe/layout/tests/schema_fields.h"

namespace pcn {
namespace {

using testing::CodesOf;
using testing::ExpectCodesFollowSchema;
using testing::ExpectEveryCodeReadsBack;
using testing::ExpectRead;
using testing::SchemaCodeTable;

TEST(CodesPayments, EveryCodeIsOneTheSchemaAllows) {
  const SchemaCodeTable tables[] = {
      CodesOf("FormaPagamento", "detPag/tPag", FormaPagamentoParaTexto, TextoParaFormaPagamento),
      CodesOf("BandeiraCartao", "card/tBand", BandeiraCartaoParaTexto, TextoParaBandeiraCartao),
      CodesOf("TpIntegra", "card/tpIntegra", TpIntegraParaTexto, TextoParaTpIntegra),
  };
  for (const SchemaCodeTable& table : tables) ExpectCodesFollowSchema("leiauteNFe_v4.00.xsd", table);
}

TEST(CodesPayments, TheOwnMeansOfPaymentReadBackAndTheWalletsWriteOther) {
  using enum TpcnFormaPagamento;
  // The three wallets have no code of their own. Writing one loses which it was, since the shared
  // code reads back as fpOutro.
  for (const TpcnFormaPagamento carteira : {fpCarteira, fpMercadoPago, fpPagSeguro})
    EXPECT_EQ(FormaPagamentoParaTexto(carteira), FormaPagamentoParaTexto(fpOutro)) << static_cast<int>(carteira);
  // Stops at fpOutro, included, because the wallets cannot read back to themselves; one placed at
  // a lower ordinal would fail here.
  for (int ordinal = 0; ordinal <= static_cast<int>(fpOutro); ++ordinal) {
    bool ok = false;
    const auto valor = static_cast<TpcnFormaPagamento>(ordinal);
    EXPECT_EQ(TextoParaFormaPagamento(ok, FormaPagamentoParaTexto(valor)), valor) << ordinal;
    EXPECT_TRUE(ok) << ordinal;
  }
  ExpectRead(TextoParaFormaPagamento, "99", fpOutro, true);
  ExpectRead(TextoParaFormaPagamento, "20", fpDinheiro, false);
  // An empty text is refused here, unlike for card brand and integration, where it reads as not
  // informed with success.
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
  // The free text counts only for fpOutro, and then as given: " Vale da casa " keeps its blanks,
  // while an empty one gives "Outro". fpDinheiro ignores it, and so does fpPagSeguro, although
  // that writes the same code as fpOutro.
  for (const Caso& caso : casos) {
    EXPECT_EQ(FormaPagamentoParaDescricao(caso.tPag, caso.xPag), caso.descricao)
        << caso.descricao << " / " << caso.xPag;
  }
}

TEST(CodesPayments, CardBrandsAndTheBrandNotGiven) {
  using enum TpcnBandeiraCartao;
  ExpectEveryCodeReadsBack(BandeiraCartaoParaTexto, TextoParaBandeiraCartao);
  // The number itself is pinned, so brands added to the enum must not shift it.
  EXPECT_EQ(static_cast<int>(bcNaoInformado), 255);
  EXPECT_EQ(BandeiraCartaoParaTexto(bcNaoInformado), "");
  ExpectRead(TextoParaBandeiraCartao, "", bcNaoInformado, true);
  // An unknown brand reads as bcVisa with a false flag, not as bcNaoInformado. A caller that
  // skipped the flag would take it for a Visa card.
  ExpectRead(TextoParaBandeiraCartao, "28", bcVisa, false);

  EXPECT_EQ(BandeiraCartaoParaDescricao(bcVisa), "Visa");
  EXPECT_EQ(BandeiraCartaoParaDescricao(bcDinersClub), "Diners Club");
  EXPECT_EQ(BandeiraCartaoParaDescricao(bcTicket), "Ticket");
  EXPECT_EQ(BandeiraCartaoParaDescricao(bcOutros), "Outros");
  EXPECT_EQ(BandeiraCartaoParaDescricao(bcNaoInformado), "");
}

TEST(CodesPayments, CardIntegration) {
  ExpectRead(TextoParaTpIntegra, "", TtpIntegra::tiNaoInformado, true);
  // The value is the same as for the empty text above; only the flag separates an unknown code
  // from one not given.
  ExpectRead(TextoParaTpIntegra, "3", TtpIntegra::tiNaoInformado, false);
}

}  // namespace
}  // namespace pcn
