#pragma once
// The sale screen's commands that need a permission: the discount on the selected item
// (F10), the discount on the sale's total (Ctrl+F10) and the removal of an item (F4), whose
// dialog opens naming the selected item and removes the latest row of the product it
// found. It
// also wires the authorisation of F12 (cancel the sale) into the sale screen. Every
// discount asks a supervisor; a removal the operator's own permission or a supervisor's.
// Failures are reported through the error routine with each command's own user text;
// questions and input boxes go through the Prompter.
#include <optional>
#include <string>

#include "app/core/common/current_operator.h"
#include "app/core/common/error_log.h"
#include "app/core/common/prompter.h"
#include "app/core/sale/discount_math.h"
#include "app/core/sale/item_query_dialog.h"
#include "app/core/sale/operation_permissions.h"
#include "app/core/sale/product_chooser.h"
#include "app/db/db_connection.h"
#include "util/currency.h"

class SaleScreen;

namespace app {

struct CaixasDesconto;

class GuardedSaleCommands {
 public:
  GuardedSaleCommands(SaleScreen& screen, db::Connection& connection, ErrorLog& errorLog, Prompter& prompter,
                      OperationPermissions& permissoes, ItemQueryDialog& consulta, ProductChooser& chooser,
                      const CurrentOperator& operador);

  void DescontonoItem1Click();
  void DescontonoTotal1Click();
  void btnF4Click();

 private:
  struct Pedido {
    TipoDesconto tipo;
    util::Currency quantia;
  };
  // The option box, then the percentage or amount box, their prompts under the line naming
  // `item` (none when empty); nothing when the operator cancelled, answered another option
  // or typed a number beyond money.
  std::optional<Pedido> PerguntarDesconto(const CaixasDesconto& caixas, const std::string& item);

  SaleScreen& screen_;
  db::Connection& connection_;
  ErrorLog& errorLog_;
  Prompter& prompter_;
  OperationPermissions& permissoes_;
  ItemQueryDialog& consulta_;
  ProductChooser& chooser_;
  const CurrentOperator& operador_;
};

}  // namespace app
