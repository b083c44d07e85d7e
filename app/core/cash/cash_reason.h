#pragma once
// The reason box of the cash register (TFrm_Motivo_Op_Caixa) without its widgets: the
// opening reason with the initial amount, or the closing reason. Its lists offer the
// shop's reasons (MOTIVO_CAIXA: type "A" opens, any other closes), and any typed text is a
// reason. It is confirmed only with a reason in the enabled field and, for an opening, an
// initial amount that is a number and not negative, else refused with a warning, so each
// opening and each closing records its reason. Left otherwise (Esc, "Cancelar", the
// window's close button) it stays unconfirmed, and nothing is opened or closed.
#include <string>
#include <vector>

#include "app/core/common/prompter.h"
#include "app/db/db_connection.h"
#include "util/currency.h"

namespace app {

enum class CashReasonMode {
  Abertura,   // the opening reason and the initial amount; the closing reason off
  Fechamento  // the closing reason alone
};

class CashReason {
 public:
  CashReason(db::Connection& connection, Prompter& prompter, CashReasonMode modo)
      : connection_(connection), prompter_(prompter), modo_(modo) {}

  // Fills both lists from MOTIVO_CAIXA, the fields empty and the amount 0. A failure
  // shows "Falha ao Realizar Operação - " with the message; reasons may still be typed.
  void FormCreate();
  // "Confirmar": whether the box may close confirmed now; warns when not.
  bool FormClose();

  std::vector<std::string> motivosAbertura;    // cbxAbertura's list
  std::vector<std::string> motivosFechamento;  // cbxFechamento's list

  // The fields.
  std::string cbxAbertura;
  std::string cbxFechamento;
  std::string edtValor_Inicial = "0,00";

  bool AberturaHabilitada() const { return modo_ == CashReasonMode::Abertura; }
  bool FechamentoHabilitado() const { return modo_ == CashReasonMode::Fechamento; }

  // Whether the box closed through FormClose, with what it requires.
  bool Confirmado() const { return confirmado_; }
  // The reason of the enabled field, trimmed, and, once confirmed, the initial amount (0
  // for a closing).
  std::string Motivo() const;
  util::Currency ValorInicial() const { return valorInicial_; }

 private:
  db::Connection& connection_;
  Prompter& prompter_;
  CashReasonMode modo_;
  util::Currency valorInicial_;
  bool confirmado_ = false;
};

// The reason box shown modally over its presenter until it closes.
class CashReasonDialog {
 public:
  virtual ~CashReasonDialog() = default;
  virtual void Executar(CashReason& tela) = 0;
};

}  // namespace app
