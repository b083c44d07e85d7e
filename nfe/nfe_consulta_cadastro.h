#pragma once
// TNFeConsultaCadastro: queries a state's taxpayer register (ConsCad) by state
// registration, CNPJ or CPF.
#include <memory>
#include <string>

#include "nfe/nfe_web_service.h"
#include "nfe/ret_cons_cad.h"
#include "util/datetime.h"

class TNFeConsultaCadastro : public TNFeWebService {
 public:
  explicit TNFeConsultaCadastro(TZOViNFe& AOwner);

  // Empties the answer and makes a fresh answer reader; the query stays.
  void Clear() override;

  // The state queried, in capitals once the query runs; empty means the configured one.
  std::string UF;
  // One identifier at a time: giving one (not empty) empties the other two.
  const std::string& IE() const { return ie_; }
  void SetIE(const std::string& value);
  const std::string& CNPJ() const { return cnpj_; }
  void SetCNPJ(const std::string& value);
  const std::string& CPF() const { return cpf_; }
  void SetCPF(const std::string& value);

  const std::string& versao() const { return retConsCad_->versao; }
  const std::string& verAplic() const { return retConsCad_->verAplic; }
  int cStat() const { return retConsCad_->cStat; }
  const std::string& xMotivo() const { return retConsCad_->xMotivo; }
  util::DateTime DhCons() const { return retConsCad_->dhCons; }
  int cUF() const { return retConsCad_->cUF; }
  // The whole answer, with one InfCad item per registration found.
  const nfe::TRetConsCad& RetConsCad() const { return *retConsCad_; }

 protected:
  std::string NomeClasse() const override { return "TNFeConsultaCadastro"; }
  // The preparation of every client; Mato Grosso's register in layout 4.00 takes the
  // request inside its operation's element (consultaCadastro) instead of nfeDadosMsg.
  void PrepararServico() override;
  // The register of the queried state. The address table keeps the register among the
  // NF-e's addresses only, and it serves the NFC-e's issuers too, so it is looked up there
  // whatever the configured model.
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  // True when the register found the taxpayer: one registration (111) or several (112).
  bool TratarResposta() override;
  // Puts the body element back, then what every client restores.
  void EncerrarServico() override;
  std::string ObterMsgLog() override;
  std::string GerarCUFSoap() override;

 private:
  // Whether the query goes to Mato Grosso's register in layout 4.00.
  bool CadastroMT() const;

  std::string ie_;
  std::string cnpj_;
  std::string cpf_;
  std::string bodyElementSalvo_;
  std::unique_ptr<nfe::TRetConsCad> retConsCad_;
};
