#pragma once
// The count form of the closing (TFrm_Movimento_Caixa) without its widgets: the operator's
// movements of the current business day (from 04:00) and what the operator declares the
// drawer holds, per payment method. Ticking a method declares it: under "MODELO 7" cash is
// counted note by note (six denominations and the coins), otherwise one amount is asked.
// Unticking deletes the method's declarations of the current day, a double click (or Enter)
// changes one declared line, and "APAGAR REGISTRO" deletes it; the questions that delete
// propose No. The rows of one declaration are written in one transaction with the keys
// their inserts gave, so a cancelled box, a refused value or a failure half way leaves
// nothing and the method unticked, and a refused change leaves the line as it was; a count
// of notes that is no whole number of zero or more as typed, a negative amount, one written
// neither as "1.500" nor as "1,50", and one beyond what the column holds are refused,
// saying why. Messages go through the Prompter.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/core/cash/cash_journal.h"
#include "app/core/cash/cash_settings.h"
#include "app/core/common/current_operator.h"
#include "app/core/common/prompter.h"
#include "app/db/db_connection.h"
#include "util/currency.h"
#include "util/datetime.h"

namespace app {

// The notes counted one by one under "MODELO 7", in reais, and the label of the coins.
inline constexpr int kCedulas[] = {2, 5, 10, 20, 50, 100};
inline constexpr const char* kMoedas = "[MOEDAS]";

// A method of the check list (clbPagamentos), ticked when it has declarations on the
// shown day.
struct CountItem {
  int pagId = 0;
  std::string descricao;  // upper case
  bool marcado = false;
};

// A declared line (lbxPgtos).
struct DeclaredLine {
  std::string descricao;
  util::Currency valor;
  int pgcxId = 0;
};

class CashCount {
 public:
  CashCount(db::Connection& connection, const CurrentOperator& operador, Prompter& prompter, CashSettings settings)
      : connection_(connection), operador_(operador), prompter_(prompter), settings_(std::move(settings)) {}

  // The date of the current business day, its movements, then the lists. A failure of the
  // movements shows "Falha ao Filtrar Data - " with the message.
  void FormCreate();
  // Both lists for the day of edtDta_Reimpressao; a failure shows "Falha ao Carregar
  // Pagamentos - " with the message.
  void carregar_pagamentos();
  void btnAtualizarClick() { carregar_pagamentos(); }
  // The operator ticked (`marcado`) or unticked item `index` of the check list; the item
  // shows afterwards whether it stays so.
  void clbPagamentosClickCheck(std::size_t index, bool marcado);
  // A double click, or Enter, on declared line `linha` (nothing selected: nothing happens).
  // The corrected line moves to the end of the list, and the form selects it there.
  void lbxPgtosDblClick(std::optional<std::size_t> linha);
  void btnExcluirClick(std::optional<std::size_t> linha);
  // Asks "Deseja Visualizar o Fechamento?" and shows the closing report of the shown day.
  void btnImpressaoClick();

  util::DateTime edtDta_Reimpressao;      // the day whose declarations are shown and reported
  std::vector<CashMovement> qCaixa_Grid;  // the movements of the business day, read once
  std::vector<CountItem> clbPagamentos;
  std::vector<DeclaredLine> lbxPgtos;

  // The closing report of a day (imprimir_FechamentoCaixa, not direct).
  std::function<void(util::DateTime data)> imprimir_FechamentoCaixa;

  // The declared line the last event asks the form to select; nothing when the form keeps
  // its selection. Cleared by the call.
  std::optional<std::size_t> TakeSelectRequest();

 private:
  bool CaixaFechado();
  void Declarar(CountItem& item);
  void RetirarDeclaracoes(CountItem& item);
  // The seven counted values of the cash; nothing when a box was cancelled or refused.
  std::optional<std::vector<DeclaredLine>> ContarCedulas();
  // The amount one box answers: the count of notes of `cedula` times its value, or without
  // `cedula` the amount typed. Nothing when the box was cancelled or its answer refused, the
  // reason shown. An amount without any digit is refused, or taken as 0 when
  // `invalidoEhZero`; a count that is no whole number is refused.
  std::optional<util::Currency> PerguntarValor(const std::string& titulo, const std::string& prompt,
                                               const std::string& inicial, bool invalidoEhZero,
                                               std::optional<int> cedula = std::nullopt);

  db::Connection& connection_;
  const CurrentOperator& operador_;
  Prompter& prompter_;
  CashSettings settings_;
  std::optional<std::size_t> selecionar_;
};

// The count form shown modally over its presenter until it closes.
class CashCountDialog {
 public:
  virtual ~CashCountDialog() = default;
  virtual void Executar(CashCount& tela) = 0;
};

}  // namespace app
