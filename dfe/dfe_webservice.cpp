/*
 * Runs one SOAP web-service call as a template whose steps a concrete service overrides. Executar
 * fixes the order: address and service names, message data, envelope, saved request, transmission,
 * answer handling, saved answer. The steps pass their results on through members: dadosMsg_ goes
 * into envelopeSoap_, and the transmission leaves the raw answer in retornoWS_. The base versions
 * of the mandatory steps raise an error naming the class, while the optional ones do nothing or
 * return an empty text.
 */
#include "dfe/dfe_webservice.h"

#include <utility>

#include "dfe/base/dfe_exception.h"
#include "dfe/base/xml_documento.h"
#include "dfe/dfe_ssl_http.h"
#include "dfe/layout/time_zone.h"
#include "util/strings.h"
#include "util/xml_text.h"

namespace {

constexpr char Q = '"';

}  // namespace

TDFeWebService::TDFeWebService(TZOViDFe& AOwner) : owner_(AOwner) {
  // These attributes declare the prefixes xsi, xsd and soap12; soapVersion_ has to be a prefix
  // declared here, or the envelope's elements have no namespace.
  soapEnvelopeAtributtes_ = std::string("xmlns:xsi=") + Q + "http://www.w3.org/2001/XMLSchema-instance" + Q +
                            " xmlns:xsd=" + Q + "http://www.w3.org/2001/XMLSchema" + Q + " xmlns:soap12=" + Q +
                            "http://www.w3.org/2003/05/soap-envelope" + Q;
  Clear();
}

// Empties only what one call produces; address, service, action and envelope stay until they are
// set again.
void TDFeWebService::Clear() {
  dadosMsg_.clear();
  retornoWS_.clear();
  leituraRetorno_.reset();
  retWS_.clear();
  msg_.clear();
}

void TDFeWebService::CopiarOpcoesGerador(pcn::TGeradorOpcoes& Opcoes) const {
  const TGeralConf& geral = Configuracoes().Geral();
  Opcoes.FormatoAlerta = geral.FormatoAlerta();
  Opcoes.RetirarAcentos = geral.RetirarAcentos;
  Opcoes.RetirarEspacos = geral.RetirarEspacos;
  Opcoes.IdentarXML = geral.IdentarXML;
  Opcoes.QuebraLinha = Configuracoes().WebServices().QuebradeLinha;
  // The time zone does not travel in Opcoes; it goes to the separate object this function returns.
  pcn::ConfiguracaoFusoHorario().Assign(Configuracoes().WebServices().TimeZoneConf);
}

bool TDFeWebService::Executar() {
  bool resultado = false;
  RegistrarLog("Inicio " + NomeClasse());
  // This stands outside the try, so EncerrarServico does not run when the preparation fails. Once
  // it has succeeded, EncerrarServico runs on success and failure alike.
  PrepararServico();
  try {
    DefinirDadosMsg();
    MontarEnvelopeSoap();
    GravarRequisicao();
    try {
      TransmitirEnvelope();
      try {
        // A field the answer's reader refused leaves the answer and its status with the failure.
        try {
          resultado = TratarResposta();
        } catch (const dfe::EUnreadAnswer& recusa) {
          // The conversion sits in its own inner try because an exception thrown from a handler is
          // not caught by a sibling handler; this way the catch below still logs and saves the
          // answer.
          RaiseUnreadAnswer(recusa);
        }
      } catch (...) {
        RegistrarLog(ObterMsgLog(), true);
        GravarRetorno();
        throw;
      }
      RegistrarLog(ObterMsgLog(), true);
      GravarRetorno();
    } catch (const std::exception& E) {
      resultado = false;
      // Failures of sending, answer handling and saving the answer meet here and go on with the
      // original exception attached. Errors from building or saving the request bypass this
      // handler and reach the caller unchanged.
      LevantarErro(ObterMsgErro(E), &E);
    }
  } catch (...) {
    EncerrarServico();
    throw;
  }
  EncerrarServico();
  return resultado;
}

void TDFeWebService::RegistrarLog(const std::string& Msg, bool Exibir) {
  if (Msg.empty()) return;
  bool tratado = false;
  owner_.FazerLog(Msg, tratado);
  // The message is displayed only if the host's log did not mark it as handled, the caller asked
  // for display, the setting is on and a display handler exists.
  if (!tratado && Exibir && Configuracoes().WebServices().Visualizar && OnExibirMensagem) OnExibirMensagem(Msg);
}

void TDFeWebService::LevantarErro(const std::string& Msg, const std::exception* E) { owner_.GerarException(Msg, E); }

void TDFeWebService::PrepararServico() {
  Clear();
  DefinirURL();
  if (url_.empty()) LevantarErro("URL não definida para: " + NomeClasse());
  DefinirServicoEAction();
  if (servico_.empty()) LevantarErro("Servico não definido para: " + NomeClasse());
  if (soapAction_.empty()) LevantarErro("SoapAction não definido para: " + NomeClasse());
  // An empty action counts as undefined, so a service that really sends none sets "*". The
  // replacement must follow the check above.
  if (soapAction_ == "*") soapAction_.clear();
}

