/*
 * Carries one fiscal document between its tree and its XML text and issues it from there. Two
 * private texts hold the state: xmlOriginal_, the current text, and xmlAssinado_, filled only
 * while that text holds a signature. Signing regenerates the text from the tree, signs infNFe,
 * reads the signature back into the tree and, for model 65, computes the QR data from that digest
 * and inserts them. Loading goes the other way, storing the text and then filling the tree.
 * SetXMLOriginal drops the cached signature verdict with each new text, while signing sets that
 * verdict itself.
 */
#include "nfe/nota_fiscal.h"

#include "dfe/base/xml_documento.h"
#include "dfe/declaracao_xml.h"
#include "dfe/layout/access_key_parts.h"
#include "dfe/layout/layout_state_codes.h"
#include "dfe/layout/leitor.h"
#include "dfe/layout/time_zone.h"
#include "nfe/dfe_report.h"
#include "nfe/nfe_component.h"
#include "nfe/nfe_exception.h"
#include "util/files.h"
#include "util/plain_text.h"
#include "util/strings.h"
#include "util/xml_tag.h"

namespace {

constexpr const char* kElementoNFe = "NFe";
constexpr const char* kElementoAssinado = "infNFe";

// The NFe element of a document text, standing alone with its namespace; empty when absent.
std::string ElementoNFe(const std::string& xml) {
  return dfe::ExtrairElementoComNamespace(xml, kElementoNFe, pcn::kNamespaceNFe);
}

std::string Linhas(const std::vector<std::string>& linhas) {
  std::string texto;
  for (const std::string& linha : linhas) texto += linha + "\r\n";
  return texto;
}

// The moment the document was issued: its date-time at the offset dhEmi was read with, or,
// for a document built here, at the one its writer gives it.
std::time_t MomentoDaEmissao(const pcn::TIde& ide) {
  const std::string fuso =
      !ide.fusoEmi.empty() ? ide.fusoEmi : pcn::ObterFusoHorario(pcn::SiglaDoCodigoUF(ide.cUF), ide.dEmi);
  // dEmi holds local time, so it is moved to UTC by the offset before it becomes a time_t: 10:00
  // at -03:00 gives 13:00 UTC.
  return pcn::MudarDeFuso(ide.dEmi, fuso, "+00:00").ToTimeTUtc();
}

// The text without the default-namespace declarations of the NF-e layout.
std::string SemNamespacePadrao(const std::string& xml) {
  const std::string ns(pcn::kNamespaceNFe);
  // The leading space belongs to each pattern, so the opening tag loses the attribute together
  // with its separator. Both quote styles are handled, as XML allows either.
  return util::ReplaceAll(util::ReplaceAll(xml, " xmlns=\"" + ns + "\"", ""), " xmlns='" + ns + "'", "");
}

}  // namespace

NotaFiscal::NotaFiscal(TZOViNFe& componente) : componente_(componente) {
  const TConfiguracoesNFe& conf = componente.Configuracoes();
  NFe.Ide.modelo = conf.Geral().ModeloDFCodigo();
  NFe.infNFe.SetVersao(pcn::VersaoDFParaNumero(conf.Geral().VersaoDF));
  NFe.Ide.tpNF = pcn::TpcnTipoNFe::tnSaida;
  NFe.Ide.indPag = pcn::TpcnIndicadorPagamento::ipVista;
  NFe.Ide.verProc = "ZOViNFe";
  NFe.Ide.tpAmb = conf.WebServices().Ambiente;
  NFe.Ide.tpEmis = conf.Geral().FormaEmissao;
  // Without a linked report tpImp keeps the value the tree starts with.
  if (const TZOViDFeDANFeReport* report = componente.DANFE()) NFe.Ide.tpImp = report->TipoDANFE();
  for (pcn::TEndereco* endereco : {&NFe.Emit.EnderEmit, &NFe.Dest.EnderDest}) {
    endereco->xPais = pcn::kNomePaisBrasil;
    endereco->cPais = pcn::kCodigoPaisBrasil;
  }
  NFe.Emit.EnderEmit.nro = "SEM NUMERO";
}

