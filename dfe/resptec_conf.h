#pragma once
// Technical responsible: identifier and code of its security code (CSRT).
#include <string>

class TConfiguracoes;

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

  int IdCSRT = 0;
  std::string CSRT;

 protected:
  TConfiguracoes& configuracoes_;
};
