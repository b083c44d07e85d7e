#include "nfe/ret_evento_nfe.h"

#include "nfe/leitura_resposta.h"
#include "nfe/model/nfe_event_codes.h"
#include "util/currency.h"
#include "util/xml_text.h"

namespace nfe {
namespace {

using pcn::TpcnTipoCampo;

util::Currency LerValor(pcn::TLeitor& leitor, std::string_view tag) {
  return util::Currency::FromDouble(leitor.rCampoDbl(TpcnTipoCampo::tcDe2, tag));
}

pcn::TpcnTpEvento LerTipoEvento(pcn::TLeitor& leitor) {
  bool ok = false;
  return pcn::TextoParaTpEventoNFe(ok, LerTexto(leitor, "tpEvento"));
}

}  // namespace

bool TRetEventoNFe::LerXml() {
  return LerSemExcecao([this] {
    const bool leuEvento = LerEvento();
    if (Leitor.rExtrai(1, "retEnvEvento").empty() && Leitor.rExtrai(1, "retEvento").empty()) return leuEvento;
    return LerResposta();
  });
}

// Levels: 1 evento, 2 infEvento or Signature, 3 detEvento, 4 dest or autXML. The event's own
// fields are read from the part of infEvento before its details, so that the CNPJ of an EPEC
// recipient never stands for the author's missing CNPJ.
bool TRetEventoNFe::LerEvento() {
  if (Leitor.rExtrai(1, "evento").empty()) return false;
  const std::string infEvento = Leitor.rExtrai(2, "infEvento");
  if (!infEvento.empty()) {
    InfEvento.id = Leitor.rAtributo("Id", "infEvento");
    pcn::TLeitor cabecalho;
    cabecalho.SetGrupo(infEvento.substr(0, infEvento.find("<detEvento")));
    InfEvento.SetcOrgao(LerInteiro(cabecalho, "cOrgao"));
    InfEvento.tpAmb = LerAmbiente(cabecalho);
    InfEvento.CNPJ = cabecalho.rCampoCNPJCPF();
    InfEvento.chNFe = LerTexto(cabecalho, "chNFe");
    InfEvento.dhEvento = LerDataHora(cabecalho, "dhEvento");
    InfEvento.tpEvento = LerTipoEvento(cabecalho);
    InfEvento.nSeqEvento = LerInteiro(cabecalho, "nSeqEvento");
    InfEvento.versaoEvento = cabecalho.rCampoStr(TpcnTipoCampo::tcDe2, "verEvento");
    if (!Leitor.rExtrai(3, "detEvento").empty()) LerDetalhes();
  }
  if (!Leitor.rExtrai(2, "Signature").empty()) LerAssinatura();
  return true;
}

void TRetEventoNFe::LerDetalhes() {
  TDetEvento& det = InfEvento.detEvento;
  bool ok = false;
  det.descEvento = LerTexto(Leitor, "descEvento");
  det.xCorrecao = LerTexto(Leitor, "xCorrecao");
  det.SetxCondUso(LerTexto(Leitor, "xCondUso"));
  det.nProt = LerTexto(Leitor, "nProt");
  det.xJust = LerTexto(Leitor, "xJust");
  det.cOrgaoAutor = LerInteiro(Leitor, "cOrgaoAutor");
  det.tpAutor = pcn::TextoParaTipoAutor(ok, LerTexto(Leitor, "tpAutor"));
  det.verAplic = LerTexto(Leitor, "verAplic");
  det.dhEmi = LerDataHora(Leitor, "dhEmi");
  det.tpNF = pcn::TextoParaTipoNFe(ok, LerTexto(Leitor, "tpNF"));
  det.IE = LerTexto(Leitor, "IE");
  det.dhEntrega = LerDataHora(Leitor, "dhEntrega");
  det.nDoc = LerTexto(Leitor, "nDoc");
  det.xNome = LerTexto(Leitor, "xNome");
  det.latGPS = Leitor.rCampoDbl(TpcnTipoCampo::tcDe6, "latGPS");
  det.longGPS = Leitor.rCampoDbl(TpcnTipoCampo::tcDe6, "longGPS");
  det.hashComprovante = LerTexto(Leitor, "hashComprovante");
  det.dhHashComprovante = LerDataHora(Leitor, "dhHashComprovante");
  det.nProtEvento = LerTexto(Leitor, "nProtEvento");
  det.tpAutorizacao = pcn::TextoParaAutorizacao(ok, LerTexto(Leitor, "tpAutorizacao"));

  if (!Leitor.rExtrai(4, "dest").empty()) {
    det.dest.UF = LerTexto(Leitor, "UF");
    det.dest.CNPJCPF = Leitor.rCampoCNPJCPF();
    det.dest.idEstrangeiro = LerTexto(Leitor, "idEstrangeiro");
    det.dest.IE = LerTexto(Leitor, "IE");
    det.vNF = LerValor(Leitor, "vNF");
    det.vICMS = LerValor(Leitor, "vICMS");
    det.vST = LerValor(Leitor, "vST");
  }
  for (int i = 1; !ExtrairItem(Leitor, 4, "autXML", i).empty(); ++i) det.autXML.New().CNPJCPF = Leitor.rCampoCNPJCPF();
}

void TRetEventoNFe::LerAssinatura() {
  signature.URI = Leitor.rAtributo("URI", "Reference");
  signature.DigestValue = LerTexto(Leitor, "DigestValue");
  signature.SignatureValue = LerTexto(Leitor, "SignatureValue");
  signature.X509Certificate = LerTexto(Leitor, "X509Certificate");
}

// The root (retEnvEvento or retEvento) is the current group; its header fields are the first
// of their names inside it, so a bare retEvento gives those of its own infEvento.
bool TRetEventoNFe::LerResposta() {
  versao = Leitor.rAtributo("versao");
  idLote = Leitor.rCampoInt64("idLote");
  tpAmb = LerAmbiente(Leitor);
  verAplic = LerTexto(Leitor, "verAplic");
  cOrgao = LerInteiro(Leitor, "cOrgao");
  cStat = LerInteiro(Leitor, "cStat");
  xMotivo = LerTexto(Leitor, "xMotivo");
  for (int i = 1; !ExtrairItem(Leitor, 2, "infEvento", i).empty(); ++i)
    LerRespostaDoEvento(retEvento.New().RetInfEvento);
  return true;
}

void TRetEventoNFe::LerRespostaDoEvento(TRetInfEvento& resposta) {
  resposta.XML = util::ConverterParaUTF8ComDeclaracao(Leitor.Grupo());
  resposta.Id = Leitor.rAtributo("Id", "infEvento");
  resposta.tpAmb = LerAmbiente(Leitor);
  resposta.verAplic = LerTexto(Leitor, "verAplic");
  resposta.cOrgao = LerInteiro(Leitor, "cOrgao");
  resposta.cStat = LerInteiro(Leitor, "cStat");
  resposta.xMotivo = LerTexto(Leitor, "xMotivo");
  resposta.chNFe = LerTexto(Leitor, "chNFe");
  resposta.tpEvento = LerTipoEvento(Leitor);
  resposta.xEvento = LerTexto(Leitor, "xEvento");
  resposta.nSeqEvento = LerInteiro(Leitor, "nSeqEvento");
  resposta.CNPJDest = LerTexto(Leitor, "CNPJDest");
  if (resposta.CNPJDest.empty()) resposta.CNPJDest = LerTexto(Leitor, "CPFDest");
  resposta.emailDest = LerTexto(Leitor, "emailDest");
  resposta.cOrgaoAutor = LerInteiro(Leitor, "cOrgaoAutor");
  resposta.dhRegEvento = LerDataHora(Leitor, "dhRegEvento");
  resposta.nProt = LerTexto(Leitor, "nProt");

  // The pending keys are walked by a reader of their own, so the walk over the answer's
  // events keeps its place instead of skipping from the start for every event.
  pcn::TLeitor pendentes;
  pendentes.SetArquivo(Leitor.Grupo());
  for (int j = 1; !ExtrairItem(pendentes, 1, "chNFePend", j).empty(); ++j)
    resposta.chNFePend.New().ChavePend = LerTexto(pendentes, "chNFePend");
}

}  // namespace nfe
