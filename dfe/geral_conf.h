#pragma once
// General options of a fiscal-document component: the security libraries (with the
// preset that chooses all three at once), emission type and the XML writer's options.
#include <string>

#include "dfe/dfe_ssl_fwd.h"
#include "dfe/layout/codes_identification.h"

class TConfiguracoes;
namespace util {
class IniFile;
}  // namespace util

class TGeralConf {
 public:
  static constexpr const char* kFormatoAlertaPadrao = "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.";

  explicit TGeralConf(TConfiguracoes& configuracoes) : configuracoes_(configuracoes) {}
  virtual ~TGeralConf() = default;
  TGeralConf(const TGeralConf&) = delete;
  TGeralConf& operator=(const TGeralConf&) = delete;

  virtual void Assign(const TGeralConf& origem);
  // Writes or reads the group's keys (section "DFe", "Proxy" or the tree's SessaoIni).
  virtual void GravarIni(util::IniFile& ini) const;
  virtual void LerIni(const util::IniFile& ini);

  TSSLLib SSLLib() const { return sslLib_; }
  void SetSSLLib(TSSLLib value);
  TSSLCryptLib SSLCryptLib() const { return sslCryptLib_; }
  void SetSSLCryptLib(TSSLCryptLib value);
  TSSLHttpLib SSLHttpLib() const { return sslHttpLib_; }
  void SetSSLHttpLib(TSSLHttpLib value);
  TSSLXmlSignLib SSLXmlSignLib() const { return sslXmlSignLib_; }
  void SetSSLXmlSignLib(TSSLXmlSignLib value);

  pcn::TpcnTipoEmissao FormaEmissao = pcn::TpcnTipoEmissao::teNormal;
  int FormaEmissaoCodigo() const { return static_cast<int>(FormaEmissao) + 1; }

  // The stored template when it holds at least one placeholder, else the default.
  std::string FormatoAlerta() const;
  void SetFormatoAlerta(const std::string& value) { formatoAlerta_ = value; }

  bool Salvar = true;
  bool ExibirErroSchema = true;
  bool RetirarAcentos = true;
  bool RetirarEspacos = true;
  bool IdentarXML = false;
  bool ValidarDigest = true;

 protected:
  TConfiguracoes& configuracoes_;

 private:
  void RecalcularSSLLib();

  TSSLLib sslLib_ = TSSLLib::libNone;
  TSSLCryptLib sslCryptLib_ = TSSLCryptLib::cryNone;
  TSSLHttpLib sslHttpLib_ = TSSLHttpLib::httpNone;
  TSSLXmlSignLib sslXmlSignLib_ = TSSLXmlSignLib::xsNone;
  bool recalcularSSLLib_ = true;
  std::string formatoAlerta_ = kFormatoAlertaPadrao;
};
