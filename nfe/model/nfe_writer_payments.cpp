// Payments of the document (pag with detPag and card data, and the change) and the
// intermediary of the transaction (infIntermed).
#include "nfe/model/nfe_writer.h"
#include "util/strings.h"

namespace pcn {
namespace {

using T = TpcnTipoCampo;

// Writes how the document was paid and who mediated the sale, taking both from NFe and sending
// them to Gerador. The payments have two shapes: from layout 4.00 a single pag holds one detPag
// per payment and then the change, while earlier layouts repeat pag for each payment.
// TemGrupoCartao decides for each payment whether card data follows.
bool TemGrupoCartao(const TpagCollectionItem& pagamento) {
  const bool cartao =
      pagamento.tPag == TpcnFormaPagamento::fpCartaoCredito || pagamento.tPag == TpcnFormaPagamento::fpCartaoDebito;
  // A card payment with neither a CNPJ nor an integration type gets no card group, even if cAut or
  // tBand is filled.
  return cartao && (!pagamento.CNPJ.empty() || pagamento.tpIntegra != TtpIntegra::tiNaoInformado);
}

}  // namespace

void TNFeW::GerarPag() {
  const TpagCollection& pagamentos = NFe.pag;
  const bool de400 = VersaoAPartirDe(4.00);
  // Opened before the loop, so from 4.00 on pag appears even when the list is empty.
  if (de400) Gerador.wGrupo("pag", "YA01");
  for (int i = 0; i < pagamentos.Count(); ++i) {
    const TpagCollectionItem& pagamento = pagamentos[i];
    if (de400) {
      Gerador.wGrupo("detPag", "YA01a");
      Gerador.wCampo(T::tcStr, "YA01b", "indPag", 1, 1, 0, IndicadorPagamentoParaTexto(pagamento.indPag),
                     "Indicador da forma de pagamento");
    } else {
      Gerador.wGrupo("pag", "YA01");
    }
    Gerador.wCampo(T::tcStr, "YA02", "tPag", 2, 2, 1, FormaPagamentoParaTexto(pagamento.tPag), "Forma de Pagamento");
    Gerador.wCampo(T::tcStr, "YA02a", "xPag", 2, 60, 0, pagamento.xPag, "Descrição da forma de Pagamento");
    Gerador.wCampo(T::tcDe2, "YA03", "vPag", 1, 15, 1, pagamento.vPag, "Valor do Pagamento");
    if (TemGrupoCartao(pagamento)) {
      Gerador.wGrupo("card", "YA04");
      Gerador.wCampo(T::tcStr, "YA04a", "tpIntegra", 1, 1, 1, TpIntegraParaTexto(pagamento.tpIntegra),
                     "Tipo de Integração para pagamento");
      Gerador.wCampo(T::tcStr, "YA05", "CNPJ", 14, 14, 0, pagamento.CNPJ, "CNPJ(MF)");
      Gerador.wCampo(T::tcStr, "YA06", "tBand", 2, 2, 0, BandeiraCartaoParaTexto(pagamento.tBand),
                     "Bandeira da Operadora de Cartão");
      Gerador.wCampo(T::tcStr, "YA07", "cAut", 1, 20, 0, pagamento.cAut, "Número da Autorização");
      Gerador.wGrupo("/card");
    }
    // The closing tag must follow the same version test as the opening one, or the groups would
    // not nest.
    Gerador.wGrupo(de400 ? "/detPag" : "/pag");
  }
  if (de400) {
    // The change belongs to the whole list, so it comes once, after the last detPag and inside
    // pag.
    Gerador.wCampo(T::tcDe2, "YA09", "vTroco", 1, 15, 0, pagamentos.vTroco, "Valor do Pagamento");
    Gerador.wGrupo("/pag");
  }
  // Tested after writing: 101 payments are all written, then the alert is added.
  if (pagamentos.Count() > 100) AlertaMaximo("YA01", "pag", "", 100);
}

void TNFeW::GerarInfIntermed() {
  const TinfIntermed& intermediador = NFe.infIntermed;
  // Joining the trimmed values tests both at once: the group is left out only when both are blank.
  // If one is filled, both tags are requested as mandatory.
  if ((util::Trim(intermediador.CNPJ) + util::Trim(intermediador.idCadIntTran)).empty()) return;
  Gerador.wGrupo("infIntermed", "YB01");
  Gerador.wCampo(T::tcStr, "YB02", "CNPJ", 14, 14, 1, intermediador.CNPJ, "CNPJ do Intermediador da Transação");
  Gerador.wCampo(T::tcStr, "YB03", "idCadIntTran", 2, 60, 1, intermediador.idCadIntTran,
                 "Nome do usuário ou identificação do perfil do vendedor no site do intermediador");
  Gerador.wGrupo("/infIntermed");
}

}  // namespace pcn
