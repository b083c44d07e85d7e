/*
 * Stores the web-service options and passes proxy, time-out and SSL type changes on to the owner's
 * SSL facade, when there is one. It also loads the service table into `Params`, line by line, from
 * a configured file or else from the embedded copy. `Assign` copies through the setters, so a
 * copied value follows the same rules as one set directly.
 */
#include "dfe/webservices_conf.h"

#include "dfe/configuracoes.h"
#include "dfe/layout/ibge_state_codes.h"
#include "dfe/recursos_embutidos.h"
#include "util/cp1252.h"
#include "util/files.h"
#include "util/strings.h"

// Abbreviation and code change together or not at all, so `ufCodigo_` always belongs to `uf_`; the
// initial pair is SP and 35.
void TWebServicesConf::SetUF(const std::string& value) {
  const int codigo = pcn::UFParaCodigoUF(value);
  if (codigo <= 0) return;
  uf_ = value;
  ufCodigo_ = codigo;
}

// An unchanged value returns early and does not reach the facade again. Without a facade the value
// is only kept here. The setters below follow the same pattern.
void TWebServicesConf::SetProxyHost(const std::string& value) {
  if (value == proxyHost_) return;
  proxyHost_ = value;
  if (IDFeSSL* ssl = configuracoes_.SSLDoDono()) ssl->SetProxyHost(value);
}

void TWebServicesConf::SetProxyPort(const std::string& value) {
  if (value == proxyPort_) return;
  proxyPort_ = value;
  if (IDFeSSL* ssl = configuracoes_.SSLDoDono()) ssl->SetProxyPort(value);
}

void TWebServicesConf::SetProxyUser(const std::string& value) {
  if (value == proxyUser_) return;
  proxyUser_ = value;
  if (IDFeSSL* ssl = configuracoes_.SSLDoDono()) ssl->SetProxyUser(value);
}

void TWebServicesConf::SetProxyPass(const std::string& value) {
  // `Definir` stands in for the plain comparison of the other setters: when it returns false, the
  // facade is left alone.
  if (!proxyPass_.Definir(value)) return;
  if (IDFeSSL* ssl = configuracoes_.SSLDoDono()) ssl->SetProxyPass(value);
}

void TWebServicesConf::SetTimeOut(int milliseconds) {
  if (milliseconds == timeOut_) return;
  timeOut_ = milliseconds;
  if (IDFeSSL* ssl = configuracoes_.SSLDoDono()) ssl->SetTimeOut(milliseconds);
}

void TWebServicesConf::SetTimeOutPorThread(bool value) {
  if (value == timeOutPorThread_) return;
  timeOutPorThread_ = value;
  if (IDFeSSL* ssl = configuracoes_.SSLDoDono()) ssl->SetTimeOutPorThread(value);
}

void TWebServicesConf::SetSSLType(TSSLType value) {
  if (value == sslType_) return;
  sslType_ = value;
  if (IDFeSSL* ssl = configuracoes_.SSLDoDono()) ssl->SetSSLType(value);
}

std::string TWebServicesConf::LerParamsDeArquivo() const {
  // A path made only of blanks counts as no path once trimmed.
  const std::string arquivo = util::Trim(configuracoes_.Arquivos().IniServicos());
  if (arquivo.empty() || !util::FileExists(arquivo)) return {};
  return util::ReadFileBytes(arquivo);
}

std::string TWebServicesConf::LerParamsDeRecurso() const { return std::string(dfe::RecursoEmbutido(ResourceName)); }

void TWebServicesConf::LerParams() {
  std::string bytes = LerParamsDeArquivo();
  // The embedded copy is read only when the file gave no bytes, so a wrong `ResourceName` goes
  // unnoticed while the file has content.
  if (bytes.empty()) bytes = LerParamsDeRecurso();
  DefinirParamsDeTexto(util::TextFromFileBytes(bytes));
}

void TWebServicesConf::DefinirParamsDeTexto(const std::string& texto) {
  Params.clear();
  for (std::string& linha : util::Split(texto, '\n')) {
    // Drops the CR left by a CR LF line end, so "a=1\r" is stored as "a=1". The test for empty
    // comes first because `back()` is undefined on an empty string.
    if (!linha.empty() && linha.back() == '\r') linha.pop_back();
    Params.push_back(std::move(linha));
  }
}

// Going through the setters also updates this object's facade. `configuracoes_` is not copied:
// each object stays tied to its own configuration.
void TWebServicesConf::Assign(const TWebServicesConf& origem) {
  ResourceName = origem.ResourceName;
  Visualizar = origem.Visualizar;
  SetUF(origem.UF());
  Ambiente = origem.Ambiente;
  SetProxyHost(origem.ProxyHost());
  SetProxyPort(origem.ProxyPort());
  SetProxyUser(origem.ProxyUser());
  SetProxyPass(origem.ProxyPass());
  AguardarConsultaRet = origem.AguardarConsultaRet;
  SetTentativas(origem.Tentativas());
  SetIntervaloTentativas(origem.IntervaloTentativas());
  AjustaAguardaConsultaRet = origem.AjustaAguardaConsultaRet;
  Salvar = origem.Salvar;
  QuebradeLinha = origem.QuebradeLinha;
  SetSSLType(origem.SSLType());
  SetTimeOut(origem.TimeOut());
  SetTimeOutPorThread(origem.TimeOutPorThread());
  Params = origem.Params;
  TimeZoneConf.Assign(origem.TimeZoneConf);
}
