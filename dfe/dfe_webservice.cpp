#include "dfe/dfe_webservice.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "dfe/base/dfe_exception.h"
#include "dfe/base/xml_documento.h"
#include "dfe/layout/time_zone.h"
#include "util/strings.h"
#include "util/xml_text.h"

namespace {

constexpr char Q = '"';

}  // namespace

TDFeWebService::TDFeWebService(TZOViDFe& AOwner) : FPOwner(AOwner) {
  FPSoapEnvelopeAtributtes = std::string("xmlns:xsi=") + Q + "http://www.w3.org/2001/XMLSchema-instance" + Q +
                             " xmlns:xsd=" + Q + "http://www.w3.org/2001/XMLSchema" + Q + " xmlns:soap12=" + Q +
                             "http://www.w3.org/2003/05/soap-envelope" + Q;
  Clear();
}

std::string TDFeWebService::NomeClasse() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  const std::string nome = status == 0 && demangled ? demangled.get() : mangled;
  const std::size_t qualificacao = nome.rfind("::");
  return qualificacao == std::string::npos ? nome : nome.substr(qualificacao + 2);
}

void TDFeWebService::Clear() {
  FPDadosMsg.clear();
  FPRetornoWS.clear();
  FPRetWS.clear();
  FPMsg.clear();
}

void TDFeWebService::CopiarOpcoesGerador(pcn::TGeradorOpcoes& Opcoes) const {
  const TGeralConf& geral = Configuracoes().Geral();
  Opcoes.FormatoAlerta = geral.FormatoAlerta();
  Opcoes.RetirarAcentos = geral.RetirarAcentos;
  Opcoes.RetirarEspacos = geral.RetirarEspacos;
  Opcoes.IdentarXML = geral.IdentarXML;
  Opcoes.QuebraLinha = Configuracoes().WebServices().QuebradeLinha;
  pcn::ConfiguracaoFusoHorario().Assign(Configuracoes().WebServices().TimeZoneConf);
}

