#pragma once
// What the NFC-e of a finished sale is built from besides the database rows: the sale row
// as F2 posted it, the buyer's document and what the buyer gave with each payment method
// (the receivables keep the shop's net amounts, which are not what the buyer paid).
#include <string>
#include <vector>

#include "app/core/sale/sale_record.h"
#include "util/currency.h"

namespace app {

struct NfcePayment {
  std::string descricao;  // PAG_DESCRICAO of the method
  util::Currency valor;   // what the buyer gave with it, the change included
};

struct NfceSale {
  SaleRecord venda;                     // totals, discount and change as posted
  std::string documento;                // lblDocumento: CPF or CNPJ digits; empty without buyer
  std::vector<NfcePayment> pagamentos;  // in the order they were given
};

}  // namespace app
