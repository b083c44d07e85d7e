#pragma once
// What the end of a sale asks of the TEF: one card payment, and the buyer's CPF read on
// the PIN-pad. The TEF form (app/core/tef) answers these in the checkout; NoTefTerminal,
// for a checkout built without it (the load test, the benchmarks), refuses every card with
// a message.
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

// How the transaction itself ended: only an approved payment, which is then also confirmed
// at the host, is registered, whatever keys the operator pressed on the way.
enum class TefOutcome { NotInitialised, Approved, Denied, Cancelled };

// The one record of a card payment's outcome: the TEF fills it, the payments screen keeps
// it with the payment it registers.
struct TefResult {
  TefOutcome outcome = TefOutcome::NotInitialised;
  util::Currency valor;     // what the host charged
  std::string nsu;          // the host's transaction number
  std::string rede;         // the network that authorised it
  std::string bandeira;     // the card's brand
  std::string autorizacao;  // the authorisation code
  bool Approved() const { return outcome == TefOutcome::Approved; }
};

class TefTerminal {
 public:
  virtual ~TefTerminal() = default;
  virtual TefResult AdicionarPagamento(const TefPaymentRequest& pagamento) = 0;
  // The CPF typed by the buyer on the PIN-pad (ObterDadoPinPad, dpCPF, 30 s): empty when
  // the buyer gave up or the time ran out. Throws when the PIN-pad cannot be read.
  virtual std::string ObterCPF() = 0;
};

inline constexpr const char* kTefUnavailable = "TEF não disponível nesta versão do PDV";

class NoTefTerminal : public TefTerminal {
 public:
  explicit NoTefTerminal(Prompter& prompter) : prompter_(prompter) {}
  // "Falha - " and the reason, as a TEF that did not initialise: the card is not registered.
  TefResult AdicionarPagamento(const TefPaymentRequest& pagamento) override;
  std::string ObterCPF() override;  // throws std::runtime_error with the reason

 private:
  Prompter& prompter_;
};

}  // namespace app
