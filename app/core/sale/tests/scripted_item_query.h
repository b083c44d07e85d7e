#pragma once
// The item query dialog answered by a script on the real presenter: keeps what the dialog
// opened with, then types `codigo` into the code field and leaves it, or closes with Esc
// when there is none.
#include <optional>
#include <string>
#include <utility>

#include "app/core/sale/item_query.h"
#include "app/core/sale/item_query_dialog.h"

class ScriptedItemQuery : public app::ItemQueryDialog {
 public:
  void Executar(ItemQuery& consulta) override {
    ++shown;
    removeMode = consulta.modoRetirar;
    openedWith = {consulta.codigo, consulta.produto};
    if (!codigo) return;
    consulta.codigo = *codigo;
    consulta.edtCod_ProdutoExit();
  }

  std::optional<std::string> codigo;
  int shown = 0;
  bool removeMode = false;
  std::pair<std::string, std::string> openedWith;  // code and description
};
