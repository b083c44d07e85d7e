// The SEFAZ operations of the NF-e component beyond the sale's road: correction letters,
// the voiding of a range of numbers, the NFC-e CSC administration and the national
// distribution of documents.
#include "nfe/administrar_csc_nfce.h"
#include "nfe/distribuicao_dfe.h"
#include "nfe/nfe_component.h"
#include "nfe/nfe_web_services.h"

bool TZOViNFe::EnviarCartaCorrecao(std::int64_t idLote) {
  // Whatever the caller had in EventoNFe() is discarded; CartaCorrecao() itself is only read and
  // can be sent again.
  eventoNFe_.Evento.Clear();
  const nfe::TInfEventoCollection& cartas = cartaCorrecao_.CCe.Evento;
  for (int i = 0; i < cartas.Count(); ++i) {
    const nfe::TInfEvento& origem = cartas[i].InfEvento;
    nfe::TInfEvento& evento = eventoNFe_.Evento.New().InfEvento;
    // The copy goes field by field, so a field of the letter that is not listed here does not
    // reach SEFAZ.
    evento.id = origem.id;
    evento.SetcOrgao(origem.cOrgao());
    evento.tpAmb = origem.tpAmb;
    evento.CNPJ = origem.CNPJ;
    evento.chNFe = origem.chNFe;
    evento.dhEvento = origem.dhEvento;
    // The type is set here, whatever the letter's own tpEvento says.
    evento.tpEvento = pcn::TpcnTpEvento::teCCe;
    evento.nSeqEvento = origem.nSeqEvento;
    evento.versaoEvento = origem.versaoEvento;
    evento.detEvento.versao = origem.detEvento.versao;
    evento.detEvento.descEvento = origem.detEvento.descEvento;
    evento.detEvento.SetxCondUso(origem.detEvento.xCondUso());
    evento.detEvento.xCorrecao = origem.detEvento.xCorrecao;
  }
  // EnviarEvento applies its own rules to the copies: no letters or more than 20 are refused, a
  // zero sequence becomes 1, and the tpAmb copied above is replaced by the configured environment.
  return EnviarEvento(idLote);
}

bool TZOViNFe::Inutilizar(const std::string& ACNPJ, const std::string& AJustificativa, int AAno, int ASerie,
                          int ANumInicial, int ANumFinal) {
  // The model is not a parameter: the configured ModeloDF decides whose numbers are voided.
  return WebServices().Inutiliza(ACNPJ, AJustificativa, AAno, Configuracoes().Geral().ModeloDFCodigo(), ASerie,
                                 ANumInicial, ANumFinal);
}

bool TZOViNFe::AdministrarCSC(const std::string& ARaizCNPJ, pcn::TpcnIndOperacao AIndOP, int AIdCSC,
                              const std::string& ACodigoCSC) {
  TAdministrarCSCNFCe& csc = WebServices().AdministrarCSCNFCe();
  csc.RaizCNPJ = ARaizCNPJ;
  csc.indOP = AIndOP;
  csc.idCsc = AIdCSC;
  csc.codigoCsc = ACodigoCSC;
  const bool resultado = csc.Executar();
  // When the host handles the refusal, GerarException returns and the caller gets false.
  if (!resultado) GerarException(csc.Msg());
  return resultado;
}

bool TZOViNFe::DistribuicaoDFe(int AcUFAutor, const std::string& ACNPJCPF, const std::string& AultNSU,
                               const std::string& ANSU, const std::string& AchNFe) {
  TDistribuicaoDFe& distribuicao = WebServices().DistribuicaoDFe();
  // All five fields are assigned on each call, empty ones included, because the client is kept
  // between calls. Otherwise the NSU of one query would still be set in a later query by AultNSU
  // and win over it.
  distribuicao.cUFAutor = AcUFAutor;
  distribuicao.CNPJCPF = ACNPJCPF;
  distribuicao.ultNSU = AultNSU;
  distribuicao.NSU = ANSU;
  distribuicao.chNFe = AchNFe;
  const bool resultado = distribuicao.Executar();
  if (!resultado) GerarException(distribuicao.Msg());
  return resultado;
}

// The three shortcuts choose the kind of query by leaving the other two criteria empty. Here only
// AultNSU is given, so neither ANSU nor AchNFe can take precedence.
bool TZOViNFe::DistribuicaoDFePorUltNSU(int AcUFAutor, const std::string& ACNPJCPF, const std::string& AultNSU) {
  return DistribuicaoDFe(AcUFAutor, ACNPJCPF, AultNSU, {}, {});
}

bool TZOViNFe::DistribuicaoDFePorNSU(int AcUFAutor, const std::string& ACNPJCPF, const std::string& ANSU) {
  return DistribuicaoDFe(AcUFAutor, ACNPJCPF, {}, ANSU, {});
}

bool TZOViNFe::DistribuicaoDFePorChaveNFe(int AcUFAutor, const std::string& ACNPJCPF, const std::string& AchNFe) {
  return DistribuicaoDFe(AcUFAutor, ACNPJCPF, {}, {}, AchNFe);
}
