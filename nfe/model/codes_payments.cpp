/*
 * Converts the payment enumerations to and from their layout codes and gives their printed names.
 * Each table lists its texts in the order of the enumeration, so a position stands for an ordinal,
 * and the converters generated below only look things up in these tables. A member inserted in an
 * enumeration must be inserted at the same position in both its code table and its description
 * table.
 */
#include "nfe/model/codes_payments.h"

#include <cstddef>

#include "dfe/layout/code_table.h"

namespace pcn {
namespace {

// Codes jump while ordinals do not: fpValeAlimentacao is ordinal 5 and gives "10". The last four
// values share "99", which is why reading has a shorter table, ending at ordinal 17 with 18 rows.
constexpr auto kFormaPagamento =
    InEnumOrder<TpcnFormaPagamento>({"01", "02", "03", "04", "05", "10", "11", "12", "13", "14", "15",
                                     "16", "17", "18", "19", "90", "98", "99", "99", "99", "99"});
// Reading stops at fpOutro: the means after it have no code of their own.
constexpr auto kFormaPagamentoLeitura =
    CodeTable<TpcnFormaPagamento>(kFormaPagamento).first(static_cast<std::size_t>(TpcnFormaPagamento::fpOutro) + 1);
// The three values after fpOutro keep names of their own here, but only until they are written:
// read back from "99" they are fpOutro and print its name.
constexpr auto kDescricaoFormaPagamento = InEnumOrder<TpcnFormaPagamento>({"Dinheiro",
                                                                           "Cheque",
                                                                           "Cartão de Crédito",
                                                                           "Cartão de Débito",
                                                                           "Crédito Loja",
                                                                           "Vale Alimentação",
                                                                           "Vale Refeição",
                                                                           "Vale Presente",
                                                                           "Vale Combustível",
                                                                           "Duplicata Mercantil",
                                                                           "Boleto Bancário",
                                                                           "Deposito Bancário",
                                                                           "Pagamento Instantâneo (PIX)",
                                                                           "Transferência Bancária",
                                                                           "Programa Fidelidade",
                                                                           "Sem Pagamento",
                                                                           "Regime Especial NFF",
                                                                           "Outro",
                                                                           "Carteira",
                                                                           "Mercado Pago",
                                                                           "Pag Seguro"});
// The 28 codes cover ordinals 0 to 27, so bcOutros gives "99". bcNaoInformado, at 255, cannot be
// reached by position and needs the extra row this builder adds.
constexpr auto kBandeiraCartao = InEnumOrderThenNotInformed<TpcnBandeiraCartao>(
    {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12", "13", "14",
     "15", "16", "17", "18", "19", "20", "21", "22", "23", "24", "25", "26", "27", "99"});
// No row is added for 255 here: a value without a row already gives the empty description.
constexpr auto kDescricaoBandeiraCartao = InEnumOrder<TpcnBandeiraCartao>(
    {"Visa",        "MasterCard", "AmericanExpress", "Sorocred",   "Diners Club", "Elo",    "Hipercard",
     "Aura",        "Cabal",      "Alelo",           "BanesCard",  "CalCard",     "Credz",  "Discover",
     "GoodCard",    "GreenCard",  "Hiper",           "JcB",        "Mais",        "MaxVan", "Policard",
     "RedeCompras", "Sodexo",     "ValeCard",        "Verocheque", "VR",          "Ticket", "Outros"});
// The empty first entry belongs to tiNaoInformado, so the codes "1" and "2" equal their ordinals.
constexpr auto kTpIntegra = InEnumOrder<TtpIntegra>({"", "1", "2"});

}  // namespace

// Both directions of a field use the same table, so a code written reads back as its value; the
// means of payment differ, with a reading table of their own.
PCN_TEXTO_DO_VALOR(FormaPagamentoParaTexto, TpcnFormaPagamento, kFormaPagamento)
PCN_VALOR_DO_TEXTO(TextoParaFormaPagamento, TpcnFormaPagamento, kFormaPagamentoLeitura)
PCN_TEXTO_DO_VALOR(BandeiraCartaoParaTexto, TpcnBandeiraCartao, kBandeiraCartao)
PCN_VALOR_DO_TEXTO(TextoParaBandeiraCartao, TpcnBandeiraCartao, kBandeiraCartao)
PCN_TEXTO_DO_VALOR(TpIntegraParaTexto, TtpIntegra, kTpIntegra)
PCN_VALOR_DO_TEXTO(TextoParaTpIntegra, TtpIntegra, kTpIntegra)

std::string FormaPagamentoParaDescricao(TpcnFormaPagamento tPag, std::string_view xPag) {
  // xPag counts for fpOutro alone: fpCarteira keeps its table name even when xPag is filled in.
  if (tPag == TpcnFormaPagamento::fpOutro && !xPag.empty()) return std::string(xPag);
  return EnumeradoParaTexto(tPag, kDescricaoFormaPagamento);
}

PCN_TEXTO_DO_VALOR(BandeiraCartaoParaDescricao, TpcnBandeiraCartao, kDescricaoBandeiraCartao)

}  // namespace pcn
