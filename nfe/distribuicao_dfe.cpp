/*
 * Runs one query against the distribution service, from address to saved files. DefinirDadosMsg
 * copies the public query fields into a TDistDFeInt and keeps its text as the message;
 * TratarResposta reads the answer into retDistDFeInt_ and passes each docZip, in order, to
 * GuardarDocumento. That method names the document by its schema, chooses its folder by the
 * settings and writes it if they allow. The names gathered and the answer stay readable until
 * Clear, which replaces the reader.
 */
#include "nfe/distribuicao_dfe.h"

#include "dfe/layout/codes_events.h"
#include "dfe/layout/layout_text.h"
#include "nfe/answer_reading.h"
#include "nfe/dist_dfe_int.h"
#include "nfe/nfe_component.h"
#include "nfe/saved_file_name.h"
#include "nfe/sefaz_status.h"
#include "util/files.h"
#include "util/plain_text.h"
#include "util/strings.h"

namespace {

using pcn::TSchemaDFe;

constexpr std::size_t kDigitosChave = 44;
// An event's type, key and sequence.
constexpr std::size_t kDigitosEvento = 52;
constexpr const char* kTipoDFe = "NFe";

bool Evento(TSchemaDFe schema) { return schema == TSchemaDFe::schresEvento || schema == TSchemaDFe::schprocEventoNFe; }

// The file name of a received document by its schema; empty for schemas it does not save.
std::string NomeDoDocumento(const nfe::TdocZipCollectionItem& item, int posicao) {
  switch (item.schema) {
    case TSchemaDFe::schresNFe:
      return nfe::SavedFileName(util::SomenteDigitos(item.resDFe.chDFe), kDigitosChave, posicao, "-resNFe.xml");
    case TSchemaDFe::schresEvento: {
      const nfe::TresEvento& evento = item.resEvento;
      // The digits line up as type, key and a sequence padded to two places: type 110111, a
      // 44-digit key and sequence 1 give 6 + 44 + 2 = 52, the length kDigitosEvento expects.
      const std::string digitos = util::SomenteDigitos(pcn::TpEventoParaTexto(evento.tpEvento) + evento.chDFe +
                                                       pcn::InteiroComZeros(evento.nSeqEvento, 2));
      return nfe::SavedFileName(digitos, kDigitosEvento, posicao, "-resEventoNFe.xml");
    }
    case TSchemaDFe::schprocNFe:
      return nfe::SavedFileName(util::SomenteDigitos(item.resDFe.chDFe), kDigitosChave, posicao, "-nfe.xml");
    case TSchemaDFe::schprocEventoNFe:
      // A registered event already carries type, key and sequence in its Id, so dropping the
      // letters in front leaves the same 52 digits.
      return nfe::SavedFileName(util::SomenteDigitos(item.procEvento.Id), kDigitosEvento, posicao,
                                "-procEventoNFe.xml");
    default: return {};
  }
}

}  // namespace

// Clear creates the answer reader, which the accessor and the log dereference without a null
// check, so it has to run before the object is used. The qualified name states which override runs
// during construction.
TDistribuicaoDFe::TDistribuicaoDFe(TZOViNFe& AOwner) : TNFeWebService(AOwner) { TDistribuicaoDFe::Clear(); }

void TDistribuicaoDFe::Clear() {
  TNFeWebService::Clear();
  Identificar(pcn::TStatusZOViNFe::stDistDFeInt, pcn::TLayOut::LayDistDFeInt, "con-dist-dfe", "dist-dfe");
  SetBodyElement("nfeDistDFeInteresse");
  SetHeaderElement("");
  nomeArq_.clear();
  listaArqs_.clear();
  // A new reader drops the documents of the earlier answer; a reference taken from retDistDFeInt()
  // before this call no longer holds.
  retDistDFeInt_ = std::make_unique<nfe::TRetDistDFeInt>(kTipoDFe);
}

void TDistribuicaoDFe::DefinirURL() {
  const TConfiguracoesNFe& conf = ConfiguracoesNFe();
  LerServico(ModeloDaChave(chNFe), "AN", conf.WebServices().Ambiente, pcn::VersaoDFParaNumero(conf.Geral().VersaoDF));
}

void TDistribuicaoDFe::DefinirServicoEAction() {
  SetServico(ObterUrlWsdl() + "NFeDistribuicaoDFe");
  SetSoapAction(Servico() + "/nfeDistDFeInteresse");
}

