#pragma once
// TDistribuicaoDFe: asks the national distribution service for the documents and events
// addressed to a CNPJ or CPF (distDFeInt) and saves what it hands out: document summaries
// and authorised documents always, event summaries and registered events when the
// settings' SalvarEvento says so.
#include <memory>
#include <string>
#include <vector>

#include "nfe/nfe_web_service.h"
#include "nfe/ret_dist_dfe_int.h"

class TDistribuicaoDFe : public TNFeWebService {
 public:
  explicit TDistribuicaoDFe(TZOViNFe& AOwner);

  // Empties the answer and the file names; the query stays.
  void Clear() override;

  int cUFAutor = 0;
  std::string CNPJCPF;
  // One query: the documents after ultNSU, the one of NSU, or the one of chNFe.
  std::string ultNSU;
  std::string NSU;
  std::string chNFe;

  // The full name of the last document handled.
  const std::string& NomeArq() const { return nomeArq_; }
  // The file names of the documents received, in the answer's order.
  const std::vector<std::string>& ListaArqs() const { return listaArqs_; }
  const nfe::TRetDistDFeInt& retDistDFeInt() const { return *retDistDFeInt_; }

 protected:
  std::string NomeClasse() const override { return "TDistribuicaoDFe"; }
  // The national environment's address ("AN"), also in contingency.
  void DefinirURL() override;
  // Always the distribution's own namespace and action, whatever the address table says.
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  // True for 137 (nothing found) and 138 (documents found).
  bool TratarResposta() override;
  std::string ObterMsgLog() override;
  std::string ObterMsgErro(const std::exception& E) override;

 private:
  // Names, places and, when the settings say so, saves the document at `indice`.
  void GuardarDocumento(int indice);

  std::string nomeArq_;
  std::vector<std::string> listaArqs_;
  std::unique_ptr<nfe::TRetDistDFeInt> retDistDFeInt_;
};
