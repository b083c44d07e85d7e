/*
 * Chooses the address for a batch of documents and merges protocols into them. The first document
 * stands for the batch: its version, model and state select the layout and the service, and the
 * settings fill in when the list is empty. For a protocol, AtualizarNota drives the free functions
 * in a fixed order: check, build the nfeProc, copy the fields, replace the text, save. The checks
 * and the build report failure by throwing, which keeps the later steps from touching the
 * document.
 */
#include "nfe/document_list_service.h"

#include "dfe/layout/layout_state_codes.h"
#include "nfe/nfe_component.h"
#include "nfe/nfe_exception.h"
#include "nfe/notas_fiscais.h"
#include "nfe/sefaz_status.h"
#include "util/files.h"
#include "util/plain_text.h"
#include "util/strings.h"
#include "util/xml_text.h"

namespace nfe {
namespace {

constexpr const char* kSchemaNfeProc = "procNFe";

[[noreturn]] void DigestoNaoConfere(const std::string& documento) {
  throw EZOViNFeException("DigestValue do documento " + documento + " não confere.");
}

}  // namespace

DocumentListService::DocumentListService(TZOViNFe& AOwner, TNotasFiscais& ANotasFiscais)
    : TNFeWebService(AOwner), notasFiscais_(ANotasFiscais) {}

pcn::TpcnVersaoDF DocumentListService::VersaoDoLote() const {
  if (notasFiscais_.Count() == 0) return ConfiguracoesNFe().Geral().VersaoDF;
  bool ok = false;
  return pcn::NumeroParaVersaoDF(ok, notasFiscais_.Items(0).NFe.infNFe.GetVersao());
}

bool DocumentListService::SemCabecalhoSoap() const { return VersaoDoLote() == pcn::TpcnVersaoDF::ve400; }

void DocumentListService::DefinirURLDoLote(pcn::TLayOut autorizacao, pcn::TLayOut recepcao) {
  const TConfiguracoesNFe& conf = ConfiguracoesNFe();
  pcn::TpcnModeloDF modelo = conf.Geral().ModeloDF();
  int codigoUF = conf.WebServices().UFCodigo();
  if (notasFiscais_.Count() > 0) {
    const pcn::TIde& ide = notasFiscais_.Items(0).NFe.Ide;
    // Model 65 is the NFC-e; any other number is handled as an NF-e.
    modelo = ide.modelo == 65 ? pcn::TpcnModeloDF::moNFCe : pcn::TpcnModeloDF::moNFe;
    codigoUF = ide.cUF;
    // Checked before tpAmb_ and the layout are set, so a refused batch leaves those of the
    // previous call in place.
    if (ide.tpAmb != conf.WebServices().Ambiente)
      throw EZOViNFeException(
          "Ambiente do XML (tpAmb) é diferente do configurado no Componente (Configuracoes.WebServices.Ambiente)");
  }
  tpAmb_ = conf.WebServices().Ambiente;
  const pcn::TpcnVersaoDF versao = VersaoDoLote();
  // Kept in a member because LayoutDeAutorizacao() answers from it later; the layout and the flag
  // must be set together.
  autorizacao_ = TZOViNFe::EhAutorizacao(versao, modelo, codigoUF);
  SetLayout(autorizacao_ ? autorizacao : recepcao);
  LerServico(modelo, ZOViNFe().SecaoDoEstado(pcn::SiglaDoCodigoUF(codigoUF)), tpAmb_, pcn::VersaoDFParaNumero(versao));
}

// XML_NFe, XML_prot and Versao are left out: BuildNfeProc sets those on a TProcNFe of its own. A
// field added to the protocol has to be added here too, or it will not reach the document.
void CopyProtocolFields(const pcn::TProcNFe& protocolo, pcn::TProcNFe& procNFe) {
  procNFe.tpAmb = protocolo.tpAmb;
  procNFe.verAplic = protocolo.verAplic;
  procNFe.chNFe = protocolo.chNFe;
  procNFe.dhRecbto = protocolo.dhRecbto;
  procNFe.fusoRecbto = protocolo.fusoRecbto;
  procNFe.nProt = protocolo.nProt;
  procNFe.infProtId = protocolo.infProtId;
  procNFe.digVal = protocolo.digVal;
  procNFe.cStat = protocolo.cStat;
  procNFe.xMotivo = protocolo.xMotivo;
  procNFe.cMsg = protocolo.cMsg;
  procNFe.xMsg = protocolo.xMsg;
}

NotaFiscal* FindDocument(TNotasFiscais& notas, const std::string& chave) {
  // A linear search by exact text, so a key with blanks or a prefix finds nothing. The pointer
  // refers to the list's own document, and changes through it are changes to the list.
  for (int i = 0; i < notas.Count(); ++i)
    if (notas.Items(i).NumID() == chave) return &notas.Items(i);
  return nullptr;
}

void RequireProtocolOf(const pcn::TProcNFe& protocolo, NotaFiscal& nota) {
  const std::string documento = nota.NumID();
  const auto recusar = [&](const std::string& motivo) {
    throw EZOViNFeException("Protocolo recusado para o documento " + documento + ": " + motivo + ".");
  };
  if (protocolo.chNFe != documento) recusar("é da chave \"" + protocolo.chNFe + "\"");
  if (!Processed(protocolo.cStat))
    recusar("situação " + std::to_string(protocolo.cStat) + " não é de uso autorizado ou denegado");
  // Has to come before the comparison: an unsigned document has an empty DigestValue too, and two
  // empty texts would match.
  if (protocolo.digVal.empty()) recusar("sem DigestValue");
  if (protocolo.digVal != nota.NFe.signature.DigestValue) DigestoNaoConfere(documento);
  // Its DigestValue is this very text's only when its signature covers the text.
  if (const std::string& falha = nota.SignatureFault(); !falha.empty())
    recusar("o texto do documento não confere com a assinatura dele (" + falha + ")");
  if (protocolo.tpAmb != nota.NFe.Ide.tpAmb)
    recusar("ambiente " + pcn::TipoAmbienteParaTexto(protocolo.tpAmb) + " diferente do documento");
}

void CheckGivenDigest(const pcn::TProcNFe& protocolo, const NotaFiscal& nota, bool validarDigest) {
  const std::string& digest = nota.NFe.signature.DigestValue;
  // A missing digest on either side passes without an error, unlike in RequireProtocolOf, where an
  // empty protocol digest is refused.
  if (validarDigest && !protocolo.digVal.empty() && !digest.empty() && protocolo.digVal != digest)
    DigestoNaoConfere(nota.NumID());
}

std::string BuildNfeProc(const std::string& documento, const std::string& protocolo, const std::string& versao,
                         const TDFeWebService& servico, TZOViNFe& componente) {
  pcn::TProcNFe nfeProc;
  // XML allows a declaration only at the very start, so one left inside the nfeProc group would
  // make the whole malformed.
  nfeProc.XML_NFe = util::RetirarDeclaracaoXML(documento, false);
  nfeProc.XML_prot = protocolo;
  nfeProc.Versao = versao;
  servico.CopiarOpcoesGerador(nfeProc.Gerador.Opcoes);
  if (!nfeProc.GerarXML()) {
    std::string alertas;
    for (const std::string& alerta : nfeProc.Gerador.ListaDeAlertas) alertas += "\r\n" + alerta;
    throw EZOViNFeException("Falha ao montar o documento autorizado (nfeProc)" + alertas);
  }
  // The protocol goes in as received, so the whole is read back as libxml2 reads it (no
  // entity, no network, its depth limit) and checked against the layout's schema.
  double versaoSchema = componente.TextoParaVersao(versao);
  const std::string schema = componente.LocalizarArquivoSchema(kSchemaNfeProc, versaoSchema);
  // Preset for the case without a schema file: the condition below then stops before Validar, and
  // this is the text reported. When a schema is found, erro is handed to Validar.
  std::string erro = "schema " + std::string(kSchemaNfeProc) + " " + versao + " não encontrado";
  if (schema.empty() || !componente.SSL().Validar(nfeProc.Gerador.ArquivoFormatoXML, schema, erro))
    throw EZOViNFeException("Protocolo da SEFAZ recusado: o documento autorizado (nfeProc) não segue o leiaute: " +
                            util::AnswerExcerpt(erro));
  return nfeProc.Gerador.ArquivoFormatoXML;
}

void SaveUpdatedDocument(NotaFiscal& nota, TZOViNFe& componente) {
  const TArquivosConfNFe& arquivos = componente.Configuracoes().Arquivos();
  if (!arquivos.Salvar || (arquivos.SalvarApenasNFeProcessadas && !nota.Processada())) return;
  std::string gravado;
  // The file the document came from is rewritten only if it is still there; otherwise gravado
  // stays empty and the default name below is the one written.
  if (!nota.NomeArq().empty() && util::FileExists(nota.NomeArq())) {
    componente.Gravar(nota.NomeArq(), nota.XMLOriginal(), {}, true);
    gravado = nota.NomeArq();
  }
  // A document loaded from a path other than its default ends up in two files, one already at its
  // default path in one.
  if (gravado != nota.CalcularNomeArquivoCompleto()) nota.GravarXML();
}

NotaFiscal* DocumentListService::NotaDaChave(const std::string& chave) const {
  return FindDocument(notasFiscais_, chave);
}

void DocumentListService::AtualizarNota(NotaFiscal& nota, const pcn::TProcNFe& protocolo,
                                        const std::string& xmlProtocolo) {
  // A processed status is checked in full whatever the settings say; for the rest, ValidarDigest
  // decides whether the digests are compared.
  if (Processed(protocolo.cStat))
    RequireProtocolOf(protocolo, nota);
  else
    CheckGivenDigest(protocolo, nota, ConfiguracoesNFe().Geral().ValidarDigest);

  // A rejection or other unprocessed status changes the protocol fields alone: the document's text
  // and its file stay as they were.
  if (!Processed(protocolo.cStat)) {
    CopyProtocolFields(protocolo, nota.NFe.procNFe);
    return;
  }
  // Nothing of a protocol that cannot be stored reaches the document.
  const std::string nfeProc = BuildNfeProc(nota.XMLAssinado(), xmlProtocolo, VersaoServico(), *this, ZOViNFe());
  CopyProtocolFields(protocolo, nota.NFe.procNFe);
  // Must precede the save, which writes XMLOriginal() over the existing file; in the other order
  // that file would keep the text without its protocol.
  nota.SetXMLOriginal(nfeProc);
  SaveUpdatedDocument(nota, ZOViNFe());
}

}  // namespace nfe
