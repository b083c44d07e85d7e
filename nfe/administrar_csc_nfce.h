#pragma once
// TAdministrarCSCNFCe: lists the taxpayer's NFC-e consumer security codes (CSC), asks for
// a new one or revokes one (admCscNFCe).
#include <memory>
#include <string>

#include "dfe/layout/codes_events.h"
#include "nfe/nfe_web_service.h"
#include "nfe/ret_adm_csc_nfce.h"

class TAdministrarCSCNFCe : public TNFeWebService {
 public:
  explicit TAdministrarCSCNFCe(TZOViNFe& AOwner);

  // Empties the answer and makes a fresh answer reader; the request stays.
  void Clear() override;

  std::string RaizCNPJ;  // the first eight digits of the CNPJ
  pcn::TpcnIndOperacao indOP = pcn::TpcnIndOperacao::ioConsultaCSC;
  int idCsc = 0;          // the code to revoke
  std::string codigoCsc;  // the code to revoke

  const nfe::TRetAdmCSCNFCe& retAdmCSCNFCe() const { return *retAdmCSCNFCe_; }

 protected:
  std::string NomeClasse() const override { return "TAdministrarCSCNFCe"; }
  // Always the CSC service's own namespace and action, whatever the address table says.
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  // True when the service answered the operation (nfe::CscAnswered).
  bool TratarResposta() override;
  std::string ObterMsgLog() override;
  std::string ObterMsgErro(const std::exception& E) override;
  // The exchange carries the shop's codes: its saved files are left readable by their
  // owner alone.
  void GravarRequisicao() override;
  void GravarRetorno() override;
  // One moment per call, so the files saved are the ones restricted afterwards.
  std::string ObterPrefixoArquivo() override { return prefixo_; }

 private:
  void RestringirArquivos(const std::string& parte) const;

  std::string prefixo_;
  std::unique_ptr<nfe::TRetAdmCSCNFCe> retAdmCSCNFCe_;
};
