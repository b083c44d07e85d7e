#pragma once
// TNFeStatusServico: asks whether the state's authorisation service is up (consStatServ).
#include <string>

#include "nfe/nfe_web_service.h"
#include "util/datetime.h"

class TNFeStatusServico : public TNFeWebService {
 public:
  explicit TNFeStatusServico(TZOViNFe& AOwner);

  void Clear() override;

  const std::string& versao() const { return versao_; }
  pcn::TpcnTipoAmbiente tpAmb() const { return tpAmb_; }
  const std::string& verAplic() const { return verAplic_; }
  int cStat() const { return cStat_; }
  const std::string& xMotivo() const { return xMotivo_; }
  int cUF() const { return cUF_; }
  util::DateTime dhRecbto() const { return dhRecbto_; }
  int TMed() const { return tMed_; }  // seconds
  util::DateTime dhRetorno() const { return dhRetorno_; }
  const std::string& xObs() const { return xObs_; }

  // The most the service's average time may make the receipt polling wait first.
  static constexpr int kTMedMaximo = 10;

 protected:
  std::string NomeClasse() const override { return "TNFeStatusServico"; }
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  // True for 107 (in operation). With AjustaAguardaConsultaRet, the average time becomes
  // the first wait of the receipt polling, at most kTMedMaximo seconds.
  bool TratarResposta() override;
  std::string ObterMsgLog() override;
  std::string ObterMsgErro(const std::exception& E) override;

 private:
  // The RS virtual SEFAZ answers some receipt times one hour ahead outside daylight saving.
  util::DateTime AjustarRecebimento(util::DateTime recebimento, int codigoUF) const;

  std::string versao_;
  pcn::TpcnTipoAmbiente tpAmb_{};
  std::string verAplic_;
  int cStat_ = 0;
  std::string xMotivo_;
  int cUF_ = 0;
  util::DateTime dhRecbto_;
  int tMed_ = 0;
  util::DateTime dhRetorno_;
  std::string xObs_;
};
