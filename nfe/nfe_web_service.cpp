#include "nfe/nfe_web_service.h"

#include <optional>

#include "dfe/base/dfe_exception.h"
#include "dfe/layout/access_key_parts.h"
#include "dfe/soap_answer.h"
#include "dfe/xml_well_formed.h"
#include "nfe/answer_reading.h"
#include "nfe/answer_size.h"
#include "nfe/handled_failure.h"
#include "nfe/nfe_component.h"
#include "util/number_format.h"
#include "util/strings.h"
#include "util/xml_tag.h"
#include "util/xml_text.h"

namespace {

constexpr std::string_view kSecaoNacional = "AN";

std::string_view ConteudoDe(std::string_view texto, const util::XmlElementSpan& elemento) {
  return texto.substr(elemento.contentStart, elemento.contentEnd - elemento.contentStart);
}

}  // namespace

TNFeWebService::TNFeWebService(TZOViNFe& AOwner) : TDFeWebService(AOwner), zoviNFe_(AOwner) { TNFeWebService::Clear(); }

void TNFeWebService::Clear() {
  TDFeWebService::Clear();
  status_ = pcn::TStatusZOViNFe::stIdle;
  Owner().SSL().SetUseCertificateHTTP(true);
}

void TNFeWebService::Identificar(pcn::TStatusZOViNFe status, pcn::TLayOut layout, const std::string& arqEnv,
                                 const std::string& arqResp) {
  status_ = status;
  layout_ = layout;
  SetArqEnv(arqEnv);
  SetArqResp(arqResp);
}

TConfiguracoesNFe& TNFeWebService::ConfiguracoesNFe() const { return zoviNFe_.Configuracoes(); }

nfe::AnswerHeader TNFeWebService::HeaderBeforeAnswer() const {
  nfe::AnswerHeader cabecalho;
  cabecalho.tpAmb = ConfiguracoesNFe().WebServices().Ambiente;
  cabecalho.cUF = ConfiguracoesNFe().WebServices().UFCodigo();
  return cabecalho;
}

double TNFeWebService::VersaoServicoNumero() const {
  double versao = 0;
  return util::TryParseDouble(VersaoServico(), versao) ? versao : 0;
}

bool TNFeWebService::VersaoDF400() const { return ConfiguracoesNFe().Geral().VersaoDF == pcn::TpcnVersaoDF::ve400; }

bool TNFeWebService::UsesBahia310Names(bool modeloNFe) const {
  const TConfiguracoesNFe& conf = ConfiguracoesNFe();
  return modeloNFe && conf.WebServices().UFCodigo() == 29 && conf.Geral().VersaoDF == pcn::TpcnVersaoDF::ve310 &&
         conf.Geral().FormaEmissao == pcn::TpcnTipoEmissao::teNormal;
}

bool TNFeWebService::SemCabecalhoSoap() const { return VersaoDF400(); }

void TNFeWebService::PrepararServico() {
  TDFeWebService::PrepararServico();
  sslTypeSalvo_ = Owner().SSL().SSLType();
  headerElementSalvo_ = HeaderElement();
  if (SemCabecalhoSoap()) SetHeaderElement("");
  zoviNFe_.SetStatus(status_);
}

void TNFeWebService::RestaurarServico() {
  Owner().SSL().SetSSLType(sslTypeSalvo_);
  SetHeaderElement(headerElementSalvo_);
}

void TNFeWebService::EncerrarServico() {
  RestaurarServico();
  zoviNFe_.SetStatus(pcn::TStatusZOViNFe::stIdle);
}

void TNFeWebService::DefinirURL() {
  double versao = 0;
  std::string url, servico, acao;
  SetVersaoServico("");
  zoviNFe_.LerServicoDeParams(layout_, versao, url, servico, acao);
  SetURL(url);
  SetServico(servico);
  SetSoapAction(acao);
  SetVersaoServico(util::FormatFixed(versao, 2));
}

void TNFeWebService::LerServico(pcn::TpcnModeloDF modelo, const std::string& secaoUF, pcn::TpcnTipoAmbiente ambiente,
                                double versao) {
  std::string url, servico, acao;
  SetVersaoServico("");
  SetURL("");
  // The national environment keeps sections for the NF-e only; an NFC-e uses them too.
  const pcn::TpcnModeloDF modeloDaSecao = secaoUF == kSecaoNacional ? pcn::TpcnModeloDF::moNFe : modelo;
  zoviNFe_.LerServicoDeParams(pcn::PrefixoDoModeloDF(modeloDaSecao), secaoUF, ambiente,
                              pcn::LayOutParaNomeServico(layout_), versao, url, servico, acao);
  SetURL(url);
  SetServico(servico);
  SetSoapAction(acao);
  SetVersaoServico(util::FormatFixed(versao, 2));
}

