/*
 * Asks a state's taxpayer register about one identifier and keeps the answer for the accessors to
 * read. The setters keep at most one of the three identifiers filled, DefinirURL settles the
 * state, and DefinirDadosMsg turns both into the request that TratarResposta later judges. Mato
 * Grosso in layout 4.00 needs its own body element and wrapper, so the preparation changes a
 * setting that the closing step has to put back.
 */
#include "nfe/nfe_consulta_cadastro.h"

#include "dfe/layout/ibge_state_codes.h"
#include "nfe/answer_reading.h"
#include "nfe/cons_cad.h"
#include "nfe/nfe_component.h"
#include "nfe/sefaz_status.h"
#include "util/strings.h"

namespace {

// Written into the request in every layout, also when the service called is the 4.00 one.
constexpr const char* kVersaoConsCad = "2.00";

}  // namespace

// Clear makes the answer reader, which the accessors dereference unchecked, so it has to run
// before anything reads the answer.
TNFeConsultaCadastro::TNFeConsultaCadastro(TZOViNFe& AOwner) : TNFeWebService(AOwner) { TNFeConsultaCadastro::Clear(); }

void TNFeConsultaCadastro::Clear() {
  TNFeWebService::Clear();
  Identificar(pcn::TStatusZOViNFe::stNFeCadastro, pcn::TLayOut::LayNfeCadastro, "ped-cad", "cad");
  retConsCad_ = std::make_unique<nfe::TRetConsCad>();
}

void TNFeConsultaCadastro::SetIE(const std::string& value) {
  ie_ = value;
  // An empty value empties this identifier alone, so clearing one leaves another already given in
  // place.
  if (value.empty()) return;
  cnpj_.clear();
  cpf_.clear();
}

void TNFeConsultaCadastro::SetCNPJ(const std::string& value) {
  cnpj_ = value;
  if (value.empty()) return;
  ie_.clear();
  cpf_.clear();
}

void TNFeConsultaCadastro::SetCPF(const std::string& value) {
  cpf_ = value;
  if (value.empty()) return;
  ie_.clear();
  cnpj_.clear();
}

bool TNFeConsultaCadastro::CadastroMT() const { return VersaoDF400() && util::SameText(UF, "MT"); }

void TNFeConsultaCadastro::PrepararServico() {
  TNFeWebService::PrepararServico();
  // Saved before the change, since EncerrarServico puts back whatever is held here, whether or not
  // the query went to Mato Grosso.
  bodyElementSalvo_ = BodyElement();
  if (CadastroMT()) SetBodyElement("consultaCadastro");
}

void TNFeConsultaCadastro::EncerrarServico() {
  SetBodyElement(bodyElementSalvo_);
  TNFeWebService::EncerrarServico();
}

void TNFeConsultaCadastro::DefinirURL() {
  const TConfiguracoesNFe& conf = ConfiguracoesNFe();
  // The settled state is kept in UF because the request, the cUF header and the Mato Grosso test
  // read it too; " mt " becomes "MT".
  UF = UF.empty() ? conf.WebServices().UF() : util::UpperCase(util::Trim(UF));
  LerServico(pcn::TpcnModeloDF::moNFe, UF, conf.WebServices().Ambiente, pcn::VersaoDFParaNumero(conf.Geral().VersaoDF));
}

void TNFeConsultaCadastro::DefinirServicoEAction() {
  if (VersaoDF400())
    DefinirServicoEActionPadrao("CadConsultaCadastro4", "/consultaCadastro");
  else
    DefinirServicoComoAcao("CadConsultaCadastro2");
}

std::string TNFeConsultaCadastro::GerarCUFSoap() {
  return "<cUF>" + std::to_string(pcn::UFParaCodigoUF(UF)) + "</cUF>";
}

void TNFeConsultaCadastro::DefinirDadosMsg() {
  nfe::TConsCad pedido;
  CopiarOpcoesGerador(pedido.Gerador.Opcoes);
  pedido.UF = UF;
  pedido.IE = ie_;
  pedido.CNPJ = cnpj_;
  pedido.CPF = cpf_;
  pedido.Versao = kVersaoConsCad;
  pedido.GerarXML();
  const std::string& xml = pedido.Gerador.ArquivoFormatoXML;
  SetDadosMsg(CadastroMT() ? "<nfeDadosMsg>" + xml + "</nfeDadosMsg>" : xml);
}

bool TNFeConsultaCadastro::TratarResposta() {
  retConsCad_->Leitor.SetArquivo(
      ExtrairRetorno({"consultaCadastro2Result", "nfeResultMsg", "consultaCadastro4Result"}));
  nfe::RequireAnswerRead(retConsCad_->LerXML(), retConsCad_->failure);
  SetMsg(retConsCad_->xMotivo);
  return nfe::RegisterFound(cStat());
}

std::string TNFeConsultaCadastro::ObterMsgLog() {
  return FormatarLog(
      "Versão Layout: %s \r\nVersão Aplicativo: %s \r\nStatus Código: %s \r\nStatus Descrição: %s \r\nUF: %s "
      "\r\nConsulta: %s \r\n",
      {versao(), verAplic(), std::to_string(cStat()), xMotivo(), retConsCad_->UF, DataHoraLog(DhCons())});
}
