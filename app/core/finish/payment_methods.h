#pragma once
// The shop's payment methods (PAGAMENTOS) as the payments screen lists them and the
// receivables are written from them.
#include <string>
#include <vector>

#include "app/db/db_connection.h"

namespace app {

struct PaymentMethod {
  int pagId = 0;
  std::string descricao;       // PAG_DESCRICAO as stored
  bool parcelar = false;       // PAG_PARCELAR: ask the number of installments
  bool parcLoja = false;       // PAG_PARC_LOJA: credit installments financed by the shop
  bool descontoPromo = false;  // PAG_DESCONTO_PROMO: grants the promotional prices
  bool baixarTitulo = false;   // PAG_BAIXAR_TITULO: receivables written settled
  double perDesconto = 0;      // percentages applied to the value, in this order
  double perAcrescimo = 0;
  double taxaOperadora = 0;
  double custoRecebimento = 0;
  std::string banCodigo;  // BAN_CODIGO: bank of the receivables
  std::string bctConta;   // BCT_CONTA: account of the receivables

  // The text of its line on the payments screen: the name in upper case.
  std::string LineText() const;
  bool IsDebit() const;   // its line begins with "DEBITO"
  bool IsCredit() const;  // its line begins with "CREDITO"
};

// The methods to list, in table order: receivable and active ones, except "MOEDAS".
std::vector<PaymentMethod> ReadPaymentMethods(db::Connection& connection);

}  // namespace app
