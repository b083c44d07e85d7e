#pragma once
// The item query dialog (F5) without its widgets: finds one product from the code or
// the description, shows its price and, when stock queries are on, its stock, and
// never sells anything. In the remove mode the price stays hidden and the dialog
// closes as soon as a product is found.
#include <functional>
#include <optional>
#include <string>

#include "app/core/common/prompter.h"
#include "app/core/sale/entry_fields.h"
#include "app/core/sale/product_chooser.h"
#include "app/core/sale/product_row.h"
#include "app/db/db_connection.h"
#include "util/currency.h"

class ItemQuery {
 public:
  // `consultarEstoque` answers a product's stock (the sale screen's Consultar_EstoqueServer).
  ItemQuery(db::Connection& connection, Prompter& prompter, ProductChooser& chooser,
            std::function<util::Currency(const std::string&)> consultarEstoque)
      : connection_(connection),
        prompter_(prompter),
        chooser_(chooser),
        consultarEstoque_(std::move(consultarEstoque)) {}

  void edtCod_ProdutoExit();
  void edtProdutoExit();
  void Limpar();

  // Fields and labels of the dialog; the description field shows a description as one line of
  // plain text (util::OneLine).
  std::string codigo;
  std::string produto;
  std::string lblValor = "VALOR";
  std::string lblEstoque = "ESTOQUE";
  bool estoqueVisivel = false;
  bool modoRetirar = false;  // naming the item to remove: no price, close on the first find

  const std::optional<ProductRow>& Encontrado() const { return encontrado_; }
  bool Fechar() const { return modoRetirar && encontrado_.has_value(); }
  EntryField TakeFocusRequest();

 private:
  void Mostrar(const ProductRow& product);

  db::Connection& connection_;
  Prompter& prompter_;
  ProductChooser& chooser_;
  std::function<util::Currency(const std::string&)> consultarEstoque_;
  std::optional<ProductRow> encontrado_;
  EntryField foco_ = EntryField::None;
};