void TDistribuicaoDFe::DefinirDadosMsg() {
  nfe::TDistDFeInt pedido(VersaoServico(), "xmlns=\"" + ZOViNFe().GetNameSpaceURI() + "\"", "nfeDadosMsg", "consChNFe",
                          "chNFe", true);
  CopiarOpcoesGerador(pedido.Gerador.Opcoes);
  pedido.tpAmb = ConfiguracoesNFe().WebServices().Ambiente;
  pedido.cUFAutor = cUFAutor;
  pedido.CNPJCPF = CNPJCPF;
  // Trimmed here because GerarXML picks the query by emptiness: an NSU of blanks must count as not
  // given, or it would be chosen over the key and go out as zero.
  pedido.ultNSU = util::Trim(ultNSU);
  pedido.NSU = util::Trim(NSU);
  pedido.Chave = util::Trim(chNFe);
  pedido.GerarXML();
  SetDadosMsg(pedido.Gerador.ArquivoFormatoXML);
}

bool TDistribuicaoDFe::TratarResposta() {
  retDistDFeInt_->Leitor.SetArquivo(ExtrairRetorno({"nfeDistDFeInteresseResult", "nfeResultMsg"}));
  nfe::RequireAnswerRead(retDistDFeInt_->LerXml(), retDistDFeInt_->failure);
  for (int i = 0; i < retDistDFeInt_->docZip.Count(); ++i) GuardarDocumento(i);
  SetMsg(retDistDFeInt_->xMotivo);
  return nfe::DistributionAnswered(retDistDFeInt_->cStat);
}

void TDistribuicaoDFe::GuardarDocumento(int indice) {
  nfe::TdocZipCollectionItem& item = retDistDFeInt_->docZip[indice];
  // Cleared before the early returns, so after a document with no content or no name NomeArq() is
  // empty instead of still naming the previous one.
  nomeArq_.clear();
  if (item.XML.empty()) return;
  const std::string nome = NomeDoDocumento(item, indice + 1);
  if (nome.empty()) return;
  // Listed before the settings are consulted: the list holds names of documents received,
  // including those the last step does not write.
  listaArqs_.push_back(nome);

  TArquivosConfNFe& arquivos = ConfiguracoesNFe().Arquivos();
  util::DateTime data = util::Now();
  if (arquivos.EmissaoPathNFe) {
    // Just one of the three groups is expected to hold a date, so the first one filled is taken:
    // emission, then event summary, then registered event. With none filled, the empty date goes
    // on to the folder choice.
    data = item.resDFe.dhEmi;
    if (data.IsEmpty()) data = item.resEvento.dhEvento;
    if (data.IsEmpty()) data = item.procEvento.dhEvento;
  }
  const nfe::TresDFe& resumo = item.resDFe;
  std::string pasta;
  if (item.schema == TSchemaDFe::schresEvento)
    pasta =
        arquivos.GetPathDownloadEvento(item.resEvento.tpEvento, resumo.xNome, item.resEvento.CNPJCPF, resumo.IE, data);
  else if (item.schema == TSchemaDFe::schprocEventoNFe)
    pasta =
        arquivos.GetPathDownloadEvento(item.procEvento.tpEvento, resumo.xNome, item.procEvento.CNPJ, resumo.IE, data);
  else
    pasta = arquivos.GetPathDownload(resumo.xNome, resumo.CNPJCPF, resumo.IE, data);
  // The path is recorded even when the settings keep the file from being written, so a name here
  // does not prove that the file exists.
  item.NomeArq = util::IncludeTrailingSlash(pasta) + nome;
  nomeArq_ = item.NomeArq;

  // Salvar governs every document; an event needs SalvarEvento as well. With Salvar on and
  // SalvarEvento off, a schresNFe is written and a schresEvento is not.
  if (arquivos.Salvar && (!Evento(item.schema) || arquivos.SalvarEvento)) Owner().Gravar(nome, item.XML, pasta, true);
}

std::string TDistribuicaoDFe::ObterMsgLog() {
  const nfe::TRetDistDFeInt& retorno = *retDistDFeInt_;
  // The placeholders are filled by position: the eight values must keep the order of the eight
  // labels.
  return FormatarLog(
      "Versão Layout: %s \r\nAmbiente: %s \r\nVersão Aplicativo: %s \r\nStatus Código: %s \r\nStatus Descrição: %s "
      "\r\nResposta: %s \r\nÚltimo NSU: %s \r\nMáximo NSU: %s \r\n",
      {retorno.versao, pcn::TipoAmbienteParaTexto(retorno.tpAmb), retorno.verAplic, std::to_string(retorno.cStat),
       retorno.xMotivo, DataHoraLog(retorno.dhResp), retorno.ultNSU, retorno.maxNSU});
}

std::string TDistribuicaoDFe::ObterMsgErro(const std::exception&) {
  return "WebService Distribuição de DFe:\r\n- Inativo ou Inoperante tente novamente.";
}
