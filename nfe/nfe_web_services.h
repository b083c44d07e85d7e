#pragma once
// TWebServices: the NF-e component's SEFAZ clients, one object of each, and the send that
// combines two of them: the batch to the authorisation service, then, when the answer is
// a receipt, the polling of that receipt.
#include <cstdint>
#include <memory>
#include <string>

class TNFeConsulta;
class TNFeEnvEvento;
class TNFeRecepcao;
class TNFeRecibo;
class TNFeRetRecepcao;
class TNFeStatusServico;
class TZOViNFe;

class TWebServices {
 public:
  explicit TWebServices(TZOViNFe& AOwner);
  ~TWebServices();
  TWebServices(const TWebServices&) = delete;
  TWebServices& operator=(const TWebServices&) = delete;

  TZOViNFe& ZOViNFe() const { return zoviNFe_; }
  TNFeStatusServico& StatusServico() const { return *statusServico_; }
  TNFeRecepcao& Enviar() const { return *enviar_; }
  TNFeRetRecepcao& Retorno() const { return *retorno_; }
  TNFeRecibo& Recibo() const { return *recibo_; }
  TNFeConsulta& Consulta() const { return *consulta_; }
  TNFeEnvEvento& EnvEvento() const { return *envEvento_; }

  // Sends the component's documents as batch ALote. A batch answered with a receipt (an
  // asynchronous one, or a synchronous one the state chose to process later) is polled
  // until processed, and Enviar then carries the first protocol's status. A refused batch
  // or a failed polling goes through the component's error road (GerarException); when
  // the host handles it the answer is false. True when the batch's documents came back
  // authorised (at least one of them, for a batch polled by receipt).
  bool Envia(const std::string& ALote, bool ASincrono, bool AZipado);
  bool Envia(std::int64_t ALote, bool ASincrono, bool AZipado);

 private:
  bool EnviaLote();

  TZOViNFe& zoviNFe_;
  std::unique_ptr<TNFeStatusServico> statusServico_;
  std::unique_ptr<TNFeRecepcao> enviar_;
  std::unique_ptr<TNFeRetRecepcao> retorno_;
  std::unique_ptr<TNFeRecibo> recibo_;
  std::unique_ptr<TNFeConsulta> consulta_;
  std::unique_ptr<TNFeEnvEvento> envEvento_;
};
