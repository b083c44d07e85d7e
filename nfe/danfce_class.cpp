/*
 * Keeps the two item layouts of the receipt mutually exclusive and builds a payment's text from
 * the parts chosen in DescricaoPagamentos, in the fixed order means, brand, authorisation.
 */
#include "nfe/danfce_class.h"

#include "nfe/model/codes_payments.h"

void TZOViNFeDANFCEClass::SetImprimeEmUmaLinha(bool value) {
  imprimeEmUmaLinha_ = value;
  // Only switching a layout on touches the other flag, so both may be off at once, as they are
  // initially.
  if (value) imprimeEmDuasLinhas_ = false;
}

void TZOViNFeDANFCEClass::SetImprimeEmDuasLinhas(bool value) {
  imprimeEmDuasLinhas_ = value;
  if (value) imprimeEmUmaLinha_ = false;
}

std::string TZOViNFeDANFCEClass::ManterDescricaoPagamentos(const pcn::TpagCollectionItem& aPagto) const {
  using pcn::TpcnFormaPagamento;
  const bool cartao =
      aPagto.tPag == TpcnFormaPagamento::fpCartaoCredito || aPagto.tPag == TpcnFormaPagamento::fpCartaoDebito;
  std::string bandeira, autorizacao;
  // A credit or debit card that is neither integrated nor carries a code leaves brand and
  // authorisation empty, as does any other means of payment.
  if (cartao && (aPagto.tpIntegra == pcn::TtpIntegra::tiPagIntegrado || !aPagto.cAut.empty())) {
    bandeira = pcn::BandeiraCartaoParaDescricao(aPagto.tBand);
    autorizacao = "- Aut: " + aPagto.cAut;
  }
  std::string texto;
  if (DescricaoPagamentos.contains(TDescricaoPagamento::icaTipo))
    texto = pcn::FormaPagamentoParaDescricao(aPagto.tPag, aPagto.xPag) + " ";
  if (DescricaoPagamentos.contains(TDescricaoPagamento::icaBandeira)) texto += bandeira + " ";
  if (DescricaoPagamentos.contains(TDescricaoPagamento::icaAutorizacao)) texto += autorizacao;
  return texto;
}
