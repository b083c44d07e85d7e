/*
 * Asks the SEFAZ for its status with the configured environment and state, and keeps the answer in
 * fields that last until the next Clear. The inherited template runs the steps: the service names
 * are chosen by layout version, the request is written, and the reply is read into the fields the
 * log text prints. A reply can also change a shared setting, the first wait of the receipt
 * polling.
 */
#include "nfe/nfe_status_servico.h"

#include <algorithm>
#include <cmath>

#include "dfe/layout/daylight_saving.h"
#include "dfe/layout/layout_state_codes.h"
#include "nfe/answer_reading.h"
#include "nfe/cons_stat_serv.h"
#include "nfe/nfe_component.h"
#include "nfe/ret_cons_stat_serv.h"
#include "nfe/sefaz_status.h"

namespace {

// The host of the RS virtual SEFAZ's services in the address table.
constexpr std::string_view kHostSefazVirtualRS = "svrs.rs.gov.br";
// In minutes. A one-hour error still exceeds this limit when the two clocks disagree by less than
// ten minutes: 60 - 5 = 55 is above 50.
constexpr double kMinutosDeDiferenca = 50;

}  // namespace

// The base constructor runs only its own Clear, so this client's status and layout have to be set
// here.
TNFeStatusServico::TNFeStatusServico(TZOViNFe& AOwner) : TNFeWebService(AOwner) { TNFeStatusServico::Clear(); }

void TNFeStatusServico::Clear() {
  // Goes first because it puts the status back to stIdle, which Identificar then replaces.
  TNFeWebService::Clear();
  Identificar(pcn::TStatusZOViNFe::stNFeStatusServico, pcn::TLayOut::LayNfeStatusServico, "ped-sta", "sta");
  cabecalho_ = HeaderBeforeAnswer();
  dhRecbto_ = {};
  tMed_ = 0;
  dhRetorno_ = {};
  xObs_.clear();
}

// Only the 4.00 branch keeps names given by the address table; the other two overwrite them.
void TNFeStatusServico::DefinirServicoEAction() {
  if (VersaoDF400()) {
    DefinirServicoEActionPadrao("NFeStatusServico4", "/nfeStatusServicoNF");
  } else if (UsesBahia310Names(ConfiguracoesNFe().Geral().ModeloDF() == pcn::TpcnModeloDF::moNFe)) {
    SetServico(ObterUrlWsdl() + "NfeStatusServico");
    SetSoapAction(Servico() + "/NfeStatusServicoNF");
  } else {
    DefinirServicoComoAcao("NfeStatusServico2");
  }
}

void TNFeStatusServico::DefinirDadosMsg() {
  nfe::TConsStatServ pedido(VersaoServico(), "xmlns=\"" + ZOViNFe().GetNameSpaceURI() + "\"", "", true);
  CopiarOpcoesGerador(pedido.Gerador.Opcoes);
  pedido.tpAmb = ConfiguracoesNFe().WebServices().Ambiente;
  pedido.cUF = ConfiguracoesNFe().WebServices().UFCodigo();
  pedido.GerarXML();
  SetDadosMsg(pedido.Gerador.ArquivoFormatoXML);
}

bool TNFeStatusServico::TratarResposta() {
  nfe::TRetConsStatServ retorno("");
  retorno.Leitor.SetArquivo(ExtrairRetorno({"nfeStatusServicoNF2Result", "NfeStatusServicoNFResult", "nfeResultMsg"}));
  nfe::RequireAnswerRead(retorno.LerXml(), retorno.failure);
  cabecalho_.Take(retorno);
  // Daylight saving is judged for the state named in the answer, not the configured one.
  dhRecbto_ = AjustarRecebimento(retorno.dhRecbto, retorno.cUF);
  tMed_ = retorno.tMed;
  dhRetorno_ = retorno.dhRetorno;
  xObs_ = retorno.xObs;
  SetMsg(cabecalho_.xMotivo + "\r\n" + xObs_);
  TWebServicesConf& webServices = ConfiguracoesNFe().WebServices();
  // Seconds become milliseconds: 25 is cut to 10 and stored as 10000. Clamping before the cast
  // keeps a negative time from turning into a huge unsigned wait.
  if (webServices.AjustaAguardaConsultaRet)
    webServices.AguardarConsultaRet = static_cast<std::uint32_t>(std::clamp(tMed_, 0, kTMedMaximo)) * 1000;
  return nfe::ServiceRunning(cabecalho_.cStat);
}

util::DateTime TNFeStatusServico::AjustarRecebimento(util::DateTime recebimento, int codigoUF) const {
  if (recebimento.IsEmpty() || URL().find(kHostSefazVirtualRS) == std::string::npos) return recebimento;
  // Date values count days, so a gap of 1/24 gives 60 minutes.
  const double minutos = std::abs(recebimento.Value() - util::Now().Value()) * 24 * 60;
  if (minutos <= kMinutosDeDiferenca || pcn::EmHorarioDeVerao(pcn::SiglaDoCodigoUF(codigoUF), recebimento))
    return recebimento;
  return recebimento.AddSeconds(-3600);
}

std::string TNFeStatusServico::ObterMsgLog() {
  // Values fill the placeholders by position, so both lists must change together.
  return FormatarLog(
      "Versão Layout: %s \r\nAmbiente: %s\r\nVersão Aplicativo: %s \r\nStatus Código: %s\r\nStatus Descrição: %s\r\n"
      "UF: %s\r\nRecebimento: %s\r\nTempo Médio: %s\r\nRetorno: %s\r\nObservação: %s\r\n",
      {cabecalho_.versao, pcn::TipoAmbienteParaTexto(cabecalho_.tpAmb), cabecalho_.verAplic,
       std::to_string(cabecalho_.cStat), cabecalho_.xMotivo, pcn::SiglaDoCodigoUF(cabecalho_.cUF),
       DataHoraLog(dhRecbto_), std::to_string(tMed_), DataHoraLog(dhRetorno_), xObs_});
}

std::string TNFeStatusServico::ObterMsgErro(const std::exception&) {
  return "WebService Consulta Status serviço:\r\n- Inativo ou Inoperante tente novamente.";
}
