#pragma once
// Certificate of a fiscal-document component: where it comes from (download address,
// PFX file, PFX bytes or serial number in the store) and its password. Every change
// reaches the owner's security facade at once.
#include <string>

#include "dfe/senha_embaralhada.h"

class TConfiguracoes;
namespace util {
class IniFile;
}  // namespace util

class TCertificadosConf {
 public:
  explicit TCertificadosConf(TConfiguracoes& configuracoes) : configuracoes_(configuracoes) {}
  virtual ~TCertificadosConf() = default;
  TCertificadosConf(const TCertificadosConf&) = delete;
  TCertificadosConf& operator=(const TCertificadosConf&) = delete;

  virtual void Assign(const TCertificadosConf& origem);
  // Writes or reads the group's keys (section "DFe", "Proxy" or the tree's SessaoIni).
  virtual void GravarIni(util::IniFile& ini) const;
  virtual void LerIni(const util::IniFile& ini);

  const std::string& URLPFX() const { return urlPFX_; }
  void SetURLPFX(const std::string& value);
  const std::string& ArquivoPFX() const { return arquivoPFX_; }
  void SetArquivoPFX(const std::string& value);
  const std::string& DadosPFX() const { return dadosPFX_; }
  void SetDadosPFX(const std::string& bytes);
  const std::string& NumeroSerie() const { return numeroSerie_; }
  // Blanks removed and upper-cased: " 0a 1b " is kept as "0A1B".
  void SetNumeroSerie(const std::string& value);

  // The password in clear; in memory it is only held scrambled.
  std::string Senha() const { return senha_.Senha(); }
  void SetSenha(const std::string& value);
  const std::string& SenhaGuardada() const { return senha_.Guardada(); }

  bool VerificarValidade = true;

 protected:
  TConfiguracoes& configuracoes_;

 private:
  std::string urlPFX_, arquivoPFX_, dadosPFX_, numeroSerie_;
  dfe::TSenhaEmbaralhada senha_;
};
