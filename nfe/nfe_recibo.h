#pragma once
// TNFeRecibo: one query of a batch's receipt; the documents are left as they are.
#include "nfe/receipt_query_service.h"

class TNFeRecibo : public nfe::ReceiptQueryService {
 public:
  TNFeRecibo(TZOViNFe& AOwner, TNotasFiscais& ANotasFiscais);

 protected:
  std::string NomeClasse() const override { return "TNFeRecibo"; }
  // True when the batch was processed (104).
  bool TratarResposta() override;
  std::string ObterMsgLog() override;
};