// escritor_, leitor_ and componente_ are left alone: the writer and reader were built on this
// object's own NFe and must go on working on it. The cached verdict is copied with the texts it
// describes.
void NotaFiscal::Assign(const NotaFiscal& origem) {
  if (&origem == this) return;
  NFe.Assign(origem.NFe);
  xmlOriginal_ = origem.xmlOriginal_;
  xmlAssinado_ = origem.xmlAssinado_;
  nomeArq_ = origem.nomeArq_;
  alertas_ = origem.alertas_;
  erroValidacao_ = origem.erroValidacao_;
  erroValidacaoCompleto_ = origem.erroValidacaoCompleto_;
  signatureFault_ = origem.signatureFault_;
}

void NotaFiscal::SetXMLOriginal(const std::string& value) {
  xmlOriginal_ = dfe::XMLComDeclaracaoUTF8(value, true);
  // The cached verdict speaks of the previous text; kept, it would answer SignatureFault for a
  // text that was not checked.
  signatureFault_.reset();
  // A text without a signature empties xmlAssinado_, so XMLParaConferir falls back to the new text
  // and XMLAssinado signs again instead of returning the old signed one.
  if (dfe::ContemAssinaturaXML(xmlOriginal_))
    xmlAssinado_ = xmlOriginal_;
  else
    xmlAssinado_.clear();
}

const std::string& NotaFiscal::XMLAssinado() {
  // Reading can therefore do all that Assinar does: regenerate the text, use the certificate,
  // write a file and raise its errors.
  if (xmlAssinado_.empty()) Assinar();
  return xmlAssinado_;
}

bool NotaFiscal::Confirmada() const { return TZOViNFe::CstatConfirmada(cStat()); }

bool NotaFiscal::Processada() const { return TZOViNFe::CstatProcessado(cStat()); }

bool NotaFiscal::Cancelada() const { return TZOViNFe::CstatCancelada(cStat()); }

// An ID made of NFe and 44 digits gives just the digits; an empty ID gives an empty key, which
// CalcularNomeArquivoCompleto refuses.
std::string NotaFiscal::NumID() const { return util::SomenteDigitos(NFe.infNFe.ID); }

// Runs before each generation, so a setting changed since the last one takes effect.
void NotaFiscal::AplicarOpcoesDoEscritor() {
  const TConfiguracoesNFe& conf = componente_.Configuracoes();
  const TGeralConfNFe& geral = conf.Geral();
  const TArquivosConfNFe& arquivos = conf.Arquivos();
  pcn::TGeradorOpcoes& gerador = escritor_.Gerador.Opcoes;
  gerador.FormatoAlerta = geral.FormatoAlerta();
  gerador.RetirarAcentos = geral.RetirarAcentos;
  gerador.RetirarEspacos = geral.RetirarEspacos;
  gerador.IdentarXML = geral.IdentarXML;
  pcn::TNFeW::TGeradorOpcoes& opcoes = escritor_.Opcoes;
  opcoes.NormatizarMunicipios = arquivos.NormatizarMunicipios;
  opcoes.PathArquivoMunicipios = arquivos.PathArquivoMunicipios;
  opcoes.CamposFatObrigatorios = geral.CamposFatObrigatorios;
  opcoes.ForcarGerarTagRejeicao938 = geral.ForcarGerarTagRejeicao938;
  opcoes.ForcarGerarTagRejeicao906 = geral.ForcarGerarTagRejeicao906;
  opcoes.GerarTXTSimultaneamente = false;
  pcn::ConfiguracaoFusoHorario().Assign(conf.WebServices().TimeZoneConf);
  escritor_.IdCSRT = conf.RespTec().IdCSRT;
  escritor_.CSRT = conf.RespTec().CSRT;
}

