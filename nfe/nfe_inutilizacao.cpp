/*
 * Builds, signs and sends the request to void a number range, then joins request and answer into
 * one proof document. DefinirDadosMsg leaves two things that TratarResposta needs later: the
 * signed text in DadosMsg, which becomes the first half of the proof, and id_, which names its
 * file. The justification is checked when it is set and again before the request is written,
 * because an object that was never given one reaches the send with it empty.
 */
#include "nfe/nfe_inutilizacao.h"

#include "dfe/layout/layout_state_codes.h"
#include "nfe/answer_reading.h"
#include "nfe/inut_nfe.h"
#include "nfe/nfe_component.h"
#include "nfe/nfe_exception.h"
#include "nfe/saved_file_name.h"
#include "nfe/sefaz_status.h"
#include "util/files.h"
#include "util/plain_text.h"
#include "util/strings.h"
#include "util/xml_text.h"

namespace {

// Counted in characters, not UTF-8 bytes: "Falha na série" takes 15 bytes but has 14 characters,
// so it is refused.
constexpr std::size_t kMinimoJustificativa = 15;
// The digits of a voiding's Id: state, year, CNPJ, model, series and both numbers.
constexpr std::size_t kDigitosId = 41;

constexpr const char* kSemJustificativa =
    "Informar uma Justificativa para Inutilização de numeração da Nota Fiscal Eletronica";
constexpr const char* kJustificativaCurta =
    "A Justificativa para Inutilização de numeração da Nota Fiscal Eletronica deve ter no minimo 15 caracteres";

}  // namespace

TNFeInutilizacao::TNFeInutilizacao(TZOViNFe& AOwner) : TNFeWebService(AOwner) { TNFeInutilizacao::Clear(); }

void TNFeInutilizacao::Clear() {
  TNFeWebService::Clear();
  Identificar(pcn::TStatusZOViNFe::stNFeInutilizacao, pcn::TLayOut::LayNfeInutilizacao, "ped-inu", "inu");
  cabecalho_ = HeaderBeforeAnswer();
  id_.clear();
  protocolo_.clear();
  dhRecbto_ = {};
  xmlProcInutNFe_.clear();
  nomeArquivo_.clear();
}

// The old justification is dropped before the checks, so a refused text cannot leave the earlier
// one in force, whether or not LevantarErro returns.
void TNFeInutilizacao::SetJustificativa(const std::string& value) {
  const std::string texto = util::Trim(value);
  justificativa_.clear();
  if (texto.empty())
    LevantarErro(kSemJustificativa);
  else if (util::Utf8Length(texto) < kMinimoJustificativa)
    LevantarErro(kJustificativaCurta);
  else
    justificativa_ = texto;
}

// The model comes from this object's Modelo, not from the component's settings, and is checked
// before the lookup so that an unknown number stops here with its own message.
void TNFeInutilizacao::DefinirURL() {
  bool ok = false;
  const pcn::TpcnModeloDF modelo = pcn::TextoParaModeloDF(ok, std::to_string(Modelo));
  if (!ok) throw EZOViNFeException("Modelo Inválido: " + std::to_string(Modelo));
  const TConfiguracoesNFe& conf = ConfiguracoesNFe();
  LerServico(modelo, conf.WebServices().UF(), conf.WebServices().Ambiente,
             pcn::VersaoDFParaNumero(conf.Geral().VersaoDF));
}

// The layout version decides first, so the names used under UsesBahia310Names matter only below
// 4.00. In that branch a service name already present is kept, and the action is built on
// whichever name results.
void TNFeInutilizacao::DefinirServicoEAction() {
  if (VersaoDF400()) {
    DefinirServicoEActionPadrao("NFeInutilizacao4", "/nfeInutilizacaoNF");
  } else if (UsesBahia310Names(Modelo == 55)) {
    if (Servico().empty()) SetServico(ObterUrlWsdl() + "NfeInutilizacao");
    SetSoapAction(Servico() + "/NfeInutilizacao");
  } else {
    DefinirServicoComoAcao("NfeInutilizacao2");
  }
}

