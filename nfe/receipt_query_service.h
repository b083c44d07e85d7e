#pragma once
// What the receipt poller (TNFeRetRecepcao) and the single receipt query (TNFeRecibo)
// share: the address of the batch, the consReciNFe request and the reading of the
// retConsReciNFe answer into their fields.
#include <memory>
#include <string>

#include "nfe/document_list_service.h"
#include "nfe/ret_cons_reci_dfe.h"

namespace nfe {

class ReceiptQueryService : public DocumentListService {
 public:
  ReceiptQueryService(TZOViNFe& AOwner, TNotasFiscais& ANotasFiscais, pcn::TStatusZOViNFe status);

  // Empties the answer fields and makes a fresh answer reader; Recibo stays.
  void Clear() override;

  // The receipt to query, read trimmed.
  std::string Recibo() const;
  void SetRecibo(const std::string& value) { recibo_ = value; }

  const std::string& versao() const { return versao_; }
  const std::string& verAplic() const { return verAplic_; }
  int cStat() const { return cStat_; }
  int cUF() const { return cUF_; }
  const std::string& xMotivo() const { return xMotivo_; }
  int cMsg() const { return cMsg_; }
  const std::string& xMsg() const { return xMsg_; }
  // The whole answer with its protocols.
  const TRetConsReciDFe& NFeRetorno() const { return *nfeRetorno_; }

 protected:
  void DefinirURL() override;
  void DefinirServicoEAction() override;
  void DefinirDadosMsg() override;
  // Reads the answer into the fields; the result is each client's own.
  void LerResposta();

  // The i-th protocol element (1-based) of the answer as received: the text of the i-th
  // entry of NFeRetorno().ProtDFe, read inside the answer.
  std::string ProtocoloRecebido(int i) const;

  void SetxMotivo(const std::string& value) { xMotivo_ = value; }
  void SetcStat(int value) { cStat_ = value; }

 private:
  pcn::TStatusZOViNFe status_;
  std::string recibo_;
  std::string versao_;
  std::string verAplic_;
  int cStat_ = 0;
  int cUF_ = 0;
  std::string xMotivo_;
  int cMsg_ = 0;
  std::string xMsg_;
  std::unique_ptr<TRetConsReciDFe> nfeRetorno_;
};

}  // namespace nfe