std::string NotaFiscal::GerarXML() {
  const std::string idAnterior = NFe.infNFe.ID;
  AplicarOpcoesDoEscritor();
  escritor_.GerarXml();
  SetXMLOriginal(escritor_.Gerador.ArquivoFormatoXML);
  // A file name already chosen follows a changed key: the folder is kept and the name becomes the
  // new key plus -nfe.xml. With an unchanged key the name stays as it was set, and an unset name
  // stays unset.
  if (!nomeArq_.empty() && NFe.infNFe.ID != idAnterior)
    nomeArq_ = CalcularNomeArquivoCompleto({}, util::ExtractFilePath(nomeArq_));
  // Replaces the alerts of the previous generation; AcrescentarQRCode later adds its own to these.
  alertas_ = Linhas(escritor_.Gerador.ListaDeAlertas);
  return xmlOriginal_;
}

void NotaFiscal::Assinar() {
  const bool nfce = NFe.Ide.modelo == 65;
  if (nfce) componente_.VerificarCSC();
  IDFeSSL& ssl = componente_.SSL();
  if (!componente_.OnAntesDeAssinar()) ssl.ValidarCNPJCertificado(NFe.Emit.CNPJCPF);
  // The QR data of an earlier signing are made again from the new signature; their group
  // goes into the signed text after signing.
  if (nfce) NFe.infNFeSupl = pcn::TinfNFeSupl();
  // Signing starts from the tree, so a text loaded earlier is replaced and edits made to NFe since
  // then are included.
  GerarXML();
  // The signed text is stored once its QR data are in too.
  std::string assinado =
      dfe::XMLComDeclaracaoUTF8(ssl.Assinar(xmlOriginal_, kElementoNFe, kElementoAssinado, "", "", "", ""), true);
  // Must come before the QR step, which uses the DigestValue this call puts into the tree.
  LerAssinatura(assinado);
  if (nfce) AcrescentarQRCode(assinado);
  xmlOriginal_ = std::move(assinado);
  xmlAssinado_ = xmlOriginal_;
  // An empty string means no fault, an unset optional means not checked yet; SignatureFault
  // therefore does not verify the signature made here.
  signatureFault_ = std::string();
  const TArquivosConfNFe& arquivos = componente_.Configuracoes().Arquivos();
  // With SalvarApenasNFeProcessadas set, nothing is written at this point. A name computed because
  // nomeArq_ is empty serves this save only and is not remembered.
  if (arquivos.Salvar && !arquivos.SalvarApenasNFeProcessadas)
    componente_.Gravar(nomeArq_.empty() ? CalcularNomeArquivoCompleto() : nomeArq_, xmlAssinado_, {}, true);
}

void NotaFiscal::LerAssinatura(const std::string& assinado) {
  pcn::TLeitor leitor;
  leitor.SetArquivo(assinado);
  leitor.rExtrai(1, "Signature");
  pcn::TSignature& assinatura = NFe.signature;
  assinatura.URI = leitor.rAtributo("URI", "Reference");
  assinatura.DigestValue = leitor.rCampoStr(pcn::TpcnTipoCampo::tcStr, "DigestValue");
  assinatura.SignatureValue = leitor.rCampoStr(pcn::TpcnTipoCampo::tcStr, "SignatureValue");
  assinatura.X509Certificate = leitor.rCampoStr(pcn::TpcnTipoCampo::tcStr, "X509Certificate");
}

void NotaFiscal::AcrescentarQRCode(std::string& assinado) {
  PreencherQRCode();
  // The group goes after infNFe, outside the signed element, exactly as the writer writes
  // it; the rest of the document is the signed text already, so it is not written again.
  escritor_.GerarXmlInfNFeSupl();
  // The group is inserted at the end of infNFe, whose own bytes stay as they were. The signature
  // refers to that element, so its digest still holds.
  const std::optional<util::XmlElementSpan> infNFe = util::FindElement(assinado, kElementoAssinado);
  if (!infNFe) throw EZOViNFeException("infNFe não encontrada no XML assinado");
  assinado.insert(infNFe->end, escritor_.Gerador.ArquivoFormatoXML);
  // Added to the alerts GerarXML left, which an assignment would lose.
  alertas_ += Linhas(escritor_.Gerador.ListaDeAlertas);
}