void TNFeWebService::DefinirServicoEActionPadrao(const std::string& nome, const std::string& acao) {
  if (Servico().empty()) SetServico(ObterUrlWsdl() + nome);
  if (SoapAction().empty()) SetSoapAction(Servico() + acao);
}

void TNFeWebService::DefinirServicoComoAcao(const std::string& nome) {
  SetServico(ObterUrlWsdl() + nome);
  SetSoapAction(Servico());
}

std::string TNFeWebService::GerarVersaoDadosSoap() {
  if (VersaoServico().empty()) SetVersaoServico(zoviNFe_.LerVersaoDeParams(layout_));
  return "<versaoDados>" + VersaoServico() + "</versaoDados>";
}

pcn::TpcnModeloDF TNFeWebService::ModeloDaChave(const std::string& chave) const {
  const std::string texto = util::Trim(chave);
  if (!texto.empty()) {
    bool ok = false;
    const pcn::TpcnModeloDF modelo = pcn::TextoParaModeloDF(ok, pcn::ModeloDaChave(texto));
    if (ok) return modelo;
  }
  return ConfiguracoesNFe().Geral().ModeloDF();
}

std::size_t TNFeWebService::MaxAnswerBytes() const { return nfe::MaxTransportedAnswerBytes(layout_); }

std::string TNFeWebService::ExtrairRetorno(const std::vector<std::string>& elementos) {
  // The envelope becomes UTF-8 from whatever encoding it declares and is read once, by
  // libxml2: the readers get the Body's answer as a text written from what it parsed. An
  // envelope that cannot be read fails with the answer as it came.
  SetRetWS(ReadAnswer([&] {
    const std::string envelope = nfe::AnswerInUtf8(RetornoWS());
    // An answer larger than its service can legally send is refused before libxml2 reads it.
    if (const std::size_t maximo = nfe::MaxAnswerBytes(layout_); envelope.size() > maximo)
      throw EZOViDFeException("Resposta da SEFAZ com " + std::to_string(envelope.size()) + " bytes, além dos " +
                              std::to_string(maximo) + " que a maior resposta deste serviço pode ter");
    return dfe::EnvelopeAnswer(envelope, elementos, {ZOViNFe().GetNameSpaceURI(), "NF-e"});
  }));
  // An envelope read so is well-formed, and its Body holds no SOAP Fault.
  SetLeituraRetorno({true, std::nullopt});
  ChecarRetornoVazio();
  return RetWS();
}

void TNFeWebService::ExtrairCorpo(const std::vector<std::string>& elementos) {
  // The envelope becomes UTF-8 from whatever encoding it declares, and is read only as plain,
  // well-formed XML, before anything is cut out of it; one that cannot be read so fails with
  // the answer as it came.
  SetRetWS(ReadAnswer([&] {
    const std::string envelope = nfe::AnswerXmlText(RetornoWS());
    std::string conteudo;
    for (const std::string& elemento : elementos) {
      const std::optional<util::XmlElementSpan> resultado = util::FindNamedElement(envelope, elemento, true, true);
      if (resultado) conteudo = util::Trim(ConteudoDe(envelope, *resultado));
      if (!conteudo.empty()) break;
    }
    return conteudo;
  }));
  ChecarRetornoVazio();
  // A body carried as escaped text, not as elements, is unescaped once into its XML. It is
  // text already: its own declaration never decodes it again.
  if (RetWS().starts_with("&lt;")) {
    SetRetWS(util::ConverterEntidadesXML(RetWS(), true, true));
    ReadAnswer([this] { dfe::RequireWellFormedXml(RetWS(), "Resposta da SEFAZ"); });
  }
}

void TNFeWebService::Interromper(const std::string& Msg) {
  LevantarErro(Msg);
  throw nfe::HandledFailure(Msg);
}

std::string TNFeWebService::FormatarLog(std::string_view formato, std::initializer_list<std::string> valores) {
  std::string texto;
  auto valor = valores.begin();
  for (std::size_t i = 0; i < formato.size(); ++i) {
    if (formato.compare(i, 2, "%s") == 0 && valor != valores.end()) {
      texto += util::AnswerExcerpt(*valor++);
      ++i;
    } else {
      texto += formato[i];
    }
  }
  return texto;
}

std::string TNFeWebService::DataHoraLog(util::DateTime valor) {
  return valor.IsEmpty() ? std::string() : util::FormatDateTimeBR(valor);
}