bool TDFeWebService::Executar() {
  bool resultado = false;
  RegistrarLog("Inicio " + NomeClasse());
  PrepararServico();
  try {
    DefinirDadosMsg();
    MontarEnvelopeSoap();
    GravarRequisicao();
    try {
      TransmitirEnvelope();
      try {
        resultado = TratarResposta();
      } catch (...) {
        RegistrarLog(ObterMsgLog(), true);
        GravarRetorno();
        throw;
      }
      RegistrarLog(ObterMsgLog(), true);
      GravarRetorno();
    } catch (const std::exception& E) {
      resultado = false;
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
  FPOwner.FazerLog(Msg, tratado);
  if (!tratado && Exibir && Configuracoes().WebServices().Visualizar && OnExibirMensagem) OnExibirMensagem(Msg);
}

void TDFeWebService::LevantarErro(const std::string& Msg, const std::exception* E) { FPOwner.GerarException(Msg, E); }

void TDFeWebService::PrepararServico() {
  Clear();
  DefinirURL();
  if (FPURL.empty()) LevantarErro("URL não definida para: " + NomeClasse());
  DefinirServicoEAction();
  if (FPServico.empty()) LevantarErro("Servico não definido para: " + NomeClasse());
  if (FPSoapAction.empty()) LevantarErro("SoapAction não definido para: " + NomeClasse());
  if (FPSoapAction == "*") FPSoapAction.clear();
}

void TDFeWebService::DefinirServicoEAction() {
  FPServico.clear();
  FPSoapAction.clear();
  LevantarErro("DefinirServicoEAction não implementado para: " + NomeClasse());
}

void TDFeWebService::DefinirURL() { LevantarErro("DefinirURL não implementado para: " + NomeClasse()); }

void TDFeWebService::DefinirDadosMsg() {
  FPDadosMsg.clear();
  LevantarErro("DefinirDadosMsg não implementado para: " + NomeClasse());
}

void TDFeWebService::MontarEnvelopeSoap() {
  const std::string& P = FPSoapVersion;
  std::string envelope = "<" + P + ":Envelope " + FPSoapEnvelopeAtributtes + ">";
  if (!FPHeaderElement.empty()) {
    envelope += "<" + P + ":Header>" + "<" + FPHeaderElement + " xmlns=" + Q + FPServico + Q + ">" +
                MontarCabecalhoSoap() + "</" + FPHeaderElement + ">" + "</" + P + ":Header>";
  }
  envelope += "<" + P + ":Body>" + "<" + FPBodyElement + " xmlns=" + Q + FPServico + Q + ">" + FPDadosMsg + "</" +
              FPBodyElement + ">" + "</" + P + ":Body>";
  envelope += "</" + P + ":Envelope>";
  FPEnvelopeSoap = envelope;
}

void TDFeWebService::GravarRequisicao() {
  if (FPArqEnv.empty()) return;
  const std::string prefixo = ObterPrefixoArquivo();
  if (Configuracoes().Geral().Salvar)
    FPOwner.Gravar(prefixo + "-" + FPArqEnv + ".xml", FPDadosMsg, "", dfe::ContemAssinaturaXML(FPDadosMsg));
  if (Configuracoes().WebServices().Salvar)
    FPOwner.Gravar(prefixo + "-" + FPArqEnv + "-soap.xml", FPEnvelopeSoap, "",
                   dfe::ContemAssinaturaXML(FPEnvelopeSoap));
}

void TDFeWebService::GravarRetorno() {
  if (FPArqResp.empty()) return;
  const std::string prefixo = ObterPrefixoArquivo();
  if (Configuracoes().Geral().Salvar) FPOwner.Gravar(prefixo + "-" + FPArqResp + ".xml", FPRetWS, "", true);
  if (Configuracoes().WebServices().Salvar)
    FPOwner.Gravar(prefixo + "-" + FPArqResp + "-soap.xml", FPRetornoWS, "", true);
}

void TDFeWebService::TransmitirEnvelope() {
  FPRetWS.clear();
  FPRetornoWS.clear();

  const TCertificadosConf& certificados = Configuracoes().Certificados();
  const bool temCertificado =
      !certificados.NumeroSerie().empty() || !certificados.DadosPFX().empty() || !certificados.ArquivoPFX().empty();
  if (temCertificado && certificados.VerificarValidade) {
    const util::DateTime vencimento = FPOwner.SSL().CertDataVenc();
    if (util::Now() > vencimento)
      throw EZOViDFeException("Data de Validade do Certificado já expirou: " + vencimento.Format("dd/mm/yyyy"));
  }

  if ((FPMimeType.empty() || util::Pos("xml", util::LowerCase(FPMimeType)) != 0) && !FPEnvelopeSoap.empty() &&
      !dfe::ContemAssinaturaXML(FPEnvelopeSoap))
    FPEnvelopeSoap = util::ConverterParaUTF8ComDeclaracao(FPEnvelopeSoap);

  int transmissoes = 0;
  bool retentar = false;
  do {
    retentar = false;
    bool tratado = false;
    FPRetWS.clear();
    FPRetornoWS.clear();
    int httpResultCode = 0;
    int internalErrorCode = 0;
    ++transmissoes;
    try {
      if (FPOwner.OnTransmit) {
        FPOwner.OnTransmit(FPEnvelopeSoap, FPURL, FPSoapAction, FPMimeType, FPRetornoWS, httpResultCode,
                           internalErrorCode);
        if (internalErrorCode != 0) throw EZOViDFeException("Erro ao Transmitir");
      } else {
        IDFeSSL& ssl = FPOwner.SSL();
        try {
          FPRetornoWS = ssl.Enviar(FPEnvelopeSoap, FPURL, FPSoapAction, FPMimeType, FPAuthorizationHeader,
                                   FPValidateReturnCode);
        } catch (...) {
          httpResultCode = ssl.HTTPResultCode();
          internalErrorCode = ssl.InternalErrorCode();
          throw;
        }
      }
    } catch (const std::exception&) {
      if (!FPOwner.OnTransmitError) throw;
      FPOwner.OnTransmitError(httpResultCode, internalErrorCode, FPURL, FPEnvelopeSoap, FPSoapAction, retentar,
                              tratado);
      if (!retentar && !tratado) throw;
      if (retentar && transmissoes >= kMaxTransmissoes) {
        RegistrarLog("Transmissão abandonada após " + std::to_string(transmissoes) + " tentativas: " + FPURL);
        throw;
      }
    }
  } while (retentar);
}

bool TDFeWebService::TratarResposta() {
  LevantarErro("TratarResposta não implementado para: " + NomeClasse());
  return false;
}

void TDFeWebService::EncerrarServico() {}

void TDFeWebService::ChecarRetornoVazio() {
  if (!FPRetWS.empty()) return;
  std::string mensagem = "Erro ao obter resposta do webservice.";
  if (!FPRetornoWS.empty()) mensagem += "\r\n" + FPRetornoWS;
  throw EZOViDFeException(mensagem);
}

std::string TDFeWebService::ObterUrlWsdl() { return FPOwner.GetNameSpaceURI() + "/wsdl/"; }

void TDFeWebService::AssinarDadosMsg(const std::string& ConteudoXML, const std::string& docElement,
                                     const std::string& infElement, const std::string& SignatureNode,
                                     const std::string& SelectionNamespaces, const std::string& IdSignature,
                                     const std::string& MsgErro) {
  try {
    FPDadosMsg =
        FPOwner.SSL().Assinar(ConteudoXML, docElement, infElement, SignatureNode, SelectionNamespaces, IdSignature, "");
  } catch (const std::exception& E) {
    LevantarErro((MsgErro.empty() ? std::string() : MsgErro + "\r\n") + E.what());
  }
}

std::string TDFeWebService::ObterMsgLog() { return {}; }

std::string TDFeWebService::ObterMsgErro(const std::exception&) { return {}; }

std::string TDFeWebService::MontarCabecalhoSoap() { return GerarCUFSoap() + GerarVersaoDadosSoap(); }

std::string TDFeWebService::GerarVersaoDadosSoap() {
  LevantarErro("GerarVersaoDadosSoap não implementado para: " + NomeClasse());
  return {};
}

std::string TDFeWebService::GerarCUFSoap() {
  return "<cUF>" + std::to_string(Configuracoes().WebServices().UFCodigo()) + "</cUF>";
}

std::string TDFeWebService::ObterPrefixoArquivo() { return util::Now().Format("yyyymmddhhnnss"); }