void NotaFiscal::PreencherQRCode() {
  const auto [qrCode, urlChave] = QRCodeCalculado();
  NFe.infNFeSupl.qrCode = qrCode;
  NFe.infNFeSupl.urlChave = urlChave;
}

// Computes without writing to the tree, which lets PreencherQRCode store the result and
// QRCodeFault compare it with what the document carries. The digest comes from NFe.signature, so
// the signature must already be in the tree.
std::pair<std::string, std::string> NotaFiscal::QRCodeCalculado() const {
  const std::string estrangeiro = util::Trim(NFe.Dest.idEstrangeiro);
  // A foreign identification wins over CNPJCPF; when both are blank after trimming, the recipient
  // passed on is empty.
  const std::string destinatario = estrangeiro.empty() ? util::Trim(NFe.Dest.CNPJCPF) : estrangeiro;
  const double versao = NFe.infNFe.GetVersao();
  const pcn::TIde& ide = NFe.Ide;
  return {componente_.GetURLQRCode(ide.cUF, ide.tpAmb, NumID(), destinatario, ide.dEmi, NFe.Total.ICMSTot.vNF,
                                   NFe.Total.ICMSTot.vICMS, NFe.signature.DigestValue, versao),
          versao >= 4 ? componente_.GetURLConsultaNFCe(ide.cUF, ide.tpAmb, versao) : std::string()};
}

std::string NotaFiscal::QRCodeFault() const {
  if (NFe.Ide.modelo != 65) return {};
  std::pair<std::string, std::string> calculado;
  // A failure to compute, such as a missing CSC, becomes the reported reason instead of reaching
  // the caller as an exception.
  try {
    calculado = QRCodeCalculado();
  } catch (const std::exception& e) {
    return std::string("QR Code não calculado: ") + e.what();
  }
  const auto falta = [](const char* campo, const std::string& lido, const std::string& esperado) -> std::string {
    // Equality is exact, so even a difference in letter case counts. An empty expected value, as
    // for urlChave below layout 4.00, is matched only by an empty one.
    if (lido == esperado) return {};
    return lido.empty() ? std::string("sem ") + campo
                        : std::string(campo) + " diferente do que este PDV calcula para ela";
  };
  const std::string qrCode = falta("qrCode", NFe.infNFeSupl.qrCode, calculado.first);
  // The address is compared only once the code agrees, so at most one reason is returned.
  return qrCode.empty() ? falta("urlChave", NFe.infNFeSupl.urlChave, calculado.second) : qrCode;
}

const std::string& NotaFiscal::XMLParaConferir() const { return xmlAssinado_.empty() ? xmlOriginal_ : xmlAssinado_; }

void NotaFiscal::Validar() {
  bool ok = false;
  const double versao = NFe.infNFe.GetVersao();
  // Only 65 selects the NFC-e; any other number is checked as an NF-e.
  const pcn::TpcnModeloDF modelo = NFe.Ide.modelo == 65 ? pcn::TpcnModeloDF::moNFCe : pcn::TpcnModeloDF::moNFe;
  const pcn::TLayOut layout = TZOViNFe::EhAutorizacao(pcn::NumeroParaVersaoDF(ok, versao), modelo, NFe.Ide.cUF)
                                  ? pcn::TLayOut::LayNfeAutorizacao
                                  : pcn::TLayOut::LayNfeRecepcao;
  // Only the NFe element goes to the schema, so a surrounding nfeProc takes no part in the check.
  // When the element is absent, the condition below skips the schema call and erro keeps its
  // starting text.
  const std::string elemento = ElementoNFe(XMLParaConferir());
  std::string erro = "NFe não encontrada no XML";
  const bool valido =
      !elemento.empty() && componente_.SSL().Validar(elemento, componente_.GerarNomeArqSchema(layout, versao), erro);
  if (valido) return;
  erroValidacao_ = "Falha na validação dos dados da nota: " + std::to_string(NFe.Ide.nNF) + "\r\n" + alertas_;
  // Both texts are stored whichever one is raised, so the schema's message remains available
  // through ErroValidacaoCompleto when the setting hides it.
  erroValidacaoCompleto_ = erroValidacao_ + "\r\n" + erro;
  throw EZOViNFeException(componente_.Configuracoes().Geral().ExibirErroSchema ? erroValidacaoCompleto_
                                                                               : erroValidacao_);
}

