#pragma once
// TNFeRetRecepcao: polls the receipt of a batch until the state has processed it, then
// brings each protocol into its document.
#include <string>

#include "nfe/receipt_query_service.h"

class TNFeRetRecepcao : public nfe::ReceiptQueryService {
 public:
  TNFeRetRecepcao(TZOViNFe& AOwner, TNotasFiscais& ANotasFiscais);

  // First the documents that got a protocol from the previous answer lose its fields,
  // then the answer fields are emptied.
  void Clear() override;

  // Waits AguardarConsultaRet, asks, and asks again after each wait (the greater of 1 s
  // and IntervaloTentativas) while the batch is in process (nfe::BatchInProcess), up to
  // Tentativas more times. Once processed (nfe::BatchProcessed) the protocols go into their
  // documents; the result is true when at least one document of the list was authorised
  // (nfe::Authorised), and Msg then lists the documents that were not. An answer with two
  // protocols for one key gives no document anything: false, with Msg naming the key. The
  // component's status is stNFeRetRecepcao throughout.
  bool Executar() override;

  // The first protocol's.
  const std::string& Protocolo() const { return protocolo_; }
  const std::string& ChaveNFe() const { return chaveNFe_; }

 protected:
  std::string NomeClasse() const override { return "TNFeRetRecepcao"; }
  // True while the batch is in process (nfe::BatchInProcess).
  bool TratarResposta() override;
  // Restores the service; the status is left to Executar.
  void EncerrarServico() override;
  std::string ObterMsgLog() override;
  // The receipt when it has the schema's digits, else the moment.
  std::string ObterPrefixoArquivo() override;

 private:
  bool AplicarProtocolos();

  std::string protocolo_;
  std::string chaveNFe_;
};
