/*
 * Builds the consSitNFe request for one access key and derives its file name from that key.
 */
#include "nfe/cons_sit_nfe.h"

#include "nfe/request_writing.h"
#include "util/plain_text.h"

namespace nfe {

using pcn::TpcnTipoCampo;

bool TConsSitNFe::GerarXML() {
  // Lets one object be reused; otherwise a second call would append another root element.
  Gerador.ArquivoFormatoXML.clear();
  Gerador.wGrupo(RootWithNamespace("consSitNFe", Versao));
  Gerador.wCampo(TpcnTipoCampo::tcStr, "EP03", "tpAmb", 1, 1, 1, pcn::TipoAmbienteParaTexto(tpAmb),
                 "Identificação do Ambiente");
  Gerador.wCampo(TpcnTipoCampo::tcStr, "EP04", "xServ", 9, 9, 1, std::string("CONSULTAR"), "Descrição do serviço");
  Gerador.wCampo(TpcnTipoCampo::tcEsp, "EP05", "chNFe", 44, 44, 1, chNFe, "Chave da NFe");
  Gerador.wGrupo("/consSitNFe");
  return Gerador.ListaDeAlertas.empty();
}

// The filter drops a prefix such as "NFe"; GerarXML writes chNFe as held.
std::string TConsSitNFe::ObterNomeArquivo() const { return util::SomenteDigitos(chNFe) + "-ped-sit.xml"; }

}  // namespace nfe