void TNFeInutilizacao::DefinirDadosMsg() {
  if (justificativa_.empty()) Interromper(kSemJustificativa);
  const TConfiguracoesNFe& conf = ConfiguracoesNFe();
  nfe::TinutNFe pedido;
  CopiarOpcoesGerador(pedido.Gerador.Opcoes);
  pedido.tpAmb = conf.WebServices().Ambiente;
  pedido.cUF = conf.WebServices().UFCodigo();
  pedido.ano = Ano;
  pedido.CNPJ = CNPJ;
  pedido.modelo = Modelo;
  pedido.serie = Serie;
  pedido.nNFIni = NumeroInicial;
  pedido.nNFFin = NumeroFinal;
  pedido.xJust = justificativa_;
  pedido.Versao = VersaoServico();
  pedido.GerarXML();
  // The Id is taken from the request after GerarXML; ObterPrefixoArquivo and the proof's file name
  // both depend on it.
  id_ = pedido.ID;

  const std::string falha = "Falha ao assinar Inutilização Nota Fiscal Eletrônica ";
  // Emptied before signing so that an empty message afterwards can only mean the signing gave
  // nothing, not that an earlier request was still there.
  SetDadosMsg("");
  AssinarDadosMsg(pedido.Gerador.ArquivoFormatoXML, "inutNFe", "infInut", "", "", "", falha);
  if (DadosMsg().empty()) Interromper(falha);
  // The declaration goes because this text is later placed inside ProcInutNFe, and XML allows a
  // declaration only at the very start of a document.
  SetDadosMsg(util::RetirarDeclaracaoXML(DadosMsg(), true));
}

bool TNFeInutilizacao::TratarResposta() {
  nfe::TRetInutNFe retorno;
  retorno.Leitor.SetArquivo(ExtrairRetorno({"nfeInutilizacaoNF2Result", "nfeInutilizacaoNFResult", "nfeResultMsg"}));
  // An answer that cannot be read is stopped here, before any field of this object takes a value
  // from it.
  nfe::RequireAnswerRead(retorno.LerXml(), retorno.failure);
  cabecalho_.Take(retorno);
  dhRecbto_ = retorno.dhRecbto;
  protocolo_ = retorno.nProt;
  SetMsg(cabecalho_.xMotivo);
  // Both a range voided now and one voided before go on to the proof; with any other status the
  // proof and file name keep the empty values Clear gave them.
  if (!nfe::Voided(cabecalho_.cStat) && !nfe::VoidedBefore(cabecalho_.cStat)) return false;

  TConfiguracoesNFe& conf = ConfiguracoesNFe();
  xmlProcInutNFe_ = std::string(util::kDeclaracaoUTF8) + "<ProcInutNFe versao=\"" + VersaoServico() + "\" xmlns=\"" +
                    ZOViNFe().GetNameSpaceURI() + "\">" + DadosMsg() + util::RetirarDeclaracaoXML(RetWS(), true) +
                    "</ProcInutNFe>";
  // The folder gets the CNPJ only when the settings separate files by it; otherwise an empty text
  // is passed.
  const std::string pasta = conf.Arquivos().GetPathInu(conf.Arquivos().SepararPorCNPJ ? CNPJ : std::string());
  // SomenteDigitos drops the letters "ID", leaving the 41 digits for the name. The name is set
  // even when Salvar is off and nothing is written.
  nomeArquivo_ = util::IncludeTrailingSlash(pasta) +
                 nfe::SavedFileName(util::SomenteDigitos(id_), kDigitosId, 1, "-procInutNFe.xml");
  if (conf.Arquivos().Salvar) Owner().Gravar(nomeArquivo_, xmlProcInutNFe_, {}, true);
  return nfe::Voided(cabecalho_.cStat);
}

std::string TNFeInutilizacao::ObterPrefixoArquivo() { return util::SomenteDigitos(id_); }

std::string TNFeInutilizacao::ObterMsgLog() {
  return FormatarLog(
      "Versão Layout: %s \r\nAmbiente: %s \r\nVersão Aplicativo: %s \r\nStatus Código: %s \r\nStatus Descrição: %s "
      "\r\nUF: %s \r\nRecebimento: %s \r\n",
      {cabecalho_.versao, pcn::TipoAmbienteParaTexto(cabecalho_.tpAmb), cabecalho_.verAplic,
       std::to_string(cabecalho_.cStat), cabecalho_.xMotivo, pcn::SiglaDoCodigoUF(cabecalho_.cUF),
       DataHoraLog(dhRecbto_)});
}
