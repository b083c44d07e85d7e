#pragma once
// Web-service options: state, environment, proxy, time-outs, retries and the
// service-address table (`Params`) with the name of its embedded copy and file.
#include <cstdint>
#include <string>
#include <vector>

#include "dfe/dfe_ssl_fwd.h"
#include "dfe/layout/codes_identification.h"
#include "dfe/layout/time_zone.h"
#include "dfe/senha_embaralhada.h"

class TConfiguracoes;
namespace util {
class IniFile;
}  // namespace util

class TWebServicesConf {
 public:
  explicit TWebServicesConf(TConfiguracoes& configuracoes) : configuracoes_(configuracoes) {}
  virtual ~TWebServicesConf() = default;
  TWebServicesConf(const TWebServicesConf&) = delete;
  TWebServicesConf& operator=(const TWebServicesConf&) = delete;

  virtual void Assign(const TWebServicesConf& origem);
  // Writes or reads the group's keys (section "DFe", "Proxy" or the tree's SessaoIni).
  virtual void GravarIni(util::IniFile& ini) const;
  virtual void LerIni(const util::IniFile& ini);

  // Fills `Params` from the file named by `IniServicos` when it exists and is not
  // empty, else from the embedded copy named `ResourceName`.
  void LerParams();
  // Bytes of the `IniServicos` file; empty when there is no such file.
  std::string LerParamsDeArquivo() const;
  // Bytes of the embedded table named `ResourceName`; raises when there is none.
  std::string LerParamsDeRecurso() const;
  // Replaces `Params` by the lines of a text (CR LF or LF line ends).
  void DefinirParamsDeTexto(const std::string& texto);

  bool Visualizar = false;

  const std::string& UF() const { return uf_; }
  int UFCodigo() const { return ufCodigo_; }
  // Only one of the 27 state abbreviations, written exactly (upper case), is taken;
  // any other text leaves the current state.
  void SetUF(const std::string& value);

  pcn::TpcnTipoAmbiente Ambiente = pcn::TpcnTipoAmbiente::taHomologacao;
  int AmbienteCodigo() const { return Ambiente == pcn::TpcnTipoAmbiente::taProducao ? 1 : 2; }

  const std::string& ProxyHost() const { return proxyHost_; }
  void SetProxyHost(const std::string& value);
  const std::string& ProxyPort() const { return proxyPort_; }
  void SetProxyPort(const std::string& value);
  const std::string& ProxyUser() const { return proxyUser_; }
  void SetProxyUser(const std::string& value);
  std::string ProxyPass() const { return proxyPass_.Senha(); }
  void SetProxyPass(const std::string& value);

  std::uint32_t AguardarConsultaRet = 0;
  int Tentativas() const { return tentativas_; }
  void SetTentativas(int value) { tentativas_ = value <= 0 ? 5 : value; }
  std::uint32_t IntervaloTentativas() const { return intervaloTentativas_; }
  void SetIntervaloTentativas(std::uint32_t value) { intervaloTentativas_ = value < 1000 ? 1000 : value; }
  bool AjustaAguardaConsultaRet = false;
  bool Salvar = false;
  std::vector<std::string> Params;

  int TimeOut() const { return timeOut_; }
  void SetTimeOut(int milliseconds);
  bool TimeOutPorThread() const { return timeOutPorThread_; }
  void SetTimeOutPorThread(bool value);
  TSSLType SSLType() const { return sslType_; }
  void SetSSLType(TSSLType value);

  std::string QuebradeLinha = "|";
  std::string ResourceName = "ZOViServicos";
  // How the UTC offset of the documents' date-times is found (the machine's by default).
  pcn::TTimeZoneConf TimeZoneConf;

 protected:
  TConfiguracoes& configuracoes_;

 private:
  std::string uf_ = "SP";
  int ufCodigo_ = 35;
  std::string proxyHost_, proxyPort_, proxyUser_;
  dfe::TSenhaEmbaralhada proxyPass_;
  int tentativas_ = 5;
  std::uint32_t intervaloTentativas_ = 1000;
  int timeOut_ = 5000;
  bool timeOutPorThread_ = false;
  TSSLType sslType_ = TSSLType::LT_TLSv1_2;
};