bool NotaFiscal::ConferirAssinatura(std::string& erro, bool doCertificadoDoComponente) const {
  const std::string elemento = ElementoNFe(XMLParaConferir());
  erro = "NFe não encontrada no XML";
  if (elemento.empty()) return false;
  IDFeSSL& ssl = componente_.SSL();
  if (!doCertificadoDoComponente) return ssl.VerificarAssinatura(elemento, erro, kElementoAssinado, "", "", "", "");
  // The signer must be of the company the access key names, not of whatever emit/CNPJ the
  // signed text claims: a text of another company under the shop's key is not the shop's.
  const std::string daChave = pcn::CNPJCPFDaChave(NumID());
  // Compared as plain strings, so the emitter's number has to be written in the same form as the
  // one taken from the key.
  if (NFe.Emit.CNPJCPF != daChave) {
    erro = "o emitente do documento (CNPJ " + NFe.Emit.CNPJCPF + ") não é o da chave de acesso (CNPJ " + daChave + ")";
    return false;
  }
  return ssl.VerificarAssinaturaDoCertificado(elemento, erro, kElementoAssinado, {daChave, MomentoDaEmissao(NFe.Ide)});
}

bool NotaFiscal::VerificarAssinatura() {
  std::string erro;
  // Checks the text anew on each call and leaves signatureFault_ alone, unlike SignatureFault,
  // which keeps its answer.
  const bool valido = ConferirAssinatura(erro, false);
  if (!valido)
    erroValidacao_ = "Falha na validação da assinatura da nota: " + std::to_string(NFe.Ide.nNF) + "\r\n" + erro;
  return valido;
}

namespace {

// A failed check may bring no message, and an empty string stands for no fault, so a fixed reason
// is supplied; without it the failure would be cached and returned as success.
std::string FalhaDaAssinatura(const std::string& erro) { return erro.empty() ? "SignatureValue não confere" : erro; }

}  // namespace

const std::string& NotaFiscal::SignatureFault() {
  if (!signatureFault_) {
    std::string erro;
    signatureFault_ = ConferirAssinatura(erro, false) ? std::string() : FalhaDaAssinatura(erro);
  }
  return *signatureFault_;
}

std::string NotaFiscal::OwnSignatureFault() {
  // A known fault settles the matter, since a signature that fails the plain check cannot pass the
  // stricter one. A known empty verdict does not: it says nothing about whose certificate signed.
  if (signatureFault_ && !signatureFault_->empty()) return *signatureFault_;
  std::string erro;
  // This failure is not cached, because the signature may still be valid for the text while
  // belonging to someone else.
  if (!ConferirAssinatura(erro, true)) return FalhaDaAssinatura(erro);
  // Made with the component's certificate, it is the signature of the text too.
  signatureFault_ = std::string();
  return {};
}

// The verdict lasts until SetXMLOriginal stores another text.
void NotaFiscal::ConfirmarTextoAssinado() { signatureFault_ = std::string(); }

bool NotaFiscal::LerXML(const std::string& AXML) {
  // The text is stored before it is read, so when the reader raises, the object already holds the
  // new text.
  SetXMLOriginal(AXML);
  // The fields' entities are decoded by the reader, once: decoding the whole text first
  // would decode them twice and turn escaped markup inside a text into elements.
  leitor_.Leitor.SetArquivo(SemNamespacePadrao(xmlOriginal_));
  leitor_.LerXml();
  return true;
}