void TDFeWebService::DefinirServicoEAction() {
  servico_.clear();
  soapAction_.clear();
  LevantarErro("DefinirServicoEAction não implementado para: " + NomeClasse());
}

void TDFeWebService::DefinirURL() { LevantarErro("DefinirURL não implementado para: " + NomeClasse()); }

void TDFeWebService::DefinirDadosMsg() {
  dadosMsg_.clear();
  LevantarErro("DefinirDadosMsg não implementado para: " + NomeClasse());
}

// The Header part is left out when headerElement_ is empty. dadosMsg_ is inserted as it stands, so
// it must be well-formed XML without an XML declaration, which is allowed only at the start of a
// document.
void TDFeWebService::MontarEnvelopeSoap() {
  const std::string& P = soapVersion_;
  std::string envelope = "<" + P + ":Envelope " + soapEnvelopeAtributtes_ + ">";
  if (!headerElement_.empty()) {
    envelope += "<" + P + ":Header>" + "<" + headerElement_ + " xmlns=" + Q + servico_ + Q + ">" +
                MontarCabecalhoSoap() + "</" + headerElement_ + ">" + "</" + P + ":Header>";
  }
  envelope += "<" + P + ":Body>" + "<" + bodyElement_ + " xmlns=" + Q + servico_ + Q + ">" + dadosMsg_ + "</" +
              bodyElement_ + ">" + "</" + P + ":Body>";
  envelope += "</" + P + ":Envelope>";
  envelopeSoap_ = envelope;
}

// An empty arqEnv_ switches saving off. Two independent settings choose the bare message and the
// full envelope: prefix 20240131154500 with arqEnv_ "ped" gives 20240131154500-ped.xml and
// 20240131154500-ped-soap.xml. The envelope is saved before TransmitirEnvelope converts it.
void TDFeWebService::GravarRequisicao() {
  if (arqEnv_.empty()) return;
  const std::string prefixo = ObterPrefixoArquivo();
  if (Configuracoes().Geral().Salvar)
    owner_.Gravar(prefixo + "-" + arqEnv_ + ".xml", dadosMsg_, "", dfe::ContemAssinaturaXML(dadosMsg_));
  if (Configuracoes().WebServices().Salvar)
    owner_.Gravar(prefixo + "-" + arqEnv_ + "-soap.xml", envelopeSoap_, "", dfe::ContemAssinaturaXML(envelopeSoap_));
}

void TDFeWebService::GravarRetorno() {
  if (arqResp_.empty()) return;
  const std::string prefixo = ObterPrefixoArquivo();
  if (Configuracoes().Geral().Salvar) owner_.Gravar(prefixo + "-" + arqResp_ + ".xml", retWS_, "", true);
  if (Configuracoes().WebServices().Salvar) owner_.Gravar(prefixo + "-" + arqResp_ + "-soap.xml", retornoWS_, "", true);
}

void TDFeWebService::TransmitirEnvelope() {
  retWS_.clear();
  retornoWS_.clear();
  CheckCertificateValidity();
  // Only an XML envelope is converted, an empty MIME type counting as XML. A signed one is sent
  // unchanged, since altering signed content would invalidate the signature.
  if ((mimeType_.empty() || util::Pos("xml", util::LowerCase(mimeType_)) != 0) && !envelopeSoap_.empty() &&
      !dfe::ContemAssinaturaXML(envelopeSoap_))
    envelopeSoap_ = util::ConverterParaUTF8ComDeclaracao(envelopeSoap_);
  SendWithRetries();
}

void TDFeWebService::CheckCertificateValidity() const {
  const TCertificadosConf& certificados = Configuracoes().Certificados();
  const bool temCertificado =
      !certificados.NumeroSerie().empty() || !certificados.DadosPFX().empty() || !certificados.ArquivoPFX().empty();
  // The settings are tested first because asking for the expiry date may load the certificate.
  if (!temCertificado || !certificados.VerificarValidade) return;
  const util::DateTime vencimento = owner_.SSL().CertDataVenc();
  if (util::Now() > vencimento)
    throw EZOViDFeException("Data de Validade do Certificado já expirou: " + vencimento.Format("dd/mm/yyyy"));
}

// Resends only while the host's OnTransmitError asks for it. With kMaxTransmissoes at 3, failures
// 1 and 2 may be followed by another send, and failure 3 is raised even if a retry was asked for.
void TDFeWebService::SendWithRetries() {
  for (int transmissoes = 1;; ++transmissoes) {
    int httpResultCode = 0;
    int internalErrorCode = 0;
    try {
      SendOnce(httpResultCode, internalErrorCode);
      return;
    } catch (const std::exception&) {
      if (!owner_.OnTransmitError) throw;
      bool retentar = false;
      bool tratado = false;
      owner_.OnTransmitError(httpResultCode, internalErrorCode, url_, envelopeSoap_, soapAction_, retentar, tratado);
      if (!retentar && !tratado) throw;
      // Handled without a retry counts as done: the method returns normally and Executar goes on
      // to TratarResposta.
      if (!retentar) return;
      if (transmissoes >= kMaxTransmissoes) {
        RegistrarLog("Transmissão abandonada após " + std::to_string(transmissoes) + " tentativas: " + url_);
        throw;
      }
    }
  }
}

