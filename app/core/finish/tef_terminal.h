#pragma once
// What the end of a sale asks of the TEF: one card payment, and the buyer's CPF read on
// the PIN-pad. The TEF forms answer these; until they exist, NoTefTerminal refuses
// every card with a message, so a shop with TEF switched on is told why its card lines
// do not go through.
#include <string>

#include "app/core/common/prompter.h"
#include "util/currency.h"

namespace app {

// One card payment as the payments screen asks it.
struct TefPaymentRequest {
  std::string aCupPedido;  // the sale's CUP_PEDIDO
  std::string operacao;    // the method's text, the TEF form's caption
  std::string indice;      // "1" credit, "2" debit, "3" credit financed by the shop, "4" by the issuer
  int qtdParcelas = 1;
  util::Currency valor;
};

// The outcome of the transaction itself: only an approved (and confirmed) payment is
// registered, whatever keys the operator pressed on the way.
enum class TefOutcome { NotInitialised, Approved, Denied, Cancelled };

class TefTerminal {
 public:
  virtual ~TefTerminal() = default;
  virtual TefOutcome AdicionarPagamento(const TefPaymentRequest& pagamento) = 0;
  // The CPF typed by the buyer on the PIN-pad (ObterDadoPinPad, dpCPF, 30 s): empty when
  // the buyer gave up or the time ran out. Throws when the PIN-pad cannot be read.
  virtual std::string ObterCPF() = 0;
};

inline constexpr const char* kTefUnavailable = "TEF não disponível nesta versão do PDV";

class NoTefTerminal : public TefTerminal {
 public:
  explicit NoTefTerminal(Prompter& prompter) : prompter_(prompter) {}
  // "Falha - " and the reason, as a TEF that did not initialise: the card is not registered.
  TefOutcome AdicionarPagamento(const TefPaymentRequest& pagamento) override;
  std::string ObterCPF() override;  // throws std::runtime_error with the reason

 private:
  Prompter& prompter_;
};

}  // namespace app
