#pragma once
// Technical responsible: identifier and code of its security code (CSRT).
#include <string>

class TConfiguracoes;
namespace util {
class IniFile;
}  // namespace util

class TRespTecConf {
 public:
  explicit TRespTecConf(TConfiguracoes& configuracoes) : configuracoes_(configuracoes) {}
  virtual ~TRespTecConf() = default;
  TRespTecConf(const TRespTecConf&) = delete;
  TRespTecConf& operator=(const TRespTecConf&) = delete;

  virtual void Assign(const TRespTecConf& origem) {
    IdCSRT = origem.IdCSRT;
    CSRT = origem.CSRT;
  }
  // Writes or reads the group's keys (section "DFe", "Proxy" or the tree's SessaoIni).
  virtual void GravarIni(util::IniFile& ini) const;
  virtual void LerIni(const util::IniFile& ini);

  int IdCSRT = 0;
  std::string CSRT;

 protected:
  TConfiguracoes& configuracoes_;
};
