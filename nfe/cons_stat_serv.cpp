/*
 * Builds the consStatServ request from the version, namespace and suffix fixed at construction,
 * and names its file after the clock, as the query has no key of its own.
 */
#include "nfe/cons_stat_serv.h"

#include "nfe/request_writing.h"

namespace nfe {

using pcn::TpcnTipoCampo;

TConsStatServ::TConsStatServ(std::string AVersao, std::string ANameSpace, std::string AtagGrupoMsg, bool AGerarcUF)
    : versao_(std::move(AVersao)),
      nameSpace_(std::move(ANameSpace)),
      tagGrupoMsg_(std::move(AtagGrupoMsg)),
      gerarcUF_(AGerarcUF) {}

bool TConsStatServ::GerarXML() {
  Gerador.ArquivoFormatoXML.clear();
  const std::string raiz = "consStatServ" + tagGrupoMsg_;
  Gerador.wGrupo(RootStartTag(raiz, nameSpace_, versao_));
  Gerador.wCampo(TpcnTipoCampo::tcStr, "FP03", "tpAmb", 1, 1, 1, pcn::TipoAmbienteParaTexto(tpAmb),
                 "Identificação do Ambiente");
  // Without the flag the state code is left out altogether and cUF is ignored.
  if (gerarcUF_)
    Gerador.wCampo(TpcnTipoCampo::tcInt, "FP04", "cUF", 2, 2, 1, cUF, "Código do UF (Unidade da Federação)");
  Gerador.wCampo(TpcnTipoCampo::tcStr, "FP05", "xServ", 6, 6, 1, std::string("STATUS"), "Descrição do serviço");
  Gerador.wGrupo("/" + raiz);
  return Gerador.ListaDeAlertas.empty();
}

// The stamp goes down to the second, so two names asked for within one second are equal.
std::string TConsStatServ::ObterNomeArquivo() const { return RequestTimeStamp() + "-ped-sta.xml"; }

}  // namespace nfe
