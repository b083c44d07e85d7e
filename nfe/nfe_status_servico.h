#pragma once
// TNFeStatusServico: asks whether the state's authorisation service is up (consStatServ).
#include <string>

#include "nfe/answer_header.h"
#include "nfe/nfe_web_service.h"
#include "util/datetime.h"

class TNFeStatusServico : public TNFeWebService {
 public:
  explicit TNFeStatusServico(TZOViNFe& AOwner);

  void Clear() override;

  const std::string& versao() const { return cabecalho_.versao; }
  pcn::TpcnTipoAmbiente tpAmb() const { return cabecalho_.tpAmb; }
  const std::string& verAplic() const { return cabecalho_.verAplic; }
  int cStat() const { return cabecalho_.cStat; }
  const std::string& xMotivo() const { return cabecalho_.xMotivo; }
  int cUF() const { return cabecalho_.cUF; }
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

  nfe::AnswerHeader cabecalho_;
  util::DateTime dhRecbto_;
  int tMed_ = 0;
  util::DateTime dhRetorno_;
  std::string xObs_;
};
