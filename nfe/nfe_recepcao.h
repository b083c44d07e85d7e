#pragma once
// TNFeRecepcao: sends a batch of signed documents (enviNFe) to the state's authorisation
// service, synchronously or asynchronously, optionally compressed. A synchronous answer
// brings the protocol into its document; an asynchronous one gives the receipt that
// TNFeRetRecepcao polls.
#include <string>

#include "nfe/answer_reading.h"
#include "nfe/document_list_service.h"

class TNFeRecepcao : public nfe::DocumentListService {
 public:
  TNFeRecepcao(TZOViNFe& AOwner, TNotasFiscais& ANotasFiscais);

  // Empties the answer fields; Lote, Sincrono and Zipado stay.
  void Clear() override;

  // The batch number (idLote), read trimmed.
  std::string Lote() const;
  void SetLote(const std::string& value) { lote_ = value; }
  bool Sincrono() const { return sincrono_; }
  void SetSincrono(bool value) { sincrono_ = value; }
  bool Zipado() const { return zipado_; }
  void SetZipado(bool value) { zipado_ = value; }

  // The answer. For a synchronous batch, cStat and xMotivo are the protocol's when it has
  // one, else the batch's.
  std::string Recibo() const;
  const std::string& versao() const { return versao_; }
  const std::string& verAplic() const { return verAplic_; }
  int cStat() const { return cStat_; }
  int cUF() const { return cUF_; }
  const std::string& xMotivo() const { return xMotivo_; }
  util::DateTime dhRecbto() const { return dhRecbto_; }
  int TMed() const { return tMed_; }
  const std::string& Protocolo() const { return protocolo_; }

  // The outcome of a batch answered with a receipt, once polled: the first protocol's
  // status, reason and number, so that cStat tells the batch's result on either road.
  void TakeReceiptResult(int cStatProtocolo, const std::string& xMotivoProtocolo, const std::string& nProt);

  // The most characters the data message may have.
  static constexpr std::size_t kTamanhoMaximo = 512000;

 protected:
  std::string NomeClasse() const override { return "TNFeRecepcao"; }
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  // The batch, compressed when Zipado; one longer than kTamanhoMaximo is refused before
  // anything is sent.
  void DefinirDadosMsg() override;
  // The statuses are the classes of nfe/sefaz_status.h. Asynchronous: true when the
  // receipt was given (ReceiptGiven). Synchronous: true only when the batch was processed
  // (BatchProcessed) and its document Authorised; a Denied document gets its protocol and
  // nfeProc but the result is false, and a protocol for a key that is not in the batch is
  // refused.
  bool TratarResposta() override;
  std::string ObterMsgLog() override;
  std::string ObterPrefixoArquivo() override;

 private:
  bool RespostaAssincrona() const;
  // The fields every batch answer opens with.
  void LerCabecalho(const nfe::SefazAnswer& retorno);
  bool TratarRespostaAssincrona(const std::string& texto);
  bool TratarRespostaSincrona(const std::string& texto);

  std::string lote_;
  bool sincrono_ = false;
  bool zipado_ = false;
  std::string recibo_;
  std::string versao_;
  std::string verAplic_;
  int cStat_ = 0;
  int cUF_ = 0;
  std::string xMotivo_;
  util::DateTime dhRecbto_;
  int tMed_ = 0;
  std::string protocolo_;
  std::string chNFe_;
  int cStatProtocolo_ = 0;
  std::string xMotivoProtocolo_;
};
