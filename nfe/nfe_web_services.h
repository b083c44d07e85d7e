#pragma once
// TWebServices: the NF-e component's SEFAZ clients, one object of each, the send that
// combines two of them (the batch to the authorisation service, then, when the answer is
// a receipt, the polling of that receipt) and the voiding of a range of numbers.
#include <cstdint>
#include <memory>
#include <string>

class TAdministrarCSCNFCe;
class TDistribuicaoDFe;
class TNFeConsulta;
class TNFeConsultaCadastro;
class TNFeEnvEvento;
class TNFeEnvioWebService;
class TNFeInutilizacao;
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
  TNFeInutilizacao& Inutilizacao() const { return *inutilizacao_; }
  TNFeConsultaCadastro& ConsultaCadastro() const { return *consultaCadastro_; }
  TNFeEnvEvento& EnvEvento() const { return *envEvento_; }
  TAdministrarCSCNFCe& AdministrarCSCNFCe() const { return *administrarCSCNFCe_; }
  TDistribuicaoDFe& DistribuicaoDFe() const { return *distribuicaoDFe_; }
  TNFeEnvioWebService& EnvioWebService() const { return *envioWebService_; }

  // Sends the component's documents as batch ALote. A batch answered with a receipt (an
  // asynchronous one, or a synchronous one the state chose to process later) is polled
  // until processed, and Enviar then carries the first protocol's status. A refused batch
  // or a failed polling goes through the component's error road (GerarException); when
  // the host handles it the answer is false. True when the batch's documents came back
  // authorised (at least one of them, for a batch polled by receipt).
  bool Envia(const std::string& ALote, bool ASincrono, bool AZipado);
  bool Envia(std::int64_t ALote, bool ASincrono, bool AZipado);

  // Voids the numbers NumeroInicial to NumeroFinal of a series. The punctuation of ACNPJ
  // is dropped; digits that are no valid CNPJ or CPF raise EZOViNFeException
  // "CNPJ: <digits>, inválido." before anything is sent. A missing or short justification
  // and a refused voiding go through the component's error road; when the host handles
  // them the answer is false. True when the range was voided.
  bool Inutiliza(const std::string& ACNPJ, const std::string& AJustificativa, int Ano, int Modelo, int Serie,
                 int NumeroInicial, int NumeroFinal);

 private:
  bool EnviaLote();

  TZOViNFe& zoviNFe_;
  std::unique_ptr<TNFeStatusServico> statusServico_;
  std::unique_ptr<TNFeRecepcao> enviar_;
  std::unique_ptr<TNFeRetRecepcao> retorno_;
  std::unique_ptr<TNFeRecibo> recibo_;
  std::unique_ptr<TNFeConsulta> consulta_;
  std::unique_ptr<TNFeInutilizacao> inutilizacao_;
  std::unique_ptr<TNFeConsultaCadastro> consultaCadastro_;
  std::unique_ptr<TNFeEnvEvento> envEvento_;
  std::unique_ptr<TAdministrarCSCNFCe> administrarCSCNFCe_;
  std::unique_ptr<TDistribuicaoDFe> distribuicaoDFe_;
  std::unique_ptr<TNFeEnvioWebService> envioWebService_;
};