void TDFeWebService::SendOnce(int& httpResultCode, int& internalErrorCode) {
  // Cleared at each attempt, so nothing from a failed send is taken for the answer of the next.
  retWS_.clear();
  retornoWS_.clear();
  leituraRetorno_.reset();
  // A host handler replaces the facade's send entirely. Only a nonzero internal code fails here;
  // the HTTP status is not checked and MaxAnswerBytes does not apply.
  if (owner_.OnTransmit) {
    owner_.OnTransmit(envelopeSoap_, url_, soapAction_, mimeType_, retornoWS_, httpResultCode, internalErrorCode);
    if (internalErrorCode != 0) throw EZOViDFeException("Erro ao Transmitir");
    return;
  }
  IDFeSSL& ssl = owner_.SSL();
  try {
    retornoWS_ = ssl.Enviar(envelopeSoap_, url_, soapAction_, mimeType_, authorizationHeader_, validateReturnCode_,
                            MaxAnswerBytes());
  } catch (...) {
    // The codes are copied only on failure, for OnTransmitError; after a successful send through
    // the facade they stay 0.
    httpResultCode = ssl.HTTPResultCode();
    internalErrorCode = ssl.InternalErrorCode();
    throw;
  }
}

// The base sets no limit for the service, so only the transport's own holds.
std::size_t TDFeWebService::MaxAnswerBytes() const { return TDFeSSLHttpClass::kNoAnswerLimit; }

bool TDFeWebService::TratarResposta() {
  LevantarErro("TratarResposta não implementado para: " + NomeClasse());
  return false;
}

void TDFeWebService::EncerrarServico() {}

// Does nothing when retWS_ has content. Otherwise the message shows just an excerpt of the raw
// answer, while the exception carries it whole with the HTTP status.
void TDFeWebService::ChecarRetornoVazio() {
  if (!retWS_.empty()) return;
  std::string mensagem = "Erro ao obter resposta do webservice.";
  if (!retornoWS_.empty()) mensagem += "\r\n" + util::AnswerExcerpt(retornoWS_);
  dfe::TransportAnswer answer{owner_.SSL().HTTPResultCode(), 0, retornoWS_, true};
  answer.reading = leituraRetorno_;
  throw dfe::EAnswerFailure(mensagem, std::move(answer));
}

void TDFeWebService::RaiseUnreadAnswer(const std::exception& failure) const {
  dfe::TransportAnswer answer{owner_.SSL().HTTPResultCode(), 0, retornoWS_};
  answer.unreadable = true;
  const auto* refusal = dynamic_cast<const dfe::EUnreadAnswer*>(&failure);
  // The reading held by the refusal itself wins; any other exception type, or a refusal without
  // one, falls back to leituraRetorno_.
  answer.reading = refusal != nullptr && refusal->Reading() ? refusal->Reading() : leituraRetorno_;
  throw dfe::EAnswerFailure(failure.what(), std::move(answer));
}

std::string TDFeWebService::ObterUrlWsdl() { return owner_.GetNameSpaceURI() + "/wsdl/"; }

void TDFeWebService::AssinarDadosMsg(const std::string& ConteudoXML, const std::string& docElement,
                                     const std::string& infElement, const std::string& SignatureNode,
                                     const std::string& SelectionNamespaces, const std::string& IdSignature,
                                     const std::string& MsgErro) {
  try {
    dadosMsg_ =
        owner_.SSL().Assinar(ConteudoXML, docElement, infElement, SignatureNode, SelectionNamespaces, IdSignature, "");
  } catch (const std::exception& E) {
    // Only the text of the failure goes on, after MsgErro and a line break when one is given.
    // dadosMsg_ keeps its former value if signing fails.
    LevantarErro((MsgErro.empty() ? std::string() : MsgErro + "\r\n") + E.what());
  }
}

std::string TDFeWebService::ObterMsgLog() { return {}; }

std::string TDFeWebService::ObterMsgErro(const std::exception&) { return {}; }

// A service that sets headerElement_ has to override this or GerarVersaoDadosSoap, whose base
// version raises an error.
std::string TDFeWebService::MontarCabecalhoSoap() { return GerarCUFSoap() + GerarVersaoDadosSoap(); }

std::string TDFeWebService::GerarVersaoDadosSoap() {
  LevantarErro("GerarVersaoDadosSoap não implementado para: " + NomeClasse());
  return {};
}

std::string TDFeWebService::GerarCUFSoap() {
  return "<cUF>" + std::to_string(Configuracoes().WebServices().UFCodigo()) + "</cUF>";
}

// The time is taken anew at each save, so the request and answer files of one call can carry
// different prefixes.
std::string TDFeWebService::ObterPrefixoArquivo() { return util::Now().Format("yyyymmddhhnnss"); }
