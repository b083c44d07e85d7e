/*
 * Refuses whatever is asked of the TEF: payments return an unapproved default result, CPF reading
 * throws.
 */
#include "app/core/finish/tef_terminal.h"

#include <stdexcept>

namespace app {

TefResult NoTefTerminal::AdicionarPagamento(const TefPaymentRequest&) {
  prompter_.ShowError(std::string("Falha - ") + kTefUnavailable);
  return {};
}

std::string NoTefTerminal::ObterCPF() { throw std::runtime_error(kTefUnavailable); }

}  // namespace app
