/*
 * Writes the request through Gerador as nested groups, where a name with a leading slash closes
 * the group, and reports whether the writer holds no alerts.
 */
#include "nfe/adm_csc_nfce.h"

#include "nfe/request_writing.h"

namespace nfe {

using pcn::TpcnTipoCampo;

bool TAdmCSCNFCe::GerarXML() {
  Gerador.wGrupo(RootWithNamespace("admCscNFCe", Versao));
  Gerador.wCampo(TpcnTipoCampo::tcStr, "AP03", "tpAmb", 1, 1, 1, pcn::TipoAmbienteParaTexto(tpAmb),
                 "Identificação do Ambiente");
  Gerador.wCampo(TpcnTipoCampo::tcStr, "AP04", "indOp", 1, 1, 1, pcn::IndOperacaoParaTexto(indOP),
                 "Indicador de Operação");
  Gerador.wCampo(TpcnTipoCampo::tcStr, "AP05", "raizCNPJ", 8, 8, 1, raizCNPJ, "Raiz do CNPJ");
  // Only a revocation names an existing code; the other operations leave the group out. An idCsc
  // of 1 is written as 000001.
  if (indOP == pcn::TpcnIndOperacao::ioRevogaCSC) {
    Gerador.wGrupo("dadosCsc");
    Gerador.wCampo(TpcnTipoCampo::tcStr, "AP07", "idCsc", 6, 6, 1, AtLeastDigits(idCsc, 6), "Identificador do CSC");
    Gerador.wCampo(TpcnTipoCampo::tcStr, "AP08", "codigoCsc", 16, 16, 1, codigoCsc, "Código do CSC");
    Gerador.wGrupo("/dadosCsc");
  }
  Gerador.wGrupo("/admCscNFCe");
  return Gerador.ListaDeAlertas.empty();
}

std::string TAdmCSCNFCe::ObterNomeArquivo() const { return RequestTimeStamp() + "-ped-csc.xml"; }

}  // namespace nfe
