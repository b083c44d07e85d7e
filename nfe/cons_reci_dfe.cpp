/*
 * Builds the consReci request for a batch receipt and derives its file name from the same receipt
 * number.
 */
#include "nfe/cons_reci_dfe.h"

#include "nfe/request_writing.h"
#include "util/plain_text.h"

namespace nfe {

using pcn::TpcnTipoCampo;

TConsReciDFe::TConsReciDFe(std::string AVersao, std::string ANameSpace, std::string AtagGrupoMsg)
    : versao_(std::move(AVersao)), nameSpace_(std::move(ANameSpace)), tagGrupoMsg_(std::move(AtagGrupoMsg)) {}

bool TConsReciDFe::GerarXML() {
  // One name serves the start and end tags, so they cannot differ: suffix "NFe" gives consReciNFe.
  const std::string raiz = "consReci" + tagGrupoMsg_;
  Gerador.wGrupo(RootStartTag(raiz, nameSpace_, versao_));
  Gerador.wCampo(TpcnTipoCampo::tcStr, "BP03", "tpAmb", 1, 1, 1, pcn::TipoAmbienteParaTexto(tpAmb),
                 "Identificação do Ambiente");
  Gerador.wCampo(TpcnTipoCampo::tcEsp, "BP04", "nRec", 15, 15, 1, nRec, "Numero do recibo");
  Gerador.wGrupo("/" + raiz);
  return Gerador.ListaDeAlertas.empty();
}

// An empty receipt number leaves just "-ped-rec.xml".
std::string TConsReciDFe::ObterNomeArquivo() const { return util::SomenteDigitos(nRec) + "-ped-rec.xml"; }

}  // namespace nfe