std::string NotaFiscal::CalcularNomeArquivoCompleto(const std::string& NomeArquivo, const std::string& PathArquivo) {
  std::string nome = NomeArquivo;
  if (nome.empty()) {
    const std::string id = NumID();
    if (id.empty()) throw EZOViNFeException("ID Inválido. Impossível Salvar XML");
    nome = id + "-nfe.xml";
  }
  if (!util::ExtractFilePath(nome).empty()) return nome;
  if (!PathArquivo.empty()) return util::IncludeTrailingSlash(PathArquivo) + nome;
  TArquivosConfNFe& arquivos = componente_.Configuracoes().Arquivos();
  // EmissaoPathNFe makes the emission date choose the folder; otherwise GetPathNFe receives a
  // default DateTime.
  const util::DateTime data = arquivos.EmissaoPathNFe ? NFe.Ide.dEmi : util::DateTime();
  return util::IncludeTrailingSlash(arquivos.GetPathNFe(data, NFe.Emit.CNPJCPF, NFe.Emit.IE, NFe.Ide.modelo)) + nome;
}

bool NotaFiscal::GravarXML(const std::string& NomeArquivo, const std::string& PathArquivo) {
  if (xmlOriginal_.empty()) GerarXML();
  // The name is remembered before the write, so NomeArq holds it even when Gravar answers false.
  nomeArq_ = CalcularNomeArquivoCompleto(NomeArquivo, PathArquivo);
  return componente_.Gravar(nomeArq_, xmlOriginal_, {}, true);
}

bool NotaFiscal::GravarStream(std::string& AStream) {
  if (xmlOriginal_.empty()) GerarXML();
  AStream = xmlOriginal_;
  return true;
}

TZOViDFeDANFeReport& NotaFiscal::ReportDoModelo() {
  TZOViDFeDANFeReport* report = componente_.DANFE();
  if (report == nullptr) throw EZOViNFeException("Componente DA" + componente_.GetNomeModeloDFe() + " não associado.");
  return *report;
}

// Passing this tree limits the print to one document; the list's print methods pass a null pointer
// instead.
void NotaFiscal::Imprimir() { ReportDoModelo().ImprimirDANFE(&NFe); }

void NotaFiscal::ImprimirPDF() { ReportDoModelo().ImprimirDANFEPDF(&NFe); }

bool NotaFiscal::ImprimirPDF(std::string& AStream) {
  TZOViDFeDANFeReport& report = ReportDoModelo();
  AStream.clear();
  report.ImprimirDANFEPDF(AStream, &NFe);
  return true;
}

void NotaFiscal::EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                             const std::vector<std::string>* sMensagem, bool EnviaPDF,
                             const std::vector<std::string>* sCC, const std::vector<std::string>* Anexos,
                             const std::vector<std::string>* sReplyTo) {
  // Tested first, so a missing mail link raises before any XML or PDF is produced.
  if (componente_.MAIL() == nullptr) throw EZOViNFeException("Componente ZOViMail não associado");
  // Works on a copy because the PDF is appended below and the caller's list must not change.
  std::vector<std::string> anexos = Anexos != nullptr ? *Anexos : std::vector<std::string>();
  std::string xml;
  GravarStream(xml);
  // Without a linked report the message goes out with no PDF rather than failing, even when
  // EnviaPDF is set.
  if (TZOViDFeDANFeReport* report = componente_.DANFE(); EnviaPDF && report != nullptr) {
    report->ImprimirDANFEPDF(&NFe);
    anexos.push_back(report->ArquivoPDF());
  }
  componente_.EnviarEmail(sPara, sAssunto, sMensagem, sCC, &anexos, &xml, NumID() + "-nfe.xml", sReplyTo);
}
