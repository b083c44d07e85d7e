#pragma once
// Enumerations of the payment group (means of payment, card brand, integration of the
// card payment) with their code converters and printed descriptions. <Base>ParaTexto gives
// the code of a value (empty for a value without one); TextoPara<Base> matches the code
// ignoring case and sets ok, and reads an unknown text as the value named in each comment.
#include <cstdint>
#include <string>
#include <string_view>

namespace pcn {

// Field tPag of a payment detPag. fpCarteira, fpMercadoPago and fpPagSeguro are written as "99"
// like fpOutro, and "99" reads back as fpOutro; an unknown text reads as fpDinheiro.
enum class TpcnFormaPagamento : std::uint8_t {
  fpDinheiro,
  fpCheque,
  fpCartaoCredito,
  fpCartaoDebito,
  fpCreditoLoja,
  fpValeAlimentacao,
  fpValeRefeicao,
  fpValePresente,
  fpValeCombustivel,
  fpDuplicataMercantil,
  fpBoletoBancario,
  fpDepositoBancario,
  fpPagamentoInstantaneo,
  fpTransfBancario,
  fpProgramaFidelidade,
  fpSemPagamento,
  fpRegimeEspecial,
  fpOutro,
  fpCarteira,
  fpMercadoPago,
  fpPagSeguro
};
std::string FormaPagamentoParaTexto(TpcnFormaPagamento valor);
TpcnFormaPagamento TextoParaFormaPagamento(bool& ok, std::string_view texto);
// The name of the means of payment for the printed documents; for fpOutro a non-empty xPag (the
// payer's own description) is the name.
std::string FormaPagamentoParaDescricao(TpcnFormaPagamento tPag, std::string_view xPag);

// Field tBand of the card group of a payment; an unknown text reads as bcVisa. The ordinal 255
// (bcNaoInformado) means no brand is given (the default of a new payment): its code and
// description are the empty text, so a payment without a brand stays without one through writing
// and reading.
enum class TpcnBandeiraCartao : std::uint8_t {
  bcVisa,
  bcMasterCard,
  bcAmericanExpress,
  bcSorocred,
  bcDinersClub,
  bcElo,
  bcHipercard,
  bcAura,
  bcCabal,
  bcAlelo,
  bcBanesCard,
  bcCalCard,
  bcCredz,
  bcDiscover,
  bcGoodCard,
  bcGreenCard,
  bcHiper,
  bcJcB,
  bcMais,
  bcMaxVan,
  bcPolicard,
  bcRedeCompras,
  bcSodexo,
  bcValeCard,
  bcVerocheque,
  bcVR,
  bcTicket,
  bcOutros,
  bcNaoInformado = 255
};
std::string BandeiraCartaoParaTexto(TpcnBandeiraCartao valor);
TpcnBandeiraCartao TextoParaBandeiraCartao(bool& ok, std::string_view texto);
std::string BandeiraCartaoParaDescricao(TpcnBandeiraCartao valor);

// Field tpIntegra of the card group: whether the card payment is integrated with the invoicing
// system; an unknown text reads as tiNaoInformado.
enum class TtpIntegra : std::uint8_t { tiNaoInformado, tiPagIntegrado, tiPagNaoIntegrado };
std::string TpIntegraParaTexto(TtpIntegra valor);
TtpIntegra TextoParaTpIntegra(bool& ok, std::string_view texto);

}  // namespace pcn
